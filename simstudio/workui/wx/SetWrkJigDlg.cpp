// The work, jig and chuck set-up dialog: its windows and what it asks of the program.
#include "simstudio/workui/wx/SetWrkJigDlg.h"
#include "simstudio/settings/wx/ProcessCoord.h"
#include "simstudio/workui/WCoordSelect.h"
#include "simstudio/workui/wx/SetPointDlg.h"

#include "platform/Utf8.h"
#include "simstudio/uikit/wx/QxControls.h"
#include "simstudio/uikit/wx/QxPreview.h"
#include "simstudio/workui/wx/WorkEdit.h"
#include "simstudiores/StringTable.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/gauge.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

namespace {

wxString Res(std::uint32_t id) {
    return wxString(platform::WideFromUtf8(simstudiores::LoadString(id)));
}

constexpr int kTabId = 2330;
constexpr int kPreviewId = 1441;
constexpr int kEntriesId = 2320;
// The position in this array is the origin kind the model works with: 0 for none, 1 for the entry,
// 2 for the station.
constexpr int kOriginIds[3] = {2321, 2461, 2324};
constexpr int kOriginButtonId = 2462;
constexpr int kProgressId = 2210;
constexpr int kProgressTimerId = 40;
// Added at each timer tick. At one tick every 200 ms the bar goes from 0 to 100 in 20 ticks, or 4
// seconds; the next would give 105 and sets it back to 0.
constexpr int kProgressStep = 5;
// The key-and-mouse binding's message after a pick in the preview.
constexpr int kPickMessage = 3124;

wxString AppName() {
    return wxTheApp ? wxTheApp->GetAppDisplayName() : wxString();
}

} // namespace

