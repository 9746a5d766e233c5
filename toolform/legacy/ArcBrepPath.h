// The arc milling cut of a B-rep stock: the tool's path positions every 10 degrees along an arc or a
// helix in a main plane, its pieces, and the closed meshes that sweep the tool along one piece.
#pragma once

#include <utility>
#include <vector>

#include "cutsolid/sltypes.h"

struct SLfacet;
struct tagToolShape;

namespace legacybrep {

struct ArcCutPath {
    std::vector<qxpos> positions; // (a, b, w): the plane's two axes and its normal
    std::vector<double> angles;
    std::vector<tagSLm4x4s> rotations;
    int plane = 0x20;
    int direction = 1; // 0 clockwise, 1 counter-clockwise
    double radius = 0;
    double cutterRadius = 0;
    double startAngle = 0, endAngle = 0, sweep = 0, step = 0;
    double axialTravel = 0, axialRate = 0;
    const tagToolShape* shape = nullptr;
    int last = 0; // top level of the tool
};

// Plans the path; -1001 without a direction bit, a shape of at least two levels, or finite points.
long PlanArcPath(const tagToolShape& shape, int flags, qxpos start, qxpos end, qxpos centre, ArcCutPath& out);
// The pieces the path is cut in (position index ranges).
std::vector<std::pair<int, int>> ArcPieces(const ArcCutPath& path);
// Builds the closed meshes of the piece i0..i1 into meshes[0..count-1] (world coordinates, wound
// outward), with the drift direction the subtraction would use.
void BuildArcPieceMeshes(const ArcCutPath& path, int i0, int i1, SLfacet* const meshes[3], int& count,
                         qxpos& drift);

} // namespace legacybrep
