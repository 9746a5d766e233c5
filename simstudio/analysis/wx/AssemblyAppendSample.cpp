/*
 * Builds a small modal form and copies three public strings into its fields. The caller sets the
 * strings before DoModal and reads the number and name from them afterwards. They are updated only
 * when TransferDataFromWindow runs, which the standard wxWidgets OK handling does before closing.
 */
#include "simstudio/analysis/wx/AssemblyAppendSample.h"

#include "simstudio/analysis/wx/CalcDialogControls.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {
constexpr std::uint32_t kCancelText = 2;
}

CAppendSample::CAppendSample(wxWindow* parent) : CQxDialog(kTemplate, parent) {
    Create(kTemplate, parent, CalcText(kTemplate));
    m_pNumber = new wxTextCtrl(this, kNumber, wxString(), wxDefaultPosition, wxSize(80, -1));
    m_pName = new wxTextCtrl(this, kName, wxString(), wxDefaultPosition, wxSize(220, -1));
    m_pShapeName = new wxTextCtrl(this, kShapeName, wxString(), wxDefaultPosition, wxSize(220, -1), wxTE_READONLY);
    auto* fields = new wxFlexGridSizer(2, 4, 4);
    fields->Add(new wxStaticText(this, kNumberLabel, CalcText(20148)), 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(m_pNumber, 0);
    fields->Add(new wxStaticText(this, kNameLabel, CalcText(20149)), 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(m_pName, 1, wxEXPAND);
    // An empty cell takes the label's place, so the shape name lands in the second column under
    // the name.
    fields->AddSpacer(0);
    fields->Add(m_pShapeName, 1, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALL, 4);
    buttons->Add(new wxButton(this, wxID_CANCEL, CalcText(kCancelText)), 0, wxALL, 4);
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(fields, 0, wxEXPAND | wxALL, 6);
    all->Add(buttons, 0, wxEXPAND);
    SetSizerAndFit(all);
}

int CAppendSample::DoModal() {
    OnInitDialog();
    return ShowModal();
}

bool CAppendSample::OnInitDialog() {
    return TransferDataToWindow();
}

bool CAppendSample::TransferDataToWindow() {
    // ChangeValue, unlike SetValue, sends no text event, so filling the fields does not look like
    // typing.
    m_pNumber->ChangeValue(m_strNumber);
    m_pName->ChangeValue(m_strName);
    m_pShapeName->ChangeValue(m_strShapeName);
    return true;
}

bool CAppendSample::TransferDataFromWindow() {
    m_strNumber = m_pNumber->GetValue();
    // A name of 70 characters loses its last 7 here; the number is passed on as text, exactly as
    // typed.
    m_strName = m_pName->GetValue().Left(kNameLimit);
    return true;
}
