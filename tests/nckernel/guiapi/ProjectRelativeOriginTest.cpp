// The relative-pick reference across a project load: emptied when the load starts, set again from
// the texts the project brought back when it ends.

#include "nckernel/GuiFiles.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/views/RelativePick.h"

#include "nckernel/guiapi/FrameTestSupport.h"
#include "nckernel/machinedef/MachineFileTestSupport.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace {

class ProjectRelativeOriginTest : public MachineFileTest {
protected:
    void TearDown() override {
        ClearRelativeOrigin();
        ResetCoordinateState();
        GetParamFields() = KernelParamFields{};
        ResetGuiSettings();
        MachineFileTest::TearDown();
    }
    // What the status section of the project hands back: the seven texts.
    static void RestoreTexts(const wchar_t* const (&texts)[kRelativePickTexts]) {
        RelativePickReference& r = GetRelativePickReference();
        for (int i = 0; i < kRelativePickTexts; ++i)
            std::wcsncpy(r.texts[i], texts[i], kRelativePickTextChars - 1);
    }
};

TEST_F(ProjectRelativeOriginTest, LoadStartsWithoutReferenceAndEndsWithTheSavedOne) {
    const double reference[3] = {4.0, 5.0, 6.0};
    const double none[3] = {};
    SetRelativeOrigin(0, 1, 1, reference, none);
    EXPECT_EQ(guiInitLoadPrj(), 0);
    const RelativePickReference& r = GetRelativePickReference();
    EXPECT_EQ(r.shown, 0);
    EXPECT_EQ(r.reference[0], 0.0);
    EXPECT_EQ(r.texts[0][0], L'\0');

    // The saved origin is kept as saved, whatever offsets the new project's channel has.
    GetCoordinateState().WorkOffset[0] = 500.0;
    RestoreTexts({L"1.5", L"-2.25", L"3", L"2", L"10", L"20", L"30"});
    EXPECT_EQ(guiTermLoadPrj(nullptr), 0);
    EXPECT_EQ(r.shown, 1);
    EXPECT_EQ(r.mode, 2);
    const double expectReference[3] = {1.5, -2.25, 3.0}, expectOrigin[3] = {10.0, 20.0, 30.0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.reference[i], expectReference[i]) << i;
        EXPECT_EQ(r.origin[i], expectOrigin[i]) << i;
    }
    EXPECT_STREQ(r.texts[4], L"10.000000") << "the texts are written again from the values";
}

TEST_F(ProjectRelativeOriginTest, AReferenceWithoutAllThreeCoordinatesIsNotRestored) {
    EXPECT_EQ(guiInitLoadPrj(), 0);
    RestoreTexts({L"1", L"2", L"", L"1", L"0", L"0", L"0"});
    EXPECT_EQ(guiTermLoadPrj(nullptr), 0);
    const RelativePickReference& r = GetRelativePickReference();
    EXPECT_EQ(r.shown, 0);
    EXPECT_EQ(r.mode, 0);
    EXPECT_EQ(r.reference[0], 0.0);
}

} // namespace
