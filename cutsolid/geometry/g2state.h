// Settings and inner routines of the 2-D primitives shared by the primitive and intersection sources.
#pragma once

#include "cutsolid/sltypes.h"

// Stores the normal (a, b) of a line with its length fields: normalised when the unit-vector flag is on.
// Returns the length of (a, b).
double G2SetLineVector(SLg2line* line, double a, double b);

// The current 2-D tolerance (per thread).
double g2Tolerance();

// Extent test of a point against a segment for the intersection modes: 101 reads box A, 100 box B, any
// other mode accepts the point. A mostly vertical segment (abs(a) > abs(b)) tests y, otherwise x.
bool g2InSegmentExtent(const SLg2lseg& s, double x, double y, long mode);

// Angle of the arc's end point about its centre measured from the widened start, in [0, 2π].
double G2ArcEndAngle(const SLg2arc* arc);

// Circle against line: fills the per-thread work record. Returns 1 for a near miss (sol: 1004, count 0),
// else 0 with sol's code -1, or 1000 for a tangent.
long G2CircleLineCross(const SLg2cir* circle, const SLg2line* line, SLg2sol* sol);

// Drops work-record points outside the segment's box (mode 101/100) or the arc's span, then finishes sol.
long G2FilterArcLSegCross(const SLg2arc* arc, const SLg2lseg* seg, SLg2sol* sol, long mode);

// Coincidence measure of two parallel lines.
double G2ParallelLineGap(const SLg2line* l1, const SLg2line* l2);

// Circle against circle into the per-thread circle-circle record; clears sol. Returns 1 for concentric
// circles (sol then holds 1002, 1005 or 1003).
long G2CircleCircleCross(const SLg2cir* c1, const SLg2cir* c2, SLg2sol* sol);

// Final code of a circle-arc or arc-arc result from the points kept and the circle-circle record.
void G2CircleCrossCode(const SLg2cir* c1, const SLg2cir* c2, SLg2sol* sol);
