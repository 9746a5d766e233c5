/*
 * Checks a stock record from creation to placement: default items, factor and level settings,
 * forming the tile grid, then position, rotation and extent. A new stock has no boards, so tests
 * that touch boards or ask for an extent first call slFormBass, which works with the factor held
 * in the record. Return codes matter as much as values here, since several calls answer 0 or a
 * count while leaving something undone. No state passes between tests: those that need a stock
 * make their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "stockfixtures.h"

namespace {

using stocktest::StockPtr;

TEST(BassRecord, NewStockHasDefaultItemsAndNoGrid) {
    StockPtr s;
    ASSERT_NE(s.p, nullptr);
    // Compares the 12 characters only, without a terminating zero.
    EXPECT_EQ(std::memcmp(s->szTag, "BASS20050923", 12), 0);
    EXPECT_EQ(s->pExt->pBoards, nullptr);
    EXPECT_EQ(s->pExt->nTileCnt, 0);
    struct Case {
        int id;
        double expected;
    };
    for (const Case c : {Case{0, 6.0}, Case{1, 1.0}, Case{2, 5.0}, Case{3, 1.0}, Case{4, 14.0}, Case{5, 5.0},
                         Case{6, 33.0}}) {
        double v = -1;
        EXPECT_EQ(slGetBassItems(s, c.id, &v), 0) << c.id;
        EXPECT_DOUBLE_EQ(v, c.expected) << "item " << c.id;
    }
    double v;
    EXPECT_EQ(slGetBassItems(s, 7, &v), -1);
    // Without a stock, ids 3, 4 and 5 still answer 0, while the ids listed here fail with -1.
    for (int id : {0, 1, 2, 6})
        EXPECT_EQ(slGetBassItems(nullptr, id, &v), -1) << id;
    for (int id : {3, 4, 5})
        EXPECT_EQ(slGetBassItems(nullptr, id, &v), 0) << id;
    EXPECT_EQ(slDestroyBass(nullptr), nullptr);
}

TEST(BassRecord, SettingItemsClampsAndLevelsMapThroughTheTable) {
    StockPtr s;
    struct Case {
        int id;
        double value;
        double factor;
    };
    // Id 1 sets the factor itself, held to 0.1..10. Id 2 takes a level, holds it to the table's
    // ends and drops its fraction: 8.9 gives 2.0, the factor of level 8, and 20 gives 6.0, that of
    // level 14.
    const Case cases[] = {{1, 0.05, 0.1}, {1, 12, 10},   {1, 2.5, 2.5}, {2, 0, 0.447},
                          {2, 20, 6.0},   {2, 8.9, 2.0}, {2, 5, 1.0}};
    for (const Case& c : cases) {
        EXPECT_EQ(slSetBassItems(s, c.id, c.value), 0);
        EXPECT_DOUBLE_EQ(s->dFactor, c.factor) << "id " << c.id << " value " << c.value;
    }
    // Setting item 0 answers 0 like a success, yet the stored value stays 6.0.
    EXPECT_EQ(slSetBassItems(s, 0, 3.0), 0);
    EXPECT_DOUBLE_EQ(s->dItem0, 6.0);
    EXPECT_EQ(slSetBassItems(s, 9, 1.0), -1);
    EXPECT_EQ(slSetBassItems(nullptr, 1, 1.0), -1);

    struct LevelCase {
        double factor;
        double level;
    };
    // Factors between table entries still read as a level: 1.2 reads as 5, the level of factor
    // 1.0, while 1.3 already reads as 6. Anything above 6.0 stays at 14.
    for (const LevelCase c : {LevelCase{1.3, 6}, LevelCase{1.2, 5}, LevelCase{2.0, 8}, LevelCase{6.0, 14},
                              LevelCase{8.0, 14}, LevelCase{0.447, 1}, LevelCase{0.5395, 1},
                              // coarser than the table (a factor set down to 0.1) is the coarsest level
                              LevelCase{0.1, 1}, LevelCase{0.4469, 1}, LevelCase{0.0, 1}}) {
        // Written straight into the record, because setting item 1 would raise values such as 0.0
        // to 0.1.
        s->dFactor = c.factor;
        double level = 0;
        slGetBassItems(s, 2, &level);
        EXPECT_EQ(level, c.level) << "factor " << c.factor;
    }

    // A negative factor means the level decides: level 8 gives factor 2.0.
    tagBassItems items{1.0, -1.0, 8};
    EXPECT_EQ(slSetBassAllItems(s, &items), 2);
    EXPECT_DOUBLE_EQ(s->dFactor, 2.0);
    items = {1.0, 0.05, 3}; // a non-negative factor is taken unclamped
    slSetBassAllItems(s, &items);
    EXPECT_DOUBLE_EQ(s->dFactor, 0.05);
    // The getter fills item0 and factor but leaves level alone, so the 77 put in beforehand must
    // survive.
    tagBassItems out{0, 0, 77};
    EXPECT_EQ(slGetBassAllItems(s, &out), 2);
    EXPECT_EQ(out.item0, 6.0);
    EXPECT_EQ(out.factor, 0.05);
    EXPECT_EQ(out.level, 77);
    slResetBassItems(s, 99);
    EXPECT_EQ(s->dFactor, 1.0);
}

TEST(BassRecord, StructureSizeMarkersAndCompatibility) {
    EXPECT_EQ(slGetBassStructSize(0), 12680);
    EXPECT_EQ(slGetBassStructSize(1), 944);
    EXPECT_EQ(slGetBassStructSize(2), 944);
    // Three answers are told apart: 0 for the 944-byte record, 1 for the 12680-byte one and -1 for
    // any other size tried.
    EXPECT_EQ(slCheckCompatibleBass(944), 0);
    EXPECT_EQ(slCheckCompatibleBass(12680), 1);
    EXPECT_EQ(slCheckCompatibleBass(100), -1);
}

TEST(BassRecord, ChangeColourRecolorsEveryTileButKeepsZeroColours) {
    StockPtr s;
    qxpos lo{0, 0, 0}, hi{10, 10, 5};
    ASSERT_EQ(slFormBass(s, &lo, &hi), 0);
    SLbassExt* e = s->pExt;
    // Tile numbers start at 1, so nTileCnt is itself the last valid index, not one past the end.
    const int last = e->nTileCnt;
    e->pBoards->xBoards[last] = {stocktest::Bar(0, 1024, 0xA0, 3), stocktest::Bar(100, 1024, 0x90, 0)};
    e->pBoards->yBoards[1] = {stocktest::Bar(0, 10, 0x28, 5), stocktest::Bar(100, 10, 0x18, 5)};
    // Only the low byte of the colour is kept: 0x1207 becomes 7. A bar with colour 0 stays 0 even
    // though its neighbour in the same list changes.
    EXPECT_EQ(slChangeColorBass(s, 0x1207), 0);
    EXPECT_EQ(e->pBoards->xBoards[last][0].colL, 7);
    EXPECT_EQ(e->pBoards->xBoards[last][1].colL, 0);
    EXPECT_EQ(e->pBoards->xBoards[last][1].colU, 0);
    EXPECT_EQ(e->pBoards->yBoards[1][1].colU, 7);
    EXPECT_EQ(slChangeColorBass(nullptr, 1), -1);
}

TEST(BassForm, BoxFormsTheGridAroundItsCentre) {
    StockPtr s;
    qxpos lo{0, 0, 0}, hi{100, 100, 50};
    ASSERT_EQ(slFormBass(s, &lo, &hi), 0);
    // 10001 / 187500 is about 0.05334, and its root gives the pitch of 0.23095.
    const double pitch = std::sqrt(10001.0 / (6.0 * 1000000.0 / 32.0));
    EXPECT_NEAR(s->dTileSize, 0.2309517, 1e-7);
    EXPECT_DOUBLE_EQ(s->dTileSize, pitch);
    EXPECT_DOUBLE_EQ(s->dSubSize, pitch / 1024);
    // 434 pitches span about 100.233, so the overshoot of 0.233 over the 100 mm side is split
    // evenly and the origin lies half of it, 0.1165, below the box.
    EXPECT_NEAR(s->BassOriginInBody.x, -0.1165090, 1e-7);
    EXPECT_NEAR(s->BassOriginInBody.y, -0.1165090, 1e-7);
    EXPECT_EQ(s->BassOriginInBody.z, 0.0);
    EXPECT_EQ(s->pExt->nTileCntX, 435);
    EXPECT_EQ(s->pExt->nTileCntY, 435);
    EXPECT_EQ(s->pExt->nTileCnt, 435 * 435);
    // The full height of 50 is spread over levels 0 to 2097151 (2^21 - 1).
    EXPECT_DOUBLE_EQ(s->pExt->dZScale, 2097151.0 / 50.0);
    // One list more than there are tiles, since tile numbers begin at 1.
    EXPECT_EQ(s->pExt->pBoards->xBoards.size(), 435u * 435u + 1);
    EXPECT_EQ(s->pExt->pTileState->bits, 436 * 435 + 2);
    EXPECT_EQ(s->FormMin.x, 0.0);
    EXPECT_EQ(s->FormMax.z, 50.0);
    EXPECT_EQ(s->dFormFactor, 1.0);
    qxpos mn, mx;
    // The extent is still written, as zeros, when the call fails, so callers must look at the code
    // and not at the values.
    EXPECT_EQ(slMinMaxBass(&mn, &mx, s), -502); // formed but empty
    EXPECT_EQ(mn.x, 0.0);
    EXPECT_EQ(mx.z, 0.0);
}

TEST(BassForm, FormingFailuresLeaveNoUsableGrid) {
    StockPtr s;
    qxpos lo{0, 0, 0}, hi{100, 100, 50}, origin{0, 0, 0};
    s->dFactor = 0.05;
    // Answers 0 although no boards are made: a caller has to check pBoards to know that a grid
    // exists.
    EXPECT_EQ(slFormBass(s, &lo, &hi), 0);
    EXPECT_EQ(s->pExt->pBoards, nullptr);
    s->dFactor = 1.0;
    double zero = 0.0, one = 1.0, big = 100.0;
    EXPECT_EQ(slSpecFormBass(s, &lo, &hi, &origin, &zero), -501);
    EXPECT_EQ(slSpecFormBass(s, nullptr, &hi, &origin, &one), -501);
    qxpos oneTile{1, 100, 50};
    // A side only one pitch long is refused; the pitch of 100 on a side of 100 below is the same
    // case.
    EXPECT_EQ(slSpecFormBass(s, &lo, &oneTile, &origin, &one), -514);
    EXPECT_EQ(slSpecFormBass(s, &lo, &hi, &origin, &big), -514);
    qxpos flat{100, 100, 0};
    EXPECT_EQ(slSpecFormBass(s, &lo, &flat, &origin, &one), -514);
    // More tiles along a side than the rasteriser's fixed-point positions reach (2^20) is refused
    // before anything is allocated, however few the tiles are in all.
    for (qxpos longSide : {qxpos{1048576.5, 1.5, 10}, qxpos{1.5, 1048576.5, 10}, qxpos{2200000, 1.5, 10}}) {
        EXPECT_EQ(slSpecFormBass(s, &lo, &longSide, &origin, &one), -6) << longSide.x << " x " << longSide.y;
        EXPECT_EQ(s->pExt->pBoards, nullptr);
    }
    // An exact multiple of the pitch still gets a tile beyond the range.
    EXPECT_EQ(slSpecFormBass(s, &lo, &hi, &origin, &one), 0);
    EXPECT_EQ(s->pExt->nTileCntX, 101);
    qxpos tmin, tmax;
    EXPECT_EQ(slGetBassTileSizeInBody(s, tmin, tmax), 0);
    EXPECT_DOUBLE_EQ(tmax.x, 101.0);
    EXPECT_NEAR(tmax.z, 50.0, 1e-9);
}

TEST(BassForm, PlacementKeepsTheOriginRelations) {
    StockPtr s;
    qxpos lo{0, 0, 0}, hi{10, 10, 5};
    ASSERT_EQ(slFormBass(s, &lo, &hi), 0);
    const qxpos body = slGetBassOriginInBody(s);
    slPositionBass(s, {5, 6, 7});
    qxpos w = slGetBassOriginInWorld(s);
    EXPECT_DOUBLE_EQ(w.x, body.x + 5);
    EXPECT_DOUBLE_EQ(w.z, body.z + 7);
    slTransBass(s, {1, 1, 1});
    // slPositionBass sets the place and slTransBass adds to it: y is 6 + 1 = 7.
    EXPECT_DOUBLE_EQ(slGetBodyOriginInWorld(s).y, 7);
    const qxpos before = slGetBassOriginInWorld(s);
    // Moving the anchor shifts body coordinates the other way (MinInBody.x goes from 0 to -2),
    // while the grid origin must stay where it is in the world.
    slSetAncPointBass(s, {2, 3, 4});
    const qxpos after = slGetBassOriginInWorld(s);
    EXPECT_DOUBLE_EQ(after.x, before.x);
    EXPECT_DOUBLE_EQ(after.y, before.y);
    EXPECT_DOUBLE_EQ(after.z, before.z);
    EXPECT_DOUBLE_EQ(s->MinInBody.x, -2);
    EXPECT_EQ(slPositionBass(nullptr, {}), -502);
    EXPECT_EQ(slGetBassOriginInWorld(nullptr).x, 0.0);
}

TEST(BassForm, RotationsAboutPrincipalAxesAndPosture) {
    struct Case {
        qxpos axis;
        qxpos point;
        qxpos image;
    };
    // The turn about y takes +x to +z, the opposite sense to the right-handed turns about x and z.
    // The last axis is not a principal one: the call still answers 0 but the point does not move.
    const Case cases[] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                          {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
                          {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
                          {{1, 1, 0}, {1, 0, 0}, {1, 0, 0}}};
    for (const Case& c : cases) {
        StockPtr s;
        slM4x4pReset(&s->mRot);
        s->mRot.m[2][1] = 1e-12; // cleared by any rotation
        ASSERT_EQ(slRotateBass(s, c.axis.x, c.axis.y, c.axis.z, 90), 0);
        const qxpos p = slMultiM4x4(c.point, &s->mRot);
        EXPECT_NEAR(p.x, c.image.x, 1e-12);
        EXPECT_NEAR(p.y, c.image.y, 1e-12);
        EXPECT_NEAR(p.z, c.image.z, 1e-12);
        EXPECT_EQ(s->mRot.m[2][1] == 1e-12, false);
    }
    StockPtr s;
    qxpos lo{0, 0, 0}, hi{10, 10, 5};
    ASSERT_EQ(slFormBass(s, &lo, &hi), 0);
    slRotateBass(s, 0, 0, 1, 30);
    ASSERT_EQ(slSetBassPosture(s), 0);
    EXPECT_NEAR(s->dRotA, 0, 1e-12);
    EXPECT_NEAR(s->dRotB, 0, 1e-12);
    // The angle read back has the opposite sign to the one passed in, while the posture matrix
    // built with it still equals mRot.
    EXPECT_NEAR(s->dRotC, -30, 1e-9);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(s->mPosture.m[r][c], s->mRot.m[r][c], 1e-12);
    // The machine matrix turns about the body origin in the world.
    slPositionBass(s, {10, 0, 0});
    slSetBassMc(s);
    const qxpos fixed = slMultiM4x4({10, 0, 0}, &s->mMc);
    EXPECT_NEAR(fixed.x, 10, 1e-12);
    EXPECT_NEAR(fixed.y, 0, 1e-12);
    const qxpos back = slMultiM4x4(slMultiM4x4({3, 4, 5}, &s->mMc), &s->mMcInv);
    EXPECT_NEAR(back.x, 3, 1e-9);
    EXPECT_NEAR(back.y, 4, 1e-9);
}

TEST(BassForm, ExtentFollowsTheElementsOfBothBoards) {
    StockPtr s;
    qxpos lo{0, 0, 0}, hi{10, 10, 5};
    ASSERT_EQ(slFormBass(s, &lo, &hi), 0);
    stocktest::FillBox(s, {2, 3, 1}, {6, 7, 4});
    qxpos mn, mx;
    ASSERT_EQ(slMinMaxBass(&mn, &mx, s), 0);
    // In plan the extent is only expected to within one tile. Heights are held much closer, as one
    // level is 5 / 2097151, about 2.4e-6.
    const double tol = s->dTileSize + 1e-9;
    EXPECT_NEAR(mn.x, 2, tol);
    EXPECT_NEAR(mn.y, 3, tol);
    EXPECT_NEAR(mx.x, 6, tol);
    EXPECT_NEAR(mx.y, 7, tol);
    EXPECT_NEAR(mn.z, 1, 1e-5);
    EXPECT_NEAR(mx.z, 4, 1e-5);
    slPositionBass(s, {100, 0, 0});
    qxpos wmn, wmx;
    ASSERT_EQ(slMinMaxBassInWorld(&wmn, &wmx, s), 0);
    EXPECT_DOUBLE_EQ(wmn.x, mn.x + 100);
}

} // namespace
