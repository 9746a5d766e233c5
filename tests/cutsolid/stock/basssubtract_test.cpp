/*
 * Checks the block layout, triangle binning, status merging and housekeeping of the subtraction
 * pipeline through small direct cases. The layout and result tests need neither a pool nor a
 * pipeline, and the first of them are pure arithmetic on tile windows. The fixture tests run on a
 * live pool of four workers and one small stock: slBassSubtractInit builds the pipeline from the
 * boards as they stand, pushes queue work under tickets, and slBassSubtractGetResult waits for
 * that work before its effects are read. Boards must therefore be set before Init, and results
 * fetched before boards are compared.
 */
#include "cutsolid/stock/basssubtract.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <future>
#include <random>
#include <thread>

#include "cutsolid/stock/bassthreadpool.h"
#include "stockfixtures.h"

namespace {

using namespace std::chrono_literals;
using stocktest::Bar;
using stocktest::StockPtr;

TEST(BassSubtractLayout, BlocksSpreadEvenlyOverTheWindow) {
    struct Case {
        int32_t w, h;
        int32_t size, nx, bw, ny, bh;
    };
    // The expected figures fit a block count of the extent over size, rounded up, then a block
    // side of the extent over that count, rounded up. For 70 at size 32 that is 3 blocks of 24,
    // starting at 0, 24 and 48.
    const Case cases[] = {
        {10, 100, 8, 2, 5, 13, 8},  // last row 4 high
        {40, 40, 16, 3, 14, 3, 14}, // last ones 12
        {70, 20, 32, 3, 24, 1, 20}, // last column 22
        {64, 64, 16, 4, 16, 4, 16}, {16, 16, 16, 1, 16, 1, 16}, {1, 1, 8, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        // The window starts at 5, 7 so that a layout depending on the position rather than the
        // extent fails.
        const BassBlockLayout l = BassLayoutWindow(5, 5 + c.w, 7, 7 + c.h);
        EXPECT_EQ(l.size, c.size) << c.w << "x" << c.h;
        EXPECT_EQ(l.nx, c.nx) << c.w << "x" << c.h;
        EXPECT_EQ(l.bw, c.bw) << c.w << "x" << c.h;
        EXPECT_EQ(l.ny, c.ny) << c.w << "x" << c.h;
        EXPECT_EQ(l.bh, c.bh) << c.w << "x" << c.h;
        // The blocks cover the window exactly.
        EXPECT_GE(l.nx * l.bw, c.w);
        // Together with the check before it, this rules out an empty last block: for 10 columns, 2
        // * 5 covers them and 1 * 5 does not.
        EXPECT_LT((l.nx - 1) * l.bw, c.w);
        EXPECT_GE(l.ny * l.bh, c.h);
        EXPECT_LT((l.ny - 1) * l.bh, c.h);
    }
}

TEST(BassSubtractLayout, ToolWindowHasATwoTileMarginClampedToTheGrid) {
    StockPtr s;
    qxpos lo{0, 0, 0}, hi{50, 50, 10}, origin{0, 0, 0};
    double pitch = 1.0;
    ASSERT_EQ(slSpecFormBass(s, &lo, &hi, &origin, &pitch), 0);
    // Rounded down, the tool's corners are 10, 20 and 12, 30; two tiles off the lower and two onto
    // the upper give 8, 18 and 14, 32.
    BassBlockLayout l = BassLayoutBlocks(s, {10.5, 20.2, 0}, {12.5, 30.9, 5});
    EXPECT_EQ(l.x0, 8);
    EXPECT_EQ(l.x1, 14);
    EXPECT_EQ(l.y0, 18);
    EXPECT_EQ(l.y1, 32);
    // The tool overhangs all four sides. The upper bounds are exclusive, so they may equal the
    // tile counts.
    l = BassLayoutBlocks(s, {-5, -5, 0}, {60, 70, 5});
    EXPECT_EQ(l.x0, 0);
    EXPECT_EQ(l.y0, 0);
    EXPECT_EQ(l.x1, s->pExt->nTileCntX);
    EXPECT_EQ(l.y1, s->pExt->nTileCntY);
}

TEST(BassSubtractLayout, DeferredMergesAreDividedIntoAtMostEightParts) {
    EXPECT_EQ(BassDivideParts(16), (std::vector<int32_t>{16}));
    EXPECT_EQ(BassDivideParts(17), (std::vector<int32_t>{8, 9}));
    // Parts of at most 16 would need 13 here; the limit of eight makes them larger instead, 200 /
    // 8 = 25.
    EXPECT_EQ(BassDivideParts(200), std::vector<int32_t>(8, 25));
    // Three parts with cuts at 40 * i / 3 rounded down, so 13, 26 and 40; the remainder ends up in
    // the last part.
    EXPECT_EQ(BassDivideParts(40), (std::vector<int32_t>{13, 13, 14}));
    // Starts just above the largest merge left whole and runs well past 8 * 16 = 128, where the
    // limit on parts sets in.
    for (int32_t n = 17; n < 400; ++n) {
        const auto parts = BassDivideParts(n);
        int32_t sum = 0;
        for (int32_t p : parts)
            sum += p;
        EXPECT_EQ(sum, n);
        EXPECT_LE(parts.size(), 8u);
    }
}

// A block job that picks its own triangles from the reach shades the very triangles binning gives
// its block, in the same order: reaches across and along the blocks' edges, beyond the window, and
// triangles with no reach.
TEST(BassSubtractLayout, ABlocksOwnTrianglesAreItsBin) {
    const BassBlockLayout windows[] = {BassLayoutWindow(3, 40, 5, 30), BassLayoutWindow(0, 70, 0, 12),
                                       BassLayoutWindow(10, 18, 10, 18), BassLayoutWindow(7, 107, 2, 50)};
    // A fixed seed, so a failing set of triangles comes back on the next run.
    std::mt19937 rng(20);
    for (const BassBlockLayout& l : windows) {
        SCOPED_TRACE(testing::Message() << l.x0 << ".." << l.x1 << " x " << l.y0 << ".." << l.y1);
        BassToolReach reach;
        const auto pick = [&](int32_t lo, int32_t hi) {
            return std::uniform_int_distribution<int32_t>(lo, hi)(rng);
        };
        for (int i = 0; i < 400; ++i) {
            // Starts lie up to 6 tiles before the window and reaches add up to 9, so some
            // triangles end short of the window and others run into it.
            const int32_t c0 = pick(l.x0 - 6, l.x1 + 3), r0 = pick(l.y0 - 6, l.y1 + 3);
            reach.tri.push_back({c0, c0 + pick(0, 9), r0, r0 + pick(0, 9), pick(-5, 5)});
        }
        // One column or row wide on each block edge: the last tile of one block and the first of the next.
        for (int32_t i = 0; i <= l.nx; ++i)
            for (const int32_t c : {l.x0 + i * l.bw - 1, l.x0 + i * l.bw})
                reach.tri.push_back({c, c, l.y0, l.y0 + l.bh / 2, 0});
        for (int32_t j = 0; j <= l.ny; ++j)
            for (const int32_t r : {l.y0 + j * l.bh - 1, l.y0 + j * l.bh})
                reach.tri.push_back({l.x0, l.x0 + l.bw / 2, r, r, 0});
        reach.tri.push_back({INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MAX}); // no reach
        // Mixes the edge cases among the random triangles, so that the order check below does not
        // rest on how they were generated. It has to come before the binning, whose lists refer to
        // positions in reach.tri.
        std::shuffle(reach.tri.begin(), reach.tri.end(), rng);
        BassSubtract::BinReach(l, reach, nullptr);
        ASSERT_FALSE(reach.binStart.empty());
        std::vector<int32_t> own;
        size_t picked = 0;
        for (int32_t j = 0; j < l.ny; ++j)
            for (int32_t i = 0; i < l.nx; ++i) {
                const tagSLintpos first{l.x0 + i * l.bw, l.y0 + j * l.bh};
                // The end is exclusive and clipped to the window, because the last column or row
                // of blocks can be smaller than bw or bh.
                const tagSLintpos end{std::min(first.x + l.bw, l.x1), std::min(first.y + l.bh, l.y1)};
                const auto [from, to] = reach.Bin(first);
                // The vector is reused from block to block, so the call has to replace its
                // contents; leftovers would break the comparison.
                BassBlockTriangles(reach, first, end, own);
                EXPECT_EQ(own, std::vector<int32_t>(from, to)) << "block " << i << ", " << j;
                picked += own.size();
            }
        // Triangles over several blocks are in each of them; many lie in none.
        EXPECT_GT(picked, static_cast<size_t>(l.nx * l.ny));
        // Equality would mean that every triangle was put in every block. The triangle without
        // reach keeps the sum below that even for a window of one block.
        EXPECT_LT(picked, reach.tri.size() * static_cast<size_t>(l.nx * l.ny));
    }
}

TEST(BassSubtractResult, StatusIsTheSerialOrdersWhateverOrderMovesFinishIn) {
    // Serial order keeps the last negative status, else the last positive one; merges of different
    // moves finish out of ticket order, so the ticket decides, not the arrival.
    struct Finish {
        int32_t status;
        std::uint64_t ticket;
    };
    struct Case {
        std::vector<Finish> finishes; // in the order they arrive
        int32_t status;
    };
    // A zero replaces nothing, and a positive status never displaces a negative one, whatever its
    // ticket: 1, -6, 1 on tickets 1 to 3 stays -6.
    const Case cases[] = {
        {{{0, 1}, {0, 2}}, 0},
        {{{1, 1}, {0, 2}}, 1},
        {{{1, 1}, {-6, 2}, {1, 3}}, -6},
        {{{-1, 1}, {-6, 2}}, -6},
        {{{-6, 1}, {0, 2}, {1, 3}}, -6},
        {{{-6, 2}, {-1, 1}}, -6}, // the later move's failure arrived first
        {{{2, 3}, {1, 1}}, 2},
        {{{1, 3}, {-1, 1}}, -1},
        {{{-1, 0}, {-2, 0}}, -2}, // one move (same ticket): in arrival order
    };
    for (const Case& c : cases) {
        BassSubtractResult r;
        for (const Finish& f : c.finishes)
            r.Combine(f.status, f.ticket);
        EXPECT_EQ(r.status, c.status);
    }
}

// Gives each test a running pool and an 8 x 8 x 10 stock with two hand-set tiles but no pipeline,
// so that tests can also check calls made before Init.
class PipelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        slBassThreadPoolInit(4);
        qxpos lo{0, 0, 0}, hi{8, 8, 10}, origin{0, 0, 0};
        double pitch = 1.0;
        // A fatal failure here makes the framework skip the test body, which would otherwise use a
        // stock that was not formed.
        ASSERT_EQ(slSpecFormBass(stock, &lo, &hi, &origin, &pitch), 0);
        stock->pExt->pBoards->xBoards[10] = {Bar(100, 1024, 0xA0), Bar(900, 1024, 0x90)};
        stock->pExt->pBoards->yBoards[11] = {Bar(50, 1024, 0x20), Bar(60, 1024, 0x10)};
    }
    void TearDown() override {
        // Queued tasks may still use the stock, a member that is destroyed after TearDown, so they
        // are run out before the pool ends.
        slBassThreadPoolWait();
        slBassThreadPoolTerm();
    }
    StockPtr stock;
};

