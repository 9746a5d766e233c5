// Swept volume of a straight tool move as one polygon mesh: the older single-mesh form of the line
// sweep, built with the same ring emitters as the facet-set form and added polygon by polygon.
#include <cmath>

#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "toolform/cutting/LineSweep.h"
#include "toolform/toolcut.h"

namespace {

using cutting::LineMoveFrame;
using cutting::LineSweep;
using cutting::FacetBlockList;
using cutting::TriangleRecord;

// The last ring i below the top with z[i] <= length < z[i+1]; the top ring without a length.
int CuttingTop(const tagToolShapeRings& s, int top, double length) {
    if (length == 0) return top;
    int t = top;
    for (int i = 0; i < top; ++i)
        if (s.ringz[i] <= length && length < s.ringz[i + 1]) t = i;
    return t;
}

bool Finite(const qxpos& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

qxpos Neg(const qxpos& v) {
    return {-v.x, -v.y, -v.z};
}

} // namespace

long qxlMakeLineMvFacet(SLfacet* mesh, const tagToolShape* shape, double length, long /*reserved*/,
                        qxpos start, qxpos end, const tagSLm4x4s* placement, const tagSLm4x4s* toolFrame,
                        int16_t flip, long attribute, long perVertexNormals, const long* plunge,
                        tagSLm4x4s* out) {
    if (mesh == nullptr || shape == nullptr || placement == nullptr || toolFrame == nullptr) return -1001;
    if (shape->ringcount <= 0 || shape->edgeend < 1 || shape->edgeend > kToolRingMax - 1 ||
        shape->edgeend >= shape->ringcount)
        return -1001;
    if (!Finite(start) || !Finite(end) || !std::isfinite(length)) return -1001;

    const LineMoveFrame frame(start, end, *toolFrame);
    const bool plunging = plunge != nullptr ? *plunge == 1 : frame.DefaultKind() == 1;

    FacetBlockList list;
    LineSweep w = frame.Sweep(shape, CuttingTop(*shape, shape->edgeend, length), &list);
    if (frame.zero) {
        // The tool at rest: the top disc and the whole body under it, also where the widest run ends
        // below the top (the bands above it close the mesh up to the disc).
        w.Rest();
    } else if (plunging) {
        // The disc follows the bands it closes, so the mesh stays closed for a slightly slanted plunge.
        w.Column();
    } else {
        w.Silhouette();
    }

    const tagSLm4x4s place = frame.Placement(*placement, start);
    const bool inward = flip != 0;
    long rc = 0;
    list.ForEach([&](TriangleRecord& r) {
        if (rc < 0) return;
        qxpos v[3], n[3];
        for (int k = 0; k < 3; ++k) {
            v[k] = out != nullptr ? r.v[k] : slMultiM4x4(r.v[k], &place);
            n[k] = out != nullptr ? r.n[k] : slMultiM3x3(r.n[k], &place);
            if (inward) n[k] = Neg(n[k]);
        }
        rc = slAddFacet(mesh, v, n, 3, attribute, perVertexNormals);
    });
    if (rc < 0) return rc;
    if (out != nullptr) *out = place;
    return slSetMinMaxFacet(mesh);
}
