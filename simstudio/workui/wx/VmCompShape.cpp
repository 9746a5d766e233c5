/*
 * Embeds the shape selection in a dialog and passes OK and Cancel to VmCompShapeModel.
 * OnInitDialog opens the model, which provides the selection window, and then lays out the buttons
 * below it. Every way out goes through Finish, whose m_ended flag makes sure that the model is not
 * cancelled after the dialog has ended.
 */
#include "simstudio/workui/wx/VmCompShape.h"

#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

#include <wx/button.h>
#include <wx/sizer.h>

namespace {
wxString Text(std::uint32_t id) {
    return wxString(platform::WideFromUtf8(simstudiores::LoadString(id)));
}
} // namespace

CVmCompShape::CVmCompShape(wxWindow* parent, VmModelCalls& kernel, std::function<void()> showMessages)
    : CQxDialog(kTemplateId, parent), m_model(kernel, *this), m_showMessages(std::move(showMessages)) {
    Create(kTemplateId, parent, Text(kTitleString));
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
    // The close box counts as Cancel. Without Skip the default close handling does not run as
    // well.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancel(); });
}

CVmCompShape::~CVmCompShape() {
    // A dialog destroyed without OK or Cancel still has to cancel what the model opened.
    if (!m_ended) m_model.Cancel();
}

void CVmCompShape::OnInitDialog() {
    // The selection is available only after Open, so the layout is built here and not in the
    // constructor. Until then OkButton returns null.
    m_model.Open();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    if (ShapeSelection* selection = m_model.Selection())
        if (auto* window = static_cast<wxWindow*>(selection->Window()))
            sizer->Add(window, 1, wxEXPAND | wxALL, 10);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    m_pOk = new wxButton(this, wxID_OK);
    // Without a shape the dialog can only be cancelled.
    m_pOk->Enable(m_model.Selection() != nullptr);
    buttons->Add(m_pOk, 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, Text(2)), 0);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(sizer);
    Refresh(true);
}

int CVmCompShape::DoModal() {
    OnInitDialog();
    return ShowModal();
}

void CVmCompShape::ShowMessageDialog() {
    if (m_showMessages) m_showMessages();
}

void CVmCompShape::Finish(int code) {
    // Set before the dialog ends, so that a later OK, Cancel or close event and the destructor
    // leave the model alone.
    m_ended = true;
    if (IsModal())
        EndModal(code);
    else
        SetReturnCode(code);
}

void CVmCompShape::OnOK() {
    if (m_ended) return;
    // The model decides how OK ends. StayOpen leaves m_ended unset, so the user can correct the
    // shape and press OK again.
    switch (m_model.Ok()) {
    case VmCompShapeModel::OkResult::Closed:
        Finish(wxID_OK);
        return;
    case VmCompShapeModel::OkResult::Cancelled:
        Finish(wxID_CANCEL);
        return;
    case VmCompShapeModel::OkResult::StayOpen:
        return;
    }
}

void CVmCompShape::OnCancel() {
    if (m_ended) return;
    m_model.Cancel();
    Finish(wxID_CANCEL);
}
