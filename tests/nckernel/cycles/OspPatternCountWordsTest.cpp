// The count words of the OSP line and arc hole patterns: a count must be positive, while the grids
// and the bolt-hole circle take a signed count (a negative one runs no row or turns the circle).
// A pattern stepped one hole per block runs the same holes as the pattern run at once.

#include "nckernel/support/MacturnProgramKernel.h"

#include "nckernel/cycles/OspHolePatterns.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/MachineSettings.h"

#include <string>

namespace {

class OspPatternCountWordsTest : public MacturnProgramKernel {
protected:
    void TearDown() override {
        ForgetBlockSlotLists();
        ResetOspPatternState();
        MacturnProgramKernel::TearDown();
    }
};

TEST_F(OspPatternCountWordsTest, NegativeLineAndArcCountsAreRefused) {
    ExpectAlarmWithoutMoves({
        {"G01 F100.\nLAA X0 Y0 I10. K-3. J0\nM30\n", -2525},
        {"G01 F100.\nLAA X0 Y0 I10. K2. I5. K-1. J0\nM30\n", -2525},
        {"G01 F100.\nARC X0 Y0 I10. J0 Q30. K-2.\nM30\n", -2525},
    });
}

// The count the stepping caller takes: a refused pattern has no hole to step through.
TEST_F(OspPatternCountWordsTest, CountOfARefusedLineIsZero) {
    NcWordTable& table = GetNcWordTable();
    for (NcWordSlot& slot : table.slots)
        slot.setMark = 0;
    int order = 0;
    for (const auto& [letter, value] : {std::pair{L'I', 10.0}, std::pair{L'K', -3.0}, std::pair{L'J', 0.0}}) {
        NcWordSlot& slot = table.slots[NcWordSlotIndex(letter)];
        slot.setMark = 1;
        slot.decimalPoint = 1;
        slot.value = value;
        slot.orderIndex = order++;
    }
    GetOspPatternState().patternType = 137;
    EXPECT_EQ(CountOspPatternHoles(), 0);
    for (NcWordSlot& slot : table.slots)
        slot.setMark = 0;
}

// Counts beyond 65535 either way are refused, however large: they are no number of holes.
TEST_F(OspPatternCountWordsTest, HugeSignedCountsAreRefused) {
    ExpectAlarmWithoutMoves({
        {"VC1=-1000000000000.\nG01 F100.\nBHC X0 Y0 I10. K=VC1 J0\nM30\n", -2525},
        {"VC1=-3000000000.\nG01 F100.\nGRDX X0 Y0 I10. J5. K=VC1 P2\nM30\n", -2525},
        {"VC1=-2000000000.\nG01 F100.\nDGRDY X0 Y0 I10. J5. K=VC1 P2\nM30\n", -2525},
        {"VC1=-2000000000.\nG01 F100.\nSQRY X0 Y0 I10. J5. K=VC1 P2\nM30\n", -2525},
        {"VC1=-70000.\nG01 F100.\nBHC X0 Y0 I10. K=VC1 J0\nM30\n", -2525},
    });
}

// Degenerate grids and rectangles (a negative count) stepped through a waiting modal call:
// each hole runs the called program once, the same holes run as without the call, and the pattern
// after them runs all its holes.
TEST_F(OspPatternCountWordsTest, SteppedDegeneratePatternsRunTheirHolesOnce) {
    GetNcMachineSettings().leastIncrement = 1.0;
    const char* const patterns[] = {
        "GRDX X0 Y0 I10 J5 K2 P1",   "GRDX X0 Y0 I10 J5 K-3 P-3", "GRDY X0 Y0 I10 J5 K2 P-3",
        "DGRDX X0 Y0 I10 J4 K-2 P1", "SQRX X0 Y0 I10 J5 K3 P-1",  "SQRX X0 Y0 I10 J5 K-2 P2",
        "SQRY X0 Y0 I10 J5 K-1 P2",  "DGRDY X0 Y0 I10 J4 K1 P-2",
    };
    const std::string after = "LAA X100. Y0 I10 K5 J0\n";
    for (const char* pattern : patterns) {
        SCOPED_TRACE(pattern);
        ClearMessageList(0);
        Moved().clear();
        Run(std::string("G01 F100.\n") + pattern + "\n" + after + "M30\n");
        const auto atOnce = Moved();
        Moved().clear();
        Run(std::string("G01 F100.\nVC1=0\nMODIN OSUB\n") + pattern + "\n" + after +
            "MODOUT\nM30\nOSUB\nVC1=VC1+1\nRTS\n");
        EXPECT_EQ(Moved(), atOnce);
        // Every move but the two start records is a hole.
        EXPECT_DOUBLE_EQ(Common(1).value, static_cast<double>(atOnce.size()) - 2.0);
        EXPECT_EQ(GetOspPatternState().holeCount, -1);
        EXPECT_TRUE(Codes().empty());
    }
    GetNcMachineSettings().leastIncrement = 0.001;
}

} // namespace
