// The asynchronous subtraction pipeline end to end: tool facet sets pushed through
// the worker pool and merged into the boards in ticket order.
#include "cutsolid/stock/basssubtract.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <future>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slprimitives.h"
#include "cutsolid/stock/bassthreadpool.h"
#include "bench/cutsolid/stockpaths.h"
#include "stockfixtures.h"

namespace {

using namespace std::chrono_literals;
using stocktest::Bar;
using stocktest::SameBoards;

struct PipelineFacetsPtr {
    tagfacets* p;
    explicit PipelineFacetsPtr(tagfacets* f) : p(f) {}
    ~PipelineFacetsPtr() { slDestroyFacets(p); }
    operator tagfacets*() const { return p; }
    tagfacets* release() {
        tagfacets* f = p;
        p = nullptr;
        return f;
    }
};

tagSLm4x4s Move(double x, double y, double z) {
    tagSLm4x4s m;
    slM4x4pReset(&m);
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

// A tool whose box's lower corner sits at the origin.
tagfacets* ToolAtOrigin(tagfacets* f, long colour) {
    qxpos lo, hi;
    slGetMinMaxFacets(&lo, &hi, f);
    slTransFacets(f, {-lo.x, -lo.y, -lo.z});
    slChangeColorFacets(f, colour);
    return f;
}

// A box tool of the given size whose lower corner sits at the origin.
tagfacets* BoxTool(double sx, double sy, double sz, long colour) {
    return ToolAtOrigin(slBoxFacets(sx, sy, sz), colour);
}

// A 20 x 20 x 10 block of material on tiles of 0.5.
std::unique_ptr<stocktest::StockPtr> BlockStock() {
    auto s = std::make_unique<stocktest::StockPtr>();
    qxpos lo{0, 0, 0}, hi{20, 20, 10}, origin{0, 0, 0};
    double pitch = 0.5;
    EXPECT_EQ(slSpecFormBass(*s, &lo, &hi, &origin, &pitch), 0);
    stocktest::FillBox(*s, {0, 0, 0}, {20, 20, 10});
    slBassSubtractInit(*s);
    return s;
}

// Tool position of move i of a wavy sweep across the block, the tool 2 deep.
tagSLm4x4s SweepMove(int i) {
    return Move(1.0 + i * 0.15, 6.0 + 4.0 * std::sin(i * 0.12), 8.0 - 0.01 * i);
}

// A count of the stock's pipeline summed over its workers (the pool idle): by default the deferred
// merges divided over several workers.
int64_t PipelineDividedMerges(SLbass* s, int64_t BassPacket::*count = &BassPacket::dividedMerges) {
    const BassSubtract* sub = s->pExt->pSubtract;
    int64_t n = 0;
    for (int32_t i = 0; sub && i < sub->PacketCount(); ++i)
        n += (*sub->packets[static_cast<size_t>(i)]).*count;
    return n;
}

class PipelineCutTest : public ::testing::Test {
protected:
    void TearDown() override { slBassThreadPoolTerm(); }
};

TEST_F(PipelineCutTest, SweepGivesTheSameBoardsWithOneAndEightWorkersAsMoveByMoveAndSingleCalls) {
    PipelineFacetsPtr tool(BoxTool(4, 4, 3, 2));
    auto sweep = [&](long workers, bool sync) {
        slBassThreadPoolInit(workers);
        auto s = BlockStock();
        int32_t status = 0;
        for (int i = 0; i < 100; ++i) {
            const tagSLm4x4s m = SweepMove(i);
            if (sync)
                status = std::max(status, slBassSubtractSync(*s, tool, &m));
            else
                slBassSubtractPush(*s, tool, &m, nullptr);
        }
        if (!sync) status = slBassSubtractGetResult(s->p);
        EXPECT_EQ(status, 1) << workers << " workers";
        slBassThreadPoolTerm();
        return s;
    };
    const auto reference = sweep(1, true);
    const auto one = sweep(1, false);
    const auto eight = sweep(8, false);
    EXPECT_TRUE(SameBoards(*reference, *one));
    EXPECT_TRUE(SameBoards(*reference, *eight));
    // The single-call subtraction, rasterising on its own thread (no shading threads) and
    // with the shading threads, cuts the same.
    struct Single {
        long workers;
        int32_t shadeThreads;
    };
    for (const Single c : {Single{1, 0}, Single{8, 0}, Single{1, 3}, Single{8, 3}}) {
        slBassThreadPoolInit(c.workers);
        auto single = BlockStock();
        (*single)->pExt->nWorkers1 = c.shadeThreads;
        for (int i = 0; i < 100; ++i) {
            const tagSLm4x4s m = SweepMove(i);
            ASSERT_GE(slSubtBass(*single, tool, &m), 0) << i;
        }
        slBassThreadPoolTerm();
        EXPECT_TRUE(SameBoards(*reference, *single))
            << c.workers << " workers, " << c.shadeThreads << " shading threads";
    }

    auto fresh = BlockStock();
    const double before = slVolumeBass(*fresh);
    const double after = slVolumeBass(*eight);
    EXPECT_LT(after, before - 100.0); // the sweep removes about 15 x 4 x 2
    EXPECT_GE((*eight)->pExt->nChgMinX, 0);
}

// A ball lowered into the block's top takes out the cap below the top, h deep: pi h^2 (3r - h) / 3. Its
// lower half faces down, so each column is cut from the ball's lower surface to its upper one; deeper
// than the radius, the cap reaches into the upper half too.
// With no pool running, a cut pushed in any of the three ways is made on the caller's thread before
// the push returns, and the sweep leaves the boards one worker leaves.
TEST_F(PipelineCutTest, WithoutAPoolTheCallerCutsWhatOneWorkerCuts) {
    PipelineFacetsPtr tool(BoxTool(4, 4, 3, 2));
    auto sweep = [&](const char* what) {
        auto s = BlockStock();
        int32_t status = 0;
        stocktest::ReturnsWithin(60s, what, [&] {
            for (int i = 0; i < 60; ++i) {
                const tagSLm4x4s m = SweepMove(i);
                switch (i % 3) {
                case 0:
                    slBassSubtractPush(*s, tool, &m, nullptr);
                    break;
                case 1:
                    status = std::max(status, slBassSubtractSync(*s, tool, &m));
                    break;
                default: {
                    // The facet set built on the pool after the ticket is drawn, as the milling cuts do.
                    const std::uint64_t ticket = slBassThreadPoolPushSerialTarget();
                    SLbass* stock = *s;
                    tagfacets* f = tool;
                    slBassSubtractPush(*s, [stock, f, m, ticket](long) {
                        slBassSubtractPush(stock, ticket, slCopyFacets(f), &m, nullptr);
                    });
                }
                }
            }
            status = std::max(status, slBassSubtractGetResult(s->p));
            slBassThreadPoolWait();
        });
        EXPECT_EQ(status, 1) << what;
        return s;
    };
    slBassThreadPoolInit(1);
    const auto reference = sweep("one worker");
    slBassThreadPoolTerm();
    const auto alone = sweep("cuts without a pool");
    EXPECT_TRUE(SameBoards(*reference, *alone));
    auto fresh = BlockStock();
    EXPECT_LT(slVolumeBass(*alone), slVolumeBass(*fresh) - 100.0);
}

TEST_F(PipelineCutTest, BallRemovesTheCapBelowTheTop) {
    const double r = 3;
    PipelineFacetsPtr tool(ToolAtOrigin(slSphereFacets(r), 2));
    slBassThreadPoolInit(1);
    for (double h : {1.0, 2.0, 4.0}) {
        auto s = BlockStock();
        slBassSubtractCutVolumeInit(*s);
        const tagSLm4x4s m = Move(7, 7, 10 - h);
        slBassSubtractPush(*s, tool, &m, nullptr);
        EXPECT_EQ(slBassSubtractGetResult(s->p), 1) << h;
        const double cap = std::acos(-1.0) * h * h * (3 * r - h) / 3;
        // Columns of 0.5 sample the ball's outline: within a few percent of the cap.
        EXPECT_NEAR(slBassSubtractCutVolumeTerm(*s), cap, 0.03 * cap) << h;
    }
    slBassThreadPoolTerm();
}

// Moves alternating between two bands far apart merge side by side (they share no region), and
// moves near the block's sides fix wall normals across the row ends: boards, removed volume and
// changed tile range match what the pipeline cut when merges waited for every earlier move. A ball:
// the normals of its sloped walls are fixed up across tile edges.
TEST_F(PipelineCutTest, MovesInDisjointRegionsMergeSideBySideWithTheSameResult) {
    PipelineFacetsPtr tool(ToolAtOrigin(slSphereFacets(3), 2));
    auto move = [](int i) {
        const double x = i % 4 < 2 ? 0.25 + i * 0.09 : 19.75 - i * 0.09;
        return Move(x - 1.5, i % 2 == 0 ? 1.0 : 15.5, 8.0 - 0.01 * i);
    };
    constexpr uint64_t kRecordedHash = 15460373187969976363ull;
    constexpr double kRecordedRemoved = 419.93144047524316;
    for (long workers : {1L, 2L, 8L}) {
        slBassThreadPoolInit(workers);
        auto s = BlockStock();
        slBassSubtractCutVolumeInit(*s);
        for (int i = 0; i < 120; ++i) {
            const tagSLm4x4s m = move(i);
            slBassSubtractPush(*s, tool, &m, nullptr);
        }
        EXPECT_EQ(slBassSubtractGetResult(s->p), 1) << workers << " workers";
        EXPECT_EQ(slBassSubtractCutVolumeTerm(*s), kRecordedRemoved) << workers << " workers";
        slBassThreadPoolTerm();
        EXPECT_EQ(stockbench::BoardHash(*s), kRecordedHash) << workers << " workers";
        const SLbassExt* e = (*s)->pExt;
        EXPECT_EQ(std::vector<int32_t>({e->nChgMinX, e->nChgMinY, e->nChgMaxX, e->nChgMaxY}),
                  std::vector<int32_t>({0, 2, 40, 40}));
    }
}

// Blocks of hundreds of cut tiles merge in parts on several workers, some taken up by workers in the
// middle of a block's shading: every part's removed volume, changed range and neighbour fixes reach the
// subtraction before it finishes, whichever part ends last and wherever it ran.
TEST_F(PipelineCutTest, BlocksMergedInPartsKeepEveryPartsResults) {
    PipelineFacetsPtr tool(ToolAtOrigin(slSphereFacets(4), 2));
    int64_t divided = 0, whileShading = 0;
    auto cut = [&](long workers, double& removed) {
        slBassThreadPoolInit(workers);
        auto s = std::make_unique<stocktest::StockPtr>();
        qxpos lo{0, 0, 0}, hi{12, 12, 6}, origin{0, 0, 0};
        double pitch = 0.1; // 120 x 120 tiles: the tool's window takes blocks of 32 x 32
        EXPECT_EQ(slSpecFormBass(*s, &lo, &hi, &origin, &pitch), 0);
        stocktest::FillBox(*s, {0, 0, 0}, {12, 12, 6});
        slBassSubtractInit(*s);
        slBassSubtractCutVolumeInit(*s);
        for (int i = 0; i < 24; ++i) {
            const tagSLm4x4s m = Move(0.5 + 0.15 * i, 2.0 + 0.1 * (i % 5), 3.0 - 0.02 * i);
            slBassSubtractPush(*s, tool, &m, nullptr);
        }
        EXPECT_EQ(slBassSubtractGetResult(s->p), 1) << workers << " workers";
        removed = slBassSubtractCutVolumeTerm(*s);
        slBassThreadPoolTerm();
        divided += PipelineDividedMerges(*s);
        whileShading += PipelineDividedMerges(*s, &BassPacket::partsWhileShading);
        return s;
    };
    double serialRemoved = 0;
    const auto serial = cut(1, serialRemoved);
    ASSERT_GT(serialRemoved, 0.0);
    EXPECT_EQ(divided, 0); // one worker merges every block whole
    // Merges are divided only while they head the move order, and a part is taken up by a worker in
    // the middle of a shading only when one is shading then, which both depend on timing: more rounds
    // until some were.
    for (int round = 0; round < 2 || ((divided == 0 || whileShading == 0) && round < 8); ++round) {
        double removed = 0;
        const auto parallel = cut(8, removed);
        EXPECT_EQ(removed, serialRemoved) << "round " << round;
        EXPECT_TRUE(SameBoards(*serial, *parallel)) << "round " << round;
        const SLbassExt *a = (*serial)->pExt, *b = (*parallel)->pExt;
        EXPECT_EQ(std::vector<int32_t>({a->nChgMinX, a->nChgMinY, a->nChgMaxX, a->nChgMaxY}),
                  std::vector<int32_t>({b->nChgMinX, b->nChgMinY, b->nChgMaxX, b->nChgMaxY}));
    }
    EXPECT_GT(divided, 0);
    EXPECT_GT(whileShading, 0);
}

// A flat tool sweeping at one depth: with several workers a move is shaded beside the moves before
// it, whose forecasts (their flat runs over whole tiles) come in meanwhile, and the tiles they say it
// cannot change are left out during its shading and after it (what those were given dropped). Boards,
// removed volume and changed range match one worker's, which never leaves a tile out that way.
TEST_F(PipelineCutTest, TilesLeftOutDuringTheShadingByForecastsCutAsWithOneWorker) {
    PipelineFacetsPtr tool(BoxTool(3, 3, 3, 2));
    auto move = [](int i) { return Move(1.0 + i * 0.08, 6.0 + 4.0 * std::sin(i * 0.06), 8.0); };
    int64_t leftAfter = 0;
    auto cut = [&](long workers, double& removed) {
        slBassThreadPoolInit(workers);
        auto s = BlockStock();
        slBassSubtractCutVolumeInit(*s);
        for (int i = 0; i < 200; ++i) {
            const tagSLm4x4s m = move(i);
            slBassSubtractPush(*s, tool, &m, nullptr);
        }
        EXPECT_EQ(slBassSubtractGetResult(s->p), 1) << workers << " workers";
        removed = slBassSubtractCutVolumeTerm(*s);
        slBassThreadPoolTerm();
        leftAfter += PipelineDividedMerges(*s, &BassPacket::tilesLeftAfter);
        return s;
    };
    double serialRemoved = 0;
    const auto serial = cut(1, serialRemoved);
    ASSERT_GT(serialRemoved, 0.0);
    EXPECT_EQ(leftAfter, 0);
    // Whether a forecast comes in while a later move is shaded depends on timing (on a single core a
    // block's shading is seldom cut short by another worker's conversion): more rounds until some did.
    for (int round = 0; round < 2 || (leftAfter == 0 && round < 12); ++round) {
        double removed = 0;
        const auto parallel = cut(8, removed);
        EXPECT_EQ(removed, serialRemoved) << "round " << round;
        EXPECT_TRUE(SameBoards(*serial, *parallel)) << "round " << round;
        const SLbassExt *a = (*serial)->pExt, *b = (*parallel)->pExt;
        EXPECT_EQ(std::vector<int32_t>({a->nChgMinX, a->nChgMinY, a->nChgMaxX, a->nChgMaxY}),
                  std::vector<int32_t>({b->nChgMinX, b->nChgMinY, b->nChgMaxX, b->nChgMaxY}));
    }
    if (leftAfter == 0) GTEST_SKIP() << "no forecast came in during a shading: the workers did not run side by side";
}

// A forecast that comes in while a block is shaded narrows the block's mask: its tile is no longer
// wanted, what it was given is dropped, and the tile is listed as not read exact. When the forecast
// does not come true, the check at the merge finds the tile cuttable (the block is shaded again).
TEST_F(PipelineCutTest, ForecastTakenDuringTheShadingLeavesItsTileToTheMergesCheck) {
    slBassThreadPoolInit(2);
    auto s = BlockStock();
    BassSubtract* sub = (*s)->pExt->pSubtract;
    const SLbassExt& e = *(*s)->pExt;
    SubtractWorkingTile block;
    block.first = {4, 4};
    block.end = {12, 12};
    block.ticket = 5;
    const int32_t w = block.Width(), n = w * block.Height();
    const auto top = static_cast<int32_t>(sub->topX[static_cast<size_t>(BassTileNo(e, 4, 4))].load() & kBassZMask);
    ASSERT_GT(top, 10);
    const int32_t low = top - 10; // the tool reaches 10 levels into the block: every tile cuttable
    block.low.assign(static_cast<size_t>(n), low);
    block.wanted.assign(static_cast<size_t>(n), 1);
    block.epoch = BassBoardsEpoch();
    // Local tiles 1 (column 4, row 4) and 10 (column 5, row 5) were shaded; tile 10's boards are
    // forecast cut down to level 0 in colour 2 by ticket 3, as though it had been converted meanwhile.
    block.tiles = {1, 10};
    const auto g = static_cast<size_t>(BassTileNo(e, 5, 5));
    const BassTopForecast wrong = BassMakeForecast(kBassTopClosed | kBassTopFaced | (2u << kBassTopColourShift), 3);
    sub->forecastX[g].store(wrong);
    sub->forecastY[g].store(wrong);
    ASSERT_TRUE(sub->NarrowMask(block, 2, block.ticket));
    EXPECT_TRUE(block.masked);
    std::vector<uint8_t> wanted(static_cast<size_t>(n), 1);
    wanted[9] = 0;
    EXPECT_EQ(block.wanted, wanted);
    ASSERT_EQ(block.wantedSum.size(), static_cast<size_t>((w + 1) * (block.Height() + 1)));
    EXPECT_EQ(block.wantedSum.back(), n - 1);
    EXPECT_EQ(block.unread, (std::vector<std::pair<uint32_t, uint32_t>>{{static_cast<uint32_t>(g), 9u}}));
    // Another colour is cut by the forecast top: nothing more is left out for it.
    EXPECT_FALSE(sub->NarrowMask(block, 3, block.ticket));
    // A forecast by the block's own or a later subtraction is not taken.
    SubtractWorkingTile early = block;
    early.wanted.assign(static_cast<size_t>(n), 1);
    early.ticket = 3;
    EXPECT_FALSE(sub->NarrowMask(early, 2, early.ticket));
    // After the shading: tile 10 is dropped, and so is tile 19 (column 6, row 6), shaded before its
    // forecast came in.
    block.tiles = {1, 10, 19};
    const auto g19 = static_cast<size_t>(BassTileNo(e, 6, 6));
    sub->forecastX[g19].store(wrong);
    sub->forecastY[g19].store(wrong);
    BassPacket& packet = sub->Packet(0);
    sub->LeaveOutForecast(packet, block, 2, block.ticket);
    EXPECT_EQ(block.tiles, std::vector<int32_t>({1}));
    EXPECT_EQ(packet.tilesLeftAfter, 2);
    wanted[18] = 0;
    EXPECT_EQ(block.wanted, wanted);
    EXPECT_EQ(block.wantedSum.back(), n - 2);
    EXPECT_EQ(block.unread, (std::vector<std::pair<uint32_t, uint32_t>>{{static_cast<uint32_t>(g), 9u},
                                                                        {static_cast<uint32_t>(g19), 18u}}));
    // The boards were never cut: the merge's check of the tiles left out finds them cuttable.
    EXPECT_FALSE(sub->LeftOutStillUncut(2, block));
    sub->forecastX[g].store(0), sub->forecastY[g].store(0);
    sub->forecastX[g19].store(0), sub->forecastY[g19].store(0);
}

// Moves that overlap almost wholly, in tools of alternating colours (the last move over a floor
// gives it its colour, so the boards show the order of every pair of moves), with windows of blocks
// of 16 tiles whose merges wait for each other region by region (and are divided over the
// workers when they head the move order): with 2 and 8 workers every tile ends as when each move
// waited for the one before, and the swapped order is told apart.
TEST_F(PipelineCutTest, OverlappingMovesMergeEveryTileInMoveOrder) {
    PipelineFacetsPtr ball(ToolAtOrigin(slSphereFacets(2), 2)), box(BoxTool(3, 3, 3, 3)), tall(BoxTool(2, 4, 3, 4));
    tagfacets* tools[3] = {ball, box, tall};
    auto move = [](int i) { return Move(1.0 + i * 0.09, 5.0 + 3.0 * std::sin(i * 0.05), 7.5 - 0.004 * i); };
    int64_t divided = 0;
    auto cut = [&](long workers, bool sync, bool swapped) {
        slBassThreadPoolInit(workers);
        auto s = std::make_unique<stocktest::StockPtr>();
        qxpos lo{0, 0, 0}, hi{20, 20, 10}, origin{0, 0, 0};
        double pitch = 0.2; // 100 x 100 tiles: a move's window takes blocks of 16
        EXPECT_EQ(slSpecFormBass(*s, &lo, &hi, &origin, &pitch), 0);
        stocktest::FillBox(*s, {0, 0, 0}, {20, 20, 10});
        slBassSubtractInit(*s);
        for (int i = 0; i < 180; ++i) {
            const int k = swapped ? i ^ 1 : i; // swapped: every pair of moves in the other order
            const tagSLm4x4s m = move(k);
            if (sync)
                EXPECT_GE(slBassSubtractSync(*s, tools[k % 3], &m), 0) << k;
            else
                slBassSubtractPush(*s, tools[k % 3], &m, nullptr);
        }
        EXPECT_EQ(slBassSubtractGetResult(s->p), 1) << workers << " workers";
        slBassThreadPoolTerm();
        divided += PipelineDividedMerges(*s);
        return s;
    };
    const auto reference = cut(1, true, false);
    ASSERT_FALSE(SameBoards(*reference, *cut(1, true, true)));
    for (long workers : {2L, 8L, 8L, 8L})
        EXPECT_TRUE(SameBoards(*reference, *cut(workers, false, false))) << workers << " workers";
    for (int round = 0; divided == 0 && round < 4; ++round)
        EXPECT_TRUE(SameBoards(*reference, *cut(8, false, false))) << "extra round " << round;
    EXPECT_GT(divided, 0);
}

// Every third move lies beside the material, where its window has no board to merge, yet its
// window shares regions with the moves that cut: it takes its turn there without holding up or
// overtaking the others, and the boards are those of the moves one after another.
TEST_F(PipelineCutTest, MovesWithNothingToMergeTakeTheirTurnAmongOverlappingCuts) {
    PipelineFacetsPtr box(BoxTool(3, 3, 3, 3)), tall(BoxTool(2, 4, 3, 4));
    auto move = [](int i) {
        const double y = 5.0 + 0.1 * i;
        return i % 3 == 2 ? Move(11.2, y, 7.5) : Move(8.0 + 0.05 * (i % 7), y, 7.5 - 0.01 * i);
    };
    auto cut = [&](long workers, bool sync) {
        slBassThreadPoolInit(workers);
        auto s = std::make_unique<stocktest::StockPtr>();
        qxpos lo{0, 0, 0}, hi{20, 20, 10}, origin{0, 0, 0};
        double pitch = 0.2;
        EXPECT_EQ(slSpecFormBass(*s, &lo, &hi, &origin, &pitch), 0);
        stocktest::FillBox(*s, {0, 0, 0}, {10, 20, 10}); // no boards from x 10 on
        slBassSubtractInit(*s);
        for (int i = 0; i < 90; ++i) {
            const tagSLm4x4s m = move(i);
            tagfacets* tool = i % 2 ? box : tall;
            if (sync)
                EXPECT_GE(slBassSubtractSync(*s, tool, &m), 0) << i;
            else
                slBassSubtractPush(*s, tool, &m, nullptr);
        }
        EXPECT_EQ(slBassSubtractGetResult(s->p), 1) << workers << " workers";
        slBassThreadPoolTerm();
        return s;
    };
    const auto reference = cut(1, true);
    for (long workers : {8L, 8L, 8L})
        EXPECT_TRUE(SameBoards(*reference, *cut(workers, false))) << workers << " workers";
}

TEST(MergeRegions, CoverTheTilesAndTheirNeighboursAndWholeRowsAtTheSides) {
    struct Case {
        tagSLintpos first, end;
        BassRegionRect want;
    };
    // 40 x 24 tiles: 5 x 3 regions of 8.
    for (const Case& c : {Case{{8, 8}, {16, 16}, {0, 3, 0, 3}}, Case{{9, 9}, {15, 15}, {1, 2, 1, 2}},
                          Case{{1, 0}, {7, 5}, {0, 1, 0, 1}}, Case{{0, 9}, {4, 12}, {0, 5, 1, 2}},
                          Case{{30, 20}, {40, 24}, {0, 5, 2, 3}}}) {
        const BassRegionRect r = BassMergeRegions(40, 24, c.first, c.end);
        EXPECT_EQ(std::vector<int32_t>({r.x0, r.x1, r.y0, r.y1}),
                  std::vector<int32_t>({c.want.x0, c.want.x1, c.want.y0, c.want.y1}))
            << c.first.x << "," << c.first.y << " - " << c.end.x << "," << c.end.y;
    }
}

TEST_F(PipelineCutTest, LaterSubtractionShadedFirstStillMergesAfterTheEarlierOne) {
    const tagSLm4x4s atA = Move(4, 4, 8), atB = Move(6, 5, 8);
    PipelineFacetsPtr toolA(BoxTool(6, 6, 3, 2)), toolB(BoxTool(6, 6, 3, 3));
    slBassThreadPoolInit(4);
    auto inOrder = [&](tagfacets* first, const tagSLm4x4s& m1, tagfacets* second, const tagSLm4x4s& m2) {
        auto s = BlockStock();
        EXPECT_EQ(slBassSubtractSync(*s, first, &m1), 1);
        EXPECT_EQ(slBassSubtractSync(*s, second, &m2), 1);
        return s;
    };
    const auto aThenB = inOrder(toolA, atA, toolB, atB);
    const auto bThenA = inOrder(toolB, atB, toolA, atA);
    // The order shows in the boards (colours of the shared floor), so the check below can fail.
    ASSERT_FALSE(SameBoards(*aThenB, *bThenA));

    auto s = BlockStock();
    auto untouched = BlockStock();
    BassSubtractResult* slotA = slBassSubtractCreateResult();
    BassSubtractResult* slotB = slBassSubtractCreateResult();
    const std::uint64_t ticketA = slBassThreadPoolPushSerialTarget();
    const std::uint64_t ticketB = slBassThreadPoolPushSerialTarget();
    slBassSubtractPush(*s, ticketB, slCopyFacets(toolB), &atB, slotB);
    slBassThreadPoolWait(); // B is shaded; its merges wait for A's ticket
    EXPECT_TRUE(SameBoards(*s, *untouched));
    slBassSubtractPush(*s, ticketA, slCopyFacets(toolA), &atA, slotA);
    EXPECT_EQ(slBassSubtractGetResult(*slotB), 1);
    EXPECT_EQ(slotA->status, 1);
    EXPECT_TRUE(SameBoards(*s, *aThenB));
    slBassSubtractDestroyResult(slotA);
    slBassSubtractDestroyResult(slotB);
}

TEST_F(PipelineCutTest, ToolOutsideTheStockOrEmptyChangesNothingAndHoldsUpNothing) {
    slBassThreadPoolInit(2);
    auto s = BlockStock();
    auto untouched = BlockStock();
    PipelineFacetsPtr tool(BoxTool(2, 2, 2, 2));
    const tagSLm4x4s far = Move(50, 50, 2), near = Move(3, 3, 9);
    EXPECT_EQ(slBassSubtractSync(*s, tool, &far), 0);
    PipelineFacetsPtr empty(slCreateFacets(0));
    EXPECT_EQ(slBassSubtractSync(*s, empty, &near), 0);
    EXPECT_TRUE(SameBoards(*s, *untouched));
    EXPECT_EQ(slBassSubtractSync(*s, tool, &near), 1);
    EXPECT_EQ(slBassSubtractGetResult(s->p), 1);
}

TEST_F(PipelineCutTest, TicketedPushWithoutPipelineOrFacetsRetiresItsTicket) {
    slBassThreadPoolInit(2);
    stocktest::StockPtr bare; // no pipeline
    auto s = BlockStock();
    PipelineFacetsPtr tool(BoxTool(2, 2, 2, 2));
    slBassSubtractPush(bare, slBassThreadPoolPushSerialTarget(), tool, nullptr, nullptr);
    slBassSubtractPush(nullptr, slBassThreadPoolPushSerialTarget(), tool, nullptr, nullptr);
    slBassSubtractPush(*s, slBassThreadPoolPushSerialTarget(), nullptr, nullptr, nullptr);
    std::promise<void> ran;
    auto later = ran.get_future();
    slBassThreadPoolPushSerial([&](long) { ran.set_value(); });
    ASSERT_EQ(later.wait_for(5s), std::future_status::ready) << "a ticket was left outstanding";
    // The facet set stayed with the caller (freed by its owner here).
    EXPECT_EQ(slGetFacetsCount(tool), 12);
}

TEST_F(PipelineCutTest, BrokenBoardErrorReachesTheSlotAndIsReadOnceAsLastError) {
    slBassThreadPoolInit(3);
    auto s = BlockStock();
    SLbassExt* e = (*s)->pExt;
    // A run that never closes on the tile under the tool.
    const int32_t t = BassTileNo(*e, 10, 10);
    e->pBoards->xBoards[static_cast<size_t>(t)] = {Bar(10, 1024, BassAux::XBoard | BassAux::Up)};
    e->pBoards->xBoards[static_cast<size_t>(t)].push_back(Bar(2000000, 1024, BassAux::XBoard | BassAux::Up));
    slBassSubtractInit(*s);
    PipelineFacetsPtr tool(BoxTool(2, 2, 3, 2));
    BassSubtractResult* slot = slBassSubtractCreateResult();
    const tagSLm4x4s over = Move(4.5, 4.5, 8), elsewhere = Move(14, 14, 8);
    slBassSubtractPush(*s, tool, &over, slot);
    EXPECT_EQ(slBassSubtractSync(*s, tool, &elsewhere), 1);
    EXPECT_EQ(slBassSubtractGetResult(*slot), -1);
    // The stock's status keeps the error over the later success until it is read.
    EXPECT_EQ(slBassSubtractGetResult(s->p), -1);
    EXPECT_EQ(slBassSubtractGetLastError(*s), -1);
    EXPECT_EQ(slBassSubtractGetLastError(*s), 0);
    EXPECT_EQ(slBassSubtractGetResult(s->p), 0);
    slBassSubtractDestroyResult(slot);
}

TEST_F(PipelineCutTest, PoolRestartedWithMoreWorkersGetsARecordPerWorker) {
    slBassThreadPoolInit(2);
    auto s = BlockStock();
    BassSubtract* p = (*s)->pExt->pSubtract;
    EXPECT_EQ(p->PacketCount(), 2);
    slBassThreadPoolInit(8);
    PipelineFacetsPtr tool(BoxTool(4, 4, 3, 2));
    for (int i = 0; i < 40; ++i) {
        const tagSLm4x4s m = SweepMove(i);
        slBassSubtractPush(*s, tool, &m, nullptr);
    }
    EXPECT_EQ(slBassSubtractGetResult(s->p), 1);
    EXPECT_EQ(p->PacketCount(), 8);
}

TEST_F(PipelineCutTest, ReinitialisingWaitsForTheRunningSubtractions) {
    slBassThreadPoolInit(4);
    auto s = BlockStock();
    PipelineFacetsPtr tool(BoxTool(4, 4, 3, 2));
    for (int i = 0; i < 30; ++i) {
        const tagSLm4x4s m = SweepMove(i);
        slBassSubtractPush(*s, tool, &m, nullptr);
    }
    // Freeing the old pipeline under its jobs would be a use after free here.
    slBassSubtractInit(*s);
    const tagSLm4x4s m = SweepMove(60);
    EXPECT_EQ(slBassSubtractSync(*s, tool, &m), 1);
}

TEST_F(PipelineCutTest, StockFormedAnewUnderAnOldPipelineIsRefused) {
    slBassThreadPoolInit(2);
    auto s = BlockStock();
    qxpos lo{0, 0, 0}, hi{30, 30, 10}, origin{0, 0, 0};
    double pitch = 0.5;
    ASSERT_EQ(slSpecFormBass(*s, &lo, &hi, &origin, &pitch), 0);
    PipelineFacetsPtr tool(BoxTool(2, 2, 2, 2));
    const tagSLm4x4s m = Move(25, 25, 8);
    EXPECT_EQ(slBassSubtractSync(*s, tool, &m), -11);
}

// The same tile count on a grid turned the other way (41 x 8 tiles, then 8 x 41): the old pipeline's
// regions are laid out for the old rows, and a cut high up the new grid went past them.
TEST_F(PipelineCutTest, StockFormedAnewWithTheSameTileCountIsRefused) {
    slBassThreadPoolInit(2);
    stocktest::StockPtr s;
    qxpos lo{0, 0, 0}, wide{20, 3.5, 10}, tall{3.5, 20, 10}, origin{0, 0, 0};
    double pitch = 0.5;
    ASSERT_EQ(slSpecFormBass(s, &lo, &wide, &origin, &pitch), 0);
    stocktest::FillBox(s, lo, wide);
    const int32_t tiles = s->pExt->nTileCnt;
    slBassSubtractInit(s);
    ASSERT_EQ(slSpecFormBass(s, &lo, &tall, &origin, &pitch), 0);
    ASSERT_EQ(s->pExt->nTileCnt, tiles);
    ASSERT_NE(s->pExt->nTileCntX, 41);
    stocktest::FillBox(s, lo, tall);
    const double before = slVolumeBass(s);
    PipelineFacetsPtr tool(BoxTool(2, 2, 2, 2));
    const tagSLm4x4s m = Move(1, 17, 8);
    EXPECT_EQ(slBassSubtractSync(s, tool, &m), -11);
    EXPECT_EQ(slVolumeBass(s), before);
    // A pipeline built for the new grid cuts it.
    slBassSubtractInit(s);
    EXPECT_EQ(slBassSubtractSync(s, tool, &m), 1);
    EXPECT_LT(slVolumeBass(s), before);
}

TEST_F(PipelineCutTest, CutVolumeMatchesTheVolumeLost) {
    slBassThreadPoolInit(4);
    auto s = BlockStock();
    const double before = slVolumeBass(*s);
    slBassSubtractCutVolumeInit(*s);
    PipelineFacetsPtr tool(BoxTool(4, 4, 3, 2));
    for (int i = 0; i < 20; ++i) {
        const tagSLm4x4s m = SweepMove(i);
        slBassSubtractPush(*s, tool, &m, nullptr);
    }
    EXPECT_EQ(slBassSubtractGetResult(s->p), 1);
    const double cut = slBassSubtractCutVolumeTerm(*s);
    EXPECT_GT(cut, 0.0);
    EXPECT_NEAR(cut, before - slVolumeBass(*s), 1e-6 * before);
}

TEST_F(PipelineCutTest, ThrowingStockTaskNeitherKillsItsWorkerNorHoldsThePipeline) {
    slBassThreadPoolInit(1);
    auto s = BlockStock();
    BassThreadPool::Instance().TakeFaults();
    slBassSubtractPush(*s, [](long) { throw std::runtime_error("task failure"); });
    slBassThreadPoolWait();
    EXPECT_EQ(BassThreadPool::Instance().TakeFaults(), 1u);
    // The failed task no longer counts as running: re-initialising returns.
    auto reinit = std::async(std::launch::async, [&] { slBassSubtractInit(*s); });
    ASSERT_EQ(reinit.wait_for(5s), std::future_status::ready);
    PipelineFacetsPtr tool(BoxTool(2, 2, 2, 2));
    const tagSLm4x4s m = Move(3, 3, 9);
    EXPECT_EQ(slBassSubtractSync(*s, tool, &m), 1); // the single worker still cuts
}

TEST_F(PipelineCutTest, TurnedStockTakesTheToolThroughItsInversePosture) {
    slBassThreadPoolInit(2);
    auto turned = BlockStock();
    ASSERT_EQ(slRotateBass(*turned, 0, 0, 1, 30.0), 0);
    ASSERT_EQ(slSetBassPosture(*turned), 0);
    ASSERT_GT(std::fabs((*turned)->dRotC), 1e-10);
    auto plain = BlockStock();
    auto naive = BlockStock();
    PipelineFacetsPtr tool(BoxTool(3, 3, 3, 2));
    const tagSLm4x4s m = Move(9, 4, 8);
    tagSLm4x4s placed;
    slM4x4pConcate(&placed, &m, &(*turned)->mPostureInv);
    EXPECT_EQ(slBassSubtractSync(*turned, tool, &m), 1);
    EXPECT_EQ(slBassSubtractSync(*plain, tool, &placed), 1);
    EXPECT_EQ(slBassSubtractSync(*naive, tool, &m), 1);
    EXPECT_TRUE(SameBoards(*turned, *plain));
    EXPECT_FALSE(SameBoards(*turned, *naive));
}

// The first of n values whose bits differ, n when none does. A NaN matches any NaN: which of two
// NaN operands a sum passes on is the compiler's choice of operand order.
template <class T> size_t FirstBitDifference(const T* a, const T* b, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (!(std::isnan(a[i]) && std::isnan(b[i])) && std::memcmp(&a[i], &b[i], sizeof(T)) != 0) return i;
    return n;
}

// Vertices and normals that a plain shift could get wrong against the full product: signed
// zeros, values the shift cancels exactly, overflow, infinities, NaN and a denormal normal; the
// set spans two storage blocks so that one block can hold a vertex that is not finite while the
// other has none.
TEST(ShiftOnlyPlacement, GivesTheFullProductAndExtentBitForBit) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    const long perBlock = kFacetsBlockValues / 9;
    struct Case {
        const char* name;
        double tx, ty, tz;
        bool badInSecondBlock;
        qxpos bad;
    };
    const Case cases[] = {
        {"finite", 1.25, -3.5, 0.75, false, {}},
        {"cancelling shift", -1.5, 2.0, -0.5, false, {}},
        {"infinite vertex", 0.3, 0.1, -7.0, true, {kInf, 1.0, 2.0}},
        {"NaN vertex", 1e-300, -2.0, 3.0, true, {0.5, kNaN, -0.0}},
        {"overflowing shift", 1.0e308, 1.0, -1.0e308, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long count = perBlock + 4;
        PipelineFacetsPtr a(slCreateFacets(count));
        for (long i = 0; i < count; ++i) {
            const double k = 0.001 * static_cast<double>(i % 97);
            qxpos v[3] = {{k, -k, 2 * k}, {-0.0, 1.5, 0.5}, {1.7e308, -2.0, 1.0 + k}};
            qxpos n[3] = {{0, 0, -1}, {-0.0, 0.6, 0.8}, {1e-40, -0.0, 0.0}};
            if (i % 5 == 1) v[0] = {-c.tx, -c.ty, -c.tz}; // cancels to +0
            if (i % 7 == 2) n[1] = {kNaN, 0.0, kInf};
            if (i % 11 == 3) n[2] = {0.3, -0.4, -0.0};
            if (c.badInSecondBlock && i == perBlock + 2) v[2] = c.bad;
            ASSERT_EQ(slInputFposAryFacets(a, i, v, n, 3, 1), 0);
        }
        ASSERT_EQ(a.p->blockCount, 2);
        PipelineFacetsPtr b(slCopyFacets(a));
        const tagSLm4x4s m = Move(c.tx, c.ty, c.tz);
        ASSERT_EQ(slMultiM4x4Facets(a, &m), 0);
        EXPECT_EQ(BassShiftFacets(*b.p, m), !c.badInSecondBlock);
        for (int32_t k = 0; k < 2; ++k) {
            const auto n = static_cast<size_t>(a.p->blockSizes[k]);
            ASSERT_EQ(b.p->blockSizes[k], a.p->blockSizes[k]);
            EXPECT_EQ(FirstBitDifference(a.p->vtxBlocks[k], b.p->vtxBlocks[k], n), n) << "block " << k;
            EXPECT_EQ(FirstBitDifference(a.p->nrmBlocks[k], b.p->nrmBlocks[k], n), n) << "block " << k;
        }
        EXPECT_EQ(std::memcmp(&a.p->min, &b.p->min, sizeof(qxpos)), 0);
        EXPECT_EQ(std::memcmp(&a.p->max, &b.p->max, sizeof(qxpos)), 0);
        EXPECT_EQ(std::memcmp(&a.p->sphereCenter, &b.p->sphereCenter, sizeof(qxpos)), 0);
    }
}

} // namespace
