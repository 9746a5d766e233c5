// The time display page and the revolved-solid tolerance dialog.
#include "SettingsPageFixture.h"

#include "simstudio/settings/KernelCalls.h"
#include "simstudio/settings/wx/SimSetting.h"
#include "simstudio/settings/wx/TimeDisplaySetting.h"

#include <wx/choice.h>

#include <string>

namespace {

// Holds the time display mode for the page under test and counts the refreshes the page asks for.
// The fixture connects this kernel and a settings file to the page environment before a page is
// opened; the page reads the mode when it opens, and OnOK sends it to both. The tolerance dialog
// is tested on its own and uses neither.
class TimeKernel : public KernelCalls {
public:
    long guiGetTimeSetting(TimeDisp* param) override {
        param->mode = mode;
        return 0;
    }
    long guiSetTimeSetting(TimeDisp* param) override {
        mode = param->mode;
        return 0;
    }
    void guiUpdateNcStat() override { ++updates; }
    // Mode 3 is the last of the four entries, so the first check cannot pass on a list left at its
    // first entry.
    int32_t mode = 3;
    int updates = 0;
};

class TimeDisplayFixture : public SettingsPageFixture {
protected:
    void SetUp() override {
        SettingsPageFixture::SetUp();
        UseSettingsFile("timedisplay", values);
        GetSettingsPageEnv().envFile.kernel = &kernel;
    }
    TimeKernel kernel;
    EnvValues values;
};

TEST_F(TimeDisplayFixture, ModeGoesToTheKernelAndTheFile) {
    auto* page = Open(new CTimeDisplaySetting);
    auto* modes = dynamic_cast<wxChoice*>(page->FindWindow(2595));
    ASSERT_NE(modes, nullptr);
    EXPECT_EQ(modes->GetCount(), 4u);
    // The list position is the mode number itself, counted from 0.
    EXPECT_EQ(modes->GetSelection(), 3);
    EXPECT_EQ(modes->GetString(1), SettingsString(20669));
    // OK without a change still writes the file and refreshes the display, which is why two
    // presses give two updates.
    page->OnOK();
    EXPECT_NE(SettingsText().find("<TimeDisplay>3<"), std::string::npos) << SettingsText();
    modes->SetSelection(0);
    page->OnOK();
    EXPECT_EQ(kernel.mode, 0);
    EXPECT_EQ(kernel.updates, 2);
    EXPECT_NE(SettingsText().find("<TimeDisplay>0<"), std::string::npos) << SettingsText();
}

TEST_F(TimeDisplayFixture, ToleranceIsShownTrimmedAndKeptAtLeastOneHundredth) {
    struct Case {
        double value;
        const char* shown;
    };
    // Trimming leaves at least one decimal, so 1.0 does not become "1". The initial 0.0 is shown
    // as it is; the lower limit is seen only on typed values.
    for (const Case& c : {Case{0.05, "0.05"}, Case{1.0, "1.0"}, Case{0.0, "0.0"}}) {
        CTolerance dialog(frame, true, c.value);
        EXPECT_EQ(Edit(&dialog, 1022)->GetValue(), c.shown) << c.value;
    }
    CTolerance dialog(frame, false, 0.5);
    EXPECT_FALSE(Edit(&dialog, 1022)->IsEnabled());
    // The field follows the on/off box, so the box has to be ticked before a value can be typed.
    Click(&dialog, 2459);
    EXPECT_TRUE(Edit(&dialog, 1022)->IsEnabled());
    // 0.001 is under the limit and is raised to 0.01, in the field as well. The 0.02 typed next is
    // above it and stays.
    Type(&dialog, 1022, "0.001");
    EXPECT_EQ(Edit(&dialog, 1022)->GetValue(), "0.01");
    Type(&dialog, 1022, "0.02");
    EXPECT_EQ(Edit(&dialog, 1022)->GetValue(), "0.02");
    EXPECT_TRUE(dialog.IsOn());
    EXPECT_EQ(dialog.GetValue(), 0.02);
}

} // namespace
