/*
 * Checks the wide text helpers by comparing their results with literal expectations, mostly in
 * tables of input and output. Two converters rewrite format strings, and the formatting functions
 * are then checked for the text they store and the count they return. The formatters differ mainly
 * in what they leave behind when a text does not fit: a cut text or an empty one, with -1 as the
 * result in both cases. The remaining tests cover number parsing, number display and the string
 * editing helpers, which change their argument in place or return a new piece.
 */
#include "common/QxFormat.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <stdexcept>
#include <string>

namespace {

TEST(WideFormat, FormatConversionTable) {
    struct Case {
        const wchar_t* format;
        const wchar_t* converted;
    };
    // A bare %s or %c gains the l modifier, while a width as in %5s keeps the conversion narrow.
    // The scan does not treat %% as a unit, so %%s becomes %%ls.
    const Case cases[] = {
        {L"%s=%d", L"%ls=%d"}, {L"%s%s", L"%ls%ls"}, {L"%c%s", L"%lc%ls"},
        {L"%5s", L"%5s"},      {L"%-10s", L"%-10s"}, {L"%%s", L"%%ls"},
        {L"%ls", L"%ls"},      {L"", L""},           {L"a%sb%cc", L"a%lsb%lcc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConvertWideFormat(c.format), c.converted) << c.format;
}

TEST(WideFormat, WindowsFormatConversionTable) {
    struct Case {
        const wchar_t* windows;
        const wchar_t* glibc;
    };
    // Here a width or precision does not stop the conversion: %-10s becomes %-10ls. %hs and %S ask
    // for narrow text and end as plain %s, I64 turns into ll, and %% is recognised as a unit, so
    // %%s stays as it is.
    const Case cases[] = {
        {L"%s", L"%ls"},
        {L"%c", L"%lc"},
        {L"%-10s|", L"%-10ls|"},
        {L"%hs", L"%s"},
        {L"%S", L"%s"},
        {L"%ls %ws", L"%ls %ls"},
        {L"%d%%", L"%d%%"},
        {L"%I64d", L"%lld"},
        {L"%.2d-%.3s", L"%.2d-%.3ls"},
        {L"%5.1f %ld", L"%5.1f %ld"},
        {L"%x", L"%x"},
        {L"%%s", L"%%s"},
        {L"%hc%C", L"%c%c"},
        {L"%I32d %Iu", L"%d %zu"},
        {L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConvertWindowsWideFormat(c.windows), c.glibc) << c.windows;
    EXPECT_EQ(ConvertWindowsWideFormat(nullptr), L"");
}

// Wide and narrow text arguments land where the Windows runtime puts them, at any length.
TEST(WideFormat, FormatWindowsWideTakesArgumentsByWindowsRules) {
    // FormatWindowsWide takes a va_list, which only a variadic function can make, so this lambda
    // packs the arguments. The text is built before va_end because the list may not be used after
    // it.
    auto format = [](const wchar_t* fmt, ...) {
        va_list args;
        va_start(args, fmt);
        std::wstring text = FormatWindowsWide(fmt, args);
        va_end(args);
        return text;
    };
    // The two wide characters are padded with four blanks to reach the width of 6. 1LL << 40 needs
    // more than 32 bits, so a conversion that lost the 64-bit size would print another number.
    EXPECT_EQ(format(L"%-6s|%hs|%c|%I64d", L"\u5DE5\u5177", "ab", L'k', 1LL << 40),
              L"\u5DE5\u5177    |ab|k|1099511627776");
    // The result has 5001 characters, which shows that the returned string grows with the text.
    const std::wstring longText(5000, L'x');
    EXPECT_EQ(format(L"%s!", longText.c_str()), longText + L"!");
    EXPECT_EQ(format(nullptr), L"");
}

TEST(WideFormat, FormatWideStringWritesWideArguments) {
    wchar_t buffer[32];
    EXPECT_EQ(FormatWideString(buffer, 32, L"%s=%d", L"X", 5), 3);
    EXPECT_EQ(std::wstring(buffer), L"X=5");
    EXPECT_EQ(FormatWideString(buffer, 32, L"%s=%c", L"\u5DE5\u5177", L'\u63DB'), 4);
    EXPECT_EQ(std::wstring(buffer), L"\u5DE5\u5177=\u63DB");
    // The converter makes %%ls of %%s, and the runtime then prints %% as one percent sign, which
    // leaves the three characters %ls.
    EXPECT_EQ(FormatWideString(buffer, 32, L"%%s"), 3);
    EXPECT_EQ(std::wstring(buffer), L"%ls");
    EXPECT_EQ(FormatWideString(buffer, 32, L"%5s|", "ab"), 6); // narrow argument, as the runtime reads it
    EXPECT_EQ(std::wstring(buffer), L"   ab|");
    EXPECT_EQ(FormatWideString(nullptr, 32, L"x"), -1);
    EXPECT_EQ(FormatWideString(buffer, 32, nullptr), -1);
}

TEST(WideFormat, FormatWideStringBufferLimits) {
    wchar_t buffer[8];
    // Exactly the text's length: no room for the terminator, text cut by one.
    EXPECT_EQ(FormatWideString(buffer, 5, L"%s", L"abcde"), -1);
    EXPECT_EQ(std::wstring(buffer), L"abcd");
    // Shorter than the text: empty.
    EXPECT_EQ(FormatWideString(buffer, 4, L"%s", L"abcde"), -1);
    EXPECT_EQ(std::wstring(buffer), L"");
    // Five characters and the terminator fill a capacity of 6 exactly, the smallest that succeeds.
    EXPECT_EQ(FormatWideString(buffer, 6, L"%s", L"abcde"), 5);
    EXPECT_EQ(std::wstring(buffer), L"abcde");
}

TEST(WideFormat, CountedLengthsIncludingLongTexts) {
    EXPECT_EQ(CountFormattedLength(L"%ld", 12345L), 5);
    EXPECT_EQ(CountFormattedLength(L"%s", L""), 0);
    const std::wstring longText(3000, L'\u5DE5');
    EXPECT_EQ(CountFormattedLength(L"<%s>", longText.c_str()), 3002);
    EXPECT_EQ(FormatWidePortableLength(L"<%s>", longText.c_str()), 3002);
    // 3000 characters and two brackets need 3002 places, and the last of the 3003 is for the
    // terminator. The comparison below leaves that place out.
    std::wstring out(3003, L'?');
    EXPECT_EQ(FormatWideString(out.data(), out.size(), L"<%s>", longText.c_str()), 3002);
    EXPECT_EQ(out.substr(0, 3002), L"<" + longText + L">");
    EXPECT_EQ(CountFormattedLength(nullptr), -1);
}

TEST(WideFormat, FormatWideTruncationModes) {
    struct Case {
        size_t capacity;
        int maxCount;
        const wchar_t* text;
        int result;
        const wchar_t* stored;
    };
    // A maxCount of -1 means to cut at the capacity: 8 places hold 7 characters, so abcdefgh is
    // stored as abcdefg and reported as -1. A maxCount of 3 cuts there instead, and 20 is beyond
    // the capacity, so a text that is too long empties the buffer.
    const Case cases[] = {
        {8, -1, L"abc", 3, L"abc"},
        {8, -1, L"abcdefg", 7, L"abcdefg"},
        {8, -1, L"abcdefgh", -1, L"abcdefg"}, // truncated and terminated
        {8, -1, L"abcdefghijk", -1, L"abcdefg"},
        {8, 3, L"abcdef", -1, L"abc"}, // at most maxCount characters
        {8, 3, L"ab", 2, L"ab"},
        {8, 20, L"abcdefghijk", -1, L""}, // does not fit, not truncating: empty
        {8, 20, L"abc", 3, L"abc"},
    };
    for (const auto& c : cases) {
        wchar_t buffer[16];
        // The fill keeps a zero that happened to be in the uninitialised array from passing for
        // the terminator.
        std::wmemset(buffer, L'#', 16);
        EXPECT_EQ(FormatWide(buffer, c.capacity, c.maxCount, L"%s", c.text), c.result) << c.text;
        EXPECT_EQ(std::wstring(buffer), c.stored) << c.text;
    }
    wchar_t buffer[4];
    // The full text, T1, Holder2, has 11 characters. Capacity 4 leaves room for three of them and
    // the terminator.
    EXPECT_EQ(FormatWide(buffer, 4, -1, L"T%d, Holder%d", 1, 2), -1);
    EXPECT_EQ(std::wstring(buffer), L"T1,");
    EXPECT_EQ(FormatWide(nullptr, 4, -1, L"x"), -1);
}

TEST(WideFormat, FormatWidePortableFitsOrEmpties) {
    wchar_t buffer[6];
    EXPECT_EQ(FormatWidePortable(buffer, 6, L"%s=%c", L"ab", L'z'), 4);
    EXPECT_EQ(std::wstring(buffer), L"ab=z");
    EXPECT_EQ(FormatWidePortable(buffer, 6, L"%s", L"abcde"), 5); // count - 1 characters fit
    // Six characters would need a seventh place for the terminator, so the buffer is emptied, not
    // cut.
    EXPECT_EQ(FormatWidePortable(buffer, 6, L"%s", L"abcdef"), -1);
    EXPECT_EQ(std::wstring(buffer), L"");
    EXPECT_EQ(FormatWidePortable(nullptr, 6, L"x"), -1);
    EXPECT_EQ(FormatWidePortableLength(nullptr), -1);
    EXPECT_EQ(FormatWidePortableLength(L"%s%s", L"ab", L"cd"), 4);
}

TEST(WideFormat, ParseDoubleIsForgivingAndLocaleFree) {
    struct Case {
        const wchar_t* text;
        double value;
    };
    // Parsing stops at the first character that cannot continue the number, so 1,5 gives 1.0
    // whatever the decimal sign of the locale. Text without a number gives 0.0, and so does an
    // exponent out of range, where 1e999 does not become infinity.
    const Case cases[] = {
        {L"12.5mm", 12.5}, {L"abc", 0.0}, {L"1e999", 0.0}, {L"  -3.25", -3.25}, {L"+.5", 0.5},
        {L"2e3x", 2000.0}, {L"1,5", 1.0}, {L"", 0.0},      {L"1e-999", 0.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ParseDouble(c.text), c.value) << c.text;
    EXPECT_EQ(ParseDouble(nullptr), 0.0);
}

TEST(WideFormat, FormatDoubleTextThresholds) {
    struct Case {
        double value;
        const wchar_t* text;
    };
    // Four decimals are used for zero and for magnitudes from 0.0001 up to just below 1e12.
    // Outside that range the exponent form takes over, as 1e12 and 0.00009 show.
    const Case cases[] = {
        {0.0, L"0.0000"},         {12.5, L"12.5000"},      {999999999999.0, L"999999999999.0000"},
        {1e12, L"1.0000e+12"},    {1.5e12, L"1.5000e+12"}, {0.0001, L"0.0001"},
        {0.00009, L"9.0000e-05"}, {2e-5, L"2.0000e-05"},   {-42.125, L"-42.1250"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDoubleText(c.value), c.text) << c.value;
}

TEST(WideStrings, TrimCutAndReplace) {
    std::wstring t = L" \t a b \t ";
    WideTrimLeft(t);
    EXPECT_EQ(t, L"a b \t ");
    WideTrimRight(t);
    EXPECT_EQ(t, L"a b");
    std::wstring path = L"C:\\a\\\\";
    WideTrimRightOf(path, L"\\");
    EXPECT_EQ(path, L"C:\\a");
    // A text made up only of the given characters is trimmed down to nothing.
    std::wstring all = L"\\\\";
    WideTrimRightOf(all, L"\\");
    EXPECT_EQ(all, L"");

    EXPECT_EQ(WideLeft(L"abc", 2), L"ab");
    EXPECT_EQ(WideLeft(L"abc", 10), L"abc");
    EXPECT_EQ(WideMid(L"abcdef", 2, 3), L"cde");
    EXPECT_EQ(WideMid(L"abcdef", 4, 10), L"ef");
    // A start equal to the length is still valid and gives an empty text; one further, as in the
    // calls that throw, is out of range.
    EXPECT_EQ(WideMid(L"abc", 3, 1), L"");
    EXPECT_EQ(WideMidToEnd(L"abcdef", 4), L"ef");
    EXPECT_THROW(WideMid(L"abc", 4, 1), std::out_of_range);
    EXPECT_THROW(WideMidToEnd(L"abc", 4), std::out_of_range);

    std::wstring s = L"aba";
    // Inserted text is not searched again. Otherwise each a replaced by aa would offer new matches
    // without end.
    EXPECT_EQ(WideReplaceAll(s, L"a", L"aa"), 2);
    EXPECT_EQ(s, L"aabaa");
    EXPECT_EQ(WideReplaceAll(s, L"", L"x"), 0);
    std::wstring n = L"AAA";
    // Matches are taken from the left without overlap: the first two letters go and the single A
    // left over is no match.
    EXPECT_EQ(WideReplaceAll(n, L"AA", L""), 1);
    EXPECT_EQ(n, L"A");
    std::wstring joined = L"&a&amp;mp;b";
    EXPECT_EQ(WideReplaceAll(joined, L"&amp;", L"&"), 1);
    EXPECT_EQ(joined, L"&a&mp;b") << "text formed by a replacement is not replaced again";
    std::wstring many;
    for (int i = 0; i < 300000; ++i)
        many += L"&lt;x";
    EXPECT_EQ(WideReplaceAll(many, L"&lt;", L"<"), 300000);
    // Each group of five characters shrinks to two, so 300000 groups leave 600000. The check has
    // to stop the test here, since size() - 2 would wrap around on an empty string.
    ASSERT_EQ(many.size(), 600000u);
    EXPECT_EQ(many.substr(0, 4), L"<x<x");
    EXPECT_EQ(many.substr(many.size() - 2), L"<x");

    std::wstring csv = L"a,b,,c";
    EXPECT_EQ(WideReplaceCharBySpace(csv, L','), 3);
    EXPECT_EQ(csv, L"a b  c");
    std::wstring k = L"x\u5DE5x";
    EXPECT_EQ(ReplaceWideChar(k, L'x', L'y'), 2);
    EXPECT_EQ(k, L"y\u5DE5y");
    wchar_t raw[] = L"a-b-c";
    EXPECT_EQ(ReplaceWideChar(raw, L'-', L'+'), 2);
    EXPECT_EQ(std::wstring(raw), L"a+b+c");
    // The cast gives the null the type of the raw buffer form, which reports no replacements.
    EXPECT_EQ(ReplaceWideChar(static_cast<wchar_t*>(nullptr), L'a', L'b'), 0);
}

} // namespace
