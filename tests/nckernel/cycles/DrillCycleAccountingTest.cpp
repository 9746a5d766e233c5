// What the drilling cycles add to the machining statistics beside their records: the peck travel of
// G73 and G83, the dwell of P (and E for tapping), the time option of a definition; and the blocks
// they refuse.

#include "DrillTestKernel.h"

#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"

#include <cmath>
#include <cwchar>
#include <limits>

namespace {

using DrillCycleAccountingTest = DrillKernelTest;

// One hole of depth 10 (R2 to Z-8) at feed 100 with the cycle and its words.
std::string OneHole(const std::string& cycle) {
    return "G90 G00 X0 Y0 Z50.\nG99 " + cycle + " X10. Y10. Z-8. R2. F100\nG80\nM30\n";
}

// Depth 10 with Q 2.5: three retractions. Deep-hole pecking (G83, clearance 1.0 from the machine
// file) goes out to the R level and back to 1.0 above the depth reached: 4, 9 and 14, and feeds the
// three clearances again. High-speed pecking (G73, return 0.5) feeds 3 x 0.5 and retracts 3 x 0.5.
// A Q without a point is a count of thousandths; the sign of the peck depth is ignored.
TEST_F(DrillCycleAccountingTest, PeckTravelIsAddedToTheTotals) {
    Run(OneHole("G81"));
    const MoveTotals plain = GetMoveTotals();
    ASSERT_GT(plain.cuttingLength, 0.0);
    struct Case {
        const char* cycle;
        double rapid, feed;
    };
    const Case cases[] = {{"G83 Q2.5", 27.0, 3.0}, {"G83 Q2500", 27.0, 3.0}, {"G73 Q2.5", 1.5, 1.5},
                          {"G83 Q5.", 9.0, 1.0},   {"G83 Q12.", 0.0, 0.0},  {"G83 Q-2.5", 27.0, 3.0},
                          {"G73 Q-2.5", 1.5, 1.5}, {"G83 I-2.5", 27.0, 3.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cycle);
        Run(OneHole(c.cycle));
        const MoveTotals& t = GetMoveTotals();
        EXPECT_NEAR(t.rapidLength - plain.rapidLength, c.rapid, 1e-9);
        EXPECT_NEAR(t.cuttingLength - plain.cuttingLength, c.feed, 1e-9);
        // Rapid 10000 per minute on every axis, feed 100.
        EXPECT_NEAR(t.rapidTime - plain.rapidTime, c.rapid / 10000.0, 1e-12);
        EXPECT_NEAR(t.cuttingTime - plain.cuttingTime, c.feed / 100.0, 1e-12);
        EXPECT_EQ(CycleMoves().size(), 5u) << "pecks are no records";
    }
}

// A depth that is a whole multiple of Q has one retraction less, also where the binary value of Q
// makes the division round up to the whole number: 4 deep with Q 0.8 pecks 5 times (4 retractions),
// 6.6 deep with Q 0.6 11 times, 1 deep with Q 0.1 10 times.
TEST_F(DrillCycleAccountingTest, WholeMultipleOfADecimalPeckDepth) {
    struct Case {
        const char* cycle;
        const char* depth;
        double q;
        int retractions;
        double clearance; // d of the cycle
        bool highSpeed;
    };
    const Case cases[] = {{"G83 Q0.8", "Z-2.", 0.8, 4, 1.0, false}, {"G83 Q800", "Z-2.", 0.8, 4, 1.0, false},
                          {"G73 Q0.8", "Z-2.", 0.8, 4, 0.5, true},  {"G83 Q0.6", "Z-4.6", 0.6, 10, 1.0, false},
                          {"G73 Q0.1", "Z1.", 0.1, 9, 0.5, true},   {"G83 Q2.5", "Z-8.", 2.5, 3, 1.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cycle << " " << c.depth);
        const std::string block = std::string(c.depth) + " R2. F100\nG80\nM30\n";
        Run("G90 G00 X0 Y0 Z50.\nG99 G81 X10. Y10. " + block);
        const MoveTotals plain = GetMoveTotals();
        Run("G90 G00 X0 Y0 Z50.\nG99 " + std::string(c.cycle) + " X10. Y10. " + block);
        const MoveTotals& t = GetMoveTotals();
        double rapid = 0.0;
        for (int j = 1; j <= c.retractions; ++j)
            rapid += c.highSpeed ? c.clearance : 2.0 * j * c.q - c.clearance;
        EXPECT_NEAR(t.rapidLength - plain.rapidLength, rapid, 1e-9);
        EXPECT_NEAR(t.cuttingLength - plain.cuttingLength, c.retractions * c.clearance, 1e-9);
    }
}

// Each hole of a repeated block pecks: three holes 7 deep with Q 2.5 add 2 clearances of 1.0 each
// to the feed; a block that only positions (L0 with the memorize setting) pecks nowhere.
TEST_F(DrillCycleAccountingTest, PeckTravelPerDrilledHole) {
    struct Case {
        const char* words;
        const char* next; // a following block of the cycle
        int memory;
        double cutting;
    };
    const Case cases[] = {{"Q2.5 K3", "", 0, 3 * (7.0 + 2.0)},
                          {"Q2.5 L2", "", 0, 2 * (7.0 + 2.0)},
                          {"Q2.5", "", 0, 7.0 + 2.0},
                          {"Q2.5", "G83 X10. L0\n", 1, 7.0 + 2.0},
                          {"Q2.5", "X10.\n", 0, 2 * (7.0 + 2.0)},
                          {"Q2.5", "X10. K2\n", 0, 3 * (7.0 + 2.0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.words << " / " << c.next);
        GetNcMachineSettings().cycleMemoryMode = c.memory;
        Run(std::string("G90 G00 X0 Y0 Z50.\nG91 G99 G83 X10. Z-7. R-48. ") + c.words + " F100\n" + c.next +
            "G90 G80\nM30\n");
        EXPECT_NEAR(GetMoveTotals().cuttingLength, c.cutting, 1e-9);
    }
    GetNcMachineSettings().cycleMemoryMode = 0;
}

// The modal Q of G83 stays for the next hole and is dropped by G80.
TEST_F(DrillCycleAccountingTest, PeckDepthIsModalUntilCancel) {
    Run("G90 G00 X0 Y0 Z50.\nG99 G83 X10. Y10. Z-8. R2. Q2.5 F100\nX20.\nG80\nG83 X30. Z-8. R2.\nG80\nM30\n");
    EXPECT_EQ(CountMessages(-2060), 1) << "the cycle after the cancel has no peck depth";
    EXPECT_EQ(CycleMoves().size(), 10u);
    EXPECT_NEAR(GetMoveTotals().cuttingLength, 2 * 10.0 + 2 * 3.0, 1e-9);
}

// P counts dwell units of the machine (0.001 s by default): G82 P1000 dwells a second per hole; G84
// dwells E (or P) before and P after the spindle reversal.
TEST_F(DrillCycleAccountingTest, DwellPerHole) {
    struct Case {
        const char* cycle;
        double seconds;
    };
    const Case cases[] = {{"G82 P1000", 2.0}, {"G89 P250", 0.5},        {"G84 P1000 E500", 3.0},
                          {"G84 P1000", 4.0}, {"G81 P1000", 2.0},       {"G85 P1000", 0.0},
                          {"G83 Q2. P1000", 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cycle);
        Run(std::string("G90 G00 X0 Y0 Z50.\nG99 ") + c.cycle + " X10. Y10. Z-8. R2. F100\nX20.\nG80\nM30\n");
        EXPECT_NEAR(GetMoveTotals().dwellTime, c.seconds / 60.0, 1e-12);
        EXPECT_EQ(CycleMoves().size(), 10u);
    }
}

// A P (and E) stays for the holes of its cycle, not for the next cycle: a move of the motion group
// ends the cycle, and a cycle started after it dwells by its own words only. A block that only
// defines the cycle keeps its P for the first hole, and a new P of the next cycle counts.
TEST_F(DrillCycleAccountingTest, DwellEndsWithItsCycle) {
    struct Case {
        const char* program;
        double seconds;
    };
    const Case cases[] = {
        {"G82 X10. Y10. Z-8. R2. P1000 F100\nG00 X0\nG82 X20. Z-8. R2.\n", 1.0},
        {"G82 X10. Y10. Z-8. R2. P1000 F100\nG01 X0 F500\nG81 X20. Z-8. R2.\n", 1.0},
        {"G84 X10. Y10. Z-8. R2. P1000 E500 F100\nG00 X0\nG84 X20. Z-8. R2. P200\n", 1.5 + 0.4},
        {"G82 X10. Y10. Z-8. R2. P1000 F100\nG00 X0\nG82 X20. Z-8. R2. P300\nX30.\n", 1.0 + 0.6},
        {"G82 P1000 F100\nX10. Y10. Z-8. R2.\nX20.\n", 2.0},
        {"G82 X10. Y10. Z-8. R2. P1000 F100\nG00 X0\nG82 P400\nX20. Z-8. R2.\n", 1.0 + 0.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        Run(std::string("G90 G00 X0 Y0 Z50.\nG99 ") + c.program + "G80\nM30\n");
        EXPECT_NEAR(GetMoveTotals().dwellTime, c.seconds / 60.0, 1e-12);
    }
}

// A negative dwell count dwells nothing, as a negative G04 does: it takes no time off the total.
// The dwell before the tapping's reversal counts on its own; the face and side drilling's P plus
// the machine's count (500) below 0, and the peck drilling's Q and J counts, likewise.
TEST_F(DrillCycleAccountingTest, NegativeDwellCountsDwellNothing) {
    struct Case {
        const char* cycle;
        double seconds;
    };
    const Case cases[] = {{"G82 P-1000", 0.0},      {"G89 P-250", 0.0},     {"G84 P-1000 E500", 2 * 0.5},
                          {"G84 P-1000", 0.0},      {"G283 P-1000", 0.0},   {"G284 P-600", 0.0},
                          {"G284 P-400", 2 * 0.1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cycle);
        Run(std::string("G90 G00 X0 Y0 Z50.\nG99 ") + c.cycle + " X10. Y10. Z-8. R2. F100\nX20.\nG80\nM30\n");
        EXPECT_NEAR(GetMoveTotals().dwellTime, c.seconds / 60.0, 1e-12);
        EXPECT_EQ(CycleMoves().size(), 10u);
    }
    Run("G90 G00 X0 Y0 Z50.\nG79 Y10. W10. I3. K2. Q-5000 J-100 F100\nG80\nM30\n");
    EXPECT_NEAR(GetMoveTotals().dwellTime, 0.0, 1e-12);
}

// The time option of a definition: minutes, hours, or seconds for any other last character.
TEST_F(DrillCycleAccountingTest, TimeOptionAddsToTheDwellTotal) {
    struct Case {
        const wchar_t* option;
        double minutes;
    };
    const Case cases[] = {{L"at=2m", 2.0}, {L"AT=0.5h", 30.0}, {L"at=90", 1.5}, {L"at=45s", 0.75}, {L"tosnuc", 0.0}};
    for (const Case& c : cases) {
        NcCommandDef def;
        std::wcscpy(def.options[2], c.option);
        GetMoveTotals() = MoveTotals{};
        AddCycleTimeOption(&def);
        EXPECT_NEAR(GetMoveTotals().dwellTime, c.minutes, 1e-12) << c.option;
    }
}

// Cycle blocks refused by their handler post their code and move nothing.
TEST_F(DrillCycleAccountingTest, RefusedBlocksPostTheirCode) {
    struct Case {
        const char* cycle;
        long code;
    };
    const Case cases[] = {{"G73", -2060}, {"G83", -2060}, {"G83 Q0", -2060}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cycle);
        FreeMessageList();
        ASSERT_EQ(InitMessageList(), 0);
        Run(OneHole(c.cycle));
        EXPECT_EQ(CountMessages(c.code), 1);
        EXPECT_TRUE(CycleMoves().empty());
    }
}

// A peck deeper than the mounted drill allows moves nothing; back boring with another tool type
// warns and drills.
TEST_F(DrillCycleAccountingTest, ToolChecksOfPeckingAndBackBoring) {
    ASSERT_EQ(LoadToolFile(0, WriteFile("drills.tol", "T1 DRILL 10 50 20\r\nT2 FLAT 10 50 20\r\n").c_str(), false), 0);
    tagToolList* drill = qxlGetToolAttr(ToolChannelMagazine(0), 1);
    ASSERT_NE(drill, nullptr);
    ASSERT_EQ(drill->type, kToolDrill);
    drill->cutdepthq = 2.0;
    Run("T1 M06\nG90 G00 X0 Y0 Z50.\nG99 G83 X10. Y10. Z-8. R2. Q3. F100\nG80\nM30\n");
    EXPECT_EQ(CountMessages(-2061), 1);
    EXPECT_TRUE(CycleMoves().empty());
    Run("T1 M06\nG90 G00 X0 Y0 Z50.\nG99 G83 X10. Y10. Z-8. R2. Q2. F100\nG80\nM30\n");
    EXPECT_EQ(CountMessages(-2061), 1) << "a peck the drill allows";
    EXPECT_EQ(CycleMoves().size(), 5u);

    Run("T2 M06\nG90 G00 X0 Y0 Z50.\nG98 G87 X10. Y10. Z-5. R-20. F100\nG80\nM30\n");
    EXPECT_EQ(CountMessages(-5054), 1);
    EXPECT_EQ(CycleMoves().size(), 5u);
}


// Hostile depths and peck amounts (a Q near zero, a depth from a runaway macro value) neither
// overflow the peck count nor run for ever; what they add stays finite.
TEST_F(DrillCycleAccountingTest, HostilePeckNumbersEndAndStayFinite) {
    struct Case {
        double depth, q, diminishing;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {{1e12, 1e-3, 0.0}, {inf, 2.5, 0.0}, {10.0, 2e-10, 0.0},
                          {nan, 2.5, 0.0},   {1e12, 1e-3, 1e-9}, {inf, 2.5, 1e-9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.depth << " / " << c.q);
        GetMoveTotals() = MoveTotals{};
        DrillCycleState& s = GetDrillCycleState();
        s.holeDepth = c.depth;
        s.q = c.q;
        s.steppedQ = c.q;
        s.diminishing = c.diminishing;
        s.rLevel = 0.0;
        s.twoStageLevel = -c.depth / 2;
        s.bottomLevel = -c.depth;
        AccountHighSpeedPecks(0.5);
        AccountDeepHolePecks(0.5);
        AccountTwoStagePecks();
        AccountDiminishingPecks();
        EXPECT_TRUE(std::isfinite(GetMoveTotals().rapidLength));
        EXPECT_TRUE(std::isfinite(GetMoveTotals().cuttingLength));
    }
}

// Peck drilling with a following peck near zero counts the pecks without overflow.
TEST_F(DrillCycleAccountingTest, NomuraPecksWithATinyFollowingPeck) {
    Run("#1=1/1000000/1000000/1000000\n#2=1000000*1000000\nG90 G00 X0 Y0 Z50.\n"
        "G79 W#2 I3. K#1 A0.5 F100\nG80\nM30\n");
    EXPECT_TRUE(std::isfinite(GetMoveTotals().rapidLength));
    EXPECT_EQ(CountMessages(-2059), 0);
}

// A dialect cycle that programs a retraction rate leaves the hole at that rate: the feed out of a
// boring cycle is timed at it, and the feed before the cycle is back for the moves after it. Depth
// 7 (R2 to Z-5) in at F100 takes 0.07 min; out at 500 0.014 min; the G01 of 10 after it 0.1 min.
TEST_F(DrillCycleAccountingTest, ReturnRateTimesTheFeedOutOfTheHole) {
    struct Case {
        const char* cycle;
        double rate;
        double minutes;
        int16_t returnMode = 0; // as the program leaves it
    };
    const Case cases[] = {
        {"G99 G85", 500.0, 0.07 + 0.014 + 0.1}, {"G98 G85", 500.0, 0.07 + 0.014 + 0.1},
        {"G99 G89", 500.0, 0.07 + 0.014 + 0.1}, {"G99 G84", 500.0, 0.07 + 0.014 + 0.1},
        {"G85", 500.0, 0.07 + 0.014 + 0.1, kDrillReturnRetract}, {"G99 G85", 0.0, 0.07 + 0.07 + 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cycle << " rate " << c.rate);
        drilltest::Moves().clear();
        GetMoveTotals() = MoveTotals{};
        LoadText(std::string("G90 G00 X0 Y0 Z50.\n") + c.cycle + " X10. Y10. Z-5. R2. F100\nG80\nG01 X20.\nM30\n");
        ResetInterpreterRun();
        for (int i = 0; i < 3; ++i)
            MachinePosition()[i] = ProgramPosition()[i] = 0;
        GetDrillCycleState().returnRate = c.rate;
        if (c.returnMode != 0) {
            GetDrillCycleState().returnMode = c.returnMode;
            GetDrillCycleState().retractLevel = 10.0;
        }
        contexec();
        EXPECT_NEAR(GetMoveTotals().cuttingTime, c.minutes, 1e-9);
    }
}

} // namespace
