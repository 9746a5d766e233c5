// The relative-coordinates dialog's model: what it reads from the kernel, which controls it enables,
// the per-axis taking of an origin and what it stores on OK.
#include "simstudio/analysis/RelCoordModel.h"

#include "CalcFakes.h"

#include <gtest/gtest.h>

namespace rel_coord_test {

using namespace calcfake;
using namespace relcoord_ids;

// One kernel state and what the dialog shows for it. Mode 2 has no radio of its own: it appears as
// kMode1 and kMode2 checked together, so mode1 is true for kernel modes 1 and 2.
struct OpenCase {
    int on, mode;
    bool mode0, mode1, mode2, mode2Enabled;
};

class RelCoordOpening : public ::testing::TestWithParam<OpenCase> {};

TEST_P(RelCoordOpening, ShowsTheKernelsState) {
    const OpenCase& c = GetParam();
    FakeRelKernel kernel;
    kernel.on = c.on;
    kernel.mode = c.mode;
    kernel.origin[0] = 1.5;
    // Rounded to four decimals this is a negative zero, and the edit must read 0.0000 without a
    // minus sign.
    kernel.origin[1] = -0.00001;
    kernel.origin[2] = 30;
    CalcFakeControls view;
    CRelativeCoordModel model(kernel, view);
    model.OnInitDialog();
    EXPECT_EQ(view.Checked(kEnable), c.on == 1);
    EXPECT_EQ(view.Checked(kMode0), c.mode0);
    EXPECT_EQ(view.Checked(kMode1), c.mode1);
    EXPECT_EQ(view.Checked(kMode2), c.mode2);
    EXPECT_EQ(view.Enabled(kMode2), c.mode2Enabled);
    EXPECT_EQ(view.Text(kOriginX), L"1.5000");
    EXPECT_EQ(view.Text(kOriginY), L"0.0000");
    EXPECT_EQ(view.Text(kOriginZ), L"30.0000");
    // These controls follow the switch alone. kMode2 also needs kMode1 checked, so it has its own
    // column in the case table.
    for (int id : {kTakePick, kTakeCurrent, kZero, kAxisX, kAxisY, kAxisZ, kGroup, kMode0, kMode1, kOriginX})
        EXPECT_EQ(view.Enabled(id), c.on == 1) << id;
    // Read-only even with the switch on, because no axis box is ticked when the dialog opens.
    EXPECT_TRUE(view.ReadOnly(kOriginX));
}

INSTANTIATE_TEST_SUITE_P(States, RelCoordOpening,
                         ::testing::Values(OpenCase{1, 0, true, false, false, false},
                                           OpenCase{1, 1, false, true, false, true},
                                           OpenCase{1, 2, false, true, true, true},
                                           OpenCase{0, 2, false, true, true, false}));

class RelCoord : public ::testing::Test {
protected:
    // The kernel's state has to be set before OnInitDialog, which is where the model reads it.
    void Open(int on = 1, int mode = 0) {
        kernel.on = on;
        kernel.mode = mode;
        model.OnInitDialog();
    }
    // The user ticks an axis box: the toolkit changes the check, then the command arrives.
    void Tick(int id) {
        // The check is turned before the command, since the model reads the box's new state while
        // it handles the command.
        view.SetChecked(id, !view.Checked(id));
        model.OnCommand(id);
    }
    FakeRelKernel kernel;
    CalcFakeControls view;
    // Declared after kernel and view because members are built in declaration order and the model
    // is given both. The 3 sets the decimals, so zero reads 0.000 here and not 0.0000.
    CRelativeCoordModel model{kernel, view, 3};
};

// A taken origin is the picked point less the standard point: X is 10 - 1 = 9 and Z is 30 - 3 =
// 27. Y has no tick and keeps its text.
TEST_F(RelCoord, TakingNeedsTheAxisBoxWhichIsClearedAfterwards) {
    Open();
    kernel.hasPick = true;
    kernel.pick = {10, 20, 30};
    kernel.standard = {1, 2, 3};
    model.OnCommand(kTakePick);
    EXPECT_EQ(view.Text(kOriginX), L"0.000");
    Tick(kAxisX);
    EXPECT_FALSE(view.ReadOnly(kOriginX));
    Tick(kAxisZ);
    model.OnCommand(kTakePick);
    EXPECT_EQ(view.Text(kOriginX), L"9.000");
    EXPECT_EQ(view.Text(kOriginY), L"0.000");
    EXPECT_EQ(view.Text(kOriginZ), L"27.000");
    EXPECT_FALSE(view.Checked(kAxisX));
    EXPECT_TRUE(view.ReadOnly(kOriginX));
    // A second take changes nothing until a box is set again.
    kernel.pick = {50, 50, 50};
    model.OnCommand(kTakePick);
    EXPECT_EQ(view.Text(kOriginX), L"9.000");
}

// Without a picked point the take leaves both the text and the tick alone, so kZero can still act
// on Y without a second tick.
TEST_F(RelCoord, NoPickedPointLeavesTheEdits) {
    Open();
    Tick(kAxisY);
    view.SetText(kOriginY, L"4.5");
    model.OnCommand(kTakePick);
    EXPECT_EQ(view.Text(kOriginY), L"4.5");
    EXPECT_TRUE(view.Checked(kAxisY));
    model.OnCommand(kZero);
    EXPECT_EQ(view.Text(kOriginY), L"0.000");
}

// Each expected text is the current position plus the mode asked for, 100 + 2, 200 + 1 and 300 +
// 0, so a wrong mode would show in the edit as well as in curModes.
TEST_F(RelCoord, CurrentPositionUsesTheModeTheRadiosShow) {
    Open(1, 2);
    kernel.current = {100, 200, 300};
    Tick(kAxisX);
    model.OnCommand(kTakeCurrent);
    EXPECT_EQ(view.Text(kOriginX), L"102.000");
    // No command follows this change: the model must read the controls at the moment of the take.
    // kMode1 is still checked, which makes the mode 1.
    view.SetChecked(kMode2, false);
    Tick(kAxisY);
    model.OnCommand(kTakeCurrent);
    EXPECT_EQ(view.Text(kOriginY), L"201.000");
    view.SetChecked(kMode1, false);
    view.SetChecked(kMode0, true);
    model.OnCommand(kMode0);
    EXPECT_FALSE(view.Enabled(kMode2));
    Tick(kAxisZ);
    model.OnCommand(kTakeCurrent);
    EXPECT_EQ(view.Text(kOriginZ), L"300.000");
    EXPECT_EQ(kernel.curModes, (std::vector<long>{2, 1, 0}));
}

TEST_F(RelCoord, SwitchingOffDisablesAllButTheSwitch) {
    Open(1, 1);
    Tick(kAxisX);
    Tick(kEnable);
    for (int id : {kTakePick, kTakeCurrent, kZero, kAxisX, kAxisY, kAxisZ, kGroup, kMode0, kMode1, kMode2, kOriginX,
                   kOriginY, kOriginZ})
        EXPECT_FALSE(view.Enabled(id)) << id;
    EXPECT_TRUE(view.Enabled(kEnable));
    EXPECT_FALSE(view.Checked(kAxisX));
    EXPECT_TRUE(view.ReadOnly(kOriginX));
    // The mode checks survive switching off, so kMode2 is enabled again at once because kMode1 is
    // still checked.
    Tick(kEnable);
    EXPECT_TRUE(view.Enabled(kMode2));
}

// The controls are changed without any command, so OnOK has to read them all itself. kMode1 with
// kMode2 is stored as mode 2, and text that is no number is stored as 0.
TEST_F(RelCoord, OkStoresTypedValuesAndTheMode) {
    Open(0, 0);
    view.SetChecked(kEnable, true);
    view.SetChecked(kMode0, false);
    view.SetChecked(kMode1, true);
    view.SetChecked(kMode2, true);
    view.SetText(kOriginX, L"12.25");
    view.SetText(kOriginY, L"abc");
    view.SetText(kOriginZ, L"-3");
    model.OnOK();
    EXPECT_EQ(kernel.stores, 1);
    EXPECT_EQ(kernel.on, 1);
    EXPECT_EQ(kernel.mode, 2);
    EXPECT_EQ(kernel.origin[0], 12.25);
    EXPECT_EQ(kernel.origin[1], 0.0);
    EXPECT_EQ(kernel.origin[2], -3.0);
}

} // namespace rel_coord_test
