// Inner helpers shared by the wireframe sources: element allocation, end points, angles, plane codes and
// the in-place replacement of a caller's list.
#pragma once

#include "cutsolid/slwireframe.h"

inline constexpr double kWfRadToDeg = 57.29577951308232;
inline constexpr double kWfDegToRad = 0.017453292519943295;

// A zeroed element, or null when memory is short (or a test made the allocation fail).
tagWireframe* WfAllocElement();
// Test hook: the next n element allocations on this thread succeed, the ones after fail; -1 switches off.
void WfFailAllocationsAfter(long n);

// v rounded to the nearest multiple of 1e-11 (halves away from the lower integer).
double RoundToGrid(double v);
qxpos RoundPointToGrid(qxpos p);
// Start and end point of an arc given by its six values; either output may be null.
void GetArcEndPoints(qxpos* start, qxpos* end, const double* v);
// Direction of (dx, dy) in degrees in [0, 360).
double WfAngleDeg(double dx, double dy);
// Middle angle of an arc by the direction rule, and the middle point (z = 0, not rounded).
double ArcMiddleAngle(const tagWireframe* arc);
qxpos ArcMiddlePoint(const tagWireframe* arc);
// Whether the arc's angles run a whole turn or more along its direction (other directions count as
// counter-clockwise): its end points coincide, yet it runs all the way round.
bool WfArcIsWholeTurn(const tagWireframe* arc);
// Start and end point of any element: lines and spline pieces as stored, arcs by GetArcEndPoints,
// circles (0, 0, 0).
void WfEndPoints(const tagWireframe* e, qxpos* start, qxpos* end);

int GetWireframePlane(const tagWireframe* e);
qxpos PlanePointToWorld(qxpos p, int planeCode);

// Element copy: kind, geometry, direction, layer, colour and mark; normal and DXF colour zero, link null.
void WfElementCopy(tagWireframe* target, const tagWireframe* source);
tagWireframe* WfNewElementCopy(const tagWireframe* source);
// Frees the elements of target after the first, moves every field and the link of fresh's first element
// into target and frees that element.
void WfAdoptList(tagWireframe* target, tagWireframe* fresh);
// Frees the elements after the first and makes the first the whole list.
void WfTruncateAfterFirst(tagWireframe* list);
tagWireframe* WfLast(tagWireframe* list);
double WfDist2(qxpos a, qxpos b);
