/*
 * Puts a small window with a state text and four buttons in front of a CProcessingOptimize model.
 * Clicks and close requests go from the window to the model, and the model drives the window
 * through the view methods that set texts, enable controls, ask questions or pick a file. Either
 * side can end first: Release cuts the link from the model's side, while the destructor reports a
 * window that went on its own. A null m_pModel means the link is cut, so it is tested before each
 * call to the model.
 */
#include "simstudio/tooldlg/wx/ProcessingOptimizeWnd.h"

#include "simstudio/uikit/wx/QxFileDialog.h"

#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace {
wxString WndText(std::uint32_t id) {
    return wxString::FromUTF8(std::string(simstudiores::LoadString(id)));
}
} // namespace

CProcessingOptimizeWnd::CProcessingOptimizeWnd(wxWindow* owner, CProcessingOptimize& model)
    : CQxDialog(CProcessingOptimize::kTemplateId, owner), m_pModel(&model) {
    Create(CProcessingOptimize::kTemplateId, owner);
    auto* top = new wxBoxSizer(wxVERTICAL);
    // The text is still empty, so the explicit 360 by 48 size reserves room for later messages
    // when the sizer fits the dialog.
    m_pState =
        new wxStaticText(this, CProcessingOptimize::kIdState, wxString(), wxDefaultPosition, wxSize(360, 48));
    top->Add(m_pState, 0, wxALL | wxEXPAND, 10);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (int id : {CProcessingOptimize::kIdInterrupt, CProcessingOptimize::kIdSaveTools,
                   CProcessingOptimize::kIdSaveReport}) {
        auto* button = new wxButton(this, id, wxString());
        m_buttons[id] = button;
        row->Add(button, 0, wxRIGHT, 6);
        button->Bind(wxEVT_BUTTON, [this, id](wxCommandEvent&) { OnButton(id); });
    }
    auto* ok = new wxButton(this, wxID_OK);
    // Filed under the model's own id, not wxID_OK, because Control looks buttons up by the ids the
    // model uses.
    m_buttons[CProcessingOptimize::kIdOk] = ok;
    row->AddStretchSpacer();
    row->Add(ok);
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnButton(CProcessingOptimize::kIdOk); });
    top->Add(row, 0, wxALL | wxEXPAND, 10);
    SetSizerAndFit(top);
    // Closing by other means than the buttons (the window manager) destroys the dialog.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        // The handler destroys nothing itself: a close that can be refused is refused, and the
        // model decides what follows.
        if (event.CanVeto()) event.Veto();
        if (m_pModel) m_pModel->OnClose();
    });
}

// After Release the pointer is already null and the model hears nothing. The exchange clears it
// before the call, so OnWindowGone is called at most once.
CProcessingOptimizeWnd::~CProcessingOptimizeWnd() {
    // The owner went first: the dialog goes with its window.
    if (CProcessingOptimize* model = std::exchange(m_pModel, nullptr)) model->OnWindowGone();
}

wxWindow* CProcessingOptimizeWnd::Control(int id) const {
    if (id == CProcessingOptimize::kIdState) return m_pState;
    const auto it = m_buttons.find(id);
    return it == m_buttons.end() ? nullptr : it->second;
}

void CProcessingOptimizeWnd::OnButton(int id) {
    if (!m_pModel) return;
    switch (id) {
    case CProcessingOptimize::kIdInterrupt:
        m_pModel->OnInterrupt();
        break;
    case CProcessingOptimize::kIdSaveTools:
        m_pModel->OnSaveToolFile();
        break;
    case CProcessingOptimize::kIdSaveReport:
        m_pModel->OnSaveReport();
        break;
    case CProcessingOptimize::kIdOk:
        m_pModel->OnOK();
        break;
    default:
        break;
    }
}

void CProcessingOptimizeWnd::CenterOnOwner() {
    CentreOnParent();
}

void CProcessingOptimizeWnd::Activate() {
    Show();
    Raise();
}

// The base call is qualified because this overload hides the base class's SetTitle.
void CProcessingOptimizeWnd::SetTitle(const std::wstring& title) {
    CQxDialog::SetTitle(wxString(title));
}

void CProcessingOptimizeWnd::SetControlText(int id, const std::wstring& text) {
    if (wxWindow* control = Control(id)) control->SetLabel(wxString(text));
}

void CProcessingOptimizeWnd::EnableControl(int id, bool on) {
    if (wxWindow* control = Control(id)) control->Enable(on);
}

void CProcessingOptimizeWnd::GreyCloseItem() {
    EnableCloseButton(false);
}

// Refresh only marks the window for painting; Update paints it at once, without waiting for the
// event loop.
void CProcessingOptimizeWnd::RepaintNow() {
    Refresh();
    Update();
}

bool CProcessingOptimizeWnd::ChooseSaveFile(int kind, const std::wstring& proposed,
                                            const std::wstring& fallback, std::wstring& chosen) {
    CQxFileDialog dialog(false, this, kind, 0, false, -1, true);
    dialog.m_strStartPath = proposed;
    SetQxFileDialogDefaultFolder(fallback);
    // Cancelling, or an empty path list, returns false and leaves chosen untouched.
    if (dialog.DoModal() != wxID_OK || dialog.m_aPaths.empty()) return false;
    dialog.SetKernelPathName();
    chosen = dialog.m_aPaths.front();
    return true;
}

bool CProcessingOptimizeWnd::AskYesNo(const std::wstring& text) {
    return wxMessageBox(wxString(text), GetTitle(), wxYES_NO | wxICON_QUESTION, this) == wxYES;
}

void CProcessingOptimizeWnd::Warn(std::uint32_t stringId) {
    wxMessageBox(WndText(stringId), GetTitle(), wxOK | wxICON_WARNING, this);
}

bool CProcessingOptimizeWnd::OpenFileInViewer(const std::wstring& path) {
    return !path.empty() && wxLaunchDefaultApplication(wxString(path));
}

// The link is cut first, so neither a late event nor the destructor calls the model again. Destroy
// deletes a dialog later, at idle time, so a button handler that led here can still return.
void CProcessingOptimizeWnd::Release() {
    m_pModel = nullptr;
    Hide();
    Destroy();
}