// The model and the preview objects share one kernel: the environment's, or m_noKernel when none
// is given, so neither has to deal with a null. The constructor only builds and binds the windows;
// the entries are loaded by OnInitDialog, which DoModal calls.
CSetWrkJigDlg::CSetWrkJigDlg(wxWindow* parent, long openMode, long itemIndex, const std::wstring& workPath,
                             const std::wstring& sourcePath, const SetWrkJigEnv& env)
    : CQxDialog(707, parent), m_progressTimer(this, kProgressTimerId), m_env(env),
      m_model(env.kernel ? *env.kernel : m_noKernel, *this, env.productMode),
      m_previewObjects(env.kernel ? *env.kernel : m_noKernel, env.productMode) {
    Create(707, parent, Res(707));
    m_model.SetConversion({openMode, itemIndex, workPath, sourcePath});
    // The order of creation is also the order in which the Tab key visits the controls; the sizers
    // further down place them independently of it.
    m_progress = new wxGauge(this, kProgressId, 100);
    m_entries = new wxChoice(this, kEntriesId);
    m_originLabel = new wxStaticText(this, 2329, Res(20066));
    m_origin[0] = new wxRadioButton(this, kOriginIds[0], Res(20067), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_origin[1] = new wxRadioButton(this, kOriginIds[1], Res(2461));
    m_origin[2] = new wxRadioButton(this, kOriginIds[2], Res(20145));
    m_originButton = new wxButton(this, kOriginButtonId, Res(609));
    m_busy = new wxStaticText(this, 2228, wxString());
    m_ownColour = new wxCheckBox(this, 2357, Res(2357));
    m_alignButton = new wxToggleButton(this, 2460, Res(2460));
    m_preview = new CQxPreview(this, kPreviewId, wxDefaultPosition, wxSize(300, 260));
    m_itemInfoEdit = new wxTextCtrl(this, 2209, wxString(), wxDefaultPosition, wxSize(300, 60),
                                    wxTE_MULTILINE | wxTE_READONLY);
    m_tab = new wxNotebook(this, kTabId, wxDefaultPosition, wxSize(460, 360));
    m_okButton = new wxButton(this, wxID_OK);
    m_cancelButton = new wxButton(this, wxID_CANCEL, Res(2));

    auto* origin = new wxBoxSizer(wxVERTICAL);
    origin->Add(m_originLabel, 0, wxBOTTOM, 4);
    for (auto* radio : m_origin)
        origin->Add(radio, 0, wxBOTTOM, 2);
    origin->Add(m_originButton, 0, wxTOP, 4);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(m_entries, 0, wxEXPAND | wxALL, 4);
    left->Add(origin, 0, wxALL, 4);
    left->Add(m_alignButton, 0, wxALL, 4);
    left->Add(m_ownColour, 0, wxALL, 4);
    left->Add(m_busy, 0, wxALL, 4);
    left->Add(m_progress, 0, wxEXPAND | wxALL, 4);
    left->Add(m_preview, 1, wxEXPAND | wxALL, 4);
    left->Add(m_itemInfoEdit, 0, wxEXPAND | wxALL, 4);
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    body->Add(left, 0, wxEXPAND);
    body->Add(m_tab, 1, wxEXPAND | wxALL, 4);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(m_okButton, 0, wxALL, 4);
    buttons->Add(m_cancelButton, 0, wxALL, 4);
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(body, 1, wxEXPAND);
    all->Add(buttons, 0, wxEXPAND);
    SetSizerAndFit(all);
    // No button is the default for Enter, and the toolkit no longer turns Escape into a click on
    // Cancel. The key hook below handles Escape itself.
    SetDefaultItem(nullptr);
    SetEscapeId(wxID_NONE);

    // None of these three handlers skips its event, so the toolkit cannot end the dialog on its
    // own. It closes only through Finish, after the model has agreed; the window's close box takes
    // the same path as Cancel.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancel(); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_model.OnSetEntryOrigin(); }, kOriginButtonId);
    m_ownColour->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnOwnColourToggle(); });
    m_alignButton->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) { m_model.OnFaceAlignToggle(m_alignButton->GetValue()); });
    // An event type of 0 means that the environment sends no window messages, and then nothing is
    // bound. Otherwise the message number travels in the event's integer, and numbers other than
    // the pick are passed on.
    if (m_env.windowMessageType != 0) {
        Bind(wxEventTypeTag<wxThreadEvent>(m_env.windowMessageType), [this](wxThreadEvent& e) {
            if (e.GetInt() == kPickMessage)
                m_model.OnPreviewPick();
            else
                e.Skip();
        });
    }
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { m_model.OnSelectEntry(m_entries->GetSelection()); }, kEntriesId);
    // Radio events rise through the parents, so those of buttons inside the notebook pages would
    // arrive here too; they are passed on untouched.
    Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent& e) {
        if (e.GetEventObject() != m_origin[0] && e.GetEventObject() != m_origin[1] &&
            e.GetEventObject() != m_origin[2]) {
            e.Skip();
            return;
        }
        // Kinds 0 and 2 are tested and kind 1 is what remains, since one button of the group is
        // checked after a click.
        m_model.OnOriginKind(m_origin[0]->GetValue() ? 0 : m_origin[2]->GetValue() ? 2 : 1);
    });
    Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& e) {
        // m_settingTabs is true while this class itself rebuilds or switches the tabs; without the
        // test the model would take its own changes for clicks of the user. The event object is
        // compared because page events of a notebook nested in a page also rise to this dialog.
        if (e.GetEventObject() == m_tab && !m_settingTabs) m_model.OnTabSelChange(e.GetSelection());
        e.Skip();
    });
    Bind(wxEVT_TIMER, [this](wxTimerEvent& e) {
        // The bar starts again at 0 when it passes its end.
        const int next = m_progress->GetValue() + kProgressStep;
        m_progress->SetValue(next > 100 ? 0 : next);
        e.Skip();
    }, kProgressTimerId);
    // The hook sees a key before the focused control does, so Escape works from any field. It is
    // not skipped, which keeps the control from acting on it as well.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_ESCAPE) {
            OnCancel();
            return;
        }
        e.Skip();
    });
}

CSetWrkJigDlg::~CSetWrkJigDlg() {
    m_previewObjects.DestroyWorkCoordMarker();
    // The item pages go with the entries; the notebook must no longer hold them then.
    if (m_tab) {
        // RemovePage detaches a page without deleting its window. The item pages are owned by the
        // model's entries, so DeletePage would destroy them twice. The flag stays set for good,
        // because no page change may reach the model any more. The list, add and coordinate pages
        // are children of the notebook and go with it.
        m_settingTabs = true;
        while (m_tab->GetPageCount() > 0)
            m_tab->RemovePage(0);
    }
}

