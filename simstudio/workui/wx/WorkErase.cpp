/*
 * Builds the controls of the erase dialog and passes events between them and m_model, which makes
 * the decisions. Control events go to short handlers that call the model, and the model answers
 * through the view overrides at the end, which read or set the check box, the preview's pick flags
 * and the info text. DoModal fills the dialog, runs the modal loop and then tells the model that
 * the window is going. An erased piece is reported by a thread event, which OnPieceErased hands to
 * the model.
 */
#include "simstudio/workui/wx/WorkErase.h"

#include "platform/Utf8.h"
#include "simstudio/uikit/wx/QxPreview.h"
#include "simstudio/workui/wx/WorkEdit.h"
#include "simstudiores/StringTable.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

wxString EraseRes(std::uint32_t id) {
    return wxString(platform::WideFromUtf8(simstudiores::LoadString(id)));
}

constexpr int kEraseCheckId = 2125;
constexpr int kSaveId = 1432;
constexpr int kResetId = 1086;
constexpr int kInfoId = 1540;
constexpr int kItemChoiceId = 2376;
constexpr int kPreviewId = 1441;

} // namespace

// The model receives this dialog as its view before the controls exist. Its constructor must not
// call back into the view, because overrides such as EraseChecked use control pointers that are
// still null at that point.
CWorkErase::CWorkErase(wxWindow* parent, int mode, const WorkDialogEnv& env)
    : CQxDialog(587, parent), WorkDialogHost(*this, env), m_model(*env.kernel, *this, mode) {
    Create(587, parent, EraseRes(m_model.CaptionId()));
    m_preview = new CQxPreview(this, kPreviewId, wxDefaultPosition, wxSize(360, 300));
    m_eraseCheck = new wxCheckBox(this, kEraseCheckId, EraseRes(2125));
    m_saveButton = new wxButton(this, kSaveId, EraseRes(20141));
    m_resetButton = new wxButton(this, kResetId, EraseRes(1086));
    m_cancelButton = new wxButton(this, wxID_CANCEL, EraseRes(20209));
    m_info = new wxStaticText(this, kInfoId, wxString(), wxDefaultPosition, wxSize(340, -1));
    m_itemChoice = new wxChoice(this, kItemChoiceId);

    auto* controls = new wxBoxSizer(wxHORIZONTAL);
    controls->Add(m_eraseCheck, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    controls->AddStretchSpacer();
    controls->Add(m_saveButton, 0, wxALL, 4);
    controls->Add(m_resetButton, 0, wxALL, 4);
    controls->Add(m_cancelButton, 0, wxALL, 4);
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(m_itemChoice, 0, wxEXPAND | wxALL, 4);
    all->Add(m_preview, 1, wxEXPAND | wxALL, 4);
    all->Add(m_info, 0, wxEXPAND | wxALL, 4);
    all->Add(controls, 0, wxEXPAND);
    SetSizerAndFit(all);
    // Turns off the toolkit's own mapping of Esc to the cancel button. The key is taken by the
    // char hook below instead, so it runs OnCancelButton once.
    SetEscapeId(wxID_NONE);

    Bind(
        wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnEraseCheck(); }, kEraseCheckId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnSave(); }, kSaveId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnReset(); }, kResetId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancelButton(); }, wxID_CANCEL);
    // The event is not skipped, so the toolkit's default close does not run and the model can
    // refuse here just as it can for the Cancel button.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancelButton(); });
    Bind(
        wxEVT_CHOICE, [this](wxCommandEvent&) { OnItemChange(); }, kItemChoiceId);
    Bind(wxEVT_PAINT, [this](wxPaintEvent& e) {
        if (m_preview) m_preview->Refresh(false);
        e.Skip();
    });
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_ESCAPE) {
            OnCancelButton();
            return;
        }
        e.Skip();
    });
    // A message type of 0 means that no piece messages are bound. Other messages that share the
    // type are skipped on to further handlers.
    if (m_env.windowMessageType != 0) {
        Bind(wxEventTypeTag<wxThreadEvent>(m_env.windowMessageType), [this](wxThreadEvent& e) {
            if (e.GetInt() == kWorkErasePieceMessage)
                OnPieceErased();
            else
                e.Skip();
        });
    }
}

// Covers a dialog that was never run through DoModal; after DoModal the m_destroyed flag turns
// this call into a no-op.
CWorkErase::~CWorkErase() {
    PostNcDestroy();
}

int CWorkErase::DoModal() {
    OnInitDialog();
    const int code = ShowModal();
    PostNcDestroy();
    return code;
}

bool CWorkErase::OnInitDialog() {
    m_model.Init();
    if (!m_model.ShowsItemChoice()) {
        m_itemChoice->Hide();
    } else {
        // The item id travels as pointer-sized client data, and OnItemChange casts it back, so the
        // model gets an id and not a list position.
        for (const auto& item : m_model.Items())
            m_itemChoice->Append(WorkItemText(item),
                                 reinterpret_cast<void*>(static_cast<std::intptr_t>(item.id)));
        // Setting the selection from code raises no choice event, so ChangeItem does not run here.
        m_itemChoice->SetSelection(0);
    }
    // A nonzero result is reported to the user, but the set-up still goes on to FinishInit.
    if (m_preview->InitPreview(static_cast<long>(m_model.PreviewKind())) != 0) ShowMessageDialog();
    m_model.FinishInit();
    Layout();
    return true;
}

void CWorkErase::OnEraseCheck() {
    m_model.EraseToggled();
}

void CWorkErase::OnSave() {
    m_model.Save();
}

void CWorkErase::OnReset() {
    m_model.Reset();
}

void CWorkErase::OnItemChange() {
    const int selection = m_itemChoice->GetSelection();
    if (selection == wxNOT_FOUND) return;
    m_model.ChangeItem(
        static_cast<long>(reinterpret_cast<std::intptr_t>(m_itemChoice->GetClientData(selection))));
}

void CWorkErase::OnCancelButton() {
    // When the model returns false the dialog stays open. EndModal is valid only inside a modal
    // loop, so a dialog used without one just records the code.
    if (!m_model.Cancel()) return;
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        SetReturnCode(wxID_CANCEL);
}

void CWorkErase::OnPieceErased() {
    m_model.PieceErased();
}

void CWorkErase::PostNcDestroy() {
    // Both DoModal and the destructor come here; the flag lets the model hear of the end once.
    if (m_destroyed) return;
    m_destroyed = true;
    m_model.Destroyed();
}

void CWorkErase::Warn(std::uint32_t stringId) {
    wxMessageBox(EraseRes(stringId), wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(),
                 wxOK | wxICON_WARNING, this);
}

bool CWorkErase::EraseChecked() const {
    return m_eraseCheck->GetValue();
}

void CWorkErase::UncheckErase() {
    m_eraseCheck->SetValue(false);
}

std::uint32_t CWorkErase::PickFlags() const {
    return m_preview->m_nFlags;
}

void CWorkErase::SetPickFlags(std::uint32_t flags) {
    m_preview->m_nFlags = flags;
}

void CWorkErase::SetInfoText(const std::wstring& text) {
    m_info->SetLabel(text);
}
