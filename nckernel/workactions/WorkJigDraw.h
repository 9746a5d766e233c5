#pragma once

// Drawing the works, jigs and chucks of the current channel's set-up in a kernel view: works through
// the stock-draw hooks of the running edition (their own facets where a hook is missing), jigs and
// chucks as half-transparent facets in their colour, red while touched in this block.

#include <cstdint>

struct QxViewCtx;
struct tagWrkJigItem;

// Whether works are drawn at all (the kernel's switch that hides them is off).
bool IsWorkDrawEnabled();
// The switch that hides the works in every view.
int16_t& WorkDrawingHidden();

// One item's facets (its revolved-view facets while the spindle turns and it has them) at its
// position and rotation: outlines in an outline view (display bit 0), else shaded without culling.
// Kind 1 (work) takes the item's colour; kinds 2 (jig) and 3 (chuck) turn red while any of their
// interference states is set. 0; -1 without a view, an item or facets.
long DrawWorkJigItemFacets(int slot, const QxViewCtx* view, int kind, const tagWrkJigItem* item);
// The channel's jigs, then its chucks.
void DrawJigsAndChucks(const QxViewCtx* view);
// A work drawn from its own facets; while picking (pick bits 0x3FF0000) under the names set-up
// index + 1 and work id. 0; -1 without a view, a work or facets.
long DrawWorkItemWithName(int slot, const tagWrkJigItem* work, const QxViewCtx* view, long pickBits);
// Each work of the channel's set-up (only the view's shown work unless that is -1) through one hook:
// the display-solid hook in an outline view; the stock hook while picking; else the run-frame hook
// for a run redraw (0x40000000), the section hook for a view with display bits 0x0E, the stock hook,
// the first of them that is installed. Without a suitable hook, or while the view shows no stocks, the
// work's own facets.
void DrawWorkItems(QxViewCtx* view, long flags);
// The view layer's draw: the works, then the jigs and chucks over them.
void DrawWorkAndJigLayer(QxViewCtx* view, long flags);
