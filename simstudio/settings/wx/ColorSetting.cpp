#include "simstudio/settings/wx/ColorSetting.h"

#include "nckernel/GuiPackParams.h"
#include "simstudio/settings/KernelCalls.h"
#include "simstudio/settings/wx/SettingsPageEnv.h"
#include "simstudio/uikit/wx/QxControls.h"

#include <wx/clrpicker.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

constexpr int kIdDefaultColors = 1169;
constexpr int kIdCustomColors = 1170;
constexpr int kIdFirstPartButton = 1174; // 1174 tool, 1175 holder, 1176 attachment
constexpr int kIdPlain = 1171;
constexpr int kIdTopToBottom = 1172;
constexpr int kIdLeftToRight = 1173;
constexpr int kIdBar1 = 1180;
constexpr int kIdBar2 = 1181;
constexpr int kIdRgb1 = 1004;
constexpr int kIdRgb2 = 1005;
constexpr int kIdBar1Caption = 1167;
constexpr int kIdBar2Caption = 1168;
constexpr int kIdPreview = 1182;

uint32_t FromRgb(const int16_t rgb[3]) {
    return static_cast<uint32_t>(rgb[0] & 0xFF) | (static_cast<uint32_t>(rgb[1] & 0xFF) << 8) |
           (static_cast<uint32_t>(rgb[2] & 0xFF) << 16);
}

void ToRgb(uint32_t color, int16_t rgb[3]) {
    rgb[0] = static_cast<int16_t>(color & 0xFF);
    rgb[1] = static_cast<int16_t>((color >> 8) & 0xFF);
    rgb[2] = static_cast<int16_t>((color >> 16) & 0xFF);
}

wxString RgbText(uint32_t color) {
    return wxString::Format("%ld, %ld, %ld", static_cast<long>(color & 0xFF), static_cast<long>((color >> 8) & 0xFF),
                            static_cast<long>((color >> 16) & 0xFF));
}

// The gradient part of the background exists only in the Kiv and Vorn editions.
bool HasGradient(uint32_t edition) {
    return (edition & ~(kEditionKiv | kEditionVorn)) == 0;
}

} // namespace

CColorSetting::CColorSetting() : CQxPropertyPage(kTemplateId, SettingsString(337)) {}

void CColorSetting::LoadFromPack(const tagGUIPackParams& pack) {
    m_customPartColors = PackIntSlot(pack, 0);
    m_backMode = pack.bFlag[0];
    for (int i = 0; i < 3; ++i) {
        m_plain[i] = pack.bFlag[1 + i];
        m_gradient1[i] = pack.bFlag[4 + i];
        m_gradient2[i] = pack.bFlag[7 + i];
        m_partIndex[i] = pack.bFlag[10 + i];
    }
}

void CColorSetting::StoreToPack(tagGUIPackParams& pack) {
    PackIntSlot(pack, 0) = m_customPartColors;
    pack.bFlag[0] = m_backMode;
    for (int i = 0; i < 3; ++i) {
        pack.bFlag[1 + i] = m_plain[i];
        pack.bFlag[4 + i] = m_gradient1[i];
        pack.bFlag[7 + i] = m_gradient2[i];
        pack.bFlag[10 + i] = m_partIndex[i];
    }
}