// When the initialisation fails, the window is never shown and the caller gets the same answer as
// after Cancel.
int CSetWrkJigDlg::DoModal() {
    if (!OnInitDialog()) return wxID_CANCEL;
    return ShowModal();
}

bool CSetWrkJigDlg::OnInitDialog() {
    m_busy->Hide();
    m_progress->Hide();
    // A nonzero result is a failure: the messages are shown and the dialog carries on. The view
    // index is passed on only after this call, since the preview objects need the view it sets up.
    if (m_preview->InitPreview(kWjPreviewKind) != 0) ShowMessageDialog();
    m_previewObjects.SetPreview(m_preview->m_nViewIndex);
    m_ownColour->Show((m_env.productMode & work_mode::kTirso) != 0);
    const SetWrkJigParams params = (m_env.kernel ? *m_env.kernel : m_noKernel).guiGetParamsWJ();
    const bool solid = (m_env.productMode & work_mode::kSolid) != 0;
    SetWrkJigCalls& kernel = m_env.kernel ? *m_env.kernel : m_noKernel;
    // The list and add pages exist only outside the solid mode, which hides the origin and
    // alignment controls instead. In the tirso mode the add page also needs a machine model;
    // without one there is a list but no add page. SetTabs leaves out a tab whose page is null, so
    // the pages are made before Load.
    if (!solid) {
        m_pList = new CSetWrkJigList(m_tab, *this, kernel, m_env, params.machineModel);
        m_pList->OnInitDialog();
        // The page is already a child of the notebook but not yet one of its tabs; left visible,
        // it would be drawn over the others.
        m_pList->Hide();
        if (!(m_env.productMode & work_mode::kTirso) || params.machineModel) {
            m_pAdd = new CSetWrkJigAdd(m_tab, *this);
            m_pAdd->Hide();
        }
    } else {
        m_originLabel->Hide();
        for (auto* radio : m_origin)
            radio->Hide();
        m_originButton->Hide();
        m_alignButton->Hide();
    }
    if (m_env.coordKernel) {
        m_pCoord = new CProcessCoord(m_tab, *m_env.coordKernel, 0, false, m_env.decimals);
        m_pCoord->Hide();
        // The coordinate page reports its edits here, and the table is read afresh from its rows
        // each time, so the model never works with an old copy.
        m_pCoord->onNotify = [this](bool changed) { m_model.OnWorkCoordChanged(changed, CoordTable()); };
    }
    // A conversion that could not start has closed the dialog.
    if (!m_model.Load()) return false;
    m_previewObjects.ShowSettingOrigin();
    Layout();
    return true;
}

void CSetWrkJigDlg::OnOwnColourToggle() {
    m_previewObjects.SetWorksOwnColour(m_ownColour->GetValue());
    if (m_model.Entries().empty()) return;
    CWudData& entry = m_model.Current();
    // Only the work pages of the current entry are treated. Each writes its values into a zeroed
    // record and loads them straight back, then its preview object is built anew; the last
    // argument is true for building and false for a mere move.
    for (auto& page : entry.m_pages) {
        if (!page->IsWorkPage()) continue;
        tagWrkJigInterface record{};
        page->StoreItem(record);
        page->LoadItem(record, false);
        m_previewObjects.UpdateItemPreview(entry, *page, true);
    }
    RefreshSelectionMarks();
}

// A false answer from the model keeps the dialog open; this holds for OnCancel as well.
void CSetWrkJigDlg::OnOK() {
    if (m_model.OnOK()) Finish(wxID_OK);
}

void CSetWrkJigDlg::OnCancel() {
    if (m_model.OnCancel()) Finish(wxID_CANCEL);
}

// Without a job starter in the environment the answer is -1. The dialog itself is handed to the
// job as its second argument.
long CSetWrkJigDlg::StartConvertJob(const WjConvertJob& job) {
    return m_env.startConvertJob ? m_env.startConvertJob(job, *this) : -1;
}

// Here the timer moves the bar, not the job; SetProgressPos is the way to show a real percentage.
// Showing the gauge changes the space the sizers hand out, hence the Layout, and StopProgress
// needs one for the same reason.
void CSetWrkJigDlg::StartStepProgress() {
    m_progress->SetRange(100);
    m_progress->SetValue(0);
    m_progress->Show();
    m_progressTimer.Start(200);
    Layout();
}

