#include "simstudio/analysis/wx/ModelCompWxControls.h"

#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

wxString ModelCompRes(std::uint32_t id) {
    return wxString(platform::WideFromUtf8(simstudiores::LoadString(id)));
}

std::wstring ModelCompWxAccess::Text(int id) const {
    wxWindow* w = m_self->FindWindow(id);
    if (auto* edit = dynamic_cast<wxTextCtrl*>(w)) return edit->GetValue().ToStdWstring();
    if (auto* combo = dynamic_cast<wxComboBox*>(w)) return combo->GetValue().ToStdWstring();
    return w ? w->GetLabel().ToStdWstring() : std::wstring();
}

void ModelCompWxAccess::SetTextOf(int id, const std::wstring& text) {
    wxWindow* w = m_self->FindWindow(id);
    if (auto* edit = dynamic_cast<wxTextCtrl*>(w))
        edit->ChangeValue(text);
    else if (auto* combo = dynamic_cast<wxComboBox*>(w))
        combo->ChangeValue(text);
    else if (w)
        w->SetLabel(text);
}

bool ModelCompWxAccess::Checked(int id) const {
    wxWindow* w = m_self->FindWindow(id);
    if (auto* box = dynamic_cast<wxCheckBox*>(w)) return box->GetValue();
    if (auto* radio = dynamic_cast<wxRadioButton*>(w)) return radio->GetValue();
    if (auto* toggle = dynamic_cast<wxToggleButton*>(w)) return toggle->GetValue();
    if (auto* toggle = dynamic_cast<wxBitmapToggleButton*>(w)) return toggle->GetValue();
    return false;
}

void ModelCompWxAccess::SetCheckedOf(int id, bool checked) {
    wxWindow* w = m_self->FindWindow(id);
    if (auto* box = dynamic_cast<wxCheckBox*>(w))
        box->SetValue(checked);
    else if (auto* radio = dynamic_cast<wxRadioButton*>(w))
        radio->SetValue(checked);
    else if (auto* toggle = dynamic_cast<wxToggleButton*>(w))
        toggle->SetValue(checked);
    else if (auto* toggle = dynamic_cast<wxBitmapToggleButton*>(w))
        toggle->SetValue(checked);
}

void ModelCompWxAccess::Enable(int id, bool enable) {
    if (wxWindow* w = m_self->FindWindow(id)) w->Enable(enable);
}

void ModelCompWxAccess::Show(int id, bool show) {
    if (wxWindow* w = m_self->FindWindow(id)) w->Show(show);
}

void ModelCompWxAccess::Box(const std::wstring& text, ModelCompBoxIcon icon) {
    const long style = wxOK | (icon == ModelCompBoxIcon::kError ? wxICON_ERROR : wxICON_INFORMATION);
    wxMessageDialog box(m_self, text, wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(), style);
    box.ShowModal();
}
