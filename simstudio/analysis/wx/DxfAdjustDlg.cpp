/*
 * Moves between a source point and a target point in a modeless dialog, where points come from
 * picks, typed coordinates or point menus. Each input is handed to the model, and ShowState then
 * rewrites the controls from the model, so the controls hold no state of their own. The model
 * calls back through Host to start and end the pick mode, to redraw and to apply. OK and Cancel do
 * not destroy the window here; the display dialog owns that step and clears its pointer at the
 * same time.
 */
#include "simstudio/analysis/wx/DxfAdjustDlg.h"

#include "simstudio/analysis/wx/DxfDisplayDlg.h"

#include "platform/Utf8.h"
#include "simstudio/uikit/wx/QxControls.h"
#include "simstudio/uikit/wx/QxPointMenuButton.h"
#include "simstudiores/StringTable.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

namespace {

wxString Text(std::uint32_t id) {
    return wxString(platform::WideFromUtf8(simstudiores::LoadString(id)));
}

} // namespace

void CDxfAdjust::Host::RedrawViews() {
    DxfEnvHost(m_dialog.m_owner->Env()).RedrawViews();
}
void CDxfAdjust::Host::StartPickMode() {
    // The pick callbacks are optional in the environment, and without one the call does nothing.
    if (m_dialog.m_owner->Env().startPointPick) m_dialog.m_owner->Env().startPointPick();
}
void CDxfAdjust::Host::EndPickMode() {
    if (m_dialog.m_owner->Env().endPointPick) m_dialog.m_owner->Env().endPointPick();
}
void CDxfAdjust::Host::SendApply() {
    // The owner fetches the picked source and the layer back from this dialog's model, so no data
    // is passed along.
    m_dialog.m_owner->ApplyAdjust();
}

CDxfAdjust::CDxfAdjust(CDxfDisplay* parent)
    : CQxDialog(kTemplateId, parent), m_owner(parent), m_host(*this),
      m_model(*parent->Env().kernel, m_host, parent->Env().decimals) {
    Create(kTemplateId, parent, Text(kTemplateId));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // Five columns: a leading button or label, X, Y, Z and a trailing cell. The empty static texts
    // fill unused cells; without them the controls that follow would slide into the wrong column.
    auto* grid = new wxFlexGridSizer(5, 4, 4);
    grid->Add(new wxStaticText(this, wxID_ANY, wxString()));
    for (const char* axis : {"X", "Y", "Z"})
        grid->Add(new wxStaticText(this, wxID_ANY, axis), 0, wxALIGN_CENTER);
    grid->Add(new wxStaticText(this, wxID_ANY, wxString()));
    m_pSource = new wxToggleButton(this, kPickSource, "S", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    m_pSource->SetToolTip(Text(20512));
    grid->Add(m_pSource, 0);
    for (int i = 0; i < 3; ++i) {
        auto* edit = new CQxEdit(this, kFirstSource + i);
        // Source coordinates are for display: they cannot be typed, unlike the target fields
        // below.
        edit->SetEditable(false);
        m_sourceEdits[static_cast<size_t>(i)] = edit;
        grid->Add(edit, 1, wxEXPAND);
    }
    grid->Add(new wxStaticText(this, wxID_ANY, wxString()));
    m_pTarget = new wxToggleButton(this, kPickTarget, "T", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    m_pTarget->SetToolTip(Text(20513));
    grid->Add(m_pTarget, 0);
    for (int i = 0; i < 3; ++i) {
        auto* edit = new CQxEdit(this, kFirstTarget + i);
        edit->m_mode = CQxEdit::kModeNumber;
        edit->m_decimalCount = parent->Env().decimals;
        m_targetEdits[static_cast<size_t>(i)] = edit;
        grid->Add(edit, 1, wxEXPAND);
    }
    m_pointButtons[0] = new CQxPointMenuButton(this, kWholePoint, Text(20408));
    grid->Add(m_pointButtons[0], 0);
    grid->Add(new wxStaticText(this, 1705, Text(20333)), 0, wxALIGN_CENTER_VERTICAL);
    for (int i = 0; i < 3; ++i) {
        // The ids run from 2245 to 2247 while the array slots run from 1 to 3, as slot 0 holds the
        // whole-point button.
        m_pointButtons[static_cast<size_t>(i + 1)] = new CQxPointMenuButton(this, kPointX + i);
        grid->Add(m_pointButtons[static_cast<size_t>(i + 1)], 0, wxALIGN_CENTER);
    }
    grid->Add(new wxStaticText(this, wxID_ANY, wxString()));
    sizer->Add(grid, 0, wxALL, 6);
    sizer->Add(new wxStaticText(this, 2285, Text(20066)), 0, wxLEFT | wxRIGHT, 6);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* apply = new wxButton(this, kApply, Text(2579));
    buttons->Add(apply, 0);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK), 0, wxRIGHT, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, Text(2)), 0);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(sizer);
    for (CQxPointMenuButton* button : m_pointButtons) {
        button->BuildMenu(-1);
    }

    m_pSource->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) { OnPickButton(kPickSource); });
    m_pTarget->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) { OnPickButton(kPickTarget); });
    Bind(EVT_QXEDIT_COMMIT, [this](wxCommandEvent& e) { OnTargetCommitted(e.GetId()); });
    // The slot gives the axis: slot 0 becomes -1 for the whole point, slot 2 becomes 1 for Y.
    // Buttons not in the array are skipped so that other handlers still see them.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
        for (size_t i = 0; i < m_pointButtons.size(); ++i)
            if (e.GetEventObject() == m_pointButtons[i]) {
                OnPointMenu(m_pointButtons[i], static_cast<int>(i) - 1);
                return;
            }
        e.Skip();
    });
    apply->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Apply(); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancel(); });

    // The model must be open before ShowState copies its texts and button states.
    m_model.Open();
    ShowState();
}

