// Working state of the B-rep boolean: the crossings of the two bound solids, the cuts of each facet, the
// re-triangulation and the inside test.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "cutsolid/slbrep.h"

namespace cutsolid::brep {

// Result of an intersection that does not close into loops (a contact the boolean cannot resolve).
inline constexpr long kLoopNotClosed = -208;
// Result of a cut that leaves no sound solid.
inline constexpr long kCutFailed = -211;

// Two crossing points are one point only when closer than this, far below the contact tolerance `tol`:
// the contact tolerance guards against edges grazing facets, while two clean piercings of a thin facet
// (a wedge left by an earlier cut) can lie much closer than it and still be two sound vertices.
inline double CoincidentDistance(double tol) {
    return 1e-3 * tol;
}

// An edge of one part piercing a facet of the other; its vertex id is the bound vertex count plus its
// index.
struct Pierce {
    int32_t wel;
    int32_t facet;
    qxpos pos;
};

// One segment of the intersection curve: the part of source facet `src` inside destination facet `dst`.
struct CrossSegment {
    int32_t a, b; // vertex ids
    int32_t src, dst;
};

struct Crossings {
    std::vector<Pierce> pierces;
    std::vector<CrossSegment> segments;
};

// All crossings of the bound solid's parts inside the common box. 0, or kLoopNotClosed when an edge
// touches a facet, runs in its plane or pierces it on its boundary, or a facet pair does not meet in
// exactly one segment.
long FindCrossings(const tagBreps* bound, const BRBbindbrep& bind, const tagMinMax3& common, double tolerance,
                   Crossings& out);

// The points and segments that cut one facet: points on each side j (from corner j to corner j + 1), inner
// points, and the segments between them.
struct FacetCut {
    std::vector<int32_t> side[3];
    std::vector<int32_t> inner;
    std::vector<std::array<int32_t, 2>> segments;
};

// Triangulates facet `facet` of `b` with every point of `cut` as a vertex and every segment as an edge;
// `pos` gives the position of each vertex id. The triangles run like the facet. 0, or kLoopNotClosed when
// the points or segments cannot be placed.
long RetriangulateFacet(const tagBreps* b, int32_t facet, const FacetCut& cut, const std::vector<qxpos>& pos,
                        double tolerance, std::vector<std::array<int32_t, 3>>& out);

// Ray test of point p against facets [from, to) of b: 1 inside, 0 outside or undecided.
int PointInFacets(const tagBreps* b, int32_t from, int32_t to, qxpos p);

} // namespace cutsolid::brep

namespace cutsolid::brep {

struct BrepAttempt;

// Collapses the vanishing sides of the facets marked `fresh` (tolerance t, squared side lengths below
// 1e-10 in a facet with one or two sides longer than 5 t) and drops the facets and vertices left unused.
void CollapseSlivers(BrepAttempt& attempt, const std::vector<char>& fresh, double t);

// Cuts the facets of the bound solid along the crossings, keeps the pieces that the operation (1 union,
// 2 difference, 3 intersection) leaves and replaces the tables of `bind.brep` with the result. 0, or
// kLoopNotClosed / kCutFailed with the bound solid's tables untouched.
long CombineBound(BRBbindbrep& bind, const Crossings& crossings, long operation, double tolerance);

} // namespace cutsolid::brep
