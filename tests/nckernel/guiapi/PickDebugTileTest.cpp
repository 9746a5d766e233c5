// The diagnostic export of the stock tile under the last pick: the slot's stock answers in the
// pack's int slots; slots without a stock and bad calls write nothing.
#include "StockSlotFixture.h"

#include "cutsolid/slbass.h"
#include "nckernel/GuiPick.h"

using namespace stockslots;

namespace {

using PickDebugTileTest = StockSlotTest;

TEST_F(PickDebugTileTest, TileOfTheSlotsStockGoesToTheIntSlots) {
    ASSERT_EQ(BuildBox(2, 40, 30, 10, 1), 0);
    long x = -1, y = -1, tile = -1;
    slBassDebugPickedTile(GetStockSlot(2)->bass, x, y, tile);
    tagGUIPackParams pack{};
    pack.lValue[8] = pack.lValue[9] = pack.lValue[10] = 99;
    EXPECT_EQ(guiGetPickDebugB(2, &pack), 0);
    EXPECT_EQ(pack.lValue[8], x);
    EXPECT_EQ(pack.lValue[9], y);
    EXPECT_EQ(pack.lValue[10], tile);
    // An empty slot, slots outside 0-7 and a null pack are refused and leave the pack alone.
    for (const long slot : {0L, 7L, -1L, 8L}) {
        tagGUIPackParams untouched{};
        untouched.lValue[8] = 55;
        EXPECT_EQ(guiGetPickDebugB(slot, &untouched), -1) << slot;
        EXPECT_EQ(untouched.lValue[8], 55) << slot;
    }
    EXPECT_EQ(guiGetPickDebugB(2, nullptr), -1);
}

} // namespace