void CDxfAdjust::ShowState() {
    const auto source = m_model.SourceTexts();
    const auto target = m_model.TargetTexts();
    for (size_t i = 0; i < 3; ++i) {
        // ChangeValue sends no text event and DiscardEdits clears the modified flag, so a refresh
        // is not mistaken for typing.
        m_sourceEdits[i]->ChangeValue(wxString(source[i]));
        m_targetEdits[i]->ChangeValue(wxString(target[i]));
        m_targetEdits[i]->DiscardEdits();
        m_targetEdits[i]->Enable(m_model.TargetControlsEnabled());
    }
    m_pSource->SetValue(m_model.SourceDown());
    m_pTarget->SetValue(m_model.TargetDown());
    m_pTarget->Enable(m_model.TargetControlsEnabled());
    for (CQxPointMenuButton* button : m_pointButtons)
        button->Enable(m_model.TargetControlsEnabled());
}

void CDxfAdjust::OnPickButton(int) {
    // The id is not used: the state of both toggles is passed, and ShowState then sets them to
    // what the model settled on.
    m_model.PickButtons(m_pSource->GetValue(), m_pTarget->GetValue());
    ShowState();
}

void CDxfAdjust::OnPick() {
    m_model.OnPick();
    ShowState();
}

void CDxfAdjust::OnTargetCommitted(int id) {
    // The id is turned into an axis: 2576 gives 1, the Y field. A commit from a source field, such
    // as 2572, gives -3 and is ignored.
    const int axis = id - kFirstTarget;
    if (axis < 0 || axis > 2) return;
    m_model.TypedTarget(axis, m_targetEdits[static_cast<size_t>(axis)]->GetValue().ToStdWstring());
    // Shows the value as the model holds it, which need not be the text as typed.
    ShowState();
}

void CDxfAdjust::OnPointMenu(CQxPointMenuButton* button, int axis) {
    qxpos point{0, 0, 0};
    // A menu result of zero or a point that cannot be resolved leaves the model untouched.
    if (button->m_nMenuResult == 0 || !button->ResolvePoint(&point, nullptr)) return;
    m_model.MenuPoint(axis, {point.x, point.y, point.z});
    ShowState();
}

void CDxfAdjust::Apply() {
    m_model.Apply();
    // Applying may change the model's points and buttons, so the controls are read afresh.
    ShowState();
}

void CDxfAdjust::OnOk() {
    // Leaving the pick mode makes the frame close this dialog through the display dialog.
    m_model.Ok();
}

void CDxfAdjust::OnCancel() {
    // As with OK, the window is not destroyed here. Destroying it directly would leave the display
    // dialog with a stale pointer.
    m_model.Cancel();
}
