/*
 * Gives the settings pages one shared record and the small helpers they build on: string lookup,
 * number text both ways, messages, check states and colours. The number format and the message
 * handler are read from the record at each call, so a change there counts from the next call on.
 * The message functions differ in the icon they pass to one common routine, which prefers the
 * record's handler to a message box.
 */
#include "simstudio/settings/wx/SettingsPageEnv.h"

#include "simstudiores/StringTable.h"

#include <wx/checkbox.h>
#include <wx/colour.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/string.h>

#include <cmath>
#include <cstdlib>
#include <string>

SettingsPageEnv& GetSettingsPageEnv() {
    static SettingsPageEnv env;
    return env;
}

wxString SettingsString(int stringId) {
    const std::string_view text = simstudiores::LoadString(static_cast<std::uint32_t>(stringId));
    return wxString::FromUTF8(text.data(), text.size());
}

wxString FormatSettingsNumber(double value, bool trim) {
    const int decimals = GetSettingsPageEnv().decimals;
    // A tiny negative would print as a minus sign and zeros. With 3 decimals the limit is -0.0005:
    // -0.0004 becomes 0.0 and prints as 0.000, while -0.0006 stays and prints as -0.001.
    if (value <= 0.0 && value > -0.5 * std::pow(10.0, -decimals)) value = 0.0;
    // wxString's formatting follows LC_NUMERIC, which the process keeps at "C".
    wxString text = wxString::Format("%.*f", decimals, value);
    // The test for a point protects whole numbers: with 0 decimals, 100 would otherwise lose its
    // zeros and read 1. With 3 decimals 2.500 becomes 2.5, and 2.000 shrinks to "2." and gets one
    // zero back.
    if (trim && text.find('.') != wxString::npos) {
        while (text.EndsWith("0"))
            text.RemoveLast();
        if (text.EndsWith(".")) text += "0";
    }
    return text;
}

double ReadSettingsNumber(const wxString& text) {
    // strtod reads the leading number as atof does; the process keeps LC_NUMERIC at "C".
    const std::string narrow = text.ToStdString();
    const double value = std::strtod(narrow.c_str(), nullptr);
    // "inf", "nan" and overflowing exponents convert too; no setting takes an infinite or NaN value.
    return std::isfinite(value) ? value : 0.0;
}

namespace {

void ShowSettingsMessage(wxWindow* page, int stringId, long icon) {
    const SettingsPageEnv& env = GetSettingsPageEnv();
    if (env.showMessage) {
        env.showMessage(page, stringId, icon != wxICON_INFORMATION);
        return;
    }
    wxMessageBox(SettingsString(stringId), wxMessageBoxCaptionStr, wxOK | icon, page);
}

} // namespace

void ShowSettingsError(wxWindow* page, int stringId) {
    ShowSettingsMessage(page, stringId, wxICON_ERROR);
}

void ShowSettingsInfo(wxWindow* page, int stringId) {
    ShowSettingsMessage(page, stringId, wxICON_INFORMATION);
}

void ShowSettingsWarning(wxWindow* page, int stringId) {
    ShowSettingsMessage(page, stringId, wxICON_WARNING);
}

bool IsControlChecked(const wxWindow* page, int id) {
    const wxWindow* control = page->FindWindow(id);
    // Casting a null pointer gives null, so an id without a control ends at false, as does a
    // control of another kind.
    if (auto* box = dynamic_cast<const wxCheckBox*>(control)) return box->GetValue();
    if (auto* radio = dynamic_cast<const wxRadioButton*>(control)) return radio->GetValue();
    return false;
}

void CheckControl(wxWindow* page, int id, bool on) {
    wxWindow* control = page->FindWindow(id);
    if (auto* box = dynamic_cast<wxCheckBox*>(control)) box->SetValue(on);
    if (auto* radio = dynamic_cast<wxRadioButton*>(control)) radio->SetValue(on);
}

wxColour ColourFromColorRef(uint32_t color) {
    return wxColour(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

uint32_t ColorRefFromColour(const wxColour& colour) {
    return static_cast<uint32_t>(colour.Red()) | (static_cast<uint32_t>(colour.Green()) << 8) |
           (static_cast<uint32_t>(colour.Blue()) << 16);
}
