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

// Draws the highlight of a hovered record, or removes it: it is inverted into the front buffer, so
// drawing it twice puts the picture back. A tool-path or DXF record with a polyline is drawn as a
// wide dashed line above everything, a hole as its wide circle; nothing for any other record.
void ToggleHoverHighlight(const PickRecord* record);
// The end of a full frame of the view: the pending hover record's highlight is removed from the view
// it was drawn in and the record freed.
void EndHoverHighlight(const QxViewCtx* view);
