// The animation page between the kernel's animation pack and its controls, and the correction of
// non-positive and out-of-order intervals.
#include "SettingsPageFixture.h"

#include "simstudio/settings/wx/AnimSetting.h"

#include <wx/slider.h>

#include <functional>
#include <string>

namespace {

tagGUIPackParams AnimKernelPack() {
    tagGUIPackParams pack{};
    const double intervals[5] = {1, 10, 50, 100, 500};
    for (int i = 0; i < 5; ++i)
        pack.dValue[i] = intervals[i];
    PackIntSlot(pack, 0) = 2;
    pack.dValue[5] = 250;
    pack.bFlag[0] = 1;
    pack.bFlag[1] = 0;
    return pack;
}

using AnimSettingFixture = SettingsPageFixture;

TEST_F(AnimSettingFixture, ControlsShowThePackAndAnUntouchedPageStoresItBack) {
    const tagGUIPackParams in = AnimKernelPack();
    CAnimSetting* page = OpenLoaded<CAnimSetting>(in);
    EXPECT_EQ(Edit(page, 1022)->GetValue(), "1.0000");
    EXPECT_EQ(Edit(page, 1026)->GetValue(), "500.0000");
    EXPECT_EQ(Edit(page, 1027)->GetValue(), "250.0000");
    EXPECT_EQ(dynamic_cast<wxSlider*>(page->FindWindow(1161))->GetValue(), 2);
    EXPECT_TRUE(Box(page, 1164)->GetValue());
    EXPECT_TRUE(Edit(page, 1027)->IsEnabled());
    EXPECT_FALSE(Box(page, 1275)->GetValue());
    page->OnOK();
    const tagGUIPackParams out = Stored(*page);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(out.dValue[i], in.dValue[i]) << i;
    EXPECT_EQ(PackIntSlot(out, 0), 2);
    EXPECT_EQ(out.bFlag[0], 1);
    EXPECT_EQ(out.bFlag[1], 0);
}

// Each control reaches exactly its own field of the pack.
TEST_F(AnimSettingFixture, EachControlReachesItsOwnField) {
    struct Case {
        const char* what;
        std::function<void(wxWindow*)> change;
        std::function<void(tagGUIPackParams&)> expect; // applied to the kernel pack
    };
    const Case cases[] = {
        {"first interval", [](wxWindow* p) { Edit(p, 1022)->ChangeValue("2"); },
         [](tagGUIPackParams& e) { e.dValue[0] = 2; }},
        {"third interval", [](wxWindow* p) { Edit(p, 1024)->ChangeValue("60"); },
         [](tagGUIPackParams& e) { e.dValue[2] = 60; }},
        {"last interval", [](wxWindow* p) { Edit(p, 1026)->ChangeValue("700.5"); },
         [](tagGUIPackParams& e) { e.dValue[4] = 700.5; }},
        {"fixed feed", [](wxWindow* p) { Edit(p, 1027)->ChangeValue("99"); },
         [](tagGUIPackParams& e) { e.dValue[5] = 99; }},
        {"step", [](wxWindow* p) { dynamic_cast<wxSlider*>(p->FindWindow(1161))->SetValue(4); },
         [](tagGUIPackParams& e) { PackIntSlot(e, 0) = 4; }},
        {"fixed feed off", [](wxWindow* p) { Box(p, 1164)->SetValue(false); },
         [](tagGUIPackParams& e) { e.bFlag[0] = 0; }},
        {"animation off", [](wxWindow* p) { Box(p, 1275)->SetValue(true); },
         [](tagGUIPackParams& e) { e.bFlag[1] = 1; }},
    };
    for (const Case& c : cases) {
        CAnimSetting* page = OpenLoaded<CAnimSetting>(AnimKernelPack());
        c.change(page);
        page->OnOK();
        const tagGUIPackParams out = Stored(*page);
        tagGUIPackParams expected = AnimKernelPack();
        c.expect(expected);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(out.dValue[i], expected.dValue[i]) << c.what << " double " << i;
        EXPECT_EQ(PackIntSlot(out, 0), PackIntSlot(expected, 0)) << c.what;
        EXPECT_EQ(out.bFlag[0], expected.bFlag[0]) << c.what;
        EXPECT_EQ(out.bFlag[1], expected.bFlag[1]) << c.what;
        page->Destroy();
    }
}

TEST_F(AnimSettingFixture, RefusedIntervalsArePutBackWithTheirMessage) {
    struct Case {
        int edit;
        const char* typed;
        const char* shown; // what the edit holds afterwards
        int message;       // 0: accepted
    };
    const Case cases[] = {
        {1022, "0", "10.0000", 40069},    // first step: nothing before it, the next value comes back
        {1023, "-3", "1.0000", 40069},    // the previous value comes back
        {1025, "600", "500.0000", 40071}, // greater than the next step
        {1024, "5", "10.0000", 40070},    // smaller than the previous step
        {1024, "abc", "10.0000", 40069},  // no number reads as 0
        {1027, "0", "0.0000", 40069},     // the fixed feed has no neighbours
        {1024, "100", "100", 0},          // equal to the next step is in order
        {1023, "1", "1", 0},              // equal to the previous step too
    };
    for (const Case& c : cases) {
        errors.clear();
        CAnimSetting* page = OpenLoaded<CAnimSetting>(AnimKernelPack());
        Type(page, c.edit, c.typed);
        EXPECT_EQ(Edit(page, c.edit)->GetValue(), c.shown) << c.edit << " " << c.typed;
        if (c.message == 0) {
            EXPECT_TRUE(errors.empty()) << c.edit << " " << c.typed;
        } else {
            ASSERT_EQ(errors.size(), 1u) << c.edit << " " << c.typed;
            EXPECT_EQ(errors[0], c.message) << c.edit << " " << c.typed;
        }
        page->Destroy();
    }
}

TEST_F(AnimSettingFixture, FixedFeedSwitchDisablesItsEditAndStoresTheSwitchOnly) {
    CAnimSetting* page = OpenLoaded<CAnimSetting>(AnimKernelPack());
    Click(page, 1164);
    EXPECT_FALSE(Edit(page, 1027)->IsEnabled());
    Click(page, 1164);
    EXPECT_TRUE(Edit(page, 1027)->IsEnabled());
    Click(page, 1164);
    page->OnOK();
    const tagGUIPackParams out = Stored(*page);
    // The edit still shows the old feed; the switch tells the kernel to keep 0.
    EXPECT_EQ(out.bFlag[0], 0);
    EXPECT_EQ(Edit(page, 1027)->GetValue(), "250.0000");

    // A page that was never shown stores what it was loaded with.
    CAnimSetting unshown;
    tagGUIPackParams in = AnimKernelPack();
    in.bFlag[1] = 1;
    unshown.LoadFromPack(in);
    const tagGUIPackParams back = Stored(unshown);
    EXPECT_EQ(back.bFlag[1], 1);
    EXPECT_EQ(back.dValue[5], 250);
}

} // namespace
