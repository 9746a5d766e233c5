// A G00, G01 or G02 block while a drilling cycle is modal. On a TOSNUC_M mill the block keeps the
// cycle and makes no move of its own: it chooses how the cycle reaches its holes (G01, G02 at feed,
// G00 at rapid), and its axis words are the next hole. Every other control ends the cycle and moves.

#include "DrillTestKernel.h"

namespace drillmotionmode {

constexpr int kMark81 = 29;

using drilltest::AddHole;
using drilltest::ExpectCycleMoves;
using drilltest::WantMoves;

class DrillCycleMotionModeTest : public DrillKernelTest {
protected:
    void UseTosnucMill() {
        ASSERT_EQ(samplemill::SetUp(0x20, SIM_TEST_DATA_DIR L"/nckernel/cycles/tosnuc_mill.mch"), 0);
        SetMotionRecordConsumer(drilltest::KeepStraightRecords);
    }
};

// One hole at the R level from the R level, reached by a positioning move of the given kind.
void AddRepeatHole(WantMoves& w, double x, double y, int positioningKind) {
    AddHole(w, kMark81, x, y, 2, 2);
    w[w.size() - 5][0] = positioningKind;
}

TEST_F(DrillCycleMotionModeTest, TosnucMotionBlocksChooseThePositioningOfTheCycle) {
    struct Case {
        const char* block;
        int positioningKind;
        bool drillsAt20;
    };
    const Case cases[] = {{"G01 X20.", 3, true},
                          {"G02 X20. I5.", 3, true},
                          {"G00 X20.", 5, true},
                          {"G01\nG00 X20.", 5, true},
                          {"G01", 3, false}};
    UseTosnucMill();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        Run(std::string("G90 G00 X0 Y0 Z50.\n"
                        "G99 G81 X10. Y10. Z-5. R2. F100\n") +
            c.block +
            "\n"
            "X30.\n"
            "Y20.\n"
            "G80\n"
            "M30\n");
        // The motion block's own words are the next hole: no straight or circular move is made.
        WantMoves want;
        AddHole(want, kMark81, 10, 10, 50, 2);
        if (c.drillsAt20) AddRepeatHole(want, 20, 10, c.positioningKind);
        AddRepeatHole(want, 30, 10, c.positioningKind);
        AddRepeatHole(want, 30, 20, c.positioningKind);
        ExpectCycleMoves(CycleMoves(), want);
        // Besides the cycle only the opening rapid to Z50 moved.
        EXPECT_EQ(drilltest::Moves().size(), CycleMoves().size() + 1);
        EXPECT_NEAR(drilltest::Moves().front().at[2], 50.0, 1e-9);
    }
}

// After G80 a motion block moves again and the next cycle starts from its own initial level.
TEST_F(DrillCycleMotionModeTest, TosnucMotionAfterTheCancelMoves) {
    UseTosnucMill();
    Run("G90 G00 X0 Y0 Z50.\n"
        "G99 G81 X10. Y10. Z-5. R2. F100\n"
        "G80\n"
        "G01 X20. Z40.\n"
        "G81 X30. Z-5. R2.\n"
        "G80\n"
        "M30\n");
    WantMoves want;
    AddHole(want, kMark81, 10, 10, 50, 2);
    AddHole(want, kMark81, 30, 10, 40, 2);
    want[want.size() - 5][0] = 3; // the cycle positions the way the G01 before it moved
    ExpectCycleMoves(CycleMoves(), want);
    bool cut = false;
    for (const drilltest::Move& m : drilltest::Moves())
        cut = cut || (m.kind == 3 && m.at[0] == 20.0 && m.at[2] == 40.0);
    EXPECT_TRUE(cut);
}

// The G01 that the cycle kept is the motion mode after G80: an axis block cuts at feed.
TEST_F(DrillCycleMotionModeTest, TosnucKeptMotionModeOutlivesTheCancel) {
    UseTosnucMill();
    Run("G90 G00 X0 Y0 Z50.\n"
        "G99 G81 X10. Y10. Z-5. R2. F100\n"
        "G01 X20.\n"
        "G80\n"
        "X50. Z40.\n"
        "M30\n");
    WantMoves want;
    AddHole(want, kMark81, 10, 10, 50, 2);
    AddRepeatHole(want, 20, 10, 3);
    ExpectCycleMoves(CycleMoves(), want);
    ASSERT_FALSE(drilltest::Moves().empty());
    const drilltest::Move& last = drilltest::Moves().back();
    EXPECT_EQ(last.kind, 3);
    EXPECT_NE(last.pathClass, GetPathClassSettings().cycle);
    EXPECT_NEAR(last.at[0], 50.0, 1e-9);
    EXPECT_NEAR(last.at[2], 40.0, 1e-9);
    EXPECT_EQ(GetMoveState().CurrentMotionCode, 5011);
}

// Elsewhere the motion block ends the cycle: it moves, and the axis blocks after it move at its mode.
TEST_F(DrillCycleMotionModeTest, OtherControlsEndTheCycleWithTheMove) {
    Run("G90 G00 X0 Y0 Z50.\n"
        "G99 G81 X10. Y10. Z-5. R2. F100\n"
        "G01 X20.\n"
        "X30.\n"
        "G80\n"
        "M30\n");
    WantMoves want;
    AddHole(want, kMark81, 10, 10, 50, 2);
    ExpectCycleMoves(CycleMoves(), want);
    std::vector<std::array<double, 2>> cuts;
    for (const drilltest::Move& m : drilltest::Moves())
        if (m.kind == 3 && m.pathClass != GetPathClassSettings().cycle) cuts.push_back({m.at[0], m.at[2]});
    const std::vector<std::array<double, 2>> wantCuts = {{20, 2}, {30, 2}};
    EXPECT_EQ(cuts, wantCuts);
}

} // namespace drillmotionmode
