// Return modes beyond G98 and G99, the repeat and memorize settings, the stepped cycles of the
// "tosnuc" definitions and the peck accounting of face and side drilling machines.

#include "DrillTestKernel.h"

#include "nckernel/motion/CycleHelpers.h"

namespace {

using drilltest::AddHole;
using drilltest::ExpectCycleMoves;
using drilltest::WantMoves;

using DrillCycleModesTest = DrillKernelTest;

// G295 stores the S point of Z and leaves Z unmoved; in S point mode (G296) each hole goes back to
// the R level and then to the S point. G297 switches to the machine zero and, given again, back.
TEST_F(DrillCycleModesTest, SPointAndMachineZeroReturns) {
    Run("G90 G00 X0 Y0 Z50.\n"
        "G295 Z60. X5.\n"
        "G296 G81 X10. Y10. Z-5. R2. F100\n"
        "G297 X20.\n"
        "G297 X30.\n"
        "G80\n"
        "M30\n");
    EXPECT_EQ(GetDrillCycleState().sPointDefined[2], 1);
    EXPECT_EQ(GetDrillCycleState().sPoint[2], 60.0);
    const double zero = GetReferencePointInWork(58);
    WantMoves want;
    AddHole(want, 29, 10, 10, 50, 60);
    AddHole(want, 29, 20, 10, 60, zero);
    AddHole(want, 29, 30, 10, zero, 60);
    ExpectCycleMoves(CycleMoves(), want);
    // The block of G295 moved nothing.
    EXPECT_EQ(drilltest::Moves()[1].at[0], 10.0);
    EXPECT_EQ(CountMessages(-2087), 0);
}

// An axis without an S point returns to 0 with message -2087.
TEST_F(DrillCycleModesTest, MissingSPointIsZero) {
    Run("G90 G00 X0 Y0 Z50.\nG296 G81 X10. Y10. Z-5. R2. F100\nG80\nM30\n");
    WantMoves want;
    AddHole(want, 29, 10, 10, 50, 0);
    ExpectCycleMoves(CycleMoves(), want);
    EXPECT_EQ(CountMessages(-2087), 1);
}

// L0 positions only in memory mode 1 (MEMORIZE_CYCLE L0, also the default); in mode 0 it drills once;
// with L0NOXY or POSONLY a block without a position drills nothing.
TEST_F(DrillCycleModesTest, RepeatAndMemorizeSettings) {
    struct Case {
        const char* words;
        int memory, execution;
        WantMoves want;
    };
    WantMoves once;
    AddHole(once, 29, 10, 10, 50, 50);
    const Case cases[] = {
        {"X10. Y10. Z-5. R2. L0", 1, 1, {{5, 10, 10, 50}}},
        {"X10. Y10. Z-5. R2. L0", 0, 1, once},
        {"X10. Y10. Z-5. R2. K0", 2, 1, {{5, 10, 10, 50}}},
        {"X10. Y10. Z-5. R2. K0", 0, 1, {}},
        {"Z-5. R2.", 4, 1, {}},
        {"Z-5. R2.", 0, 2, {}},
        {"X10. Y10. Z-5. R2.", 4, 2, once},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.words << " " << c.memory << " " << c.execution);
        GetNcMachineSettings().cycleMemoryMode = c.memory;
        GetNcMachineSettings().cycleExecutionMode = c.execution;
        Run(std::string("G90 G00 X0 Y0 Z50.\nG98 G81 ") + c.words + " F100\nG80\nM30\n");
        ExpectCycleMoves(CycleMoves(), c.want);
    }
}

// MEMORIZE_CYCLE (G280) makes the cycle block position only; the next block drills.
TEST_F(DrillCycleModesTest, MemorizedCycleDrillsFromTheNextBlock) {
    Run("G90 G00 X0 Y0 Z50.\nG98 G280 G81 X10. Y10. Z-5. R2. F100\nX20.\nG80\nM30\n");
    WantMoves want = {{5, 10, 10, 50}};
    AddHole(want, 29, 20, 10, 50, 50);
    ExpectCycleMoves(CycleMoves(), want);
}

