// The display page: display bits and their apply mask per edition, and the default shown elements
// written to the settings file.
#include "SettingsPageFixture.h"

#include "simstudio/settings/EnvValues.h"
#include "simstudio/settings/wx/ShowSetting.h"

#include <functional>

namespace {

class ShowSettingFixture : public SettingsPageFixture {
protected:
    CShowSetting* OpenWord(uint32_t word) {
        auto* page = new CShowSetting;
        tagGUIPackParams pack{};
        PackIntSlot(pack, 0) = static_cast<int32_t>(word);
        page->LoadFromPack(pack);
        return Open(page);
    }
    EnvValues values;
};

TEST_F(ShowSettingFixture, EachControlSetsItsOwnDisplayBit) {
    GetSettingsPageEnv().editionFlags = kEditionKiv; // offers all but the tool-radius option
    struct Case {
        int id;
        uint32_t bit;
    };
    const Case boxes[] = {{1150, 0x400}, {1151, 0x1},    {1276, 0x80},  {1153, 0x100}, {1154, 0x200},
                          {1155, 0x2000}, {2408, 0x10000}, {2410, 0x2}, {1900, 0x4},   {2411, 0x8},
                          {2202, 0x8000}};
    for (const Case& c : boxes) {
        CShowSetting* page = OpenWord(0);
        Box(page, c.id)->SetValue(true);
        page->OnOK();
        // The third radio stands for neither tool look and brings its own bit.
        EXPECT_EQ(static_cast<uint32_t>(PackIntSlot(Stored(*page), 0)), c.bit | 0x40) << c.id;
        page->Destroy();
    }
    const Case radios[] = {{2412, 0x10}, {2413, 0x20}, {2414, 0x40}};
    for (const Case& c : radios) {
        CShowSetting* page = OpenWord(0);
        Radio(page, c.id)->SetValue(true);
        page->OnOK();
        EXPECT_EQ(static_cast<uint32_t>(PackIntSlot(Stored(*page), 0)), c.bit) << c.id;
        page->Destroy();
    }
}

TEST_F(ShowSettingFixture, ToolRadiusNeedsTheRadiusOptionAndTheToolEdition) {
    GetSettingsPageEnv().editionFlags = kEditionTool;
    CShowSetting* page = OpenWord(0x400 | 0x800 | 0x40);
    EXPECT_TRUE(Box(page, 1951)->GetValue());
    EXPECT_TRUE(Box(page, 1951)->IsEnabled());
    Click(page, 1150);
    EXPECT_FALSE(Box(page, 1951)->IsEnabled());
    page->OnOK();
    // 1951 still shows checked, yet without 1150 neither bit is stored.
    EXPECT_TRUE(Box(page, 1951)->GetValue());
    EXPECT_EQ(static_cast<uint32_t>(PackIntSlot(Stored(*page), 0)), 0x40u);

    GetSettingsPageEnv().editionFlags = 0;
    CShowSetting* standard = OpenWord(0x400 | 0x800);
    EXPECT_FALSE(Box(standard, 1951)->IsEnabled());
    EXPECT_EQ(static_cast<uint32_t>(PackIntSlot(Stored(*standard), 1)) & 0x800u, 0u);
}

TEST_F(ShowSettingFixture, BothToolLooksShowTheFirstAndStoreItAlone) {
    CShowSetting* page = OpenWord(0x10 | 0x20);
    EXPECT_TRUE(Radio(page, 2412)->GetValue());
    EXPECT_FALSE(Radio(page, 2413)->GetValue());
    page->OnOK();
    EXPECT_EQ(static_cast<uint32_t>(PackIntSlot(Stored(*page), 0)), 0x10u);
    EXPECT_FALSE(page->FindWindow(1952)->IsShown());
}

TEST_F(ShowSettingFixture, ApplyMaskLeavesTheKernelTheBitsTheEditionWithholds) {
    struct Case {
        uint32_t edition;
        bool model;
        uint32_t withheld;
    };
    const Case cases[] = {
        {kEditionSolid, true, 0x10000 | 0x800 | 0x8000 | 0x1000},
        {kEditionTirso, false, 0x10000 | 0x800 | 0x8000 | 0x1000},
        {kEditionTirso, true, 0x800 | 0x8000 | 0x1000},
        {kEditionTool, false, 0x8000 | 0x1000},
        {kEditionKiv, false, 0x800 | 0x1000},
    };
    for (const Case& c : cases) {
        GetSettingsPageEnv().editionFlags = c.edition;
        GetSettingsPageEnv().machineModelLoaded = c.model;
        CShowSetting* page = OpenWord(0);
        tagGUIPackParams pack{};
        PackIntSlot(pack, 1) = 0x10000; // what the pack held is kept
        page->StoreToPack(pack);
        EXPECT_EQ(static_cast<uint32_t>(PackIntSlot(pack, 1)), ~c.withheld | 0x10000u) << c.edition;
        EXPECT_EQ(Box(page, 2408)->IsEnabled(), (c.withheld & 0x10000) == 0) << c.edition;
        page->Destroy();
    }
}

TEST_F(ShowSettingFixture, DefaultShownElementsGoToTheSettingsFileKeepingWithheldBits) {
    UseSettingsFile("showsetting", values);
    struct Case {
        uint32_t edition;
        std::function<void(wxWindow*)> change;
        int32_t expected;
    };
    const Case cases[] = {
        // 99 = 0x1 | 0x2 | 0x20 | 0x40; the standard edition cannot change 0x2 or 0x8.
        {0, [](wxWindow* p) { Box(p, 2500)->SetValue(false); }, 98},
        {0, [](wxWindow* p) { Box(p, 2744)->SetValue(true); Box(p, 2501)->SetValue(false); }, 99},
        {0, [](wxWindow* p) { Box(p, 2502)->SetValue(false); Box(p, 2503)->SetValue(false); }, 3},
        {kEditionVorn, [](wxWindow* p) { Box(p, 2744)->SetValue(true); }, 99 | 0x8},
        {kEditionKiv, [](wxWindow* p) { Box(p, 2501)->SetValue(false); }, 97},
    };
    for (const Case& c : cases) {
        GetSettingsPageEnv().editionFlags = c.edition;
        values.DefaultViewShowElm = 99;
        CShowSetting* page = OpenWord(0);
        EXPECT_TRUE(Box(page, 2500)->GetValue());
        EXPECT_EQ(Box(page, 2501)->GetValue(), (c.edition & kEditionKiv) != 0);
        c.change(page);
        page->OnOK();
        EXPECT_EQ(values.DefaultViewShowElm, c.expected) << c.edition;
        EXPECT_EQ(Reread().DefaultViewShowElm, c.expected) << c.edition;
        page->Destroy();
    }
}

} // namespace
