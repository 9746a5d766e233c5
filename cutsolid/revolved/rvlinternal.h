// Helpers shared by the revolved-solid builders: the append target of the piece callback and the
// profile orientation.
#pragma once

#include <cstdint>
#include <vector>

#include "cutsolid/slrevolved.h"

struct SLfacet;

namespace cutsolid::revolved {

// Makes the list the target of AppendRvlPiece. A list that is not the current target, or whose
// remembered last element is no longer its tail, is walked to find its end.
void SetRvlAppendTarget(tagRvlForms** list);
// The element appended last, and forgetting it once it goes back to the pool: the next append then looks
// for the end of its list again instead of linking behind an element that no longer belongs to it.
const tagRvlForms* RvlAppendLast();
void ForgetRvlAppendLast();
// True when an append since the last SetRvlAppendTarget found no element and dropped its piece.
bool RvlAppendDropped();
// Piece callback that appends the piece to the current target as a new element.
void AppendRvlPiece(qxpos start, qxpos end, qxpos startNormal, qxpos endNormal, int32_t color, int64_t attr,
                    tagRvlAux aux, int32_t kind, qxpos center, double radius, int32_t* stop);

// Sum of start.x * nextStart.z - nextStart.x * start.z over the closed list; not negative for a
// positively oriented profile.
double RvlOrientation(const tagRvlForms* first);

// One segment of the half plane (r, 0, z) collected for a profile, with its colour in `attr`.
struct RvlSegment {
    qxpos start, end;
    int32_t attr;
};

// The half-plane segments of a triangle mesh: 0; -1 for a polygon that is not a triangle or a mesh flat
// in z or lying on the axis; -800 a segment starting outside the grid; -6.
long CollectMeshRvlSegments(std::vector<RvlSegment>& out, const SLfacet* mesh);

// The profile of `source` (kind 1 a tagBreps moved by `shift` along y, kind 2 an SLfacet of triangles) as
// the outer loop of its half-plane segments, into the solid's `forms`. 0; -1 for a null argument, another
// kind or no segment; -6; a collector's error; a negative code of the outer loop.
long CnvToRvlProfile(tagRvls* rvl, const void* source, int kind, double shift);

} // namespace cutsolid::revolved
