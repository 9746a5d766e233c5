// The batch pane's cells come from the runner's commands each time they are asked.
#include "BatchTestSupport.h"

#include "simstudio/batch/BatchPaneCells.h"

#include <stdexcept>

namespace {

class BatchPane : public BatchTest {};

// A null runner and one with no batch loaded count as zero rows alike, so asking either for a cell
// throws.
TEST_F(BatchPane, NoRunnerOrNoBatchShowsNoRows) {
    EXPECT_EQ(BatchPaneRowCount(nullptr), 0u);
    EXPECT_THROW(BatchPaneCellInfo(nullptr, 0, 1), std::invalid_argument);
    EXPECT_EQ(BatchPaneRowCount(&Batch()), 0u);
    EXPECT_THROW(BatchPaneCellInfo(&Batch(), 0, 2), std::invalid_argument);
}

TEST_F(BatchPane, CellsByColumn) {
    // Row 0 parses; row 1 is refused because "abc" is no number. The tabs in row 0 matter to the
    // text check below.
    Load("LBOX\t100 100\t50\nLBOX 100 abc 50\n");
    const CQxBatch* runner = &Batch();
    ASSERT_EQ(BatchPaneRowCount(runner), 2u);
    EXPECT_THROW(BatchPaneCellInfo(runner, 2, 0), std::invalid_argument);

    // Column 1 counts from one while rows count from zero, so row 1 reads "2".
    const BatchPaneCell number = BatchPaneCellInfo(runner, 1, 1);
    EXPECT_EQ(number.text, L"2");
    EXPECT_TRUE(number.tip.empty());
    EXPECT_EQ(number.image, -1);

    // Each tab comes back as a single space, and the tip repeats the whole line.
    const BatchPaneCell line = BatchPaneCellInfo(runner, 0, 2);
    EXPECT_EQ(line.text, L"LBOX 100 100 50");
    EXPECT_EQ(line.tip, line.text);

    for (std::size_t row : {0u, 1u}) {
        const BatchPaneCell state = BatchPaneCellInfo(runner, row, 0);
        EXPECT_EQ(state.image, Cmd(row).DisplayState());
        EXPECT_EQ(state.tip, Cmd(row).MessageText());
        EXPECT_TRUE(state.text.empty());
    }
    // The refused line shows another state than the ready one.
    EXPECT_NE(BatchPaneCellInfo(runner, 0, 0).image, BatchPaneCellInfo(runner, 1, 0).image);

    // A column past the known three gives a blank cell with image -1, whereas a row past the end
    // throws.
    const BatchPaneCell other = BatchPaneCellInfo(runner, 0, 3);
    EXPECT_TRUE(other.text.empty() && other.tip.empty());
    EXPECT_EQ(other.image, -1);
}

TEST_F(BatchPane, StateChangeShowsAtTheNextAsk) {
    Load("LBOX 100 100 50\n");
    const int before = BatchPaneCellInfo(&Batch(), 0, 0).image;
    // The new state must differ from the old, whatever that was: 9 becomes 8, anything else
    // becomes 9.
    Cmd(0).SetDisplayState(before == 9 ? 8 : 9);
    Cmd(0).SetMessageText(L"done");
    const BatchPaneCell after = BatchPaneCellInfo(&Batch(), 0, 0);
    EXPECT_EQ(after.image, before == 9 ? 8 : 9);
    EXPECT_EQ(after.tip, L"done");
}

} // namespace
