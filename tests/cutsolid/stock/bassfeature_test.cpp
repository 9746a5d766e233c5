#include <gtest/gtest.h>

#include "cutsolid/slbassanalysis.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/stock/bassfeaturepick.h"
#include "stockfixtures.h"

namespace {

using stocktest::Bar;
using stocktest::StockPtr;

BassBar Element(uint8_t colL, uint8_t colU, uint8_t aux) {
    BassBar b = Bar(100, 512, aux);
    b.colL = colL;
    b.colU = colU;
    return b;
}

struct Recorder : ::testing::Test {
    StockPtr s;
    CBassFeaturePick* picks() const { return s->pExt->pFeature; }
    void Pick(int32_t tile, const BassBar& e = Element(3, 4, 0), uint8_t flag = 0, qxpos p = {1, 2, 3}) {
        ASSERT_TRUE(BassAppendFeaturePick(s, p, qxpos{0, 0, 1}, tile, e, flag));
    }
};

TEST_F(Recorder, PicksAreNumberedLastFirstAndDrainedOnceInOrder) {
    slSetFeaturePickNumberBass(s, 5); // no recorder yet: nothing to number
    EXPECT_EQ(picks(), nullptr);
    Pick(7, Element(3, 4, 0), 0, {1, 1, 1});
    Pick(3, Element(3, 4, 0), 0, {2, 2, 2});
    Pick(7, Element(3, 4, 0), 0, {3, 3, 3});
    slSetFeaturePickNumberBass(s, 12);
    ASSERT_EQ(picks()->GetPickCount(), 3);
    EXPECT_EQ(picks()->records[0].number, 0);
    EXPECT_EQ(picks()->records[1].number, 0);
    EXPECT_EQ(picks()->records[2].number, 12);
    EXPECT_DOUBLE_EQ(picks()->records[2].depth, -1.0);
    EXPECT_EQ(picks()->records[2].hit, 0);

    long number = 0;
    qxpos point{}, normal{};
    double depth = 0;
    EXPECT_FALSE(slGetDataFeaturePickBass(s, number, point, normal, depth)) << "nothing hit yet";
    picks()->records[2].hit = 1;
    picks()->records[2].depth = 4.5;
    ASSERT_TRUE(slGetDataFeaturePickBass(s, number, point, normal, depth));
    EXPECT_EQ(number, 12);
    EXPECT_DOUBLE_EQ(point.x, 3);
    EXPECT_DOUBLE_EQ(normal.z, 1);
    EXPECT_DOUBLE_EQ(depth, 4.5);
    EXPECT_FALSE(slGetDataFeaturePickBass(s, number, point, normal, depth)) << "reported once";
    EXPECT_FALSE(picks()->AnyPending());
}

TEST_F(Recorder, DrainStopsAtTheFirstHitRecordWithoutANumber) {
    Pick(1);
    Pick(2);
    picks()->records[0].hit = 1; // hit, never numbered
    picks()->records[1].hit = 1;
    picks()->records[1].number = 2;
    long number = 0;
    qxpos point{}, normal{};
    double depth = 0;
    EXPECT_FALSE(slGetDataFeaturePickBass(s, number, point, normal, depth));
    EXPECT_EQ(picks()->records[1].hit, 1) << "records behind it are not examined";
}

TEST_F(Recorder, TileListAndCodeSetSnapshotsWhenRecordingStarts) {
    Pick(7, Element(10, 20, BassAux::Up), 0); // flag 0: colour U
    Pick(3, Element(11, 21, BassAux::Up), 1); // flag with Up: colour L
    Pick(7, Element(12, 22, 0), 1);           // flag without Up: colour U
    slSetFeatureTargetBass(s, BassFeatureTargetPick);
    CBassFeature* active = s->pExt->pFeaturePick;
    ASSERT_EQ(active, picks());
    ASSERT_NE(active->pTileList, nullptr);
    EXPECT_EQ(*active->pTileList, (std::vector<int32_t>{3, 7}));
    ASSERT_NE(active->pCodeSet, nullptr);
    EXPECT_EQ(*active->pCodeSet, (std::set<int32_t>{11, 20, 22}));

    Pick(9); // a later pick is not in the snapshot until recording is switched on again
    EXPECT_EQ(*active->pTileList, (std::vector<int32_t>{3, 7}));
    slSetFeatureTargetBass(s, BassFeatureTargetPick);
    EXPECT_EQ(*active->pTileList, (std::vector<int32_t>{3, 7, 9}));

    slSetFeatureTargetBass(s, static_cast<BassFeatureTarget>(2));
    EXPECT_EQ(s->pExt->pFeaturePick, nullptr);
}

TEST_F(Recorder, SearchIsNeededOnlyForPickedCodesWhilePicksArePending) {
    EXPECT_FALSE(slNeedSearchFeatureBass(s, 4)) << "no recorder";
    Pick(5, Element(3, 4, 0));
    slSetFeaturePickNumberBass(s, 1);
    EXPECT_FALSE(slNeedSearchFeatureBass(s, 4)) << "recording off";
    slSetFeatureTargetBass(s, BassFeatureTargetPick);
    EXPECT_TRUE(slNeedSearchFeatureBass(s, 4));
    EXPECT_FALSE(slNeedSearchFeatureBass(s, 9)) << "no pick carries code 9";
    picks()->records[0].hit = 1;
    long number = 0;
    qxpos point{}, normal{};
    double depth = 0;
    ASSERT_TRUE(slGetDataFeaturePickBass(s, number, point, normal, depth));
    EXPECT_FALSE(slNeedSearchFeatureBass(s, 4)) << "every pick reported";
    slSetFeatureTargetBass(s, BassFeatureTargetNone);
    EXPECT_FALSE(slNeedSearchFeatureBass(s, 4));
}

TEST_F(Recorder, PendingRecordsOfATileAreCountedPastHitAndUnnumberedOnes) {
    Pick(4, Element(1, 1, 0), 0);
    Pick(4, Element(2, 2, 0), 1);
    Pick(6, Element(3, 3, 0), 0);
    Pick(4, Element(4, 4, 0), 0);
    Pick(4, Element(5, 5, 0), 0); // never numbered
    auto& r = picks()->records;
    r[0].number = 1;
    r[1].number = 2;
    r[2].number = 3;
    r[3].number = 4;
    uint8_t flag = 9;
    const BassBar* e = picks()->FindPending(4, 1, &flag);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->colU, 2);
    EXPECT_EQ(flag, 1);
    picks()->MarkHit(0, 4, 0);
    EXPECT_EQ(r[0].hit, 1);
    // The hit record left the pending set: index 0 is now the second record of the tile.
    e = picks()->FindPending(4, 0, &flag);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->colU, 2);
    EXPECT_EQ(picks()->FindPending(4, 2, &flag), nullptr) << "the unnumbered record is not pending";
    EXPECT_EQ(picks()->FindPending(8, 0, &flag), nullptr);
}

