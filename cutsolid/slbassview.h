// Stock display: software rendering of a dexel stock into the view's colour and depth images, and their
// composition into the GL frame buffer with per-pixel depth. Also the wire drawing of a stock's edge
// events for inspection. All calls run on the thread that owns the view's GL context.
#pragma once

#include <cstdint>

#include "cutsolid/cutsolid_export.h"
#include "cutsolid/slcolor.h"
#include "cutsolid/sltypes.h"

struct SLbass;
struct SLview;

// The comparison buffer the kernel fills for a model-comparison draw. The caller owns it.
struct BassMdlcmpView {
    SLbass* stock; // the comparison stock
    qxpos boxMin;
    qxpos boxMax;
    int32_t thresholdCount[2]; // first and second list, at most 3 each
    tagfloatpos bandColour[6]; // bands 1, 2, 3, -1, -2, -3
    double threshold1[3];      // ascending
    double threshold2[3];
    int32_t clipBox; // non-zero: samples outside the box keep the default colour
};

// Drawing flags of slShowBass_OLD and slShowBassEx.
inline constexpr long kBassDrawPlain = 0x9;
inline constexpr long kBassDrawAlpha = 0x40;
inline constexpr long kBassDrawIncremental = 0x400;
inline constexpr long kBassDrawAllEvents = 0x1000;
inline constexpr long kBassDrawCompare1 = 0x4000;
inline constexpr long kBassDrawCompare2 = 0x8000;
inline constexpr long kBassDrawPick = 0x10000000;
inline constexpr long kBassDrawChooseMode = 0x40000000;

// Renders the stock into the images of the view's slot (0..7) and composites them; 0 drawn or picked,
// -1 when nothing could be set up (no view, a bad slot, missing images, nothing in the view).
CUTSOLID_API long slShowBass_OLD(long flags, SLbass* stock, SLview* view, long slot, BassMdlcmpView* compare);
// Draws the stock as if moved by position and turned by matrix (either may be null), then restores it.
CUTSOLID_API long slShowBassEx(long flags, SLbass* stock, SLview* view, long slot, const qxpos* position,
                               const tagSLm4x4s* matrix);
// GL lines of the material runs of every cell (cell 0) or of one cell number (y * nx + x + 1).
CUTSOLID_API long slShowBassElm(long flags, SLbass* stock, long cell);
// Nearest-neighbour rotation of a 32-bit image about two centres; every destination pixel is written.
CUTSOLID_API long slImageRot2D(const uint32_t* src, int srcWidth, int srcHeight, double srcCx, double srcCy,
                               uint32_t* dst, int dstWidth, int dstHeight, double dstCx, double dstCy,
                               double angle, const uint32_t* fill);
