// The OSP hole patterns run from MACTURN pattern statements: each hole runs the modal motion (here
// G01) at the hole's position; with a MODIN call waiting, each hole runs the called program once.

#include "nckernel/support/MacturnProgramKernel.h"

#include "nckernel/cycles/OspHolePatterns.h"
#include "nckernel/machinedef/MachineSettings.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using Points = std::vector<std::pair<double, double>>;

class MacturnPatternKernel : public MacturnProgramKernel {
protected:
    void SetUp() override {
        MacturnProgramKernel::SetUp();
        testmachine::Define(L"CLW_MOVE", L"G02", testmachine::G02);
        // Integers are whole millimetres on this machine.
        GetNcMachineSettings().leastIncrement = 1.0;
    }
    void TearDown() override {
        GetNcMachineSettings().leastIncrement = 0.001;
        MacturnProgramKernel::TearDown();
    }
    // The moves, rounded to micrometres.
    static Points Holes() {
        Points p;
        for (const auto& [x, y] : Moved())
            p.emplace_back(std::round(x * 1000.0) / 1000.0, std::round(y * 1000.0) / 1000.0);
        return p;
    }
};

// The first move of a pattern that names its start is the start point's record; the holes follow.
TEST_F(MacturnPatternKernel, PatternsRunTheModalMotionAtEveryHole) {
    const double r = 10.0, c30 = r * std::cos(M_PI / 6), s30 = r * std::sin(M_PI / 6);
    auto round = [](double v) { return std::round(v * 1000.0) / 1000.0; };
    const struct {
        const char* pattern;
        Points holes;
    } cases[] = {
        {"LAA X0 Y0 I10 K3 J0", {{0, 0}, {10, 0}, {20, 0}, {30, 0}}},
        {"LAA X1. Y2. I10 K2 I5 J90", {{1, 2}, {1, 12}, {1, 22}, {1, 27}}},
        {"GRDX X0 Y0 I10 J5 K2 P1", {{0, 0}, {10, 0}, {20, 0}, {20, 5}, {10, 5}, {0, 5}}},
        {"GRDY X0 Y0 I10 J5 K1 P2", {{0, 0}, {0, 5}, {0, 10}, {10, 10}, {10, 5}, {10, 0}}},
        {"SQRX X0 Y0 I10 J5 K2 P1", {{0, 0}, {10, 0}, {20, 0}, {20, 5}, {10, 5}, {0, 5}}},
        {"SQRY X0 Y0 I10 J5 K1 P2", {{0, 0}, {0, 5}, {0, 10}, {10, 10}, {10, 5}, {10, 0}}},
        {"DGRDX X0 Y0 I10 J4 K1 P1", {{0, 0}, {10, 0}, {15, 2}, {5, 2}, {0, 4}, {10, 4}, {15, 6}, {5, 6}}},
        {"GRDX X100. Y0 I10 J5 K1 P1", {{100, 0}, {110, 0}, {110, 5}, {100, 5}}},
        {"ARC X0 Y0 I10 J0 Q30 K4", {{0, 0}, {10, 0}, {round(c30), round(s30)}, {round(s30), round(c30)}, {0, 10}}},
        {"BHC X0 Y0 I10 K-4 J30",
         {{0, 0}, {round(c30), round(-s30)}, {round(-s30), round(-c30)}, {round(-c30), round(s30)},
          {round(s30), round(c30)}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        ClearMessageList(0);
        Moved().clear();
        Run(std::string("G01 F100.\n") + c.pattern + "\nM30\n");
        EXPECT_EQ(Holes(), c.holes);
        EXPECT_TRUE(Codes().empty());
    }
}

TEST_F(MacturnPatternKernel, OmittedHolesAreLeftOut) {
    Run("G01 F100.\nOMIT R2\nLAA X0 Y0 I10 K3 J0\nLAA X0 Y0 I10 K3 J0\nM30\n");
    // The omission ends with the pattern it served.
    EXPECT_EQ(Holes(), (Points{{0, 0}, {10, 0}, {30, 0}, {0, 0}, {10, 0}, {20, 0}, {30, 0}}));
}

TEST_F(MacturnPatternKernel, EachHoleRunsTheWaitingModalCallOnce) {
    Run("G01 F100.\nMODIN OSUB\nOMIT R2\nLAA X0 Y0 I10 K4 J0\nMODOUT\nG01 X50.\nM30\n"
        "OSUB\nVC1=VC1+1\nRTS\n");
    EXPECT_DOUBLE_EQ(Common(1).value, 3.0);
    EXPECT_EQ(Holes(), (Points{{0, 0}, {10, 0}, {30, 0}, {40, 0}, {50, 0}}));
    EXPECT_EQ(GetOspPatternState().holeCount, -1);
    EXPECT_TRUE(Codes().empty());
}

TEST_F(MacturnPatternKernel, RefusedPatternsRunNoHole) {
    ExpectAlarmWithoutMoves({
        {"G02 F100.\nLAA X0 Y0 I10 K3 J0\nM30\n", -2528},
        {"G01 F100.\nLAA X0 U0 Y0 I10 K3 J0\nM30\n", -2526},
        {"G01 F100.\nLAA X0 Y0 I10 K3\nM30\n", -2526},
        {"G01 F100.\nLAA X0 Y0 I10 K0 J0\nM30\n", -2525},
        {"G01 F100.\nLAA X0 Y0 I0 K2 J0\nM30\n", -2525},
        {"G01 F100.\nGRDX X0 Y0 I10 J5 K2\nM30\n", -2526},
        {"G01 F100.\nBHC X0 Y0 I-5 K4 J0\nM30\n", -2525},
    });
}

TEST_F(MacturnPatternKernel, HoleCountsOfThePatterns) {
    OspPatternState& s = GetOspPatternState();
    struct Word {
        wchar_t letter;
        double value;
    };
    const struct {
        int type;
        std::vector<Word> words;
        int count;
    } cases[] = {
        {139, {{L'I', 10}, {L'J', 5}, {L'K', 2}, {L'P', 1}}, 5},
        {141, {{L'I', 10}, {L'J', 5}, {L'K', 2}, {L'P', 1}}, 11},
        {143, {{L'I', 10}, {L'J', 5}, {L'K', 2}, {L'P', 1}}, 5},
        {145, {{L'I', 10}, {L'K', -6}, {L'J', 0}}, 6},
        {137, {{L'I', 10}, {L'K', 3}, {L'J', 0}}, 3},
        {137, {{L'I', 10}, {L'J', 0}}, 1},
        {146, {{L'I', 1}}, -1},
        {135, {{L'R', 1}}, 0},
        {139, {{L'I', 10}, {L'J', 5}, {L'K', 2}}, 0}, // P missing
    };
    NcWordTable& table = GetNcWordTable();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        ClearMessageList(0);
        for (NcWordSlot& slot : table.slots)
            slot.setMark = 0;
        int order = 0;
        for (const Word& w : c.words) {
            NcWordSlot& slot = table.slots[NcWordSlotIndex(w.letter)];
            slot.setMark = 1;
            slot.decimalPoint = 1;
            slot.value = w.value;
            slot.orderIndex = order++;
        }
        s.patternType = c.type;
        EXPECT_EQ(CountOspPatternHoles(), c.count);
    }
    for (NcWordSlot& slot : table.slots)
        slot.setMark = 0;
    ForgetBlockSlotLists();
    ResetOspPatternState();
}

} // namespace
