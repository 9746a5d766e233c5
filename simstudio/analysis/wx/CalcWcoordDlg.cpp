/*
 * Builds the work-coordinate calculator's controls and passes user actions to m_model, which holds
 * the arithmetic. The model reaches the controls only through the view interface that the dialog
 * implements, addressing edits and labels by control id. Calculate and OK go straight to the
 * model, while a point button first resolves a point and hands it over with the button's id. The
 * target choice carries a caller-supplied index beside each text, and that index, not the list
 * position, is what SelectedTarget reports.
 */
#include "simstudio/analysis/wx/CalcWcoordDlg.h"

#include "simstudio/uikit/wx/QxPointMenuButton.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using namespace calcwcoord_ids;

namespace {

constexpr std::uint32_t kCancelText = 2;
constexpr int kCmdWorkCoords = 33021, kCmdWorkPos = 33245;

// The button's own point sources: those that need a picked work item are greyed where the
// calculator has no use for them.
void GreyPointItems(CQxPointMenuButton& button, bool workPosition) {
    wxMenu* menu = button.GetMenu();
    menu->Enable(CQxPointMenuButton::ItemIdOf(kCmdWorkCoords), false);
    // The menu item stays in place and is only disabled; the rotation button loses both items, the
    // offset button just the first.
    if (workPosition) menu->Enable(CQxPointMenuButton::ItemIdOf(kCmdWorkPos), false);
}

// Takes three consecutive ids starting at firstId, so a row given kOffsetX also uses kOffsetX + 1
// and kOffsetX + 2. The id blocks of different rows must therefore not overlap, since text is read
// and written by id.
wxSizer* EditRow(wxWindow* parent, wxWindow* lead, int firstId, bool editable) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(lead, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    for (int i = 0; i < 3; ++i) {
        if (editable)
            row->Add(new wxTextCtrl(parent, firstId + i, wxString(), wxDefaultPosition, wxSize(100, -1)), 1, wxALL, 2);
        else
            row->Add(new wxStaticText(parent, firstId + i, wxString(), wxDefaultPosition, wxSize(100, -1)), 1,
                     wxALIGN_CENTER_VERTICAL | wxALL, 2);
    }
    return row;
}

} // namespace

CCalcWcoord::CCalcWcoord(wxWindow* parent, CalcWcoordCalls& kernel, int decimals)
    : CQxDialog(kTemplate, parent), m_controls(*this), m_model(kernel, *this, decimals) {
    Create(kTemplate, parent, CalcText(kTemplate));
    auto* currentRow = new wxBoxSizer(wxHORIZONTAL);
    currentRow->Add(new wxStaticText(this, kCurrentLabel, CalcText(kCurrentLabel)), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    currentRow->Add(new wxStaticText(this, kCurrentName, wxString()), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    m_pRotationButton = new CQxPointMenuButton(this, kRotationButton, CalcText(kRotationText));
    m_pOffsetButton = new CQxPointMenuButton(this, kOffsetButton, CalcText(kOffsetButton));
    GreyPointItems(*m_pRotationButton, true);
    GreyPointItems(*m_pOffsetButton, false);
    m_pTarget = new wxChoice(this, kTarget);

    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(currentRow, 0, wxEXPAND);
    all->Add(EditRow(this, new wxStaticText(this, wxID_ANY, wxString()), kCurrentX, false), 0, wxEXPAND);
    all->Add(EditRow(this, m_pRotationButton, kRotation1, true), 0, wxEXPAND);
    all->Add(EditRow(this, m_pOffsetButton, kOffsetX, true), 0, wxEXPAND);
    all->Add(EditRow(this, new wxButton(this, kCalculate, CalcText(kCalculate)), kResultX, true), 0, wxEXPAND);
    auto* targetRow = new wxBoxSizer(wxHORIZONTAL);
    targetRow->Add(new wxStaticText(this, kTargetLabel, CalcText(kTargetLabel)), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    targetRow->Add(m_pTarget, 1, wxALL, 2);
    all->Add(targetRow, 0, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALL, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, CalcText(kCancelText)), 0, wxALL, 4);
    all->Add(buttons, 0, wxEXPAND);
    SetSizerAndFit(all);

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_model.OnCalculate(); }, kCalculate);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnPickPoint(kRotationButton); }, kRotationButton);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnPickPoint(kOffsetButton); }, kOffsetButton);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
}

int CCalcWcoord::DoModal() {
    OnInitDialog();
    return ShowModal();
}

bool CCalcWcoord::OnInitDialog() {
    // A second call leaves the model and the user's entries as they are, so showing the same
    // dialog again does not start over.
    if (m_initialised) return true;
    m_initialised = true;
    m_model.OnInitDialog();
    Layout();
    return true;
}

void CCalcWcoord::OnPickPoint(int button) {
    CQxPointMenuButton* source = button == kRotationButton ? m_pRotationButton : m_pOffsetButton;
    qxpos point{0, 0, 0};
    // When the menu gives no point the edits keep their values, because the model is not called.
    if (!source->ResolvePoint(&point, nullptr)) return;
    m_model.TakePoint(button, point);
}

void CCalcWcoord::OnOK() {
    // The model takes its result while the dialog is still running; only then does the modal loop
    // end. Outside a modal loop just the return code is set, and the window stays as it is.
    m_model.OnOK();
    if (IsModal())
        EndModal(wxID_OK);
    else
        SetReturnCode(wxID_OK);
}

void CCalcWcoord::AddTarget(const std::wstring& text, long index) {
    // The index itself is stored in the pointer-sized client data, not an address, so there is
    // nothing to allocate or free.
    m_pTarget->Append(wxString(text), reinterpret_cast<void*>(static_cast<std::intptr_t>(index)));
}

void CCalcWcoord::SelectTarget(int entry) {
    m_pTarget->SetSelection(entry);
}

long CCalcWcoord::SelectedTarget() const {
    const int at = m_pTarget->GetSelection();
    // With no selection the result is -1. Index 0 is stored as a null pointer and still comes back
    // as 0, so null must not be taken for a missing entry.
    if (at == wxNOT_FOUND) return -1;
    return static_cast<long>(reinterpret_cast<std::intptr_t>(m_pTarget->GetClientData(static_cast<unsigned>(at))));
}
