// The erase picks of the stock-editing view modes: what the stock's tile picker reported decides
// whether and where the current stock loses material.
#include "../guiapi/StockSlotFixture.h"

#include "cutsolid/stock/bassext.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/workactions/StockErasePick.h"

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

} // namespace
