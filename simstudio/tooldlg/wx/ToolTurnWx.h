// The turning tool dialog's windows over the logic of ToolTurnModel, with its cutting-condition
// page. Include only from files built with the toolkit.
#pragma once

#include "simstudio/tooldlg/ToolTurnLaunch.h"
#include "simstudio/tooldlg/ToolTurnModel.h"
#include "simstudio/tooldlg/wx/ToolMillWx.h"

#include <map>
#include <memory>

class CToolTurnOutlineGrid;

class CToolBite : public CQxDialog, public ToolTurnView, public ToolTurnDialog, public ToolPageOwner {
public:
    CToolBite(const ToolMillEnv& env, ToolTurnCalls& turn, long channel, int newTool, wxWindow* parent, int library);
    ~CToolBite() override;

    // ToolTurnDialog
    void SetNotifyWindow(void* window) override { m_notify = static_cast<wxWindow*>(window); }
    void LoadFromPack(unsigned long mask, const tagGUIPackParams& pack, const double* points) override {
        m_model.LoadFromPack(mask, pack, points);
    }
    long Run() override;
    // Builds the window's state without running it (tests show it themselves).
    void Prepare();

    ToolTurnModel& Model() { return m_model; }
    const ToolMillEnv& Env() const override { return m_env; }
    void HandlePageMessage(int message, long wParam, long lParam) override;
    CToolCut* CutPage() const { return m_cut; }
    // The outline grid of the kinds without a standard shape.
    CToolTurnOutlineGrid* OutlineGrid() const { return m_outline.get(); }
    int EndCode() const { return m_endCode; }
    // The illustration last shown in the control (image of bitmap 552), -1 for none.
    int ShownImage(int controlId) const;

    std::wstring GetText(int id) const override { return m_controls.GetText(id); }
    void SetText(int id, const std::wstring& t) override { m_controls.SetText(id, t); }
    bool IsChecked(int id) const override { return m_controls.IsChecked(id); }
    void SetCheck(int id, bool on) override { m_controls.SetCheck(id, on); }
    void ShowControl(int id, bool s) override { m_controls.ShowControl(id, s); }
    void EnableControl(int id, bool e) override { m_controls.EnableControl(id, e); }
    void SetReadOnly(int id, bool r) override { m_controls.SetReadOnly(id, r); }
    void SetTextLimit(int id, int n) override { m_controls.SetTextLimit(id, n); }
    void ResetList(int id) override { m_controls.ResetList(id); }
    void AddListItem(int id, const std::wstring& t, long d) override { m_controls.AddListItem(id, t, d); }
    int ListCount(int id) const override { return m_controls.ListCount(id); }
    std::wstring ListText(int id, int i) const override { return m_controls.ListText(id, i); }
    long ListData(int id, int i) const override { return m_controls.ListData(id, i); }
    int GetSelection(int id) const override { return m_controls.GetSelection(id); }
    void SetSelection(int id, int i) override { m_controls.SetSelection(id, i); }
    void SetRedraw(int id, bool on) override { m_controls.SetRedraw(id, on); }
    void FocusControl(int id) override { m_controls.FocusControl(id); }

    // ToolTurnView
    void SetCaption(const std::wstring& text) override { SetTitle(text); }
    bool MessageAt(int controlId, const std::wstring& text, ToolMessageKind kind, int helpId) override;
    ToolCutModel* CreateCutPage(std::uint32_t tabText) override;
    void ShowTabPage(int index) override;
    bool InitPreview() override;
    int PreviewView() const override;
    void RedrawPreview() override;
    std::vector<std::uint32_t> CutColours() override;
    void SelectColour(int index) override;
    int ColourIndex() const override;
    void ShowImage(int controlId, int image) override;
    void ShowNoseIcon(int image) override { m_noseIcon = image; }
    void NotifyStored(long number, long kindBits) override;
    void EndDialog(int result) override;

private:
    void BuildControls();
    void BindEvents();

    ToolMillEnv m_env;
    WxToolControls m_controls{*this};
    ToolTurnModel m_model;
    long m_channel = 0;
    wxWindow* m_notify = nullptr;
    wxNotebook* m_tab = nullptr;
    CQxPreview* m_preview = nullptr;
    CQxCutColorButton* m_colour = nullptr;
    CToolCut* m_cut = nullptr;
    std::unique_ptr<CToolTurnOutlineGrid> m_outline;
    std::map<int, int> m_images;
    int m_noseIcon = -1;
    int m_endCode = 0;
};

// Makes the catalogue's turning launchers open CToolBite with the program's services over the
// turning exports installed with the catalogue.
void InstallToolTurnDialogs(const ToolMillEnv& env);
