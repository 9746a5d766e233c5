#pragma once

// The block's word table: one slot per address character from blank to "Z", with chains of further
// slots for the addresses a block may carry several times. The machine-file reader lays out the chains.

#include <cstdint>

inline constexpr int kNcWordSlotCount = 181;
inline constexpr int kNcWordFirstSlots = 59; // characters 32 (blank) to 90 ("Z")
inline constexpr int kNcWordTextLength = 64;

struct NcWordSlot {
    NcWordSlot* next = nullptr; // next slot of the same address
    int16_t setMark = 0;        // 0 = free
    int16_t decimalPoint = 0;   // written with a point or given as a real value
    int32_t orderIndex = 0;     // position among the block's words; -1 for the primary command's word
    uint8_t flags = 0;          // bit 0: diameter-programmed axis
    double value = 0.0;
    wchar_t text[kNcWordTextLength] = {};
    int16_t negative = 0; // written with a minus sign
};

struct NcWordTable {
    NcWordSlot slots[kNcWordSlotCount];
};

// Slot of an address character (blank to "Z"), or -1.
constexpr int NcWordSlotIndex(wchar_t c) {
    return c >= 32 && c <= 90 ? static_cast<int>(c) - 32 : -1;
}

// The kernel's block word table and the snapshot taken before the handlers run.
NcWordTable& GetNcWordTable();
NcWordTable& GetNcWordSnapshot();

// Lays out the chains: G 20 slots, M 5, I J K Q 10 each, R 30, N T 2 each, E 30, "," 2, C 2, all
// others 1; the extra slots follow the first 59 in the order G M I J K Q R N T E "," C (180 of the
// 181 are used). Clears every slot.
void LayOutWordChains(NcWordTable& table);
