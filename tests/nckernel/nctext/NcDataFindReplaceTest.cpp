#include "nckernel/NcDataFindReplace.h"

#include "nckernel/NcDataManager.h"
#include "nckernel/support/NcKernelTestSupport.h"

namespace {

class FindTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        store.Initialize();
    }
    void TearDown() override {
        store.Initialize();
        NcKernelTest::TearDown();
    }
    // Slot 0 holds the lines; further slots stay empty. (All slots index the one program text
    // buffer, so only one of them can hold a program at a time.)
    void MakeFiles(const std::vector<std::wstring>& lines, int slots = 1) {
        for (int f = 0; f < slots; ++f)
            ASSERT_EQ(store.InsertData(0, -1), 0);
        for (size_t i = 0; i < lines.size(); ++i)
            ASSERT_EQ(store.InsertLine(0, 0, static_cast<int64_t>(i), lines[i]), 1);
        ASSERT_EQ(store.DeleteLine(0, 0, static_cast<int64_t>(lines.size())), 1); // the empty line
    }
    CNcDataManager& store = CNcDataManager::GetInstance();
};

TEST_F(FindTest, ForwardFindsAndWrapsThroughEveryFile) {
    MakeFiles({L"G01 X10 G01", L"M30"});
    CNcDataFindReplace find(store, 0, L"G01");
    long file = 0;
    long long line = 0;
    long column = 5;
    ASSERT_TRUE(find.FindNext(file, line, column));
    EXPECT_EQ(column, 8);
    EXPECT_EQ(find.IsOtherFile(), 0);
    column = 9;
    ASSERT_TRUE(find.FindNext(file, line, column));
    EXPECT_EQ(line, 0);
    EXPECT_EQ(column, 0); // found again on the caret's line, on the second visit
    EXPECT_EQ(find.IsOtherFile(), 1);

    // From the last line of the only file, the search wraps to its first line.
    file = 0;
    line = 1;
    column = 0;
    ASSERT_TRUE(find.FindNext(file, line, column));
    EXPECT_EQ(line, 0);
    EXPECT_EQ(find.IsOtherFile(), 1);
}

