// The mesh-to-B-rep conversion's working state: one attempt's tables, the edge usage table filled when
// the pairing of triangle sides fails, and the T-junction repair of the working mesh.
#pragma once

#include <cstdint>
#include <vector>

#include "cutsolid/slbrep.h"

struct SLfacet;

namespace cutsolid::brep {

// The tables of one conversion attempt; facet k comes from polygon k of the working mesh in list order.
struct BrepAttempt {
    std::vector<tagBrepFacets> facets;
    std::vector<tagBrepWels> wels;
    std::vector<tagBrepVrtxs> vrtxs;
};

inline constexpr int kUseSlots = 5;

// How the facets use one wing-edge: direction 0 runs it start to end, direction 1 end to start.
struct EdgeUse {
    int32_t start = -1;
    int32_t end = -1;
    int32_t facet[2][kUseSlots] = {};
    int32_t next[2][kUseSlots] = {}; // the facet's edge that follows this one
    int32_t count[2] = {0, 0};
};

// One attempt on a triangle mesh: facets with their orientation vote, merged vertices, shared edges and
// their pairing. 0, -1 for a non-finite vertex, -2000 when a side is used twice in one direction or an
// edge does not join two different corners of its facet, -202 when an edge is left open.
long AttemptConversion(const SLfacet* mesh, BrepAttempt& attempt);

// The wing-edges of the attempt's facets (their vertices set): one per joined vertex pair, each facet's
// `wel` pointing at them; the edges' links and facets are left to PairEdges.
void BuildEdges(BrepAttempt& attempt);

// Each edge takes the facet that runs it start to end and the one that runs it back, with the edge that
// follows it in each. 0, -2000 when a side is used twice in one direction or an edge does not join two
// different corners of its facet, -202 when an edge is left with one side open.
long PairEdges(BrepAttempt& attempt);

// Moves the attempt's records into the empty tables of `brep` with 1,000 spare records each. 0, -202 when
// an index is out of range, -6 without memory (tables then partly allocated: the caller resets).
long StoreAttempt(tagBreps* brep, const BrepAttempt& attempt);

// Fills the usage of every edge of the attempt from all facets; 0, or -3000 when a direction of an edge
// would need a sixth slot.
long FillEdgeUsage(const BrepAttempt& attempt, std::vector<EdgeUse>& usage);

// Closes T-junctions along the boundary edges (edges used in one direction only): where three boundary
// segments lie on one line, the triangle on the longest is split at the meeting vertex in the working
// mesh. 0 (the mesh unchanged when nothing was found), or -6 without memory.
long RepairTJunctions(SLfacet* mesh, const BrepAttempt& attempt, const std::vector<EdgeUse>& usage);

} // namespace cutsolid::brep
