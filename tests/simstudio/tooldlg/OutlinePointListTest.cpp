// The outline rows of the holder and user-defined tool pages: the point buffer both ways, cell
// editing with rounding, the menu's enabling and its commands on the rows and the clipboard text.
#include "simstudio/tooldlg/OutlinePointList.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Runs an outline table and a drawing import on small prepared rows and checks what comes back. A
// point travels as three doubles in the order x, z, r: Filled loads such a buffer, PackPoints
// writes one, and the import fills one through FakeDxf. Commands take row indices counted from 0,
// while the table's first column shows them counted from 1. Insert and delete keep the table's
// size, so rows are dropped or zeros are added at its end. FakeDxf logs its calls because the
// order, and the closing call after a refusal, matter as much as the rows.
constexpr int kHolderOutlineRows = 40, kMillOutlineRows = 43;

// Rows 0..n-1 with x = 10 + k, z = k, r = 0.5 k.
OutlinePointList Filled(int rows, int n) {
    OutlinePointList list(rows);
    // Three values for each row of the list, not just for the n filled ones, so n must not exceed
    // rows. Filled(40, 8) leaves rows 8 to 39 at zero.
    std::vector<double> buffer(3 * rows, 0.0);
    for (int k = 0; k < n; ++k) {
        buffer[3 * k] = 10 + k;
        buffer[3 * k + 1] = k;
        buffer[3 * k + 2] = 0.5 * k;
    }
    list.UnpackPoints(buffer.data());
    return list;
}

std::vector<double> Xs(const OutlinePointList& list) {
    std::vector<double> xs;
    for (const QXTOOLUDEFDATA& row : list.Rows())
        xs.push_back(row.x);
    return xs;
}

TEST(OutlinePointList, PackingStopsAtAnAxisPointAndLeavesEmptyRowsZero) {
    OutlinePointList list = Filled(kHolderOutlineRows, 8);
    // Prefilled with 99 so that a zero found later must have been written by PackPoints and cannot
    // be left over.
    std::vector<double> buffer(3 * kHolderOutlineRows, 99.0);
    EXPECT_EQ(list.PackPoints(buffer.data()), 3 * kHolderOutlineRows);
    EXPECT_EQ(buffer[3 * 7], 17);
    EXPECT_EQ(buffer[3 * 7 + 2], 3.5);
    EXPECT_EQ(buffer[3 * 8], 0) << "the buffer is cleared first";

    // With x, z and r at zero the row counts as empty, not as an axis point: packing goes on, and
    // row 5 still arrives with x 15.
    list.EditCell(4, 1, L"0", 3); // row 5 empty: kept as zeros, the kernel ends the outline there
    list.EditCell(4, 2, L"0", 3);
    list.EditCell(4, 3, L"0", 3);
    EXPECT_EQ(list.PackPoints(buffer.data()), 3 * kHolderOutlineRows);
    EXPECT_EQ(buffer[3 * 4 + 1], 0);
    EXPECT_EQ(buffer[3 * 5], 15);

    // Only x becomes 0 here, z stays 2, and that makes row 2 an axis point. The two rows before it
    // give the returned count of 2 * 3 = 6, and the slots from there on stay cleared.
    list.EditCell(2, 1, L"0", 3); // x 0 with z 2: the outline ends in the page
    std::fill(buffer.begin(), buffer.end(), 99.0);
    EXPECT_EQ(list.PackPoints(buffer.data()), 6);
    EXPECT_EQ(buffer[3], 11);
    EXPECT_EQ(buffer[6], 0);
    EXPECT_EQ(buffer[3 * 5], 0) << "nothing after the end";
}