void CSetWrkJigDlg::StopProgress() {
    m_progressTimer.Stop();
    m_progress->SetValue(0);
    m_progress->Hide();
    Layout();
}

void CSetWrkJigDlg::SetProgressPos(int percent) {
    // Keeps the position within the gauge's range: 130 becomes 100 and -5 becomes 0.
    m_progress->SetValue(std::clamp(percent, 0, 100));
}

void CSetWrkJigDlg::RedrawViews() {
    if (m_env.redrawViews) m_env.redrawViews();
}

void CSetWrkJigDlg::Finish(int code) {
    // Set before the dialog ends, because ApplyControls reads it: any value but 0 means the dialog
    // is over and the preview must not be thawed again. Load can end the dialog before ShowModal
    // has started; there is no modal loop to leave then, so only the return code is kept.
    m_endCode = code;
    if (IsModal())
        EndModal(code);
    else
        SetReturnCode(code);
}

// The page base class is no window itself; the concrete pages derive from both, so the cast goes
// sideways and gives null for a page that is not a window. The const is dropped because callers
// show, hide and add the result.
wxWindow* CSetWrkJigDlg::WindowOf(const CWrkJigChuckDlg& page) const {
    return dynamic_cast<wxWindow*>(const_cast<CWrkJigChuckDlg*>(&page));
}

// The work kind gets a work page and every other kind a jig and chuck page. Only the object is
// made here; its window follows in CreatePageWindow.
std::unique_ptr<CWrkJigChuckDlg> CSetWrkJigDlg::CreatePage(int kind) {
    SetWrkJigCalls& kernel = m_env.kernel ? *m_env.kernel : m_noKernel;
    if (kind == wj_kind::kWork) return std::make_unique<CWorkDlg>(*this, kernel, m_env.productMode, m_env.decimals);
    return std::make_unique<CJigChuckDlg>(*this, kernel, m_env.decimals);
}

void CSetWrkJigDlg::CreatePageWindow(CWrkJigChuckDlg& page) {
    // The two page classes have separate CreatePage methods, so the concrete type is looked up
    // first. If neither creates a window, the tabs are left alone.
    bool created = false;
    if (auto* work = dynamic_cast<CWorkDlg*>(&page)) created = work->CreatePage(m_tab);
    else if (auto* jig = dynamic_cast<CJigChuckDlg*>(&page)) created = jig->CreatePage(m_tab);
    if (!created) return;
    wxWindow* window = WindowOf(page);
    // A page of the current entry joins the tabs at once; the others wait hidden.
    const auto& tabs = m_model.Tabs();
    // Item tab i stands for page i of the current entry, so the item tabs come before the list,
    // add and coordinate tabs. With two items, tabs 0 and 1 are pages 0 and 1. IsItemTab is asked
    // before the index is used.
    bool inTabs = false;
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i].kind == WjTab::kItem && m_model.IsItemTab(static_cast<int>(i)) &&
            m_model.Current().m_pages[i].get() == &page)
            inTabs = true;
    // The whole row of tabs is rebuilt instead of adding one at the end, so the new page lands at
    // its own position.
    if (inTabs) SetTabs(tabs);
    else window->Hide();
}

// Takes the window out of the tabs and hides it, but does not delete it: it lives as long as its
// page object, which the entry owns. The flag is needed because removing the selected page can
// select another one.
void CSetWrkJigDlg::DestroyPageWindow(CWrkJigChuckDlg& page) {
    wxWindow* window = WindowOf(page);
    if (window == nullptr) return;
    const int at = m_tab->FindPage(window);
    if (at != wxNOT_FOUND) {
        m_settingTabs = true;
        m_tab->RemovePage(static_cast<std::size_t>(at));
        m_settingTabs = false;
    }
    window->Hide();
}

