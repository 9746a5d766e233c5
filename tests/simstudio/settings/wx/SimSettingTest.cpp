// The simulation page: option bits, masters and dependants, edition masks, margins and the
// tolerance dialog's answer.
#include "SettingsPageFixture.h"

#include "simstudio/settings/wx/SimSetting.h"

namespace {

class SimSettingFixture : public SettingsPageFixture {
protected:
    CSimSetting* OpenWord(uint32_t word, double a = 1.0, double b = 2.0, double c = 0.5) {
        auto* page = new CSimSetting;
        tagGUIPackParams pack{};
        PackIntSlot(pack, 0) = static_cast<int32_t>(word);
        pack.dValue[0] = a;
        pack.dValue[1] = b;
        pack.dValue[2] = c;
        page->LoadFromPack(pack);
        return Open(page);
    }
    static uint32_t Word(CSimSetting& page) { return static_cast<uint32_t>(PackIntSlot(Stored(page), 0)); }
};

TEST_F(SimSettingFixture, EachCheckBoxSetsItsOwnOptionBit) {
    GetSettingsPageEnv().machineModelLoaded = true;
    struct Case {
        int id;
        uint32_t bit;
    };
    const Case cases[] = {
        {1121, 0x1},       {1122, 0x2},        {1123, 0x4},       {1124, 0x8},        {1125, 0x10},
        {1126, 0x20},      {1127, 0x40},       {1128, 0x80},      {1129, 0x100},      {1947, 0x200},
        {1948, 0x400},     {1949, 0x800},      {1133, 0x8000},    {1134, 0x10000},    {1135, 0x20000},
        {1136, 0x40000},   {2205, 0x800000},   {2312, 0x1000000}, {2394, 0x2000000},  {2395, 0x4000000},
        {2436, 0x8000000}, {2457, 0x10000000}, {2580, 0x40000000},
    };
    for (const Case& c : cases) {
        // Bits the page has no control for keep their value.
        CSimSetting* page = OpenWord(0x80000000u | 0x1000);
        Box(page, c.id)->SetValue(true);
        page->OnOK();
        EXPECT_EQ(Word(*page), c.bit | 0x80001000u) << c.id;
        Box(page, c.id)->SetValue(false);
        page->OnOK();
        EXPECT_EQ(Word(*page), 0x80001000u) << c.id;
        page->Destroy();
    }
}

TEST_F(SimSettingFixture, MastersClearAndSetTheirDependants) {
    GetSettingsPageEnv().editionFlags = kEditionKiv;
    CSimSetting* page = OpenWord(0x2 | 0x4 | 0x40 | 0x80 | 0x1000000 | 0x10000000);
    EXPECT_TRUE(Box(page, 1128)->IsEnabled());
    EXPECT_TRUE(Edit(page, 1023)->IsEnabled());
    Click(page, 1122);
    for (int id : {1123, 1127, 1128, 2312, 2457})
        EXPECT_FALSE(Box(page, id)->GetValue()) << id;
    for (int id : {1123, 2312, 1128, 2457})
        EXPECT_FALSE(Box(page, id)->IsEnabled()) << id;
    EXPECT_FALSE(Edit(page, 1023)->IsEnabled());
    Click(page, 1127);
    EXPECT_TRUE(Box(page, 1122)->GetValue());
    EXPECT_TRUE(Box(page, 1128)->IsEnabled());
    Click(page, 1128);
    EXPECT_TRUE(Box(page, 1123)->GetValue());
    Click(page, 1123);
    EXPECT_FALSE(Box(page, 1128)->GetValue());
    page->OnOK();
    EXPECT_EQ(Word(*page), 0x2u | 0x40u);

    CSimSetting* compensation = OpenWord(0x10 | 0x20);
    EXPECT_TRUE(Box(compensation, 1948)->IsEnabled());
    Click(compensation, 1125);
    EXPECT_FALSE(Box(compensation, 1126)->GetValue());
    EXPECT_FALSE(Box(compensation, 1948)->IsEnabled());
}

TEST_F(SimSettingFixture, EditionMasksLeaveTheKernelItsBits) {
    struct Case {
        uint32_t edition;
        bool model;
        uint32_t withheld;
        bool toleranceShown;
    };
    const Case cases[] = {
        {kEditionTool, true, 0x2 | 0x4 | 0x8 | 0x40 | 0x80 | 0x200 | 0x1000000, false},
        {kEditionTurn, true, 0x8 | 0x1000000 | 0x10000000, false},
        {kEditionTirso, true, 0x200 | 0x1000000 | 0x10000000, false},
        {kEditionTirso, false, 0x200 | 0x1000000 | 0x10000000 | 0x2000000 | 0x4000000 | 0x800000, false},
        {kEditionSolid, true, 0x200 | 0x800000 | 0x1000000 | 0x2000000 | 0x4000000 | 0x10000000, false},
        {kEditionVorn, true, 0x8 | 0x200, true},
        {0, false, 0x800000, true},
    };
    for (const Case& c : cases) {
        GetSettingsPageEnv().editionFlags = c.edition;
        GetSettingsPageEnv().machineModelLoaded = c.model;
        CSimSetting* page = OpenWord(0);
        EXPECT_EQ(static_cast<uint32_t>(PackIntSlot(Stored(*page), 1)), ~c.withheld) << c.edition << " " << c.model;
        EXPECT_EQ(page->FindWindow(2458)->IsShown(), c.toleranceShown) << c.edition;
        EXPECT_FALSE(Box(page, 2312)->IsEnabled());
        page->Destroy();
    }
}

TEST_F(SimSettingFixture, MarginsAreKeptAtLeastOneHundredth) {
    GetSettingsPageEnv().editionFlags = kEditionKiv;
    CSimSetting* page = OpenWord(0x40 | 0x2000000 | 0x4000000 | 0x10000000, 0.001, 0.001, 0.25);
    EXPECT_EQ(Edit(page, 1022)->GetValue(), "0.01");
    EXPECT_EQ(Edit(page, 1023)->GetValue(), "0.001");
    EXPECT_TRUE(Edit(page, 1022)->IsEnabled());
    Type(page, 1023, "0.004");
    EXPECT_EQ(Edit(page, 1023)->GetValue(), "0.01");
    Type(page, 1022, "2.5");
    EXPECT_EQ(Edit(page, 1022)->GetValue(), "2.5");
    page->OnOK();
    const tagGUIPackParams out = Stored(*page);
    EXPECT_EQ(out.dValue[0], 2.5);
    EXPECT_EQ(out.dValue[1], 0.01);
    EXPECT_EQ(out.dValue[2], 0.25);
}

TEST_F(SimSettingFixture, ToleranceAnswerSetsTheBitAndValueOnlyOnOk) {
    CSimSetting* page = OpenWord(0, 1.0, 2.0, 0.5);
    page->ApplyTolerance(wxID_CANCEL, true, 0.2);
    EXPECT_EQ(page->m_optionWord & CSimSetting::kBitTolerance, 0u);
    EXPECT_EQ(page->m_valueC, 0.5);
    page->ApplyTolerance(wxID_OK, true, 0.2);
    EXPECT_NE(page->m_optionWord & CSimSetting::kBitTolerance, 0u);
    EXPECT_EQ(page->m_valueC, 0.2);
    page->ApplyTolerance(wxID_OK, false, 0.9);
    EXPECT_EQ(page->m_optionWord & CSimSetting::kBitTolerance, 0u);
    EXPECT_EQ(page->m_valueC, 0.2);
    // OK of the page keeps what the tolerance dialog left.
    page->ApplyTolerance(wxID_OK, true, 0.3);
    page->OnOK();
    EXPECT_EQ(Word(*page), CSimSetting::kBitTolerance);
    EXPECT_EQ(Stored(*page).dValue[2], 0.3);
}

} // namespace
