// The view-size and machine-model pages: values read from the kernel at opening, written back and
// saved at their OK.
#include "SettingsPageFixture.h"

#include "simstudio/settings/KernelCalls.h"
#include "simstudio/settings/wx/VmSetting.h"

#include <wx/clrpicker.h>

#include <string>

namespace {

// Opens each page against a kernel held in plain fields, works its controls by numeric id and lets
// OnOK write back. The results are then compared in up to three places: the kernel's fields, the
// fixture's EnvValues and the text of the settings file. The order within a test matters: kernel
// fields and flag values are set before Open, because the page shows what it reads at that moment.
// Expected text is searched as a tag with its value, so "<MarkSize>14<" cannot match 140.
class VmKernel : public KernelCalls {
public:
    long guiGetSimSetting(long group, tagGUIPackParams* pack) override {
        // Any other group fails with -1 and leaves the pack untouched, so a page asking for the
        // wrong group would not show 14 and 3.
        if (group != 21) return -1;
        PackIntSlot(*pack, 0) = markSize;
        PackIntSlot(*pack, 1) = pointSize;
        return 0;
    }
    // Only positive sizes are taken, as the kernel does.
    long guiSetSimSetting(long group, tagGUIPackParams* pack, long) override {
        if (group != 21) return -1;
        // Each slot is tested on its own: a size of 0 or less is ignored while the other slot can
        // still change.
        if (PackIntSlot(*pack, 0) > 0) markSize = PackIntSlot(*pack, 0);
        if (PackIntSlot(*pack, 1) > 0) pointSize = PackIntSlot(*pack, 1);
        return 0;
    }
    bool GetVmSetting(int& allColCheck, int& replayCount) override {
        allColCheck = allCol;
        replayCount = static_cast<int>(count);
        return true;
    }
    bool GetVmReplay(int& on, long& maxReplayCount) override {
        on = replay;
        // This limit must agree with the 50 in ApplyVmSettings; the replay test expects a typed 75
        // to become 50.
        maxReplayCount = 50;
        return true;
    }
    void ApplyVmSettings(int allColCheck, int on, long replayCount) override {
        allCol = allColCheck;
        replay = on;
        // Traced: 75 gives 50, -3 gives 1 and 33 stays 33.
        count = replayCount > 50 ? 50 : replayCount < 0 ? 1 : replayCount;
        // Counted so that a test can tell one application per OK from several.
        ++applies;
    }
    long guiGetVmShowSetting(tagGUIPackParams* pack) override {
        *pack = show;
        return 0;
    }
    long guiSetVmShowSetting(tagGUIPackParams* pack) override {
        show = *pack;
        return 0;
    }
    // 14 and 3 differ from the page's defaults of 12 and 2, so values read from the kernel cannot
    // be confused with defaults.
    int32_t markSize = 14;
    int32_t pointSize = 3;
    int allCol = 1;
    int replay = 0;
    long count = 20;
    int applies = 0;
    tagGUIPackParams show{};
};

class VmSettingFixture : public SettingsPageFixture {
protected:
    void SetUp() override {
        SettingsPageFixture::SetUp();
        UseSettingsFile("vmsetting", values);
        // The environment gets a bare pointer to a fixture member, which lives as long as the test
        // body.
        GetSettingsPageEnv().envFile.kernel = &kernel;
    }

