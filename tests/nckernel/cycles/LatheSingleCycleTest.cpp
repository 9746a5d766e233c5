// The four moves of the lathe single cycles worked out by hand: X words are diameters, program
// positions radii; the end point and the taper stay modal from block to block.

#include "LatheTestKernel.h"
#include "toolform/toolstock.h"
#include "../workactions/LatheBarRun.h"

#include "nckernel/cycles/LatheSingleCycle.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/motion/CycleHelpers.h"
#include "nckernel/views/HoleReport.h"
#include "nckernel/workactions/StockCutAlongMove.h"

#include <cmath>
#include <cwchar>
#include <string>

namespace {

using LatheSingleCycleTest = LatheKernelTest;
using lathetest::ExpectRecords;
using lathetest::Want;

// Start at X50 (radius 25) Z2: rapid to the depth, feed along Z, feed out to the start X, rapid
// back; the next block with only X cuts again at the new depth from the same Z.
TEST_F(LatheSingleCycleTest, TurningPassAndModalRepeat) {
    Run("G00 X50. Z2.\nM03 S1000\nG99 G90 X40. Z-20. F0.2\nX30.\nG00 X60.\nM30\n");
    const Want want = {{38, 25, 0, 2}, {5, 20, 0, 2},  {3, 20, 0, -20}, {3, 25, 0, -20}, {5, 25, 0, 2},
                       {38, 25, 0, 2}, {5, 15, 0, 2},  {3, 15, 0, -20}, {3, 25, 0, -20}, {5, 25, 0, 2}};
    ExpectRecords(CycleRecords(), want);
    EXPECT_NEAR(ProgramPosition()[0], 30.0, 1e-9) << "G00 X60. ends the cycle and moves normally";
    EXPECT_EQ(std::wcscmp(GetCycleStatusState().CycleName, L"G90"), 0);
}

// The single cycles turn, thread and face: their feeds are cycle moves but drill nothing, so the
// hole list stays empty.
TEST_F(LatheSingleCycleTest, TurningThreadingAndFacingRecordNoHole) {
    // The list takes a hole only from a move made with a tool.
    ASSERT_NE(MountTurningTool(WriteFile("lathe.tol", kRightHandOuterTool)), nullptr);
    for (const char* cycle : {"G90 X40. Z-20. F0.2", "G92 X48. Z-30. F1.5", "G94 X10. Z-2. F0.2"}) {
        ResetKernelHoleList();
        Run(std::string("G00 X60. Z5.\nM03 S500\nG99 ") + cycle + "\nG00 X70.\nM30\n");
        ASSERT_FALSE(CycleRecords().empty()) << cycle;
        tagHole* hole = nullptr;
        EXPECT_EQ(GetHoleListEntry(0, 0, nullptr, &hole), 0) << cycle;
        EXPECT_EQ(hole, nullptr) << cycle;
    }
    FreeKernelHoleList();
    GetToolChannel(0)->current.tool = nullptr;
}

// A taper I starts the pass I away from the end X; the taper stays for the next block and the
// variant programmed by R takes R instead.
TEST_F(LatheSingleCycleTest, TaperFromIOrR) {
    Run("G00 X50. Z2.\nG90 X40. Z-20. I-2. F0.2\nX36.\nM30\n");
    const Want want = {{38, 25, 0, 2}, {5, 18, 0, 2},  {3, 20, 0, -20}, {3, 25, 0, -20}, {5, 25, 0, 2},
                       {38, 25, 0, 2}, {5, 16, 0, 2},  {3, 18, 0, -20}, {3, 25, 0, -20}, {5, 25, 0, 2}};
    ExpectRecords(CycleRecords(), want);

    Run("G00 X50. Z2.\nG190 X40. Z-20. R-1. I-5. F0.2\nM30\n");
    const std::vector<lathetest::Record> r = CycleRecords();
    ASSERT_EQ(r.size(), 5u);
    EXPECT_NEAR(r[1].at[0], 19.0, 1e-9) << "R is the taper, I is not read";
}

// Facing: rapid along Z to the taper, feed across to X, feed back along Z, rapid to the start.
TEST_F(LatheSingleCycleTest, FacingPass) {
    Run("G00 X60. Z5.\nG94 X10. Z-2. K1. F0.2\nZ-4.\nM30\n");
    const Want want = {{40, 30, 0, 5}, {5, 30, 0, -1}, {3, 5, 0, -2}, {3, 5, 0, 5}, {5, 30, 0, 5},
                       {40, 30, 0, 5}, {5, 30, 0, -3}, {3, 5, 0, -4}, {3, 5, 0, 5}, {5, 30, 0, 5}};
    ExpectRecords(CycleRecords(), want);
}

// The thread passes of G92 and G76 are recorded with the lead per turn, also under feed per minute
// (where the feed applied is lead times speed).
TEST_F(LatheSingleCycleTest, ThreadPassesCarryTheLeadInBothFeedModes) {
    for (const char* mode : {"G98", "G99"}) {
        for (const char* cycle : {"G92 X48. Z-30. F1.5", "G76 X40. Z-30. P1 K1. D0.3 F1.5"}) {
            SCOPED_TRACE(std::string(mode) + " " + cycle);
            FreeThreadCutRecords();
            Run(std::string("G00 X50. Z5.\nM03 S500\n") + mode + " " + cycle + "\nM30\n");
            const auto& passes = GetThreadCutRecords(0);
            ASSERT_FALSE(passes.empty());
            for (const ThreadCutRecord& p : passes)
                EXPECT_NEAR(std::fabs(p.lead), 1.5, 1e-12) << p.lead;
        }
    }
    FreeThreadCutRecords();
}

// The feed in force on each thread cut: the lead per turn under feed per revolution, the lead times
// the spindle speed under feed per minute, also on a repeat block that carries no F.
std::vector<double> ThreadCutFeeds() {
    std::vector<double> feeds;
    double feed = -1.0;
    for (const lathetest::Record& r : lathetest::Records()) {
        if (r.kind == 61) feed = r.at[0];
        if (r.kind == 3 && r.threading != 0) feeds.push_back(feed);
    }
    return feeds;
}

TEST_F(LatheSingleCycleTest, ThreadCutRunsAtTheLeadPerTurnInBothFeedModes) {
    for (const char* mode : {"G98", "G99"}) {
        SCOPED_TRACE(mode);
        Run(std::string("G00 X50. Z5.\nM03 S500\n") + mode + " G01 F100.\nG00 X50.\nG92 X48. Z-30. F1.5\nX47.\n"
            "G00 X60.\nM30\n");
        const std::vector<double> feeds = ThreadCutFeeds();
        ASSERT_EQ(feeds.size(), 2u);
        for (double f : feeds)
            EXPECT_NEAR(f, 1.5 * 500, 1e-9);
        EXPECT_NEAR(GetNcInterpreterState().threadLead, 1.5, 1e-9);
    }
}

// A repeat block of the modal threading cycle cuts again also when it carries a new start angle Q:
// Q is data of the cycle, not a motion of its own.
TEST_F(LatheSingleCycleTest, RepeatBlockWithStartAngleCuts) {
    Run("G00 X50. Z5.\nM03 S500\nG99 G92 X48. Z-30. F1.5\nX47. Q180000\nM30\n");
    const Want want = {{39, 25, 0, 5}, {5, 24, 0, 5},   {3, 24, 0, -30},   {5, 25, 0, -30}, {5, 25, 0, 5},
                       {39, 25, 0, 5}, {5, 23.5, 0, 5}, {3, 23.5, 0, -30}, {5, 25, 0, -30}, {5, 25, 0, 5}};
    const std::vector<lathetest::Record> r = CycleRecords();
    ExpectRecords(r, want);
    ASSERT_EQ(r.size(), 10u);
    EXPECT_EQ(r[2].startAngle, 0.0);
    EXPECT_EQ(r[7].startAngle, 180.0);
}

// In incremental mode the end point is the word added to the start; a cycle with only Y still runs.
TEST_F(LatheSingleCycleTest, IncrementalEndPointAndYTrigger) {
    Run("G00 X50. Z2.\nG90 U-10. W-22. F0.2\nM30\n");
    const std::vector<lathetest::Record> r = CycleRecords();
    ASSERT_EQ(r.size(), 5u);
    EXPECT_NEAR(r[2].at[0], 20.0, 1e-9);
    EXPECT_NEAR(r[2].at[2], -20.0, 1e-9);

    Run("G00 X50. Z2.\nG90 X40. Z-20. F0.2\nY5.\nM30\n");
    const std::vector<lathetest::Record> y = CycleRecords();
    ASSERT_EQ(y.size(), 10u);
    EXPECT_NEAR(y[6].at[1], 5.0, 1e-9);
    EXPECT_NEAR(y[6].at[0], 20.0, 1e-9);
}

// A coordinate that no cycle block of the run has given yet ends the cycle where the tool stands
// along it: the tool stays at its Y3., and a first cycle without Z plunges at Z-5. instead of
// cutting along to Z0.
TEST_F(LatheSingleCycleTest, CoordinateNeverGivenStaysWhereTheToolIs) {
    const struct {
        const char* program;
        Want want;
    } cases[] = {
        {"G00 X50. Y3. Z2.\nG90 X40. Z-20. F0.2\nM30\n",
         {{38, 25, 3, 2}, {5, 20, 3, 2}, {3, 20, 3, -20}, {3, 25, 3, -20}, {5, 25, 3, 2}}},
        {"G00 X50. Z-5.\nG90 X40. F0.2\nM30\n",
         {{38, 25, 0, -5}, {5, 20, 0, -5}, {3, 20, 0, -5}, {3, 25, 0, -5}, {5, 25, 0, -5}}},
        {"G00 X60. Z5.\nG94 Z-2. F0.2\nM30\n",
         {{40, 30, 0, 5}, {5, 30, 0, -2}, {3, 30, 0, -2}, {3, 30, 0, 5}, {5, 30, 0, 5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        Run(c.program);
        ExpectRecords(CycleRecords(), c.want);
    }
}

// Threading: the thread move runs at the thread feed, given as feed per revolution; the start
// angle from Q is cleared after the cut.
TEST_F(LatheSingleCycleTest, ThreadCutAndStartAngle) {
    Run("G00 X50. Z5.\nM03 S500\nG99 G92 X48. Z-30. F1.5 Q725000\nM30\n");
    const Want want = {{39, 25, 0, 5}, {5, 24, 0, 5}, {3, 24, 0, -30}, {5, 25, 0, -30}, {5, 25, 0, 5}};
    const std::vector<lathetest::Record> r = CycleRecords();
    ExpectRecords(r, want);
    ASSERT_EQ(r.size(), 5u);
    // The flag is on from the marker to the thread move; the cut starts at 725 - 360 = 365 -> 5.
    for (size_t i = 0; i < r.size(); ++i)
        EXPECT_EQ(r[i].threading, i <= 2 ? 1 : 0) << "record " << i;
    EXPECT_EQ(r[2].startAngle, 5.0);
    EXPECT_EQ(r[1].startAngle, 0.0);
    ASSERT_FALSE(Feeds().empty());
    EXPECT_NEAR(Feeds().back(), 1.5 * 500, 1e-9);
    EXPECT_NEAR(GetNcInterpreterState().threadLead, 1.5, 1e-9);
    EXPECT_EQ(GetNcInterpreterState().threadShiftAngle, 0.0);
    EXPECT_EQ(GetNcInterpreterState().threadCuttingActive, 0);
}

// With the spindle stopped the thread is cut without a feed change.
TEST_F(LatheSingleCycleTest, ThreadWithStoppedSpindleKeepsTheFeed) {
    Run("G00 X50. Z5.\nG92 X48. Z-30.\nM30\n");
    ExpectRecords(CycleRecords(),
                  {{39, 25, 0, 5}, {5, 24, 0, 5}, {3, 24, 0, -30}, {5, 25, 0, -30}, {5, 25, 0, 5}});
    EXPECT_TRUE(Feeds().empty());
    EXPECT_EQ(GetNcInterpreterState().threadLead, 0.0);
}

// Q in thousandths of a degree: 720000 is 360 (not 0); without Q the cut starts at 0.
TEST_F(LatheSingleCycleTest, StartAngleOfQ) {
    const struct {
        const char* q;
        double angle;
    } cases[] = {{" Q720000", 360.0}, {" Q725000", 5.0}, {" Q90000", 90.0}, {"", 0.0}};
    for (const auto& c : cases) {
        Run(std::string("G00 X50. Z5.\nM03 S500\nG92 X48. Z-30. F1.5") + c.q + "\nM30\n");
        const std::vector<lathetest::Record> r = CycleRecords();
        ASSERT_EQ(r.size(), 5u) << c.q;
        EXPECT_EQ(r[2].startAngle, c.angle) << c.q;
    }
}

} // namespace
