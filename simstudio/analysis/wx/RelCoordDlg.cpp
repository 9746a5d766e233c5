/*
 * Builds the relative-coordinates dialog in code and forwards its control commands to a model that
 * works on the controls through the dialog's view interface. The constructor creates the controls,
 * lays them out and binds them by id. DoModal then has the model initialise before the window is
 * shown, and OK passes through the model before the dialog ends.
 */
#include "simstudio/analysis/wx/RelCoordDlg.h"

#include "simstudio/uikit/wx/QxControls.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

using namespace relcoord_ids;

namespace {
constexpr std::uint32_t kCancelText = 2;
}

// The model receives this dialog as its view before any control exists, so its initialisation
// waits for OnInitDialog, when the body below has made them.
CRelativeCoord::CRelativeCoord(wxWindow* parent, RelCoordCalls& kernel, int decimals)
    : CQxDialog(kTemplate, parent), m_controls(*this), m_model(kernel, *this, decimals) {
    Create(kTemplate, parent, CalcText(kTemplate));
    auto* enable = new wxCheckBox(this, kEnable, CalcText(kEnable));
    auto* group = new wxStaticBox(this, kGroup, CalcText(kGroup));
    auto* groupSizer = new wxStaticBoxSizer(group, wxVERTICAL);
    // wxRB_GROUP starts the exclusive pair that mode1 joins. The third control is a check box and
    // switches independently of them.
    auto* mode0 = new wxRadioButton(group, kMode0, CalcText(kMode0), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    auto* mode1 = new wxRadioButton(group, kMode1, CalcText(kMode1));
    auto* mode2 = new wxCheckBox(group, kMode2, CalcText(kMode2));
    groupSizer->Add(mode0, 0, wxALL, 2);
    groupSizer->Add(mode1, 0, wxALL, 2);
    groupSizer->Add(mode2, 0, wxLEFT | wxALL, 2);

    auto* axes = new wxFlexGridSizer(2, 2, 4);
    // The three arrays run in parallel: index 1 pairs kAxisY with kOriginY and the letter Y in one
    // grid row.
    const int checks[3] = {kAxisX, kAxisY, kAxisZ};
    const int edits[3] = {kOriginX, kOriginY, kOriginZ};
    const char* letters[3] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i) {
        axes->Add(new wxCheckBox(this, checks[i], letters[i]), 0, wxALIGN_CENTER_VERTICAL);
        axes->Add(new wxTextCtrl(this, edits[i], wxString(), wxDefaultPosition, wxSize(120, -1)), 1, wxEXPAND);
    }
    auto* takes = new wxBoxSizer(wxVERTICAL);
    for (int id : {kTakePick, kTakeCurrent, kZero})
        takes->Add(new wxButton(this, id, CalcText(id)), 0, wxEXPAND | wxALL, 2);
    auto* origin = new wxBoxSizer(wxHORIZONTAL);
    origin->Add(axes, 1, wxALL, 4);
    origin->Add(takes, 0, wxALL, 4);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, CalcText(kOkText)), 0, wxALL, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, CalcText(kCancelText)), 0, wxALL, 4);

    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(enable, 0, wxALL, 4);
    all->Add(groupSizer, 0, wxEXPAND | wxALL, 4);
    all->Add(origin, 0, wxEXPAND);
    all->Add(buttons, 0, wxEXPAND);
    SetSizerAndFit(all);

    // Command events rise from the controls to the dialog, so one binding per id here also serves
    // those inside the group box.
    for (int id : {kEnable, kAxisX, kAxisY, kAxisZ, kMode2})
        Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) { m_model.OnCommand(e.GetId()); }, id);
    for (int id : {kMode0, kMode1})
        Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent& e) { m_model.OnCommand(e.GetId()); }, id);
    for (int id : {kTakePick, kTakeCurrent, kZero})
        Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { m_model.OnCommand(e.GetId()); }, id);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
}

int CRelativeCoord::DoModal() {
    OnInitDialog();
    return ShowModal();
}

bool CRelativeCoord::OnInitDialog() {
    // DoModal calls this each time, and a caller may have done so before; the flag lets the model
    // initialise once, so a later call does not reset it.
    if (m_initialised) return true;
    m_initialised = true;
    m_model.OnInitDialog();
    return true;
}

void CRelativeCoord::OnOK() {
    m_model.OnOK();
    // EndModal is valid only inside a modal loop. Otherwise just the return code is stored and the
    // window stays as it is.
    if (IsModal())
        EndModal(wxID_OK);
    else
        SetReturnCode(wxID_OK);
}
