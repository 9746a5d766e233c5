// Model comparison with a design placed far from the target stock: whatever the direction, the
// comparison's grid must stay within the growth limit and the stock must stay as it was.
#include "nckernel/GuiModelCompare.h"
#include "nckernel/GuiPackParams.h"
#include "cutsolid/stock/bassext.h"
#include "nckernel/guiapi/ModelCompare.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/workactions/WorkJigItems.h"

#include "StockSlotFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "toolform/qxltcstock.h"

namespace {

using stockslots::CountMessages;
using stockslots::LastMessage;

long FarCause(long code) {
    const NcMessageNode* m = LastMessage(code);
    return m != nullptr && m->msg.cause != nullptr ? m->msg.cause->related : 0;
}

class FarDesignTest : public stockslots::StockSlotTest {
protected:
    void SetUp() override {
        StockSlotTest::SetUp();
        GetNcKernelSettings().appDataFolder = m_dir.wstring();
        ResetModelCompSettings();
        ASSERT_EQ(CreateWorkJigList(0), 0);
        // 20 x 20 x 10 over X0-20 Y0-20 Z-10-0 on a 1 mm pitch.
        ASSERT_EQ(BuildBox(0, 20, 20, 10, 1), 0);
        slSetPrimitiveAttr(0, 0, -10, 0);
        tagfacets* box = slBoxFacets(20, 20, 10);
        slSetPrimitiveAttr(0, 0, 0, 0);
        SLbass* coarse = slCreateBass();
        slSetBassItems(coarse, 1, 0.1);
        const int r = slBuildBassFacets(coarse, box, 1, qxpos{0, 0, 0});
        slDestroyFacets(box);
        slBassThreadPoolWait();
        QXLstock* stock = GetStockSlot(0);
        slDestroyBass(stock->bass);
        stock->bass = coarse;
        ASSERT_EQ(r, 0);
    }
    void TearDown() override {
        ResetModelCompSettings();
        FreeWorkJigList(0);
        StockSlotTest::TearDown();
    }

    long SetBoxDesign(const char* name, qxpos corner, qxpos size) {
        return stockslots::SetDesignFile(stockslots::WriteBoxStl(m_dir, name, corner, size));
    }
};

// A design of the stock's own size moved 5000 mm along one axis. Below the stock's minimum the
// stock would have to grow over it: refused as too large. Beyond its maximum the comparison's grid,
// laid from the stock's origin to the design's far corner, would hold 5020 x 20 tiles for +X or +Y
// (a finer pitch multiplies that); it keeps to the stock's tiles instead, and the whole stock is
// material the design does not have. In +Z the grid's tiles do not grow at all.
TEST_F(FarDesignTest, DesignFarAwayInAnyDirectionKeepsTheGridsBounded) {
    const SLbass* stock = GetStockSlot(0)->bass;
    qxpos tileMin{}, tileMax{};
    ASSERT_EQ(slGetBassTileSizeInBody(stock, tileMin, tileMax), 0);
    const int32_t columns = stock->pExt->nTileCntX, rows = stock->pExt->nTileCntY;
    const double zStep = stock->pExt->dZStep;
    const struct {
        const char* name;
        qxpos corner;
        bool refused;
    } cases[] = {{"px.stl", {5000, 0, -10}, false}, {"mx.stl", {-5000, 0, -10}, true},
                 {"py.stl", {0, 5000, -10}, false}, {"my.stl", {0, -5000, -10}, true},
                 {"pz.stl", {0, 0, 4990}, false},   {"mz.stl", {0, 0, -5010}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(SetBoxDesign(c.name, c.corner, {20, 20, 10}), 0);
        const int messages = CountMessages(-1404);
        if (c.refused) {
            EXPECT_EQ(guiDoModelComp(), -1);
            EXPECT_EQ(CountMessages(-1404), messages + 1);
            EXPECT_EQ(FarCause(-1404), -3116);
        } else {
            ASSERT_EQ(guiDoModelComp(), 0);
            EXPECT_EQ(CountMessages(-1404), messages);
            const SLbass* design = GetModelCompSettings().compStock->bass;
            EXPECT_LE(design->pExt->nTileCntX, columns + 1);
            EXPECT_LE(design->pExt->nTileCntY, rows + 1);
            long gouge = 7, uncut = 7;
            EXPECT_EQ(guiGetResultModelComp(&gouge, &uncut), 1);
            EXPECT_EQ(gouge, -1);
            const std::vector<double>& bands = GetModelCompSettings().run->uncutList;
            ASSERT_FALSE(bands.empty());
            EXPECT_EQ(uncut, static_cast<long>(bands.size()) - 1);
        }
        const SLbass* after = GetStockSlot(0)->bass;
        EXPECT_EQ(after->pExt->nTileCntX, columns);
        EXPECT_EQ(after->pExt->nTileCntY, rows);
        EXPECT_DOUBLE_EQ(after->pExt->dZStep, zStep);
        qxpos afterMin{}, afterMax{};
        ASSERT_EQ(slGetBassTileSizeInBody(after, afterMin, afterMax), 0);
        EXPECT_DOUBLE_EQ(afterMin.x, tileMin.x);
        EXPECT_DOUBLE_EQ(afterMax.x, tileMax.x);
        EXPECT_DOUBLE_EQ(afterMin.y, tileMin.y);
        EXPECT_DOUBLE_EQ(afterMax.y, tileMax.y);
    }
}

// A design reaching past the stock's far sides is compared on the stock's tiles: the stock's top
// and far walls lie inside it (gouges), nothing of the stock is outside it.
TEST_F(FarDesignTest, DesignReachingPastTheFarSidesIsComparedOnTheStocksTiles) {
    const SLbass* stock = GetStockSlot(0)->bass;
    const int32_t columns = stock->pExt->nTileCntX, rows = stock->pExt->nTileCntY;
    ASSERT_EQ(SetBoxDesign("wide.stl", {0, 0, -10}, {30, 30, 10.5}), 0);
    ASSERT_EQ(guiDoModelComp(), 0);
    const SLbass* design = GetModelCompSettings().compStock->bass;
    EXPECT_LE(design->pExt->nTileCntX, columns + 1);
    EXPECT_LE(design->pExt->nTileCntY, rows + 1);
    long gouge = 7, uncut = 7;
    guiGetResultModelComp(&gouge, &uncut);
    EXPECT_GE(gouge, 0);
    EXPECT_EQ(uncut, -1);
}

} // namespace
