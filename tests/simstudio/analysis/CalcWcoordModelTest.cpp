// The work-coordinate calculator's model: the current coordinate and the target list it shows, the
// transform it asks the kernel for and what OK hands over.
#include "simstudio/analysis/CalcWcoordModel.h"

#include "CalcFakes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace calc_wcoord_test {

using namespace calcfake;
using namespace calcwcoord_ids;

class CalcWcoord : public ::testing::Test {
protected:
    // A test must fill kernel.names before calling this, because OnInitDialog builds the target
    // list from them. Slot 0 is the channel, slot 1 the current index and dValueEx the origin;
    // SetCurrent has to come first as the dialog shows what it was given.
    void Open(long current) {
        auto pack = std::make_unique<tagGUIPackParams>();
        std::memset(pack.get(), 0, sizeof *pack);
        PackIntSlot(*pack, 0) = 1;
        PackIntSlot(*pack, 1) = current;
        pack->dValueEx[0] = 10;
        pack->dValueEx[1] = 20;
        pack->dValueEx[2] = -5;
        model.SetCurrent(*pack);
        model.OnInitDialog();
    }
    // The kernel and the view are declared before the model because it is built on them and keeps
    // using both; members are destroyed in reverse order, so the model goes first.
    FakeWcoordKernel kernel;
    CalcFakeControls view;
    CCalcWcoordModel model{kernel, view};
};

TEST_F(CalcWcoord, OpeningShowsTheCurrentCoordinateAndListsTargetsButIndexZero) {
    kernel.names = {{0, L"Machine"}, {1, L"G54"}, {2, L"G55"}, {7, L"G59"}};
    Open(2);
    EXPECT_EQ(model.Channel(), 1);
    EXPECT_EQ(view.Text(kCurrentName), L"G55");
    EXPECT_EQ(view.Text(kCurrentX), L"10.0000");
    EXPECT_EQ(view.Text(kCurrentZ), L"-5.0000");
    ASSERT_EQ(view.targets.size(), 3u);
    EXPECT_EQ(view.targets[0], (std::pair<std::wstring, long>{L"G54", 1}));
    EXPECT_EQ(view.targets[2], (std::pair<std::wstring, long>{L"G59", 7}));
    // This is the coordinate index, not the list position: G55 is entry 1 but carries index 2.
    EXPECT_EQ(view.SelectedTarget(), 2);
    // The loop relies on the ids from kRotation1 to kResultZ being consecutive.
    for (int id = kRotation1; id <= kResultZ; ++id)
        EXPECT_EQ(view.Text(id), L"0.0000") << id;
}

TEST_F(CalcWcoord, UnknownCurrentIndexSelectsTheFirstEntry) {
    kernel.names = {{3, L"A"}, {4, L"B"}};
    Open(9);
    // Index 9 is not in the list, so entry 0 is selected, and that one carries index 3.
    EXPECT_EQ(view.SelectedTarget(), 3);
}

TEST_F(CalcWcoord, CalculateGivesTheTransformedSum) {
    kernel.names = {{1, L"G54"}};
    Open(1);
    model.OnCalculate();
    // All zero and no turn: the current origin.
    EXPECT_EQ(view.Text(kResultX), L"10.0000");
    EXPECT_EQ(view.Text(kResultY), L"20.0000");
    EXPECT_EQ(view.Text(kResultZ), L"-5.0000");
    view.SetText(kRotation1, L"90");
    view.SetText(kOffsetX, L"1");
    // Text that is not a number counts as 0, so the sum is (10+1, 20+0, -5) and the quarter turn
    // makes it (-20, 11, -5).
    view.SetText(kOffsetY, L"x");
    model.OnCalculate();
    EXPECT_EQ(kernel.lastRotary.x, 90);
    EXPECT_EQ(kernel.lastOffset.y, 0);
    EXPECT_EQ(view.Text(kResultX), L"-20.0000");
    EXPECT_EQ(view.Text(kResultY), L"11.0000");
}

TEST_F(CalcWcoord, OkHandsOverWhatTheEditsShowAndTheChosenTarget) {
    kernel.names = {{1, L"G54"}, {2, L"G55"}};
    Open(1);
    // The results are typed in without a calculation, which proves that OnOK reads the edits and
    // not a value kept from OnCalculate.
    view.SetText(kResultX, L"1.5");
    view.SetText(kResultY, L"2.5");
    view.SetText(kResultZ, L"3.5");
    model.TakePoint(kRotationButton, {0, 45, 90});
    EXPECT_EQ(view.Text(kRotation2), L"45.0000");
    model.TakePoint(kOffsetButton, {7, 8, 9});
    EXPECT_EQ(view.Text(kOffsetZ), L"9.0000");
    view.SelectTarget(1);
    model.OnOK();
    EXPECT_EQ(model.ChosenIndex(), 2);
    EXPECT_EQ(model.ResultPoint().x, 1.5);
    EXPECT_EQ(model.ResultPoint().z, 3.5);
    EXPECT_EQ(model.RotationValues()[1], 45);
    EXPECT_EQ(model.RotationValues()[2], 90);
}

TEST_F(CalcWcoord, AKernelThatNeverEndsTheWalkIsBoundedByTheTable) {
    struct Endless : FakeWcoordKernel {
        // Once started, the walk returns index 1 forever. The model must stop by count, and the
        // repeated index fills the list up to kCoordLimit.
        long guiGetNextCoord(long, long index) override { return index < 0 ? 1 : index; }
    } endless;
    CalcFakeControls controls;
    CCalcWcoordModel bounded(endless, controls);
    bounded.OnInitDialog();
    EXPECT_EQ(controls.targets.size(), static_cast<std::size_t>(kCoordLimit));
}

} // namespace calc_wcoord_test
