// The machine-model motion replay's logic over a fake recording.
#include "simstudio/workui/VmReplayModel.h"

#include "VmDlgFakes.h"

#include <gtest/gtest.h>

using namespace vmfake;

namespace {

// Tests the position logic of a motion replay: Start refuses a recording that is too short, Open
// places the machine on the last state, and buttons, slider and arrow keys then move within the
// recorded range. The fake kernel logs each state it is told to show, and the host counts repaints
// and holds the mode flags. Close takes back what opening the replay set up.
class FakeReplayHost : public VmReplayHost {
public:
    int repaints = 0, forgets = 0, redraws = 0;
    // Bit 1 is there as an unrelated flag, so the closing test can see that just the replay flag
    // is removed.
    std::uint32_t mode = VmReplayModel::kReplayMode | 1;
    void RepaintMachineViews() override { ++repaints; }
    // Bits are cleared first and set afterwards, so a bit named in both ends up set.
    void ChangeModeFlags(std::uint32_t clear, std::uint32_t set) override { mode = (mode & ~clear) | set; }
    void ForgetReplay() override { ++forgets; }
    void RedrawViews() override { ++redraws; }
};

class VmReplayModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // States count from 0, so 41 of them make 40 the last position. The marks include both
        // ends.
        kernel.replayStates = 41;
        kernel.replayMarks = {0, 10, 25, 40};
    }
    FakeDlgKernel kernel;
    FakeReplayHost host;
    VmReplayModel model{kernel, host};
};

TEST_F(VmReplayModelTest, OpensOnTheLastStateWithTheMarks) {
    ASSERT_TRUE(model.Start());
    model.Open();
    EXPECT_EQ(model.LastState(), 40);
    EXPECT_EQ(model.Position(), 40);
    EXPECT_EQ(model.Marks(), (std::vector<long>{0, 10, 25, 40}));
    // Opening places the machine once, directly on the last state.
    EXPECT_EQ(kernel.replayPositions, std::vector<long>{40});
    EXPECT_EQ(model.PositionText(), L"40 / 40");
    EXPECT_EQ(host.repaints, 1);
}

TEST_F(VmReplayModelTest, FewerThanTwoStatesOpenNothing) {
    // With a single state there is nowhere to move, so one is refused just like none.
    for (long states : {0L, 1L}) {
        kernel.replayStates = states;
        EXPECT_FALSE(model.Start()) << states;
    }
}

TEST_F(VmReplayModelTest, ButtonsMoveToMarksAndBySteps) {
    // 2530 and 2535 go to the mark strictly before or after, so 25 leads to 10 and 40 even though
    // it is a mark itself. 2531 and 2534 move five states, 2532 and 2533 one. All stop at the
    // ends: 3 minus 5 gives 0, 38 plus 5 gives 40.
    const struct {
        long from;
        int button;
        long to;
    } cases[] = {
        {25, 2530, 10}, {25, 2535, 40}, {30, 2530, 25}, {0, 2530, 0},   {40, 2535, 40},
        {38, 2534, 40}, {38, 2531, 33}, {3, 2531, 0},   {0, 2532, 0},   {40, 2533, 40},
        {7, 2532, 6},   {7, 2533, 8},   {10, 2535, 25}, {11, 2530, 10},
    };
    model.Start();
    model.Open();
    for (const auto& c : cases) {
        model.GoTo(c.from);
        // Target only works out the destination; the position changes in OnButton.
        EXPECT_EQ(model.Target(c.button), c.to) << c.from << " " << c.button;
        model.OnButton(c.button);
        EXPECT_EQ(model.Position(), c.to);
        EXPECT_EQ(kernel.replayPositions.back(), c.to);
    }
}

TEST_F(VmReplayModelTest, WithoutMarksTheMarkButtonsGoToTheEnds) {
    // Cleared before Start, so the model never sees the marks from SetUp.
    kernel.replayMarks.clear();
    model.Start();
    model.Open();
    model.GoTo(17);
    EXPECT_EQ(model.Target(2530), 0);
    EXPECT_EQ(model.Target(2535), 40);
}

TEST_F(VmReplayModelTest, ArrowsSliderAndClosing) {
    model.Start();
    model.Open();
    model.OnSlider(12);
    EXPECT_EQ(model.PositionText(), L"12 / 40");
    model.OnArrowKey(true);
    EXPECT_EQ(model.Position(), 13);
    model.OnArrowKey(false);
    model.OnArrowKey(false);
    EXPECT_EQ(model.Position(), 11);
    // GoTo(0) moves from 11 and accounts for the one repaint expected; the step back from 0 must
    // add none.
    const int repaints = host.repaints;
    model.GoTo(0);
    model.OnButton(2532);
    EXPECT_EQ(host.repaints, repaints + 1) << "a step that goes nowhere places nothing";

    model.Close();
    EXPECT_EQ(host.mode, 1u);
    EXPECT_EQ(host.forgets, 1);
    EXPECT_EQ(kernel.axisLoads, 1) << "the model goes back to its posture from before the replay";
    EXPECT_EQ(host.redraws, 1);
}

} // namespace
