#pragma once

// Moves of the lathe cycles along 2-D contours (u is Z, v is X): the cycle's mirror and axis-exchange
// transformation in front of EmitMove, the walk of an outline into moves, the monotone-profile test
// of the roughing cycles and the search for the point where a profile turns back.

#include "cutsolid/sltypes.h"

#include <cstdint>

struct tagArea;
struct tagPrimList;
struct tagLatheCycle;

// Where the cycle record keeps what the moves read: the transformation word (bit 0 mirror Z, bit 1
// mirror X, bit 2 exchange X and Z) and the Z and X mirror centres.
inline constexpr int kLatheCycleTransformFlag = 0; // flags[]
inline constexpr int kLatheCycleMirrorZ = 0;       // work[]
inline constexpr int kLatheCycleMirrorX = 1;       // work[]

// Applies the cycle's transformation (a feed change, flag 8, passes unchanged) and emits the move.
void AxisMaskMove(const tagLatheCycle* cycle, int flags, double x, double y, double z, double i, double j,
                  double k);

// Emits the elements of area from its head up to its end-marked element, offset by (offsetZ,
// offsetX); with cutFirst 0 a straight head element becomes a rapid move. result: the last end point
// (X, 0, Z), or 0 for a missing area.
void EmitAreaContour(double result[3], const tagLatheCycle* cycle, const tagArea* area, int cutFirst,
                     double offsetZ, double offsetX);

// Emits the elements from first up to last, the last one ending at to; elements that end at from are
// left out. Nothing when from and to are the same point.
void AxisMaskMoveAlongPoints(const tagLatheCycle* cycle, const tagPrimList* first, tagfposuv from,
                             const tagPrimList* last, tagfposuv to);

// 0 when the profile never climbs in Z (mode 1: nor falls in X), -1 otherwise.
int CheckContourMonotone(const tagArea* area, int mode);

// The machine setting that turns the straight-element test of FindContourTurnPoint around.
void SetContourAlternativeDirection(bool on);

// Walks from start towards stop for the element where the profile turns: 1 with the element and its
// start point (or an arc's top point), 0 when there is none.
int FindContourTurnPoint(tagfposuv point, const tagPrimList* start, const tagPrimList* stop,
                         const tagPrimList** found, tagfposuv* foundPoint);

// A point of an outline with the element it lies on (null when it lies on none).
struct OutlinePoint {
    tagfposuv p{0.0, 0.0};
    const tagPrimList* e = nullptr;
};

// Crossings of the segment a-b with the outline, nearest to a first, coinciding points once; out
// holds SL_AREA_MAX_CROSS entries.
int SortedCrossings(tagArea* outline, tagfposuv a, tagfposuv b, OutlinePoint* out);

// The interpreter's last-cycle slot: the last finished or abandoned lathe cycle, kept until the
// next cycle block replaces it (or the run is reset).
tagLatheCycle*& LastLatheCycle();
void FreeLastLatheCycle();

// The stock-removal body of the roughing cycles: the passes from the record's outlines. 0 when it
// cut the cycle, 1 when a parameter was missing or the outline could not be cut.
int RunLatheRoughing(tagLatheCycle* cycle);
