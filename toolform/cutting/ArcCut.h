// Internal record of one arc milling cut: the sections of the arc in its plane and the tool, shared
// by the section planner and the swept-volume builders.
#pragma once

#include "toolform/cutting/FacetBlockList.h"
#include "toolform/toolform.h"

struct tagfacets;

namespace cutting {

inline constexpr int kArcSectionMax = 144;
inline constexpr int kArcBreakMax = 256;

struct ArcSection {
    qxpos pos;      // tool tip in plane coordinates (u, v, w)
    double angle;   // about the arc centre, 0 along +u
    tagSLm4x4s rot; // tool-frame +x to the radial direction away from the centre
};

struct ArcCutContext {
    ArcSection sections[kArcSectionMax];
    int count = 0;
    long flags = 0;
    double radius = 0;
    double toolRadius = 0; // largest ring radius below the last ring
    const tagToolShape* shape = nullptr;
    int top = 0; // top ring of the cutting part
    int breaks[kArcBreakMax];
    int breakCount = 0;
};

// Plans the sections of the arc from S to E (clockwise, plane coordinates) about C.
void PlanArcSections(ArcCutContext& ctx, qxpos S, qxpos E, qxpos C);
// Fills one or three of the sets for the sections m..n; the count, or -6 when a set cannot be sized.
int BuildArcPieceFacets(const ArcCutContext& ctx, tagfacets* sets[3], int m, int n);

} // namespace cutting
