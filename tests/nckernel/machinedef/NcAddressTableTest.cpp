/*
 * Checks how the address table is built: first the letters and digit counts read from the ADDRESS
 * text, then the groups made from them, and last the modal groups and command definitions attached
 * to those groups. The table is shared global state, so the fixture frees the definitions before
 * and after each test. Order matters within a test: the address line has to come first, because a
 * modal group line before it is refused and a definition for an undeclared letter is dropped.
 */
#include "nckernel/machinedef/NcAddressTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Letter {
    wchar_t letter;
    int32_t integerDigits;
    int32_t decimalDigits;
    bool operator==(const Letter&) const = default;
};

// Joins the three parallel output arrays into one list that can be compared whole. A negative
// result becomes a single '!' entry with the error code in integerDigits, so failures are compared
// the same way as letters.
std::vector<Letter> Parse(const wchar_t* text) {
    wchar_t letters[kNcAddressLettersMax];
    int32_t i[kNcAddressLettersMax], d[kNcAddressLettersMax];
    const int n = ParseAddressLetters(text, letters, i, d);
    std::vector<Letter> out;
    for (int k = 0; k < n; ++k)
        out.push_back({letters[k], i[k], d[k]});
    if (n < 0) out.push_back({L'!', n, 0});
    return out;
}

class AddressTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreeCommandDefinitions();
        GetNcAddressTable().initialModalText.clear();
    }
    void TearDown() override { FreeCommandDefinitions(); }

    static long Address(const wchar_t* letters) {
        const wchar_t* items[] = {L"ADDRESS", letters};
        return ApplyAddressLine(2, items);
    }
    // The address letter is the first character of item1, so item1 must not be empty. Option slots
    // after the first are null.
    static long Define(const wchar_t* keyword, const wchar_t* item1, const wchar_t* item2 = nullptr,
                       const wchar_t* option1 = nullptr) {
        const wchar_t* options[kNcOptionCount] = {option1};
        return AddCommandDefinition(FindCommandRow(keyword), item1[0], item1, item2, options);
    }
    // The letter must already be declared, since a missing group would be a null pointer here. The
    // count includes the catch-all definition that the address line creates.
    static int CountDefinitions(wchar_t letter) {
        int n = 0;
        for (NcCommandDef* d = FindAddressGroup(letter)->definitions; d != nullptr; d = d->next)
            ++n;
        return n;
    }
};

} // namespace

TEST(ParseAddressLetters, ReadsLettersAndDigitCounts) {
    using V = std::vector<Letter>;
    // Without written digits the counts are 7 and 7, but the last letter ends with 3 decimals,
    // which is why Z differs from X and Y.
    EXPECT_EQ(Parse(L"GMXYZ"), (V{{L'G', 7, 7}, {L'M', 7, 7}, {L'X', 7, 7}, {L'Y', 7, 7}, {L'Z', 7, 3}}));
    // G and M head the result even though the text lacks them.
    EXPECT_EQ(Parse(L"X4.3Y4.3/"), (V{{L'G', 2, 0}, {L'M', 2, 0}, {L'X', 4, 3}, {L'Y', 4, 3}, {L'/', 2, 0}}));
    EXPECT_EQ(Parse(L"X+4.3F5"), (V{{L'G', 2, 0}, {L'M', 2, 0}, {L'X', 4, 3}, {L'F', 5, 3}}));
    // G and M count their own digits, wherever they stand.
    EXPECT_EQ(Parse(L"G3.1M3.0X5.4"), (V{{L'G', 3, 1}, {L'M', 3, 0}, {L'X', 5, 4}}));
    // G stands last in the text but is still reported first, and its unwritten decimal count
    // becomes 3, as for F5 above.
    EXPECT_EQ(Parse(L"X5.4G3"), (V{{L'G', 3, 3}, {L'M', 2, 0}, {L'X', 5, 4}}));
    // Digits or a sign before the first letter, a second decimal point, and digits after the slash
    // each fail the whole text.
    EXPECT_EQ(Parse(L"4X"), (V{{L'!', -1, 0}}));
    EXPECT_EQ(Parse(L"X4.3.2"), (V{{L'!', -1, 0}}));
    EXPECT_EQ(Parse(L"-X"), (V{{L'!', -1, 0}}));
    EXPECT_EQ(Parse(L"X/4"), (V{{L'!', -1, 0}}));
}

