#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/TextHelpers.h"
#include "nckernel/nctext/NcMessageList.h"

#include <gtest/gtest.h>

#include <string>

TEST(ReplaceAllInText, CountsWithoutOverlapAndRespectsCapacity) {
    wchar_t text[8] = L"AAA";
    EXPECT_EQ(ReplaceAllInText(text, 8, L"AA", L""), 1);
    EXPECT_STREQ(text, L"A");
    wchar_t one[8] = L"A";
    EXPECT_EQ(ReplaceAllInText(one, 8, L"A", L"XAX"), 1);
    EXPECT_STREQ(one, L"XAX");
    wchar_t tight[4] = L"AB";
    EXPECT_EQ(ReplaceAllInText(tight, 3, L"B", L"CD"), 0); // "ACD" needs 3 characters and the NUL
    EXPECT_STREQ(tight, L"AB");
    wchar_t fits[4] = L"AB";
    EXPECT_EQ(ReplaceAllInText(fits, 4, L"B", L"CD"), 1);
    EXPECT_STREQ(fits, L"ACD");
    EXPECT_EQ(ReplaceAllInText(fits, 5, L"", L"x"), 0);
}

// Matches are taken left to right without overlap, and a replacement is never searched again.
TEST(ReplaceAllInText, LineMatchesLeftToRightWithoutRescanningReplacements) {
    const struct {
        const wchar_t *text, *pattern, *replacement, *result;
        long count;
    } cases[] = {{L"AAAAA", L"AA", L"B", L"BBA", 2},
                 {L"xAy", L"A", L"AA", L"xAAy", 1},
                 {L"G28G28", L"G28", L"", L"", 2},
                 {L"abc", L"d", L"e", L"abc", 0},
                 {L"", L"A", L"B", L"", 0},
                 {L"ABAB", L"AB", L"ABAB", L"ABABABAB", 2},
                 {L"M198P1M198", L"M198", L"M98", L"M98P1M98", 2}};
    for (const auto& c : cases) {
        std::wstring text = c.text;
        EXPECT_EQ(ReplaceAllInText(text, c.pattern, c.replacement), c.count) << c.text;
        EXPECT_EQ(text, c.result) << c.text;
    }
}

TEST(UnescapeText, KnownEscapesOnly) {
    EXPECT_EQ(UnescapeText(std::wstring(L"\\n\\q")), L"\n\\q");
    EXPECT_EQ(UnescapeText(std::wstring(L"a\\\"b\\\\c\\t\\")), L"a\"b\\c\t\\");
}

TEST(ApplyReplacePair, PlainAndRegularExpressions) {
    DncWordEntry plain;
    plain.inUse = 1;
    std::wcscpy(plain.find, L"G28");
    std::wcscpy(plain.replace, L"G30");
    std::wstring text = L"G28 G280";
    EXPECT_EQ(ApplyReplacePair(plain, text, 0), 2);
    EXPECT_EQ(text, L"G30 G300");

    DncWordEntry regex;
    regex.inUse = 1;
    regex.regex = 1;
    std::wcscpy(regex.find, L"T(\\d+)M6");
    std::wcscpy(regex.replace, L"T$1 M06 ($&) $$");
    text = L"N10 T12M6\n";
    EXPECT_EQ(ApplyReplacePair(regex, text, 0), 1);
    EXPECT_EQ(text, L"N10 T12 M06 (T12M6) $\n");
    EXPECT_FALSE(IsValidReplacePattern(L"([a-"));
    EXPECT_TRUE(IsValidReplacePattern(L"X-?\\d+"));
}

TEST(ApplyReplacePair, RunawayPatternLeavesTheLineAndWarns) {
    FreeMessageList();
    ASSERT_EQ(InitMessageList(), 0);
    DncWordEntry regex;
    regex.inUse = 1;
    regex.regex = 1;
    std::wcscpy(regex.find, L"(a+)+b");
    std::wcscpy(regex.replace, L"x");
    const std::wstring line = std::wstring(40, L'a') + L"c";
    std::wstring text = line;
    EXPECT_EQ(ApplyReplacePair(regex, text, 0), 0);
    EXPECT_EQ(text, line);
    EXPECT_EQ(GetMessageTotalCount(), 1);
    std::wcscpy(regex.find, L"(a|b)*c");
    const std::wstring longLine = std::wstring(200000, L'a');
    text = longLine;
    EXPECT_EQ(ApplyReplacePair(regex, text, 0), 0);
    EXPECT_EQ(text, longLine);
    FreeMessageList();
}
