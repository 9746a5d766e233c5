#pragma once

// The feed-band lookup of the cut colours, read by the per-move cutting.

#include <cstdint>

struct tagColorMap;

// Cut colour i (0-119) is colour map slot 136 + i.
inline constexpr int kCutColorBase = 136;

// The kernel's colour map (null before guiInitDll and after guiTermDll).
tagColorMap* KernelColorMap();

// The map slot of the feed's band: 1 with colour = 136 + band colour (the default colour at or above
// every enabled limit); 0 when the table is not valid or feed colouring is off (colour untouched).
long GetCutColor_F(double feed, int32_t* colour);

// Empties the feed-band table (kernel stop).
void ClearCutColorBands();
