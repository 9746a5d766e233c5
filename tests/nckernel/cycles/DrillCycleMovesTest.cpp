// The motion records of drilling cycles worked out by hand: positioning at the initial or R level,
// the hole marker, the rapid to the R level, the feed to the bottom and the return by G98 / G99.

#include "DrillTestKernel.h"


namespace {

constexpr int kMark81 = 29;

using DrillCycleMovesTest = DrillKernelTest;
using drilltest::AddHole;
using drilltest::ExpectCycleMoves;
using drilltest::WantMoves;

// G99 ends each hole at the R level, G98 at the initial level; X and Y blocks repeat the cycle.
TEST_F(DrillCycleMovesTest, AbsoluteHolesReturnToTheRLevelOrTheInitialLevel) {
    Run("G90 G00 X0 Y0 Z50.\n"
        "G99 G81 X10. Y10. Z-5. R2. F100\n"
        "X20.\n"
        "G98 Y20.\n"
        "G80\n"
        "M30\n");
    WantMoves want;
    AddHole(want, kMark81, 10, 10, 50, 2);
    AddHole(want, kMark81, 20, 10, 2, 2);
    AddHole(want, kMark81, 20, 20, 2, 50);
    ExpectCycleMoves(CycleMoves(), want);
    // The hole markers travel in their own class, the moves in the cycle class.
    const std::vector<drilltest::Move> moves = CycleMoves();
    EXPECT_EQ(moves[1].pathClass, GetPathClassSettings().reset);
    EXPECT_EQ(moves[3].pathClass, GetPathClassSettings().cycle);
    EXPECT_NEAR(ProgramPosition()[2], 50.0, 1e-9);
}

// A repeat block drills also when it carries a dwell P or a repeat count L: those words are data of
// the cycle, not a motion of their own (a new P is the dwell of this hole and the later ones). L2
// drills twice at the same place in absolute mode and steps by the block's distance in incremental
// mode. The sample mill binds the same words.
TEST_F(DrillCycleMovesTest, RepeatBlocksWithDwellOrRepeatWordsDrill) {
    struct Case {
        const char* cycle;
        const char* repeats;
        std::vector<std::array<double, 2>> holes; // after the first hole at (10, 10)
        double dwellSeconds;
    };
    const Case cases[] = {
        {"G81", "X20. P500\nX30. L2\n", {{20, 10}, {30, 10}, {30, 10}}, 3 * 0.5},
        {"G82 P300", "X20. P500\nY20. L3\n", {{20, 10}, {20, 20}, {20, 20}, {20, 20}}, 0.3 + 4 * 0.5},
        {"G81", "G91 X5. L2\nY5. P100\n", {{15, 10}, {20, 10}, {20, 15}}, 0.1},
    };
    for (const std::wstring& machine :
         {drilltest::MachinePath(), std::wstring(SIM_SAMPLES_DIR L"/machines/vertical_mill_3axis.mch")}) {
        ASSERT_EQ(samplemill::SetUp(0x20, machine), 0);
        SetMotionRecordConsumer(drilltest::KeepStraightRecords);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.cycle << " / " << c.repeats << " on " << machine);
            Run(std::string("G90 G00 X0 Y0 Z50.\n") + c.cycle + " X10. Y10. Z-5. R2. F100\n" + c.repeats +
                "G90 G80\nM30\n");
            std::vector<std::array<double, 2>> holes;
            for (const drilltest::Move& m : CycleMoves())
                if (m.kind == kMark81 || m.kind == 30) holes.push_back({m.at[0], m.at[1]});
            std::vector<std::array<double, 2>> want = {{10, 10}};
            want.insert(want.end(), c.holes.begin(), c.holes.end());
            EXPECT_EQ(holes, want);
            EXPECT_NEAR(GetMoveTotals().dwellTime, c.dwellSeconds / 60.0, 1e-12);
        }
    }
}

