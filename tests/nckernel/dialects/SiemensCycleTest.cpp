// Siemens cycle statements on a mill whose machine file names the SIEMENS controller, run through
// the kernel's own move and drilling handlers with every record captured: the drilling cycles'
// levels, dwell and pecks, the hole patterns, MCALL of a cycle and the refused or ignored numbers.

#include "nckernel/support/HeidenhainKernel.h"

#include "nckernel/dialects/StatusFormatter.h"
#include "nckernel/motion/StatusTexts.h"

#include "nckernel/coords/ScaleMirror.h"
#include "nckernel/coords/TransformChain.h"
#include "nckernel/cycles/DrillCycle.h"
#include "nckernel/dialects/SiemensDialect.h"
#include "nckernel/interp/CallStack.h"
#include "nckernel/interp/FeedRate.h"
#include "nckernel/interp/PlaneCycles.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/workactions/MachineModel.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <string>
#include <utility>
#include <vector>

namespace {

using CycleRecord = heidenhainkernel::Record;

const char* const kSiemensMill = "MACHINE   siemens_mill\n"
                                 "MACRO     SIEMENS\n"
                                 "ADDRESS   G3.1M3.0X5.4Y5.4Z5.4A5.4B5.4C5.4I5.4J5.4K5.4R5.4F5.3S5.0T4.0"
                                 "N5.0O4.0P5.3L4.0H3.0D3.0Q5.4%/\n"
                                 "MODAL_GROUP 1  G00 G01 G02 G03\n"
                                 "MODAL_GROUP 2  G17 G18 G19\n"
                                 "MODAL_GROUP 3  G90 G91\n"
                                 "MODAL_GROUP 8  G49 G43\n"
                                 "MODAL_GROUP_INTERPOLATION 1\n"
                                 "X_AXIS    X 1 +GX\n"
                                 "Y_AXIS    Y 2 +GY\n"
                                 "Z_AXIS    Z 3 +GZ\n"
                                 "DIMENSION 0.001 1.0\n"
                                 "RAPIDRATE 30000 30000\n"
                                 "CR_RETRACT 0 0 400\n"
                                 "AXIS_LIMIT_MINMAX 3 -500 250\n"
                                 "IGNORE_SCYCLE 95 96\n"
                                 "RAPID_MOVE      G00\n"
                                 "CUTTING_MOVE    G01\n"
                                 "CLW_MOVE        G02\n"
                                 "CCW_MOVE        G03\n"
                                 "SELECT_XYPLANE  G17\n"
                                 "SELECT_ZXPLANE  G18\n"
                                 "SELECT_YZPLANE  G19\n"
                                 "SELECT_ABS      G90\n"
                                 "SELECT_INCR     G91\n"
                                 "SPINDLE_CLW     M03\n"
                                 "REWIND_STOP     M30\n"
                                 "END_SUBPRO      M17\n"
                                 "LENGTH_COMP_ON      G43\n"
                                 "LENGTH_COMP_CANCEL  G49\n"
                                 "LENGTH_COMP2_ON     G43.1\n"
                                 "SET_CUTTER_LENGTH_OFFSET    H\n"
                                 "FEEDRATE        F\n"
                                 "SPINDLE_SPEED   S\n";

class SiemensCycleTest : public HeidenhainKernel {
protected:
    const char* MachineText() const override { return kSiemensMill; }
    // The program from (0, 0, 50) to its end.
    void Run(const std::string& program) { HeidenhainKernel::Run(program + "\nM30\n", 0, 0, 50); }
    static std::vector<CycleRecord> Lines() { return Of(403); }
    static std::vector<double> Axis(int axis) {
        std::vector<double> out;
        for (const CycleRecord& r : Lines())
            out.push_back(r.values[static_cast<size_t>(axis)]);
        return out;
    }
    static std::vector<int> Kinds() {
        std::vector<int> out;
        for (const CycleRecord& r : Lines())
            out.push_back(r.motionKind);
        return out;
    }
    // (X, Y) of every feed move to the given depth: the holes drilled.
    static std::vector<std::pair<double, double>> HolesAt(double depth) {
        std::vector<std::pair<double, double>> out;
        for (const CycleRecord& r : Lines())
            if (r.motionKind == 3 && std::fabs(r.values[2] - depth) < 1e-9) out.emplace_back(r.values[0], r.values[1]);
        return out;
    }
    static std::vector<int32_t> Origins() {
        std::vector<int32_t> origins;
        for (long s = 1; const NcMessageNode* n = FindMessageBySerial(s); ++s)
            if (n->msg.code < 0) origins.push_back(n->msg.origin);
        return origins;
    }
    static void ExpectPoints(const std::vector<std::pair<double, double>>& got,
                             const std::vector<std::pair<double, double>>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_NEAR(got[i].first, want[i].first, 1e-9) << i;
            EXPECT_NEAR(got[i].second, want[i].second, 1e-9) << i;
        }
    }
};

