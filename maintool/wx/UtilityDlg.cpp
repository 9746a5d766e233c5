/*
 * Shows the main dialog with its notebook, the two pages behind the tabs and the about box. Each
 * window is laid out from a template of the resource library, then gets its texts from the string
 * table. A page's execute button gathers the check boxes into a choice, passes it to the cleanup
 * code and turns the returned outcome into a message. The pages and the dialog hold a reference to
 * the application object, which must outlive them. A page that lacks a control reports itself as
 * not created, and the dialog then adds no tabs.
 */
#include "maintool/wx/UtilityDlg.h"

#include "maintool/FileCleanup.h"
#include "maintool/SettingsStore.h"
#include "maintool/UtilityApp.h"
#include "maintool/WindowReset.h"
#include "maintool/wx/DialogTemplate.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/stattext.h>

namespace {

// These serve both as template ids for the pages and as the entries of m_pageIds.
constexpr int kCleanPageId = 129, kFilePageId = 130;

wxString Text(const CQxUtilityApp& app, int id) {
    return wxString(app.m_hResourceLib.String(id));
}

// Gives null both for an absent id and for a control of another class, so one null test by the
// caller covers a missing and a mistyped template entry.
template <typename T> T* Control(const std::map<int, wxWindow*>& made, int id) {
    const auto it = made.find(id);
    return it == made.end() ? nullptr : dynamic_cast<T*>(it->second);
}

void ShowPageOutcome(PageOutcome outcome, const CQxUtilityApp& app, const UtilityMessage& message) {
    switch (outcome) {
    case PageOutcome::kMainProgramRunning:
        message(L"simstudio.exe running", false);
        break;
    case PageOutcome::kNothingChosen:
        message(app.m_hResourceLib.String(6001), false);
        break;
    case PageOutcome::kDone:
        message(app.m_hResourceLib.String(6000), true);
        break;
    // No message here: the file page shows this outcome itself, since it holds the path and the
    // reason.
    case PageOutcome::kFileError:
        break;
    }
}

} // namespace

UtilityMessage DefaultUtilityMessage() {
    return [](const std::wstring& text, bool information) {
        wxMessageBox(wxString(text), "maintool", wxOK | (information ? wxICON_INFORMATION : 0));
    };
}

// The handler may run before the template is loaded; m_placed is then empty and nothing moves.
// Skip lets the toolkit's own size handling go on.
CTemplatePage::CTemplatePage(wxWindow* parent) : wxPanel(parent, wxID_ANY) {
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        PlaceControls();
        event.Skip();
    });
}

std::map<int, wxWindow*> CTemplatePage::CreateFromTemplate(const CQxUtilityApp& app, int id) {
    const MaintoolResDialog* dialog = app.m_hResourceLib.Dialog(id);
    if (dialog == nullptr) return {};
    auto made = CreateTemplateControls(this, *dialog, app.m_hResourceLib);
    // Read right after the controls are made, while the client area still has the template's
    // width; CentringOffset measures from it.
    m_templateWidth = GetClientSize().x;
    // Goes through all children rather than the map, so that controls with id -1 are centred too.
    for (wxWindow* child : GetChildren())
        m_placed.emplace_back(child, child->GetPosition());
    return made;
}

// Moves each control from its recorded template position, not its current one, so repeated
// resizing does not add up. With a template 400 pixels wide in an area of 500, the offset is 50
// and a control at x 20 goes to 70. In an area narrower than the template the offset is negative.
void CTemplatePage::PlaceControls() {
    const int offset = CentringOffset(GetClientSize().x);
    for (const auto& [child, at] : m_placed)
        child->Move(at.x + offset, at.y);
}

CCleanPage::CCleanPage(wxWindow* parent, CQxUtilityApp& app, UtilityMessage message)
    : CTemplatePage(parent), m_app(app), m_message(std::move(message)) {
    const auto made = CreateFromTemplate(app, kCleanPageId);
    m_btnExecute = Control<wxButton>(made, 1000);
    m_chkMain = Control<wxCheckBox>(made, 1002);
    m_chkBatch = Control<wxCheckBox>(made, 1003);
    m_chkTolvar = Control<wxCheckBox>(made, 1004);
    m_lblClean = Control<wxStaticText>(made, 1005);
    // Leaving here keeps m_bCreated false and the button unbound, so OnExecute can use the control
    // pointers without testing them.
    if (!m_btnExecute || !m_chkMain || !m_chkBatch || !m_chkTolvar || !m_lblClean) return;
    m_btnExecute->SetLabel(Text(app, 1000));
    m_lblClean->SetLabel(Text(app, 1005));
    const CleanPageBoxes boxes = CleanPageBoxesFor(app.m_nEditionFlags);
    const std::pair<wxCheckBox*, const std::wstring*> rows[] = {
        {m_chkMain, &boxes.mainLabel}, {m_chkBatch, &boxes.batchLabel}, {m_chkTolvar, &boxes.tolvarLabel}};
    // Replaces the template's texts and hides the boxes without a label: for flag 0x04 only the
    // first stays, and for no edition none does.
    for (const auto& [box, label] : rows) {
        box->SetLabel(wxString(*label));
        box->Show(!label->empty());
    }
    m_btnExecute->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnExecute(); });
    m_bCreated = true;
}

