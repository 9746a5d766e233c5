// The colour page: the group-7 pack fields, part colours from the kernel's palette and the plain and
// gradient background colours.
#include "SettingsPageFixture.h"

#include "simstudio/settings/KernelCalls.h"
#include "simstudio/settings/wx/ColorSetting.h"

#include <wx/radiobut.h>
#include <wx/stattext.h>

namespace {

class PaletteKernel : public KernelCalls {
public:
    void guiGetColor(tagGUIPackParams* pack) override {
        asked = PackColorCount(*pack);
        for (int i = 0; i < asked; ++i)
            pack->crColor[i] = 0x010101u * static_cast<uint32_t>(10 + i); // grey steps, 0x00BBGGRR
    }
    int asked = 0;
};

// Every field distinct, so that a wrong slot shows.
tagGUIPackParams ColorKernelPack() {
    tagGUIPackParams pack{};
    PackIntSlot(pack, 0) = 1;
    pack.bFlag[0] = 2;
    for (int i = 1; i <= 9; ++i)
        pack.bFlag[i] = static_cast<int16_t>(20 * i);
    pack.bFlag[10] = 4;
    pack.bFlag[11] = 5;
    pack.bFlag[12] = 6;
    return pack;
}

class ColorSettingFixture : public SettingsPageFixture {
protected:
    void SetUp() override {
        SettingsPageFixture::SetUp();
        GetSettingsPageEnv().envFile.kernel = &kernel;
        GetSettingsPageEnv().editionFlags = kEditionKiv;
    }
    static wxString Label(wxWindow* page, int id) { return page->FindWindow(id)->GetLabel(); }
    static void Choose(wxWindow* page, int radio) {
        static_cast<wxRadioButton*>(page->FindWindow(radio))->SetValue(true);
    }

    PaletteKernel kernel;
};

TEST_F(ColorSettingFixture, AnUntouchedPageStoresEveryFieldBack) {
    const tagGUIPackParams in = ColorKernelPack();
    CColorSetting* page = OpenLoaded<CColorSetting>(in);
    EXPECT_EQ(kernel.asked, 13);
    EXPECT_TRUE(Radio(page, 1170)->GetValue());
    EXPECT_TRUE(Radio(page, 1172)->GetValue());
    EXPECT_EQ(Label(page, 1004), "80, 100, 120");
    EXPECT_EQ(Label(page, 1005), "140, 160, 180");
    const tagGUIPackParams out = Stored(*page);
    EXPECT_EQ(PackIntSlot(out, 0), 1);
    for (int i = 0; i <= 12; ++i)
        EXPECT_EQ(out.bFlag[i], in.bFlag[i]) << i;
}

TEST_F(ColorSettingFixture, PartColoursAreIndexesOfThePalette) {
    CColorSetting* page = OpenLoaded<CColorSetting>(ColorKernelPack());
    EXPECT_EQ(page->m_chosenPartColor[1], 0x010101u * 15);
    page->OnPartColor(1175, 0x010101u * 19); // palette entry 9
    page->OnPartColor(1176, 0x123456u);      // not in the palette: nothing changes
    const tagGUIPackParams out = Stored(*page);
    EXPECT_EQ(out.bFlag[10], 4);
    EXPECT_EQ(out.bFlag[11], 9);
    EXPECT_EQ(out.bFlag[12], 6);
    // Defaults and back: the chosen colours return to the buttons.
    page->OnDefaultColors();
    EXPECT_EQ(PackIntSlot(Stored(*page), 0), 0);
    EXPECT_FALSE(page->FindWindow(1175)->IsEnabled());
    page->OnCustomColors();
    EXPECT_EQ(PackIntSlot(Stored(*page), 0), 1);
    EXPECT_TRUE(page->FindWindow(1175)->IsEnabled());
    EXPECT_EQ(page->m_chosenPartColor[1], 0x010101u * 19);

    // An index beyond the palette leaves the part at its initial colour.
    tagGUIPackParams far = ColorKernelPack();
    far.bFlag[12] = 40;
    CColorSetting* other = OpenLoaded<CColorSetting>(far);
    EXPECT_EQ(other->m_chosenPartColor[2], 0u);
    EXPECT_EQ(other->m_defaultPartColor[2], 0x010101u * 12);
}

TEST_F(ColorSettingFixture, BarColoursGoToThePlainOrTheGradientFields) {
    CColorSetting* page = OpenLoaded<CColorSetting>(ColorKernelPack());
    // Gradient mode: bar 1 is gradient colour 1.
    page->OnBarColor1(0x030201u);
    tagGUIPackParams out = Stored(*page);
    EXPECT_EQ(out.bFlag[4], 1);
    EXPECT_EQ(out.bFlag[5], 2);
    EXPECT_EQ(out.bFlag[6], 3);
    EXPECT_EQ(out.bFlag[1], 20);
    // Plain mode: bar 1 shows and changes the plain colour only.
    Choose(page, 1171);
    page->OnBackMode(1171);
    EXPECT_EQ(Label(page, 1004), "20, 40, 60");
    EXPECT_EQ(Label(page, 1005), "0, 0, 0");
    EXPECT_FALSE(page->FindWindow(1181)->IsEnabled());
    page->OnBarColor1(0x0A0B0Cu);
    out = Stored(*page);
    EXPECT_EQ(out.bFlag[0], 0);
    EXPECT_EQ(out.bFlag[1], 0x0C);
    EXPECT_EQ(out.bFlag[2], 0x0B);
    EXPECT_EQ(out.bFlag[3], 0x0A);
    EXPECT_EQ(out.bFlag[4], 1);
    // Left to right: the gradient colours are back, the preview runs horizontally.
    Choose(page, 1173);
    page->OnBackMode(1173);
    EXPECT_EQ(Stored(*page).bFlag[0], 1);
    EXPECT_EQ(Label(page, 1004), "1, 2, 3");
    // A bar-2 command without colour: white stored, preview without gradient.
    page->OnBarColor2(-1);
    out = Stored(*page);
    EXPECT_EQ(Label(page, 1005), "255, 255, 255");
    EXPECT_EQ(out.bFlag[7], 255);
    EXPECT_EQ(out.bFlag[8], 255);
    EXPECT_EQ(out.bFlag[9], 255);
    auto* preview = dynamic_cast<CQxColorStatic*>(page->FindWindow(1182));
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(preview->IsGradient());
    page->OnBarColor2(0x000080);
    EXPECT_TRUE(preview->IsGradient());
    EXPECT_TRUE(preview->m_horizontal);
}

TEST_F(ColorSettingFixture, EditionsWithoutGradientStoreAPlainBackground) {
    for (uint32_t edition : {kEditionTool, kEditionSolid, kEditionTurn}) {
        GetSettingsPageEnv().editionFlags = edition;
        CColorSetting* page = OpenLoaded<CColorSetting>(ColorKernelPack());
        EXPECT_EQ(Stored(*page).bFlag[0], 0) << edition;
        EXPECT_FALSE(page->FindWindow(1181)->IsShown()) << edition;
        EXPECT_EQ(Label(page, 1004), "20, 40, 60") << edition;
        page->Destroy();
    }
}

} // namespace
