// The milling tool dialog's windows over the logic of ToolMillModel, its shape page and its
// cutting-condition and hole pages. Include only from files built with the toolkit.
#pragma once

#include "simstudio/tooldlg/ToolCutPages.h"
#include "simstudio/tooldlg/ToolDialogLaunch.h"
#include "simstudio/tooldlg/ToolMillModel.h"
#include "simstudio/tooldlg/ToolMillParam.h"
#include "simstudio/uikit/wx/QxDialog.h"

#include <wx/panel.h>

#include <array>
#include <map>
#include <memory>
#include <vector>

class CQxCutColorButton;
class CQxPreview;
class wxNotebook;

// Message 11040 as the toolkit's event: id 11040, the int the stored number, the extra long the
// kind bits. Posted to the notify window unless the program hands the message on itself.
wxDECLARE_EVENT(EVT_TOOL_STORED, wxCommandEvent);

// The controls of one window found by their ids.
class WxToolControls : public ToolControls {
public:
    explicit WxToolControls(wxWindow& root) : m_root(root) {}
    std::wstring GetText(int id) const override;
    void SetText(int id, const std::wstring& text) override;
    bool IsChecked(int id) const override;
    void SetCheck(int id, bool on) override;
    void ShowControl(int id, bool show) override;
    void EnableControl(int id, bool enable) override;
    void SetReadOnly(int id, bool readOnly) override;
    void SetTextLimit(int id, int chars) override;
    void ResetList(int id) override;
    void AddListItem(int id, const std::wstring& text, long data) override;
    int ListCount(int id) const override;
    std::wstring ListText(int id, int index) const override;
    long ListData(int id, int index) const override;
    int GetSelection(int id) const override;
    void SetSelection(int id, int index) override;
    void SetRedraw(int id, bool on) override;
    void FocusControl(int id) override;

private:
    wxWindow* Find(int id) const;
    wxWindow& m_root;
    std::map<int, std::vector<long>> m_data;
};

// A view of a tool dialog's logic whose controls are those below one window: each ToolControls
// call goes to m_controls, so a window class keeps only what differs.
template <class View>
class WxToolView : public View {
public:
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

protected:
    explicit WxToolView(wxWindow& root) : m_controls(root) {}
    WxToolControls m_controls;
};

class CToolMill;

// What a page window asks of the tool dialog that owns it.
class ToolPageOwner {
public:
    virtual ~ToolPageOwner() = default;
    virtual void HandlePageMessage(int message, long wParam, long lParam) = 0;
    virtual const ToolMillEnv& Env() const = 0;
    virtual bool MessageAt(int controlId, const std::wstring& text, ToolMessageKind kind, int helpId) = 0;
};

// A tab page or the shape page: its messages handed to the dialog.
class CToolPageWnd : public wxPanel, public ToolPageHost {
public:
    CToolPageWnd(wxWindow* parent, ToolPageOwner& owner);
    void SendToOwner(int message, long wParam, long lParam) override;
    void ShowMessageDialog() override;
    void ShowErrorAt(int controlId, std::uint32_t stringId, int helpId) override;

protected:
    // The page's head in its column: the caption 1751 above the kind's label 1010 and name 1011.
    void AddKindHead(wxSizer* column);

    ToolPageOwner& m_owner;
};

// A page that is itself the window its logic sees (a ToolControls and a ToolPageHost): the controls
// are the page's own, the host calls the page's.
template <class Window>
class WxToolPage : public CToolPageWnd, public WxToolView<Window> {
public:
    void SendToOwner(int m, long w, long l) override { CToolPageWnd::SendToOwner(m, w, l); }
    void ShowMessageDialog() override { CToolPageWnd::ShowMessageDialog(); }
    void ShowErrorAt(int c, std::uint32_t s, int h) override { CToolPageWnd::ShowErrorAt(c, s, h); }

protected:
    WxToolPage(wxWindow* parent, ToolPageOwner& owner)
        : CToolPageWnd(parent, owner), WxToolView<Window>(static_cast<wxWindow&>(*this)) {}
};

class CToolCut : public CToolPageWnd {
public:
    CToolCut(wxWindow* parent, ToolPageOwner& owner, ToolMillCalls& kernel, int decimals);
    ToolCutModel& Model() { return m_model; }

private:
    WxToolControls m_controls{*this};
    ToolCutModel m_model;
};

class CToolHole : public CToolPageWnd {
public:
    CToolHole(wxWindow* parent, ToolPageOwner& owner, ToolMillCalls& kernel, int decimals);
    ToolHoleModel& Model() { return m_model; }

private:
    WxToolControls m_controls{*this};
    ToolHoleModel m_model;
};

class CToolMillParam : public WxToolPage<ToolMillParamWindow> {
public:
    CToolMillParam(wxWindow* parent, CToolMill& owner, ToolMillCalls& kernel, const CToolCatalog& catalog,
                   int decimals);
    ToolMillParamModel& Model() { return m_model; }

    bool CreateWindow() override;
    void ShowKindPicture(int cell) override { m_picture = cell; }
    int Picture() const { return m_picture; }

private:
    ToolMillParamModel m_model;
    int m_picture = -1;
};

// What the tool dialogs' windows share whatever their logic: the program's services, the channel,
// the notify window, the preview, the message box, the notice of a stored tool and the end code.
class CToolDialogWnd : public CQxDialog {
public:
    int EndCode() const { return m_endCode; }

protected:
    CToolDialogWnd(int templateId, wxWindow* parent, const ToolMillEnv& env, long channel);
    // True when a question was answered Yes.
    bool ShowMessageBox(const std::wstring& text, ToolMessageKind kind);
    bool StartPreview(int kind);
    int PreviewIndex() const;
    void RefreshPreview();
    // The preview stops drawing before the logic ends its kernel view.
    void FreezePreview();
    // Message 11040 to the notify window, or the program's own handling of it.
    void PostStored(long number, long kindBits);
    // The end code kept; a modal run ends with it.
    void EndWith(int result);
    // The window's layout: the body above the row of the continuous switch and the buttons add to
    // library, new library entry, register and close (with the texts given, empty for none). Enter
    // and Escape reach the dialog's own handling.
    void LayOutWithStoreButtons(wxSizer* body, const std::array<std::wstring, 4>& texts = {});

