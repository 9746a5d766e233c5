// Display columns with tabs and double-width characters, the line table's gap buffer, and the
// position adjusters that carry stored positions past an edit.
#include "simstudio/nceditor/NcColumns.h"
#include "simstudio/nceditor/NcContext.h"
#include "simstudio/nceditor/NcLineTable.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

TEST(NcColumns, CharIndexToColumn) {
    struct Case {
        const wchar_t* text;
        int index;
        int column;
    } cases[] = {
        {L"A\tB", 1, 1},         {L"A\tB", 2, 4},  {L"A\tB", 3, 5},  {L"\t", 1, 4},
        {L"ABCD\t", 5, 8},       {L"\u5168A", 1, 2}, {L"\u5168A", 2, 3}, {L"\u3000", 1, 2},
        {L"\u00B1", 1, 2},       // ambiguous width counts double
        {L"A\u5168\t", 3, 4},    {L"AB", 3, 0},    // beyond the text: 0, not its width
        {L"AB", -1, 0},          {L"AB", 0, 0},    {L"", 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CharIndexToColumn(c.text, c.index), c.column) << "text " << testing::PrintToString(std::wstring(c.text))
                                                                << " index " << c.index;
}

// A column inside a wide character or a tab has no index of its own and goes to the closer edge.
// In "A\tB" the tab covers 1 to 4: column 2 is one from the left and two from the right, giving
// index 1, while column 3 gives 2. Columns past the end give the text length, and negative ones
// give 0.
TEST(NcColumns, ColumnToCharIndexPicksTheNearerBoundaryTiesGoingLeft) {
    struct Case {
        const wchar_t* text;
        int column;
        int index;
    } cases[] = {
        {L"\u5168A", 1, 0}, // middle of a double-width character: left
        {L"\u5168A", 2, 1}, {L"\u5168A", 3, 2}, {L"\u5168A", 10, 2},
        {L"A\tB", 2, 1},    // tab from 1 to 4: nearer its left edge
        {L"A\tB", 3, 2},    {L"A\tB", 4, 2},    {L"A\tB", 5, 3},
        {L"\tB", 2, 0},     // tie in a tab of four: left
        {L"AB", 0, 0},      {L"AB", -3, 0},     {L"", 4, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColumnToCharIndex(c.text, c.column), c.index) << "text " << testing::PrintToString(std::wstring(c.text))
                                                                << " column " << c.column;
}

TEST(NcLineTable, GrowsByThirtyPercentAtLeastTenAndKeepsOrder) {
    CNcLineTable table;
    EXPECT_EQ(table.GetCapacity(), 10);
    EXPECT_EQ(table.GetCount(), 0);
    for (int i = 0; i < 10; ++i)
        table.Insert(i, QXNCLINEDATA{i, 0, 0, 0});
    EXPECT_EQ(table.GetCapacity(), 10);
    // The eleventh record is the first that does not fit. Growth takes the larger of 1.3 times the
    // size and the size plus ten, here 20 and not 13.
    table.Insert(10, QXNCLINEDATA{10, 0, 0, 0});
    EXPECT_EQ(table.GetCapacity(), 20) << "1.3 x 10 is below 10 + 10";
    table.Reserve(5);
    EXPECT_EQ(table.GetCapacity(), 20) << "holds more than asked already";
    // The same rule starts from the requested size and not from the present capacity: 1.3 x 100 =
    // 130 is more than 100 + 10.
    table.Reserve(100);
    EXPECT_EQ(table.GetCapacity(), 130);
    // The records have been through two enlargements by now, and their nChars tags show whether
    // any was lost or moved.
    ASSERT_EQ(table.GetCount(), 11);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(table.At(i).nChars, i);
    // Emptying the table keeps its storage, so the capacity stays at 130.
    table.RemoveAll();
    EXPECT_EQ(table.GetCount(), 0);
    EXPECT_EQ(table.GetCapacity(), 130);
}

TEST(NcLineTable, RandomEditsMatchAPlainArray) {
    CNcLineTable table;
    std::vector<int32_t> model;
    // The fixed seed repeats the same sequence of edits in each run, so a failing step number can
    // be reached again.
    std::mt19937 random(7);
    int32_t next = 0;
    for (int step = 0; step < 3000; ++step) {
        const int64_t count = static_cast<int64_t>(model.size());
        // About two steps in three insert, so the table tends to grow. An empty table has to
        // insert, since the other branch takes a remainder by count, which would be a division by
        // zero.
        if (random() % 3 != 0 || count == 0) {
            // The remainder by count + 1 lets the position equal count, which is an append.
            const int64_t at = static_cast<int64_t>(random() % static_cast<unsigned>(count + 1));
            table.Insert(at, QXNCLINEDATA{next, 0, 0, 0});
            model.insert(model.begin() + at, next++);
        } else {
            const int64_t at = static_cast<int64_t>(random() % static_cast<unsigned>(count));
            // Removes one to four records, cut down to what is left behind the position so the
            // range stays inside the table.
            const int64_t n = std::min<int64_t>(count - at, 1 + random() % 4);
            table.Remove(at, n);
            model.erase(model.begin() + at, model.begin() + at + n);
        }
        // Moving the gap must not change the count or the order of the records. Now and then it is
        // put at an arbitrary place, the end included, so later edits also start from a gap they
        // did not leave there themselves.
        if (step % 97 == 0) table.MoveGap(static_cast<int64_t>(random() % (model.size() + 1)));
        ASSERT_EQ(table.GetCount(), static_cast<int64_t>(model.size())) << "step " << step;
    }
    for (size_t i = 0; i < model.size(); ++i)
        ASSERT_EQ(table.At(static_cast<int64_t>(i)).nChars, model[i]) << "record " << i;
}

TEST(NcContext, InsertAndDeleteMovePositions) {
    struct Case {
        const char* what;
        bool insert;
        NcPos start, end, before, after;
    } cases[] = {
        {"insert: earlier line kept", true, {2, 3}, {1, 4}, {9, 2}, {9, 2}},
        {"insert: later line moves down", true, {2, 3}, {1, 4}, {5, 6}, {5, 7}},
        {"insert: at the insertion point stays in front", true, {2, 3}, {1, 4}, {2, 3}, {2, 3}},
        {"insert: left of the point kept", true, {2, 3}, {1, 4}, {1, 3}, {1, 3}},
        {"insert: right of the point follows the text", true, {2, 3}, {1, 4}, {5, 3}, {4, 4}},
        {"insert on one line", true, {2, 3}, {5, 3}, {4, 3}, {7, 3}},
        {"delete: earlier line kept", false, {2, 3}, {1, 5}, {8, 2}, {8, 2}},
        {"delete: later line moves up", false, {2, 3}, {1, 5}, {4, 7}, {4, 5}},
        {"delete: end line right of the end joins the start line", false, {2, 3}, {1, 5}, {6, 5}, {7, 3}},
        {"delete: at the end", false, {2, 3}, {1, 5}, {1, 5}, {2, 3}},
        {"delete: start line left of the start kept", false, {2, 3}, {1, 5}, {1, 3}, {1, 3}},
        {"delete: start line inside takes the start", false, {2, 3}, {1, 5}, {7, 3}, {2, 3}},
        {"delete: middle line becomes the start", false, {2, 3}, {1, 5}, {9, 4}, {2, 3}},
        {"delete: end line inside becomes the start", false, {2, 3}, {1, 5}, {0, 5}, {2, 3}},
        {"delete on one line", false, {2, 3}, {5, 3}, {8, 3}, {5, 3}},
    };
    for (const Case& c : cases) {
        // Adjust changes its argument in place, so it works on a copy and the row stays as it is.
        NcPos p = c.before;
        if (c.insert)
            CNcInsert(c.start, c.end).Adjust(p);
        else
            CNcDelete(c.start, c.end).Adjust(p);
        EXPECT_EQ(p, c.after) << c.what << ": got (" << p.column << ", " << p.line << ")";
    }
}

} // namespace

#include "simstudio/nceditor/NcTextEdit.h"

namespace {

// The rows fit one rule: a carriage return takes one directly following carriage return or line
// feed with it. So "\r\r" gives one line feed, while in "\r\r\n" the first two characters form a
// pair and the remaining line feed counts by itself, giving two.
TEST(NcTextEdit, PastedLineEndsBecomeSingleLineFeeds) {
    struct Case {
        const wchar_t* in;
        const wchar_t* out;
    } cases[] = {
        {L"A\r\nB\r\n", L"A\nB\n"}, {L"A\rB", L"A\nB"},     {L"A\nB", L"A\nB"},
        {L"A\r\rB", L"A\nB"},       {L"A\r\r\nB", L"A\n\nB"}, {L"\r", L"\n"}, {L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToEditorLineEnds(c.in), c.out) << testing::PrintToString(std::wstring(c.in));
}

} // namespace
