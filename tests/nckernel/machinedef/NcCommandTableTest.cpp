/*
 * Checks the static command table: unique keywords, the null keyword that ends it, how many rows
 * carry each flag value, exact lookup, and which rows share a handler. Lookups return a row index,
 * with -1 for not found, and the tests use that index to read the table. Several totals are fixed
 * numbers, so adding a row with a handler or changing a flag means updating them here.
 */
#include "nckernel/machinedef/NcCommandTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The pointer to member lets one loop count any uint16_t field. It tests for equality, not for a
// set bit: a row holding 3 would count neither for 1 nor for 2.
int CountRows(uint16_t NcCommandRow::*field, uint16_t value) {
    int n = 0;
    for (int i = 0; i < kNcCommandRowCount; ++i)
        n += NcCommandTable[i].*field == value ? 1 : 0;
    return n;
}

} // namespace

TEST(NcCommandTable, HoldsUniqueKeywordsThenTheTerminator) {
    std::set<std::wstring> keywords;
    for (int i = 0; i < kNcCommandRowCount; ++i) {
        ASSERT_NE(NcCommandTable[i].keyword, nullptr) << i;
        keywords.insert(NcCommandTable[i].keyword);
    }
    // The set drops duplicates, so its size reaches the row count only if every keyword differs.
    EXPECT_EQ(keywords.size(), size_t(kNcCommandRowCount));
    EXPECT_EQ(NcCommandTable[kNcCommandRowCount].keyword, nullptr);
}

TEST(NcCommandTable, ExecutionClassesCountAsListed) {
    EXPECT_EQ(CountRows(&NcCommandRow::argumentFlag, 8), 98);
    EXPECT_EQ(CountRows(&NcCommandRow::priorityFlag, 16), 12);
    EXPECT_EQ(CountRows(&NcCommandRow::controlFlags, 1), 57);
    EXPECT_EQ(CountRows(&NcCommandRow::controlFlags, 2), 3);
    EXPECT_EQ(CountRows(&NcCommandRow::controlFlags, 4), 2);
    // Together with the 98 rows holding 8, this proves that argumentFlag is 0 in all the others.
    EXPECT_EQ(CountRows(&NcCommandRow::argumentFlag, 0) + 98, kNcCommandRowCount);
}

// Only setting keywords (except OPTIONAL_SKIP) and the definition keywords go without a handler; every
// command keyword, also one the simulation accepts without effect, runs one.
TEST(NcCommandTable, EveryCommandKeywordHasAHandler) {
    int withHandler = 0;
    for (int i = 0; i < kNcCommandRowCount; ++i)
        withHandler += NcCommandTable[i].handler != nullptr ? 1 : 0;
    EXPECT_EQ(withHandler, 447);
    for (const wchar_t* keyword : {L"ACTUATE", L"CHUCK_TABLE_GAP", L"AUTOCOMP_INDEXHEAD", L"IGNORE", L"OPTIONAL_SKIP"}) {
        const int row = FindCommandRow(keyword);
        ASSERT_GE(row, 0) << keyword;
        EXPECT_NE(NcCommandTable[row].handler, nullptr) << keyword;
    }
    for (const wchar_t* keyword : {L"MACHINE", L"DECIMAL", L"AXIS_LIMIT_MINMAX"})
        EXPECT_EQ(NcCommandTable[FindCommandRow(keyword)].handler, nullptr) << keyword;
}

TEST(NcCommandTable, FindsKeywordsExactlyAsWritten) {
    struct Case {
        const wchar_t* keyword;
        int32_t code; // -1: not found
    };
    // Lookup respects case and refuses a trailing blank. Misspelled keywords are rows of their
    // own, some beside the correct spelling (both SEQUNECE_NUMBER and SEQUENCE_NUMBER give 160),
    // so correcting one in the table would make the old keyword unknown.
    const Case cases[] = {
        {L"X_AXIS", 110},
        {L"x_axis", -1},
        {L"X", 110},
        {L"XYPLANE", 10},
        {L"YXPLANE", 18},
        {L"ZYPLANE", 17},
        {L"SEQUNECE_NUMBER", 160},
        {L"SEQUENCE_NUMBER", 160},
        {L"PRGRAMMABLE_DATA_INPUT", 300},
        {L"SCREW_CUTING_MOVE", 5012},
        {L"RETURN_TO_REFERNCE", 5096},
        {L"CONV_COODINATE_OFF_OSP", 1301},
        {L"TURRET_Tttthhh.B", 3105},
        {L"TURRET_TTTTHHH.B", -1},
        {L"X_AXIS ", -1},
        {L"", -1},
        {L"AUTO_RCOMP_MODE", 14143},
        {L"CHANGEADDRESS_OFF", 7091},
    };
    for (const Case& c : cases) {
        const int row = FindCommandRow(c.keyword);
        if (c.code < 0) {
            EXPECT_EQ(row, -1) << std::wstring(c.keyword).size();
        } else {
            ASSERT_GE(row, 0);
            EXPECT_EQ(NcCommandTable[row].code, c.code);
            // Codes are not unique (X_AXIS and X both have 110), so the keyword is compared too,
            // to prove that the right row was found.
            EXPECT_STREQ(NcCommandTable[row].keyword, c.keyword);
        }
    }
    EXPECT_EQ(FindCommandRow(nullptr), -1);
}

TEST(NcCommandTable, RowsOfOneCommandShareTheFirstRowsHandler) {
    EXPECT_TRUE(RowUsesHandlerOf(FindCommandRow(L"X"), L"X_AXIS"));
    EXPECT_TRUE(RowUsesHandlerOf(FindCommandRow(L"CALLBYG_BAND"), L"CALLBYGM"));
    EXPECT_TRUE(RowUsesHandlerOf(FindCommandRow(L"SPSPEEDCTL_RANGE_4"), L"SPSPEEDCTL_RANGE_1"));
    EXPECT_TRUE(RowUsesHandlerOf(FindCommandRow(L"L_CYCLE71_12T"), L"L_CYCLE71"));
    // A common name prefix does not imply a common handler: the 12T row shares that of L_CYCLE71,
    // the 16T row does not.
    EXPECT_FALSE(RowUsesHandlerOf(FindCommandRow(L"L_CYCLE71_16T"), L"L_CYCLE71"));
    EXPECT_TRUE(RowUsesHandlerOf(FindCommandRow(L"CALL_MODAL_G66"), L"CALL_MODAL_G66"));
    EXPECT_FALSE(RowUsesHandlerOf(-1, L"X_AXIS"));
}

// A row that shares the command of an earlier row must carry its handler: the reader copies the
// row's own handler into the definitions it builds, so a missing one leaves the word doing nothing.
TEST(NcCommandTable, RowsOfOneCommandCarryTheSameHandler) {
    for (int i = 0; i < kNcCommandRowCount; ++i) {
        const int owner = CommandHandlerRow(i);
        // A row that owns its command has nothing to compare. Skipping it also leaves out keywords
        // that rightly have no handler, such as MACHINE.
        if (owner == i) continue;
        ASSERT_GE(owner, 0) << i;
        EXPECT_NE(NcCommandTable[i].handler, nullptr) << "row " << i;
        EXPECT_EQ(NcCommandTable[i].handler, NcCommandTable[owner].handler) << "row " << i;
    }
}
