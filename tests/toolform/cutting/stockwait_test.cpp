// Stock operations called while asynchronous cuts are still queued: each must leave the stock as
// if it had been called after the queue ran dry, and none may free a model the workers still cut.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/toolform/cutting/stockcut.h"
#include "support/WholeFile.h"
#include "toolform/cutting/TurnOutline.h"

using namespace stockcut;

namespace {

struct WaitDir {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("stockwait_" + std::to_string(::getpid()));
    WaitDir() { std::filesystem::create_directories(dir); }
    ~WaitDir() { std::filesystem::remove_all(dir); }
};

// The coarsest grid, at a fifth of the default's cost: the 32 queued slots are still being cut when
// the operation is called, so an operation that does not wait for them still shows.
constexpr long kWaitFineness = 1;

std::string WaitHeader() {
    std::string h(128, ' ');
    h.replace(0, 18, "MILVOX_FILE_HEADER");
    h.replace(96, 10, "WORK_FILE2");
    h[127] = 0;
    return h;
}

std::vector<char> FileBytes(const std::filesystem::path& p) {
    return testsupport::ReadWholeFile<std::vector<char>>(p);
}

// Crossing slots of varying depth and colour, queued on the pool.
void QueueSlots(QXLstock* s, Tool& t) {
    const tagSLm4x4s I = Identity();
    const long axial = 0;
    for (int i = 0; i < 32; ++i) {
        const double c = 8 + (i * 7) % 84, z = 44 + i % 5;
        const qxpos a = i % 2 ? qxpos{c, 5, z} : qxpos{5, c, z};
        const qxpos b = i % 2 ? qxpos{c, 95, z} : qxpos{95, c, z};
        ASSERT_EQ(
            qxlLinMillStock(s, &t.tool, 0x3, a, b, &I, &I, &axial, 6 + i % 4, 0.01, 1, nullptr, nullptr), 0);
    }
}

} // namespace

TEST(StockWait, OperationsActAfterTheQueuedCuts) {
    WaitDir tmp;
    const std::filesystem::path stl = tmp.dir / "cube.stl", saved = tmp.dir / "block.stk";
    WriteCubeStl(stl);
    {
        Pool pool(1);
        Block plain(kWaitFineness);
        ASSERT_EQ(qxlSaveStock(plain.stock, saved.wstring().c_str(), WaitHeader().c_str(), 2), 0);
    }
    const qxpos turn{0, 0, 90};
    struct Case {
        const char* name;
        std::function<void(QXLstock*, const std::filesystem::path&)> op;
    } cases[] = {
        {"save",
         [](QXLstock* s, const std::filesystem::path& out) {
             EXPECT_EQ(qxlSaveStock(s, out.wstring().c_str(), WaitHeader().c_str(), 2), 0);
         }},
        {"setting position",
         [](QXLstock* s, const std::filesystem::path&) {
             qxlSetStockSettingPos(s, {7, 3, 0});
         }},
        {"rotation", [&](QXLstock* s, const std::filesystem::path&) { qxlRotateStock(s, &turn, nullptr); }},
        {"anchor",
         [](QXLstock* s, const std::filesystem::path&) {
             qxlSetAncPointStock(s, {4, 0, 2});
         }},
        {"half turn", [](QXLstock* s, const std::filesystem::path&) { qxlXReverseStock(s); }},
        {"posture by matrix",
         [](QXLstock* s, const std::filesystem::path&) {
             tagSLm4x4s quarter;
             slM4x4pRotZ(&quarter, M_PI / 2);
             qxlRotateStockMt(s, &quarter);
         }},
        {"reset", [](QXLstock* s, const std::filesystem::path&) { qxlResetStock(s); }},
        {"build",
         [&](QXLstock* s, const std::filesystem::path&) {
             EXPECT_EQ(qxlBuildStockStl(s, stl.wstring().c_str(), 3, {0, 0, 0}, 0), 0);
         }},
        {"load",
         [&](QXLstock* s, const std::filesystem::path&) {
             EXPECT_EQ(qxlLoadStock(s, saved.wstring().c_str(), 0), 0);
         }},
    };
    Tool flat(kToolFlat);
    for (const Case& c : cases) {
        Pool pool(4);
        Block queued(kWaitFineness), drained(kWaitFineness);
        QueueSlots(queued.stock, flat);
        c.op(queued.stock, tmp.dir / "queued.stk");
        QueueSlots(drained.stock, flat);
        slBassThreadPoolWait();
        c.op(drained.stock, tmp.dir / "drained.stk");
        slBassThreadPoolWait();
        ASSERT_EQ(queued.stock->bass == nullptr, drained.stock->bass == nullptr) << c.name;
        if (queued.stock->bass != nullptr) {
            EXPECT_TRUE(SameBoards(queued.stock->bass, drained.stock->bass)) << c.name;
        }
        EXPECT_EQ(FileBytes(tmp.dir / "queued.stk"), FileBytes(tmp.dir / "drained.stk")) << c.name;
        std::filesystem::remove(tmp.dir / "queued.stk");
        std::filesystem::remove(tmp.dir / "drained.stk");
    }
}

TEST(StockWait, CutVolumeCountsEveryQueuedCut) {
    Pool pool(4);
    Tool flat(kToolFlat);
    Block b(kWaitFineness);
    ASSERT_EQ(qxlInitStockCutVolume(b.stock), 0);
    const double full = b.Volume();
    QueueSlots(b.stock, flat);
    double cut = -1;
    ASSERT_EQ(qxlGetStockCutVolume(b.stock, &cut), 0);
    slBassThreadPoolWait();
    EXPECT_NEAR(cut, full - b.Volume(), 1e-6 * full);
    EXPECT_GT(cut, 1000);
}

