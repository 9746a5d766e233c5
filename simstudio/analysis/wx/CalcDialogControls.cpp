/*
 * Gives a dialog access to its child controls by id, picking the right call from the runtime type
 * of the window found. An unknown id is tolerated throughout: reads give empty text or false, and
 * writes do nothing.
 */
#include "simstudio/analysis/wx/CalcDialogControls.h"

#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/window.h>

wxString CalcText(std::uint32_t id) {
    return wxString(platform::WideFromUtf8(simstudiores::LoadString(id)));
}

std::wstring CalcDialogControls::ControlText(int id) const {
    wxWindow* window = m_dialog.FindWindow(id);
    if (window == nullptr) return {};
    if (auto* edit = dynamic_cast<wxTextCtrl*>(window)) return edit->GetValue().ToStdWstring();
    // Whatever is not a text field, such as static text or a button, answers with its label.
    return window->GetLabel().ToStdWstring();
}

void CalcDialogControls::SetControlText(int id, const std::wstring& text) {
    wxWindow* window = m_dialog.FindWindow(id);
    if (window == nullptr) return;
    if (auto* edit = dynamic_cast<wxTextCtrl*>(window))
        edit->ChangeValue(wxString(text));
    else
        window->SetLabel(wxString(text));
}

bool CalcDialogControls::ControlChecked(int id) const {
    wxWindow* window = m_dialog.FindWindow(id);
    // dynamic_cast of a null window gives null, so a missing id falls through to false without its
    // own test.
    if (auto* check = dynamic_cast<wxCheckBox*>(window)) return check->GetValue();
    if (auto* radio = dynamic_cast<wxRadioButton*>(window)) return radio->GetValue();
    return false;
}

void CalcDialogControls::SetControlChecked(int id, bool checked) {
    wxWindow* window = m_dialog.FindWindow(id);
    if (auto* check = dynamic_cast<wxCheckBox*>(window)) check->SetValue(checked);
    if (auto* radio = dynamic_cast<wxRadioButton*>(window)) radio->SetValue(checked);
}

void CalcDialogControls::EnableControl(int id, bool enable) {
    if (wxWindow* window = m_dialog.FindWindow(id)) window->Enable(enable);
}

void CalcDialogControls::SetControlReadOnly(int id, bool readOnly) {
    // Unlike a disabled field, a read-only one can still take the focus and have its text selected
    // and copied.
    if (auto* edit = dynamic_cast<wxTextCtrl*>(m_dialog.FindWindow(id))) edit->SetEditable(!readOnly);
}
