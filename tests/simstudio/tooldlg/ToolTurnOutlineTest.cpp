// The turning tool outline: the grid's cells, the mark, the context menu's commands, and the import
// from a drawing through the turning dialog's logic over a recording kernel.
#include "simstudio/tooldlg/ToolTurnOutline.h"

#include "simstudio/tooldlg/ToolCatalog.h"
#include "ToolMillFakes.h"
#include "ToolTurnFakes.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <memory>

using namespace millfake;
using turnfake::FakeTurnView;

namespace {

using OutlineRowsArray = ToolTurnOutline::Rows;

// Rows 1 to `filled` (indices 0 to filled-1) hold x = n, z = 10 n, r = n / 10; the mark on row index.
OutlineRowsArray FilledOutline(int filled, int markedIndex) {
    // Zeroed first, so rows beyond `filled` are empty and unmarked. With `filled` 3, index 2 holds
    // x 3, z 30 and r 0.3. `filled` must not exceed the outline's 45 rows.
    OutlineRowsArray rows{};
    for (int k = 0; k < filled; ++k)
        rows[static_cast<std::size_t>(k)] = {0, k + 1.0, 10.0 * (k + 1), (k + 1) / 10.0};
    // Pass -1 for an outline without a mark.
    if (markedIndex >= 0) rows[static_cast<std::size_t>(markedIndex)].mark = 1;
    return rows;
}

// Returns all the marked rows and not just the first, so a comparison with a one-element list also
// proves that no second mark was left behind.
std::vector<int> MarkedIndices(const OutlineRowsArray& rows) {
    std::vector<int> marked;
    for (int k = 0; k < kTurnOutlinePoints; ++k)
        if (rows[static_cast<std::size_t>(k)].mark != 0) marked.push_back(k);
    return marked;
}

// The x values of the rows, 0 for empty ones: enough to follow which point went where.
std::vector<double> Xs(const OutlineRowsArray& rows, int count) {
    std::vector<double> xs;
    for (int k = 0; k < count; ++k)
        xs.push_back(rows[static_cast<std::size_t>(k)].x);
    return xs;
}

// The mark counts as well: a row with zero coordinates but a mark is not empty.
bool Empty(const QXTOOLUDEFDATA& p) {
    return p.mark == 0 && p.x == 0 && p.z == 0 && p.r == 0;
}

TEST(ToolTurnOutlineRows, CellsShowNumberThenZXAndR) {
    OutlineRowsArray rows = FilledOutline(3, 1);
    const ToolTurnOutline outline(rows, kOutlineKind);
    EXPECT_EQ(outline.CellText(2, 0, 3), L"3");
    // The grid shows z before x although the row stores x first, so column 1 of row 3 is 30 and
    // column 2 is 3. The last argument is the number of decimals.
    EXPECT_EQ(outline.CellText(2, 1, 3), L"30.000");
    EXPECT_EQ(outline.CellText(2, 2, 3), L"3.000");
    EXPECT_EQ(outline.CellText(2, 3, 2), L"0.30");
    EXPECT_EQ(outline.CellText(44, 0, 3), L"45");
    // Index 44 is the last row; one beyond it gives an empty text instead of reading past the
    // array.
    EXPECT_EQ(outline.CellText(45, 0, 3), L"");
    EXPECT_TRUE(outline.Marked(1));
    EXPECT_EQ(outline.MarkedRow(), 1);
    EXPECT_TRUE(outline.RowEnabled(0));
    EXPECT_FALSE(ToolTurnOutline(rows, kDxfOutlineKind).RowEnabled(0)) << "a drawing's first point is fixed";
    EXPECT_TRUE(ToolTurnOutline(rows, kDxfOutlineKind).RowEnabled(1));
}

TEST(ToolTurnOutlineRows, AnEditIsRoundedToTheShownDecimalsAndGoesToItsColumn) {
    OutlineRowsArray rows{};
    ToolTurnOutline outline(rows, kOutlineKind);
    // The stored value itself is rounded, not just its display: 12.34567 becomes 12.346, and
    // 0.0004 in the r column becomes 0 at three decimals. Leading blanks are accepted.
    EXPECT_TRUE(outline.EditCell(4, 1, L"12.34567", 3));
    EXPECT_TRUE(outline.EditCell(4, 2, L"  -2.5", 3));
    EXPECT_TRUE(outline.EditCell(4, 3, L"0.0004", 3));
    EXPECT_DOUBLE_EQ(rows[4].z, 12.346);
    EXPECT_DOUBLE_EQ(rows[4].x, -2.5);
    EXPECT_DOUBLE_EQ(rows[4].r, 0.0);
    // Refused edits: the number column, a column after r, and a row after the last.
    EXPECT_FALSE(outline.EditCell(4, 0, L"7", 3));
    EXPECT_FALSE(outline.EditCell(4, 4, L"7", 3));
    EXPECT_FALSE(outline.EditCell(45, 1, L"7", 3));
    // Built on the same array as the first outline. An outline object edits the rows it was given
    // in place, which is why the test can read the results from `rows`.
    ToolTurnOutline drawing(rows, kDxfOutlineKind);
    EXPECT_FALSE(drawing.EditCell(0, 1, L"7", 3));
    EXPECT_EQ(rows[0].z, 0);
}

// A click must hit the box, in the number column, on a row that may be marked. The mark then moves
// as a whole, so one row is marked before and after.
TEST(ToolTurnOutlineRows, ACheckBoxClickMovesTheMark) {
    struct Case {
        long kind;
        int row, column;
        bool onBox;
        bool changes;
        int markAfter;
    };
    const Case cases[] = {
        {kOutlineKind, 6, 0, true, true, 6},
        {kOutlineKind, 6, 0, false, false, 1},   // the click missed the box
        {kOutlineKind, 6, 1, true, false, 1},    // not the number column
        {kOutlineKind, -1, 0, true, false, 1},   // no row
        {kDxfOutlineKind, 0, 0, true, false, 1}, // a drawing's first point cannot be marked
        {kDxfOutlineKind, 3, 0, true, true, 3},
    };
    for (const Case& c : cases) {
        OutlineRowsArray rows = FilledOutline(10, 1);
        ToolTurnOutline outline(rows, c.kind);
        // Starts at -2, a value that ClickCheck does not deliver here, so the check below proves
        // that it is written even for a refused click: the old marked row on success, -1
        // otherwise.
        int previous = -2;
        EXPECT_EQ(outline.ClickCheck(c.row, c.column, c.onBox, previous), c.changes) << c.row;
        EXPECT_EQ(MarkedIndices(rows), std::vector<int>{c.markAfter}) << c.row;
        EXPECT_EQ(previous, c.changes ? 1 : -1) << c.row;
    }
}

// Selections are zero-based rows. Copy and cut need a run without gaps, because the text they
// produce has no row numbers; clear and delete also accept gaps.
TEST(ToolTurnOutlineRows, MenuCommandsAreOfferedForTheSelection) {
    OutlineRowsArray rows{};
    const ToolTurnOutline outline(rows, kOutlineKind);
    using namespace outline_cmd;
    EXPECT_FALSE(outline.Enabled(kCopy, {2, 4}, false)) << "rows 3 and 5 are not contiguous";
    EXPECT_FALSE(outline.Enabled(kCut, {2, 4}, false));
    EXPECT_TRUE(outline.Enabled(kCopy, {2, 3, 4}, false));
    // Inserting is refused while the last row is selected, even along with others; row 44, index
    // 43, is still allowed.
    EXPECT_FALSE(outline.Enabled(kInsert, {10, 44}, false)) << "row 45 selected";
    EXPECT_TRUE(outline.Enabled(kInsert, {43}, false));
    // Paste is the command whose answer turns on the last argument here.
    EXPECT_TRUE(outline.Enabled(kPaste, {0}, true));
    EXPECT_FALSE(outline.Enabled(kPaste, {0}, false));
    EXPECT_TRUE(outline.Enabled(kClear, {2, 4}, false));
    EXPECT_TRUE(outline.Enabled(kDelete, {2, 4}, false));
    EXPECT_FALSE(outline.Enabled(33316, {0}, true));
    EXPECT_FALSE(outline.Enabled(33317, {0}, true));
}

TEST(ToolTurnOutlineRows, CopyWritesMarkXZAndRPerRowAndCutKeepsTheMarks) {
    OutlineRowsArray rows = FilledOutline(6, 3);
    ToolTurnOutline outline(rows, kOutlineKind);
    // One line per row with mark, x, z and r, so x comes before z, unlike in the grid. Each line
    // ends with a line break, including the last, because pasting ignores text without one.
    const std::wstring expected = L"0\t3.00\t30.00\t0.30\r\n1\t4.00\t40.00\t0.40\r\n0\t5.00\t50.00\t0.50\r\n";
    EXPECT_EQ(outline.RowsToText({2, 3, 4}, 2), expected);
    std::wstring text;
    EXPECT_TRUE(outline.Cut({2, 3, 4}, 2, text));
    EXPECT_EQ(text, expected);
    for (int k : {2, 3, 4})
        EXPECT_TRUE(rows[k].x == 0 && rows[k].z == 0 && rows[k].r == 0) << k;
    // Only the coordinates are emptied; the mark stays on row 4 so that the outline does not lose
    // it.
    EXPECT_EQ(MarkedIndices(rows), std::vector<int>{3});
    EXPECT_EQ(rows[5].x, 6);
    // An empty selection changes nothing but still clears the text, which held the copied rows
    // from the call above.
    EXPECT_FALSE(outline.Cut({}, 2, text));
    EXPECT_TRUE(text.empty());
}

TEST(ToolTurnOutlineRows, PasteReplacesRowsFromTheFirstSelectedOne) {
    struct Case {
        const char* what;
        std::wstring text;
        std::vector<int> selected;
        bool changes;
        std::vector<double> xs; // rows 1 to 6 afterwards
        int markAfter;
    };
    // The lines fill consecutive rows from the first selected one on: with {1, 4} selected, the
    // second line lands on index 2 and not on 4. A line flagged 1 takes the mark with it, while a
    // 0 does not remove the mark from the row it overwrites. Reading ends at the first line that
    // is empty, short or without a line break, and what was read before it is kept.
    const Case cases[] = {
        {"two lines", L"0\t7\t70\t0\r\n0\t8\t80\t1\r\n", {1, 4}, true, {1, 7, 8, 4, 5, 6}, 2},
        {"a marked line moves the mark", L"1\t7\t70\t0\r\n", {4}, true, {1, 2, 3, 4, 7, 6}, 4},
        {"unmarked lines leave the mark", L"0\t7\t70\t0\r\n", {2}, true, {1, 2, 7, 4, 5, 6}, 2},
        {"no line break", L"1\t7\t70\t0", {0}, false, {1, 2, 3, 4, 5, 6}, 2},
        {"three fields", L"1\t7\t70\r\n", {0}, false, {1, 2, 3, 4, 5, 6}, 2},
        {"reading stops at an empty line",
         L"0\t7\t70\t0\r\n\r\n0\t8\t80\t0\r\n",
         {0},
         true,
         {7, 2, 3, 4, 5, 6},
         2},
        {"reading stops at a short line",
         L"0\t7\t70\t0\r\n0\t8\r\n0\t9\t90\t0\r\n",
         {0},
         true,
         {7, 2, 3, 4, 5, 6},
         2},
        {"text after the last break", L"0\t7\t70\t0\r\n0\t8\t80\t0", {0}, true, {7, 2, 3, 4, 5, 6}, 2},
        {"no row selected", L"0\t7\t70\t0\r\n", {}, false, {1, 2, 3, 4, 5, 6}, 2},
    };
    for (const Case& c : cases) {
        // Index 2 carries the mark at the start of each case, so a 2 in the last column means that
        // it did not move.
        OutlineRowsArray rows = FilledOutline(6, 2);
        ToolTurnOutline outline(rows, kOutlineKind);
        EXPECT_EQ(outline.Paste(c.selected, c.text), c.changes) << c.what;
        EXPECT_EQ(Xs(rows, 6), c.xs) << c.what;
        EXPECT_EQ(MarkedIndices(rows), std::vector<int>{c.markAfter}) << c.what;
    }
    OutlineRowsArray rows = FilledOutline(6, 2);
    ToolTurnOutline outline(rows, kOutlineKind);
    // Fractions that differ in each column show that no two fields are swapped and that pasted
    // values are kept as they are.
    EXPECT_TRUE(outline.Paste({1}, L"0\t7.5\t70.25\t0.5\r\n"));
    EXPECT_DOUBLE_EQ(rows[1].x, 7.5);
    EXPECT_DOUBLE_EQ(rows[1].z, 70.25);
    EXPECT_DOUBLE_EQ(rows[1].r, 0.5);
}

TEST(ToolTurnOutlineRows, PastingTwoLinesAtTheLastRowWritesOne) {
    OutlineRowsArray rows = FilledOutline(3, 1);
    ToolTurnOutline outline(rows, kOutlineKind);
    // Only one row is left from index 44 on, so the second line is dropped instead of being
    // written past the array. The first line's flag still takes the mark away from row 2.
    EXPECT_TRUE(outline.Paste({44}, L"1\t7\t70\t0\r\n0\t8\t80\t0\r\n"));
    EXPECT_EQ(rows[44].x, 7);
    EXPECT_EQ(MarkedIndices(rows), std::vector<int>{44});
    EXPECT_EQ(Xs(rows, 3), (std::vector<double>{1, 2, 3}));
}

TEST(ToolTurnOutlineRows, ClearingTheMarkedRowHandsTheMarkToTheRowBefore) {
    OutlineRowsArray rows = FilledOutline(10, 6);
    ToolTurnOutline outline(rows, kOutlineKind);
    // Clearing empties rows without moving the others, so row 8 keeps its 8 between the two
    // emptied ones.
    EXPECT_TRUE(outline.Clear({6, 8}));
    EXPECT_EQ(MarkedIndices(rows), std::vector<int>{5}) << "row 7 marked: row 6 takes the mark";
    EXPECT_TRUE(Empty(rows[6]));
    EXPECT_TRUE(Empty(rows[8]));
    EXPECT_EQ(rows[7].x, 8);

    rows = FilledOutline(10, 0);
    // Row 1 has no row before it, so there the mark stays on the emptied row.
    EXPECT_TRUE(ToolTurnOutline(rows, kOutlineKind).Clear({0}));
    EXPECT_EQ(MarkedIndices(rows), std::vector<int>{0}) << "row 1 keeps its mark";
    EXPECT_EQ(rows[0].x, 0);
    EXPECT_FALSE(ToolTurnOutline(rows, kOutlineKind).Clear({}));
}

TEST(ToolTurnOutlineRows, InsertPushesRowsDownAndDropsThoseBeyondTheLast) {
    OutlineRowsArray rows = FilledOutline(45, 44);
    ToolTurnOutline outline(rows, kOutlineKind);
    // The selection refers to the rows as they were: one empty row goes in before the old index 1
    // and one before the old index 3. Two rows are pushed off the end, so the last one now holds
    // 45 - 2 = 43.
    EXPECT_TRUE(outline.Insert({1, 3}));
    EXPECT_EQ(Xs(rows, 6), (std::vector<double>{1, 0, 2, 3, 0, 4}));
    EXPECT_EQ(rows[44].x, 43);
    EXPECT_TRUE(MarkedIndices(rows).empty()) << "the marked last row was pushed out";

    rows = FilledOutline(5, 3);
    EXPECT_TRUE(ToolTurnOutline(rows, kOutlineKind).Insert({0}));
    // The marked point moves from index 3 to 4 and its mark goes along, so the mark belongs to the
    // point and not to the row number.
    EXPECT_EQ(MarkedIndices(rows), std::vector<int>{4}) << "the mark moves with its point";
}

TEST(ToolTurnOutlineRows, DeletePullsRowsUpAndHandsOnTheMark) {
    OutlineRowsArray rows = FilledOutline(10, -1);
    ToolTurnOutline outline(rows, kOutlineKind);
    EXPECT_TRUE(outline.Delete({1}));
    // The gap closes from below, and an empty row comes in at the end.
    EXPECT_EQ(Xs(rows, 10), (std::vector<double>{1, 3, 4, 5, 6, 7, 8, 9, 10, 0}));
    EXPECT_TRUE(Empty(rows[44]));

    rows = FilledOutline(10, 4);
    EXPECT_TRUE(ToolTurnOutline(rows, kOutlineKind).Delete({4}));
    EXPECT_EQ(MarkedIndices(rows), std::vector<int>{3}) << "deleting the marked row 5 marks row 4";

    rows = FilledOutline(10, 0);
    EXPECT_TRUE(ToolTurnOutline(rows, kOutlineKind).Delete({0}));
    EXPECT_TRUE(MarkedIndices(rows).empty()) << "a marked row 1 takes its mark away";

    rows = FilledOutline(10, 6);
    // The mark on index 6 first goes to index 5, the nearest row before it that stays. Removing
    // index 2 then moves that row up by one, so the mark ends at index 4.
    EXPECT_TRUE(ToolTurnOutline(rows, kOutlineKind).Delete({2, 6, 7}));
    EXPECT_EQ(Xs(rows, 8), (std::vector<double>{1, 2, 4, 5, 6, 9, 10, 0}));
    EXPECT_EQ(MarkedIndices(rows), std::vector<int>{4}) << "the mark went to old row 6, now row 5";
}

TEST(ToolTurnOutlineRows, ADrawingsPointsReplaceAllRowsWithTheirMark) {
    std::vector<double> values(kTurnOutlineDoubles, 0);
    // Fills the first four points as x, z, r triples; point 3, for example, becomes 3.5, -3 and
    // 0.75.
    for (int k = 0; k < 4; ++k)
        values[3 * k] = k + 0.5, values[3 * k + 1] = -k, values[3 * k + 2] = 0.25 * k;
    struct Case {
        long kind;
        long marked;
        int markAfter;
    };
    // A drawing outline may not mark its first point, so index 0 becomes 1 there but stays 0 for a
    // plain outline. An index beyond the 45 rows, such as 60, leaves no mark at all.
    for (const Case& c : {Case{kOutlineKind, 0, 0}, Case{kDxfOutlineKind, 0, 1}, Case{kDxfOutlineKind, 2, 2},
                          Case{kOutlineKind, 60, -1}}) {
        // Twenty old rows and a mark at index 9 make sure that leftovers would be noticed: both
        // must be gone after taking four points.
        OutlineRowsArray rows = FilledOutline(20, 9);
        ToolTurnOutline(rows, c.kind).TakeDxfPoints(values.data(), c.marked);
        EXPECT_EQ(rows[3].x, 3.5);
        EXPECT_EQ(rows[3].z, -3);
        EXPECT_EQ(rows[3].r, 0.75);
        EXPECT_EQ(rows[10].x, 0) << "rows beyond the drawing's points are emptied";
        EXPECT_EQ(MarkedIndices(rows), c.markAfter < 0 ? std::vector<int>{} : std::vector<int>{c.markAfter})
            << c.kind << " " << c.marked;
    }
}

// ---------------------------------------------------------------- through the dialog's logic

class OutlineTurnKernel : public ToolTurnCalls {
public:
    // The whole import is logged as text, because the tests check the order of the steps as well
    // as their arguments.
    std::vector<std::string> calls;
    std::vector<std::pair<unsigned long, tagGUIPackParams>> preview;
    std::vector<std::vector<double>> previewPoints;
    // Setting one of these to -1 makes the step of that name fail.
    long readResult = 0, loadResult = 0, posResult = 0;
    long dxfMarked = 2;
    std::vector<double> dxf = std::vector<double>(kTurnOutlineDoubles, 0);