TEST(ParseAddressLetters, RefusesTheLetterPastTheHundredAndTwentyEighth) {
    // G and M take two entries although the text lacks them, so 126 further letters make 128. One
    // more letter or a slash no longer fits.
    EXPECT_EQ(Parse(std::wstring(126, L'X').c_str()).size(), 128u);
    EXPECT_EQ(Parse(std::wstring(127, L'X').c_str()), (std::vector<Letter>{{L'!', -1, 0}}));
    EXPECT_EQ(Parse((std::wstring(126, L'X') + L"/").c_str()), (std::vector<Letter>{{L'!', -1, 0}}));
}

TEST_F(AddressTableTest, AddressLineBuildsGroupsNewestFirstWithCatchAll) {
    ASSERT_EQ(Address(L"XYXZ"), 0);
    std::wstring order;
    for (NcAddressGroup* g = GetNcAddressTable().groups; g != nullptr; g = g->next) {
        order += g->letter;
        ASSERT_NE(g->definitions, nullptr);
        EXPECT_EQ(g->definitions->kind, 2);
        EXPECT_EQ(g->definitions->value, kNcNotGiven);
        EXPECT_EQ(g->definitions->next, nullptr);
    }
    // The second X adds no group. Each new group goes to the head of the list, so G, M, X, Y, Z
    // read back in reverse.
    EXPECT_EQ(order, L"ZYXMG");
    EXPECT_TRUE(GetNcAddressTable().addressesDeclared);
    // An extra item on the line gives -200, while a malformed letters text gives -1000 rather than
    // the parser's own -1.
    const wchar_t* twoItems[] = {L"ADDRESS", L"X", L"Y"};
    EXPECT_EQ(ApplyAddressLine(3, twoItems), -200);
    EXPECT_EQ(Address(L"4X"), -1000);
}

TEST_F(AddressTableTest, ModalGroupsNeedTheAddressLineAndFit) {
    const wchar_t* g01[] = {L"MODAL_GROUP", L"1", L"G00", L"G01"};
    EXPECT_EQ(ApplyModalGroupLine(false, 4, g01), -2002);
    ASSERT_EQ(Address(L"GMXYZ"), 0);
    EXPECT_EQ(ApplyModalGroupLine(false, 4, g01), 0);
    const wchar_t* g31[] = {L"MODAL_GROUP", L"31", L"G00"};
    EXPECT_EQ(ApplyModalGroupLine(false, 3, g31), -1005);
    const wchar_t* m34[] = {L"MODAL_GROUP_M", L"34", L"M03"};
    EXPECT_EQ(ApplyModalGroupLine(true, 3, m34), -1005);
    const wchar_t* m33[] = {L"MODAL_GROUP_M", L"33", L"M03"};
    EXPECT_EQ(ApplyModalGroupLine(true, 3, m33), 0);
    // The first word of G group 1 became the initial modal text; the M group line accepted just
    // before added nothing to it.
    EXPECT_EQ(GetNcAddressTable().initialModalText, L"G00");
    // 64 words fit one group; the 65th is refused and stores nothing.
    std::vector<std::wstring> words;
    std::vector<const wchar_t*> items = {L"MODAL_GROUP", L"2"};
    for (int i = 0; i < 64; ++i)
        words.push_back(L"G" + std::to_wstring(100 + i));
    for (const auto& w : words)
        items.push_back(w.c_str());
    EXPECT_EQ(ApplyModalGroupLine(false, int(items.size()), items.data()), 0);
    const wchar_t* more[] = {L"MODAL_GROUP", L"2", L"G999"};
    EXPECT_EQ(ApplyModalGroupLine(false, 3, more), -1005);
    EXPECT_EQ(GetNcAddressTable().gGroups[2].wordCount, 64);
}

