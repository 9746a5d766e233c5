#include <gtest/gtest.h>

#include <cmath>

#include "stockfixtures.h"

namespace {

using stocktest::Bar;
using stocktest::StockPtr;

TEST(BassTiles, PitchForARangeFollowsTheLevelTable) {
    const qxpos lo{0, 0, 0}, hi{100, 100, 0};
    double base = 0, out = 0;
    ASSERT_EQ(slCalcTileSizeBass(&lo, &hi, 5, 6.0, &base), 0);
    EXPECT_NEAR(base, 0.2309517, 1e-7);
    struct Case {
        long level;
        double divisor;
    };
    for (const Case c : {Case{8, 2.0}, Case{0, 0.447}, Case{1, 0.447}, Case{30, 6.0}, Case{14, 6.0}}) {
        ASSERT_EQ(slCalcTileSizeBass(&lo, &hi, c.level, 6.0, &out), 0);
        EXPECT_DOUBLE_EQ(out, base / c.divisor) << "level " << c.level;
    }
    EXPECT_EQ(slCalcTileSizeBass(nullptr, &hi, 5, 6.0, &out), -1);
    qxpos a, b;
    EXPECT_EQ(slGetBassTileSizeInBody(nullptr, a, b), -1);
}

TEST(BassTiles, TileStateArrayHoldsEveryTileNumber) {
    StockPtr s;
    qxpos lo{0, 0, 0}, hi{7, 5, 1}, origin{0, 0, 0};
    double pitch = 1.0;
    ASSERT_EQ(slSpecFormBass(s, &lo, &hi, &origin, &pitch), 0);
    tagBitmem* bits = slCreateBitmem();
    slBuildBassTileState(s, bits);
    EXPECT_EQ(bits->bits, (s->pExt->nTileCntY + 1) * s->pExt->nTileCntX + 2);
    EXPECT_GT(bits->bits, s->pExt->nTileCnt);
    slSetBitmem(bits, s->pExt->nTileCnt);
    EXPECT_NE(slGetBitmem(bits, s->pExt->nTileCnt), 0);
    slBuildBassTileState(nullptr, bits);
    slBuildBassTileState(s, nullptr);
    slDestroyBitMem(bits);
}

// A small stock on a unit grid with a few hand-made runs.
class ExpandTest : public ::testing::Test {
protected:
    void SetUp() override {
        qxpos lo{0, 0, 0}, hi{5, 4, 10}, origin{0, 0, 0};
        double pitch = 1.0;
        ASSERT_EQ(slSpecFormBass(src, &lo, &hi, &origin, &pitch), 0);
        SLbassExt* e = src->pExt;
        e->pBoards->xBoards[BassTileNo(*e, 2, 1)] = {Bar(0, 1024, 0xA0), Bar(1000, 512, 0xB8),
                                                     Bar(2000, 512, 0x98)};
        e->pBoards->yBoards[BassTileNo(*e, 4, 3)] = {Bar(100, 300, 0x28), Bar(900, 300, 0x18)};
        e->pBoards->xBoards[BassTileNo(*e, 0, 0)] = {Bar(5, 1024, 0xA0), Bar(2097151, 1024, 0x90)};
        slRotateBass(src, 0, 0, 1, 90);
        slPositionBass(src, {1, 2, 3});
    }
    StockPtr src;
};

TEST_F(ExpandTest, ExpandingOntoItsOwnTileBoxKeepsEveryList) {
    qxpos tmin, tmax;
    ASSERT_EQ(slGetBassTileSizeInBody(src, tmin, tmax), 0);
    SLbass* dst = slBassTileExpand(src, tmin, &tmax);
    ASSERT_NE(dst, nullptr);
    EXPECT_EQ(dst->pExt->nTileCntX, src->pExt->nTileCntX + 1);
    EXPECT_EQ(dst->pExt->nTileCntY, src->pExt->nTileCntY + 1);
    const SLbassExt* se = src->pExt;
    const SLbassExt* de = dst->pExt;
    for (int r = 0; r < se->nTileCntY; ++r) {
        for (int c = 0; c < se->nTileCntX; ++c) {
            const auto& a = se->pBoards->xBoards[BassTileNo(*se, c, r)];
            const auto& b = de->pBoards->xBoards[BassTileNo(*de, c, r)];
            ASSERT_EQ(a.size(), b.size()) << c << "," << r;
            for (size_t i = 0; i < a.size(); ++i)
                EXPECT_TRUE(stocktest::SameBar(a[i], b[i])) << c << "," << r << " element " << i;
            EXPECT_EQ(se->pBoards->yBoards[BassTileNo(*se, c, r)].size(),
                      de->pBoards->yBoards[BassTileNo(*de, c, r)].size());
        }
    }
    EXPECT_NEAR(dst->BodyOriginInWorld.x, 1, 0);
    EXPECT_NEAR(dst->dRotC, -90, 1e-9);
    slDestroyBass(dst);
}

TEST_F(ExpandTest, ExpandingDownwardShiftsLevelsAndSqueezesThinRuns) {
    // Ten times the height: a new level spans ten old ones (and a shift of 10 units).
    qxpos to{8, 8, 90};
    const qxpos from{-2, -1, -10};
    SLbass* dst = slBassTileExpand(src, from, &to);
    ASSERT_NE(dst, nullptr);
    const SLbassExt* de = dst->pExt;
    EXPECT_DOUBLE_EQ(dst->BassOriginInBody.x, -2);
    const auto& moved = de->pBoards->xBoards[BassTileNo(*de, 4, 2)];
    ASSERT_EQ(moved.size(), 3u);
    const auto expect = [&](int oldLevel) {
        return static_cast<int>(std::trunc((oldLevel * src->pExt->dZStep + 10) * de->dZScale + 0.5));
    };
    EXPECT_EQ(BarLevel(moved[0]), expect(0));
    EXPECT_EQ(BarLevel(moved[2]), expect(2000));
    // A run only 800 old levels high (80 new) survives; no source vertex is above the top.
    const auto& thin = de->pBoards->yBoards[BassTileNo(*de, 6, 4)];
    ASSERT_EQ(thin.size(), 2u);
    EXPECT_LE(BarLevel(thin[1]), kBassTopLevel);
    slDestroyBass(dst);

    // Squeeze: a run thinner than one new step vanishes, and closing a gap joins runs.
    SLbassExt* se = src->pExt;
    se->pBoards->yBoards[BassTileNo(*se, 1, 1)] = {Bar(100, 1024, 0x20), Bar(101, 1024, 0x10)};
    se->pBoards->xBoards[BassTileNo(*se, 1, 1)] = {Bar(0, 1024, 0xA0), Bar(5000, 1024, 0x90),
                                                   Bar(5001, 1024, 0xA0), Bar(9000, 1024, 0x90)};
    qxpos tall{8, 8, 1000};
    dst = slBassTileExpand(src, {0, 0, 0}, &tall);
    ASSERT_NE(dst, nullptr);
    const SLbassExt* te = dst->pExt;
    EXPECT_TRUE(te->pBoards->yBoards[BassTileNo(*te, 1, 1)].empty());
    const auto& joined = te->pBoards->xBoards[BassTileNo(*te, 1, 1)];
    ASSERT_EQ(joined.size(), 3u);
    EXPECT_EQ(joined[1].aux & (BassAux::Up | BassAux::Low), BassAux::Up | BassAux::Low);
    slDestroyBass(dst);
}

TEST_F(ExpandTest, RangeThatCannotHoldTheSourceTilesIsRefused) {
    qxpos to{8, 8, 10};
    EXPECT_EQ(slBassTileExpand(src, {1.5, 0, 0}, &to), nullptr); // starts right of the first column
    qxpos small{3, 3, 10};
    EXPECT_EQ(slBassTileExpand(src, {0, 0, 0}, &small), nullptr); // ends before the last column
    EXPECT_EQ(slBassTileExpand(src, {0, 0, 0}, nullptr), nullptr);
    EXPECT_EQ(slBassTileExpand(nullptr, {0, 0, 0}, &to), nullptr);
    // A start farther away than a tile index can count, or not a number, is refused rather than
    // converted to a tile shift.
    const double nan = std::nan("");
    const double inf = HUGE_VAL;
    for (const qxpos far : {qxpos{-1e30, 0, 0}, qxpos{0, -3e9, 0}, qxpos{-inf, 0, 0}, qxpos{nan, 0, 0},
                            qxpos{0, nan, 0}, qxpos{-5e9, -5e9, -1}}) {
        qxpos wide{8, 8, 10};
        EXPECT_EQ(slBassTileExpand(src, far, &wide), nullptr) << far.x << "," << far.y;
    }
}

} // namespace
