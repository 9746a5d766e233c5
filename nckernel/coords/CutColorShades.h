#pragma once

// Shades of the cut colours: each entry of the kernel's colour map becomes a row of 32 ready-made
// shades (the base colour and 31 lightness steps) that the stock display indexes without arithmetic.

#include <cstdint>

struct tagColorMap;

struct CutColorShade {
    uint8_t red = 0, green = 0, blue = 0;
    int32_t rgb = 0; // 0x00RRGGBB
    int32_t bgr = 0; // 0x00BBGGRR
};

inline constexpr int kCutColorEntries = 256;
inline constexpr int kCutColorShadeCount = 32;

// The shade table and the colour map it reads; both belong to the kernel's start-up.
void AllocCutColorShades(tagColorMap* map);
void FreeCutColorShades();
// Row of entry n (null before the table exists or for an index outside it), and its shade base.
const CutColorShade* GetCutColorShades(int index);
int GetCutColorShadeBase(int index);

// Rebuilds the shades of one entry: -1 for an index outside 0-255, else 0 (nothing is written while
// the table does not exist).
int SetCutColorEntry(int index);
// Channel value of the HLS to RGB rule for a hue in degrees.
double HueToChannel(double hue, double m1, double m2);
