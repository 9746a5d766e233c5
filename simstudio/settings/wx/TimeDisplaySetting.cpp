#include "simstudio/settings/wx/TimeDisplaySetting.h"

#include "simstudio/settings/EnvFile.h"
#include "simstudio/settings/KernelCalls.h"
#include "simstudio/settings/wx/SettingsPageEnv.h"

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <string>

namespace {

constexpr int kIdModes = 2595;
// The entries in their order; an entry's position is its mode.
constexpr int kModeTexts[] = {20672, 20669, 20671, 20670};

} // namespace

CTimeDisplaySetting::CTimeDisplaySetting() : CQxPropertyPage(kTemplateId, SettingsString(795)) {}

void CTimeDisplaySetting::OnInitPage() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, 2596, SettingsString(2596)), 0, wxALL, 5);
    auto* modes = new wxChoice(this, kIdModes);
    for (int text : kModeTexts)
        modes->Append(SettingsString(text));
    top->Add(modes, 0, wxLEFT, 10);
    SetSizer(top);
    KernelCalls::TimeDisp time;
    time.mode = 1;
    if (KernelCalls* kernel = GetSettingsPageEnv().envFile.kernel) kernel->guiGetTimeSetting(&time);
    if (time.mode >= 0 && static_cast<unsigned>(time.mode) < modes->GetCount()) modes->SetSelection(time.mode);
    Layout();
}

void CTimeDisplaySetting::OnOK() {
    auto* modes = static_cast<wxChoice*>(FindWindow(kIdModes));
    KernelCalls* kernel = GetSettingsPageEnv().envFile.kernel;
    if (modes && kernel && modes->GetSelection() != wxNOT_FOUND) {
        KernelCalls::TimeDisp time;
        time.mode = modes->GetSelection();
        kernel->guiSetTimeSetting(&time);
        // The file keeps what the kernel took.
        KernelCalls::TimeDisp stored;
        stored.mode = time.mode;
        kernel->guiGetTimeSetting(&stored);
        CEnvFile file(GetSettingsPageEnv().envFile);
        file.SaveCommonKey(L"TimeDisplay", std::to_wstring(stored.mode));
        kernel->guiUpdateNcStat();
    }
    CQxPropertyPage::OnOK();
}