// Incremental R is measured from the initial level, Z from the R level; K3 drills three holes each
// a step of X further.
TEST_F(DrillCycleMovesTest, IncrementalLevelsAndRepeatsByK) {
    Run("G90 G00 X0 Y0 Z50.\n"
        "G91 G99 G81 X10. Z-7. R-48. K3 F100\n"
        "G90 G80\n"
        "M30\n");
    WantMoves want;
    AddHole(want, kMark81, 10, 0, 50, 2);
    AddHole(want, kMark81, 20, 0, 2, 2);
    AddHole(want, kMark81, 30, 0, 2, 2);
    ExpectCycleMoves(CycleMoves(), want);

    Run("G90 G00 X0 Y0 Z50.\n"
        "G91 G98 G81 Y5. Z-7. R-48. L2 F100\n"
        "G90 G80\n"
        "M30\n");
    want.clear();
    AddHole(want, kMark81, 0, 5, 50, 50);
    AddHole(want, kMark81, 0, 10, 50, 50);
    ExpectCycleMoves(CycleMoves(), want);
}

// A repeat count K is a count whatever factor the machine gives to decimal input.
TEST_F(DrillCycleMovesTest, RepeatCountKIgnoresTheDecimalInputFactor) {
    struct Case {
        const char* k;
        double factor;
    };
    const Case cases[] = {{"K3.", 25.4}, {"K3", 25.4}, {"K3.", 1.0}, {"K3.", 0.1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.k << " " << c.factor);
        GetNcMachineSettings().dimension2 = c.factor;
        Run(std::string("G90 G00 X0 Y0 Z50.\nG91 G99 G81 X10. Z-7. R-48. ") + c.k + " F100\nG90 G80\nM30\n");
        int holes = 0;
        for (const drilltest::Move& m : CycleMoves())
            holes += m.kind == kMark81 ? 1 : 0;
        EXPECT_EQ(holes, 3);
    }
    GetNcMachineSettings().dimension2 = 1.0;
}

// A block that changes only R keeps an incremental depth below the new R level.
TEST_F(DrillCycleMovesTest, NewRLevelCarriesTheIncrementalDepth) {
    Run("G90 G00 X0 Y0 Z50.\n"
        "G91 G98 G81 X10. Z-7. R-48. F100\n"
        "R-40.\n"
        "G90 G80\n"
        "M30\n");
    const std::vector<drilltest::Move> moves = CycleMoves();
    ASSERT_EQ(moves.size(), 12u);
    // The second hole is drilled where the tool is (no positioning words): R level 50 - 40 = 10,
    // bottom 10 - 7 = 3.
    EXPECT_NEAR(moves[8].at[2], 10.0, 1e-9);
    EXPECT_NEAR(moves[9].at[2], 3.0, 1e-9);
    EXPECT_NEAR(moves[9].at[0], 10.0, 1e-9);
}

// G80 ends the cycle: its X and Y are an ordinary positioning of the modal motion, and the next
// cycle takes its initial level where the tool then is.
TEST_F(DrillCycleMovesTest, CancelLeavesThePositioningToTheInterpreter) {
    Run("G90 G00 X0 Y0 Z50.\n"
        "G99 G81 X10. Y10. Z-5. R2. F100\n"
        "G80 X30. Y30.\n"
        "X40.\n"
        "G98 G81 X50. Y30. Z-5. R2.\n"
        "G80\n"
        "M30\n");
    WantMoves want;
    AddHole(want, kMark81, 10, 10, 50, 2);
    // The initial level of the second cycle is the R level the first one left the tool at: G98
    // returns there.
    AddHole(want, kMark81, 50, 30, 2, 2);
    want.push_back({5, 50, 30, 2});
    ExpectCycleMoves(CycleMoves(), want);
    std::vector<std::array<double, 3>> rapids;
    for (const drilltest::Move& m : drilltest::Moves())
        if (m.pathClass == GetPathClassSettings().rapid) rapids.push_back(m.at);
    ASSERT_GE(rapids.size(), 2u);
    EXPECT_EQ(rapids[rapids.size() - 2], (std::array<double, 3>{30, 30, 2}));
    EXPECT_EQ(rapids.back(), (std::array<double, 3>{40, 30, 2}));
}