void CColorSetting::OnInitPage() {
    const uint32_t edition = GetSettingsPageEnv().editionFlags;
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, 1165, SettingsString(1165)), 0, wxALL, 5);
    auto* defaults = new wxRadioButton(this, kIdDefaultColors, SettingsString(1169), wxDefaultPosition,
                                       wxDefaultSize, wxRB_GROUP);
    auto* custom = new wxRadioButton(this, kIdCustomColors, SettingsString(1170));
    top->Add(defaults, 0, wxLEFT, 10);
    top->Add(custom, 0, wxLEFT, 10);
    const int partLabels[3] = {20118, 1178, 1179};
    auto* parts = new wxFlexGridSizer(2, 3, 5);
    for (int i = 0; i < 3; ++i) {
        parts->Add(new wxStaticText(this, 1177 + i, SettingsString(partLabels[i])), 0, wxALIGN_CENTER_VERTICAL);
        m_partButton[i] = new wxColourPickerCtrl(this, kIdFirstPartButton + i);
        parts->Add(m_partButton[i]);
    }
    top->Add(parts, 0, wxALL, 10);

    top->Add(new wxStaticText(this, 1166, SettingsString(1166)), 0, wxALL, 5);
    auto* bars = new wxFlexGridSizer(3, 3, 5);
    bars->Add(new wxStaticText(this, kIdBar1Caption,
                               SettingsString(337) + ((edition & (kEditionKiv | kEditionVorn)) ? "1" : "")));
    m_bar1 = new wxColourPickerCtrl(this, kIdBar1);
    bars->Add(m_bar1);
    bars->Add(new wxStaticText(this, kIdRgb1, "0, 0, 0"), 0, wxALIGN_CENTER_VERTICAL);
    bars->Add(new wxStaticText(this, kIdBar2Caption, SettingsString(337) + "2"));
    m_bar2 = new wxColourPickerCtrl(this, kIdBar2);
    bars->Add(m_bar2);
    bars->Add(new wxStaticText(this, kIdRgb2, "0, 0, 0"), 0, wxALIGN_CENTER_VERTICAL);
    top->Add(bars, 0, wxLEFT, 10);
    auto* plain = new wxRadioButton(this, kIdPlain, SettingsString(1171), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    top->Add(plain, 0, wxLEFT | wxTOP, 10);
    top->Add(new wxRadioButton(this, kIdTopToBottom, SettingsString(1172)), 0, wxLEFT, 10);
    top->Add(new wxRadioButton(this, kIdLeftToRight, SettingsString(1173)), 0, wxLEFT, 10);
    m_preview = new CQxColorStatic(this, kIdPreview, wxDefaultPosition, wxSize(120, 60));
    top->Add(m_preview, 0, wxALL, 10);
    SetSizer(top);

    // The kernel's palette; a stored index beyond it leaves that part at its initial colour.
    m_palette.clear();
    if (KernelCalls* kernel = GetSettingsPageEnv().envFile.kernel) {
        tagGUIPackParams pack{};
        PackColorCount(pack) = kPaletteSize;
        kernel->guiGetColor(&pack);
        m_palette.assign(pack.crColor, pack.crColor + kPaletteSize);
    }
    if (!m_palette.empty()) {
        const int defaults[3] = {0, 0, 2};
        for (int i = 0; i < 3; ++i) {
            m_defaultPartColor[i] = m_palette[static_cast<std::size_t>(defaults[i])];
            if (m_partIndex[i] >= 0 && static_cast<std::size_t>(m_partIndex[i]) < m_palette.size())
                m_chosenPartColor[i] = m_palette[static_cast<std::size_t>(m_partIndex[i])];
        }
    }
    (m_customPartColors == 1 ? custom : defaults)->SetValue(true);
    ApplyPartColorSource(m_customPartColors == 1);

    if (!HasGradient(edition)) {
        m_backMode = 0;
        for (int id : {kIdBar2, kIdPlain, kIdTopToBottom, kIdLeftToRight, kIdRgb2, kIdBar2Caption})
            FindWindow(id)->Hide();
    }
    const int modeRadio = m_backMode == 2 ? kIdTopToBottom : m_backMode == 1 ? kIdLeftToRight : kIdPlain;
    static_cast<wxRadioButton*>(FindWindow(modeRadio))->SetValue(true);
    ApplyBackMode(modeRadio);

    defaults->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnDefaultColors(); });
    custom->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnCustomColors(); });
    for (int id : {kIdPlain, kIdTopToBottom, kIdLeftToRight})
        FindWindow(id)->Bind(wxEVT_RADIOBUTTON, [this, id](wxCommandEvent&) { OnBackMode(id); });
    Bind(wxEVT_COLOURPICKER_CHANGED, [this](wxColourPickerEvent& event) {
        const uint32_t color = ColorRefFromColour(event.GetColour());
        if (event.GetId() == kIdBar1)
            OnBarColor1(color);
        else if (event.GetId() == kIdBar2)
            OnBarColor2(color);
        else
            OnPartColor(event.GetId(), color);
    });
    Layout();
}

