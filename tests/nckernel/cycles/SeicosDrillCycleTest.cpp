// The SEICOS drilling cycles on a mill whose G81 takes D as the second approach distance, G87 shifts
// at the bottom by I/J/K and G86.1 by Q: their records, the feeds of the second approach and of the
// pitch tapping, the peck travel they add to the totals, and their cancel.

#include "DrillTestKernel.h"

#include "nckernel/GuiHoles.h"
#include "nckernel/GuiReports.h"
#include "nckernel/interp/FeedRate.h"
#include "nckernel/motion/CycleHelpers.h"

#include <string>

namespace {

using drilltest::WantMoves;

class SeicosDrillTest : public DrillKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ASSERT_EQ(CreateWorkJigList(0), 0);
        WorkWithoutStock(0);
        ASSERT_EQ(samplemill::SetUp(0x20, SIM_TEST_DATA_DIR L"/nckernel/cycles/seicos_drill_mill.mch"), 0);
        SetMotionRecordConsumer(drilltest::KeepStraightRecords);
        ClearMessageList(0);
    }
    static std::vector<long> Codes() {
        std::vector<long> codes;
        for (long s = 1; const NcMessageNode* n = FindMessageBySerial(s); ++s)
            // The coolant and spindle notes of the first cut are no concern here.
            if (n->msg.code != 0 && n->msg.code != -6000 && n->msg.code != -6001) codes.push_back(n->msg.code);
        return codes;
    }
};

// Depth 10 (R2 to Z-8) at feed 100, from Z50.
std::string SeicosHole(const std::string& cycle) {
    return "G90 G00 X0 Y0 Z50.\nG99 " + cycle + " X10. Y10. Z-8. R2. F100\nG80\nM30\n";
}

TEST_F(SeicosDrillTest, SecondApproachLevelBelowR) {
    // R-5 and D-2: rapid to -5, feed at E to -7, then at the feed in force to the bottom.
    Run("G90 G00 X0 Y0 Z50.\nG99 G81 X10. Y10. Z-8. R-5. D-2. E50. F100\nG80\nM30\n");
    drilltest::ExpectCycleMoves(CycleMoves(), WantMoves{{5, 10, 10, 50},
                                                        {29, 10, 10, 50},
                                                        {5, 10, 10, -5},
                                                        {3, 10, 10, -7},
                                                        {3, 10, 10, -8},
                                                        {5, 10, 10, -5}});
    // 2 at 50 and 1 at 100 per minute.
    EXPECT_NEAR(GetMoveTotals().cuttingTime, 2.0 / 50.0 + 1.0 / 100.0, 1e-12);
    EXPECT_DOUBLE_EQ(GetFeedRateState().currentFeed, 100.0);
    EXPECT_EQ(Codes(), std::vector<long>{});
}

// The second distance is modal: a new R carries it; the cancel drops it.
TEST_F(SeicosDrillTest, SecondDistanceFollowsRAndEndsAtCancel) {
    Run("G90 G00 X0 Y0 Z50.\nG99 G81 X10. Z-8. R-5. D-2. F100\nX20. R-3.\nG80\nG81 X30. Z-8. R2.\nG80\nM30\n");
    drilltest::ExpectCycleMoves(CycleMoves(), WantMoves{{5, 10, 0, 50},
                                                        {29, 10, 0, 50},
                                                        {5, 10, 0, -5},
                                                        {3, 10, 0, -7},
                                                        {3, 10, 0, -8},
                                                        {5, 10, 0, -5},
                                                        {5, 20, 0, -5},
                                                        {29, 20, 0, -5},
                                                        {5, 20, 0, -3},
                                                        {3, 20, 0, -5},
                                                        {3, 20, 0, -8},
                                                        {5, 20, 0, -3},
                                                        // after the cancel: a new initial level, no second level
                                                        {5, 30, 0, -3},
                                                        {29, 30, 0, -3},
                                                        {5, 30, 0, 2},
                                                        {3, 30, 0, -8},
                                                        {5, 30, 0, 2}});
}