TEST_F(Recorder, FreeingTheRecorderAlsoEndsRecording) {
    Pick(2);
    slSetFeatureTargetBass(s, BassFeatureTargetPick);
    slBassFeatureFree(s);
    EXPECT_EQ(picks(), nullptr);
    EXPECT_EQ(s->pExt->pFeaturePick, nullptr);
    EXPECT_FALSE(slNeedSearchFeatureBass(s, 1));

    // Clearing the stock frees the recorder too; the active pointer must not outlive it.
    Pick(2);
    slSetFeaturePickNumberBass(s, 1);
    slSetFeatureTargetBass(s, BassFeatureTargetPick);
    slClearBass(s);
    EXPECT_EQ(picks(), nullptr);
    EXPECT_EQ(s->pExt->pFeaturePick, nullptr);
    EXPECT_FALSE(slNeedSearchFeatureBass(s, 4));

    // A null stock is tolerated everywhere.
    long number = 0;
    qxpos p{}, n{};
    double depth = 0;
    slBassFeatureFree(nullptr);
    slSetFeatureTargetBass(nullptr, BassFeatureTargetPick);
    slSetFeaturePickNumberBass(nullptr, 1);
    EXPECT_FALSE(slNeedSearchFeatureBass(nullptr, 1));
    EXPECT_FALSE(slGetDataFeaturePickBass(nullptr, number, p, n, depth));
}

tagSLm4x4s Identity() {
    tagSLm4x4s m{};
    slM4x4pReset(&m);
    return m;
}

TEST_F(Recorder, DepthAlongTheToolAxisOfNewlyHitPicks) {
    struct Case {
        const char* what;
        qxpos pick, start, end;
        double depth;
    };
    const Case cases[] = {
        {"move along X above the pick", {5, 0, 3}, {0, 0, 10}, {10, 0, 10}, 7.0},
        {"pick beside the path's plane", {5, 2, 3}, {0, 0, 10}, {10, 0, 10}, 7.0},
        {"diagonal move in XY", {5, 5, 3}, {0, 0, 10}, {10, 10, 10}, 7.0},
        {"descending ramp", {5, 0, 0}, {0, 0, 10}, {10, 0, 0}, 5.0},
        {"plunge along the tool axis", {5, 0, 3}, {5, 0, 10}, {5, 0, 0}, -1.0},
    };
    tagSLm4x4s tool = Identity();
    tool.m[3][0] = 100; // the tool's position does not turn its axis
    tool.m[3][1] = -50;
    tool.m[3][2] = 30;
    for (const Case& c : cases) {
        slBassFeatureFree(s);
        Pick(1, Element(1, 1, 0), 0, c.pick);
        picks()->records[0].hit = 1;
        s->pExt->nOpStatus = 1;
        picks()->Evaluate(s, c.start, c.end, &tool);
        EXPECT_NEAR(picks()->records[0].depth, c.depth, 1e-9) << c.what;
    }
}

TEST_F(Recorder, DepthIsComputedOnceAndOnlyAfterAMoveHit) {
    Pick(1, Element(1, 1, 0), 0, {5, 0, 3});
    Pick(1, Element(1, 1, 0), 0, {5, 0, 4});
    auto& r = picks()->records;
    r[0].hit = 1;
    const tagSLm4x4s tool = Identity();
    s->pExt->nOpStatus = 0;
    picks()->Evaluate(s, {0, 0, 10}, {10, 0, 10}, &tool);
    EXPECT_DOUBLE_EQ(r[0].depth, -1.0) << "the move hit nothing";
    s->pExt->nOpStatus = 1;
    picks()->Evaluate(s, {0, 0, 10}, {10, 0, 10}, &tool);
    EXPECT_NEAR(r[0].depth, 7.0, 1e-9);
    EXPECT_DOUBLE_EQ(r[1].depth, -1.0) << "not hit";
    picks()->Evaluate(s, {0, 0, 20}, {10, 0, 20}, &tool);
    EXPECT_NEAR(r[0].depth, 7.0, 1e-9) << "a later move keeps the first depth";

    // The pick is a world point: the body origin is taken off before measuring.
    slBassFeatureFree(s);
    s->BodyOriginInWorld = qxpos{0, 0, 2};
    Pick(1, Element(1, 1, 0), 0, {5, 0, 5});
    picks()->records[0].hit = 1;
    picks()->Evaluate(s, {0, 0, 10}, {10, 0, 10}, &tool);
    EXPECT_NEAR(picks()->records[0].depth, 7.0, 1e-9);
}

} // namespace
