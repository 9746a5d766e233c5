/*
 * Runs the merge of tool spans into a tile's two boards, and the search that tells which picked
 * features a tool would reach. The fixture gives each tile one solid run per board; a test then
 * adds spans to a tile and calls the merge or the search for it. Outcomes come back on several
 * paths: the return value, the status and changed range of the worker's area, the tile state bit,
 * and for searches the hit flags and nOpStatus.
 */
#include <gtest/gtest.h>

#include <vector>

#include "cutsolid/stock/bassboolean.h"
#include "cutsolid/stock/basscheck.h"
#include "cutsolid/stock/bassmerge.h"
#include "cutsolid/stock/basspacket.h"
#include "featurefixtures.h"
#include "stockfixtures.h"

namespace {

using stocktest::Bar;
using stocktest::FakeRecorder;
using stocktest::StockPtr;

// In a bar, mU opens a run at its bottom and mL closes it at its top. mM selects the side its
// width counts from, the plus side being the one without it, and mX marks bars of the X board.
constexpr uint8_t mU = BassAux::Up, mL = BassAux::Low, mM = BassAux::Ms, mX = BassAux::XBoard;

// A 6 x 6 tile stock whose boards all hold one full run from level 0 to 1000.
class TileMergeTest : public ::testing::Test {
protected:
    void SetUp() override {
        qxpos lo{0, 0, 0}, hi{6, 6, 10}, origin{0, 0, 0};
        double pitch = 1.0;
        ASSERT_EQ(slSpecFormBass(stock, &lo, &hi, &origin, &pitch), 0);
        e = stock->pExt;
        // Tile numbers start at 1, so the loop includes nTileCnt and leaves slot 0 alone.
        for (int t = 1; t <= e->nTileCnt; ++t) {
            e->pBoards->xBoards[t] = {Bar(0, 1024, mX | mU | mM), Bar(1000, 1024, mX | mL | mM)};
            e->pBoards->yBoards[t] = {Bar(0, 1024, mU | mM), Bar(1000, 1024, mL | mM)};
        }
        BuildStockPacketTable(stock);
        e->bCutCount = 1;
    }

    // A tool that fills the whole board line of tile t from z0 to z1: its spans reach both edges.
    void AddFullSpan(int32_t t, uint8_t board, int32_t z0, int32_t z1) {
        // The two spans stand upright at widths 0 and 1024, so between them they cover the full
        // board width from z0 to z1. The board bit in aux decides which board's packet they belong
        // to, which is why a test that cuts both boards calls this twice.
        tagNrm8x2s rec{};
        rec.aux = static_cast<uint8_t>(board | mM);
        rec.colL = rec.colU = 9;
        for (int32_t w : {0, 1024})
            e->pTileRecords->AddSpan(t, z0, w, rec, z1, w, rec);
    }

