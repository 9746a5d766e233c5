// Stock picking: the point and normal under a picked tile and level, from the boards around it.
#include <gtest/gtest.h>

#include <cmath>

#include "cutsolid/slbass.h"
#include "cutsolid/stock/bassext.h"
#include "cutsolid/stock/bassfeaturepick.h"
#include "stockfixtures.h"

namespace {

using stocktest::FillBox;
using stocktest::StockPtr;

// A 10 x 10 x 10 grid of 1 mm tiles with a box of material in it.
struct PickGrid : ::testing::Test {
    StockPtr s;
    void Form(qxpos lo, qxpos hi) {
        qxpos glo{0, 0, 0}, ghi{10, 10, 10}, origin{0, 0, 0};
        double pitch = 1.0;
        ASSERT_EQ(slSpecFormBass(s, &glo, &ghi, &origin, &pitch), 0);
        FillBox(s, lo, hi);
    }
    void PickAt(int column, int row, double z) {
        SLbassExt* e = s->pExt;
        e->nPickTileX = column;
        e->nPickTileY = row;
        e->nPickLevel = stocktest::Level(s, z);
        e->bPickHit = 1;
    }
    size_t Recorded() const { return s->pExt->pFeature ? s->pExt->pFeature->records.size() : 0; }
};

// Levels are steps of about 1e-5 mm: z is compared to within one.
void ExpectPos(const qxpos& got, const qxpos& want, double tol, double ztol = 1e-5) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, std::fmax(tol, ztol));
}

// All four boards full at the top level: the tile corner at that level, the face normal up; each call
// appends one pick record.
TEST_F(PickGrid, TopFaceGivesTheTileCornerAndTheUpNormal) {
    Form({0, 0, 0}, {10, 10, 6});
    PickAt(2, 3, 6);
    qxpos point{}, normal{};
    ASSERT_EQ(slBassPickGetCoord(s, &point, &normal), 0);
    ExpectPos(point, {2, 3, 6}, 1e-9);
    ExpectPos(normal, {0, 0, 1}, 1e-9);
    ASSERT_EQ(slBassPickGetCoord(s, &point, &normal), 0);
    ASSERT_EQ(Recorded(), 2u);
    const CBassFeaturePick::PICK_DATA& r = s->pExt->pFeature->records.back();
    EXPECT_EQ(r.tile, BassTileNo(*s->pExt, 2, 3));
    EXPECT_EQ(r.flag, 1) << "a horizontal face";
    EXPECT_EQ(r.number, 0);
    EXPECT_EQ(r.depth, -1.0);
    ExpectPos(r.point, point, 0, 0);
}

// A wall 300/1024 of a tile into column 4: the X boards there hold 300 from their minus end, the Y
// board beyond is empty. The point lies on the wall; the normal is the plane through the two boards'
// boundary segments (+X), not the vertex normal leaning up that the deciding board carries.
TEST_F(PickGrid, WallPointAndNormalFromTheBoundarySegments) {
    const double wall = 4 + 300.0 / 1024;
    Form({0, 0, 0}, {wall, 10, 6});
    SLbassExt* e = s->pExt;
    BassBarList& a = e->pBoards->xBoards[BassTileNo(*e, 4, 3)];
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(BarRawWidth(a[0]), 300);
    a[0].nrmU[0] = 90, a[0].nrmU[2] = 90;
    PickAt(4, 3, 3);
    qxpos point{}, normal{};
    ASSERT_EQ(slBassPickGetCoord(s, &point, &normal), 0);
    ExpectPos(point, {wall, 3, 3}, 1e-9);
    ExpectPos(normal, {1, 0, 0}, 1e-12);
    ASSERT_EQ(Recorded(), 1u);
    EXPECT_EQ(e->pFeature->records[0].flag, 0);
    EXPECT_EQ(e->pFeature->records[0].element.bz, a[0].bz);
}

