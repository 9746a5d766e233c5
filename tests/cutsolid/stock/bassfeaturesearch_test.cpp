#include <gtest/gtest.h>

#include "cutsolid/slbassanalysis.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/stock/basssubt.h"
#include "cutsolid/stock/bassfeaturepick.h"
#include "stockfixtures.h"

namespace {

using stocktest::FacetsPtr;
using stocktest::FillBox;
using stocktest::StockPtr;

struct Move {
    qxpos lo, hi;     // swept box
    qxpos start, end; // path of the tool's reference point
};

// Slot along x through tile (3, 3) down to height 5, and a slot elsewhere at the same depth.
const Move kSlot{{2, 2.5, 5}, {5, 3.5, 12}, {2.5, 3, 7}, {4.5, 3, 7}};
const Move kOther{{6, 6.5, 5}, {9, 7.5, 12}, {6.5, 7, 7}, {8.5, 7, 7}};

// A 10 x 10 x 10 block cut by both slots, with one numbered pick on the first slot's floor.
struct CutBlock : ::testing::Test {
    StockPtr s;
    tagSLm4x4s tool{};
    int32_t tile = 0;
    uint8_t code = 0;

    void SetUp() override {
        qxpos lo{0, 0, 0}, hi{10, 10, 10}, origin{0, 0, 0};
        double pitch = 1.0;
        ASSERT_EQ(slSpecFormBass(s, &lo, &hi, &origin, &pitch), 0);
        FillBox(s, lo, hi);
        s->pExt->nWorkers1 = 0;
        for (const Move& m : {kSlot, kOther}) {
            FacetsPtr f = stocktest::SweptBox(m.lo, m.hi);
            ASSERT_GT(slSubtBass(s, f, nullptr), 0);
        }
        slM4x4pReset(&tool);
        // The pick on the floor of the first slot: the top element of tile (3, 3)'s X board (y = 3).
        tile = BassTileNo(*s->pExt, 3, 3);
        const BassBarList& board = s->pExt->pBoards->xBoards[tile];
        ASSERT_EQ(board.size(), 2u);
        const BassBar floor = board.back();
        ASSERT_NEAR(BarLevel(floor) * s->pExt->dZStep, 5.0, 1e-5);
        code = floor.colU;
        ASSERT_TRUE(BassAppendFeaturePick(s, {3.5, 3, 5}, {0, 0, 1}, tile, floor, 1));
        slSetFeaturePickNumberBass(s, 1);
    }

    long Search(const Move& m) {
        FacetsPtr f = stocktest::SweptBox(m.lo, m.hi);
        return slFeatureBass(s, f, m.start, m.end, &tool, nullptr);
    }
};

TEST_F(CutBlock, SearchFindsTheMoveThatCutThePickedPlace) {
    const BassBoards before = *s->pExt->pBoards;
    slSetFeatureTargetBass(s, BassFeatureTargetPick);
    ASSERT_TRUE(slNeedSearchFeatureBass(s, code));

    long number = 0;
    qxpos point{}, normal{};
    double depth = 0;
    EXPECT_EQ(Search(kOther), 0);
    EXPECT_EQ(s->pExt->nOpStatus, 0) << "the other slot reaches no pick";
    EXPECT_FALSE(slGetDataFeaturePickBass(s, number, point, normal, depth));
    EXPECT_DOUBLE_EQ(s->pExt->pFeature->records[0].depth, -1.0);

    EXPECT_EQ(Search(kSlot), 0);
    EXPECT_EQ(s->pExt->nOpStatus, 1);
    ASSERT_TRUE(slGetDataFeaturePickBass(s, number, point, normal, depth));
    EXPECT_EQ(number, 1);
    EXPECT_DOUBLE_EQ(point.x, 3.5);
    EXPECT_NEAR(depth, 2.0, 1e-9) << "the floor lies 2 below the tool's reference point";
    EXPECT_FALSE(slGetDataFeaturePickBass(s, number, point, normal, depth));
    EXPECT_FALSE(slNeedSearchFeatureBass(s, code)) << "the only pick is reported";

    // Searching removes nothing.
    for (int32_t t = 1; t <= s->pExt->nTileCnt; ++t) {
        EXPECT_EQ(s->pExt->pBoards->xBoards[t].size(), before.xBoards[t].size()) << t;
        EXPECT_EQ(s->pExt->pBoards->yBoards[t].size(), before.yBoards[t].size()) << t;
    }
    EXPECT_EQ(s->pExt->nFeatureCalls, 2);
}

TEST_F(CutBlock, SearchArgumentsAndRecorderState) {
    FacetsPtr f = stocktest::SweptBox(kSlot.lo, kSlot.hi);
    EXPECT_EQ(slFeatureBass(nullptr, f, kSlot.start, kSlot.end, &tool, nullptr), -1);
    EXPECT_EQ(slFeatureBass(s, f, kSlot.start, kSlot.end, &tool, nullptr), -1) << "recording is off";
    EXPECT_EQ(s->pExt->nFeatureCalls, 0);
    slSetFeatureTargetBass(s, BassFeatureTargetPick);
    EXPECT_EQ(slFeatureBass(s, nullptr, kSlot.start, kSlot.end, &tool, nullptr), -503);
    EXPECT_EQ(s->pExt->nFeatureCalls, 1) << "the call is counted";

    // The swept facets are placed in the stock's body in place.
    tagSLm4x4s shift{};
    slM4x4pReset(&shift);
    shift.m[3][0] = 100;
    FacetsPtr moved = stocktest::SweptBox(kSlot.lo, kSlot.hi);
    EXPECT_EQ(slFeatureBass(s, moved, kSlot.start, kSlot.end, &tool, &shift), 0);
    EXPECT_NEAR(moved.p->min.x, kSlot.lo.x + 100, 1e-9);
    EXPECT_EQ(s->pExt->pFeature->records[0].hit, 0) << "placed beside the stock it reaches nothing";

    slBassFeatureFree(s);
    EXPECT_EQ(slFeatureBass(s, f, kSlot.start, kSlot.end, &tool, nullptr), -1) << "no recorder";
}

TEST(FeatureSearch, UnformedStockHasNoTilesToSearch) {
    StockPtr s;
    ASSERT_TRUE(BassAppendFeaturePick(s, {0, 0, 0}, {0, 0, 1}, 1, BassBar{}, 0));
    slSetFeaturePickNumberBass(s, 1);
    slSetFeatureTargetBass(s, BassFeatureTargetPick);
    FacetsPtr f = stocktest::SweptBox({0, 0, 0}, {1, 1, 1});
    tagSLm4x4s tool{};
    slM4x4pReset(&tool);
    EXPECT_EQ(slFeatureBass(s, f, {0, 0, 0}, {1, 0, 0}, &tool, nullptr), -502);
}

} // namespace