    StockPtr stock;
    // Borrowed from stock->pExt in SetUp and valid only as long as stock holds that object.
    SLbassExt* e = nullptr;
};

// Each run 0..1000 becomes 0..400 and 600..1000, hence four bars. The removed amount is height
// times width summed over both boards: 2 * 200 * 1024 = 409600.
TEST_F(TileMergeTest, AFullToolSplitsBothBoardsAndFinishesTheTile) {
    const int32_t t = BassTileNo(*e, 2, 3);
    AddFullSpan(t, mX, 400, 600);
    AddFullSpan(t, 0, 400, 600);
    EXPECT_EQ(MergeTileBoards(stock, 3, t), 1);
    for (const BassBarList* list : {&e->pBoards->xBoards[t], &e->pBoards->yBoards[t]}) {
        ASSERT_EQ(list->size(), 4u);
        EXPECT_EQ(BarLevel((*list)[1]), 400);
        EXPECT_EQ(BarLevel((*list)[2]), 600);
        EXPECT_EQ(BassCheckBoardList(*list), 0);
    }
    const BassWorkArea& area = e->pWork[3];
    EXPECT_EQ(area.status, 0);
    EXPECT_DOUBLE_EQ(area.removed, 2 * 200.0 * 1024);
    EXPECT_EQ(area.chgMinX, 2);
    EXPECT_EQ(area.chgMinY, 3);
    EXPECT_TRUE(BassTestTileState(e->pTileState, t));
    EXPECT_EQ(e->pWork[0].removed, 0.0) << "only the named work area is used";
}

TEST_F(TileMergeTest, AnEmptyXBoardLeavesOnlyTheYBoardToCut) {
    const int32_t t = 8;
    e->pBoards->xBoards[t].clear();
    AddFullSpan(t, mX, 400, 600);
    AddFullSpan(t, 0, 400, 600);
    EXPECT_EQ(MergeTileBoards(stock, 0, t), 1);
    EXPECT_TRUE(e->pBoards->xBoards[t].empty());
    EXPECT_EQ(e->pBoards->yBoards[t].size(), 4u);
    EXPECT_TRUE(BassTestTileState(e->pTileState, t));
}

// The tool starts at 1200 while the material ends at 1000. With no change the tile stays unmarked,
// and chgMinX keeps -1, its value for an empty range.
TEST_F(TileMergeTest, APacketAboveTheMaterialChangesNothing) {
    const int32_t t = 9;
    AddFullSpan(t, mX, 1200, 1500);
    AddFullSpan(t, 0, 1200, 1500);
    EXPECT_EQ(MergeTileBoards(stock, 0, t), 0);
    EXPECT_EQ(e->pBoards->xBoards[t].size(), 2u);
    EXPECT_FALSE(BassTestTileState(e->pTileState, t));
    EXPECT_EQ(e->pWork[0].chgMinX, -1);
    EXPECT_EQ(e->pWork[0].status, 0);
}

// The run opened at 500 meets a bar at 900 that both opens and closes, so it has no plain top. The
// return value is 0, the same as for an unchanged tile; only the status of -1 tells the failure
// apart.
TEST_F(TileMergeTest, AnUnclosedRunTheToolReachesFailsTheWorker) {
    const int32_t t = 10;
    e->pBoards->xBoards[t] = {Bar(0, 1024, mX | mU), Bar(100, 1024, mX | mL), Bar(500, 1024, mX | mU),
                              Bar(900, 1024, mX | mU | mL)};
    AddFullSpan(t, mX, 600, 700);
    AddFullSpan(t, 0, 600, 700);
    EXPECT_EQ(MergeTileBoards(stock, 2, t), 0);
    EXPECT_EQ(e->pWork[2].status, -1);
    EXPECT_EQ(e->pBoards->yBoards[t].size(), 2u) << "the Y board is not merged after the X board failed";
    EXPECT_FALSE(BassTestTileState(e->pTileState, t));
}

TEST_F(TileMergeTest, MergingAReadyPacketReportsChangeAndCutTotal) {
    const BassBarList tool = {Bar(400, 1024, mX | mU, 9), Bar(600, 1024, mX | mL, 9)};
    BassNormalMarks marks;
    double total = 5.0;
    // Working on a copy keeps the stock's own board intact, and the total is added to rather than
    // overwritten: 5 + 200 * 1024 = 204805.
    BassBarList list = e->pBoards->xBoards[1];
    EXPECT_EQ(MergePacketIntoList(stock, 1, list, tool, total, marks, 1), 1);
    EXPECT_DOUBLE_EQ(total, 5.0 + 200.0 * 1024);
    EXPECT_EQ(list.size(), 4u);
    EXPECT_FALSE(BassTestTileState(e->pTileState, 1)) << "the caller finishes the tile";

    total = 0;
    EXPECT_EQ(MergePacketIntoList(stock, 1, list, tool, total, marks, 1), 0) << "nothing left to cut there";
    BassBarList copy = e->pBoards->xBoards[2];
    EXPECT_EQ(MergePacketIntoList(stock, 2, copy, tool, total, marks, 0), 1);
    EXPECT_EQ(total, 0.0) << "no accumulation without the flag";
    BassBarList empty;
    EXPECT_EQ(MergePacketIntoList(stock, 2, empty, tool, total, marks, 1), 0);
    EXPECT_EQ(MergePacketIntoList(stock, 2, copy, {}, total, marks, 1), 0);
    // An unclosed run is reported here directly as -1, whereas MergeTileBoards puts it in the work
    // area's status.
    BassBarList broken = {Bar(0, 1024, mX | mU), Bar(900, 1024, mX | mU | mL)};
    EXPECT_EQ(MergePacketIntoList(stock, 2, broken, tool, total, marks, 1), -1);
}

TEST(FeatureReach, WidthsAndSidesDecideWhetherTheToolReachesAPick) {
    // Tool run 100..200, 600 wide from the plus side.
    const BassBarList tool = {Bar(100, 600, mU), Bar(200, 600, mL)};
    struct Case {
        const char* what;
        BassBar element;
        uint8_t m;
        bool hit;
    };
    // Bars on opposite sides meet once their widths add up to 1023, one less than the full 1024:
    // 600 + 422 misses, 600 + 423 hits. On the same side they overlap at any width shown here,
    // even 10. With m at 0 the inside and ends of the tool run are tested; with m at 1 the inside
    // is skipped and a top one level below the tool, 99 against 100, counts as touching.
    const Case cases[] = {
        {"inside, sum 1022", Bar(150, 422, mU | mL | mM), 0, false},
        {"inside, sum 1023", Bar(150, 423, mU | mL | mM), 0, true},
        {"at the tool's bottom, an inner element", Bar(100, 423, mU | mL | mM), 0, true},
        {"at the tool's bottom, a run top on the first segment", Bar(100, 1024, mL | mM), 0, false},
        {"at the tool's top, a run bottom on the last segment", Bar(200, 1024, mU | mM), 0, false},
        {"at the tool's top, a run top", Bar(200, 500, mL | mM), 0, true},
        {"outside the run", Bar(250, 1024, mU | mL | mM), 0, false},
        {"flagged: a top just below the tool, same side", Bar(99, 10, mL), 1, true},
        {"flagged: a top just below the tool, narrow, other side", Bar(99, 10, mL | mM), 1, false},
        {"flagged: a top just below the tool, wide enough", Bar(99, 423, mL | mM), 1, true},
        {"flagged: strictly inside is never tested", Bar(150, 1024, mU | mL | mM), 1, false},
        {"flagged: a bottom at the tool's top, same side", Bar(200, 10, mU), 1, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BassPacketReachesElement(tool, c.element, c.m), c.hit) << c.what;
    // A full tool reaches everything strictly inside its run.
    EXPECT_TRUE(BassPacketReachesElement({Bar(100, 1024, mU), Bar(200, 1024, mL)}, Bar(150, 0, mU | mL), 0));
    // Nothing lies between one tool run's top and the next one's bottom.
    const BassBarList two = {Bar(100, 1024, mU), Bar(200, 1024, mL), Bar(300, 1024, mU), Bar(400, 1024, mL)};
    EXPECT_FALSE(BassPacketReachesElement(two, Bar(250, 1024, mU | mL), 0));
    // Level 350 lies in the second run, so the search has to go on past the first one.
    EXPECT_TRUE(BassPacketReachesElement(two, Bar(350, 1024, mU | mL), 0));
}

// One call handles several picks of the tile. A pick is marked when it has a number, belongs to
// this tile and board, and lies within the tool's reach, here 400..600.
TEST_F(TileMergeTest, TheHitTestMarksEveryPendingPickTheToolReaches) {
    FakeRecorder rec;
    const int32_t t = 14;
    rec.picks = {
        {t, Bar(500, 1024, mX | mU | mL), 0, 1, false},     // reached
        {t, Bar(550, 1024, mX | mU | mL), 0, 2, false},     // reached: the next pending one, same pass
        {t, Bar(900, 1024, mX | mU | mL), 0, 3, false},     // above the tool
        {t, Bar(500, 1024, mU | mL), 0, 4, false},         // Y board: no packet there
        {t, Bar(520, 1024, mX | mU | mL), 0, 0, false},     // not numbered: not pending
        {t + 1, Bar(500, 1024, mX | mU | mL), 0, 5, false}, // another tile
    };
    e->pFeaturePick = &rec;
    AddFullSpan(t, mX, 400, 600);
    const BassBarList before = e->pBoards->xBoards[t];
    // The return value is 0 even though picks were hit; hits show in the pick flags and in
    // nOpStatus.
    EXPECT_EQ(TestFeaturesOfTile(stock, 0, t), 0);
    // The recorder is local to the test while the stock lives on in the fixture, so the pointer is
    // cleared before the recorder goes away.
    e->pFeaturePick = nullptr;
    const bool expected[] = {true, true, false, false, false, false};
    for (size_t i = 0; i < rec.picks.size(); ++i)
        EXPECT_EQ(rec.picks[i].hit, expected[i]) << "pick " << i;
    EXPECT_EQ(e->nOpStatus, 1);
    EXPECT_EQ(e->pBoards->xBoards[t].size(), before.size()) << "a search removes nothing";
    EXPECT_EQ(TestFeaturesOfTile(nullptr, 0, t), -1);
}

TEST_F(TileMergeTest, TheHitTestWithoutPendingHitsLeavesTheStatus) {
    FakeRecorder rec;
    rec.picks = {{3, Bar(900, 1024, mX | mU | mL), 0, 1, false}};
    e->pFeaturePick = &rec;
    AddFullSpan(3, mX, 400, 600);
    EXPECT_EQ(TestFeaturesOfTile(stock, 0, 3), 0);
    // Tile 4 has neither spans nor picks, and that counts as success too.
    EXPECT_EQ(TestFeaturesOfTile(stock, 0, 4), 0);
    e->pFeaturePick = nullptr;
    EXPECT_FALSE(rec.picks[0].hit);
    EXPECT_EQ(e->nOpStatus, 0);
}

} // namespace
