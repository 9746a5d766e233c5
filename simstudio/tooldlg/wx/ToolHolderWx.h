// The holder dialog's windows over the logic of ToolHolderModel and the holder page of the ordinary
// holder kinds. Include only from files built with the toolkit.
#pragma once

#include "simstudio/tooldlg/ToolHolderLaunch.h"
#include "simstudio/tooldlg/ToolHolderModel.h"
#include "simstudio/tooldlg/wx/ToolMillWx.h"

class CToolHolderCombParam;

class CToolHolderParam : public CToolPageWnd, public ToolHolderParamWindow {
public:
    CToolHolderParam(wxWindow* parent, ToolPageOwner& owner, ToolHolderCalls& kernel, const CToolCatalog& catalog,
                     int decimals);
    ToolHolderParamModel& Model() { return m_model; }

    bool CreateWindow() override;
    void ShowKindPicture(int staticId, int image) override {
        m_pictureStatic = staticId;
        m_picture = image;
    }
    int Picture() const { return m_picture; }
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
    void SendToOwner(int m, long w, long l) override { CToolPageWnd::SendToOwner(m, w, l); }
    void ShowMessageDialog() override { CToolPageWnd::ShowMessageDialog(); }
    void ShowErrorAt(int c, std::uint32_t s, int h) override { CToolPageWnd::ShowErrorAt(c, s, h); }

private:
    ToolHolderParamModel m_model;
    int m_pictureStatic = 0;
    int m_picture = -1;
};

class CToolHolder : public CQxDialog, public ToolHolderView, public ToolHolderDialog, public ToolPageOwner {
public:
    CToolHolder(const ToolMillEnv& env, ToolHolderCalls& holder, ToolHolderDialogCalls& dialog, long channel,
                int newHolder, wxWindow* parent, int library);
    ~CToolHolder() override;

    void SetNotifyWindow(void* window) override { m_notify = static_cast<wxWindow*>(window); }
    long Open(int mode, long argument) override;
    // Prepares the state and builds the window without running it: false when it does not open.
    bool Prepare(int mode, long argument);

    ToolHolderModel& Model() { return m_model; }
    const ToolMillEnv& Env() const override { return m_env; }
    void HandlePageMessage(int message, long wParam, long lParam) override;
    CToolHolderParam* ParamPage() const { return m_param; }
    // The page of the combined holder; null for the other kinds.
    CToolHolderCombParam* CombPage() const { return m_comb; }
    int EndCode() const { return m_endCode; }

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

    void SetCaption(const std::wstring& text) override { SetTitle(text); }
    bool MessageAt(int controlId, const std::wstring& text, ToolMessageKind kind, int helpId) override;
    CToolHolderParamBase* CreateParamPage(long kind) override;
    void PlaceParamPage() override;
    bool InitPreview() override;
    int PreviewView() const override;
    void RedrawPreview() override;
    void NotifyStored(long number, long kindBits) override;
    void EndDialog(int result) override;

private:
    void BuildControls();
    void BindEvents();

    ToolMillEnv m_env;
    ToolHolderCalls& m_holderKernel;
    WxToolControls m_controls{*this};
    ToolHolderModel m_model;
    long m_channel = 0;
    wxWindow* m_notify = nullptr;
    CQxPreview* m_preview = nullptr;
    wxWindow* m_placeholder = nullptr;
    CToolHolderParam* m_param = nullptr;
    CToolHolderCombParam* m_comb = nullptr;
    wxWindow* m_pageWnd = nullptr;
    int m_endCode = 0;
};

// Makes the catalogue's holder launchers open CToolHolder with the program's services over the
// holder exports installed with the catalogue.
void InstallToolHolderDialogs(const ToolMillEnv& env);
