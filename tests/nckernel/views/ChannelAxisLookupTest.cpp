// The current channel's axis for a basic letter, found through the family of axis kinds that the
// machine definition declares for each letter.

#include "nckernel/views/ChannelAxisLookup.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/machinedef/NcMachineAxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

namespace {

class ChannelAxisLookup : public ::testing::Test {
protected:
    void SetUp() override {
        savedTable = GetNcChannelTable();
        savedAxes = GetNcMachineAxes();
        ResetChannelRecords();
        GetNcChannelTable().current = 2;
    }
    void TearDown() override {
        GetNcChannelTable() = savedTable;
        GetNcMachineAxes() = savedAxes;
    }
    // Axis n (1-based) declared with a kind code.
    static void Declare(int n, int32_t code) { GetNcMachineAxes().axes[n - 1].code = code; }
    // The channel's axes as the machine file reader stores them (secondAxes) and the axes paired
    // with them (firstAxes).
    static void Lists(std::initializer_list<int32_t> axes, std::initializer_list<int32_t> paired) {
        NcChannelRecord& r = GetNcChannelTable().records[2];
        std::fill(std::begin(r.firstAxes), std::end(r.firstAxes), -1);
        std::fill(std::begin(r.secondAxes), std::end(r.secondAxes), -1);
        std::copy(axes.begin(), axes.end(), r.secondAxes);
        std::copy(paired.begin(), paired.end(), r.firstAxes);
    }
    NcChannelTable savedTable;
    NcMachineAxes savedAxes;
};

TEST_F(ChannelAxisLookup, PlainAxesByLetter) {
    for (int32_t letter : {kAxisLetterX, kAxisLetterA, 0x35})
        EXPECT_EQ(FindCurrentChannelAxis(letter), -1) << "records just reset";
    Declare(1, 110); // X_AXIS
    Declare(2, 111); // Y_AXIS
    Declare(3, 112); // Z_AXIS
    Lists({1, 2, 3}, {});
    EXPECT_EQ(FindCurrentChannelAxis(kAxisLetterX), 0);
    EXPECT_EQ(FindCurrentChannelAxis(kAxisLetterY), 1);
    EXPECT_EQ(FindCurrentChannelAxis(kAxisLetterZ), 2);
    EXPECT_EQ(FindCurrentChannelAxis(kAxisLetterA), -1);
    // U, V, W have no family; neither have the letters themselves or anything else.
    for (int32_t letter : {0x35, 0x36, 0x37, 0x58, 0, -1, 0x3B})
        EXPECT_EQ(FindCurrentChannelAxis(letter), -1) << letter;
    GetNcChannelTable().current = -1;
    EXPECT_EQ(FindCurrentChannelAxis(kAxisLetterX), -1) << "no current channel";
}

TEST_F(ChannelAxisLookup, TheLastMatchWinsAndThePairedAxisWinsAtOnePosition) {
    Declare(1, 110); // X_AXIS
    Declare(2, 112); // Z_AXIS
    Declare(3, 137); // DIA_X_AXIS
    Declare(4, 111); // Y_AXIS
    Declare(5, 146); // DIA_Y_AXIS
    Lists({1, 2, 3, 4}, {-1, -1, -1, 5});
    EXPECT_EQ(FindCurrentChannelAxis(kAxisLetterX), 2);
    EXPECT_EQ(FindCurrentChannelAxis(kAxisLetterY), 4);

    // Kinds of every family, and kinds of none.
    struct Case {
        int32_t code, letter, found;
    };
    const Case cases[] = {
        {122, kAxisLetterX, 0}, {138, kAxisLetterX, 0}, {140, kAxisLetterX, 0}, {123, kAxisLetterY, 0},
        {141, kAxisLetterY, 0}, {147, kAxisLetterY, 0}, {124, kAxisLetterZ, 0}, {142, kAxisLetterZ, 0},
        {148, kAxisLetterZ, 0}, {149, kAxisLetterZ, 0}, {116, kAxisLetterA, 0}, {125, kAxisLetterA, 0},
        {131, kAxisLetterA, 0}, {126, kAxisLetterB, 0}, {132, kAxisLetterB, 0}, {127, kAxisLetterC, 0},
        {133, kAxisLetterC, 0}, {145, kAxisLetterZ, -1}, {139, kAxisLetterX, -1}, {113, kAxisLetterX, -1},
        {151, kAxisLetterX, -1}, {151, kAxisLetterZ, -1}, {159, kAxisLetterZ, -1}, {131, kAxisLetterB, -1},
        {118, kAxisLetterA, -1},
    };
    for (const Case& c : cases) {
        Declare(6, c.code);
        Lists({6}, {});
        EXPECT_EQ(FindCurrentChannelAxis(c.letter), c.found < 0 ? -1 : 5) << c.code << " for " << c.letter;
    }
}

TEST_F(ChannelAxisLookup, TheWalkEndsAtTheFirstNegativeEntryAndNeverPassesFifteen) {
    Declare(1, 110);
    Declare(2, 110);
    Lists({0, 1, -1, 2}, {0, 0, 0, 0});
    EXPECT_EQ(FindCurrentChannelAxis(kAxisLetterX), 0) << "0 matches nothing and does not end the walk";
    NcChannelRecord& r = GetNcChannelTable().records[2];
    std::fill(std::begin(r.secondAxes), std::end(r.secondAxes), 3);
    std::fill(std::begin(r.firstAxes), std::end(r.firstAxes), -1);
    r.secondAxes[14] = 2;
    Declare(3, 112);
    EXPECT_EQ(FindCurrentChannelAxis(kAxisLetterX), 1) << "all fifteen positions walked";
    EXPECT_EQ(FindCurrentChannelAxis(kAxisLetterZ), 2);
}

} // namespace