TEST(OutlinePointList, CellsShowAndRoundTypedValues) {
    // The last argument of CellText and EditCell is the number of decimals. Columns 1, 2 and 3 are
    // x, z and r; column 0 is the row number and cannot be edited.
    OutlinePointList list(kMillOutlineRows);
    EXPECT_EQ(list.CellText(0, 0, 4), L"1");
    EXPECT_EQ(list.CellText(42, 0, 4), L"43");
    EXPECT_TRUE(list.EditCell(3, 1, L"12.34567", 4));
    // The rounding happens when the value is stored, not just when it is shown: 12.34567 with 4
    // decimals is kept as 12.3457.
    EXPECT_DOUBLE_EQ(list.Rows()[3].x, 12.3457);
    EXPECT_EQ(list.CellText(3, 1, 4), L"12.3457");
    EXPECT_TRUE(list.EditCell(3, 3, L"2.5mm", 4));
    EXPECT_DOUBLE_EQ(list.Rows()[3].r, 2.5) << "the leading number counts";
    // Text without a leading number is accepted as 0, so the edit still reports success.
    EXPECT_TRUE(list.EditCell(3, 2, L"abc", 4));
    EXPECT_EQ(list.Rows()[3].z, 0);
    EXPECT_FALSE(list.EditCell(3, 0, L"5", 4));
    // 43 rows end at index 42, so index 43 is refused although the cell text "43" exists.
    EXPECT_FALSE(list.EditCell(43, 1, L"5", 4));
}