// With the "ijk" option the fine boring's I, J and K are neither positions nor a repeat count.
TEST_F(DrillCycleModesTest, FineBoringOptionDropsIJK) {
    struct Case {
        const char* code;
        size_t holes;
    };
    for (const Case& c : {Case{"G76", 3}, Case{"G276", 1}}) {
        SCOPED_TRACE(c.code);
        Run(std::string("G90 G00 X0 Y0 Z50.\nG98 ") + c.code + " X10. Y10. Z-5. R2. K3 Q1. F100\nG80\nM30\n");
        EXPECT_EQ(CycleMoves().size(), 6 * c.holes);
    }
}

// Two-stage drilling: a feed to the level K, a feed to the bottom; with a peck Q the pecks of both
// stages are accounted: 2 x (5 + 7 + 9) = 42 of rapid travel for Q2 over two stages of 5.
TEST_F(DrillCycleModesTest, TwoStageCycle) {
    Run("G90 G00 X0 Y0 Z50.\nG98 G77 X10. Y10. Z-8. R2. K-3. F100\nG80\nM30\n");
    const WantMoves want = {{5, 10, 10, 50}, {48, 10, 10, 50}, {5, 10, 10, 2}, {3, 10, 10, -3},
                            {3, 10, 10, -8}, {5, 10, 10, 2},   {5, 10, 10, 50}};
    ExpectCycleMoves(CycleMoves(), want);
    const double rapid = GetMoveTotals().rapidLength;
    Run("G90 G00 X0 Y0 Z50.\nG98 G77 X10. Y10. Z-8. R2. K-3. Q2. F100\nG80\nM30\n");
    ExpectCycleMoves(CycleMoves(), want);
    EXPECT_NEAR(GetMoveTotals().rapidLength - rapid, 42.0, 1e-9);
}

// Diminishing pecks of 4, 3, 2, 1 reach the depth 10: three retractions from 4, 7 and 9, 40 of rapid
// travel. Depth 12 cannot be reached that way: the pecks stop shrinking at 1 (4 3 2 1 1 1), and
// five retractions add 2 x (4 + 7 + 9 + 10 + 11) = 82.
TEST_F(DrillCycleModesTest, DiminishingPecks) {
    struct Case {
        const char* bottom;
        double rapid;
    };
    for (const Case& c : {Case{"Z-8.", 40.0}, Case{"Z-10.", 82.0}}) {
        SCOPED_TRACE(c.bottom);
        Run(std::string("G90 G00 X0 Y0 Z50.\nG98 G78 X10. Y10. R2. K1. F100 ") + c.bottom + "\nG80\nM30\n");
        const double rapid = GetMoveTotals().rapidLength;
        ASSERT_EQ(CycleMoves().size(), 6u);
        Run(std::string("G90 G00 X0 Y0 Z50.\nG98 G78 X10. Y10. R2. K1. Q4. F100 ") + c.bottom + "\nG80\nM30\n");
        EXPECT_NEAR(GetMoveTotals().rapidLength - rapid, c.rapid, 1e-9);
    }
}

// The pecks stop shrinking at the g-th peck whether or not the decimal values are exact in binary:
// Q5. K2. over a depth of 20 and Q0.5 K0.2 over 2 both have (2q + k) / 2k = 3, so g = 2 and the
// pecks are 5 3 1 1 ... (0.5 0.3 0.1 0.1 ...); thirteen retractions each, from 5, 8, 9, ..., 19.
TEST_F(DrillCycleModesTest, DiminishingPecksOfDecimalValues) {
    struct Case {
        const char* words; // K and the bottom
        const char* q;
        double rapid;
    };
    for (const Case& c : {Case{"K2. Z-18.", "Q5.", 334.0}, Case{"K0.2 Z0.", "Q0.5", 33.4}}) {
        SCOPED_TRACE(c.q);
        const std::string block = std::string("G90 G00 X0 Y0 Z50.\nG98 G78 X10. Y10. R2. F100 ") + c.words;
        Run(block + "\nG80\nM30\n");
        const double rapid = GetMoveTotals().rapidLength;
        Run(block + " " + c.q + "\nG80\nM30\n");
        EXPECT_NEAR(GetMoveTotals().rapidLength - rapid, c.rapid, 1e-9);
    }
}

