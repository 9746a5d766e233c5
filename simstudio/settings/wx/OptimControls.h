// Small helpers of the feed-optimisation pages: controls found by id on a page, numbers in the
// application's format. Include only from files built with the toolkit.
#pragma once

#include "simstudio/settings/wx/SettingsPageEnv.h"
#include "simstudio/uikit/wx/QxControls.h"

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <functional>

namespace optimctl {

inline void EnableId(wxWindow* page, int id, bool on) {
    if (wxWindow* w = page->FindWindow(id)) w->Enable(on);
}

inline bool IsEnabledId(wxWindow* page, int id) {
    const wxWindow* w = page->FindWindow(id);
    return w != nullptr && w->IsEnabled();
}

inline void ShowId(wxWindow* page, int id, bool on) {
    if (wxWindow* w = page->FindWindow(id)) w->Show(on);
}

inline void SetTextId(wxWindow* page, int id, const wxString& text) {
    wxWindow* w = page->FindWindow(id);
    if (auto* edit = dynamic_cast<wxTextCtrl*>(w))
        edit->ChangeValue(text);
    else if (w != nullptr)
        w->SetLabel(text);
}

inline wxString TextOf(wxWindow* page, int id) {
    wxWindow* w = page->FindWindow(id);
    if (auto* edit = dynamic_cast<wxTextCtrl*>(w)) return edit->GetValue();
    return w != nullptr ? w->GetLabel() : wxString();
}

inline double NumberOf(wxWindow* page, int id) {
    return ReadSettingsNumber(TextOf(page, id));
}

inline void SetNumber(wxWindow* page, int id, double value) {
    SetTextId(page, id, FormatSettingsNumber(value));
}

// A numeric edit in the application's number format.
inline CQxEdit* NumberEdit(wxWindow* parent, int id) {
    auto* edit = new CQxEdit(parent, id, wxString(), wxDefaultPosition, wxSize(90, -1));
    edit->m_mode = CQxEdit::kModeNumber;
    edit->m_decimalCount = GetSettingsPageEnv().decimals;
    return edit;
}

// A click on the check box or radio button id of the page.
inline void BindClick(wxWindow* page, int id, std::function<void()> handler) {
    page->Bind(wxEVT_CHECKBOX, [handler](wxCommandEvent&) { handler(); }, id);
    page->Bind(wxEVT_RADIOBUTTON, [handler](wxCommandEvent&) { handler(); }, id);
    page->Bind(wxEVT_BUTTON, [handler](wxCommandEvent&) { handler(); }, id);
}

} // namespace optimctl
