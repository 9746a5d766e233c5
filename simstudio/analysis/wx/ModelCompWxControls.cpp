/*
 * Finds dialog controls by id for the model-facing views and runs the progress bar and timers of a
 * dialog with a background job. Each access looks the window up afresh and picks the behaviour
 * from its runtime type, so an id without a window reads as empty or unchecked and ignores writes.
 * The progress part keeps one timer per id and hands its ticks to the callback given at
 * construction.
 */
#include "simstudio/analysis/wx/ModelCompWxControls.h"

#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

#include <wx/gauge.h>
#include <wx/timer.h>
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
    // ChangeValue sends no text event, unlike SetValue, so text written from code does not come
    // back as user input.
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

ModelCompJobProgress::ModelCompJobProgress(wxWindow& owner, std::function<void(int id)> onTimer)
    : m_owner(owner), m_onTimer(std::move(onTimer)) {}

ModelCompJobProgress::~ModelCompJobProgress() = default;

wxGauge* ModelCompJobProgress::Create(int id) {
    // The owner window destroys the gauge as its child, so a plain pointer is enough here. Until
    // this has run, Show, Set and Step do nothing.
    m_gauge = new wxGauge(&m_owner, id, 100);
    return m_gauge;
}

void ModelCompJobProgress::Show(bool show) {
    if (m_gauge == nullptr) return;
    m_gauge->Show(show);
    // The sizer skips hidden windows, so the layout has to be redone to open or close the gap.
    m_owner.Layout();
}

void ModelCompJobProgress::Set(int position) {
    if (m_gauge) m_gauge->SetValue(position < 0 ? 0 : position > 100 ? 100 : position);
}

void ModelCompJobProgress::Step() {
    // Modulo 101 keeps the full position 100 reachable: with step 5 the bar goes from 95 to 100,
    // then 105 wraps to 4.
    if (m_gauge) m_gauge->SetValue((m_gauge->GetValue() + m_step) % 101);
}

void ModelCompJobProgress::StartTimer(int id, int milliseconds) {
    auto& timer = m_timers[id];
    if (!timer) {
        timer = std::make_unique<wxTimer>(&m_owner, id);
        // Bound only when the timer is first made; binding again on a restart would report each
        // tick twice.
        m_owner.Bind(wxEVT_TIMER, [this](wxTimerEvent& e) { m_onTimer(e.GetId()); }, id);
    }
    timer->Start(milliseconds);
}

void ModelCompJobProgress::StopTimer(int id) {
    // Uses find because operator[] would add an empty entry for an unknown id, and StopAll would
    // then dereference it.
    if (auto it = m_timers.find(id); it != m_timers.end()) it->second->Stop();
}

void ModelCompJobProgress::StopAll() {
    for (auto& [id, timer] : m_timers)
        timer->Stop();
}
