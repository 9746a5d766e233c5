// The statement text helpers of the dialect evaluators: where each copy stops, what it drops and
// how it treats comments.

#include "nckernel/interp/StatementText.h"

#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/NcKernelState.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The helpers read the comment characters from global settings, so each test starts from round
// brackets and no line comment, and TearDown undoes what a test changed.
class StatementTextTest : public testing::Test {
protected:
    void SetUp() override {
        GetNcKernelSettings().commentOpen = L'(';
        GetNcKernelSettings().commentClose = L')';
        GetBlockStepState().lineComment = 0;
    }
    void TearDown() override {
        GetNcKernelSettings().commentOpen = L'(';
        GetBlockStepState().lineComment = 0;
    }
};

TEST_F(StatementTextTest, PlainCopiesStopAtTheFirstDelimiterOrTheEnd) {
    const struct {
        const wchar_t* text;
        const wchar_t* delimiters;
        const wchar_t* line; // CopyLineText
        size_t span;
    } cases[] = {
        {L"G01 X1\r;rest", L";", L"G01 X1 ", 7},
        {L"#1=2,#3=4", L",=", L"#1", 2},
        {L"NO DELIMITER", L"", L"NO DELIMITER", 12},
        {L";first", L";", L"", 0},
        {L"A\rB\rC", L"\n", L"A B C", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        wchar_t out[64];
        CopyLineText(out, c.text, c.delimiters);
        EXPECT_EQ(std::wstring(out), c.line);
        // The span counts the carriage return like other characters: "G01 X1\r;rest" gives 7, the
        // same length as the line copy, where a blank takes its place.
        EXPECT_EQ(SpanUntilDelimiter(c.text, c.delimiters), c.span);
        // The bounded copy keeps carriage returns and stops at the same place.
        CopyUntilDelimiterN(out, 64, c.text, c.delimiters);
        EXPECT_EQ(std::wstring(out), std::wstring(c.text, c.span));
    }
}

// The size includes the terminator: 4 leaves room for three characters, and 1 leaves room for the
// terminator alone.
TEST_F(StatementTextTest, BoundedCopyKeepsRoomForTheTerminator) {
    wchar_t out[4] = {L'x', L'x', L'x', L'x'};
    CopyUntilDelimiterN(out, 4, L"ABCDEF", L";");
    EXPECT_EQ(std::wstring(out), L"ABC");
    wchar_t one[1] = {L'x'};
    CopyUntilDelimiterN(one, 1, L"ABC", L";");
    EXPECT_EQ(one[0], 0);
}

TEST_F(StatementTextTest, NullPositionGivesAnEmptyText) {
    wchar_t out[8] = {L'x', L'x'};
    CopyLineText(out, nullptr, L";");
    EXPECT_EQ(out[0], 0);
    // Put a character back before each call, or the terminator left by the previous copy would let
    // the next check pass unwritten.
    out[0] = L'x';
    CopyUntilDelimiterN(out, 8, nullptr, L";");
    EXPECT_EQ(out[0], 0);
    out[0] = L'x';
    CopyUntilDelimiter(out, nullptr, L";");
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(SpanUntilDelimiter(nullptr, L";"), 0u);
}

TEST_F(StatementTextTest, WordCopyLeavesCommentsOut) {
    const struct {
        const wchar_t* text;
        wchar_t lineComment;
        const wchar_t* expected;
    } cases[] = {
        {L"X1(abc)Y2;Z3", 0, L"X1 Y2"},
        {L"A((b)c)D", 0, L"A D"},        // nested: one blank when the outer comment closes
        {L"A)B)C", 0, L"A B C"},         // a stray closer still separates
        {L"X1 'note Y2", L'\'', L"X1 "}, // the line comment ends the copy
        {L"(only comment)", 0, L" "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        // Zero means no line comment character, so only the bracket rules apply to that case.
        GetBlockStepState().lineComment = c.lineComment;
        wchar_t out[256];
        // In "A((b)c)D" the depth runs 1, 2, 1, 0 and the blank comes only at 0, giving "A D".
        // Text after the delimiter is dropped, as with Z3 in the first case.
        CopyUntilDelimiter(out, c.text, L";");
        EXPECT_EQ(std::wstring(out), c.expected);
    }
}

// A blank as the opener turns bracket comments off altogether: the closer is still set to ')', yet
// it is copied as it stands instead of becoming a blank.
TEST_F(StatementTextTest, WordCopyWithBlankOpenerKeepsBrackets) {
    GetNcKernelSettings().commentOpen = L' ';
    wchar_t out[256];
    CopyUntilDelimiter(out, L"X1(a)Y2", L";");
    EXPECT_EQ(std::wstring(out), L"X1(a)Y2");
}

// The function takes no buffer size, so this limit is what callers rely on: 255 characters and the
// terminator just fill the 256 places, and the other 45 of the 300 are left out.
TEST_F(StatementTextTest, WordCopyExaminesAtMost255Characters) {
    const std::wstring longText(300, L'A');
    wchar_t out[256];
    CopyUntilDelimiter(out, longText.c_str(), L";");
    EXPECT_EQ(std::wstring(out).size(), 255u);
}

} // namespace
