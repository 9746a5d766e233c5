#include "simstudio/project/PrjTokens.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(PrjTokens, LongsReadLikeTheWindowsRuntimeWith32BitSaturation) {
    const struct {
        const wchar_t* text;
        int32_t value;
    } cases[] = {
        {L"12", 12},
        {L"  -7x", -7},
        {L"+5", 5},
        {L"abc", 0},
        {L"", 0},
        {L"2147483647", 2147483647},
        {L"2147483648", 2147483647},
        {L"99999999999999999999999", 2147483647},
        {L"-2147483648", -2147483647 - 1},
        {L"-99999999999", -2147483647 - 1},
        {L"1.9", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrjWtol(c.text), c.value) << c.text;
}

TEST(PrjTokens, DoublesReadLocaleFreeAndNonFiniteKeepsTheValue) {
    const struct {
        const wchar_t* text;
        bool taken;
        double value;
    } cases[] = {
        {L"1.5", true, 1.5},    {L"  -2.25e1", true, -22.5}, {L"abc", true, 0.0},  {L"3.5mm", true, 3.5},
        {L"1e999", false, 0.0}, {L"-1e999", false, 0.0},     {L"nan", false, 0.0}, {L"inf", false, 0.0},
        {L"1e-999", true, 0.0}, {L"--5", true, 0.0},         {L"+.5", true, 0.5},
    };
    for (const auto& c : cases) {
        double v = 42.0;
        EXPECT_EQ(PrjWtof(c.text, v), c.taken) << c.text;
        EXPECT_EQ(v, c.taken ? c.value : 42.0) << c.text;
    }
    PrjTokenList list;
    list.values = {L"1e999"};
    double kept = 7.0;
    ReadDoubleToken(list, 0, kept);
    EXPECT_EQ(kept, 7.0);
}

TEST(PrjTokens, DoublesAndLongsFormatAsPrintfWould) {
    EXPECT_EQ(PrjFormatDouble(0.0, 6), L"0.000000");
    EXPECT_EQ(PrjFormatDouble(-0.0, 6), L"-0.000000");
    EXPECT_EQ(PrjFormatDouble(100.0, 4), L"100.0000");
    EXPECT_EQ(PrjFormatDouble(-1.23456789, 3), L"-1.235");
    EXPECT_EQ(PrjFormatDouble(0.1, 6), L"0.100000");
    EXPECT_EQ(PrjFormatLong(-2147483647 - 1), L"-2147483648");
    PrjTokenList list;
    WriteDwordToken(list, 0xFFFFFFFFu);
    EXPECT_EQ(list.values.at(0), L"-1") << "a DWORD prints as its 32-bit signed value";
}

TEST(PrjTokens, TextsWithSeparatorsAreQuotedAndDoubleQuotesBecomeSingle) {
    EXPECT_EQ(PrjQuoteText(L"plain"), L"plain");
    EXPECT_EQ(PrjQuoteText(L"A B"), L"\"A B\"");
    EXPECT_EQ(PrjQuoteText(L"POLYGON "), L"\"POLYGON \"");
    EXPECT_EQ(PrjQuoteText(L"a\tb"), L"\"a\tb\"");
    EXPECT_EQ(PrjQuoteText(L"x#1"), L"\"x#1\"");
    EXPECT_EQ(PrjQuoteText(L"say\"hi\""), L"say'hi'");
    EXPECT_EQ(PrjQuoteText(L""), L"");
}

TEST(PrjTokens, WritersGrowTheListAndReadersRefuseMissingTokens) {
    PrjTokenList list;
    WriteLongToken(list, 2, 5);
    ASSERT_EQ(list.values.size(), 3u);
    EXPECT_EQ(list.values[0], L"");
    EXPECT_EQ(ReadLongToken(list, 2), 5);
    EXPECT_THROW(ReadLongToken(list, 3), PrjMissingToken);
    PrjPoint p{1.0, 2.0, 3.0};
    list.decimals = 4;
    WritePointTokens(list, 3, p);
    EXPECT_EQ(JoinTokens(list.values), L"  5 1.0000 2.0000 3.0000");
    PrjPoint q{};
    ReadPointTokens(list, 3, q);
    EXPECT_EQ(q.z, 3.0);
    EXPECT_THROW(ReadPointTokens(list, 4, q), PrjMissingToken);
    int32_t bits = 0x10;
    PrjTokenList on;
    on.values = {L"ON"};
    ReadOnOffBitToken(on, bits, 0x3);
    EXPECT_EQ(bits, 0x13);
    on.values = {L"on"};
    ReadOnOffBitToken(on, bits, 0x1);
    EXPECT_EQ(bits, 0x12) << "ON is compared with its case";
}

TEST(PrjTokens, PathsTurnRelativeAndBackKeepingAClosingSeparator) {
    const struct {
        const wchar_t* folder;
        const wchar_t* path;
        const wchar_t* token;
    } cases[] = {
        {L"C:\\work\\", L"C:\\work\\nc\\a.nc", L"\"nc\\a.nc\""},
        {L"C:\\work\\", L"C:\\work\\", L"\".\\\""},
        {L"C:\\work\\", L"C:\\work\\tools\\", L"\"tools\\\""},
        {L"C:\\work\\", L"D:\\x\\a.nc", L"\"D:\\x\\a.nc\""},
        {L"C:\\work\\", L"", L"\"\""},
    };
    for (const auto& c : cases) {
        PrjTokenList list;
        WritePathToken(list, c.path, c.folder);
        EXPECT_EQ(list.values.at(0), c.token) << c.path;
        // The reader sees the token without its quotes.
        PrjTokenList read;
        read.values = {list.values[0].substr(1, list.values[0].size() - 2)};
        std::wstring back;
        ReadPathToken(read, back, c.folder);
        EXPECT_EQ(back, c.path) << c.path;
    }
    PrjTokenList absolute;
    WritePathToken(absolute, L"C:\\work\\a.nc", nullptr);
    EXPECT_EQ(absolute.values.at(0), L"\"C:\\work\\a.nc\"") << "without relative paths the path stays";
}

} // namespace