TEST_F(SiemensCycleTest, DrillingCyclesReachTheirDepthAndLeaveToTheReturnPlane) {
    // From Z50: positioning and hole marker where the tool stands, rapid to the reference plane
    // plus the safety distance, feed to the depth, back to that level, then to the return plane.
    const struct {
        const char* program;
        double bottom;
        double clearance;
        double returnPlane;
    } cases[] = {
        {"CYCLE81(10,0,2,-20)", -20, 2, 10},
        {"CYCLE81(10, 0, 2, , 5)", -5, 2, 10},         // relative depth below the reference plane
        {"CYCLE81(10,5,2,-20,3)", 2, 7, 10},           // the relative depth wins over the absolute
        {"CYCLE81(10,5,2,-20,3,,,,2)", -20, 7, 10},    // mode digit 2: the absolute depth
        {"CYCLE81(10,5,2,-20,3,,,,1)", 2, 7, 10},      // mode digit 1: the relative depth
        {"CYCLE82(20,-1,1,-8,,0.5)", -8, 0, 20},
        {"R1=-12 R2=30\nCYCLE81(R2,0,R1/-6,R1)", -12, 2, 30},
        {"CYCLE86(10,0,2,-15,,1,3,-1,1,1,0)", -15, 2, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        Run(c.program);
        EXPECT_TRUE(Codes().empty());
        EXPECT_EQ(Axis(2), (std::vector<double>{50, 50, c.clearance, c.bottom, c.clearance, c.returnPlane}));
        EXPECT_EQ(Kinds(), (std::vector<int>{5, 95, 5, 3, 5, 5}));
        EXPECT_EQ(Axis(0), (std::vector<double>(6, 0.0)));
        EXPECT_DOUBLE_EQ(ProgramPosition()[2], c.returnPlane);
    }
}

// The taps and the reamer leave the hole at feed, as the kernel's own cycles of those numbers do; the
// drills and the boring bar with its oriented stop at rapid.
TEST_F(SiemensCycleTest, TapsAndReamerLeaveTheHoleAtFeed) {
    const struct {
        const char* program;
        int retract;
    } cases[] = {
        {"CYCLE81(10,0,2,-20)", 5},  {"CYCLE82(10,0,2,-20)", 5}, {"CYCLE83(10,0,2,-20)", 5},
        {"CYCLE84(10,0,2,-20)", 3},  {"CYCLE85(10,0,2,-20)", 3}, {"CYCLE86(10,0,2,-20)", 5},
        {"CYCLE840(10,0,2,-20)", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        Run(std::string("G1 F100\nG0 X0\n") + c.program);
        EXPECT_EQ(Axis(2), (std::vector<double>{50, 50, 50, 2, -20, 2, 10}));
        EXPECT_EQ(Kinds(), (std::vector<int>{5, 5, 95, 5, 3, c.retract, 5}));
    }
}

TEST_F(SiemensCycleTest, CycleDrillsWhereTheToolStandsAndOnlyOnce) {
    Run("G0 X15. Y-4.\nCYCLE81(10,0,2,-20)\nG0 X30.\n");
    EXPECT_EQ(HolesAt(-20), (std::vector<std::pair<double, double>>{{15, -4}}));
    // The block after the cycle is a plain positioning at the return plane.
    const std::vector<CycleRecord> lines = Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().values, (std::vector<double>{30, -4, 10}));
    EXPECT_EQ(lines.back().motionKind, 5);
}

TEST_F(SiemensCycleTest, PlaneDigitDrillsAlongTheNormalOfThatPlane) {
    // Plane digit 2: ZX, drilling along Y; the plane in force comes back afterwards.
    Run("CYCLE81(10,0,2,-20,,,,2)");
    EXPECT_EQ(Axis(1), (std::vector<double>{0, 0, 2, -20, 2, 10}));
    EXPECT_EQ(Axis(2), (std::vector<double>(6, 50.0)));
    EXPECT_EQ(ActivePlane(), 10);
}

TEST_F(SiemensCycleTest, DwellAtTheBottomInSecondsOrRevolutions) {
    const struct {
        const char* program;
        double seconds;
    } cases[] = {
        {"CYCLE81(10,0,2,-20,,2)", 2}, // the drill dwells too when given one
        {"CYCLE82(10,0,2,-20,,2)", 2},
        {"CYCLE82(10,0,2,-20,,-3)", 0.3},     // 3 revolutions at 600 per minute
        {"CYCLE82(10,0,2,-20,,3,,,20)", 0.3}, // tens digit 2: revolutions
        {"CYCLE82(10,0,2,-20,,3,,,10)", 3},   // tens digit 1: seconds
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        const double before = GetMoveTotals().dwellTime;
        Run(std::string("S600 M03\n") + c.program);
        EXPECT_NEAR(GetMoveTotals().dwellTime - before, c.seconds / 60.0, 1e-12);
    }
}

TEST_F(SiemensCycleTest, ReamingCycleFeedsInWithItsOwnFeed) {
    Run("G1 F300\nCYCLE85(10,0,2,-20,,,150,500)");
    EXPECT_DOUBLE_EQ(GetFeedRateState().currentFeed, 150.0);
    // Its retract feed holds for the cycle only: no later cycle of the run returns at it.
    EXPECT_DOUBLE_EQ(GetDrillCycleState().returnRate, 0.0);
    EXPECT_EQ(HolesAt(-20).size(), 1u);
    // It leaves the hole at its retract feed, then rapids to the return plane.
    EXPECT_EQ(Kinds(), (std::vector<int>{3, 95, 5, 3, 3, 5}));
    std::vector<double> feeds;
    for (const CycleRecord& r : Records())
        if (r.code == 6101) feeds.push_back(r.values[0]);
    EXPECT_EQ(feeds, (std::vector<double>{300, 150, 500, 150}));
}

// The same mill with a G-code boring cycle that feeds back out of the hole.
class SiemensFeedReturnTest : public SiemensCycleTest {
protected:
    const char* MachineText() const override {
        static const std::string text = std::string(kSiemensMill) + "MC_CYCLE85      G85\n";
        return text.c_str();
    }
};

TEST_F(SiemensFeedReturnTest, ALaterFeedReturnCycleKeepsItsOwnFeed) {
    const struct {
        const char* what;
        const char* lead;
        std::vector<double> feeds; // every feed put in force, in order
    } cases[] = {
        {"alone", "", {300, 200}},
        // Each reaming cycle leaves its hole at its own retract feed.
        {"after a reaming cycle", "CYCLE85(10,0,2,-20,,,150,500)\n", {300, 150, 500, 150, 200}},
        {"after two", "CYCLE85(10,0,2,-20,,,150,500)\nCYCLE85(10,0,2,-20,,,120,700)\n",
         {300, 150, 500, 150, 120, 700, 120, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Run(std::string("G1 F300\n") + c.lead + "G85 X20. Z-10. R2. F200\n");
        EXPECT_TRUE(Codes().empty());
        std::vector<double> feeds;
        for (const CycleRecord& r : Records())
            if (r.code == 6101) feeds.push_back(r.values[0]);
        EXPECT_EQ(feeds, c.feeds);
        // The G85 hole: feed to the bottom, then feed back out to the R level.
        const std::vector<CycleRecord> lines = Lines();
        const auto bottom = std::find_if(lines.begin(), lines.end(), [](const CycleRecord& r) {
            return r.motionKind == 3 && r.values[2] == -10.0;
        });
        ASSERT_NE(bottom, lines.end());
        ASSERT_NE(bottom + 1, lines.end());
        EXPECT_EQ(bottom[1].motionKind, 3);
        EXPECT_EQ(bottom[1].values, (std::vector<double>{20, 0, 2}));
    }
}

TEST_F(SiemensCycleTest, DeepHoleCycleAccountsItsPecks) {
    // 20 deep in steps of 5 with a 0.5 advance distance: three pecks after the first; their two
    // retracts feed 1 in all, the returns 5 + 10 rapid back and 14 rapid in again.
    const auto totals = [this](const char* program) {
        const MoveTotals before = GetMoveTotals();
        Run(program);
        const MoveTotals after = GetMoveTotals();
        return std::pair<double, double>{after.cuttingLength - before.cuttingLength,
                                         after.rapidLength - before.rapidLength};
    };
    const std::pair<double, double> plain = totals("CYCLE81(10,0,2,-20)");
    const std::pair<double, double> pecked = totals("CYCLE83(10,0,2,-20,,,5,,,,,1,,,,,0.5)");
    EXPECT_EQ(Axis(2), (std::vector<double>{50, 50, 2, -20, 2, 10}));
    EXPECT_NEAR(pecked.first - plain.first, 1.0, 1e-9);
    EXPECT_NEAR(pecked.second - plain.second, 29.0, 1e-9);
    // Chip breaking (mode 0) with the default retract of 1: the retracts feed 2, nothing rapid.
    const std::pair<double, double> broken = totals("CYCLE83(10,0,2,-20,,,5,,,,,0)");
    EXPECT_NEAR(broken.first - plain.first, 2.0, 1e-9);
    EXPECT_NEAR(broken.second - plain.second, 2.0, 1e-9);
}

TEST_F(SiemensCycleTest, HolePatternsPlaceEveryHole) {
    const double s = std::sqrt(3.0) / 2.0;
    const struct {
        const char* pattern;
        std::vector<std::pair<double, double>> holes;
    } cases[] = {
        {"HOLES2(0,0,50,0,0,6)", {{50, 0}, {25, 50 * s}, {-25, 50 * s}, {-50, 0}, {-25, -50 * s}, {25, -50 * s}}},
        {"HOLES2(10,5,10,90,45,3)", {{10, 15}, {10 - 10 * std::sqrt(0.5), 5 + 10 * std::sqrt(0.5)}, {0, 5}}},
        {"HOLES2(0,0,10,-90,0,4)", {{0, -10}, {-10, 0}, {0, 10}, {10, 0}}}, // negative start: turns back
        {"HOLES1(0,0,0,5,10,3)", {{5, 0}, {15, 0}, {25, 0}}},
        {"HOLES1(1,2,90,5,10,2)", {{1, 7}, {1, 17}}},
        {"CYCLE801(0,0,0,10,20,3,2)", {{0, 0}, {10, 0}, {20, 0}, {20, 20}, {10, 20}, {0, 20}}},
        {"CYCLE801(0,0,0,10,10,3,3,1)", {{0, 0}, {10, 0}, {20, 0}, {20, 10}, {20, 20}, {10, 20}, {0, 20}, {0, 10}}},
        {"CYCLE801(5,5,90,10,10,2,1)", {{5, 5}, {5, 15}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        Run(std::string("MCALL CYCLE81(10,0,2,-5)\n") + c.pattern + "\nMCALL\n");
        EXPECT_TRUE(Codes().empty());
        ExpectPoints(HolesAt(-5), c.holes);
    }
}

TEST_F(SiemensCycleTest, PatternWithoutModalCallOnlyPositions) {
    Run("HOLES1(0,0,0,5,10,3)");
    EXPECT_TRUE(HolesAt(-5).empty());
    std::vector<std::pair<double, double>> points;
    for (const CycleRecord& r : Lines()) {
        EXPECT_EQ(r.motionKind, 5);
        EXPECT_DOUBLE_EQ(r.values[2], 50.0);
        points.emplace_back(r.values[0], r.values[1]);
    }
    ExpectPoints(points, {{5, 0}, {15, 0}, {25, 0}});
}

TEST_F(SiemensCycleTest, ModalCallDrillsAtEveryFollowingPositionUntilSwitchedOff) {
    Run("MCALL CYCLE81(10,0,2,-5)\nG0 X10. Y10.\nX20. Y10.\nMCALL\nX30. Y10.\n");
    EXPECT_EQ(HolesAt(-5), (std::vector<std::pair<double, double>>{{10, 10}, {20, 10}}));
    const std::vector<CycleRecord> lines = Lines();
    ASSERT_FALSE(lines.empty());
    // After MCALL the move is a plain one, at the return plane of the last hole.
    EXPECT_EQ(lines.back().values, (std::vector<double>{30, 10, 10}));
    EXPECT_TRUE(Codes().empty());
}

// One modal call holds for the whole run: a new MCALL replaces it, wherever it stands, and MCALL alone
// ends it, also in a called program.
TEST_F(SiemensCycleTest, ModalCallIsReplacedByTheNextAndEndedByMcallAlone) {
    testmachine::Define(L"PROGRAM_NUMBER", L"O", OnCmd_PROGRAM_NUMBER);
    GetNcProgramNaming().pnumAddress = L"O";
    using Holes = std::vector<std::pair<double, double>>;
    const struct {
        const char* program;
        Holes at5;
        Holes at8;
        double calls;
    } cases[] = {
        {"MCALL CYCLE81(10,0,2,-5)\nG0 X10.\nMCALL CYCLE81(10,0,2,-8)\nX20.\nX30.\nMCALL\nX40.\nM30\n",
         {{10, 0}}, {{20, 0}, {30, 0}}, 0},
        // A program replaces the cycle: it runs where the cycle would have drilled.
        {"R1=0\nMCALL CYCLE81(10,0,2,-5)\nG0 X10.\nMCALL SPOT\nG0 X20.\nMCALL\nX30.\nM30\nOSPOT\nR1=R1+1\nM17\n",
         {{10, 0}}, {}, 1},
        // ... and a cycle the program.
        {"R1=0\nMCALL SPOT\nG0 X10.\nMCALL CYCLE81(10,0,2,-8)\nX20.\nMCALL\nX30.\nM30\nOSPOT\nR1=R1+1\nM17\n",
         {}, {{20, 0}}, 1},
        // Installed in a called program, it still holds after that program's end.
        {"R1=0\nSETUP\nG0 X10.\nX20.\nMCALL\nX30.\nM30\nOSETUP\nMCALL CYCLE81(10,0,2,-5)\nM17\n",
         {{10, 0}, {20, 0}}, {}, 0},
        // MCALL alone in a called program ends the caller's.
        {"R1=0\nMCALL CYCLE81(10,0,2,-5)\nG0 X10.\nSTOPIT\nX20.\nX30.\nM30\nOSTOPIT\nMCALL\nM17\n",
         {{10, 0}}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        SetRParameter(1, 0.0);
        Run(c.program);
        EXPECT_TRUE(Codes().empty());
        EXPECT_EQ(GetCallDepth(), 0);
        ExpectPoints(HolesAt(-5), c.at5);
        ExpectPoints(HolesAt(-8), c.at8);
        EXPECT_DOUBLE_EQ(GetRParameter(1), c.calls);
    }
}

// CR= is the arc's radius word: the arc runs as with R, a negative radius the long way round.
TEST_F(SiemensCycleTest, CrGivesTheArcItsRadius) {
    const struct {
        const char* siemens;
        const char* plain;
    } cases[] = {
        {"G02 X10. Y0 CR=5. F100", "G02 X10. Y0 R5. F100"},
        {"G03 X10. Y0 CR=-8 F100", "G03 X10. Y0 R-8. F100"},
        {"R1=6\nG02 X10. Y0 CR=R1+1 F100", "G02 X10. Y0 R7. F100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.siemens);
        const auto path = [&](const char* arc) {
            Run(std::string("G0 X0 Y0\n") + arc);
            EXPECT_TRUE(Codes().empty());
            std::vector<std::vector<double>> out;
            for (const CycleRecord& r : Records())
                if (r.code % 100 == 12) out.push_back(r.values);
            return out;
        };
        const std::vector<std::vector<double>> plain = path(c.plain);
        EXPECT_EQ(plain.size(), 1u);
        EXPECT_EQ(path(c.siemens), plain);
    }
}

// The modal cycle reads its arguments at every hole: R parameters set between the moves count.
TEST_F(SiemensCycleTest, ModalCycleReadsItsArgumentsAtEveryHole) {
    Run("R1=-5\nMCALL CYCLE81(10,0,2,R1)\nG0 X10.\nR1=-8\nG0 X20.\nR1=R1-4\nX30.\nMCALL");
    EXPECT_TRUE(Codes().empty());
    ExpectPoints(HolesAt(-5), {{10, 0}});
    ExpectPoints(HolesAt(-8), {{20, 0}});
    ExpectPoints(HolesAt(-12), {{30, 0}});
}

// A program the modal call names runs at each hole of a pattern before the tool goes on to the next.
TEST_F(SiemensCycleTest, ModalCallOfAProgramRunsAtEveryHoleOfAPattern) {
    testmachine::Define(L"PROGRAM_NUMBER", L"O", OnCmd_PROGRAM_NUMBER);
    GetNcProgramNaming().pnumAddress = L"O";
    Run("G91\nMCALL DRL\nHOLES1(0,0,0,5,10,3)\nMCALL\nG90 G0 X99.\nM30\n"
        "ODRL\nR1=R1+1\nG90 G1 Z-1. F100\nG0 Z10.\nG91 M17");
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(GetCallDepth(), 0);
    EXPECT_DOUBLE_EQ(GetRParameter(1), 3.0);
    std::vector<std::vector<double>> path;
    for (const CycleRecord& r : Lines())
        path.push_back(r.values);
    EXPECT_EQ(path, (std::vector<std::vector<double>>{{5, 0, 50}, {5, 0, -1}, {5, 0, 10},
                                                      {15, 0, 10}, {15, 0, -1}, {15, 0, 10},
                                                      {25, 0, 10}, {25, 0, -1}, {25, 0, 10}, {99, 0, 10}}));
}

// The program the modal call runs at a hole places the tool on a pattern of its own: the outer
// pattern's next holes still follow its return.
TEST_F(SiemensCycleTest, PatternInsideTheProgramOfAHoleKeepsTheOuterHoles) {
    testmachine::Define(L"PROGRAM_NUMBER", L"O", OnCmd_PROGRAM_NUMBER);
    GetNcProgramNaming().pnumAddress = L"O";
    Run("R1=0\nMCALL SPOT\nHOLES1(0,0,0,5,10,3)\nMCALL\nG0 X99.\nM30\n"
        "OSPOT\nR1=R1+1\nHOLES1(0,50,0,1,1,2)\nM17");
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(GetCallDepth(), 0);
    EXPECT_DOUBLE_EQ(GetRParameter(1), 3.0);
    std::vector<std::pair<double, double>> path;
    for (const CycleRecord& r : Lines())
        path.emplace_back(r.values[0], r.values[1]);
    ExpectPoints(path, {{5, 0}, {1, 50}, {2, 50}, {15, 0}, {1, 50}, {2, 50}, {25, 0}, {1, 50}, {2, 50}, {99, 50}});
    // A pattern that follows a paused one waits for the paused one's holes.
    Run("R1=0\nMCALL SPOT\nHOLES1(0,0,0,5,10,2)\nHOLES1(0,-50,0,1,1,2)\nMCALL\nG0 X99.\nM30\n"
        "OSPOT\nR1=R1+1\nM17");
    EXPECT_TRUE(Codes().empty());
    EXPECT_DOUBLE_EQ(GetRParameter(1), 4.0);
    path.clear();
    for (const CycleRecord& r : Lines())
        path.emplace_back(r.values[0], r.values[1]);
    ExpectPoints(path, {{5, 0}, {15, 0}, {1, -50}, {2, -50}, {99, -50}});
}

TEST_F(SiemensCycleTest, CyclesAndPatternsAreAbsoluteInIncrementalMode) {
    Run("G91\nCYCLE81(10,0,2,-20)");
    EXPECT_EQ(Axis(2), (std::vector<double>{50, 50, 2, -20, 2, 10}));
    Run("G91\nMCALL CYCLE81(10,0,2,-5)\nHOLES1(0,0,0,5,10,3)\nMCALL");
    ExpectPoints(HolesAt(-5), {{5, 0}, {15, 0}, {25, 0}});
    // The modal call drills where each incremental move ends, once.
    Run("G91\nMCALL CYCLE81(10,0,2,-5)\nG0 X10.\nX10.\nMCALL\nX10.");
    ExpectPoints(HolesAt(-5), {{10, 0}, {20, 0}});
    EXPECT_EQ(Lines().back().values, (std::vector<double>{30, 0, 10}));
}

TEST_F(SiemensCycleTest, BlocksReadAheadLeaveNothingPending) {
    Run("G0 X1.");
    const size_t records = Records().size();
    const MoveTotals before = GetMoveTotals();
    const wchar_t* const statements[] = {L"CYCLE83(10,0,2,-20,,,5,,,,,0)", L"HOLES1(0,0,0,5,10,3)",
                                         L"CYCLE800(1,\"T\",0,57,0,0,0,0,0,90)"};
    for (const wchar_t* statement : statements) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(statement)));
        int32_t result = 0;
        int length = 0;
        GetNcRunState().RunMode = 1204;
        RunSiemensKeywordStatement(FindSiemensKeyword(statement, &length), length, statement, result);
        EXPECT_EQ(result, 10);
        RunSwivelCycle();
        RunHolePattern();
        RunDrillingCycle();
        GetNcRunState().RunMode = 1201;
        // Nothing is left for the block that really runs next.
        RunSwivelCycle();
        RunHolePattern();
        RunDrillingCycle();
        EXPECT_EQ(Records().size(), records);
        EXPECT_FALSE(SwivelActive());
        EXPECT_EQ(GetMoveTotals().cuttingLength, before.cuttingLength);
        EXPECT_EQ(GetMoveTotals().rapidLength, before.rapidLength);
    }
}

TEST_F(SiemensCycleTest, UnknownAndIgnoredCycleNumbers) {
    const struct {
        const char* program;
        std::vector<int32_t> origins;
    } cases[] = {
        {"CYCLE99(1,2,3)", {0x10001B4}},
        {"CYCLE87(10,0,2,-20)", {0x10001B4}},
        {"HOLES3(0,0,10)", {0x20001B4}},
        {"HOLES(0,0,10)", {0x20001B4}},
        {"CYCLE95(10,0,2,-20)", {}}, // listed as ignored
        {"CYCLE96", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        Run(c.program);
        EXPECT_EQ(Origins(), c.origins);
        EXPECT_EQ(Codes(), std::vector<long>(c.origins.size(), -2004));
        EXPECT_TRUE(Lines().empty());
    }
}

TEST_F(SiemensCycleTest, CycleNumbersOfStatements) {
    const struct {
        const wchar_t* statement;
        int number;
    } cases[] = {
        {L"CYCLE81(10, 0 ,2 , , 5)", 81}, {L"CYCLE81()", 81}, {L"CYCLE800(1,\"TAB, LE\",0)", 800},
        {L"HOLES2(1,2", 2},               {L"CYCLE840", 840}, {L"CYCLEX(1)", 0},
        {L"CYCLE-5(1)", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.statement)));
        EXPECT_EQ(ParseCycleCall(c.statement), c.number);
    }
}

TEST_F(SiemensCycleTest, BlanksAndQuotesInArguments) {
    // Blanks around an argument go, a comma inside quotes does not split: the depth stays the
    // fourth argument.
    const char* const programs[] = {"CYCLE81( 10 , 0 ,  2 ,  -20  )", "CYCLE81(10,0,2,-20,,,\"A,B\")"};
    for (const char* program : programs) {
        SCOPED_TRACE(program);
        Run(program);
        EXPECT_EQ(Axis(2), (std::vector<double>{50, 50, 2, -20, 2, 10}));
    }
}

// Retract mode 4 goes up the tool direction as far as the Z stroke allows; without a machine model it
// retracts Z to the retract position as mode 1 does.
TEST_F(SiemensCycleTest, SwivelRetractToTheStroke) {
    HeidenhainKernel::Run("CYCLE800(4,\"TABLE\",0,57,0,0,0,0,0,0,0,0,0,0)\nM30\n", 5, 6, 7);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0].values[2], 400);
    ASSERT_GE(LoadMachineModel((std::wstring(L"" SIM_SAMPLES_DIR) + L"/machines/vertical_mill_3axis.msfx").c_str()), 0);
    HeidenhainKernel::Run("CYCLE800(4,\"TABLE\",0,57,0,0,0,0,0,0,0,0,0,0)\nM30\n", 5, 6, 7);
    UnloadMachineModel();
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0].values[0], 5);
    EXPECT_EQ(Lines()[0].values[2], 250);
}

