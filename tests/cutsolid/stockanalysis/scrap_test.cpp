/*
 * Builds small tiled stocks, writes vertex lists straight into their X and Y boards, and checks
 * scrap validity, connected-part erasing and single-run erasing. Tests reach the boards through
 * pExt and number tiles from 1 to nTileCnt, while columns and rows start at 0. Expected results
 * come from stocks or vertex lists prepared separately from the stock under test. Besides the
 * remaining material, the erase tests also check the per-tile change bits, and some check the
 * changed range, so the bookkeeping must stay in step with the boards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "cutsolid/slbassanalysis.h"
#include "cutsolid/stock/stockfixtures.h"

namespace {

using stocktest::Bar;
using stocktest::FillBox;
using stocktest::StockPtr;

// A 10 x 10 x 10 stock with unit tiles (11 x 11 tiles).
void FormUnitStock(SLbass* s) {
    // Eleven tiles a side means the last column and row are 10. The assertion below ends only this
    // helper, so a caller carries on after a failed forming.
    qxpos p1{0, 0, 0}, max{10, 10, 10}, origin{0, 0, 0};
    double pitch = 1.0;
    ASSERT_EQ(slSpecFormBass(s, &p1, &max, &origin, &pitch), 0);
}

// Two runs of 1000 levels each, where 0x20 opens a run and 0x10 closes it. A gap of 3 gives 0-1000
// and 1003-2003. The board argument is OR-ed into every vertex to mark the board it belongs to.
BassBarList TwoRuns(int gap, int width, uint8_t board) {
    return {Bar(0, width, board | 0x20), Bar(1000, width, board | 0x10), Bar(1000 + gap, width, board | 0x20),
            Bar(2000 + gap, width, board | 0x10)};
}

TEST(BassScrap, SeparatedFullPiecesOnBothBoards) {
    StockPtr s;
    FormUnitStock(s);
    SLbassExt* e = s->pExt;
    // The smallest gap in Z levels that is at least one tile pitch.
    int pitchGap = static_cast<int>(std::floor(s->dTileSize / e->dZStep));
    // Flooring can fall short of a pitch, so the count is raised until it reaches one. With a
    // pitch of 1.0 and a step of 0.3, floor gives 3 (0.9), and one increment gives 4 (1.2). The
    // case using pitchGap - 1 relies on this being the smallest sufficient value.
    while (pitchGap * e->dZStep < s->dTileSize)
        ++pitchGap;
    struct Case {
        const char* what;
        int tile;
        int xGap, yGap;
        int width;
        bool yHasRuns;
        // The expected return value. It is false only when full-width runs lie at least a pitch
        // apart on both boards of one tile.
        bool valid;
    };
    const Case cases[] = {
        {"gap of one pitch on both boards", 5, pitchGap, pitchGap, 1024, true, false},
        {"gap one level short of a pitch", 5, pitchGap - 1, pitchGap - 1, 1024, true, true},
        {"separated on the X board only", 5, pitchGap, 0, 1024, false, true},
        {"marked full widths are not full here", 5, pitchGap, pitchGap, 1025, true, true},
        {"last tile of the grid", e->nTileCnt, pitchGap, pitchGap, 1024, true, false},
    };
    for (const Case& c : cases) {
        // Clears what the previous case left behind, since a separated tile remaining from it
        // could decide the result of this one.
        for (int t = 1; t <= e->nTileCnt; ++t) {
            e->pBoards->xBoards[t].clear();
            e->pBoards->yBoards[t].clear();
        }
        e->pBoards->xBoards[c.tile] = TwoRuns(c.xGap, c.width, BassAux::XBoard);
        // Without runs, the Y board gets one unbroken piece from 0 to 1000 and yGap is not read.
        if (c.yHasRuns)
            e->pBoards->yBoards[c.tile] = TwoRuns(c.yGap, c.width, 0);
        else
            e->pBoards->yBoards[c.tile] = {Bar(0, 1024, 0x20), Bar(1000, 1024, 0x10)};
        EXPECT_EQ(slIsValidBassScrap(s), c.valid) << c.what;
    }
    // A null stock is reported invalid, whereas a stock that was never formed counts as valid.
    EXPECT_FALSE(slIsValidBassScrap(nullptr));
    StockPtr unformed;
    EXPECT_TRUE(slIsValidBassScrap(unformed));
}

// Left plate x 0..4 and right plate x 6..10, full height 0..5; tile column 5 is empty.
struct TwoHalves : ::testing::Test {
    StockPtr s;
    StockPtr left;
    void SetUp() override {
        FormUnitStock(s);
        FormUnitStock(left);
        FillBox(s, {0, 0, 0}, {4, 10, 5});
        StockPtr right;
        FormUnitStock(right);
        FillBox(right, {6, 0, 0}, {10, 10, 5});
        // Both plates in one stock.
        for (int t = 1; t <= s->pExt->nTileCnt; ++t) {
            auto& rx = right->pExt->pBoards->xBoards[t];
            auto& ry = right->pExt->pBoards->yBoards[t];
            // Only tiles with material are copied; copying the empty ones too would wipe out the
            // left plate. Assignment replaces a whole list, which is fine here because the plates
            // share no tile.
            if (!rx.empty()) s->pExt->pBoards->xBoards[t] = rx;
            if (!ry.empty()) s->pExt->pBoards->yBoards[t] = ry;
        }
        FillBox(left, {0, 0, 0}, {4, 10, 5});
    }
    bool TileEmpty(int c, int r) const {
        const int t = BassTileNo(*s->pExt, c, r);
        return s->pExt->pBoards->xBoards[t].empty() && s->pExt->pBoards->yBoards[t].empty();
    }
};

TEST_F(TwoHalves, ErasingOneHalfEmptiesExactlyItsTiles) {
    const double before = slVolumeBass(s);
    const double leftVolume = slVolumeBass(left);
    // Guards against an empty reference, with which the volume check would expect no change and no
    // tile would count as erased.
    ASSERT_GT(leftVolume, 0.0);
    // The erase works on s in place, so a snapshot of both boards is needed to compare the
    // surviving tiles.
    StockPtr kept;
    FormUnitStock(kept);
    for (int t = 1; t <= s->pExt->nTileCnt; ++t) {
        kept->pExt->pBoards->xBoards[t] = s->pExt->pBoards->xBoards[t];
        kept->pExt->pBoards->yBoards[t] = s->pExt->pBoards->yBoards[t];
    }
    ASSERT_TRUE(slIsValidBassScrap(s));

    // Tile (1,2) lies inside the left plate, and the erase has to spread from it to the whole
    // plate without crossing empty column 5.
    ASSERT_EQ(slEraseScrapPartBass(s, 1, 2), 0);

    EXPECT_NEAR(slVolumeBass(s), before - leftVolume, 1e-9 * before);
    SLbassExt* e = s->pExt;
    for (int r = 0; r < e->nTileCntY; ++r) {
        for (int c = 0; c < e->nTileCntX; ++c) {
            const int t = BassTileNo(*e, c, r);
            // Read from the separate left stock, which the erase does not touch.
            const bool wasLeft =
                !left->pExt->pBoards->xBoards[t].empty() || !left->pExt->pBoards->yBoards[t].empty();
            if (wasLeft) {
                EXPECT_TRUE(TileEmpty(c, r)) << c << "," << r;
                EXPECT_TRUE(BassTestTileState(e->pTileState, t)) << "change bit of " << c << "," << r;
            } else {
                EXPECT_EQ(e->pBoards->xBoards[t].size(), kept->pExt->pBoards->xBoards[t].size())
                    << c << "," << r;
                EXPECT_EQ(e->pBoards->yBoards[t].size(), kept->pExt->pBoards->yBoards[t].size())
                    << c << "," << r;
                EXPECT_FALSE(BassTestTileState(e->pTileState, t)) << "change bit of " << c << "," << r;
            }
        }
    }
    // The changed range covers the erased tiles (columns 0..4, every row).
    EXPECT_EQ(e->nChgMinX, 0);
    EXPECT_EQ(e->nChgMaxX, 4);
    EXPECT_EQ(e->nChgMinY, 0);
    EXPECT_EQ(e->nChgMaxY, 10);
}

TEST_F(TwoHalves, ArgumentsOutsideTheGridEraseNothing) {
    const double before = slVolumeBass(s);
    const SLbassExt* e = s->pExt;
    // Column and row pairs. The counts themselves are already one past the last valid index.
    const long bad[][2] = {{e->nTileCntX, 0}, {0, e->nTileCntY}, {-1, 0}, {0, -1}};
    for (const auto& b : bad)
        EXPECT_EQ(slEraseScrapPartBass(s, b[0], b[1]), -1) << b[0] << "," << b[1];
    EXPECT_EQ(slEraseScrapPartBass(nullptr, 0, 0), -1);
    EXPECT_EQ(slVolumeBass(s), before);
    // The range start is still -1, so rejected calls record no change.
    EXPECT_EQ(e->nChgMinX, -1);
    // Starting on an empty tile erases nothing and succeeds.
    EXPECT_EQ(slEraseScrapPartBass(s, 5, 5), 0);
    EXPECT_EQ(slVolumeBass(s), before);
}

TEST(BassScrap, PlusSideMaterialReachesOnlyThePlusNeighbour) {
    StockPtr s;
    FormUnitStock(s);
    SLbassExt* e = s->pExt;
    // Width 300 leaves the tile partly filled, so the side its material lies on decides which
    // neighbour it touches.
    auto partial = [](uint8_t aux) {
        return BassBarList{Bar(0, 300, aux | 0x20), Bar(1000, 300, aux | 0x10)};
    };
    // Tile (3,3) holds Ps material on its X board; its -X and +X neighbours hold full tiles.
    const int t = BassTileNo(*e, 3, 3), minus = BassTileNo(*e, 2, 3), plus = BassTileNo(*e, 4, 3);
    e->pBoards->xBoards[t] = partial(BassAux::XBoard);
    for (int n : {minus, plus}) {
        e->pBoards->xBoards[n] = {Bar(0, 1024, 0xA0), Bar(1000, 1024, 0x90)};
        e->pBoards->yBoards[n] = {Bar(0, 1024, 0x20), Bar(1000, 1024, 0x10)};
    }
    ASSERT_EQ(slEraseScrapPartBass(s, 3, 3), 0);
    EXPECT_TRUE(e->pBoards->xBoards[t].empty());
    EXPECT_TRUE(e->pBoards->xBoards[plus].empty());
    EXPECT_FALSE(e->pBoards->xBoards[minus].empty());
    // The same with Ms material reaches the minus side only.
    e->pBoards->xBoards[t] = partial(BassAux::XBoard | BassAux::Ms);
    // The first erase emptied this tile, so it is refilled. The minus neighbour survived and still
    // holds its material.
    e->pBoards->xBoards[plus] = {Bar(0, 1024, 0xA0), Bar(1000, 1024, 0x90)};
    ASSERT_EQ(slEraseScrapPartBass(s, 3, 3), 0);
    EXPECT_TRUE(e->pBoards->xBoards[minus].empty());
    EXPECT_FALSE(e->pBoards->xBoards[plus].empty());
}

TEST(BassEraseRun, TheRunHoldingTheLevelGoesFromBothBoards) {
    StockPtr s;
    FormUnitStock(s);
    SLbassExt* e = s->pExt;
    const uint8_t up = BassAux::Up, low = BassAux::Low, step = BassAux::Step, both = up | low;
    // Runs 0-1000 (with a vertex that is both ends at 500), 1500-2500 (a step at 2000 keeps it open)
    // and 3000-4000 with a step to half width at 3500, as cutting leaves one: the step's upper vertex
    // has material above only, yet the run goes on below it.
    const BassBarList board = {Bar(0, 1024, up),    Bar(500, 1024, both),        Bar(1000, 1024, low),
                               Bar(1500, 1024, up), Bar(2000, 1024, low | step), Bar(2500, 1024, low),
                               Bar(3000, 1024, up), Bar(3500, 1024, low | step), Bar(3500, 512, up | step),
                               Bar(4000, 512, low)};
    const std::vector<int> stepped = {3000, 3500, 3500, 4000};
    // Takes the first list by value and returns it extended, leaving the shared stepped list
    // unchanged for the other cases.
    auto with = [](std::vector<int> a, const std::vector<int>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        const char* what;
        int level;
        std::vector<int> left; // levels of the vertices that stay
    } cases[] = {
        {"bottom of the first run", 0, with({1500, 2000, 2500}, stepped)},
        {"inside the first run", 700, with({1500, 2000, 2500}, stepped)},
        {"top of the second run, past the step", 2500, with({0, 500, 1000}, stepped)},
        {"on the step", 2000, with({0, 500, 1000}, stepped)},
        {"between the runs", 1200, with({0, 500, 1000, 1500, 2000, 2500}, stepped)},
        {"below a step to half width", 3200, {0, 500, 1000, 1500, 2000, 2500}},
        {"above a step to half width", 3800, {0, 500, 1000, 1500, 2000, 2500}},
        {"above every run", 5000, with({0, 500, 1000, 1500, 2000, 2500}, stepped)},
    };
    int column = 0; // a tile of its own per case: its change bit starts clear
    for (const Case& c : cases) {
        // The tile number is taken before column++ in the erase call below, so both refer to the
        // same tile. Eight cases use columns 0 to 7 of the 11 available.
        const int t = BassTileNo(*e, column, 6);
        e->pBoards->xBoards[t] = board;
        e->pBoards->yBoards[t] = board;
        ASSERT_FALSE(BassTestTileState(e->pTileState, t));
        ASSERT_EQ(slEraseBassTileBoard(s, column++, 6, c.level), 0) << c.what;
        // One call must trim both boards alike, with the surviving vertices in their original
        // order.
        for (const BassBarList* list : {&e->pBoards->xBoards[t], &e->pBoards->yBoards[t]}) {
            std::vector<int> levels;
            for (const BassBar& b : *list)
                levels.push_back(BarLevel(b));
            EXPECT_EQ(levels, c.left) << c.what;
        }
        // The bit is set only if vertices were removed. Level 2500 leaves 7 of 10 and sets it;
        // level 1200 falls between runs, leaves all 10 and keeps it clear.
        EXPECT_EQ(BassTestTileState(e->pTileState, t), c.left.size() < board.size())
            << c.what << ": change bit";
    }
    // Unlike level 5000 above, which succeeds and erases nothing, these positions and levels are
    // refused with -1.
    for (auto [c, r, level] : {std::tuple{-1, 0, 0}, {e->nTileCntX, 0, 0}, {0, e->nTileCntY, 0}, {0, 0, -1},
                               {0, 0, 2097152}})
        EXPECT_EQ(slEraseBassTileBoard(s, c, r, level), -1) << c << "," << r << "," << level;
    EXPECT_EQ(slEraseBassTileBoard(nullptr, 0, 0, 0), -1);
}

} // namespace
