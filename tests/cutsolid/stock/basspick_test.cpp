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
