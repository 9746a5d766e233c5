#pragma once

// The parameter pack of the kernel GUI API: seven slot arrays, 26,592 bytes, no padding.

#include <cstdint>

struct tagGUIPackParams {
    int32_t lValue[72];
    double dValue[64];
    char16_t szText[32][256];
    char16_t szPath[16][260];
    int16_t bFlag[96];
    double dValueEx[48];
    uint32_t crColor[128];
};

static_assert(sizeof(tagGUIPackParams) == 26592, "the pack's layout is fixed");

// "Int slot n" of a pack is lValue[8 + n]: the low slots carry the counts of what an export wrote.
inline int32_t& PackIntSlot(tagGUIPackParams& pack, int n) {
    return pack.lValue[8 + n];
}
inline int32_t PackIntSlot(const tagGUIPackParams& pack, int n) {
    return pack.lValue[8 + n];
}