void CSetWrkJigDlg::SetTabs(const std::vector<WjTabEntry>& tabs) {
    // The flag silences the page-change handler during the rebuild, and the freeze keeps the
    // half-built row off the screen. Removing a page only detaches it, so its window can be added
    // again below.
    m_settingTabs = true;
    m_tab->Freeze();
    while (m_tab->GetPageCount() > 0)
        m_tab->RemovePage(0);
    std::vector<wxWindow*> shown;
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        wxWindow* window = nullptr;
        switch (tabs[i].kind) {
        case WjTab::kItem:
            if (m_model.IsItemTab(static_cast<int>(i))) window = WindowOf(*m_model.Current().m_pages[i]);
            break;
        case WjTab::kList: window = m_pList; break;
        case WjTab::kAdd: window = m_pAdd; break;
        case WjTab::kCoord: window = m_pCoord; break;
        }
        // A page whose window is still to come gets its tab when it is created.
        if (window == nullptr || window->GetParent() != m_tab) continue;
        // The notebook shows and hides its pages itself; a page added hidden keeps its tab hidden.
        window->Show();
        m_tab->AddPage(window, tabs[i].label);
        shown.push_back(window);
    }
    // The windows of all entries are children of the one notebook. Those that were not added
    // above, such as the pages of another entry, have to be hidden or they would show over the
    // selected page.
    for (const auto& entry : m_model.Entries())
        for (const auto& page : entry->m_pages) {
            wxWindow* window = WindowOf(*page);
            if (window && window->GetParent() == m_tab &&
                std::find(shown.begin(), shown.end(), window) == shown.end())
                window->Hide();
        }
    m_tab->Thaw();
    m_settingTabs = false;
}

// An index outside the present tabs is ignored, which covers pages whose window does not exist
// yet. ChangeSelection sends no page-change event, unlike SetSelection.
void CSetWrkJigDlg::SelectTab(int tab) {
    if (tab < 0 || tab >= static_cast<int>(m_tab->GetPageCount())) return;
    m_settingTabs = true;
    m_tab->ChangeSelection(static_cast<std::size_t>(tab));
    m_settingTabs = false;
}

// Gives -1 while the notebook has no page.
int CSetWrkJigDlg::SelectedTab() const {
    return m_tab->GetSelection();
}

void CSetWrkJigDlg::ShowTabPage(const CWrkJigChuckDlg* /*page*/, WjTab kind) {
    // The notebook shows the page of its selected tab and hides the others.
    m_tab->Layout();
    // The works as the set-up has them now, stored or not, for the page's work-position command.
    if (kind == WjTab::kCoord && m_pCoord) {
        std::vector<QxWorkPoint> points;
        for (const SetWrkJigModel::WorkPoint& w : m_model.WorkPoints())
            points.push_back({qxpos{w.position[0], w.position[1], w.position[2]},
                              qxpos{w.top[0], w.top[1], w.top[2]},
                              qxpos{w.bottom[0], w.bottom[1], w.bottom[2]}, w.name});
        m_pCoord->SetWorkPoints(std::move(points));
    }
}

// Clearing the list also drops its selection, so an index outside the labels leaves nothing
// selected. SetSelection sends no choice event, and the model is not called back.
void CSetWrkJigDlg::SetEntryLabels(const std::vector<std::wstring>& labels, int selected) {
    m_entries->Clear();
    for (const auto& label : labels)
        m_entries->Append(label);
    if (selected >= 0 && selected < static_cast<int>(labels.size())) m_entries->SetSelection(selected);
}

// A kind other than 1 or 2 falls back to the first button, no origin.
void CSetWrkJigDlg::SetOriginRadio(long kind) {
    const int index = kind == 2 ? 2 : kind == 1 ? 1 : 0;
    m_origin[static_cast<std::size_t>(index)]->SetValue(true);
}

void CSetWrkJigDlg::ApplyControls(const SetWrkJigControls& c) {
    m_okButton->Enable(c.ok);
    m_entries->Enable(c.entries);
    m_tab->Enable(c.tabs);
    m_originLabel->Enable(c.originGroup);
    m_origin[0]->Enable(c.originNone);
    m_origin[1]->Enable(c.originEntry);
    m_origin[2]->Enable(c.originStation);
    m_originButton->Enable(c.entryOriginButton);
    m_busy->Show(c.busyShown);
    m_cancelButton->Enable(c.cancel);
    // The preview draws through the kernel, which a running job must have to itself; once the dialog
    // has ended, its released preview stays still.
    if (m_preview && m_endCode == 0 && c.previewRedraw == m_preview->IsFrozen()) {
        // Freeze and Thaw are counted by the toolkit, so a second Freeze would need a second Thaw.
        // The condition above lets a call through only when the wanted state differs from the
        // present one.
        if (c.previewRedraw)
            m_preview->Thaw();
        else
            m_preview->Freeze();
    }
}

