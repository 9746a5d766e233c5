// What a stock slot holds once its stock is built or read: the box tree the touch tests and
// collisions search, and with asynchronous subtraction the pipeline that queued cuts go through,
// whether hook 3 builds them itself or leaves them to the read that follows.
#include "StockSlotFixture.h"

#include "cutsolid/slcollision.h"
#include "cutsolid/slstockcollision.h"
#include "cutsolid/stock/bassext.h"
#include "support/WholeFile.h"

#include <string>

using namespace stockslots;

namespace {

constexpr const char* kSetUpTool = "T1 FLAT 10 50 20\r\n";

const SLbassExt* SlotExt(long slot) {
    const QXLstock* stock = GetStockSlot(slot);
    return stock != nullptr && stock->bass != nullptr ? stock->bass->pExt : nullptr;
}

bool SlotHasTree(long slot) {
    return SlotExt(slot) != nullptr && SlotExt(slot)->pAabbTree != nullptr;
}

bool SlotHasPipeline(long slot) {
    return SlotExt(slot) != nullptr && SlotExt(slot)->pSubtract != nullptr;
}

// Where a ray straight down at (x, y) enters the stock's tree: the Z of the entry, or a marker
// for a miss or an error.
double TreeEntryZ(long slot, double x, double y) {
    double t = 0;
    qxpos entry{};
    const long hit = slColLineXBassMinMax(GetStockSlot(slot)->bass, qxpos{x, y, 100}, qxpos{0, 0, -1}, &t, &entry);
    return hit == 1 ? entry.z : 1000.0 + static_cast<double>(hit);
}

} // namespace

class StockSlotSetUpTest : public StockSlotTest {
protected:
    void SetUp() override {
        StockSlotTest::SetUp();
        MountTool(kSetUpTool, 1);
    }

    // A 100 x 100 x 50 box at the coarsest level: each worker of the pool still gets tiles of a
    // slot to merge.
    long Box() {
        return BuildBox(0, 100, 100, 50, 1);
    }

    std::wstring SavedBox(const char* name) {
        EXPECT_EQ(Box(), 0);
        const std::wstring path = (m_dir / name).wstring();
        EXPECT_EQ(SaveStockToFile(0, path.c_str()), 0);
        return path;
    }

    // A slot across slot 0's stock, and the stock file it gives.
    std::string CutAndSave(const char* name) {
        Cut(-10, 50, 50, -10, 50, 5, kStockMoveRapid);
        Cut(-10, 50, 5, -10, 50, -5, kStockMoveCut);
        Cut(-10, 50, -5, 110, 50, -5, kStockMoveCut);
        const std::wstring path = (m_dir / name).wstring();
        EXPECT_EQ(SaveStockToFile(0, path.c_str()), 0);
        return testsupport::ReadWholeFile(platform::NativePath(path));
    }
};

// A read stock is cut the same through the queue as at once: the read gives the model the
// pipeline the queued cuts use, and its box tree.
TEST_F(StockSlotSetUpTest, ReadStockCutsTheSameQueuedAsAtOnce) {
    const std::wstring path = SavedBox("box.wrk");
    std::string reference;
    for (const bool async : {false, true}) {
        SCOPED_TRACE(async ? "queued" : "at once");
        SetTempEnvFlag(kTempEnvAsyncCutting, async ? 1 : 0);
        ASSERT_EQ(LoadStockFromFile(0, path.c_str(), nullptr, nullptr), 0);
        EXPECT_TRUE(SlotHasTree(0));
        if (async) {
            EXPECT_TRUE(SlotHasPipeline(0));
        }
        const std::string bytes = CutAndSave("cut.wrk");
        ASSERT_GT(bytes.size(), 128u);
        if (reference.empty()) {
            reference = bytes;
        } else {
            EXPECT_TRUE(bytes == reference);
        }
    }
}

// Inside the scope hook 3 leaves tree and pipeline to the read; a stock no read replaced gets
// both when the outermost scope ends, equal to those of a stock built outside any scope.
TEST_F(StockSlotSetUpTest, BuildLeavesTreeAndPipelineToTheRead) {
    SetTempEnvFlag(kTempEnvAsyncCutting, 1);
    const std::wstring path = SavedBox("box.wrk");
    ASSERT_TRUE(SlotHasTree(0));
    ASSERT_TRUE(SlotHasPipeline(0));
    const double top = TreeEntryZ(0, 50, 50), beside = TreeEntryZ(0, 150, 50);
    ASSERT_NEAR(top, 0, 1e-6);
    const std::string reference = CutAndSave("reference.wrk");

    {
        const StockTreeLeftToRead leftToRead(true);
        ASSERT_EQ(Box(), 0);
        EXPECT_FALSE(SlotHasTree(0));
        EXPECT_FALSE(SlotHasPipeline(0));
        ASSERT_EQ(LoadStockFromFile(0, path.c_str(), nullptr, nullptr), 0);
        EXPECT_TRUE(SlotHasTree(0));
        EXPECT_TRUE(SlotHasPipeline(0));
    }
    EXPECT_EQ(TreeEntryZ(0, 50, 50), top);

    {
        const StockTreeLeftToRead outer(true);
        {
            const StockTreeLeftToRead inner(false);
            ASSERT_EQ(Box(), 0);
        }
        // Only the outermost scope ends the wait for the read.
        EXPECT_FALSE(SlotHasTree(0));
        EXPECT_FALSE(SlotHasPipeline(0));
    }
    ASSERT_TRUE(SlotHasTree(0));
    ASSERT_TRUE(SlotHasPipeline(0));
    EXPECT_EQ(TreeEntryZ(0, 50, 50), top);
    EXPECT_EQ(TreeEntryZ(0, 150, 50), beside);
    EXPECT_TRUE(CutAndSave("late.wrk") == reference);

    // Switched off, the scope changes nothing.
    {
        const StockTreeLeftToRead off(false);
        ASSERT_EQ(Box(), 0);
        EXPECT_TRUE(SlotHasTree(0));
        EXPECT_TRUE(SlotHasPipeline(0));
    }
}
