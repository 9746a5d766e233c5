#pragma once

// The picked elements over a kernel view: which of them a view shows, and their drawing after each
// frame (the polylines of picked segments, the markers at picked points, the line joining the two
// points of a two-point pick).

#include <cstdint>

struct PickRecord;
struct QxViewCtx;

// Whether the view shows what the record picked, by its element bits (the first group that matches
// decides): 1 hidden, 0 shown, -1 without a view or a record.
long IsPickElementHidden(const QxViewCtx* view, const PickRecord* element);

// The after-draw hook of the general pick modes: every shown record of the pick list drawn over the
// frame. 0, or -1 without a view.
long DrawPickedElements(QxViewCtx* view);
