// Profile refresh: the steps that rebuild a worn profile on wireframe elements. A profile point (x, z)
// is the wireframe point (z, x); arcs carry direction 411 for clockwise pieces, 410 for counter-clockwise.
#pragma once

#include "cutsolid/sltypes.h"
#include "cutsolid/slrevolved.h"
#include "cutsolid/slwireframe.h"

namespace cutsolid::revolved {

// Pair kinds of two neighbours, previous → current.
inline constexpr int kPairLineLine = 1;
inline constexpr int kPairLineArc = 2;
inline constexpr int kPairArcArc = 3;
inline constexpr int kPairArcLine = 4;

// One rebuild pass into the empty `out`: arc runs merged, neighbours joined, cut-away elements
// dropped, the rest divided again. 0, -1 for a null solid, a coordinate that is not a number or an
// allocation failure.
int RefreshRvlPass(tagRvls* out, const tagRvls* in);
// The profile of `in` appended to `out` as straight pieces, arc pieces keeping kind, centre and radius,
// with a connecting line wherever a gap of 1e-7 or more is left. 0, -1 for a null solid or no memory.
int RvlFormsToLines(tagRvls* out, const tagRvls* in);

// The element as a wireframe line or arc (an arc piece of no radius becomes a line), and its start
// (`which` 0) or end (1) point in wireframe coordinates; either output may be null.
void RvlFormToWire(const tagRvlForms* element, tagWireframe* wire, qxpos* point, int which);
// An arc on the element's centre and radius from `startAngle` to `endAngle` (degrees) in the element's
// direction.
void MakeWireArc(const tagRvlForms* element, tagWireframe* wire, double startAngle, double endAngle);

// The crossings of the unbounded line or full circle of `previous` with that of `current`, and their
// pair kind. 0, -1 for a null argument or an element that is neither line nor arc.
int CrossWireElements(const tagWireframe* previous, const tagWireframe* current, SLg2sol* solution,
                      int* pairType);
// Joins for no, one and two crossings. `keep` is set to 0 when the join finds an element cut away.
// 0, -1 for a null argument or an arc of unknown direction.
int JoinDisjoint(tagWireframe* previous, tagWireframe* current, int pairType, int* keep);
int JoinAtCross1(tagWireframe* previous, tagWireframe* current, qxpos cross, int pairType, int* keep);
int JoinAtCross2(tagWireframe* previous, tagWireframe* current, qxpos cross1, qxpos cross2, int pairType,
                 int* keep);
// 0 when both ends of `other` lie in the arc's angular sector, 1 when they do not or when the rays
// through both arc ends, one unit beyond the radius, both cross `other`; -1 for an unknown direction.
int ArcSectorTest(const tagWireframe* arc, const tagWireframe* other);

} // namespace cutsolid::revolved