// The stepped back boring feeds past the bottom by the shift Q, away from the R level, and returns
// to the R level.
TEST_F(DrillCycleModesTest, SteppedBackBoringShiftsPastTheBottom) {
    Run("G90 G00 X0 Y0 Z50.\nG98 G187 X10. Y10. Z-5. R-20. Q1. F100\nG80\nM30\n");
    const WantMoves want = {{5, 10, 10, 50}, {35, 10, 10, 50}, {5, 10, 10, -20}, {3, 10, 10, -5},
                            {3, 10, 10, -4}, {5, 10, 10, -20}, {5, 10, 10, 50}};
    ExpectCycleMoves(CycleMoves(), want);
}

// Multi-stage boring: feed, rapid gap, feed, rapid gap, feed through the levels I, K, J, Q to Z.
// Without the option the definition bores nothing.
TEST_F(DrillCycleModesTest, MultiStageBoring) {
    Run("G90 G00 X0 Y0 Z50.\nG98 G186 X10. Y10. I-1. K-3. J-5. Q-7. Z-10. R2. F100\nG80\nM30\n");
    const WantMoves want = {{5, 10, 10, 50}, {94, 10, 10, 50}, {5, 10, 10, 2}, {3, 10, 10, -1},
                            {5, 10, 10, -3}, {3, 10, 10, -5},  {5, 10, 10, -7}, {3, 10, 10, -10},
                            {5, 10, 10, 2},  {5, 10, 10, 50}};
    ExpectCycleMoves(CycleMoves(), want);

    Run("G90 G00 X0 Y0 Z50.\nG185 X10. Y10. I-1. K-3. J-5. Q-7. Z-10. R2. F100\nM30\n");
    EXPECT_TRUE(CycleMoves().empty());
}

// Face and side drilling pecks: W10 I3 K2 A0.5 makes five pecks with 4 x (6 + 3 x 2) - 4 x 0.5 = 46
// of extra rapid travel and 4 x 0.5 = 2 of extra feed; X and W together are refused.
TEST_F(DrillCycleModesTest, FaceDrillingPeckAccounting) {
    Run("G90 G00 X0 Y0 Z50.\nM30\n");
    const MoveTotals base = GetMoveTotals();
    Run("G90 G00 X0 Y0 Z50.\nG79 W10. I3. K2. A0.5\nG80\nM30\n");
    EXPECT_NEAR(GetMoveTotals().rapidLength - base.rapidLength, 46.0, 1e-9);
    EXPECT_NEAR(GetMoveTotals().cuttingLength - base.cuttingLength, 2.0, 1e-9);
    EXPECT_EQ(CountMessages(-2059), 0);
    Run("G90 G00 X0 Y0 Z50.\nG79 X10. W10. I3.\nG80\nM30\n");
    EXPECT_EQ(CountMessages(-2059), 1);
    Run("G90 G00 X0 Y0 Z50.\nG79 W10.\nG80\nM30\n");
    EXPECT_EQ(CountMessages(-2058), 1);
}

} // namespace