// Without X, Y, Z or R a cycle block moves nothing; its words stay for the next block.
TEST_F(DrillCycleMovesTest, BlockWithoutPositionsOnlyDefinesTheCycle) {
    Run("G90 G00 X0 Y0 Z50.\n"
        "G99 G81 F100\n"
        "X10. Y10. Z-5. R2.\n"
        "G80\n"
        "M30\n");
    WantMoves want;
    AddHole(want, kMark81, 10, 10, 50, 2);
    ExpectCycleMoves(CycleMoves(), want);
}

// The ZX plane drills along Y with Z and X as the positioning axes; YZ drills along X.
TEST_F(DrillCycleMovesTest, PlaneChoosesTheDrillingAxis) {
    Run("G90 G00 X0 Y50. Z0\n"
        "G18 G98 G81 X10. Z20. Y-5. R2. F100\n"
        "G80 G17\n"
        "M30\n");
    WantMoves want = {{5, 10, 50, 20}, {kMark81, 10, 50, 20}, {5, 10, 2, 20}, {3, 10, -5, 20},
                      {5, 10, 2, 20},  {5, 10, 50, 20}};
    ExpectCycleMoves(CycleMoves(), want);

    Run("G90 G00 X50. Y0 Z0\n"
        "G19 G99 G81 Y10. Z20. X-5. R2. F100\n"
        "G80 G17\n"
        "M30\n");
    want = {{5, 50, 10, 20}, {kMark81, 50, 10, 20}, {5, 2, 10, 20}, {3, -5, 10, 20}, {5, 2, 10, 20}};
    ExpectCycleMoves(CycleMoves(), want);
}

