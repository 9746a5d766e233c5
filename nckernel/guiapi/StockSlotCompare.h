#pragma once

// The model comparison as the stock drawing shows it on the compared slot: the comparison buffer
// handed to the stock display.

struct BassMdlcmpView;
struct SLview;

// Show flag 1: the compared stock coloured by its bands.
inline constexpr int kModelCompShowBands = 0x1;

// Whether the slot is the compared one and a comparison stock exists.
bool IsModelCompSlot(long slot);
// Whether the stock display shows the comparison: its comparison switch on, its buffers built and
// the bands asked for.
bool ShowsModelComp(const SLview* display);
// Fills the buffer from the comparison state: the comparison stock, the box, the thresholds and
// colours of the leading positive thresholds of either list. Returns the drawing flags the bands
// ask for (0x4000 gouge, 0x8000 uncut).
long FillModelCompView(BassMdlcmpView& buffer);