    VmKernel kernel;
    EnvValues values;
};

TEST_F(VmSettingFixture, ViewSizesGoToTheKernelAndTheFile) {
    CViewSizeSetting* page = Open(new CViewSizeSetting);
    EXPECT_EQ(Edit(page, 1022)->GetValue(), "14");
    EXPECT_EQ(Edit(page, 1023)->GetValue(), "3");
    Edit(page, 1022)->ChangeValue("abc"); // no number: the kernel keeps its mark size
    Edit(page, 1023)->ChangeValue("5");
    page->OnOK();
    EXPECT_EQ(kernel.markSize, 14);
    EXPECT_EQ(kernel.pointSize, 5);
    const std::string text = SettingsText();
    EXPECT_NE(text.find("<MarkSize>14<"), std::string::npos) << text;
    EXPECT_NE(text.find("<PointSize>5<"), std::string::npos) << text;
    page->OnDefaults();
    EXPECT_EQ(Edit(page, 1022)->GetValue(), "12");
    EXPECT_EQ(Edit(page, 1023)->GetValue(), "2");
    EXPECT_EQ(kernel.markSize, 14); // nothing applied before OK
}

TEST_F(VmSettingFixture, SizesAreTheLeadingIntegerOfTheTextSaturatedToItsRange) {
    const struct {
        // "4294967308" is 2^32 + 12: cutting it to 32 bits would give 12, so 2147483647 proves
        // saturation. Reading stops at the first character that is no digit, hence 1 for "1e30".
        // The negative number is refused and leaves 14.
        const char* typed;
        int32_t mark;
    } cases[] = {{"12.7", 12}, {"1e3", 1}, {"4294967308", 2147483647}, {"1e30", 1}, {"-99999999999", 14}};
    for (const auto& c : cases) {
        // Reset for each case, since the one before has changed it and the last case expects the
        // 14 to survive.
        kernel.markSize = 14;
        CViewSizeSetting* page = Open(new CViewSizeSetting);
        Edit(page, 1022)->ChangeValue(c.typed);
        page->OnOK();
        EXPECT_EQ(kernel.markSize, c.mark) << c.typed;
        page->Destroy();
    }
}

TEST_F(VmSettingFixture, ReplayCountIsPulledIntoItsRangeAndApplied) {
    // 0x2 ticks box 2338. 0x8 has no box here and must survive OK: ticking 2337 adds 0x1 and
    // clearing 2338 removes 0x2, which leaves 0x1 | 0x8.
    values.VmFlags = 0x2 | 0x8;
    CVmSetting* page = Open(new CVmSetting);
    EXPECT_FALSE(Box(page, 2337)->GetValue());
    EXPECT_TRUE(Box(page, 2338)->GetValue());
    EXPECT_TRUE(Box(page, 2407)->GetValue());
    EXPECT_FALSE(Box(page, 2578)->GetValue());
    EXPECT_EQ(Edit(page, 1022)->GetValue(), "20");
    Type(page, 1022, "75");
    EXPECT_EQ(Edit(page, 1022)->GetValue(), "50");
    Type(page, 1022, "0");
    EXPECT_EQ(Edit(page, 1022)->GetValue(), "1");
    Type(page, 1022, "33");
    EXPECT_EQ(Edit(page, 1022)->GetValue(), "33");
    Box(page, 2337)->SetValue(true);
    Box(page, 2338)->SetValue(false);
    Box(page, 2407)->SetValue(false);
    Box(page, 2578)->SetValue(true);
    page->OnOK();
    EXPECT_EQ(values.VmFlags, 0x1u | 0x8u);
    EXPECT_EQ(kernel.applies, 1);
    EXPECT_EQ(kernel.allCol, 0);
    EXPECT_EQ(kernel.replay, 1);
    EXPECT_EQ(kernel.count, 33);
    const std::string text = SettingsText();
    EXPECT_NE(text.find("<VmCopySTL>1<"), std::string::npos) << text;
    EXPECT_NE(text.find("<VmSaveRelPath>0<"), std::string::npos) << text;
    EXPECT_NE(text.find("<VmReplayCount>33<"), std::string::npos) << text;
}

TEST_F(VmSettingFixture, DisplayBitsAndColoursReachTheKernel) {
    values.VmOptionRender = 0x10 | 0x04 | 0x40 | 0x01;
    PackIntSlot(kernel.show, 1) = 1;
    // Two RGB triples: the first is saved as VmColColor, the second fills picker 1175 and is saved
    // as VmStrokeColor.
    const int16_t rgb[6] = {255, 0, 0, 10, 20, 30};
    std::copy(rgb, rgb + 6, kernel.show.bFlag);
    CVmShowSetting* page = Open(new CVmShowSetting);
    EXPECT_TRUE(Box(page, 2363)->GetValue());
    EXPECT_FALSE(Box(page, 2364)->GetValue());
    EXPECT_FALSE(page->FindWindow(2367)->IsShown());
    EXPECT_TRUE(Box(page, 1150)->GetValue());
    auto* stroke = dynamic_cast<wxColourPickerCtrl*>(page->FindWindow(1175));
    ASSERT_NE(stroke, nullptr);
    EXPECT_EQ(stroke->GetColour(), wxColour(10, 20, 30));
    // Boxes 2364 and 2366 together add 0x08 and 0x20 to the 0x10 that is already ticked.
    Box(page, 2364)->SetValue(true);
    Box(page, 2366)->SetValue(true);
    Box(page, 1150)->SetValue(false);
    stroke->SetColour(wxColour(1, 2, 3));
    page->OnOK();
    // 0x04 and 0x40 are not offered and go; the hidden 0x01 is carried.
    EXPECT_EQ(PackIntSlot(kernel.show, 0), 0x10 | 0x08 | 0x20 | 0x01);
    EXPECT_EQ(values.VmOptionRender, 0x10 | 0x08 | 0x20 | 0x01);
    EXPECT_EQ(PackIntSlot(kernel.show, 1), 0);
    // The first triple was not edited and must come back unchanged beside the new stroke colour.
    EXPECT_EQ(kernel.show.bFlag[0], 255);
    EXPECT_EQ(kernel.show.bFlag[3], 1);
    EXPECT_EQ(kernel.show.bFlag[5], 3);
    const std::string text = SettingsText();
    EXPECT_NE(text.find("<VmStrokeColor>1:2:3<"), std::string::npos) << text;
    EXPECT_NE(text.find("<VmColColor>255:0:0<"), std::string::npos) << text;
}

} // namespace
