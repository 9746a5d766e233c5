/*
 * Checks how lines of machine text are cut into words, classified, navigated and searched, and how
 * a sequence name is picked from a line. Two helpers ask a parser for word 0, 1, 2 and on until
 * GetWord returns 0, so most tests compare a whole line with a list of expected words. A parser
 * gets its text as a pointer and a length through SetTarget, which has to come before any word is
 * asked for. The remaining tests call the parser directly, because there the order of the calls is
 * what matters.
 */
#include "nckernel/NcDataWordParser.h"

#include "nckernel/nctext/NcDataChannel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using WP = CNcDataWordParser;

// GetCount is compared after the walk, so the parser's own count has to agree with the number of
// words GetWord handed out.
std::vector<std::wstring> Words(const std::wstring& text, long parseType, int ignore) {
    WP p(parseType);
    p.IgnoreComment(ignore);
    p.SetTarget(text.c_str(), static_cast<long>(text.size()));
    std::vector<std::wstring> out;
    std::wstring w;
    for (long n = 0; p.GetWord(n, w); ++n)
        out.push_back(w);
    EXPECT_EQ(p.GetCount(), static_cast<long>(out.size()));
    return out;
}

std::vector<std::wstring> NcWords(const std::wstring& text) {
    CNcDataNcWordParser p;
    p.SetTarget(text.c_str(), static_cast<long>(text.size()), 0);
    std::vector<std::wstring> out;
    std::wstring w;
    for (long n = 0; p.GetWord(n, w); ++n)
        out.push_back(w);
    return out;
}

// parseType 1 keeps "A[B]C" as one word where 0 gives five. ignore 1 makes parentheses plain
// words, so "X1(A)" ends in "(", "A" and ")" instead of one comment.
struct SplitCase {
    const wchar_t* text;
    long parseType;
    int ignore;
    std::vector<std::wstring> words;
};

