#include "nckernel/interp/NcWordTable.h"

#include <gtest/gtest.h>

#include <set>

TEST(NcWordTable, ChainsHaveTheirLengthsAndShareNoSlot) {
    NcWordTable table;
    LayOutWordChains(table);
    std::set<const NcWordSlot*> seen;
    auto chainLength = [&](wchar_t c) {
        int n = 0;
        for (const NcWordSlot* s = &table.slots[NcWordSlotIndex(c)]; s != nullptr; s = s->next) {
            EXPECT_TRUE(seen.insert(s).second) << char(c);
            ++n;
        }
        return n;
    };
    const struct {
        wchar_t c;
        int n;
    } cases[] = {{L'G', 20}, {L'M', 5},  {L'I', 10}, {L'J', 10}, {L'K', 10},
                 {L'Q', 10}, {L'R', 30}, {L'E', 30}, {L'N', 2},  {L'T', 2},
                 {L',', 2},  {L'C', 2},  {L'X', 1},  {L' ', 1},  {L'Z', 1}};
    for (const auto& c : cases)
        EXPECT_EQ(chainLength(c.c), c.n) << char(c.c);
    // G's chain continues right after the first 59 slots, M's after G's.
    EXPECT_EQ(table.slots[NcWordSlotIndex(L'G')].next, &table.slots[59]);
    EXPECT_EQ(table.slots[NcWordSlotIndex(L'M')].next, &table.slots[78]);
    EXPECT_EQ(NcWordSlotIndex(L'a'), -1);
}