TEST_F(SiemensCycleTest, SwivelCycleTurnsAndCancelsTheWorkingPlane) {
    const auto frames = [] {
        std::vector<std::vector<double>> out;
        for (const CycleRecord& r : Records())
            if (r.code == 6512) out.push_back(r.values);
        return out;
    };
    // The frame turns about X, Y and Z (the mode's axis order 57) by A, B and C, added to the frame in
    // force; retract mode 0 moves nothing.
    Run("CYCLE800(0,\"TABLE\",0,57,0,0,0,10,20,90,0,0,0,0)");
    EXPECT_TRUE(SwivelActive());
    const std::vector<std::vector<double>> turned = frames();
    ASSERT_EQ(turned.size(), 1u);
    EXPECT_EQ(turned[0][0], 10);
    EXPECT_EQ(turned[0][1], 20);
    EXPECT_EQ(turned[0][2], 90);
    EXPECT_EQ(turned[0][3], 1);
    EXPECT_EQ(std::vector<double>(turned[0].begin() + 9, turned[0].end()), (std::vector<double>{56, 57, 58}));
    EXPECT_TRUE(Lines().empty());
    // Mode 39 names the axes Z, X, Y.
    Run("CYCLE800(0,\"TABLE\",0,39,0,0,0,10,20,90,0,0,0,0)");
    const std::vector<std::vector<double>> reordered = frames();
    ASSERT_EQ(reordered.size(), 1u);
    EXPECT_EQ(std::vector<double>(reordered[0].begin() + 9, reordered[0].end()), (std::vector<double>{58, 56, 57}));
    // Retract mode 1: Z to the machine's retract position; mode 5: up by the retract distance.
    Run("G0 X5. Y6. Z7.\nCYCLE800(1,\"TABLE\",0,57,0,0,0,0,0,90,0,0,0,0)");
    ASSERT_FALSE(Lines().empty());
    EXPECT_EQ(Lines().back().values[0], 5);
    EXPECT_EQ(Lines().back().values[2], 400);
    Run("G0 X5. Y6. Z7.\nCYCLE800(5,\"TABLE\",0,57,0,0,0,0,0,90,0,0,0,0,12)");
    ASSERT_FALSE(Lines().empty());
    EXPECT_EQ(Lines().back().values[2], 19);
    for (const char* cancel : {"CYCLE800()", "CYCLE800(1,\"0\")"}) {
        SCOPED_TRACE(cancel);
        Run(std::string("CYCLE800(1,\"TABLE\",0,57,0,0,0,0,0,90)\n") + cancel);
        EXPECT_FALSE(SwivelActive());
        EXPECT_EQ(frames().size(), 1u);
    }
    // The tool centre point compensation is switched off for the swivel and on again after it.
    Run("G43.1 H1");
    EXPECT_EQ(LengthCompMode(), 1511);
    Run("G43.1 H1\nCYCLE800(1,\"TABLE\",0,57,0,0,0,0,0,90,0,0,0,0)");
    EXPECT_EQ(LengthCompMode(), 1511);
    // A plain 0 is a swivel data name like any other.
    Run("CYCLE800(1,0,0,57,0,0,0,0,0,45)");
    EXPECT_TRUE(SwivelActive());
}