// A stepped stock: 6 high for x < 4.5, 3 high beyond. The X boards of column 4 hold the step as two
// vertices on level 3 (full width below, 512 from the minus end above). Worked by hand: on the wall
// at z = 4.5 the X boards of (4, 3) and (4, 4) are the partial probes, so the point lies 512/1024 of
// a tile into column 4 and the normal is the plane of their boundary segments; on the lower top at
// the step's foot the Y board of column 5 is the flat one, so the corner (5, 3) is reported.
TEST_F(PickGrid, SteppedStockWallAndFoot) {
    Form({0, 0, 0}, {10, 10, 3});
    SLbassExt* e = s->pExt;
    const int l3 = stocktest::Level(s, 3), l6 = stocktest::Level(s, 6);
    using stocktest::Bar;
    // A full run up to 6.
    const auto tall = [l6](BassBarList& list, uint8_t board) {
        list = {Bar(0, 1024, board | BassAux::Up), Bar(l6, 1024, board | BassAux::Low)};
        list[1].nrmU[2] = 127;
    };
    for (int r = 0; r < e->nTileCntY; ++r) {
        for (int c = 0; c <= 4; ++c) {
            tall(e->pBoards->yBoards[BassTileNo(*e, c, r)], 0);
            BassBarList& x = e->pBoards->xBoards[BassTileNo(*e, c, r)];
            if (c < 4) {
                tall(x, BassAux::XBoard);
                continue;
            }
            const uint8_t wall = BassAux::XBoard | BassAux::Ms;
            x = {Bar(0, 1024, BassAux::XBoard | BassAux::Up), Bar(l3, 1024, BassAux::XBoard | BassAux::Up | BassAux::Low),
                 Bar(l3, 512, wall | BassAux::Up | BassAux::Low), Bar(l6, 512, wall | BassAux::Low)};
            x[2].nrmU[0] = 90, x[2].nrmU[2] = 90; // leaning: the segments' plane must replace it
            x[3].nrmU[2] = 127;
        }
    }
    qxpos point{}, normal{};
    PickAt(4, 3, 4.5);
    ASSERT_EQ(slBassPickGetCoord(s, &point, &normal), 0);
    ExpectPos(point, {4.5, 3, 4.5}, 1e-9);
    ExpectPos(normal, {1, 0, 0}, 1e-12);
    PickAt(4, 3, 3);
    ASSERT_EQ(slBassPickGetCoord(s, &point, &normal), 0);
    ExpectPos(point, {5, 3, 3}, 1e-9);
    PickAt(6, 3, 3);
    ASSERT_EQ(slBassPickGetCoord(s, &point, &normal), 0);
    ExpectPos(point, {6, 3, 3}, 1e-9);
    ExpectPos(normal, {0, 0, 1}, 1e-9);
    PickAt(2, 3, 6);
    ASSERT_EQ(slBassPickGetCoord(s, &point, &normal), 0);
    ExpectPos(point, {2, 3, 6}, 1e-9);
    ExpectPos(normal, {0, 0, 1}, 1e-9);
}

// The posture and placement matrices map the point and the normal into the world.
TEST_F(PickGrid, PointAndNormalAreMappedIntoTheWorld) {
    Form({0, 0, 0}, {10, 10, 6});
    slM4x4pReset(&s->mMc);
    s->mMc.m[3][0] = 100, s->mMc.m[3][2] = -20;
    slM4x4pReset(&s->mPosture);
    s->mPosture.m[2][2] = -1; // z turned over
    PickAt(2, 3, 6);
    qxpos point{}, normal{};
    ASSERT_EQ(slBassPickGetCoord(s, &point, &normal), 0);
    ExpectPos(point, {102, 3, -14}, 1e-9);
    ExpectPos(normal, {0, 0, -1}, 1e-12);
}

// No material at the level, a level in one board only, and the last column (no neighbour boards):
// no point, nothing recorded; the debug query still reports the picked tile.
TEST_F(PickGrid, NoSurfacePointAnswersMinusOne) {
    Form({0, 0, 0}, {10, 10, 6});
    qxpos point{7, 7, 7}, normal{7, 7, 7};
    PickAt(2, 3, 8);
    EXPECT_EQ(slBassPickGetCoord(s, &point, &normal), -1);
    const int last = s->pExt->nTileCntX - 1;
    PickAt(last, 3, 3);
    EXPECT_EQ(slBassPickGetCoord(s, &point, &normal), -1);
    ExpectPos(point, {7, 7, 7}, 0, 0);
    EXPECT_EQ(Recorded(), 0u);
    long x = 0, y = 0, tile = 0;
    slBassDebugPickedTile(s, x, y, tile);
    EXPECT_EQ(x, last);
    EXPECT_EQ(y, 3);
    EXPECT_EQ(tile, 3 * s->pExt->nTileCntX + last + 1);
    slBassDebugPickedTile(nullptr, x, y, tile);
    EXPECT_EQ(slBassPickGetCoord(nullptr, &point, &normal), -1);
}

} // namespace