TEST_F(PipelineTest, ZMapsStartFromTheBoardsAndTakeStagedRangesOnUpdate) {
    slBassSubtractInit(stock);
    BassSubtract* s = stock->pExt->pSubtract;
    ASSERT_NE(s, nullptr);
    // The range runs from the tile's first bar to its last, here 100 to 900; a tile without bars
    // gives 0 to 0, as the check of tile 11 shows.
    EXPECT_EQ(s->zMapX[10], BassZRange(100, 900));
    EXPECT_EQ(s->zMapY[11], BassZRange(50, 60));
    EXPECT_EQ(s->zMapX[11], BassZRange(0, 0));
    EXPECT_EQ(s->PacketCount(), 4); // one record per worker of the live pool
    // A new range is staged beside the live one and flagged; the update then moves it over and
    // clears the flag.
    s->zMapXNext[10] = {300, 700};
    s->zMapXDirty[10] = true;
    slBassSubtractUpdateZMap(stock);
    EXPECT_EQ(s->zMapX[10], BassZRange(300, 700));
    EXPECT_FALSE(s->zMapXDirty[10]);
}

TEST_F(PipelineTest, StatusReadingAndCutVolume) {
    EXPECT_EQ(slBassSubtractGetLastError(stock), 0); // no pipeline yet
    EXPECT_EQ(slBassSubtractCutVolumeTerm(stock), 0.0);
    slBassSubtractInit(stock);
    BassSubtract* s = stock->pExt->pSubtract;
    s->status.Combine(1, 1);
    EXPECT_EQ(slBassSubtractGetLastError(stock), 0); // positive: reported as 0 and kept
    EXPECT_EQ(slBassSubtractGetResult(stock), 1);
    s->status.Combine(-6, 2);
    // Reading a negative status clears it, so the next reading is 0. A positive one stays until
    // slBassSubtractResetResult, as the steps below show.
    EXPECT_EQ(slBassSubtractGetLastError(stock), -6);
    EXPECT_EQ(slBassSubtractGetLastError(stock), 0);
    s->status.Combine(1, 3);
    slBassSubtractResetResult(stock);
    EXPECT_EQ(slBassSubtractGetResult(stock), 0);

    slBassSubtractCutVolumeInit(stock);
    // Term takes out the factor 2 * 1024, leaving 500 levels of dZStep; with a pitch of 1.0 no
    // tile area shows in the amount.
    s->cutTotal = 2.0 * 1024 * 500;
    EXPECT_NEAR(slBassSubtractCutVolumeTerm(stock), 500 * stock->pExt->dZStep, 1e-12);
    EXPECT_FALSE(s->cutCounting);
    // Without a new Init the last amount is reported again.
    EXPECT_NEAR(slBassSubtractCutVolumeTerm(stock), 500 * stock->pExt->dZStep, 1e-12);
}

