#pragma once

// Loading a view's camera into OpenGL, and the selection-mode bracket of a pick around the view's
// pick point: the pass that draws for picking names its objects between the two calls.

#include "nckernel/workactions/PickHits.h"

#include <cstdint>
#include <vector>

struct QxViewCtx;

// Flags: 0x1 projection, 0x100 viewport, 0x10 model-view, 0x1000 only the orthographic box onto the
// current matrix (picking). -1 when the view's box is degenerate or there is no view; else 0.
long SetViewProjection(QxViewCtx* view, int32_t flags);
// Enters selection mode over a 6 x 6 pixel region at the view's pick point (y from the top); 0.
long BeginViewPick(QxViewCtx* view);
// Leaves selection mode and decodes the hits (into `hits` when given), nearest first: 1 when the
// first hit carries names, 0 without hits, -9998 when the selection buffer overflowed.
long EndViewPick(QxViewCtx* view, std::vector<PickHit>* hits);
