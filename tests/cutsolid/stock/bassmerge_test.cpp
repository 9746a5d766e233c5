/*
 * Checks the work done after a board merge: turning wall normals into the plane of their board,
 * closing a tile, and correcting normals in neighbouring tiles. The two tile tests form a 6 x 6
 * stock, place a few bars by hand and queue marks that find a vertex by its level. Both expect the
 * queue they filled to come back empty.
 */
#include "cutsolid/stock/bassmerge.h"

#include <gtest/gtest.h>

#include "stockfixtures.h"

namespace {

using stocktest::Bar;
using stocktest::StockPtr;

// The component across the board is zeroed and the other two are rescaled to length 127. For (30,
// 40, 50) on an X board, (30, 50) has length 58.3, so 30 * 127 / 58.3 rounds to 65.
TEST(BassMerge, WallNormalsAreTurnedIntoTheBoardPlane) {
    struct Case {
        int8_t in[3];
        bool xBoard;
        int8_t out[3];
    };
    const Case cases[] = {
        {{30, 40, 50}, false, {0, 79, 99}},    // Y board keeps (j, k)
        {{30, 40, 50}, true, {65, 0, 109}},    // X board keeps (i, k): 65.3, 108.9
        {{30, 40, 0}, true, {0, 0, 127}},      // no vertical component
        {{-30, 0, -40}, true, {-76, 0, -102}}, // rounded half away from zero
    };
    for (const Case& c : cases) {
        int8_t n[3] = {c.in[0], c.in[1], c.in[2]};
        BassWallNormal(n, c.xBoard);
        EXPECT_EQ(n[0], c.out[0]);
        EXPECT_EQ(n[1], c.out[1]);
        EXPECT_EQ(n[2], c.out[2]);
    }
}

TEST(BassMerge, FinishingATileMarksItAndWidensTheChangedRange) {
    StockPtr s;
    qxpos lo{0, 0, 0}, hi{6, 6, 10}, origin{0, 0, 0};
    double pitch = 1.0;
    ASSERT_EQ(slSpecFormBass(s, &lo, &hi, &origin, &pitch), 0);
    SLbassExt* e = s->pExt;
    const int32_t t = BassTileNo(*e, 3, 2);
    e->pBoards->xBoards[t] = {Bar(10, 1024, 0xA0), Bar(20, 512, 0xB8), Bar(30, 512, 0x98)};
    e->pBoards->xBoards[t][1].nrmU[0] = 90;
    BassNormalMarks marks;
    marks.sameTile.push_back({0, 128, 20});
    marks.sameTile.push_back({0, 128, 25}); // no vertex there: ignored
    // A minX of -1 means no range yet, so the first tile sets all four limits. If the zero in minY
    // counted as a limit, the second tile would leave it at 0 instead of 2.
    int32_t minX = -1, minY = 0, maxX = 0, maxY = 0;
    FinishMergedTile(s, t, marks, minX, minY, maxX, maxY);
    EXPECT_TRUE(BassTestTileState(e->pTileState, t));
    EXPECT_FALSE(BassTestTileState(e->pTileState, t + 1));
    EXPECT_EQ(e->pBoards->xBoards[t][1].nrmU[0], 0);
    EXPECT_EQ(e->pBoards->xBoards[t][1].nrmU[2], 127);
    EXPECT_TRUE(marks.sameTile.empty());
    EXPECT_EQ(minX, 3);
    EXPECT_EQ(maxY, 2);
    FinishMergedTile(s, BassTileNo(*e, 1, 4), marks, minX, minY, maxX, maxY);
    EXPECT_EQ(minX, 1);
    EXPECT_EQ(minY, 2);
    EXPECT_EQ(maxX, 3);
    EXPECT_EQ(maxY, 4);
}

TEST(BassMerge, NeighbourFixesSkipTilesOutsideTheGrid) {
    StockPtr s;
    qxpos lo{0, 0, 0}, hi{6, 6, 10}, origin{0, 0, 0};
    double pitch = 1.0;
    ASSERT_EQ(slSpecFormBass(s, &lo, &hi, &origin, &pitch), 0);
    SLbassExt* e = s->pExt;
    e->pBoards->yBoards[5] = {Bar(10, 1024, 0x20), Bar(40, 1024, 0x10)};
    e->pBoards->yBoards[5][0].nrmU[0] = 30;
    e->pBoards->yBoards[5][0].nrmU[1] = 40;
    e->pBoards->yBoards[5][0].nrmU[2] = 50;
    BassNormalMarks marks;
    marks.neighbour.push_back({5, 0, 10});
    marks.neighbour.push_back({0, 0, 10});
    // Tile numbers run from 1 to nTileCnt, so 0 and this one lie just outside at either end.
    marks.neighbour.push_back({e->nTileCnt + 1, 0, 10});
    FixNeighbourNormals(marks, s);
    EXPECT_EQ(e->pBoards->yBoards[5][0].nrmU[0], 0);
    EXPECT_EQ(e->pBoards->yBoards[5][0].nrmU[1], 79);
    EXPECT_EQ(e->pBoards->yBoards[5][0].nrmU[2], 99);
    EXPECT_TRUE(marks.neighbour.empty());
}

} // namespace