TEST(WordParser, SplitsLinesIntoWords) {
    // A nested comment runs to the parenthesis that closes the outer one, and an unclosed one runs
    // to the end of the line. A sign or a leading point belongs to the number. The last text is
    // split into two literals because "ab" would otherwise be read as further hex digits of
    // \x3000.
    const SplitCase cases[] = {
        {L"G01X-1.5Y#100(COMMENT (NESTED))M03",
         0,
         0,
         {L"G", L"01", L"X", L"-1.5", L"Y", L"#", L"100", L"(COMMENT (NESTED))", L"M", L"03"}},
        {L"X1(A)", 0, 1, {L"X", L"1", L"(", L"A", L")"}},
        {L"G1(OPEN", 0, 0, {L"G", L"1", L"(OPEN"}},
        {L"A[B]C", 1, 0, {L"A[B]C"}},
        {L"A[B]C", 0, 0, {L"A", L"[", L"B", L"]", L"C"}},
        {L"X.5 Y", 0, 0, {L"X", L".5", L" ", L"Y"}},
        {L"#1=\x3000\x3000"
         L"ab",
         0,
         0,
         {L"#", L"1", L"=", L"\x3000\x3000", L"ab"}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(Words(c.text, c.parseType, c.ignore), c.words) << std::wstring(c.text).size();
}

TEST(WordParser, WordTypes) {
    const std::wstring text = L"G01(C) .\t\xFF21#"; // U+FF21 fullwidth A
    WP p(0);
    p.SetTarget(text.c_str(), static_cast<long>(text.size()));
    const WP::NCDATA_WORDTYPE expected[] = {
        WP::NCDATA_WORD_CHAR, WP::NCDATA_WORD_NUMBER, WP::NCDATA_WORD_COMMENT, WP::NCDATA_WORD_SPACE,
        WP::NCDATA_WORD_CHAR, WP::NCDATA_WORD_SPACE,  WP::NCDATA_WORD_ZEN,     WP::NCDATA_WORD_SYMBOL};
    for (long n = 0; n < 8; ++n) {
        // This overload reports start and length instead of a copy. type has no initial value, so
        // it may be read only after the ASSERT has seen a 1.
        long start = 0;
        long len = 0;
        WP::NCDATA_WORDTYPE type;
        ASSERT_EQ(p.GetWord(n, start, len, &type), 1) << n;
        EXPECT_EQ(type, expected[n]) << n;
    }
    std::wstring none;
    EXPECT_EQ(p.GetWord(8, none), 0);
    EXPECT_EQ(p.IsCommentWord(2), 1);
    EXPECT_EQ(p.IsNumberWord(1), 1);
    EXPECT_EQ(p.IsCharWord(4), 1); // a lone '.'
    // IsSharp takes a character position, unlike the word indexes above: the '#' is at position
    // 10, while the last word has index 7.
    EXPECT_EQ(p.IsSharp(static_cast<long>(text.size()) - 1), 1);
}

TEST(WordParser, NavigatesBackwardAndByPosition) {
    const std::wstring text = L"A)B(C)D";
    WP p(0);
    p.SetTarget(text.c_str(), static_cast<long>(text.size()));
    std::wstring w;
    // Starting with the last word makes the later calls walk back across the comment and the stray
    // parenthesis.
    ASSERT_EQ(p.GetWord(4, w), 1);
    EXPECT_EQ(w, L"D");
    // Going back past a stray ')' must give the same words as walking forward.
    ASSERT_EQ(p.GetWord(1, w), 1);
    EXPECT_EQ(w, L")");
    ASSERT_EQ(p.GetWord(0, w), 1);
    EXPECT_EQ(w, L"A");
    // Position 4 is the C inside "(C)", which covers positions 3 to 5 and is word 3. The text's
    // size is one past the last character and gives -1.
    EXPECT_EQ(p.GetWordIndex(4), 3);
    EXPECT_EQ(p.GetWordIndex(0), 0);
    EXPECT_EQ(p.GetWordIndex(static_cast<long>(text.size())), -1);
    EXPECT_EQ(p.GetWordIndex(-1), -1);
}

// Words asked for in any order are the words of the forward walk.
TEST(WordParser, WordsAskedBackwardAreTheForwardWords) {
    // The list holds plain pointers, so each pass builds a wstring of its own, which lives as long
    // as the parser that points to it.
    for (const std::wstring text : {L"A)B(C)D", L"G1(A(B)C X1)Y2((Z", L"N10 /2 #1=[#2+3.5](END)", L"X"}) {
        const std::vector<std::wstring> forward = Words(text, 0, 0);
        WP p(0);
        p.SetTarget(text.c_str(), static_cast<long>(text.size()));
        // A fresh parser is asked for its last word first. n is signed so that the loop can end at
        // -1.
        for (long n = static_cast<long>(forward.size()) - 1; n >= 0; --n) {
            std::wstring w;
            ASSERT_EQ(p.GetWord(n, w), 1) << text << " " << n;
            EXPECT_EQ(w, forward[static_cast<size_t>(n)]) << text << " " << n;
        }
        std::wstring beyond;
        EXPECT_EQ(p.GetWord(static_cast<long>(forward.size()), beyond), 0) << text;
        // The -1 values show that both results are really written, even after a request past the
        // end.
        long start = -1;
        long length = -1;
        ASSERT_EQ(p.GetWord(0, start, length, nullptr), 1);
        EXPECT_EQ(start, 0);
        EXPECT_EQ(length, static_cast<long>(forward[0].size())) << text;
    }
}

TEST(WordParser, OptionalSkipWords) {
    // "/2" gives 2, a slash with no number or with 0 gives 1, and a line without a leading slash
    // gives 0.
    struct Case {
        const wchar_t* text;
        int expected;
    } cases[] = {{L"/2 N10", 2}, {L"/N10", 1}, {L"N10", 0}, {L"/0", 1}};
    for (const Case& c : cases) {
        WP p(0);
        p.SetTarget(c.text, static_cast<long>(std::wcslen(c.text)));
        EXPECT_EQ(p.IsOptionalSkipWord(0), c.expected) << c.text;
    }
}

TEST(WordParser, FindsTextWordByWord) {
    // The result is a word index, not a character position: in "G01X10Y5" the words are G, 01, X,
    // so "X10" is found at 2. HEAD lets the last word go on (X100), TAIL lets the first word begin
    // earlier (01 for 1), and PART allows both.
    struct Case {
        const wchar_t* line;
        const wchar_t* text;
        int findType;
        long expected;
    } cases[] = {
        {L"G01X10Y5", L"X10", WP::NCDATA_FIND_WORD, 2},    {L"G01X100", L"X10", WP::NCDATA_FIND_WORD, -1},
        {L"G01X100", L"X10", WP::NCDATA_FIND_HEAD, 2},     {L"G01X10Y5", L"X1", WP::NCDATA_FIND_WORD, -1},
        {L"G01X10Y5", L"01X10Y", WP::NCDATA_FIND_PART, 1}, {L"G01X10Y5", L"1X10", WP::NCDATA_FIND_TAIL, 1},
        {L"X1 X10", L"X10", WP::NCDATA_FIND_WORD, 3},      {L"N10 G1", L"G", WP::NCDATA_FIND_WORD, 3},
        {L"N10 G1", L"N", WP::NCDATA_FIND_HEAD, 0},
        // Candidates that fail at their last word, before the one that matches.
        {L"X1 X1 X1 YY X1 Y", L"X1 Y", WP::NCDATA_FIND_WORD, 11}, {L"X1 X1 YY", L"X1 Y", WP::NCDATA_FIND_HEAD, 3},
        {L"X1 X1 YY", L"X1 Y", WP::NCDATA_FIND_WORD, -1},
    };
    for (const Case& c : cases) {
        WP p(0);
        p.SetTarget(c.line, static_cast<long>(std::wcslen(c.line)));
        EXPECT_EQ(p.Find(c.text, c.findType, 0), c.expected) << c.line << L" / " << c.text;
    }
}

TEST(NcWordParser, CutsAddressAndValue) {
    // An address and its value form one word here, also when the value is a variable, as in
    // "X#100". A number after "=" has no address and stands alone.
    EXPECT_EQ(NcWords(L"X10Y-20 #5=3"),
              (std::vector<std::wstring>{L"X10", L"Y-20", L" ", L"#5", L"=", L"3"}));
    EXPECT_EQ(NcWords(L"X#100(C)G1"), (std::vector<std::wstring>{L"X#100", L"(C)", L"G1"}));
    EXPECT_EQ(NcWords(L"G01X-1.5"), (std::vector<std::wstring>{L"G01", L"X-1.5"}));

    const std::wstring text = L"X10Y-20";
    CNcDataNcWordParser p;
    long next = 0;
    EXPECT_EQ(p.GetNextWordStartPos(0, next), 0); // no target yet
    p.SetTarget(text.c_str(), static_cast<long>(text.size()), 0);
    // Position 1 lies inside "X10", so the next word starts at 3. Position 7 is the end of the
    // text and has no next word.
    ASSERT_EQ(p.GetNextWordStartPos(1, next), 1);
    EXPECT_EQ(next, 3);
    EXPECT_EQ(p.GetNextWordStartPos(7, next), 0);
    std::wstring w;
    // The word is read from the given position onward: 4 is just behind the Y, so the result lacks
    // the address.
    ASSERT_EQ(p.GetWordByStrPos(4, w), 1);
    EXPECT_EQ(w, L"-20");

    // A copy owns its own word parser: destroying either leaves the other working.
    auto* copy = new CNcDataNcWordParser(p);
    CNcDataNcWordParser assigned;
    assigned = *copy;
    delete copy;
    ASSERT_EQ(assigned.GetWord(1, w), 1);
    EXPECT_EQ(w, L"Y-20");
}

TEST(SequenceName, FoundOnlyAfterCommentsSpacesAndSkipMarks) {
    // A numeric name comes back without its N, but "NABC" keeps it. "G01 N100" has no name because
    // another word comes first.
    struct Case {
        const wchar_t* line;
        uint8_t flag;
        bool found;
        const wchar_t* name;
    } cases[] = {
        {L"/1 (COMMENT) N100 G01", 1, true, L"100"},
        {L"G01 N100", 1, false, L""},
        {L"N100G01", 1, true, L"100"},
        {L"NABC (X)", 1, true, L"NABC"},
        {L"N10.5(X)", 0, true, L"10.5"},
        {L"", 1, false, L""},
    };
    for (const Case& c : cases) {
        std::wstring name;
        EXPECT_EQ(GetSeqNameWord(L"N", c.flag, c.line, static_cast<long>(std::wcslen(c.line)), name), c.found)
            << c.line;
        // The name is compared only for a hit, so these cases fix nothing about its content after
        // a miss.
        if (c.found) {
            EXPECT_EQ(name, c.name) << c.line;
        }
    }
}

} // namespace
