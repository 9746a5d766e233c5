#pragma once

// The DXF display in the kernel's views: the drawing pass of the loaded layers (through each view's
// display lists), the pick of single DXF shapes with their points, length, radius and centre, and the
// preview of the adjust move.

#include "cutsolid/sltypes.h"

#include <cstdint>

struct QxViewCtx;
struct DxfShapeInfo;

// Pick kinds of the DXF shapes in pick records.
inline constexpr int32_t kDxfPickLine = 0x10020;
inline constexpr int32_t kDxfPickArc = 0x20020;
inline constexpr int32_t kDxfPickCircle = 0x40020;
inline constexpr int32_t kDxfPickPoint = 0x100020;

// The layers at the display settings' line width and point size; nothing without a loaded file.
void DrawDxfDisplay();
// The draw operation of the DXF pass: line state, then in a pick pass (a pick bit of drawFlags) the
// layers with pick names, else the layers through the view's lists (rebuilt first when asked) and
// the axis mark of the current layer.
void DrawDxfDisplayLayer(QxViewCtx* view, long drawFlags);
// The pick-end operation of the DXF pass: 1 when a DXF shape was picked (the picked-element record
// filled and a pick candidate made), 0 when the hit is no DXF shape, else the selection's result.
int PickDxfDisplayLayer(QxViewCtx* view);
// The after-draw hook of the DXF adjust pick: once a start point is set, the adjust layer moved by
// the adjust translation, dashed, and a line from the start to the end point with a marker at the
// end. 0.
long DrawDxfAdjustPreview(QxViewCtx* view);
// The shape behind a layer pick name and a shape pick number, its points and centre in machine
// space; false when the names lead to no shape or the layer has no placement.
bool GetPickedDxfShape(DxfShapeInfo& info, int layerName, int shapeName);
// The point between p0 and p1 as far along as the mouse is from s0, measured in the window against
// the distance s0 to s1 (window points of p0 and p1); p0 when the two window points meet. Not
// clamped to the segment.
qxpos InterpolatePickPoint(const int mouse[2], const double s0[2], const double s1[2], const qxpos& p0,
                           const qxpos& p1);