    long guiSetPreviewToolParam(unsigned long flags, tagGUIPackParams* pack, double* points) override {
        preview.emplace_back(flags, *pack);
        // Kept parallel to `preview`, with an empty vector for a call without points, so back() of
        // both lists belongs to the same call.
        previewPoints.emplace_back(points ? std::vector<double>(points, points + kTurnOutlineDoubles)
                                          : std::vector<double>{});
        return 0;
    }
    long guiSetPreviewBite() override {
        calls.push_back("bite");
        return 0;
    }
    long guiBeginGetPosDXF(long max) override {
        calls.push_back("begin " + std::to_string(max));
        return 0;
    }
    long guiReadDxfFile(const wchar_t* path) override {
        calls.push_back("read " + Narrow(path));
        return readResult;
    }
    long guiLoadDxfPosForTool(long kind, long layer) override {
        calls.push_back("load " + std::to_string(kind) + " " + std::to_string(layer));
        return loadResult;
    }
    long guiGetDxfPos(double* values, long count, long* index, long kind) override {
        calls.push_back("pos " + std::to_string(count) + " " + std::to_string(kind));
        // A refusal is logged like any other call but leaves the caller's values and index
        // untouched.
        if (posResult == -1) return -1;
        // Copies the full array whatever `count` says, so the buffer must have room for
        // kTurnOutlineDoubles values.
        std::copy(dxf.begin(), dxf.end(), values);
        *index = dxfMarked;
        return 0;
    }
    long guiEndGetPosDXF() override {
        calls.push_back("end");
        return 0;
    }
};

class ToolTurnOutlineDialog : public ::testing::Test {
protected:
    ToolTurnOutlineDialog() {
        env.kernel = &kernel;
        env.catalog = &catalog;
        env.decimals = 3;
        env.showMessages = [this] { ++messageLists; };
        // The drawing's first three points are x 5, 6, 7 with z 0, 2, 4; their r and the remaining
        // points are zero.
        for (int k = 0; k < 3; ++k)
            turn.dxf[3 * k] = 5.0 + k, turn.dxf[3 * k + 1] = 2.0 * k;
    }
    ToolTurnModel& Dialog(long kind) {
        model = std::make_unique<ToolTurnModel>(env, turn, view, 1, 1, 0);
        auto pack = std::make_unique<tagGUIPackParams>();
        PackIntSlot(*pack, 2) = static_cast<int32_t>(kind);
        PackIntSlot(*pack, 14) = 1;
        model->LoadFromPack(0x10002, *pack, nullptr);
        model->Init();
        // Opening already fills these records; they are emptied so that the tests see just the
        // calls of the action they start.
        turn.calls.clear();
        turn.preview.clear();
        turn.previewPoints.clear();
        return *model;
    }

