/*
 * Shows three angle edits beside a preview and leaves the work on them to m_model, which reaches
 * back to the preview through the private host overrides at the end. The constructor builds the
 * controls, OnInitDialog opens the model and fills the edits, and a committed edit hands all three
 * texts to the model. OnOK and OnCancel each close the model once and then end the dialog; m_ended
 * is the shared flag that stops a second ending and tells the destructor whether a cancel is still
 * due.
 */
#include "simstudio/workui/wx/VmMchCoord.h"

#include "platform/Utf8.h"
#include "simstudio/uikit/wx/QxControls.h"
#include "simstudio/uikit/wx/QxPreview.h"
#include "simstudiores/StringTable.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

wxString Text(std::uint32_t id) {
    return wxString(platform::WideFromUtf8(simstudiores::LoadString(id)));
}

constexpr std::uint32_t kLabels[3] = {20586, 20587, 20588};
constexpr int kLabelIds[3] = {1642, 1643, 1644};

} // namespace

CVmMchCoord::CVmMchCoord(wxWindow* parent, VmModelCalls& kernel, int decimals)
    : CQxDialog(kTemplateId, parent), m_model(kernel, *this, decimals) {
    // The window has to exist before the controls below can be made as its children; the template
    // id also picks the caption string.
    Create(kTemplateId, parent, Text(kTemplateId));
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    auto* edits = new wxFlexGridSizer(2, 4, 6);
    for (int i = 0; i < 3; ++i) {
        edits->Add(new wxStaticText(this, kLabelIds[i], Text(kLabels[i])), 0, wxALIGN_CENTER_VERTICAL);
        // Plain text: a committed angle is neither evaluated nor reformatted.
        m_edits[i] = new CQxEdit(this, VmMchCoordModel::kEditIds[i]);
        m_edits[i]->m_mode = CQxEdit::kModeText;
        edits->Add(m_edits[i], 0);
    }
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(edits, 0, wxALL, 6);
    left->AddStretchSpacer();
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, Text(2)), 0);
    left->Add(buttons, 0, wxALL, 6);
    sizer->Add(left, 0, wxEXPAND);
    m_pPreview = new CQxPreview(this, kPreviewId, wxDefaultPosition, wxSize(260, 260));
    sizer->Add(m_pPreview, 1, wxEXPAND | wxALL, 6);
    SetSizerAndFit(sizer);

    // One handler serves the three edits, so the id of the sender goes along to tell the model
    // which one was committed.
    Bind(EVT_QXEDIT_COMMIT, [this](wxCommandEvent& e) { OnCommitted(e.GetId()); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancel(); });
}

CVmMchCoord::~CVmMchCoord() {
    // A dialog that never ended still holds its kernel view.
    if (!m_ended) m_model.Cancel();
}

// Open comes before the texts are read, and the preview has its kind by then because the model can
// reach it through the host overrides. ChangeValue fills the edits without the text event that
// SetValue would send.
void CVmMchCoord::OnInitDialog() {
    m_pPreview->InitPreview(VmMchCoordModel::kPreviewKind);
    m_model.Open();
    for (int i = 0; i < 3; ++i)
        m_edits[i]->ChangeValue(wxString(m_model.Texts()[i]));
}

int CVmMchCoord::DoModal() {
    OnInitDialog();
    return ShowModal();
}

std::array<std::wstring, 3> CVmMchCoord::EditTexts() const {
    return {m_edits[0]->GetValue().ToStdWstring(), m_edits[1]->GetValue().ToStdWstring(),
            m_edits[2]->GetValue().ToStdWstring()};
}

void CVmMchCoord::OnCommitted(int editId) {
    m_model.OnCommitted(editId, EditTexts());
}

// The flag is set before the dialog ends, so a later close event or the destructor does not cancel
// a model already finished. EndModal is valid only in a modal loop; otherwise the code is just
// stored.
void CVmMchCoord::Finish(int code) {
    m_ended = true;
    if (IsModal())
        EndModal(code);
    else
        SetReturnCode(code);
}

void CVmMchCoord::OnOK() {
    if (m_ended) return;
    m_model.Ok(EditTexts());
    Finish(wxID_OK);
}

void CVmMchCoord::OnCancel() {
    if (m_ended) return;
    m_model.Cancel();
    Finish(wxID_CANCEL);
}

int CVmMchCoord::PreviewView() const {
    return m_pPreview ? m_pPreview->m_nViewIndex : -1;
}

void CVmMchCoord::FitPreview() {
    if (m_pPreview)
        m_pPreview->RunViewOperation(CQxPreview::FitOperation(m_pPreview->m_nKind, m_pPreview->m_nViewIndex),
                                     false);
}

void CVmMchCoord::InvalidatePreview() {
    if (m_pPreview) m_pPreview->Refresh(false);
}

// Freeze calls nest in the toolkit and each needs its own Thaw, so an already frozen preview is
// not frozen again.
void CVmMchCoord::StopPreviewRedraw() {
    if (m_pPreview && !m_pPreview->IsFrozen()) m_pPreview->Freeze();
}
