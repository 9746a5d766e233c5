// The erase picks of the stock-editing view modes: what the stock's tile picker reported decides
// whether and where the current stock loses material.
#include "../guiapi/StockSlotFixture.h"

#include "cutsolid/stock/bassext.h"
#include "nckernel/guiapi/GuiViewLayers.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/workactions/StockErasePick.h"

#include "StockHookRecorder.h"

using namespace stockslots;

namespace {

class StockErasePick : public StockSlotTest {
protected:
    QxViewCtx view;
    SLbassExt* Picker() { return GetStockSlot(1)->bass->pExt; }
    int Middle(bool x) { return (x ? Picker()->nTileCntX : Picker()->nTileCntY) / 2; }
};

TEST_F(StockErasePick, AHitErasesAtThePickedTileAndAMissErasesNothing) {
    ASSERT_EQ(BuildBox(1, 40, 30, 20, 3), 0);
    CurrentEditStock() = 1;
    SLbass* bass = GetStockSlot(1)->bass;
    const double volume = slVolumeBass(bass);
    SLbassExt* e = Picker();
    e->bPickHit = 0;
    EXPECT_EQ(EraseStockTileBoardAtPick(&view), 0);
    EXPECT_EQ(StockErasePickHit(), 0);
    EXPECT_EQ(slVolumeBass(bass), volume);

    // A run of the middle tile: the level inside the box's one run.
    e->bPickHit = 1;
    e->nPickTileX = Middle(true);
    e->nPickTileY = Middle(false);
    const int t = BassTileNo(*e, e->nPickTileX, e->nPickTileY);
    ASSERT_FALSE(e->pBoards->xBoards[t].empty());
    e->nPickLevel = (BarLevel(e->pBoards->xBoards[t].front()) + BarLevel(e->pBoards->xBoards[t].back())) / 2;
    EXPECT_EQ(EraseStockTileBoardAtPick(&view), 1);
    EXPECT_EQ(StockErasePickHit(), 1);
    EXPECT_TRUE(e->pBoards->xBoards[t].empty());
    const double afterRun = slVolumeBass(bass);
    EXPECT_LT(afterRun, volume);
    EXPECT_GT(afterRun, volume * 0.9) << "one tile's run only";

    // The box is one piece: the scrap erase from a neighbour with material takes all of it.
    e->nPickTileX += 1;
    EXPECT_EQ(EraseScrapPartAtPick(&view), 1);
    EXPECT_NEAR(slVolumeBass(bass), 0.0, 1e-9);

    // Outside the grid the stock's error comes back; a missing stock counts as done.
    e->nPickTileX = e->nTileCntX;
    EXPECT_EQ(EraseStockTileBoardAtPick(&view), -1);
    CurrentEditStock() = 5;
    EXPECT_EQ(EraseScrapPartAtPick(&view), 1);
    CurrentEditStock() = 0;
}

TEST_F(StockErasePick, OtherEditionsEraseNothing) {
    ASSERT_EQ(BuildBox(1, 40, 30, 20, 3), 0);
    CurrentEditStock() = 1;
    Picker()->bPickHit = 1;
    const double volume = slVolumeBass(GetStockSlot(1)->bass);
    SetEdition(0x04, L"TOOL");
    EXPECT_EQ(BeginStockErasePick(&view), 0);
    EXPECT_EQ(EraseScrapPartAtPick(&view), 0);
    EXPECT_EQ(slVolumeBass(GetStockSlot(1)->bass), volume);
    SetEdition(kVorn, L"Vorn");
    CurrentEditStock() = 0;
}

TEST_F(StockErasePick, EditViewDrawsTheEditedStockThroughTheHookTheViewAsksFor) {
    const KernelStockHooks kept = GetKernelStockHooks();
    KernelStockHooks& hooks = GetKernelStockHooks();
    CurrentEditStock() = 6;
    const long frame = static_cast<long>(0x80000000u);
    const struct {
        bool slot, section;
        int32_t displayMode;
        long flags;
        int hook; // 0: nothing drawn
        long handed;
    } cases[] = {
        {true, true, 0x4002, 0x10000 | frame | 0x1, 4, 0x10000},   // picking: the stock, pick bits only
        {false, true, 0x4002, 0x10000, 0, 0},                      // ... never the section
        {true, true, 0x4002, frame | 0x5, 6, frame},               // section display
        {true, false, 0x4002, frame, 4, frame},                    // no section hook
        {true, true, 0x4000, frame | 0x40000000 | 0x7, 4, frame | 0x40000000},
        {false, false, 0x4000, frame, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.displayMode << " " << c.flags);
        hooks.drawSlot = c.slot ? RecordStockHook<4> : nullptr;
        hooks.drawDragMesh = c.section ? RecordStockHook<6> : nullptr;
        view.displayMode = c.displayMode;
        StockHookCalls().clear();
        DrawStockEditView(&view, c.flags);
        if (c.hook == 0) {
            EXPECT_TRUE(StockHookCalls().empty());
            continue;
        }
        ASSERT_EQ(StockHookCalls().size(), 1u);
        EXPECT_EQ(StockHookCalls()[0].hook, c.hook);
        EXPECT_EQ(StockHookCalls()[0].item, 6);
        EXPECT_EQ(StockHookCalls()[0].flags, c.handed);
    }
    StockHookCalls().clear();
    DrawStockEditView(nullptr, frame);
    EXPECT_TRUE(StockHookCalls().empty());
    hooks = kept;
    CurrentEditStock() = 0;

    // The two stock-editing rows of the special view table carry the draw and the erase picks.
    InstallSpecialViewLayers();
    const ViewLayerTable special = GetSpecialViewLayers();
    int bound = 0;
    for (int i = 0; i < special.count; ++i) {
        const ViewLayerEntry& row = special.entries[i];
        const bool tiles = row.viewKinds == 0x4000, scrap = row.viewKinds == 0x40000;
        EXPECT_EQ(row.draw == DrawStockEditView, tiles || scrap) << row.viewKinds;
        if (!tiles && !scrap) continue;
        ++bound;
        EXPECT_EQ(row.pickBegin, BeginStockErasePick);
        EXPECT_EQ(row.pickEnd, tiles ? EraseStockTileBoardAtPick : EraseScrapPartAtPick);
    }
    EXPECT_EQ(bound, 2);
}

} // namespace