TEST(OutlinePointList, MenuEnabling) {
    const OutlinePointList list(kHolderOutlineRows);
    using namespace outline_cmd;
    struct Case {
        std::vector<int> selected;
        int command;
        bool clipboard, enabled;
    };
    // Cut and copy need neighbouring rows, so {2, 4} is refused and {2, 3, 4} is not; clear and
    // delete accept gaps. Insert is off on row 39, the last of 40. Paste depends on the clipboard
    // flag, and a command the table does not know stays off whatever that flag says.
    const Case cases[] = {
        {{2, 4}, kCut, false, false},  {{2, 4}, kCopy, false, false}, {{2, 3, 4}, kCopy, false, true},
        {{39}, kInsert, false, false}, {{38}, kInsert, false, true},   {{1}, kPaste, false, false},
        {{1}, kPaste, true, true},     {{1, 5}, kClear, false, true}, {{1, 5}, kDelete, false, true},
        {{1}, 33316, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list.Enabled(c.command, c.selected, c.clipboard), c.enabled) << c.command;
}

TEST(OutlinePointList, CopiedRowsPasteElsewhere) {
    OutlinePointList list = Filled(kHolderOutlineRows, 6);
    // The clipboard form is one line per row, tabs between the three values and a CR LF after each
    // line, the last included. Paste relies on that final break.
    const std::wstring text = list.RowsToText({2, 3, 4}, 3);
    EXPECT_EQ(text, L"12.000\t2.000\t1.000\r\n13.000\t3.000\t1.500\r\n14.000\t4.000\t2.000\r\n");
    // One selected row is enough: it is where the paste starts, and the three lines fill rows 9 to
    // 11.
    ASSERT_TRUE(list.Paste({9}, text));
    EXPECT_EQ(list.Rows()[9].x, 12);
    EXPECT_EQ(list.Rows()[11].r, 2);
    EXPECT_EQ(list.Rows()[12].x, 0);

    // Points beyond the last row are dropped.
    const std::wstring five = L"1\t1\t0\r\n2\t2\t0\r\n3\t3\t0\r\n4\t4\t0\r\n5\t5\t0\r\n";
    // Row 38 takes the first point and row 39 the second; the other three have no row left, yet
    // the paste still succeeds.
    ASSERT_TRUE(list.Paste({kHolderOutlineRows - 2}, five));
    EXPECT_EQ(list.Rows()[kHolderOutlineRows - 2].x, 1);
    EXPECT_EQ(list.Rows()[kHolderOutlineRows - 1].x, 2);
}

TEST(OutlinePointList, PasteTakesOnlyCompleteLinesWithTwoTabs) {
    struct Case {
        const wchar_t* text;
        std::vector<double> xs; // rows 0-2 after pasting at row 0
        bool changed;
    };
    // A paste stops at the first line it cannot take and keeps the rows set before it. In the
    // second case row 0 gets x 1, the line "4\t5" ends the paste, and the 7 never arrives. The
    // result is true as soon as one line was taken.
    const Case cases[] = {
        {L"1\t2\t3\r\n4\t5\t6", {1, 0, 0}, true},          // the last line has no break
        {L"1\t2\t3\r\n4\t5\r\n7\t8\t9\r\n", {1, 0, 0}, true}, // one tab stops the paste
        {L"1\t2\t3\r\n\r\n7\t8\t9\r\n", {1, 0, 0}, true},   // an empty line too
        {L"1\t2\t3\t extra\r\n", {1, 0, 0}, true},
        {L"no tabs\r\n", {0, 0, 0}, false},
        {L"", {0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        OutlinePointList list(kHolderOutlineRows);
        EXPECT_EQ(list.Paste({0}, c.text), c.changed) << std::wstring(c.text).size();
        const std::vector<double> xs = Xs(list);
        EXPECT_EQ(std::vector<double>(xs.begin(), xs.begin() + 3), c.xs);
    }
    OutlinePointList list(kHolderOutlineRows);
    EXPECT_TRUE(list.Paste({0}, L"1\t2\t3 \r\n"));
    EXPECT_EQ(list.Rows()[0].r, 3);
    EXPECT_FALSE(list.Paste({}, L"1\t2\t3\r\n")) << "no row selected";
}

TEST(OutlinePointList, InsertDeleteClearAndCutKeepTheRowCount) {
    OutlinePointList list = Filled(kHolderOutlineRows, kHolderOutlineRows);
    // Both indices refer to the rows as they were before the command. From 10, 11, 12, 13, 14, 15
    // the 11 and the 13 go; removing row 1 first and then row 3 of the shifted table would take
    // the 14 instead.
    ASSERT_TRUE(list.Delete({1, 3}));
    std::vector<double> xs = Xs(list);
    EXPECT_EQ(list.RowCount(), kHolderOutlineRows);
    EXPECT_EQ(std::vector<double>(xs.begin(), xs.begin() + 4), (std::vector<double>{10, 12, 14, 15}));
    EXPECT_EQ(xs[kHolderOutlineRows - 1], 0);
    EXPECT_EQ(xs[kHolderOutlineRows - 2], 0);

    list = Filled(kHolderOutlineRows, kHolderOutlineRows);
    ASSERT_TRUE(list.Insert({2}));
    xs = Xs(list);
    EXPECT_EQ(std::vector<double>(xs.begin(), xs.begin() + 4), (std::vector<double>{10, 11, 0, 12}));
    // The table ended with x 49 before the insert; now 48, which stood one row higher, is last.
    EXPECT_EQ(xs[kHolderOutlineRows - 1], 10 + kHolderOutlineRows - 2) << "the last row is pushed out";

    std::wstring cut;
    ASSERT_TRUE(list.Cut({0, 1}, 1, cut));
    EXPECT_EQ(cut, L"10.0\t0.0\t0.0\r\n11.0\t1.0\t0.5\r\n");
    // Cut empties the rows where they are. Had it removed them, row 1 would now show the 12 that
    // stood in row 3.
    EXPECT_EQ(list.Rows()[1].x, 0);
    EXPECT_TRUE(list.Clear({3}));
    EXPECT_EQ(list.Rows()[3].z, 0);
    EXPECT_FALSE(list.Clear({}));
    EXPECT_FALSE(list.Insert({}));
    EXPECT_FALSE(list.Delete({}));
}

// A drawing import that records its calls and hands out a prepared outline; failAt names the call
// that refuses.
class FakeDxf : public OutlineDxfCalls {
public:
    std::vector<std::string> calls;
    std::vector<double> outline;
    std::string failAt;
    // The layer starts at -1 so that a test can tell an explicit layer 0 from a call that never
    // came.
    long elements = 0, kind = 0, layer = -1, count = 0;
    std::wstring path;
    long guiBeginGetPosDXF(long n) override {
        calls.push_back("begin");
        elements = n;
        return 0;
    }
    long guiReadDxfFile(const wchar_t* p) override {
        calls.push_back("read");
        path = p;
        return failAt == "read" ? -1 : 0;
    }
    long guiLoadDxfPosForTool(long k, long l) override {
        calls.push_back("load");
        kind = k, layer = l;
        return failAt == "load" ? -1 : 0;
    }
    // Copies the whole outline without looking at n, so a test must not prepare more values than
    // the caller's buffer holds. Slots past the outline are left as the caller set them. The kind
    // has to be the one given to the load call.
    long guiGetDxfPos(double* values, long n, long*, long k) override {
        calls.push_back("get");
        count = n;
        EXPECT_EQ(k, kind);
        if (failAt == "get") return -1;
        std::copy(outline.begin(), outline.end(), values);
        return 0;
    }
    long guiEndGetPosDXF() override {
        calls.push_back("end");
        return 0;
    }
};

TEST(OutlinePointList, ADrawingsOutlineReplacesEveryRow) {
    OutlinePointList list = Filled(kHolderOutlineRows, 8);
    FakeDxf dxf;
    // Two points: (20, 0, 0) and (20, 30, -4).
    dxf.outline = {20, 0, 0, 20, 30, -4};
    int messages = 0;
    const auto layer3 = [](long& layer) {
        layer = 3;
        return true;
    };
    EXPECT_TRUE(ImportOutlineDxf(dxf, list, 100005, 42, L"/d/h.dxf", layer3, [&] { ++messages; }));
    EXPECT_EQ(dxf.calls, (std::vector<std::string>{"begin", "read", "load", "get", "end"}));
    EXPECT_EQ(dxf.elements, 42);
    EXPECT_EQ(dxf.path, L"/d/h.dxf");
    EXPECT_EQ(dxf.kind, 100005);
    EXPECT_EQ(dxf.layer, 3);
    EXPECT_EQ(dxf.count, 3 * kHolderOutlineRows);
    EXPECT_EQ(messages, 0);
    EXPECT_EQ(list.Rows()[1].z, 30);
    EXPECT_EQ(list.Rows()[1].r, -4);
    // The list held eight filled rows before; two now have x 20 and the other six are zero as
    // well.
    std::vector<double> xs(kHolderOutlineRows, 0.0);
    xs[0] = xs[1] = 20;
    EXPECT_EQ(Xs(list), xs) << "the rows after the drawing's points are emptied";

    // Without a layer choice, or when it is cancelled, the first layer.
    for (const std::function<bool(long&)>& choose :
         {std::function<bool(long&)>{}, std::function<bool(long&)>([](long&) { return false; })}) {
        FakeDxf plain;
        ImportOutlineDxf(plain, list, 90012, 45, L"m.dxf", choose, {});
        EXPECT_EQ(plain.layer, 0);
    }
}

// The kernel keeps the drawing's path in 259 UTF-16 units: a longer path is not read, as a cut one
// would name another drawing; the longest that fits goes whole.
TEST(OutlinePointList, ADrawingPathTheKernelWouldCutIsNotRead) {
    // The last character lies outside the basic plane and takes two UTF-16 units: 257 + 2 = 259.
    // Where wchar_t has 32 bits, size() says 258 for it and 259 for the longer path, so a limit
    // checked with size() would let the longer one through.
    const std::wstring longest = std::wstring(257, L'd') + L"\U0001F600"; // 259 units
    const std::wstring over = std::wstring(258, L'd') + L"\U0001F600";    // 260 units
    OutlinePointList list = Filled(kMillOutlineRows, 5);
    const std::vector<double> before = Xs(list);
    FakeDxf refused;
    refused.outline = {1, 1, 0};
    int messages = 0;
    EXPECT_FALSE(ImportOutlineDxf(refused, list, 90012, 45, over, {}, [&] { ++messages; }));
    // Refused before the import is even begun, so there is no begin that would need an end.
    EXPECT_TRUE(refused.calls.empty());
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(Xs(list), before);
    FakeDxf read;
    read.outline = {1, 1, 0};
    EXPECT_TRUE(ImportOutlineDxf(read, list, 90012, 45, longest, {}, [&] { ++messages; }));
    EXPECT_EQ(read.path, longest);
    // Still the one message from the refused path; the counter is not reset in between.
    EXPECT_EQ(messages, 1);
}

TEST(OutlinePointList, ARefusedDrawingKeepsTheRowsAndShowsTheKernelsMessages) {
    // Whichever step refuses, the later ones are skipped but "end" still follows, since "begin"
    // has already been called.
    const struct {
        const char* failAt;
        std::vector<std::string> calls;
    } cases[] = {
        {"read", {"begin", "read", "end"}},
        {"load", {"begin", "read", "load", "end"}},
        {"get", {"begin", "read", "load", "get", "end"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failAt);
        OutlinePointList list = Filled(kMillOutlineRows, 5);
        const std::vector<double> before = Xs(list);
        FakeDxf dxf;
        dxf.failAt = c.failAt;
        dxf.outline = {1, 1, 0};
        int messages = 0;
        EXPECT_FALSE(ImportOutlineDxf(dxf, list, 90012, 45, L"m.dxf", {}, [&] { ++messages; }));
        EXPECT_EQ(dxf.calls, c.calls);
        EXPECT_EQ(messages, 1);
        EXPECT_EQ(Xs(list), before);
    }
}

} // namespace