TEST_F(PipelineTest, ResultsWaitForEverySerialTaskPushedBefore) {
    slBassSubtractInit(stock);
    std::atomic<int> done{0};
    for (int i = 0; i < 5; ++i) {
        // The tasks hold a reference to the local counter, so the wait inside
        // slBassSubtractGetResult also keeps them from outliving it.
        slBassThreadPoolPushSerial([&](long) {
            std::this_thread::sleep_for(10ms);
            done++;
        });
    }
    BassSubtractResult* slot = slBassSubtractCreateResult();
    slot->Combine(1, 1);
    // The slot was filled by hand and belongs to none of the tasks, yet reading it still waits for
    // all five.
    EXPECT_EQ(slBassSubtractGetResult(*slot), 1);
    EXPECT_EQ(done.load(), 5);
    slBassSubtractDestroyResult(slot);
    slBassSubtractDestroyResult(nullptr);
}

TEST_F(PipelineTest, FacetSetsOfFinishedSubtractionsAreHandedBackClean) {
    // Without a pipeline: a new set.
    tagfacets* plain = slBassSubtractCreateFacets(stock, 12);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->triCount, 12);
    slDestroyFacets(plain);
    // Forms the stock anew, which for the fixture's stock replaces the hand-set tiles, and fills
    // it before Init so the pipeline starts from the full block.
    auto formed = [](SLbass* s) {
        qxpos lo{0, 0, 0}, hi{8, 8, 10}, origin{0, 0, 0};
        double pitch = 1.0;
        ASSERT_EQ(slSpecFormBass(s, &lo, &hi, &origin, &pitch), 0);
        stocktest::FillBox(s, {0, 0, 0}, {8, 8, 10});
        slBassSubtractInit(s);
    };
    StockPtr viaSet, uncut;
    formed(viaSet);
    formed(uncut);
    formed(stock);
    stocktest::FacetsPtr box = stocktest::SweptBox({1.2, 1.2, 0.5}, {3.7, 6.1, 6});
    // The pipeline copies the box and keeps the copy once the subtraction has finished.
    slBassSubtractPush(stock, box, nullptr, nullptr);
    // Besides checking the cut, this waits for it to finish; until then the pipeline's copy of the
    // box is still in use and cannot be handed out.
    ASSERT_EQ(slBassSubtractGetResult(stock), 1); // the boards changed
    ASSERT_FALSE(stocktest::SameBoards(stock, uncut));
    tagfacets* reused = slBassSubtractCreateFacets(stock, 12);
    ASSERT_NE(reused, nullptr);
    ASSERT_EQ(reused->triCount, 12);
    // No tree and an identity order: nothing of the first cut's sorting may remain, as the set is
    // about to get new vertices.
    EXPECT_EQ(reused->tree, nullptr);
    for (int32_t i = 0; i < 12; ++i)
        EXPECT_EQ(reused->order[i], i);
    tagfacets* other = slBassSubtractCreateFacets(stock, 13);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->triCount, 13);
    slDestroyFacets(other);
    // Filled with the box and pushed into another stock's pipeline, it cuts what the box cut.
    for (int32_t b = 0; b < box->blockCount; ++b) {
        std::copy_n(box->vtxBlocks[b], box->blockSizes[b], reused->vtxBlocks[b]);
        std::copy_n(box->nrmBlocks[b], box->blockSizes[b], reused->nrmBlocks[b]);
    }
    std::copy_n(box->colors, 12, reused->colors);
    // The vertices were written straight into the blocks, so the extent has to be worked out again
    // before the push.
    slSetMinMaxFacets(reused);
    // This form takes over the set instead of copying it, which is why reused is not destroyed
    // here while other was.
    slBassSubtractPush(viaSet, slBassThreadPoolPushSerialTarget(), reused, nullptr, nullptr);
    ASSERT_EQ(slBassSubtractGetResult(viaSet), 1);
    EXPECT_TRUE(stocktest::SameBoards(stock, viaSet));
}

