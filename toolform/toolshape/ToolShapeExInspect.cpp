// Inspection aids of revolved tool solids: the specimen YZ section, the test segment against the swept
// volumes, the define shape shown in place of the solid.
#include <cmath>

#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "toolform/toolshape/ToolShapeEx.h"

// Each step feeds the next: the plain section, its convex form, then the sweep of that form along
// diffmove. The conversion works in place, so it gets a copy and specsection stays available for
// drawing.
void CQxlToolShapeEx::UpdateSpecSection() {
    BuildSectionYZ(sectionx, specsection);
    convexspecsection = specsection;
    ConvertConvexSectionYZ(convexspecsection);
    BuildSweptSectionYZ(convexspecsection, diffmove, sweptspecsection);
}

void CQxlToolShapeEx::SetSectionX(double x) {
    sectionx = x;
    UpdateSpecSection();
}

// Takes the first station more than 1e-10 below x: with stations 10, 5, 0 and -5, an x of 5 gives
// 0. If none is lower, the current section stays and its position is returned, not x.
double CQxlToolShapeEx::SetPrevSectionX(double x) {
    // The cuts run from the largest station down to the smallest (mirrored) one.
    for (const ToolVertexArray& cut : sectioncomponent) {
        if (cut.empty() || !(cut.front().pos.x < x - 1e-10)) continue;
        SetSectionX(cut.front().pos.x);
        break;
    }
    return sectionx;
}

double CQxlToolShapeEx::SetNextSectionX(double x) {
    for (size_t i = 0; i < sectioncomponent.size(); ++i) {
        const ToolVertexArray& cut = sectioncomponent[i];
        if (cut.empty()) continue;
        const double s = cut.front().pos.x;
        if (s < x - 1e-10 || std::fabs(s - x) <= 1e-10) {
            // The first station at or below x is found, and the one before it is the next larger:
            // with 10, 5 and 0, an x of 5 gives 10. At the first station there is none before, so
            // it is taken itself.
            const ToolVertexArray& before = sectioncomponent[i == 0 ? 0 : i - 1];
            if (!before.empty()) SetSectionX(before.front().pos.x);
            break;
        }
    }
    return sectionx;
}

void CQxlToolShapeEx::SegmentChanged() {
    BuildSegPoint();
}

void CQxlToolShapeEx::SetSegStartX(double v) {
    segstart.x = v;
    SegmentChanged();
}

void CQxlToolShapeEx::SetSegStartY(double v) {
    segstart.y = v;
    SegmentChanged();
}

void CQxlToolShapeEx::SetSegStartZ(double v) {
    segstart.z = v;
    SegmentChanged();
}

void CQxlToolShapeEx::SetSegEndX(double v) {
    segend.x = v;
    SegmentChanged();
}

void CQxlToolShapeEx::SetSegEndY(double v) {
    segend.y = v;
    SegmentChanged();
}

void CQxlToolShapeEx::SetSegEndZ(double v) {
    segend.z = v;
    SegmentChanged();
}

void CQxlToolShapeEx::BuildSegPoint() {
    segpoints.clear();
    CollisionFacetXSeg(frontvolume);
    CollisionFacetXSeg(backvolume);
}

// Appends to segpoints without looking for duplicates, so a hit on an edge shared by two triangles
// may be listed twice. Triangles whose corners cannot be read are skipped.
void CQxlToolShapeEx::CollisionFacetXSeg(const tagfacets* set) {
    if (set == nullptr) return;
    SLg3lseg* seg = slG3CreateLSeg();
    SLg3tri* tri = slG3CreateTri();
    if (seg && tri) {
        slG3BuildLSeg2Vrtx(seg, segstart.x, segstart.y, segstart.z, segend.x, segend.y, segend.z);
        for (long i = 0; i < set->triCount; ++i) {
            qxpos a, b, c;
            if (slGetFposVertexFacets(&a, &b, &c, set, i) != 0) continue;
            slG3BuildTri3Vrtx(tri, a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z);
            SLg3sol sol{};
            if (slG3SolLSegXTri(seg, tri, &sol) == 0 && sol.code != 0)
                segpoints.push_back(qxpos{sol.x, sol.y, sol.z});
        }
    }
    slG3DestroyTri(tri);
    slG3DestroyLSeg(seg);
}

// Goes one step only, unlike Shown, which follows the chain to its end, and gives null where Shown
// would give this shape.
const CQxlToolShapeEx* CQxlToolShapeEx::GetShowShape() const {
    return defineshape && !hidedefshape ? defineshape : nullptr;
}

// The define shape is owned here. The pointer is cleared after the delete because Shown and
// GetShowShape test it for null before using it.
void CQxlToolShapeEx::ClearDefineShape() {
    delete defineshape;
    defineshape = nullptr;
}
