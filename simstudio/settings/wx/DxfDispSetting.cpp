/*
 * Keeps a working copy of the kernel's DXF values in m_param and edits only that copy until OK.
 * OnInitPage fetches it before ShowParam puts it into the controls, and the colour, width and
 * default handlers write back into it. OnOK passes it to the kernel first and then saves, since
 * SaveDxfStd is given no values by the page.
 */
#include "simstudio/settings/wx/DxfDispSetting.h"

#include "simstudio/settings/EnvFile.h"
#include "simstudio/settings/wx/SettingsPageEnv.h"
#include "simstudio/uikit/wx/QxColorControls.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr int kPaletteColumns = 5;

} // namespace

// White and width 2 match OnDefaults and remain in force when there is no kernel to fetch from.
CDxfDispSetting::CDxfDispSetting() : CQxPropertyPage(kTemplateId, SettingsString(789)) {
    m_param.color[0] = m_param.color[1] = m_param.color[2] = 255;
    m_param.lineWidth = 2;
}

void CDxfDispSetting::OnInitPage() {
    if (KernelCalls* kernel = GetSettingsPageEnv().envFile.kernel) kernel->guiGetDxfStdSetting(&m_param);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2, 6, 6);
    grid->Add(new wxStaticText(this, 1983, SettingsString(337)), 0, wxALIGN_CENTER_VERTICAL);
    m_pColour = new CQxColorButton(this, kColour);
    m_pColour->EnableAutomaticButton(SettingsString(20463), kWhite);
    m_pColour->EnableOtherButton(SettingsString(20428) + "...");
    m_pColour->m_nColumns = kPaletteColumns;
    grid->Add(m_pColour, 0);
    grid->Add(new wxStaticText(this, 2445, SettingsString(1051)), 0, wxALIGN_CENTER_VERTICAL);
    m_pLineWidth = new wxChoice(this, kLineWidth);
    for (const char* w : {"1", "2", "3"})
        m_pLineWidth->Append(w);
    grid->Add(m_pLineWidth, 0);
    sizer->Add(grid, 0, wxALL, 8);
    sizer->Add(new wxStaticText(this, 2499, SettingsString(124)), 0, wxLEFT | wxRIGHT, 8);
    m_pGravity = new wxCheckBox(this, kGravity, SettingsString(2753));
    sizer->Add(m_pGravity, 0, wxALL, 8);
    auto* defaults = new wxButton(this, kDefaults, SettingsString(1527));
    sizer->Add(defaults, 0, wxALL, 8);
    SetSizer(sizer);

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnColourChosen(); }, kColour);
    m_pLineWidth->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnLineWidth(); });
    defaults->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDefaults(); });
    ShowParam();
    KernelCalls* kernel = GetSettingsPageEnv().envFile.kernel;
    m_pGravity->SetValue(kernel != nullptr && kernel->guiGetDxfGravityCoord() != 0);
}

void CDxfDispSetting::ShowParam() {
    const int w = m_param.lineWidth;
    // Widths 1 to 3 are items 0 to 2; any other width selects item 1, which reads "2". Only the
    // selection falls back, m_param is left alone.
    m_pLineWidth->SetSelection(w >= 1 && w <= 3 ? w - 1 : 1);
    // color[0] goes into the lowest byte: {16, 32, 48} becomes 0x302010. OnColourChosen splits in
    // the same order.
    const std::uint32_t colour = static_cast<std::uint32_t>(m_param.color[0]) |
                                 (static_cast<std::uint32_t>(m_param.color[1]) << 8) |
                                 (static_cast<std::uint32_t>(m_param.color[2]) << 16);
    m_pColour->SetColor(colour == kWhite ? kQxAutoColor : colour);
}

void CDxfDispSetting::OnColourChosen() {
    const std::uint32_t c = m_pColour->GetColor();
    // The automatic marker is not a colour, so it is handled before the bytes are split.
    if (c == kQxAutoColor) {
        m_param.color[0] = m_param.color[1] = m_param.color[2] = 255;
        return;
    }
    m_param.color[0] = static_cast<uint8_t>(c & 0xFF);
    m_param.color[1] = static_cast<uint8_t>((c >> 8) & 0xFF);
    m_param.color[2] = static_cast<uint8_t>((c >> 16) & 0xFF);
}

void CDxfDispSetting::OnLineWidth() {
    const int item = m_pLineWidth->GetSelection();
    if (item != wxNOT_FOUND) m_param.lineWidth = item + 1;
}

// Changes neither the gravity box nor the kernel.
void CDxfDispSetting::OnDefaults() {
    m_param.color[0] = m_param.color[1] = m_param.color[2] = 255;
    m_param.lineWidth = 2;
    ShowParam();
}

void CDxfDispSetting::OnOK() {
    // The check box exists only after OnInitPage, so a page that was not built stores nothing. Its
    // value is read here directly because m_param does not hold it.
    if (m_pGravity != nullptr) {
        SettingsPageEnv& env = GetSettingsPageEnv();
        if (KernelCalls* kernel = env.envFile.kernel) {
            kernel->guiSetDxfGravityCoord(m_pGravity->GetValue() ? 1 : 0);
            kernel->guiSetDxfStdSetting(&m_param);
        }
        // The file is written only when it could be read; the values hold for this run anyway.
        CEnvFile file(env.envFile);
        file.SaveDxfStd();
    }
    CQxPropertyPage::OnOK();
}