TEST_F(FindTest, CasesOfMatching) {
    MakeFiles({L"N1 G01X10Y5 (X AXIS)", L"x10"});
    struct Case {
        const wchar_t* text;
        int caseOn;
        int word;
        int reverse;
        long long line;
        long column;
        bool found;
        long long foundLine;
        long foundColumn;
    } cases[] = {
        {L"X10", 0, 1, 0, 0, 0, true, 0, 6},  // whole words X and 10
        {L"X1", 0, 1, 0, 0, 0, false, 0, 0},  // 1 is not the whole word 10
        {L"X", 0, 1, 0, 0, 7, true, 0, 13},   // comments are not special
        {L"x10", 0, 0, 0, 0, 7, true, 1, 0},  // case ignored
        {L"x10", 1, 0, 0, 0, 0, true, 1, 0},  // case kept: only the lower-case one
        {L"G01", 0, 0, 1, 0, 12, true, 0, 3}, // backward from column 12
        {L"G01", 0, 0, 1, 0, 3, true, 0, 3},  // backward: wraps back to the caret line's rest
        {L"ZZZ", 0, 0, 0, 0, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        CNcDataFindReplace find(store, 0, c.text);
        find.SetCase(c.caseOn);
        find.SetWord(c.word);
        find.SetReverse(c.reverse);
        long file = 0;
        long long line = c.line;
        long column = c.column;
        const bool found = find.FindNext(file, line, column);
        EXPECT_EQ(found, c.found) << c.text;
        if (found && c.found) {
            EXPECT_EQ(file, 0) << c.text;
            EXPECT_EQ(line, c.foundLine) << c.text;
            EXPECT_EQ(column, c.foundColumn) << c.text;
        }
    }
}

TEST_F(FindTest, WholeWordsInsideAnUnspacedBlock) {
    MakeFiles({L"G01X10Y5"});
    CNcDataFindReplace find(store, 0, L"X10");
    find.SetWord(1);
    long file = 0;
    long long line = 0;
    long column = 0;
    ASSERT_TRUE(find.FindNext(file, line, column));
    EXPECT_EQ(column, 3);
    CNcDataFindReplace part(store, 0, L"X1");
    part.SetWord(1);
    column = 0;
    EXPECT_FALSE(part.FindNext(file, line, column));
}

// A caret inside a word: the whole-word match is the next one that starts at or after the caret
// (forward) or before it (backward), not the word the caret stands in.
TEST_F(FindTest, AWholeWordMatchLiesOnTheCaretsSide) {
    MakeFiles({L"GOTO 10 GOTO 20", L"M30"});
    struct Case {
        int reverse;
        long long line;
        long column;
        long long foundLine;
        long foundColumn;
        int otherFile;
    } cases[] = {
        {0, 0, 1, 0, 8, 0},  // inside the first GOTO: the second one
        {0, 0, 8, 0, 8, 0},  // at a match's start: that match
        {0, 0, 9, 0, 0, 1},  // inside the last GOTO: wraps to the first
        {1, 0, 10, 0, 8, 0}, // backward from inside the second: it starts before the caret
        {1, 0, 8, 0, 0, 0},  // backward from the second's start: the first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.reverse << " " << c.column);
        CNcDataFindReplace find(store, 0, L"GOTO");
        find.SetWord(1);
        find.SetReverse(c.reverse);
        long file = 0;
        long long line = c.line;
        long column = c.column;
        ASSERT_TRUE(find.FindNext(file, line, column));
        EXPECT_EQ(line, c.foundLine);
        EXPECT_EQ(column, c.foundColumn);
        EXPECT_EQ(find.IsOtherFile(), c.otherFile);
    }
}

TEST_F(FindTest, CrossesFilesAndSetsOtherFile) {
    MakeFiles({L"A", L"TARGET"}, 2);
    CNcDataFindReplace find(store, 0, L"TARGET");
    long file = 1;
    long long line = 0;
    long column = 0;
    ASSERT_TRUE(find.FindNext(file, line, column));
    EXPECT_EQ(file, 0);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(find.IsOtherFile(), 1);

    CNcDataFindReplace copy(find);
    copy.SetReverse(1);
    file = 0;
    line = 0;
    column = 0;
    ASSERT_TRUE(copy.FindNext(file, line, column)); // backward wraps through the last file
    EXPECT_EQ(file, 0);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(copy.IsOtherFile(), 1);

    // A caret outside its file still ends after one pass over the channel.
    CNcDataFindReplace none(store, 0, L"NOTHERE");
    file = 0;
    line = 99;
    column = 0;
    EXPECT_FALSE(none.FindNext(file, line, column));
    CNcDataFindReplace missing(store, 3, L"A");
    EXPECT_FALSE(missing.FindNext(file, line, column));
}

// A file whose lines were all deleted has nothing to search: the search goes on past it, both
// ways, instead of ending there before it reached the other files.
TEST_F(FindTest, AFileWithoutLinesIsPassedOver) {
    MakeFiles({L"A", L"TARGET", L"B"}, 3);
    while (store.GetLineCount(0, 1) > 0)
        ASSERT_EQ(store.DeleteLine(0, 1, 0), 1);
    ASSERT_EQ(store.GetLineCount(0, 1), 0);
    struct Case {
        int reverse;
        long file;
        long long line;
    };
    // The caret may stand in the file without lines too.
    for (const Case& c : {Case{0, 0, 2}, Case{0, 2, 0}, Case{0, 1, 0}, Case{1, 2, 0}, Case{1, 0, 0}, Case{1, 1, 0}}) {
        CNcDataFindReplace find(store, 0, L"TARGET");
        find.SetReverse(c.reverse);
        long file = c.file;
        long long line = c.line;
        long column = 0;
        ASSERT_TRUE(find.FindNext(file, line, column)) << c.reverse << " " << c.file;
        EXPECT_EQ(file, 0);
        EXPECT_EQ(line, 1);
        EXPECT_EQ(column, 0);
        EXPECT_EQ(find.IsOtherFile(), 1);
    }
    // A text found nowhere still ends after one pass.
    CNcDataFindReplace none(store, 0, L"NOTHERE");
    long file = 0;
    long long line = 2;
    long column = 0;
    EXPECT_FALSE(none.FindNext(file, line, column));
}

} // namespace