// A stock built from a shape file takes asynchronous cuts (its model gets the subtraction pipeline
// at the first one), and a cut-volume count started before the cut counts it.
TEST(StockWait, BuiltStockTakesQueuedCuts) {
    WaitDir tmp;
    const std::filesystem::path stl = tmp.dir / "cube.stl";
    WriteCubeStl(stl);
    Pool pool(2);
    QXLstock* s = qxlCreateStock();
    ASSERT_EQ(qxlBuildStockStl(s, stl.wstring().c_str(), 3, {0, 0, 0}, 0), 0);
    const double full = slVolumeBass(s->bass);
    ASSERT_EQ(qxlInitStockCutVolume(s), 0);
    Tool flat(kToolFlat);
    const tagSLm4x4s I = Identity();
    const long axial = 0;
    ASSERT_EQ(qxlLinMillStock(s, &flat.tool, 0x3, {-5, 5, 8}, {15, 5, 8}, &I, &I, &axial, 6, 0.01, 1, nullptr,
                              nullptr),
              0);
    double counted = -1;
    ASSERT_EQ(qxlGetStockCutVolume(s, &counted), 0);
    slBassThreadPoolWait();
    // A 6 mm slot 2 deep across the cube.
    const double removed = full - slVolumeBass(s->bass);
    EXPECT_NEAR(removed, 6 * 10 * 2, 0.1 * 6 * 10 * 2);
    EXPECT_NEAR(counted, removed, 1e-6 * full);
    qxlDestroyStock(s);
}

// The same for a stock read from a stock file.
TEST(StockWait, ReadStockTakesQueuedCuts) {
    WaitDir tmp;
    const std::filesystem::path saved = tmp.dir / "block.stk";
    Pool pool(2);
    {
        Block b(kWaitFineness);
        ASSERT_EQ(qxlSaveStock(b.stock, saved.wstring().c_str(), WaitHeader().c_str(), 2), 0);
    }
    QXLstock* s = qxlCreateStock();
    ASSERT_EQ(qxlLoadStock(s, saved.wstring().c_str(), 0), 0);
    const double full = slVolumeBass(s->bass);
    ASSERT_EQ(qxlInitStockCutVolume(s), 0);
    Tool flat(kToolFlat);
    const tagSLm4x4s I = Identity();
    const long axial = 0;
    ASSERT_EQ(qxlLinMillStock(s, &flat.tool, 0x3, {20, -5, 46}, {20, 105, 46}, &I, &I, &axial, 6, 0.01, 1,
                              nullptr, nullptr),
              0);
    double counted = -1;
    ASSERT_EQ(qxlGetStockCutVolume(s, &counted), 0);
    slBassThreadPoolWait();
    // A 6 mm slot 4 deep across the block.
    const double removed = full - slVolumeBass(s->bass);
    EXPECT_NEAR(removed, 6 * 100 * 4, 0.1 * 6 * 100 * 4);
    EXPECT_NEAR(counted, removed, 1e-6 * full);
    qxlDestroyStock(s);
}

// A turning cut of the dexel model made at once, while a milling cut is still queued behind a busy
// worker, comes after that milling cut: the model it leaves is the one of both cuts in move order.
TEST(StockWait, ImmediateTurningCutComesAfterTheQueuedCuts) {
    // A square bite 4 wide, all of it cutting, turned into the block's corner at the body's axis.
    tagBiteShape* bite = qxlCreateBiteShape();
    const double square[5][2] = {{0, 0}, {0, -4}, {4, -4}, {4, 0}, {0, 0}};
    for (int i = 0; i < 4; ++i)
        slPutRvlForm(&bite->cutProfile, RVL_LINE, {square[i][0], 0, square[i][1]},
                     {square[i + 1][0], 0, square[i + 1][1]}, {}, 1, kBiteCutting, {}, 1);
    const std::unique_ptr<tagBiteShape, tagBiteShape* (*)(tagBiteShape*)> owner(bite, qxlDestroyBiteShape);
    Tool flat(kToolFlat);
    const tagSLm4x4s I = Identity();
    const long axial = 0;
    auto slot = [&](QXLstock* s) {
        return qxlLinMillStock(s, &flat.tool, 0x3, {60, -5, 46}, {60, 105, 46}, &I, &I, &axial, 6, 0.01, 1,
                               nullptr, nullptr);
    };
    auto turn = [&](QXLstock* s) {
        return toolform::cutting::TurnCutDexel(s->bass, bite, kTurnFlagStraight, {12, 0, 55}, {12, 0, 30}, 0,
                                               0.2, 0, nullptr, 0);
    };
    Pool pool(1);
    Block ordered(kWaitFineness), queued(kWaitFineness);
    // Tiles closed on the calling thread (a start option can ask for it): the close waits for nothing.
    for (QXLstock* s : {ordered.stock, queued.stock})
        slSetBassWorkerCounts(s->bass, 0, 0);
    ASSERT_EQ(slot(ordered.stock), 0);
    slBassThreadPoolWait();
    ASSERT_GT(turn(ordered.stock), 0);

    // The only worker is held up, so the slot is still queued when the turning cut is called.
    slBassThreadPoolPush([](long) { std::this_thread::sleep_for(std::chrono::milliseconds(500)); });
    ASSERT_EQ(slot(queued.stock), 0);
    ASSERT_GT(turn(queued.stock), 0);
    EXPECT_TRUE(SameBoards(ordered.stock->bass, queued.stock->bass));
    slBassThreadPoolWait();
    EXPECT_TRUE(SameBoards(ordered.stock->bass, queued.stock->bass));
}