namespace {

using DrillCycleTurningTest = DrillKernelTest;

// Face drilling of a turning machine: R is a distance below the start, the bottom is the Z word or
// W below the R level; the pecks of Q2 over the depth 14 are accounted (clearance 1.0): six
// retractions, 4 x (1 + ... + 6) - 6 = 78 of rapid travel and 6 of feed.
TEST_F(DrillCycleTurningTest, FaceDrilling) {
    Run("G90 G00 X0 Y0 Z5.\nG283 Z-10. R1. F100\nG80\nM30\n");
    const WantMoves want = {{5, 0, 0, 5}, {31, 0, 0, 5}, {5, 0, 0, 4}, {3, 0, 0, -10}, {5, 0, 0, 4}, {5, 0, 0, 5}};
    ExpectCycleMoves(CycleMoves(), want);
    const MoveTotals plain = GetMoveTotals();
    Run("G90 G00 X0 Y0 Z5.\nG283 Z-10. R1. Q2. F100\nG80\nM30\n");
    ExpectCycleMoves(CycleMoves(), want);
    EXPECT_NEAR(GetMoveTotals().rapidLength - plain.rapidLength, 78.0, 1e-9);
    EXPECT_NEAR(GetMoveTotals().cuttingLength - plain.cuttingLength, 6.0, 1e-9);

    Run("G90 G00 X0 Y0 Z5.\nG281 W-8. R1. F100\nG80\nM30\n");
    const WantMoves byW = {{5, 0, 0, 5}, {29, 0, 0, 5}, {5, 0, 0, 4}, {3, 0, 0, -4}, {5, 0, 0, 4}, {5, 0, 0, 5}};
    ExpectCycleMoves(CycleMoves(), byW);
}

// Side drilling along X; W steps the repeats along Z from the first hole: -5, -15, -25.
TEST_F(DrillCycleTurningTest, SideDrillingWithRepeats) {
    Run("G90 G00 X30. Y0 Z-5.\nG99 G287 X5. R2. W-10. K3 F100\nG80\nM30\n");
    WantMoves want;
    for (int i = 0; i < 3; ++i) {
        const double z = -5.0 - 10.0 * i;
        const double from = i == 0 ? 30.0 : 28.0;
        want.push_back({5, from, 0, z});
        want.push_back({35, from, 0, z});
        want.push_back({5, 28, 0, z});
        want.push_back({3, 5, 0, z});
        want.push_back({5, 28, 0, z});
    }
    ExpectCycleMoves(CycleMoves(), want);
}

// Face and side cycles leave the hole as they are: the drills by rapid, the taps and the boring
// cycles at feed. Face along Z from Z5 (R1: the R level 4, bottom -10, back to the initial level);
// side along X from X30 (R2: the R level 28, bottom 5, staying at R).
TEST_F(DrillCycleTurningTest, FaceAndSideCyclesLeaveTheHoleByTheirKind) {
    const struct {
        const char* cycle;
        int mark;
        int leave;
    } cases[] = {{"G283", 31, 5}, {"G284", 32, 3}, {"G285", 33, 3},
                 {"G287", 35, 5}, {"G288", 36, 3}, {"G289", 37, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cycle);
        const bool side = c.mark >= 35;
        if (side) {
            Run(std::string("G90 G00 X30. Y0 Z-5.\nG99 ") + c.cycle + " X5. R2. F100\nG80\nM30\n");
            ExpectCycleMoves(CycleMoves(), WantMoves{{5, 30, 0, -5},
                                                     {static_cast<double>(c.mark), 30, 0, -5},
                                                     {5, 28, 0, -5},
                                                     {3, 5, 0, -5},
                                                     {static_cast<double>(c.leave), 28, 0, -5}});
        } else {
            Run(std::string("G90 G00 X0 Y0 Z5.\n") + c.cycle + " Z-10. R1. F100\nG80\nM30\n");
            ExpectCycleMoves(CycleMoves(), WantMoves{{5, 0, 0, 5},
                                                     {static_cast<double>(c.mark), 0, 0, 5},
                                                     {5, 0, 0, 4},
                                                     {3, 0, 0, -10},
                                                     {static_cast<double>(c.leave), 0, 0, 4},
                                                     {5, 0, 0, 5}});
        }
    }
}

// The turning dwell adds the machine's count (500) to P: int(1000 + 500) thousandths per hole, and
// nothing without P.
TEST_F(DrillCycleTurningTest, TurningDwellAddsTheMachineCount) {
    Run("G90 G00 X0 Y0 Z5.\nG284 Z-10. R1. P1000 F100\nG80\nM30\n");
    EXPECT_NEAR(GetMoveTotals().dwellTime, 1.5 / 60.0, 1e-12);
    ASSERT_EQ(CycleMoves().size(), 6u);
    EXPECT_EQ(CycleMoves()[4].kind, 3) << "tapping leaves the hole at feed";
    Run("G90 G00 X0 Y0 Z5.\nG284 Z-10. R1. F100\nG80\nM30\n");
    EXPECT_NEAR(GetMoveTotals().dwellTime, 0.0, 1e-12);
}

} // namespace
