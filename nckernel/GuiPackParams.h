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

// Text slot k of the pack for 0 <= k <= 47. Slots 32 and above lie past szText, inside szPath, at
// byte 800 + 512 k: exports that hand out more than 32 texts write them there. Null outside 0-47.
inline constexpr int kPackTextSlotLimit = 48;
inline constexpr int kPackTextChars = 256;
inline char16_t* PackTextSlot(tagGUIPackParams& pack, int k) {
    if (k < 0 || k >= kPackTextSlotLimit) return nullptr;
    return reinterpret_cast<char16_t*>(reinterpret_cast<unsigned char*>(&pack) + 800 + 512 * k);
}
inline const char16_t* PackTextSlot(const tagGUIPackParams& pack, int k) {
    if (k < 0 || k >= kPackTextSlotLimit) return nullptr;
    return reinterpret_cast<const char16_t*>(reinterpret_cast<const unsigned char*>(&pack) + 800 + 512 * k);
}
