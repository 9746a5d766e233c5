/*
 * Pins how settings text becomes numbers, lists and text again. Reading is lenient: leading blanks
 * and trailing characters are accepted, text without digits gives zero and values out of range are
 * clamped.
 */
#include "simstudio/settings/EnvNumbers.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(EnvNumbers, IntegersReadAsTheWindowsProgramDid) {
    // Reading stops at the first character that does not fit, so 12.9 gives 12. The lowest value
    // is written as a subtraction because 2147483648 does not fit an int literal.
    const struct {
        const wchar_t* text;
        int32_t expected;
    } cases[] = {
        {L"42", 42},
        {L"  -7xyz", -7},
        {L"abc", 0},
        {L"", 0},
        {L"99999999999", 2147483647},
        {L"-99999999999", -2147483647 - 1},
        {L"2147483648", 2147483647},
        {L"12.9", 12},
        {L"+5", 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EnvParseInt(c.text), c.expected) << std::wstring(c.text).size();
}

// Negative text wraps around 2^32, so -2 becomes 0xFFFFFFFE, while too large a number stops at
// 0xFFFFFFFF.
TEST(EnvNumbers, ColoursAreUnsigned32Bit) {
    EXPECT_EQ(EnvParseColor(L"-1"), 0xFFFFFFFFu);
    EXPECT_EQ(EnvParseColor(L"16777215"), 0xFFFFFFu);
    EXPECT_EQ(EnvParseColor(L"4294967295"), 0xFFFFFFFFu);
    EXPECT_EQ(EnvParseColor(L"99999999999"), 0xFFFFFFFFu);
    EXPECT_EQ(EnvParseColor(L"-2"), 0xFFFFFFFEu);
    EXPECT_EQ(EnvParseColor(L"x"), 0u);
}

// The default replaces only NaN and infinity, including 1e999, which overflows to infinity. Plain
// junk still gives 0.
TEST(EnvNumbers, NonFiniteDecimalsGiveTheDefault) {
    EXPECT_DOUBLE_EQ(EnvParseDouble(L"0.25", 7.0), 0.25);
    EXPECT_DOUBLE_EQ(EnvParseDouble(L"nan", 7.0), 7.0);
    EXPECT_DOUBLE_EQ(EnvParseDouble(L"inf", 7.0), 7.0);
    EXPECT_DOUBLE_EQ(EnvParseDouble(L"1e999", 7.0), 7.0);
    EXPECT_DOUBLE_EQ(EnvParseDouble(L"junk", 7.0), 0.0);
}

TEST(EnvNumbers, FormatIsPlainDecimalOfThe32BitValue) {
    EXPECT_EQ(EnvFormatInt(-1), L"-1");
    EXPECT_EQ(EnvFormatInt(static_cast<int32_t>(0xFF8000u)), L"16744448");
    EXPECT_EQ(EnvFormatInt(static_cast<int32_t>(0xFFFFFFFEu)), L"-2");
}

TEST(EnvNumbers, SplitKeepsOrDropsEmptyPieces) {
    EXPECT_EQ(EnvSplit(L"a::b"), (std::vector<std::wstring>{L"a", L"", L"b"}));
    // Empty text still yields one empty piece, so the result has an element to index.
    EXPECT_EQ(EnvSplit(L""), (std::vector<std::wstring>{L""}));
    EXPECT_EQ(EnvSplitNonEmpty(L"10::20:30"), (std::vector<std::wstring>{L"10", L"20", L"30"}));
}