    QuietCatalogKernel catalogKernel;
    CToolCatalog catalog{catalogKernel, NoArt};
    FakeMillKernel kernel;
    OutlineTurnKernel turn;
    FakeTurnView view;
    ToolMillEnv env;
    std::unique_ptr<ToolTurnModel> model;
    int messageLists = 0;
};

TEST_F(ToolTurnOutlineDialog, ANewOutlineIsEmptyWithTheMarkOnTheSecondPoint) {
    ToolTurnModel& dialog = Dialog(kOutlineKind);
    // The pack passed no points, so this mark is the dialog's own default for a new outline.
    EXPECT_EQ(MarkedIndices(dialog.Outline()), std::vector<int>{1});
    for (const QXTOOLUDEFDATA& p : dialog.Outline())
        EXPECT_TRUE(p.x == 0 && p.z == 0 && p.r == 0);
}

TEST_F(ToolTurnOutlineDialog, AnImportReplacesTheRowsAndRebuildsThePreview) {
    ToolTurnModel& dialog = Dialog(kOutlineKind);
    EXPECT_TRUE(dialog.ImportOutlineDxf(L"/d/tool.dxf", nullptr));
    // The reading is bracketed by begin and end, and the preview is rebuilt only after the end. 45
    // is the number of rows, 135 the number of values in them, and without a layer question layer
    // 0 is loaded.
    EXPECT_EQ(turn.calls, (std::vector<std::string>{"begin 45", "read /d/tool.dxf", "load 80011 0",
                                                    "pos 135 80011", "end", "bite"}));
    EXPECT_EQ(dialog.Outline()[2].x, 7);
    EXPECT_EQ(dialog.Outline()[2].z, 4);
    EXPECT_EQ(MarkedIndices(dialog.Outline()), std::vector<int>{2});
    EXPECT_EQ(messageLists, 0);
    // The preview receives the new points with the marked index.
    ASSERT_FALSE(turn.preview.empty());
    EXPECT_EQ(PackIntSlot(turn.preview.back().second, 5), 2);
    // Index 3 is x of the second point, so the preview got the drawing's 6 and not the old empty
    // row.
    EXPECT_EQ(turn.previewPoints.back()[3], 6);
}

TEST_F(ToolTurnOutlineDialog, ADrawingOutlineAllowsOneMoreElementAndNeverMarksItsFirstPoint) {
    ToolTurnModel& dialog = Dialog(kDxfOutlineKind);
    turn.dxfMarked = 0;
    EXPECT_TRUE(dialog.ImportOutlineDxf(L"a.dxf", nullptr));
    // The drawing kind asks for 46 elements instead of 45, and keeps its own kind, 80111, in the
    // load step.
    EXPECT_EQ(turn.calls.front(), "begin 46");
    EXPECT_EQ(turn.calls[2], "load 80111 0");
    // The drawing reported its first point, index 0, as the marked one; the dialog moves the mark
    // on to the second.
    EXPECT_EQ(MarkedIndices(dialog.Outline()), std::vector<int>{1});
}

TEST_F(ToolTurnOutlineDialog, ShiftAsksForTheLayerAndCancelTakesLayerZero) {
    ToolTurnModel& dialog = Dialog(kOutlineKind);
    // The function plays the layer question: it sets the layer and returns whether the user
    // confirmed it.
    EXPECT_TRUE(dialog.ImportOutlineDxf(L"a.dxf", [](long& layer) {
        layer = 2;
        return true;
    }));
    EXPECT_EQ(turn.calls[2], "load 80011 2");
    // Emptied so that index 2 is again the load step of the second import.
    turn.calls.clear();
    EXPECT_TRUE(dialog.ImportOutlineDxf(L"a.dxf", [](long& layer) {
        // Set although the answer is a cancel: the 2 must not reach the kernel, which is asked for
        // layer 0.
        layer = 2;
        return false;
    }));
    EXPECT_EQ(turn.calls[2], "load 80011 0");
}

TEST_F(ToolTurnOutlineDialog, AFailedImportShowsTheKernelsMessagesAndKeepsTheRows) {
    struct Case {
        const char* what;
        long read, load, pos;
        std::vector<std::string> calls;
    };
    // The calls stop at the step that failed, but the end still follows the begin, and the preview
    // is rebuilt in each case.
    const Case cases[] = {
        {"unreadable file", -1, 0, 0, {"begin 45", "read a.dxf", "end", "bite"}},
        {"no chain on the layer", 0, -1, 0, {"begin 45", "read a.dxf", "load 80011 0", "end", "bite"}},
        {"points refused",
         0,
         0,
         -1,
         {"begin 45", "read a.dxf", "load 80011 0", "pos 135 80011", "end", "bite"}},
    };
    for (const Case& c : cases) {
        ToolTurnModel& dialog = Dialog(kOutlineKind);
        // This object works on the dialog's own rows, so the 9 written through it shows up in
        // Outline() below. It is the value that must survive the failed import.
        ToolTurnOutline rows = dialog.OutlineRows();
        rows.EditCell(0, 2, L"9", 3);
        messageLists = 0;
        turn.calls.clear();
        // All three are set for each case, so the previous case's failure does not carry over.
        turn.readResult = c.read, turn.loadResult = c.load, turn.posResult = c.pos;
        bool asked = false;
        // Confirms without changing the layer, so the load step still shows 0, and notes that it
        // was called at all.
        EXPECT_FALSE(dialog.ImportOutlineDxf(L"a.dxf", [&](long&) { return asked = true; })) << c.what;
        EXPECT_EQ(turn.calls, c.calls) << c.what;
        EXPECT_EQ(messageLists, 1) << c.what;
        EXPECT_EQ(dialog.Outline()[0].x, 9) << c.what;
        EXPECT_EQ(MarkedIndices(dialog.Outline()), std::vector<int>{1}) << c.what;
        EXPECT_EQ(asked, c.read == 0) << "the layer is asked only of a drawing that was read: " << c.what;
    }
}

TEST_F(ToolTurnOutlineDialog, CellsMayBeEditedOnlyWhileTheProgramIsIdle) {
    ToolTurnModel& dialog = Dialog(kOutlineKind);
    // Without an idle test in the environment, editing is allowed.
    EXPECT_TRUE(dialog.MayEditOutline()) << "no idle test installed";
    bool idle = false;
    env.isInteractiveIdle = [&idle] { return idle; };
    // Opening this dialog destroys the first model, so `dialog` must not be used from here on.
    ToolTurnModel& watched = Dialog(kOutlineKind);
    EXPECT_FALSE(watched.MayEditOutline());
    // The same dialog now allows editing, so the test is called anew for each question and its
    // answer is not remembered.
    idle = true;
    EXPECT_TRUE(watched.MayEditOutline());
}

TEST_F(ToolTurnOutlineDialog, ARowChangeReachesThePreviewWithItsMark) {
    ToolTurnModel& dialog = Dialog(kOutlineKind);
    ToolTurnOutline rows = dialog.OutlineRows();
    ASSERT_TRUE(rows.Paste({4}, L"1\t3\t-8\t0.5\r\n"));
    // Editing the rows does not tell the dialog anything; this call is what sends them to the
    // preview.
    dialog.OnOutlineChanged();
    ASSERT_FALSE(turn.preview.empty());
    EXPECT_EQ(PackIntSlot(turn.preview.back().second, 5), 4);
    ASSERT_EQ(turn.previewPoints.back().size(), static_cast<std::size_t>(kTurnOutlineDoubles));
    // Row index 4 starts at value 4 * 3 = 12, followed by z and r. The pasted line's flag arrives
    // separately, as the index 4 in slot 5.
    EXPECT_EQ(turn.previewPoints.back()[12], 3);
    EXPECT_EQ(turn.previewPoints.back()[13], -8);
    EXPECT_EQ(turn.previewPoints.back()[14], 0.5);
    EXPECT_EQ(turn.calls.back(), "bite");
}

} // namespace