// A translation replaces the frame statements' rotation, not the swivelled working plane.
TEST_F(SiemensCycleTest, TranslationKeepsTheSwivelledPlane) {
    Run("CYCLE800(0,\"TABLE\",0,57,0,0,0,0,0,90,0,0,0,0)\nTRANS X10");
    EXPECT_TRUE(SwivelActive());
    EXPECT_EQ(CurrentChannelState().rotationActive, 1);
    Run("ROT RPL=90\nTRANS X10");
    EXPECT_EQ(CurrentChannelState().rotationActive, 0);
    EXPECT_TRUE(Codes().empty());
}

// TURN= gives the arc of its own block its further full turns and no later arc.
TEST_F(SiemensCycleTest, TurnCountHoldsForItsOwnBlock) {
    const struct {
        const char* program;
        std::vector<double> turns;
    } cases[] = {
        {"G01 X10. Y0 F100\nG03 X10. Y0 I-10. Z40. TURN=2\nG03 X10. Y0 I-10. Z30.", {3, 1}},
        {"G01 X10. Y0 F100 TURN=2\nG03 X10. Y0 I-10. Z40.", {1}},
        {"G01 X10. Y0 F100\nTURN=4\nG02 X10. Y0 I-10. Z40.", {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        Run(c.program);
        EXPECT_TRUE(Codes().empty());
        std::vector<double> turns;
        for (const CycleRecord& r : Records())
            if (r.code % 100 == 12 && r.motionKind == 3) turns.push_back(r.values[5]);
        EXPECT_EQ(turns, c.turns);
    }
}

TEST_F(SiemensCycleTest, HostileCycleStatementsStayBounded) {
    // A mistyped hole count stops at the pattern limit; huge numbers and long texts do not crash.
    Run("HOLES2(0,0,10,0,0,1E9)");
    EXPECT_EQ(Lines().size(), static_cast<size_t>(kPatternPointLimit));
    Run("CYCLE801(0,0,0,1,1,100000,100000)");
    EXPECT_EQ(Lines().size(), static_cast<size_t>(kPatternPointLimit));
    Run("CYCLE81(1E300,0,2,-1E300)\nCYCLE81(" + std::string(2000, '9') + ")\nCYCLE" + std::string(300, '8') +
        "(1)\nCYCLE83(10,0,2,-1E9,,,1E-9)");
    EXPECT_EQ(GetCallDepth(), 0);
}

// The line comment mark the machine file names ends every kind of statement, a call and a program
// head included; the text after it is never read.
TEST_F(SiemensCycleTest, CommentMarkOfTheMachineFileEndsEveryStatement) {
    for (const std::string mark : {";", "!"}) {
        SCOPED_TRACE(mark);
        ASSERT_EQ(LoadMachineFile(WriteFile("siemens_mark.mch", std::string(kSiemensMill) + "COMMENTMARK " + mark +
                                                                   "\n")
                                      .c_str()),
                  0);
        testmachine::Define(L"PROGRAM_NUMBER", L"O", OnCmd_PROGRAM_NUMBER);
        GetNcProgramNaming().pnumAddress = L"O";
        SetRParameter(3, 0.0);
        std::string program = "R1=5 ;first R9=1\n"
                              "R2=R1*2;doubled X7\n"
                              "IF R1==5 GOTOF SKIP ;jump over\n"
                              "G0 X99. ;never\n"
                              "SKIP: ;target\n"
                              "G0 X=R2 Y1. ; Z77\n"
                              "CYCLE81(10,0,2,-20) ;drill (here)\n"
                              "MCALL CYCLE81(10,0,2,-5) ;modal\n"
                              "G0 X30. ;hole\n"
                              "MCALL ;off CYCLE82\n"
                              "SUBA ;call P3\n"
                              "G0 X40. ;last\n"
                              "M30\n"
                              "OSUBA ;head\n"
                              "R3=R3+7 ;in the program\n"
                              "M17 ;back\n";
        for (char& c : program)
            if (c == ';') c = mark[0];
        Run(program);
        EXPECT_TRUE(Codes().empty());
        EXPECT_DOUBLE_EQ(GetRParameter(1), 5.0);
        EXPECT_DOUBLE_EQ(GetRParameter(2), 10.0);
        EXPECT_DOUBLE_EQ(GetRParameter(3), 7.0);
        EXPECT_DOUBLE_EQ(GetRParameter(9), 0.0);
        ExpectPoints(HolesAt(-20), {{10, 1}});
        ExpectPoints(HolesAt(-5), {{30, 1}});
        const std::vector<CycleRecord> lines = Lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().values, (std::vector<double>{40, 1, 10}));
        for (const CycleRecord& r : lines)
            EXPECT_NE(r.values[0], 99.0);
    }
}

TEST_F(SiemensCycleTest, StatusShowsLengthOffsetsAsDWordsAndNoG49) {
    // Read twice, the machine definition leaves one formatter, the controller's.
    ASSERT_EQ(LoadMachineFile(WriteFile("siemens2.mch", kSiemensMill).c_str()), 0);
    EXPECT_EQ(typeid(StatusFormatter()), typeid(CSiemensStatus));
    const MotionStatusTexts& t = GetMotionStatusTexts();
    Run("G0 X1.\nG43 H5");
    // The value is the one the dialect's offset reading gave H5.
    wchar_t want[64];
    std::swprintf(want, 64, L"D5/%.4f", GetToolOffsetState().HValue);
    EXPECT_EQ(std::wstring(t.lengthOffset), want);
    EXPECT_EQ(std::wstring(t.lengthOffsetWord), L"D5");
    EXPECT_EQ(std::wstring(t.motion), L"G0");
    const std::wstring on = t.lengthComp;
    EXPECT_EQ(on, L"G43");
    Run("G43 H5\nG49\nH0");
    EXPECT_EQ(std::wstring(t.lengthComp), on);
    EXPECT_EQ(std::wstring(t.lengthOffset), L"D0");
}

// The same mill with every record carried out at once, as the kernel does: after each record the
// replayed tool's machine position is noted, so a jump without a move shows.
std::vector<std::vector<double>> g_swivelToolPoints;
struct SwivelStreamRecord {
    int kind, motionKind, pathClass;
    std::vector<double> values;
};
std::vector<SwivelStreamRecord> g_swivelStream;

void NoteSwivelTool() {
    const double* p = GetMotionReplayState().current;
    double machine[3];
    ProgramToMachinePosition(p[0], p[1], p[2], machine, nullptr, nullptr);
    g_swivelToolPoints.push_back({machine[0], machine[1], machine[2]});
}

void FollowSwivelTool(int kind, int motionKind, int pathClass) {
    const MotionBuffer& b = GetMotionBuffer();
    g_swivelStream.push_back({kind, motionKind, pathClass,
                              std::vector<double>(b.values.data() + b.read, b.values.data() + b.write)});
    ApplyMotionRecord(kind, motionKind, pathClass);
    NoteSwivelTool();
}

class SiemensSwivelReplayTest : public SiemensCycleTest {
protected:
    void SetUp() override {
        SiemensCycleTest::SetUp();
        SetMotionRecordInterceptor(nullptr);
        SetCompensationPassThrough(false);
        SetMotionRecordConsumer(FollowSwivelTool);
        ResetChannelTransforms();
    }
    void TearDown() override {
        SetMotionRecordConsumer(nullptr);
        ResetChannelTransforms();
        SiemensCycleTest::TearDown();
    }
    // The program from (0, 0, 50), the replay standing there too.
    void RunFromAbove(const std::string& program) {
        ResetChannelTransforms();
        g_swivelToolPoints.clear();
        g_swivelStream.clear();
        StandAbove();
        Run(program);
    }
    static void StandAbove() {
        for (double& v : GetMotionReplayState().current)
            v = 0.0;
        GetMotionReplayState().current[2] = 50;
    }
    // The records read back from the start, as a motion file is: the frames come from the records
    // alone.
    static void ReplayStream() {
        ResetChannelTransforms();
        g_swivelToolPoints.clear();
        StandAbove();
        for (const SwivelStreamRecord& r : g_swivelStream) {
            ApplyMotionRecordValues(r.kind, r.values.data(), static_cast<int>(r.values.size()) - 1, r.motionKind,
                                    r.pathClass);
            NoteSwivelTool();
        }
    }
    // The machine points of the replayed tool after every record, each once in a row.
    static std::vector<std::vector<double>> ToolPath() {
        std::vector<std::vector<double>> out;
        for (const std::vector<double>& p : g_swivelToolPoints) {
            std::vector<double> rounded;
            for (double v : p)
                rounded.push_back(std::fabs(v) < 1e-9 ? 0.0 : std::round(v * 1e6) / 1e6);
            if (out.empty() || out.back() != rounded) out.push_back(rounded);
        }
        return out;
    }
    static void ExpectNear3(const double* got, std::vector<double> want) {
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(got[i], want[static_cast<size_t>(i)], 1e-9) << i;
    }
};

// B90 turns the program's Z axis onto the machine's X: the tool stays where it was, and the program
// position becomes the same point seen from the turned frame.
TEST_F(SiemensSwivelReplayTest, SwivelOnKeepsTheToolWhereItIs) {
    RunFromAbove("CYCLE800(0,\"TABLE\",0,57,0,0,0,0,90,0,0,0,0,0)");
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(ToolPath(), (std::vector<std::vector<double>>{{0, 0, 50}}));
    ExpectNear3(MachinePosition(), {0, 0, 50});
    ExpectNear3(ProgramPosition(), {-50, 0, 0});
    ReplayStream();
    EXPECT_EQ(ToolPath(), (std::vector<std::vector<double>>{{0, 0, 50}}));
    // Retracted first (Z to the machine's retract height), the tool stays up there.
    RunFromAbove("CYCLE800(1,\"TABLE\",0,57,0,0,0,0,90,0,0,0,0,0)");
    EXPECT_EQ(ToolPath(), (std::vector<std::vector<double>>{{0, 0, 400}}));
    ExpectNear3(ProgramPosition(), {-400, 0, 0});
}

TEST_F(SiemensSwivelReplayTest, MovesAfterTheSwivelRunInTheTurnedFrame) {
    // Program Z is machine X, program X is machine -Z.
    RunFromAbove("CYCLE800(0,\"TABLE\",0,57,0,0,0,0,90,0,0,0,0,0)\nG01 X0 Y0 Z10.\nX10. Y5. Z10.");
    EXPECT_EQ(ToolPath(), (std::vector<std::vector<double>>{{0, 0, 50}, {10, 0, 0}, {10, 5, -10}}));
    ExpectNear3(MachinePosition(), {10, 5, -10});
    // A turn about Z (C90) carries program X onto machine Y.
    RunFromAbove("G0 X10. Y0 Z50.\nCYCLE800(0,\"TABLE\",0,57,0,0,0,0,0,90,0,0,0,0)\nG01 X20. Y0 Z50.");
    EXPECT_EQ(ToolPath(), (std::vector<std::vector<double>>{{10, 0, 50}, {0, 20, 50}}));
}

TEST_F(SiemensSwivelReplayTest, SwivelOffReturnsToTheWorkFrameWithoutAJump) {
    for (const char* cancel : {"CYCLE800()", "CYCLE800(1,\"0\")"}) {
        SCOPED_TRACE(cancel);
        RunFromAbove(std::string("CYCLE800(0,\"TABLE\",0,57,0,0,0,0,90,0,0,0,0,0)\nG01 X0 Y0 Z10.\n") + cancel +
                     "\nG01 X0 Y0 Z20.");
        EXPECT_EQ(ToolPath(), (std::vector<std::vector<double>>{{0, 0, 50}, {10, 0, 0}, {0, 0, 20}}));
        EXPECT_EQ(CurrentChannelState().rotationActive, 0);
        ReplayStream();
        EXPECT_EQ(ToolPath(), (std::vector<std::vector<double>>{{0, 0, 50}, {10, 0, 0}, {0, 0, 20}}));
    }
    // Directly after the cancel the program position is the machine point in the work frame.
    RunFromAbove("CYCLE800(0,\"TABLE\",0,57,0,0,0,0,90,0,0,0,0,0)\nG01 X0 Y0 Z10.\nCYCLE800()");
    ExpectNear3(ProgramPosition(), {10, 0, 0});
    ExpectNear3(MachinePosition(), {10, 0, 0});
    EXPECT_EQ(ToolPath(), (std::vector<std::vector<double>>{{0, 0, 50}, {10, 0, 0}}));
}

// The swivel's cancel ends its rotation only: a mirror image programmed before the swivel still
// reflects the moves after the cancel.
TEST_F(SiemensSwivelReplayTest, SwivelOffKeepsAMirrorImage) {
    testmachine::Define(L"MIRROR_ON", L"G51.1", OnCmd_MIRROR_ON);
    RunFromAbove("G51.1 X0\nG01 X10. Y0 Z50.\nCYCLE800(0,\"TABLE\",0,57,0,0,0,0,90,0,0,0,0,0)\nCYCLE800()\n"
                 "G01 X10. Y5. Z20.");
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(CurrentChannelState().rotationActive, 0);
    ASSERT_FALSE(ToolPath().empty());
    EXPECT_EQ(ToolPath().back(), (std::vector<double>{-10, 5, 20}));
    ExpectNear3(MachinePosition(), {-10, 5, 20});
}

} // namespace