void CCleanPage::OnExecute() {
    // A hidden box counts as not chosen, whatever its value.
    const WindowResetChoice choice{m_chkMain->IsShown() && m_chkMain->GetValue(),
                                   m_chkBatch->IsShown() && m_chkBatch->GetValue(),
                                   m_chkTolvar->IsShown() && m_chkTolvar->GetValue()};
    // The check for the running program is passed as a callable, so it is made anew at each press
    // of the button.
    const PageOutcome outcome = ExecuteWindowReset(m_app.Edition(), choice, m_app.isMainProgramClosed,
                                                   SettingsStore::ForCurrentUser());
    ShowPageOutcome(outcome, m_app, m_message);
    // Any other outcome keeps the ticks, so the user can press the button again without choosing
    // anew.
    if (outcome != PageOutcome::kDone) return;
    for (wxCheckBox* box : {m_chkMain, m_chkBatch, m_chkTolvar})
        box->SetValue(false);
}

CFileCleanPage::CFileCleanPage(wxWindow* parent, CQxUtilityApp& app, UtilityMessage message)
    : CTemplatePage(parent), m_app(app), m_message(std::move(message)) {
    const auto made = CreateFromTemplate(app, kFilePageId);
    m_btnExecute = Control<wxButton>(made, 1000);
    m_chkKeepFile = Control<wxCheckBox>(made, 1009);
    m_chkMofFiles = Control<wxCheckBox>(made, 1013);
    if (!m_btnExecute || !m_chkKeepFile || !m_chkMofFiles) return;
    m_btnExecute->SetLabel(Text(app, 1000));
    m_chkKeepFile->SetLabel(Text(app, 5002));
    m_chkMofFiles->SetLabel(Text(app, 1013));
    // With no edition flag both boxes are hidden, so OnExecute passes two false choices; the
    // button stays bound and the page still counts as created.
    if (app.m_nEditionFlags == 0) {
        m_chkKeepFile->Hide();
        m_chkMofFiles->Hide();
    }
    m_btnExecute->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnExecute(); });
    m_bCreated = true;
}

void CFileCleanPage::OnExecute() {
    const FileCleanChoice choice{m_chkKeepFile->IsShown() && m_chkKeepFile->GetValue(),
                                 m_chkMofFiles->IsShown() && m_chkMofFiles->GetValue()};
    const FileCleanResult result =
        ExecuteFileCleanup(m_app.m_strSettingsFolder, choice, m_app.isMainProgramClosed);
    // Handled before ShowPageOutcome, which is silent for this outcome. The return keeps the boxes
    // as they are.
    if (result.outcome == PageOutcome::kFileError) {
        m_message(result.failedPath + L": " + result.reason, false);
        return;
    }
    ShowPageOutcome(result.outcome, m_app, m_message);
    if (result.outcome != PageOutcome::kDone) return;
    m_chkKeepFile->SetValue(false);
    m_chkMofFiles->SetValue(false);
}

// The window is made with Create in the body because its caption comes from the template, which
// must be looked up first. Without the template an empty window with no caption remains.
CAboutDlg::CAboutDlg(wxWindow* parent, CQxUtilityApp& app) {
    const MaintoolResDialog* dialog = app.m_hResourceLib.Dialog(100);
    Create(parent, wxID_ANY, dialog ? wxString::FromUTF8(dialog->caption) : wxString(), wxDefaultPosition,
           wxDefaultSize, wxCAPTION | wxSYSTEM_MENU);
    if (dialog == nullptr) return;
    const auto made = CreateTemplateControls(this, *dialog, app.m_hResourceLib);
    m_label = Control<wxStaticText>(made, 1007);
    if (m_label)
        m_label->SetLabelText(wxString(AboutLabel(app.m_hResourceLib.String(102), app.m_strProductWord)));
    // Done after the controls are made, as CreateTemplateControls gives the window its final size.
    CentreOnParent();
}