// Each cycle's hole marker type and the move that leaves the hole: feed for tapping and boring
// with a feed out, rapid for the others.
TEST_F(DrillCycleMovesTest, MarkerTypeAndReturnMoveOfEachCycle) {
    struct Case {
        const char* code;
        const char* words;
        int mark;
        int returnKind;
    };
    const Case cases[] = {
        {"G81", "", 29, 5}, {"G82", " P1000", 30, 5}, {"G83", " Q2.5", 31, 5}, {"G84", "", 32, 3},
        {"G85", "", 33, 3}, {"G86", "", 34, 5},       {"G88", "", 36, 5},      {"G89", " P500", 37, 3},
        {"G73", " Q2.", 44, 5}, {"G74", "", 45, 3},   {"G76", " Q1.", 47, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Run(std::string("G90 G00 X0 Y0 Z50.\nG99 ") + c.code + " X10. Y10. Z-5. R2. F100" + c.words +
            "\nG80\nM30\n");
        WantMoves want;
        AddHole(want, c.mark, 10, 10, 50, 2, c.returnKind);
        ExpectCycleMoves(CycleMoves(), want);
    }
}

// Back boring has no return to the R level: from the bottom it goes straight back to the initial
// level, and it warns of nothing while no tool is mounted.
TEST_F(DrillCycleMovesTest, BackBoringLeavesFromTheBottom) {
    Run("G90 G00 X0 Y0 Z50.\n"
        "G98 G87 X10. Y10. Z-5. R-20. F100\n"
        "G80\n"
        "M30\n");
    const WantMoves want = {{5, 10, 10, 50}, {35, 10, 10, 50}, {5, 10, 10, -20}, {3, 10, 10, -5},
                            {5, 10, 10, 50}};
    ExpectCycleMoves(CycleMoves(), want);
    EXPECT_EQ(CountMessages(-5054), 0);
}

// In the R level mode too back boring leaves the bore for the initial level: the R level lies below
// the work and the top of the bore inside it, so the next hole is reached above the work.
TEST_F(DrillCycleMovesTest, BackBoringInTheRLevelModeLeavesForTheInitialLevel) {
    Run("G90 G00 X0 Y0 Z50.\n"
        "G99 G87 X10. Y10. Z-5. R-20. F100\n"
        "X30.\n"
        "G80\n"
        "M30\n");
    const WantMoves want = {{5, 10, 10, 50}, {35, 10, 10, 50}, {5, 10, 10, -20}, {3, 10, 10, -5},
                            {5, 10, 10, 50}, {5, 30, 10, 50},  {35, 30, 10, 50}, {5, 30, 10, -20},
                            {3, 30, 10, -5}, {5, 30, 10, 50}};
    ExpectCycleMoves(CycleMoves(), want);
}

// Without the "ijk" option the fine boring's shift words are positions no cycle axis uses; the plain
// engine emits no shift move.
TEST_F(DrillCycleMovesTest, FineBoringEmitsNoShiftMove) {
    Run("G90 G00 X0 Y0 Z50.\n"
        "G98 G76 X10. Y10. Z-5. R2. Q1. P1000 F100\n"
        "G80\n"
        "M30\n");
    WantMoves want;
    AddHole(want, 47, 10, 10, 50, 50);
    ExpectCycleMoves(CycleMoves(), want);
    EXPECT_NEAR(GetMoveTotals().dwellTime, 1.0 / 60.0, 1e-12);
}

// After a 45-degree rapid the positioning goes diagonally first: (0, 0) to (30, 10) passes (10, 10).
// A feed move before the cycle makes the positioning a feed.
TEST_F(DrillCycleMovesTest, PositioningFollowsTheMotionModeBeforeTheCycle) {
    Run("G90 G06 X0 Y0 Z50.\nG98 G81 X30. Y10. Z-5. R2. F100\nG80\nM30\n");
    WantMoves want = {{5, 10, 10, 50}};
    AddHole(want, kMark81, 30, 10, 50, 50);
    ExpectCycleMoves(CycleMoves(), want);

    Run("G90 G00 X0 Y0 Z50.\nG01 X1. F500\nG98 G81 X30. Y10. Z-5. R2. F100\nG80\nM30\n");
    want.clear();
    AddHole(want, kMark81, 30, 10, 50, 50);
    want[0][0] = 3;
    ExpectCycleMoves(CycleMoves(), want);
}

// In the YZ plane a definition with "dia_r_g19" takes R (and the two-stage K) as diameters: the
// drilling along X goes to half of them. From X50: R20. gives the R level 10, incremental R-20. the
// level 40; K8. puts the two-stage level at 4, incremental K-8. 4 below the R level.
TEST_F(DrillCycleMovesTest, DiameterRInTheYzPlaneIsHalved) {
    struct Case {
        const char* block;
        std::vector<double> levels; // X of every record from the marker on
    };
    const Case cases[] = {
        {"G90 G98 G181 Y10. Z10. X-5. R20.", {50, 10, -5, 10, 50}},
        {"G91 G98 G181 Y10. Z10. X-45. R-20.", {50, 40, -5, 40, 50}},
        {"G90 G99 G177 Y10. Z10. X-5. R20. K8. Q2.", {50, 10, 4, -5, 10}},
        {"G91 G99 G177 Y10. Z10. X-45. R-20. K-8. Q2.", {50, 40, 36, -5, 40}},
        // Without the option R stands as written.
        {"G90 G98 G81 Y10. Z10. X-5. R20.", {50, 20, -5, 20, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        Run(std::string("G90 G00 X50. Y0 Z0\nG19 ") + c.block + " F100\nG90 G80 G17\nM30\n");
        const std::vector<drilltest::Move> moves = CycleMoves();
        ASSERT_GT(moves.size(), 1u);
        std::vector<double> levels;
        for (size_t i = 1; i < moves.size(); ++i)
            levels.push_back(moves[i].at[0]);
        ASSERT_EQ(levels.size(), c.levels.size());
        for (size_t i = 0; i < levels.size(); ++i)
            EXPECT_NEAR(levels[i], c.levels[i], 1e-9) << "record " << i + 1;
    }
}

} // namespace
