// The board element of the dexel stock: one profile vertex of a tile's X or Y board.
#pragma once

#include <cstdint>
#include <vector>

// 16 bytes, also the unit of the stock-model file.
struct BassBar {
    uint32_t bz;    // bits 0-20 Z level, bits 21-31 width (1/1024 of the tile pitch; 1025 = marked full)
    int8_t nrmU[3]; // normal of the profile above, packed (component x 127)
    int8_t nrmL[3]; // normal of the profile below
    uint8_t colL;   // colour of the profile below (0 = none)
    uint8_t colU;   // colour of the profile above
    uint8_t aux;    // flags, see BassAux
    uint8_t spare;
    uint8_t attrL;
    uint8_t attrU;
};
static_assert(sizeof(BassBar) == 16, "BassBar is the 16-byte file unit");

namespace BassAux {
constexpr uint8_t XBoard = 0x80;
constexpr uint8_t Curved = 0x40;
constexpr uint8_t Up = 0x20;
constexpr uint8_t Low = 0x10;
constexpr uint8_t Ms = 0x08;
constexpr uint8_t Step = 0x04;
constexpr uint8_t Scratch = 0x03;
} // namespace BassAux

constexpr uint32_t kBassZMask = 0x1FFFFF;
constexpr int32_t kBassTopLevel = 0x1FFFFF; // 2097151
constexpr int32_t kBassFullWidth = 1024;
constexpr int32_t kBassMarkedFull = 1025;

inline int32_t BarLevel(const BassBar& b) {
    return static_cast<int32_t>(b.bz & kBassZMask);
}
inline int32_t BarRawWidth(const BassBar& b) {
    return static_cast<int32_t>(b.bz >> 21);
}
// The width used in arithmetic: the full-width mark reads as full width.
inline int32_t BarWidth(const BassBar& b) {
    const int32_t w = BarRawWidth(b);
    return w == kBassMarkedFull ? kBassFullWidth : w;
}
inline uint32_t BarCode(int32_t width, int32_t level) {
    return (static_cast<uint32_t>(width) << 21) | (static_cast<uint32_t>(level) & kBassZMask);
}

using BassBarList = std::vector<BassBar>;
