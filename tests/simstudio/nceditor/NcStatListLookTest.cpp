// The NC statistics list without its window: column widths, the dragged border, the cell colours
// and when a click asks for an update.

#include "nckernel/GuiStatus.h"
#include "simstudio/nceditor/NcStatListLook.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The scroll bar's width is taken off only when there are more rows than fit on a page; the first
// column then gets width times ratio, rounded down, and the second the remainder. 201 at 0.5 gives
// 100 and 101, and 12 rows on a page of 10 leave 200 - 16 = 184, so 92 each.
TEST(NcStatListLook, ColumnsSplitByTheRatio) {
    const struct {
        int width;
        long rows, perPage;
        double ratio;
        int first, second;
    } cases[] = {
        {200, 5, 10, 0.5, 100, 100},
        {201, 5, 10, 0.5, 100, 101},
        {200, 12, 10, 0.5, 92, 92}, // rows no longer fit: the scroll bar's 16 pixels go first
        {200, 10, 10, 0.5, 100, 100},
        {200, 0, 0, 0.5, 100, 100},
        {300, 3, 10, 0.3, 90, 210},
        {99, 3, 10, 1.0 / 3.0, 33, 66},
    };
    for (const auto& c : cases) {
        const NcStatColumnWidths w = SplitNcStatColumns(c.width, c.rows, c.perPage, 16, c.ratio);
        EXPECT_EQ(w.first, c.first) << c.width << " " << c.rows;
        EXPECT_EQ(w.second, c.second) << c.width << " " << c.rows;
    }
}

// The width is the pointer's distance from the list's left edge, held between 5 and the client
// width less 5. In a client only 6 wide the two bounds cross (5 and 1) and the lower one wins.
TEST(NcStatListLook, DraggedBorderStaysOffTheEdges) {
    const struct {
        int pointer, left, client, width;
    } cases[] = {{-40, 0, 300, 5}, {2, 0, 300, 5}, {120, 0, 300, 120}, {299, 0, 300, 295},
                 {900, 0, 300, 295}, {130, 10, 300, 120}, {50, 0, 6, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(DragNcStatBorder(c.pointer, c.left, c.client), c.width) << c.pointer;
    EXPECT_DOUBLE_EQ(NcStatWidthRatio(120, 300), 0.4);
    // A window without width must not be divided by; the ratio falls back to 1.0.
    EXPECT_DOUBLE_EQ(NcStatWidthRatio(120, 0), 1.0);
    EXPECT_DOUBLE_EQ(NcStatWidthRatio(120, -3), 1.0);
    // The ratio of a drag gives the dragged width back at the same window width.
    EXPECT_EQ(SplitNcStatColumns(300, 1, 10, 16, NcStatWidthRatio(120, 300)).first, 120);
}

// A border is hit within 5 pixels on both sides, inclusive. The right edge of the last column,
// here 180, is not a border to drag, and a start column of -1 or of the last column finds nothing.
TEST(NcStatListLook, OnlyTheInnerBorderIsGrabbed) {
    const std::vector<NcStatColumnSpan> columns = {{0, 100}, {100, 80}};
    const struct {
        int x, from, hit;
    } cases[] = {{100, 0, 0}, {95, 0, 0}, {105, 0, 0}, {94, 0, -1}, {106, 0, -1},
                 {180, 0, -1}, {180, 1, -1}, {100, 1, -1}, {100, -1, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(HitNcStatColumnBorder(c.x, columns, c.from), c.hit) << c.x << " " << c.from;
    // The first column really ends at 80, but its left edge of -20 is taken as 0, which puts the
    // border at 0 + 100.
    const std::vector<NcStatColumnSpan> scrolled = {{-20, 100}, {80, 80}};
    EXPECT_EQ(HitNcStatColumnBorder(100, scrolled, 0), 0); // a negative edge counts as 0
}

TEST(NcStatListLook, ChangedValuesShowOnRed) {
    uint16_t flags[2] = {1, 0};
    tagStatNCViewEntry entries[2] = {{1, L"X", L"10.0000", &flags[0]}, {2, L"Y", L"3.0000", &flags[1]}};
    tagStatNCView view{2, entries};
    // One look object serves all the calls, so a red cell followed by an ordinary one also shows
    // that the earlier state is reset.
    NcStatCellLook look;
    ASSERT_TRUE(DescribeNcStatCell(&view, 0, 1, look));
    EXPECT_EQ(look.text, L"10.0000");
    EXPECT_EQ(look.align, 2u);
    EXPECT_TRUE(look.bold);
    EXPECT_TRUE(look.noHighlight);
    // Red sits in the low byte of these colour values, so 0x0000C8 is a red of 200.
    EXPECT_EQ(look.back, 0x0000C8u);
    ASSERT_TRUE(DescribeNcStatCell(&view, 0, 0, look));
    EXPECT_EQ(look.text, L"X");
    EXPECT_FALSE(look.noHighlight); // the row's other cell keeps the selection colours
    EXPECT_EQ(look.back, 0xA56E3Au);
    EXPECT_EQ(look.selBack, 0xB4B4B4u);
    EXPECT_EQ(look.curText, 0x000078u);
    EXPECT_EQ(look.textColor, 0xDCDCDCu);
    ASSERT_TRUE(DescribeNcStatCell(&view, 1, 1, look));
    EXPECT_FALSE(look.noHighlight);
    EXPECT_EQ(look.back, 0xA56E3Au);
    // The value is read live through the view.
    flags[1] = 3;
    ASSERT_TRUE(DescribeNcStatCell(&view, 1, 1, look));
    EXPECT_TRUE(look.noHighlight);

    tagStatNCView empty{};
    EXPECT_FALSE(DescribeNcStatCell(&empty, 0, 0, look));
    EXPECT_FALSE(DescribeNcStatCell(nullptr, 0, 0, look));
    // Null pointers in an entry still describe a cell: its text is empty and it does not count as
    // changed.
    entries[1].flags = nullptr;
    entries[1].value = nullptr;
    ASSERT_TRUE(DescribeNcStatCell(&view, 1, 1, look));
    EXPECT_EQ(look.text, L"");
    EXPECT_FALSE(look.noHighlight);
}

// A click needs a row of 0 or more, no batch run and no blocking bit. Job bits 0x1 and 0x10000 and
// mode bit 0x20000 block; job 0x2 and mode 0x8000 do not, so testing the words for non-zero would
// be too strict.
TEST(NcStatListLook, ClicksUpdateOnlyWhenIdle) {
    const struct {
        long row;
        uint32_t job, mode;
        bool batch, updates;
    } cases[] = {{0, 0, 0, false, true},        {3, 0x2, 0x8000, false, true}, {-1, 0, 0, false, false},
                 {0, 0x1, 0, false, false},     {0, 0x10000, 0, false, false}, {0, 0, 0x20000, false, false},
                 {0, 0, 0, true, false}};
    for (const auto& c : cases)
        EXPECT_EQ(NcStatClickUpdates(c.row, c.job, c.mode, c.batch), c.updates) << c.row << " " << c.job;
}

} // namespace
