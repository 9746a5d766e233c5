#pragma once

// The model comparison as the stock drawing shows it on the compared slot: the comparison buffer
// handed to the stock display, the design drawn over the stock and the outline of the design box.

struct BassMdlcmpView;
struct ModelCompSettings;
struct SLview;

// Show flag 1: the compared stock coloured by its bands; show flag 2: the design drawn over it.
inline constexpr int kModelCompShowBands = 0x1;
inline constexpr int kModelCompShowDesign = 0x2;
inline constexpr int kModelCompShowAreas = 0x1C;

// Whether the slot is the compared one and a comparison stock exists.
bool IsModelCompSlot(long slot);
// Whether the stock display shows the comparison: its comparison switch on, its buffers built and
// the bands asked for.
bool ShowsModelComp(const SLview* display);
// Fills the buffer from the comparison state: the comparison stock, the box, the thresholds and
// colours of the leading positive thresholds of either list. Returns the drawing flags the bands
// ask for (0x4000 gouge, 0x8000 uncut).
long FillModelCompView(BassMdlcmpView& buffer);
// The placed design mesh over the stock, blended by the caller (a work-file design is a stock and
// is drawn by the stock drawing).
void DrawModelCompDesign();
// The design box moved by the placement reference as two line loops and four vertical lines. The
// design and the outline are clipped by the section while it clips the views.
void DrawBoxOutline(const ModelCompSettings& s, float width);
