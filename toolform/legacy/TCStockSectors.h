// Subtraction of a turning cut's region from the milling form of a turning-centre stock: the region's
// solid of revolution in three overlapping sectors, each retried with small displacements when the
// boolean cannot resolve it.
#pragma once

#include <cstdint>

#include "cutsolid/sltypes.h"

struct tagRvls;
struct tagBreps;
struct SLfacet;
struct QXLtcstock;

namespace tcstock {

// Frees the stock's B-rep and both revolved forms and clears their members.
void FreeForms(QXLtcstock* s);

struct SectorSettings {
    long divisions;      // of a full turn; each sector takes a third
    double eccentricity; // the sectors are moved by (0, -eccentricity, 0)
    double distance;     // base displacement of the retries
};

// Subtracts the region from `brep` (placed with the turning axis on Z). On success the B-rep holds the
// result; on failure it is as it was and the result is negative.
long SubtractRegion(tagBreps* brep, const tagRvls& region, const SectorSettings& settings);

// Faces a closed triangle mesh outward and gives every corner its triangle's normal, so that the B-rep
// conversion keeps the winding.
void FaceOutward(SLfacet* mesh);

// Moves every vertex of the B-rep by v and recomputes its boxes.
void MoveBrep(tagBreps* brep, qxpos v);

// Counts kept for the whole run: failed sectors, then the entries into each of the four retry stages.
long SectorCount(int which);

} // namespace tcstock