void CSetWrkJigDlg::Error(std::uint32_t stringId) {
    wxMessageBox(Res(stringId), AppName(), wxOK | wxICON_ERROR, this);
}

bool CSetWrkJigDlg::AskYesNo(const std::wstring& text) {
    return wxMessageBox(text, AppName(), wxYES_NO | wxICON_QUESTION, this) == wxYES;
}

// Closing the box without an answer counts as cancel, not as no.
WorkEditAnswer CSetWrkJigDlg::AskYesNoCancel(const std::wstring& text) {
    const int answer = wxMessageBox(text, AppName(), wxYES_NO | wxCANCEL | wxICON_QUESTION, this);
    if (answer == wxYES) return WorkEditAnswer::kYes;
    if (answer == wxNO) return WorkEditAnswer::kNo;
    return WorkEditAnswer::kCancel;
}

void CSetWrkJigDlg::ShowMessageDialog() {
    if (m_env.showMessages) m_env.showMessages();
}

std::optional<std::wstring> CSetWrkJigDlg::ChooseWorkFile(long work) {
    return ChooseWorkSaveFile(this, work, false);
}

// The environment's callbacks are optional; without this one the answer is 0, no request.
std::uint32_t CSetWrkJigDlg::TakeAddInRequest() {
    return m_env.takeAddInRequest ? m_env.takeAddInRequest() : 0;
}

std::optional<std::wstring> CSetWrkJigDlg::SaveFileByAddIn(long work, const std::wstring& path) {
    return m_env.saveFileByAddIn ? m_env.saveFileByAddIn(work, path) : std::nullopt;
}

// m_x, m_y and m_z refer into the dialog's own model, so these assignments preset the fields and
// the same names give the entry after OK. On Cancel the caller gets nullopt, and its own point was
// never touched.
std::optional<WjPoint> CSetWrkJigDlg::EnterPoint(std::uint32_t captionId, const WjPoint& point) {
    CSetPoint dialog(this, m_env.decimals);
    dialog.m_strCaption = Res(captionId);
    dialog.m_x = point[0];
    dialog.m_y = point[1];
    dialog.m_z = point[2];
    if (dialog.DoModal() != wxID_OK) return std::nullopt;
    return WjPoint{dialog.m_x, dialog.m_y, dialog.m_z};
}

// Null when there is no list page, as in the solid mode; the other list methods then do nothing or
// answer -1.
SetWrkJigListModel* CSetWrkJigDlg::ListPage() {
    return m_pList ? &m_pList->Model() : nullptr;
}

void CSetWrkJigDlg::RefreshListControl(long rows, long selected) {
    if (m_pList) m_pList->Refill(rows, selected);
}

long CSetWrkJigDlg::ListSelectedRow() const {
    return m_pList ? m_pList->SelectedRow() : -1;
}

void CSetWrkJigDlg::BuildPreviewObject(CWudData& entry, CWrkJigChuckDlg& page) {
    m_previewObjects.UpdateItemPreview(entry, page, true);
}

// Takes the page to belong to the current entry, unlike building and removing, which are told the
// entry. The check for an empty list comes first because Current needs an entry to return.
void CSetWrkJigDlg::MovePreviewObject(CWrkJigChuckDlg& page) {
    if (!m_model.Entries().empty()) m_previewObjects.UpdateItemPreview(m_model.Current(), page, false);
}

void CSetWrkJigDlg::RemovePreviewObject(CWudData& entry, CWrkJigChuckDlg& page) {
    m_previewObjects.RemoveItem(entry, page);
}