TEST_F(AddressTableTest, CommandLinesBindRowsAndModalGroups) {
    ASSERT_EQ(Address(L"GMXYZP"), 0);
    const wchar_t* g01[] = {L"MODAL_GROUP", L"1", L"G00", L"G01"};
    ASSERT_EQ(ApplyModalGroupLine(false, 4, g01), 0);
    ASSERT_EQ(Define(L"RAPID_MOVE", L"G00"), 0);
    ASSERT_EQ(Define(L"RAPID_MOVE", L"G00"), 0);
    ASSERT_EQ(Define(L"CALL_SUBPRO_G65", L"G65.1", nullptr, L"ABCDEFGHIJKLMNOPQRST"), 0);
    // New definitions go to the head of the list: d is G65.1, the next two are the G00 entries,
    // newest first, and the catch-all is the fourth.
    NcCommandDef* d = FindAddressGroup(L'G')->definitions;
    EXPECT_DOUBLE_EQ(d->value, 65.1);
    EXPECT_EQ(d->kind, 1);
    EXPECT_EQ(d->argumentFlag, 8);
    EXPECT_EQ(d->controlFlags, 1);
    // The option of 20 letters is stored cut to 16, and FindOption matches it regardless of case.
    EXPECT_STREQ(d->options[0], L"ABCDEFGHIJKLMNOP");
    EXPECT_EQ(d->FindOption(L"abcdefghijklmnop"), 1);
    EXPECT_EQ(d->FindOptionPrefix(L"abc", 3), d->options[0]);
    EXPECT_EQ(d->modalGroup, nullptr);
    EXPECT_EQ(d->next->modalGroup, &GetNcAddressTable().gGroups[1]);
    EXPECT_EQ(CountDefinitions(L'G'), 4);
    // The first definition bound to a handler keeps the reference (RAPID_MOVE has its handler).
    EXPECT_EQ(GetNcAddressTable().standard[kStdRapid], d->next->next);
    EXPECT_EQ(GetNcAddressTable().standard[kStdCutting], &GetNcAddressTable().placeholders[kStdCutting]);
    EXPECT_DOUBLE_EQ(GetNcAddressTable().standard[kStdCutting]->value, 1.0);
    // A bare letter stands for any value; an undeclared letter defines nothing.
    ASSERT_EQ(Define(L"X_AXIS", L"X"), 0);
    EXPECT_EQ(FindAddressGroup(L'X')->definitions->kind, 2);
    EXPECT_EQ(Define(L"FEEDRATE", L"F"), 0);
    EXPECT_EQ(FindAddressGroup(L'F'), nullptr);
}

TEST_F(AddressTableTest, WorkOffsetBandMakesOneDefinitionPerNumber) {
    ASSERT_EQ(Address(L"GMP"), 0);
    ASSERT_EQ(Define(L"SELECT_WORK5X_BAND", L"P1", L"P48"), 0);
    // P1 to P48 gives 48 definitions, plus the catch-all makes 49.
    EXPECT_EQ(CountDefinitions(L'P'), 49);
    EXPECT_DOUBLE_EQ(FindAddressGroup(L'P')->definitions->value, 48.0);
    // A bare P as the upper end gives one definition, for the lower number alone.
    ASSERT_EQ(Define(L"SELECT_WORK5X_BAND", L"P7", L"P"), 0);
    EXPECT_EQ(CountDefinitions(L'P'), 50);
    // A band that runs downwards adds nothing, yet the line still succeeds.
    ASSERT_EQ(Define(L"SELECT_WORK5X_BAND", L"P9", L"P3"), 0);
    EXPECT_EQ(CountDefinitions(L'P'), 50);
}

TEST_F(AddressTableTest, NumbersOutOfRangeFailTheLine) {
    ASSERT_EQ(Address(L"GMP"), 0);
    EXPECT_EQ(Define(L"RAPID_MOVE", L"G1e999"), -200);
    EXPECT_EQ(Define(L"SELECT_WORK5X_BAND", L"P1", L"P99999999999"), -200);
}
