// The machine model's motion record: interpolation between postures, the history of closed motions
// and its replay, and the settings object.
#include "nckernel/workactions/VmMotionHistory.h"

#include "machmodel/machmodel.h"
#include "nckernel/workactions/MachineModel.h"

#include <gtest/gtest.h>

namespace {

VmMotionRecord Posture(double x, double y = 0, int64_t steps = 0) {
    VmMotionRecord s;
    s.axes[0] = x;
    s.specAxes[3] = y;
    s.subdivisions = steps;
    return s;
}

class VmMotionHistoryTest : public ::testing::Test {
protected:
    void SetUp() override { GetVmReplaySettings() = VmReplaySettings{}; }
    void TearDown() override {
        GetVmReplaySettings() = VmReplaySettings{};
        vmlSetGeneralSetting(0);
        for (int s = 0; s < 4; ++s) {
            GetVmMotionHistory(s)->Clear();
            GetVmMotionHistory(s)->current = CVmMotion{};
        }
    }
};

TEST_F(VmMotionHistoryTest, InterpolationStepsFollowTheSummedChangeOrTheTargetsMinimum) {
    const struct {
        VmMotionRecord to;
        size_t steps;
    } cases[] = {
        {Posture(7, 5), 3},     // |7| + |5| = 12: trunc(12 / 5) + 1
        {Posture(7, 5, 8), 8},  // the target asks for more
        {Posture(0, 0), 1},     // no change still reaches the target
        {Posture(1e12), 10000}, // a far posture is capped
        {Posture(0, 0, 1u << 30), 10000},
    };
    for (const auto& c : cases) {
        std::vector<VmMotionRecord> out;
        InterpolateVmMotion(Posture(0), out, c.to);
        ASSERT_EQ(out.size(), c.steps);
        EXPECT_EQ(out.back().axes[0], c.to.axes[0]);
        EXPECT_EQ(out.back().subdivisions, 0);
        if (c.steps == 3) {
            EXPECT_NEAR(out[0].axes[0], 7.0 / 3, 1e-12);
            EXPECT_NEAR(out[1].specAxes[3], 10.0 / 3, 1e-12);
        }
    }
}

TEST_F(VmMotionHistoryTest, OnlyTheNewestMotionsOfABlockAreReplayed) {
    GetVmReplaySettings().replayCount = 3;
    CVmMotionHistory& h = *GetVmMotionHistory(0);
    for (int m = 0; m < 4; ++m) {
        h.current.start = Posture(m * 10);
        h.current.postures = {Posture(m * 10 + 5)};
        h.PushMotion(7, false);
    }
    ASSERT_EQ(h.motions.size(), 3u);
    EXPECT_EQ(h.motions.front().start.axes[0], 10);
    // Start, then 5 units = 2 steps per motion.
    EXPECT_EQ(h.BuildVmReplayList(), 1 + 3 * 2);
    EXPECT_EQ(h.replayIndex, (std::vector<int32_t>{0, 2, 4, 6}));
    EXPECT_EQ(h.replay.front().axes[0], 10);
    EXPECT_EQ(h.replay.back().axes[0], 35);
}

// The replay starts with the first motion's start and then holds every expanded posture: a motion
// that stays where it started still adds one posture, one 12 units long adds three, 4 units apart.
TEST_F(VmMotionHistoryTest, ReplayListExpandsEachStepFromTheStart) {
    const struct {
        double to;
        std::vector<double> replay;
    } cases[] = {{3.0, {3.0, 3.0}}, {15.0, {3.0, 7.0, 11.0, 15.0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        CVmMotionHistory& h = *GetVmMotionHistory(2);
        h.Clear();
        h.current.start = Posture(3.0);
        h.current.postures = {Posture(c.to)};
        h.PushMotion(4, false);
        ASSERT_EQ(h.BuildVmReplayList(), static_cast<long>(c.replay.size()));
        for (size_t k = 0; k < c.replay.size(); ++k) EXPECT_NEAR(h.replay[k].axes[0], c.replay[k], 1e-12) << k;
        EXPECT_EQ(h.replayIndex, (std::vector<int32_t>{0, static_cast<int32_t>(c.replay.size() - 1)}));
    }
    VmMotionRecord r = Posture(1.0, 2.0, 9);
    ClearVmMotionRecord(r);
    EXPECT_EQ(r.axes[0], 0.0);
    EXPECT_EQ(r.specAxes[3], 0.0);
    EXPECT_EQ(r.subdivisions, 0);
}

// Until the host sets a count, the history keeps the five newest motions.
TEST_F(VmMotionHistoryTest, TheHistoryKeepsFiveMotionsByDefault) {
    CVmMotionHistory& h = *GetVmMotionHistory(3);
    for (int m = 0; m < 7; ++m) {
        h.current.start = Posture(m);
        h.current.postures = {Posture(m + 1)};
        h.PushMotion(1, false);
    }
    ASSERT_EQ(h.motions.size(), 5u);
    EXPECT_EQ(h.motions.front().start.axes[0], 2.0);
}

TEST_F(VmMotionHistoryTest, ANewBlockRestartsFromTheLastPosture) {
    GetVmReplaySettings().replayCount = 5;
    CVmMotionHistory& h = *GetVmMotionHistory(1);
    h.current.postures = {Posture(1), Posture(2)};
    h.PushMotion(1, false);
    h.current.postures.clear();
    // Nothing recorded: the history restarts but nothing is closed.
    h.PushMotion(2, false);
    EXPECT_TRUE(h.motions.empty());
    EXPECT_EQ(h.restart.axes[0], 2);
    EXPECT_EQ(h.BuildVmReplayList(), 0);
    EXPECT_TRUE(h.replayIndex.empty());
}

TEST_F(VmMotionHistoryTest, SettingsApplyOnlyWhatTheMaskSelects) {
    CVmSettingParam p;
    const struct { long asked, stored; } counts[] = {{-5, 1}, {0, 1}, {80, 50}, {7, 7}};
    for (const auto& c : counts)
        EXPECT_EQ(p.SetReplayCount(c.asked), c.stored) << c.asked;
    p.SetReplay(1);
    p.SetAllColCheck(1);
    EXPECT_EQ(p.GetAllColCheck(), 0); // the applied value, not the pending one
    p.Apply(2);
    EXPECT_EQ(p.GetReplay(), 1);
    EXPECT_EQ(p.GetReplayCount(), 5) << "the count is not applied yet: still the default";
    EXPECT_EQ(p.GetAllColCheck(), 0);
    p.Apply(1 | 4);
    EXPECT_EQ(p.GetReplayCount(), 7);
    EXPECT_EQ(p.GetAllColCheck(), 1);
    EXPECT_EQ(p.GetMaxReplayCount(), 50);
    // The check is the model library's own setting: one changed there is what the object reports.
    EXPECT_EQ(vmlGetGeneralSetting() & 0x1, 0x1);
    vmlSetGeneralSetting(vmlGetGeneralSetting() & ~0x1L);
    EXPECT_EQ(p.GetAllColCheck(), 0);
}

// The all-components check is the library's bit that goes on past the first colliding pair; the
// bit beside it, which holds an axis at its stroke limit, is not the user's to switch here.
TEST_F(VmMotionHistoryTest, AllComponentsCheckSwitchesOnlyItsOwnBit) {
    const struct {
        long before;
        int16_t on;
        long after;
    } cases[] = {{0, 1, 0x1}, {0x2, 1, 0x3}, {0x3, 0, 0x2}, {0x1, 0, 0}, {0x6, 1, 0x7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " " << c.on);
        vmlSetGeneralSetting(c.before);
        CVmSettingParam p;
        EXPECT_EQ(p.GetAllColCheck(), (c.before & 0x1) != 0 ? 1 : 0);
        p.SetAllColCheck(c.on);
        p.Apply(1);
        EXPECT_EQ(vmlGetGeneralSetting(), c.after);
        EXPECT_EQ(p.GetAllColCheck(), c.on);
    }
    vmlSetGeneralSetting(0);
}

TEST_F(VmMotionHistoryTest, SwitchingTheReplayOffDropsOnlyTheCurrentModelsMotions) {
    for (int slot : {0, 1}) {
        CVmMotionHistory& h = *GetVmMotionHistory(slot);
        h.current.postures = {Posture(1)};
        h.PushMotion(1, false);
        ASSERT_EQ(h.motions.size(), 1u);
    }
    GetKernelMachineModel().slot = 1; // the model stands in slot 1
    CVmSettingParam p;
    p.SetReplay(0);
    p.Apply(2);
    GetKernelMachineModel().slot = -1;
    EXPECT_EQ(GetVmMotionHistory(0)->motions.size(), 1u);
    EXPECT_TRUE(GetVmMotionHistory(1)->motions.empty());
}

} // namespace
