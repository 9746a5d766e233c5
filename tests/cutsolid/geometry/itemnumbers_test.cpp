/*
 * Checks the number readers and keyword lookups of slutil.h against tables of inputs and expected
 * results. The number readers stop at the first character that does not fit and return what they
 * have so far, so unreadable or empty text gives 0 instead of an error. The lookups search a table
 * that a row with a null name closes.
 */
#include "cutsolid/slutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

TEST(ItemNumbers, ScansTheNumberGrammar) {
    struct Case {
        const wchar_t* text;
        double expected;
    };
    // The exponent may have a fraction of its own: 1.0E2.5 is 10^2.5, about 316.2. A plus after a
    // minus cancels it, so -+3 reads as 3, while +-3 stops at the minus and gives 0.
    const std::vector<Case> cases = {
        {L"12.5", 12.5},
        {L"-1.5e2", -150.0},
        {L"1E5", 100000.0},
        {L"2e-1", 0.2},
        {L"1.0E2.5", std::pow(10.0, 2.5)},
        {L".5", 0.5},
        {L"-+3", 3.0},
        {L"+-3", 0.0},
        {L"x", 0.0},
        {L" 5", 0.0},
        {L"", 0.0},
        {L"7X", 7.0},
        {L"3.25e+2", 325.0},
        {L"-0.125", -0.125},
        {L"1e0.5", std::sqrt(10.0)},
        {L"12,5", 12.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::wcslen(c.text)));
        EXPECT_NEAR(slAtod(c.text), c.expected, 1e-12 * std::max(1.0, std::fabs(c.expected)));
    }
    EXPECT_EQ(slAtod(nullptr), 0.0);
}

TEST(ItemNumbers, ScansASumOrDifference) {
    struct Case {
        const wchar_t* text;
        double result;
        double first;
    };
    const std::vector<Case> cases = {
        {L"10-3", 7.0, 10.0}, {L"10+3", 13.0, 10.0},  {L"10 3", 13.0, 10.0}, {L"1.5", 1.5, 0.0},
        {L"4-x", 4.0, 0.0},   {L"2.5-0.5", 2.0, 2.5}, {L"-2-1", -3.0, -2.0}, {L"", 0.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::wcslen(c.text)));
        // No row expects 99, so a call that leaves first unwritten fails even where the expected
        // value is 0, as for "1.5", which has no second number.
        double first = 99.0;
        EXPECT_DOUBLE_EQ(slAtod2(c.text, &first), c.result);
        EXPECT_DOUBLE_EQ(first, c.first);
    }
}

TEST(ItemNumbers, KeywordLookupByWordAndByCode) {
    const tagSLdeflang table[] = {
        {L"SOLID", 7, nullptr, 0},
        {L"facet", 3, nullptr, 0},
        {L"MASK", static_cast<int32_t>(0x80000000u), nullptr, 0},
        {L"facet", 9, nullptr, 0},
        {nullptr, 0, nullptr, 0},
    };
    EXPECT_EQ(slWhichWord(table, L"SOLID"), 0) << "row index, not the code";
    EXPECT_EQ(slWhichWord(table, L"facet"), 1) << "first matching row";
    EXPECT_EQ(slWhichWord(table, L"solid"), -1) << "case-sensitive";
    EXPECT_EQ(slWhichWord(table, L"SOL"), -1) << "whole word";
    EXPECT_EQ(slWhichWord(table, nullptr), -1);
    EXPECT_EQ(slWhichWord(nullptr, L"SOLID"), -1);

    EXPECT_STREQ(slWhichWord2(table, 3), L"facet");
    // The stored code is negative as an int32_t, while this literal is positive, so the row is
    // found only if both are compared as 32-bit values.
    EXPECT_STREQ(slWhichWord2(table, 0x80000000L), L"MASK");
    EXPECT_EQ(slWhichWord2(table, 4), nullptr);
    EXPECT_EQ(slWhichWord2(nullptr, 3), nullptr);
}

} // namespace