// A cycle whose option word 1 is zero takes its second approach distance from a second R word,
// modal like D: the next block's R carries it, and a D word is no distance for it.
TEST_F(SeicosDrillTest, SecondRIsTheSecondDistance) {
    const struct {
        const char* blocks;
        WantMoves want;
    } cases[] = {
        {"G82 X10. Z-8. R-5. R-2. F100\n",
         {{5, 10, 0, 50}, {30, 10, 0, 50}, {5, 10, 0, -5}, {3, 10, 0, -7}, {3, 10, 0, -8}, {5, 10, 0, -5}}},
        {"G82 X10. Z-8. R-5. R-2. F100\nX20. R-3.\n",
         {{5, 10, 0, 50}, {30, 10, 0, 50}, {5, 10, 0, -5}, {3, 10, 0, -7}, {3, 10, 0, -8}, {5, 10, 0, -5},
          {5, 20, 0, -5}, {30, 20, 0, -5}, {5, 20, 0, -3}, {3, 20, 0, -5}, {3, 20, 0, -8}, {5, 20, 0, -3}}},
        {"G82 X10. Z-8. R-5. D-2. F100\n",
         {{5, 10, 0, 50}, {30, 10, 0, 50}, {5, 10, 0, -5}, {3, 10, 0, -8}, {5, 10, 0, -5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.blocks);
        Run(std::string("G90 G00 X0 Y0 Z50.\nG99 ") + c.blocks + "G80\nM30\n");
        drilltest::ExpectCycleMoves(CycleMoves(), c.want);
        EXPECT_EQ(Codes(), std::vector<long>{});
    }
}

TEST_F(SeicosDrillTest, BottomShiftIsTakenBack) {
    const struct {
        const char* cycle;
        int mark;
        double dx, dy;
    } cases[] = {
        {"G86.1 Q0.3", 71, 0.3, 0},
        {"G87 I0.2 J-0.1", 35, 0.2, -0.1},
        {"G87 Q0.3", 35, 0, 0}, // G87 takes I/J/K: Q shifts nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cycle);
        Run("G90 G00 X0 Y0 Z50.\nG98 " + std::string(c.cycle) + " X10. Y10. Z-8. R2. F100\nG80\nM30\n");
        WantMoves want{{5, 10, 10, 50}, {static_cast<double>(c.mark), 10, 10, 50}, {5, 10, 10, 2}, {3, 10, 10, -8}};
        const bool shifted = c.dx != 0 || c.dy != 0;
        if (shifted) want.push_back({5, 10 + c.dx, 10 + c.dy, -8});
        want.push_back({5, 10 + c.dx, 10 + c.dy, 2});
        want.push_back({5, 10 + c.dx, 10 + c.dy, 50});
        if (shifted) want.push_back({5, 10, 10, 50});
        drilltest::ExpectCycleMoves(CycleMoves(), want);
    }
}

// The taps, the reamer and the boring cycle 89 leave the bottom at feed to the R level; the drills,
// the peck drills and the other boring cycles by rapid. The marker tells the cycle.
TEST_F(SeicosDrillTest, CyclesLeaveTheHoleByTheirReturn) {
    const struct {
        const char* cycle;
        int mark;
        int leave;
    } cases[] = {{"G81", 29, 5}, {"G82", 30, 5},   {"G83", 31, 5},   {"G83.1", 67, 5},
                 {"G84", 32, 3}, {"G84.1", 68, 3}, {"G84.2", 69, 3}, {"G84.3", 70, 3},
                 {"G85", 33, 3}, {"G86", 34, 5},   {"G88", 36, 5},   {"G89", 37, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cycle);
        Run(SeicosHole(c.cycle));
        WantMoves want;
        drilltest::AddHole(want, c.mark, 10, 10, 50, 2, c.leave);
        // The hole's bottom at -8 in place of -5.
        want[3][3] = -8;
        drilltest::ExpectCycleMoves(CycleMoves(), want);
    }
}

// Peck travel with the 73 return amount 1.0 over a depth of 10 with Q3: 83.1 feeds and rapids 3
// each; 83 feeds 3 and rapids (6 - 1) + (12 - 1) + (18 - 1) = 33. The Q is modal until the cancel.
TEST_F(SeicosDrillTest, PeckTravelOfTheSeicosQ) {
    const std::string plain = SeicosHole("G81");
    const struct {
        std::string program, baseline;
        double rapid, feed;
    } cases[] = {
        {SeicosHole("G83.1 Q3."), plain, 3, 3},
        {SeicosHole("G83 Q3."), plain, 33, 3},
        {SeicosHole("G83 I5. J2."), plain, 33, 3}, // I - J
        {SeicosHole("G83 Q3000"), plain, 33, 3},   // without a point: thousandths
        {SeicosHole("G83 Q5."), plain, 9, 1},      // a whole multiple: one retraction
        // Q stays for a G81 of the same mode; the cancel drops it.
        {"G90 G00 X0 Y0 Z50.\nG99 G83 X10. Y10. Z-8. R2. Q3. F100\nG81 X20.\nG80\nG81 X30. Z-8. R2.\nG80\nM30\n",
         "G90 G00 X0 Y0 Z50.\nG99 G81 X10. Y10. Z-8. R2. F100\nG81 X20.\nG80\nG81 X30. Z-8. R2.\nG80\nM30\n", 66, 6},
        // Each hole of a repeated block pecks.
        {"G90 G00 X0 Y0 Z50.\nG91 G99 G83.1 X10. Z-10. R-48. Q3. L2 F100\nG90 G80\nM30\n",
         "G90 G00 X0 Y0 Z50.\nG91 G99 G81 X10. Z-10. R-48. L2 F100\nG90 G80\nM30\n", 6, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        Run(c.baseline);
        const MoveTotals base = GetMoveTotals();
        Run(c.program);
        const MoveTotals& t = GetMoveTotals();
        EXPECT_NEAR(t.rapidLength - base.rapidLength, c.rapid, 1e-9);
        EXPECT_NEAR(t.cuttingLength - base.cuttingLength, c.feed, 1e-9);
    }
}

// 84.2 in feed per minute: the F word is the pitch, the feed the pitch times the speed; the feed
// in force comes back after the cycle.
TEST_F(SeicosDrillTest, PitchTappingFeed) {
    Run("G90 G00 X0 Y0 Z50.\nG01 X0 F100\nS1000 M03\nG99 G84.2 X10. Y10. Z-8. R2. F1.5\nG80\nG01 X20.\nM30\n");
    // The 10 in and the 10 back out of the thread at 1500 per minute, the 10 of the last move (from
    // the hole at X10) at 100.
    const MoveTotals& t = GetMoveTotals();
    EXPECT_NEAR(t.cuttingTime, 20.0 / 1500.0 + 10.0 / 100.0, 1e-9);
    EXPECT_DOUBLE_EQ(GetFeedRateState().currentFeed, 100.0);
}

// L repeats in incremental mode; L0 only positions.
TEST_F(SeicosDrillTest, RepeatCountFromL) {
    Run("G90 G00 X0 Y0 Z50.\nG91 G99 G81 X10. Z-10. R-48. L3 F100\nG90 G80\nM30\n");
    WantMoves want;
    for (double x : {10.0, 20.0, 30.0}) {
        const double from = x == 10.0 ? 50 : 2;
        want.push_back({5, x, 0, from});
        want.push_back({29, x, 0, from});
        want.push_back({5, x, 0, 2});
        want.push_back({3, x, 0, -8});
        want.push_back({5, x, 0, 2});
    }
    drilltest::ExpectCycleMoves(CycleMoves(), want);
    Run("G90 G00 X0 Y0 Z50.\nG99 G81 X10. Z-8. R2. L0 F100\nG80\nM30\n");
    drilltest::ExpectCycleMoves(CycleMoves(), WantMoves{{5, 10, 0, 50}});
}

// With a second approach (R-5. R-2.: the level -7) the tap's cutting feed begins at -7: it feeds
// back out to -7 along its cut, then rapids to R; the reamer alike, the drill G82 rapids out from the
// bottom. Each leaves one hole in the hole list, the retract retracing the cut.
TEST_F(SeicosDrillTest, FeedOutEndsWhereTheCuttingFeedBegan) {
    const struct {
        const char* cycle;
        int mark;
        bool feedOut;
    } cases[] = {{"G84", 32, true}, {"G85", 33, true}, {"G82", 30, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cycle);
        RunHoles(std::string("T1 M06\nG90 G00 X0 Y0 Z50.\nG99 ") + c.cycle +
                 " X10. Y10. Z-8. R-5. R-2. F100\nG80\nM30\n");
        WantMoves want{{5, 10, 10, 50},
                       {static_cast<double>(c.mark), 10, 10, 50},
                       {5, 10, 10, -5},
                       {3, 10, 10, -7},
                       {3, 10, 10, -8}};
        if (c.feedOut) want.push_back({3, 10, 10, -7});
        want.push_back({5, 10, 10, -5});
        drilltest::ExpectCycleMoves(CycleMoves(), want);
        guiInitHoleReport();
        long count = -5;
        ASSERT_EQ(guiGetHoleCount(0, &count), 0);
        EXPECT_EQ(count, 1);
    }
}

// The S-point return (Z30.) of a cycle whose return is a feed feeds out of the hole to R along its
// cut, then rapids to the S point; the drill rapids there from the bottom. One hole each.
TEST_F(SeicosDrillTest, SPointReturnAtFeedLeavesTheHoleAlongItsCut) {
    const struct {
        const char* cycle;
        int mark;
        bool fed;
    } cases[] = {{"G84", 32, true}, {"G83 Q3.", 31, true}, {"G81", 29, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cycle);
        RunHoles(std::string("T1 M06\nG90 G00 X0 Y0 Z50.\nG295 Z30.\nG296 ") + c.cycle +
                 " X10. Y10. Z-8. R2. F100\nG80\nM30\n");
        WantMoves want{
            {5, 10, 10, 50}, {static_cast<double>(c.mark), 10, 10, 50}, {5, 10, 10, 2}, {3, 10, 10, -8}};
        if (c.fed) want.push_back({3, 10, 10, 2});
        want.push_back({5, 10, 10, 30});
        drilltest::ExpectCycleMoves(CycleMoves(), want);
        guiInitHoleReport();
        long count = -5;
        ASSERT_EQ(guiGetHoleCount(0, &count), 0);
        EXPECT_EQ(count, 1);
    }
}

// The return to the machine reference is a rapid straight from the bottom; a tap or the reamer
// first leaves the hole at feed to the R level.
TEST_F(SeicosDrillTest, MachineZeroReturnLeavesTapsAtFeedFirst) {
    const struct {
        const char* cycle;
        bool viaR;
    } cases[] = {{"G81", false}, {"G84", true}, {"G85", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cycle);
        Run(std::string("G90 G00 X0 Y0 Z50.\nG297 ") + c.cycle + " X10. Y10. Z-8. R2. F100\nG80\nM30\n");
        const std::vector<drilltest::Move> moves = CycleMoves();
        ASSERT_EQ(moves.size(), c.viaR ? 6u : 5u);
        EXPECT_EQ(moves[3].kind, 3);
        EXPECT_DOUBLE_EQ(moves[3].at[2], -8.0);
        if (c.viaR) {
            EXPECT_EQ(moves[4].kind, 3);
            EXPECT_DOUBLE_EQ(moves[4].at[2], 2.0);
        }
        EXPECT_EQ(moves.back().kind, 5);
        EXPECT_DOUBLE_EQ(moves.back().at[2], GetReferencePointInWork(58));
    }
}

// The S-point return without an S point: -2087 at the SEICOS location, the level taken as 0.
TEST_F(SeicosDrillTest, SPointReturnWithoutSPoint) {
    ClearMessageList(0);
    Run("G90 G00 X0 Y0 Z50.\nG296 G81 X10. Y10. Z-8. R2. F100\nG80\nM30\n");
    const std::vector<drilltest::Move> moves = CycleMoves();
    ASSERT_FALSE(moves.empty());
    EXPECT_DOUBLE_EQ(moves.back().at[2], 0.0);
    EXPECT_EQ(Codes(), std::vector<long>{-2087});
    for (long s = 1; const NcMessageNode* n = FindMessageBySerial(s); ++s)
        if (n->msg.code == -2087) {
            EXPECT_EQ(n->msg.origin & 0xFFFFFF, 434);
        }
}

} // namespace

namespace {

// P dwells by the cycle's row: 82 always, 81 never, 83 while option word 2 is 0, 84 while it is not
// (this machine's G84 has option word 2 "1", its G84.1 none).
TEST_F(SeicosDrillTest, DwellByTheCycleRow) {
    const struct {
        const char* cycle;
        bool dwells;
    } cases[] = {{"G82 P3000", true}, {"G81 P3000", false}, {"G83 P3000", true},
                 {"G84 P3000", true}, {"G84.1 P3000", false}, {"G82", false}};
    // A negative count dwells nothing rather than taking time off the total.
    for (const char* cycle : {"G82 P-3000", "G84 P-3000"}) {
        SCOPED_TRACE(cycle);
        Run(SeicosHole(cycle));
        EXPECT_NEAR(GetMoveTotals().dwellTime, 0.0, 1e-12);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cycle);
        Run(SeicosHole(c.cycle));
        // 3000 units of 0.001 s: 3 seconds.
        EXPECT_NEAR(GetMoveTotals().dwellTime, c.dwells ? 3.0 / 60.0 : 0.0, 1e-12);
    }
}

} // namespace