void CSetWrkJigDlg::RefreshSelectionMarks() {
    if (m_model.Entries().empty()) return;
    m_previewObjects.UpdateSelectionMarks(m_model.Current(), m_model.SelectedItem());
    if (m_itemInfoEdit) {
        std::wstring text = m_previewObjects.ItemInfo();
        // The text ends its lines Windows-style; the toolkit's edit wants bare line feeds.
        std::erase(text, L'\r');
        m_itemInfoEdit->ChangeValue(text);
    }
    // False leaves the background unerased, which avoids flicker as the preview paints its whole
    // area.
    if (m_preview) m_preview->Refresh(false);
}

void CSetWrkJigDlg::RefreshOriginMarker() {
    if (m_model.Entries().empty()) return;
    const CWudData& entry = m_model.Current();
    m_previewObjects.ShowStationComponent(m_model.CurrentEntry(), entry.m_nOriginKind, entry.m_origin);
}

// The bits to clear go first, so a bit given in both arguments ends up set. Flags 6 with set 1 and
// clear 2 become 4, then 5. Nothing is redrawn here; RepaintPreview does that.
void CSetWrkJigDlg::ChangePreviewFlags(std::uint32_t set, std::uint32_t clear) {
    if (m_preview) m_preview->m_nFlags = (m_preview->m_nFlags & ~clear) | set;
}

void CSetWrkJigDlg::RepaintPreview() {
    if (m_preview) m_preview->Refresh(false);
}

void CSetWrkJigDlg::ApplyCoordPage() {
    if (m_pCoord) m_pCoord->SaveToKernel();
}

// Makes one coordinate system per row of the page, with the row's texts turned into numbers and
// filed under the axis letters. A row of 10 and 20 under axes X and Z gives X = 10 and Z = 20.
// Without a coordinate page the table is empty.
WjCoordTable CSetWrkJigDlg::CoordTable() const {
    WjCoordTable table;
    if (!m_pCoord) return table;
    const ProcessCoordModel& coords = m_pCoord->Model();
    for (int row = 0; row < coords.RowCount(); ++row) {
        WjCoordSystem system;
        for (int j = 0; j < coords.AxisCount(); ++j)
            system[coords.Axes()[static_cast<std::size_t>(j)].letter] = ReadProcessNumber(coords.RowAt(row).values[static_cast<std::size_t>(j)]);
        table.push_back(std::move(system));
    }
    return table;
}

void CSetWrkJigDlg::UpdateWorkCoordMarker() {
    if (!m_pCoord || m_model.Entries().empty()) return;
    const int coordTab = m_model.TabOf(WjTab::kCoord);
    const bool current = coordTab >= 0 && SelectedTab() == coordTab;
    const bool hadMarker = m_previewObjects.HasWorkCoordMarker();
    // There is work to do when the coordinate tab is in front or when a marker is still there from
    // before. In the second case the call below runs with current false, so the marker does not go
    // unattended after a tab change.
    if (!current && !hadMarker) return;
    auto pack = std::make_unique<tagGUIPackParams>();
    // Zeroed first, so that fields GetSelection leaves alone read as 0 and not as leftover memory.
    std::memset(pack.get(), 0, sizeof(tagGUIPackParams));
    m_pCoord->GetSelection(pack.get());
    const WCoordSelection selection = WCoordSelectResult(*pack, m_pCoord->Model().Axes(), true);
    m_previewObjects.UpdateWorkCoordMarker(current, selection, m_model.Current(), m_model);
    RepaintPreview();
}

// A negative view index means that the preview has no view, and there is nothing to fit.
void CSetWrkJigDlg::FitPreview() {
    if (m_preview && m_preview->m_nViewIndex >= 0)
        m_preview->RunViewOperation(CQxPreview::FitOperation(m_preview->m_nKind, m_preview->m_nViewIndex), false);
}

void CSetWrkJigDlg::ClampDiameterChanged(CWrkJigChuckDlg& chuck) {
    // A page that is not a jig and chuck page gives null here and the notice is dropped.
    if (auto* page = dynamic_cast<CJigChuckDlg*>(&chuck)) page->ClampDiameterChanged();
}

// The check keeps the freeze count at one, so that a single Thaw in ApplyControls can lift it
// while the dialog is open.
void CSetWrkJigDlg::StopPreviewRedraw() {
    if (m_preview && !m_preview->IsFrozen()) m_preview->Freeze();
}

long CSetWrkJigDlg::PreviewView() const {
    return m_preview ? m_preview->m_nViewIndex : -1;
}
