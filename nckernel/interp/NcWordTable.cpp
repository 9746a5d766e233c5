#include "nckernel/interp/NcWordTable.h"

namespace {

NcWordTable g_words;
NcWordTable g_snapshot;

struct ChainLength {
    wchar_t letter;
    int slots;
};

// Every address not listed has one slot. C has a second one, last, for a chamfer size written after
// a C axis word (",C" / ":C").
constexpr ChainLength kChains[] = {{L'G', 20}, {L'M', 5}, {L'I', 10}, {L'J', 10}, {L'K', 10}, {L'Q', 10},
                                   {L'R', 30}, {L'N', 2}, {L'T', 2},  {L'E', 30}, {L',', 2},  {L'C', 2}};

} // namespace

NcWordTable& GetNcWordTable() {
    return g_words;
}

NcWordTable& GetNcWordSnapshot() {
    return g_snapshot;
}

void LayOutWordChains(NcWordTable& table) {
    for (NcWordSlot& s : table.slots)
        s = NcWordSlot{};
    int next = kNcWordFirstSlots;
    for (const ChainLength& c : kChains) {
        NcWordSlot* tail = &table.slots[NcWordSlotIndex(c.letter)];
        for (int i = 1; i < c.slots; ++i) {
            tail->next = &table.slots[next++];
            tail = tail->next;
        }
    }
}