void CColorSetting::ApplyPartColorSource(bool custom) {
    for (int i = 0; i < 3; ++i) {
        m_partButton[i]->Enable(custom);
        m_partButton[i]->SetColour(ColourFromColorRef(custom ? m_chosenPartColor[i] : m_defaultPartColor[i]));
    }
    // By default the kernel draws the tool in the tool's own colour: the button says so.
    m_partButton[0]->SetToolTip(custom ? wxString() : SettingsString(20200));
}

void CColorSetting::OnDefaultColors() {
    m_customPartColors = 0;
    ApplyPartColorSource(false);
}

void CColorSetting::OnCustomColors() {
    m_customPartColors = 1;
    ApplyPartColorSource(true);
}

void CColorSetting::OnBackMode(int radioId) {
    ApplyBackMode(radioId);
}

void CColorSetting::ApplyBackMode(int radioId) {
    m_backMode = radioId == kIdTopToBottom ? 2 : radioId == kIdLeftToRight ? 1 : 0;
    m_preview->m_horizontal = m_backMode == 1;
    const bool gradient = m_backMode != 0;
    for (int id : {kIdBar2Caption, kIdBar2, kIdRgb2})
        FindWindow(id)->Enable(gradient);
    if (gradient) {
        const uint32_t first = FromRgb(m_gradient1);
        const uint32_t second = FromRgb(m_gradient2);
        m_bar1->SetColour(ColourFromColorRef(first));
        m_bar2->SetColour(ColourFromColorRef(second));
        FindWindow(kIdRgb1)->SetLabel(RgbText(first));
        FindWindow(kIdRgb2)->SetLabel(RgbText(second));
        m_preview->SetColors(ColourFromColorRef(first), ColourFromColorRef(second));
    } else {
        const uint32_t plain = FromRgb(m_plain);
        m_bar1->SetColour(ColourFromColorRef(plain));
        m_bar2->SetColour(*wxBLACK);
        FindWindow(kIdRgb1)->SetLabel(RgbText(plain));
        FindWindow(kIdRgb2)->SetLabel("0, 0, 0");
        m_preview->SetColors(ColourFromColorRef(plain));
    }
    RedrawPreview();
}

void CColorSetting::OnPartColor(int buttonId, uint32_t color) {
    const int part = buttonId - kIdFirstPartButton;
    if (part < 0 || part > 2) return;
    for (std::size_t n = 0; n < m_palette.size(); ++n)
        if ((m_palette[n] & 0xFFFFFF) == (color & 0xFFFFFF)) {
            m_partIndex[part] = static_cast<int16_t>(n);
            m_chosenPartColor[part] = m_palette[n];
            return;
        }
    // Not a palette colour: the part keeps its colour, and the button shows it again.
    if (m_partButton[part]) m_partButton[part]->SetColour(ColourFromColorRef(m_chosenPartColor[part]));
}

void CColorSetting::OnBarColor1(uint32_t color) {
    FindWindow(kIdRgb1)->SetLabel(RgbText(color));
    const bool plain = static_cast<wxRadioButton*>(FindWindow(kIdPlain))->GetValue();
    ToRgb(color, plain ? m_plain : m_gradient1);
    if (m_preview->IsGradient())
        m_preview->SetColors(ColourFromColorRef(color), m_preview->GetColour2());
    else
        m_preview->SetColors(ColourFromColorRef(color));
    RedrawPreview();
}

void CColorSetting::OnBarColor2(int64_t color) {
    const auto low = static_cast<uint32_t>(color) & 0xFFFFFF;
    FindWindow(kIdRgb2)->SetLabel(RgbText(low));
    if (!static_cast<wxRadioButton*>(FindWindow(kIdPlain))->GetValue()) ToRgb(low, m_gradient2);
    if (color == -1)
        m_preview->SetColors(m_preview->GetColour1());
    else
        m_preview->SetColors(m_preview->GetColour1(), ColourFromColorRef(low));
    RedrawPreview();
}

void CColorSetting::RedrawPreview() {
    m_preview->Refresh();
    Refresh();
}