    ToolMillEnv m_env;
    long m_channel = 0;
    wxWindow* m_notify = nullptr;
    CQxPreview* m_preview = nullptr;
    int m_endCode = 0;
};

// A tool dialog with tab pages and a cutting colour button.
class CToolTabDialogWnd : public CToolDialogWnd {
protected:
    using CToolDialogWnd::CToolDialogWnd;
    void ShowPage(int index);
    // The program's cutting colours, which the button offers from now on.
    std::vector<std::uint32_t> LoadCutColours();
    void PickCutColour(int index);
    int PickedCutColour() const;

    wxNotebook* m_tab = nullptr;
    CQxCutColorButton* m_colour = nullptr;
};

// The window of a tool dialog that is also its logic's view (View), the launcher's dialog (Dialog)
// and the owner of its pages; each dialog class keeps only what differs.
template <class View, class Dialog, class Base = CToolDialogWnd>
class WxToolDialog : public Base, public WxToolView<View>, public Dialog, public ToolPageOwner {
public:
    void SetNotifyWindow(void* window) override { this->m_notify = static_cast<wxWindow*>(window); }
    const ToolMillEnv& Env() const override { return this->m_env; }
    void SetCaption(const std::wstring& text) override { this->SetTitle(text); }
    bool MessageAt(int /*controlId*/, const std::wstring& text, ToolMessageKind kind, int /*helpId*/) override {
        return this->ShowMessageBox(text, kind);
    }
    int PreviewView() const override { return this->PreviewIndex(); }
    void RedrawPreview() override { this->RefreshPreview(); }
    void NotifyStored(long number, long kindBits) override { this->PostStored(number, kindBits); }
    void EndDialog(int result) override { this->EndWith(result); }

protected:
    WxToolDialog(int templateId, wxWindow* parent, const ToolMillEnv& env, long channel)
        : Base(templateId, parent, env, channel), WxToolView<View>(static_cast<wxWindow&>(*this)) {}
};

// A tool dialog with tab pages and a cutting colour button over a view that shows both.
template <class View, class Dialog>
class WxToolTabDialog : public WxToolDialog<View, Dialog, CToolTabDialogWnd> {
public:
    void ShowTabPage(int index) override { this->ShowPage(index); }
    std::vector<std::uint32_t> CutColours() override { return this->LoadCutColours(); }
    void SelectColour(int index) override { this->PickCutColour(index); }
    int ColourIndex() const override { return this->PickedCutColour(); }

protected:
    using WxToolDialog<View, Dialog, CToolTabDialogWnd>::WxToolDialog;
};

class CToolMill : public WxToolTabDialog<ToolMillView, ToolMillDialog> {
public:
    CToolMill(const ToolMillEnv& env, long channel, int newTool, wxWindow* parent, int library);
    ~CToolMill() override;

    // ToolMillDialog: prepares the state and runs the dialog modally; 2 when it did not open.
    long Open(int mode, long argument, const wchar_t* name) override;
    // Prepares the state and builds the window without running it (tests show it themselves):
    // false when the dialog does not open.
    bool Prepare(int mode, long argument, const wchar_t* name);

    ToolMillModel& Model() { return m_model; }
    void HandlePageMessage(int message, long wParam, long lParam) override;
    CToolCut* CutPage() const { return m_cut; }
    CToolHole* HolePage() const { return m_hole; }
    class CToolOpt* OptPage() const { return m_opt; }
    CToolMillParam* ParamPage() const { return m_param; }
    class CToolMillParamUdefEx* FacemillPage() const { return m_facemillParam; }
    wxNotebook* Tabs() const { return m_tab; }

    class CToolListReportPanel* ReportPage() const { return m_report; }

    // ToolMillView
    bool CreateReportPage(std::uint32_t tabText, const tagGUIPackParams& usage) override;
    CToolMillParamBase* CreateParamPage(long kind) override;
    void PlaceParamPage() override;
    ToolCutModel* CreateCutPage(std::uint32_t tabText) override;
    ToolHoleModel* CreateHolePage(std::uint32_t tabText) override;
    ToolOptModel* CreateOptPage(std::uint32_t tabText) override;
    bool InitPreview() override;

private:
    void BuildControls();
    void BindEvents();

    ToolMillModel m_model;
    wxWindow* m_placeholder = nullptr;
    class CToolListReportPanel* m_report = nullptr;
    CToolCut* m_cut = nullptr;
    CToolHole* m_hole = nullptr;
    class CToolOpt* m_opt = nullptr;
    CToolMillParam* m_param = nullptr;
    class CToolMillUserParam* m_userParam = nullptr;
    class CToolMillParamUdefEx* m_facemillParam = nullptr;
    wxWindow* m_pageWindow = nullptr;
};

// The report page of the milling and turning dialogs as a tab of `tabs`, showing the usage figures
// with the kernel's time display.
class CToolListReportPanel* AddToolReportPage(wxNotebook* tabs, ToolMillCalls& kernel, int decimals,
                                              std::uint32_t tabText, const tagGUIPackParams& usage);

// Makes the catalogue's launchers open CToolMill with the program's services (without a catalogue,
// the program's one at the time of opening); the parent and notify windows are toolkit windows.
void InstallToolMillDialogs(const ToolMillEnv& env);
