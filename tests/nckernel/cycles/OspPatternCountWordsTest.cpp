// The count words of the OSP line and arc hole patterns: a count must be positive, while the grids
// and the bolt-hole circle take a signed count (a negative one runs no row or turns the circle).

#include "nckernel/support/MacturnProgramKernel.h"

#include "nckernel/cycles/OspHolePatterns.h"
#include "nckernel/interp/NcWordTable.h"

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

} // namespace
