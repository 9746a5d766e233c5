#include "cutsolid/stock/bassclose.h"

#include <gtest/gtest.h>

#include <vector>

#include "cutsolid/stock/bassmerge.h"
#include "cutsolid/stock/basspacket.h"
#include "cutsolid/stock/bassthreadpool.h"
#include "featurefixtures.h"
#include "stockfixtures.h"

namespace {

using stocktest::Bar;
using stocktest::FakeRecorder;
using stocktest::SameBoards;
using stocktest::StockPtr;

constexpr uint8_t cU = BassAux::Up, cL = BassAux::Low, cM = BassAux::Ms, cX = BassAux::XBoard;

// A 10 x 10 tile stock whose boards hold one full run from level 0 to 1000, with the
// worker count the close splits its work into.
void Form(SLbass* s, int32_t workers) {
    qxpos lo{0, 0, 0}, hi{10, 10, 10}, origin{0, 0, 0};
    double pitch = 1.0;
    ASSERT_EQ(slSpecFormBass(s, &lo, &hi, &origin, &pitch), 0);
    SLbassExt* e = s->pExt;
    for (int t = 1; t <= e->nTileCnt; ++t) {
        e->pBoards->xBoards[t] = {Bar(0, 1024, cX | cU | cM), Bar(1000, 1024, cX | cL | cM)};
        e->pBoards->yBoards[t] = {Bar(0, 1024, cU | cM), Bar(1000, 1024, cL | cM)};
    }
    BuildStockPacketTable(s);
    e->nWorkers = workers;
    e->bCutCount = 1;
    e->dCutTotal = 0;
}

// Records a tool span of tile t on one board and chains the tile, as the rasteriser's callback does.
void AddSpan(SLbass* s, int32_t t, uint8_t board, int32_t z0, int32_t z1, int32_t w0, int32_t w1,
             uint8_t side) {
    SLbassExt* e = s->pExt;
    tagNrm8x2s rec{};
    rec.aux = static_cast<uint8_t>(board | side);
    rec.colL = rec.colU = 9;
    BassPacketList* x = BassTileRecords(e, t, 128);
    BassPacketList* y = BassTileRecords(e, t, 0);
    if (x->records.empty() && y->records.empty()) BassChainTile(e, t);
    e->pTileRecords->AddSpan(t, z0, w0, rec, z1, w1, rec);
}

void AddFull(SLbass* s, int32_t t, int32_t z0, int32_t z1) {
    for (uint8_t board : {cX, uint8_t(0)})
        for (int32_t w : {0, 1024})
            AddSpan(s, t, board, z0, z1, w, w, cM);
}

// A varied cut over the first n tiles: full-width slots and sloped walls that only narrow the run.
void ChainCuts(SLbass* s, int32_t n) {
    for (int32_t t = 1; t <= n; ++t) {
        const int32_t z0 = 100 + (t * 37) % 500;
        if (t % 3) {
            AddFull(s, t, z0, z0 + 150 + t);
        } else {
            // A tool at the plus edge, its wall sloping from 200 to 700 wide.
            for (uint8_t board : {cX, uint8_t(0)}) {
                AddSpan(s, t, board, z0, z0 + 300, 0, 0, 0);
                AddSpan(s, t, board, z0, z0 + 300, 200, 700, 0);
            }
        }
    }
}

class CloseTest : public ::testing::Test {
protected:
    void SetUp() override { BassThreadPool::Instance().Init(3); }
    void TearDown() override { BassThreadPool::Instance().Term(); }
};

void ExpectClosed(const SLbass* s) {
    const SLbassExt* e = s->pExt;
    EXPECT_EQ(e->nChainHead, -1);
    for (int32_t t = 1; t <= e->nTileCnt; ++t) {
        EXPECT_EQ((*e->pTileChain)[t], 0) << "tile " << t;
        EXPECT_TRUE(e->pTileRecords->xLists[e->pTileRecords->Slot(t)].records.empty()) << "tile " << t;
        EXPECT_TRUE(e->pTileRecords->yLists[e->pTileRecords->Slot(t)].records.empty()) << "tile " << t;
    }
}

TEST_F(CloseTest, AnEmptyChainClosesToZero) {
    StockPtr s;
    Form(s, 4);
    for (int kind : {2, 5}) {
        ASSERT_EQ(OpenBassOP(s, kind), 0);
        EXPECT_EQ(CloseBassOP(s), 0);
        EXPECT_EQ(s->pExt->nChgMinX, -1);
    }
    // A build opened and closed with nothing rasterised leaves every board empty.
    ASSERT_EQ(OpenBassOP(s, 1), 0);
    EXPECT_EQ(CloseBassOP(s), 0);
    EXPECT_EQ(OpenBassOP(s, 3), -1);
    EXPECT_EQ(OpenBassOP(nullptr, 2), -1);
    EXPECT_EQ(CloseBassOP(nullptr), -1);
}

TEST_F(CloseTest, SerialAndParallelClosesGiveIdenticalBoards) {
    StockPtr serial, parallel;
    Form(serial, 0);
    Form(parallel, 4);
    for (SLbass* s : {serial.p, parallel.p}) {
        ASSERT_EQ(OpenBassOP(s, 2), 0);
        ChainCuts(s, 57);
        EXPECT_EQ(CloseBassOP(s), 57);
        ExpectClosed(s);
    }
    EXPECT_TRUE(SameBoards(serial, parallel));
    const SLbassExt* a = serial->pExt;
    const SLbassExt* b = parallel->pExt;
    EXPECT_EQ(a->nChgMinX, 0);
    EXPECT_EQ(a->nChgMaxX, a->nTileCntX - 1);
    EXPECT_EQ(a->nChgMaxY, 56 / a->nTileCntX);
    EXPECT_EQ(b->nChgMinX, a->nChgMinX);
    EXPECT_EQ(b->nChgMinY, a->nChgMinY);
    EXPECT_EQ(b->nChgMaxX, a->nChgMaxX);
    EXPECT_EQ(b->nChgMaxY, a->nChgMaxY);
    bool partial = false; // the sloped walls narrowed the runs, not only split them
    for (const BassBar& bar : a->pBoards->xBoards[3])
        partial = partial || (BarWidth(bar) > 0 && BarWidth(bar) < 1024);
    EXPECT_TRUE(partial);
    EXPECT_GT(a->dCutTotal, 0.0);
    EXPECT_NEAR(b->dCutTotal, a->dCutTotal, 1e-9 * a->dCutTotal);
    for (int32_t t = 1; t <= a->nTileCnt; ++t)
        EXPECT_EQ(BassTestTileState(a->pTileState, t), BassTestTileState(b->pTileState, t)) << "tile " << t;
}

TEST_F(CloseTest, TheChainIsCutIntoOneSegmentPerWorkArea) {
    struct Case {
        int32_t tiles;
        std::vector<int32_t> perArea; // changed tiles of areas 0..3; -7: the area was not used
    };
    const Case cases[] = {
        {20, {-7, -7, -7, -7}}, // serial: no area counts
        {21, {6, 6, 6, 3}},
        {24, {6, 6, 6, 6}},
        {22, {6, 6, 6, 4}},
    };
    for (const Case& c : cases) {
        StockPtr s;
        Form(s, 4);
        for (int k = 0; k < 4; ++k)
            s->pExt->pWork[k].changedTiles = -7;
        ASSERT_EQ(OpenBassOP(s, 2), 0);
        for (int32_t t = 1; t <= c.tiles; ++t)
            AddFull(s, t, 400, 600);
        EXPECT_EQ(CloseBassOP(s), c.tiles);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(s->pExt->pWork[k].changedTiles, c.perArea[static_cast<size_t>(k)])
                << c.tiles << " tiles, area " << k;
        ExpectClosed(s);
    }
}

TEST_F(CloseTest, AFailingMergeFailsTheCloseButTheOtherTilesAreCut) {
    for (int32_t workers : {0, 4}) {
        StockPtr s;
        Form(s, workers);
        SLbassExt* e = s->pExt;
        e->pBoards->xBoards[12] = {Bar(0, 1024, cX | cU), Bar(900, 1024, cX | cU | cL)}; // never closed
        ASSERT_EQ(OpenBassOP(s, 2), 0);
        for (int32_t t = 1; t <= 30; ++t)
            AddFull(s, t, 400, 600);
        EXPECT_EQ(CloseBassOP(s), -1) << workers << " workers";
        EXPECT_EQ(e->nOpStatus, -1);
        for (int32_t t = 1; t <= 30; ++t)
            EXPECT_EQ(BassTestTileState(e->pTileState, t), t != 12) << "tile " << t;
        ExpectClosed(s);
        // The next operation starts afresh.
        ASSERT_EQ(OpenBassOP(s, 2), 0);
        AddFull(s, 40, 100, 200);
        EXPECT_EQ(CloseBassOP(s), 1);
    }
}

TEST_F(CloseTest, WithoutPoolWorkersTheCloseRunsOnTheCallingThread) {
    BassThreadPool::Instance().Term();
    StockPtr s;
    Form(s, 4);
    ASSERT_EQ(OpenBassOP(s, 2), 0);
    for (int32_t t = 1; t <= 30; ++t)
        AddFull(s, t, 400, 600);
    EXPECT_EQ(CloseBassOP(s), 30);
    ExpectClosed(s);
}

TEST_F(CloseTest, CutAmountsAccumulateOnlyWhileCounting) {
    for (int32_t workers : {0, 4}) {
        StockPtr s;
        Form(s, workers);
        s->pExt->bCutCount = 0;
        ASSERT_EQ(OpenBassOP(s, 2), 0);
        for (int32_t t = 1; t <= 25; ++t)
            AddFull(s, t, 400, 600);
        EXPECT_EQ(CloseBassOP(s), 25);
        EXPECT_EQ(s->pExt->dCutTotal, 0.0);
        s->pExt->bCutCount = 1;
        ASSERT_EQ(OpenBassOP(s, 2), 0);
        for (int32_t t = 1; t <= 25; ++t)
            AddFull(s, t, 100, 200);
        EXPECT_EQ(CloseBassOP(s), 25);
        EXPECT_DOUBLE_EQ(s->pExt->dCutTotal, 25 * 2 * 100.0 * 1024);
    }
}

TEST_F(CloseTest, AFeatureSearchTestsEveryTileAndRemovesNothing) {
    for (int32_t workers : {0, 4}) {
        StockPtr s;
        Form(s, workers);
        SLbassExt* e = s->pExt;
        FakeRecorder rec;
        rec.picks = {{5, Bar(500, 1024, cX | cU | cL), 0, 1, false}, {30, Bar(500, 1024, cU | cL), 0, 2, false}};
        e->pFeaturePick = &rec;
        ASSERT_EQ(OpenBassOP(s, 5), 0);
        for (int32_t t = 1; t <= 25; ++t)
            AddFull(s, t, 400, 600); // more tiles than the parallel threshold: still tested serially
        EXPECT_EQ(CloseBassOP(s), 0);
        e->pFeaturePick = nullptr;
        EXPECT_EQ(e->nOpStatus, 1) << "a hit is not an error";
        EXPECT_TRUE(rec.picks[0].hit);
        EXPECT_FALSE(rec.picks[1].hit);
        EXPECT_EQ(e->nChgMinX, -1);
        EXPECT_EQ(e->pBoards->xBoards[5].size(), 2u);
        ExpectClosed(s);
    }
}

} // namespace
