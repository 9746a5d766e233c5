// The straight move of a mill tool over a B-rep stock as the B-rep cut plans it: the move's class in the
// tool frame, the section angle that faces the tool across the move, and the boundary chain of ring
// points along which the tool solid is split and stretched.
#pragma once

#include <vector>

#include "cutsolid/sltypes.h"

struct tagToolList;
struct tagToolShape;
struct tagBreps;

namespace legacybrep {

// One ring point of the boundary chain (level, direction 0..35 or 36 - d on the mirrored side) with
// the two ring normals there turned by the section matrix.
struct BoundaryEntry {
    int level;
    int direction;
    qxpos leaving;
    qxpos arriving;
};

struct BrepToolMove {
    // 1 down along the tool axis (or no move), -1 up along it, 0 any other move.
    int moveClass = 0;
    bool horizontal = false;
    bool upward = false;
    double elevation = 0; // degrees
    // The move direction rounded to 10 degrees (degrees, before the upward half turn).
    double sectionAngle = 0;
    tagSLm4x4s sectionMatrix{};
    std::vector<BoundaryEntry> boundary;
    qxpos capNormal{0, 0, 1};
};

// Classifies the move d (machine frame; `toTool` carries vectors into the tool frame) and, for a move
// across the axis, builds the boundary chain of the tool's shape. 0, -1030 for tapping, boring and
// drilling tools, -1010 for a tool type without a rule or a chain of fewer than 3 points.
long PlanBrepToolMove(const tagToolList& tool, qxpos d, const tagSLm4x4s& posture, const tagSLm4x4s& toTool,
                      BrepToolMove& out);

// The column the tool sweeps along its axis: its profile up to the level below the first that narrows,
// raised by `height`, turned by `posture` and placed at `base`, in 36 divisions. 0, -1010 for a shape
// without levels, -6, or the conversion's error.
long BuildToolColumn(const tagToolShape& shape, double height, qxpos base, const tagSLm4x4s& posture,
                     tagBreps* out);

// The tool solid of the shape's cutting levels in 36 directions about its axis, both discs (a flat tip
// or top) as strips joining direction k with 36 - k. 0, -1010 for a shape without levels, -6, or the
// conversion's error.
long BuildToolBrep(const tagToolShape& shape, tagBreps* out);

// The volume of a move across the axis (plan class 0): the tool solid (cached in the shape) placed by
// the section matrix at the end of the move (at its start when rising) and stretched along the chain to
// the other end. 0; -1010 when the chain leaves the solid's edges ("diagonal bndry appeared"); -202 when
// the stretched volume fails the topology check ("topology ERR"); -6; a B-rep service's error.
long BuildStretchedVolume(tagToolShape& shape, const BrepToolMove& plan, qxpos start, qxpos end,
                          tagBreps* volume);

} // namespace legacybrep