// Builds the window in a fixed order: the frame, the template's controls, the notebook, then the
// pages, which need the notebook as parent. Without template 102 both m_btnClose and m_tabCtrl
// stay null and the steps that use them are skipped.
CQxUtilityDlg::CQxUtilityDlg(CQxUtilityApp& app, UtilityMessage message) : m_app(app) {
    Create(nullptr, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX);
    LoadResourceIcon(app.m_hResourceLib, 128, m_hIcon);
    if (m_hIcon.IsOk()) SetIcon(m_hIcon);
    runAbout = [this] {
        CAboutDlg about(this, m_app);
        about.ShowModal();
    };
    m_aboutText = app.m_hResourceLib.String(101);
    SetTitle(wxString(UtilityTitle(app.m_hResourceLib.String(102), app.m_strProductWord)));

    const MaintoolResDialog* dialog = app.m_hResourceLib.Dialog(102);
    if (dialog != nullptr) {
        const auto made = CreateTemplateControls(this, *dialog, app.m_hResourceLib);
        m_btnClose = Control<wxButton>(made, 1);
        // CreateTemplateControls makes nothing for the "tabs" entry, so the notebook is created
        // here from the same entry's position and size.
        for (int i = 0; i < dialog->controlCount; ++i) {
            const MaintoolResControl& c = dialog->controls[i];
            if (c.id != 1001) continue;
            m_tabCtrl = new wxNotebook(this, c.id, ConvertDialogToPixels(wxPoint(c.x, c.y)),
                                       ConvertDialogToPixels(wxSize(c.cx, c.cy)));
        }
    }
    if (m_btnClose) m_btnClose->SetLabel(Text(app, 5003));
    if (m_tabCtrl) {
        // Both pages are made before any tab is added, since one incomplete page keeps both tabs
        // away. The notebook is their parent window and destroys them.
        m_cleanPage = new CCleanPage(m_tabCtrl, app, message);
        m_fileCleanPage = new CFileCleanPage(m_tabCtrl, app, message);
        // Tabs only when both pages could be made; the file tab only when the settings were read.
        if (m_cleanPage->Created() && m_fileCleanPage->Created()) {
            m_tabCtrl->AddPage(m_cleanPage, Text(app, 5000), true);
            // Pushed together with AddPage, so that the index in m_pageIds is the tab's index.
            m_pageIds.push_back(kCleanPageId);
            if (app.m_bFileTabShown) {
                m_tabCtrl->AddPage(m_fileCleanPage, Text(app, 5001), false);
                m_pageIds.push_back(kFilePageId);
            }
        }
        // A page without a tab is still a child of the notebook and would be drawn over it unless
        // hidden.
        for (wxWindow* page : {static_cast<wxWindow*>(m_cleanPage), static_cast<wxWindow*>(m_fileCleanPage)})
            if (m_tabCtrl->FindPage(page) == wxNOT_FOUND) page->Hide();
        if (m_tabCtrl->GetPageCount() > 0) m_tabCtrl->SetSelection(0);
    }
    Bind(wxEVT_CONTEXT_MENU, &CQxUtilityDlg::OnContextMenu, this);
    Bind(wxEVT_MENU, &CQxUtilityDlg::OnSysCommand, this, kAboutCommand);
    CentreOnScreen();
}

// The caller owns the returned menu.
wxMenu* CQxUtilityDlg::CreateSystemMenu(const std::wstring& aboutText) {
    if (aboutText.empty()) return nullptr;
    auto* menu = new wxMenu;
    menu->Append(kAboutCommand, wxString(aboutText));
    return menu;
}

void CQxUtilityDlg::OnContextMenu(wxContextMenuEvent&) {
    wxMenu* menu = CreateSystemMenu(m_aboutText);
    if (menu == nullptr) return;
    // PopupMenu returns once the menu is closed and does not take ownership, so the menu is
    // deleted afterwards.
    PopupMenu(menu);
    delete menu;
}

void CQxUtilityDlg::OnSysCommand(wxCommandEvent& event) {
    // The mask drops the low four bits, so 0x0010 to 0x001F would match; the binding in the
    // constructor lets only 0x0010 through. A replacement for runAbout must not be empty, as
    // calling an empty std::function throws.
    if ((event.GetId() & 0xFFF0) == kAboutCommand) runAbout();
}