TEST_F(PipelineTest, ReinitialisingWaitsForQueuedJobsAndTasksWithoutPipelineAreDropped) {
    std::atomic<int> ran{0};
    slBassSubtractPush(stock, [&](long) { ran++; }); // no pipeline: dropped
    slBassThreadPoolWait();
    EXPECT_EQ(ran.load(), 0);

    slBassSubtractInit(stock);
    std::promise<void> gate;
    auto opened = gate.get_future().share();
    std::atomic<bool> finished{false};
    // The shared future is captured by value, so the task holds its own handle on the gate while
    // it blocks a worker.
    slBassSubtractPush(stock, [&, opened](long) {
        opened.wait();
        finished = true;
    });
    // Needs its own thread, since Init blocks until the queued task is done and this thread has to
    // open the gate.
    auto reinit = std::async(std::launch::async, [&] { slBassSubtractInit(stock); });
    // A non-fatal check on purpose: leaving the test here would destroy reinit, whose destructor
    // waits for a task that the closed gate still holds.
    EXPECT_EQ(reinit.wait_for(100ms), std::future_status::timeout);
    gate.set_value();
    reinit.get();
    EXPECT_TRUE(finished.load());
    EXPECT_NE(stock->pExt->pSubtract, nullptr);
}

} // namespace
