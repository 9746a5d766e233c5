/*
 * Offers the layers in a choice box and keeps the index of the chosen one. The constructor fills
 * the box and preselects an entry; OnOk stores the selection and ends the dialog.
 */
#include "simstudio/tooldlg/wx/ToolTurnOutlineLayer.h"

#include "simstudio/tooldlg/ToolMillControls.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

CToolSelLayer::CToolSelLayer(wxWindow* parent, const std::vector<std::wstring>& layers, long preset)
    : wxDialog(parent, wxID_ANY, wxString(ToolString(kTemplateId))), m_layer(preset) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, 1004, wxString(ToolString(20226))), 0, wxALIGN_CENTER_VERTICAL | wxALL,
             4);
    m_combo = new wxChoice(this, 1839);
    for (const std::wstring& name : layers)
        m_combo->Append(wxString(name));
    // With three layers a preset of 0 to 2 selects an entry, while -1 or 3 leaves the box empty.
    // m_layer holds the preset in either case.
    if (preset >= 0 && preset < static_cast<long>(layers.size()))
        m_combo->SetSelection(static_cast<int>(preset));
    row->Add(m_combo, 1, wxEXPAND | wxALL, 4);
    top->Add(row, 0, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALL, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, wxString(ToolString(2))), 0, wxALL, 4);
    top->Add(buttons, 0, wxALIGN_RIGHT);
    SetSizerAndFit(top);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
}

void CToolSelLayer::OnOk() {
    const int selection = m_combo->GetSelection();
    // With nothing selected the preset stays the answer.
    if (selection != wxNOT_FOUND) m_layer = selection;
    // EndModal is allowed only while the dialog runs modally. Otherwise just the return code is
    // set, and the window stays open.
    if (IsModal())
        EndModal(wxID_OK);
    else
        SetReturnCode(wxID_OK);
}
