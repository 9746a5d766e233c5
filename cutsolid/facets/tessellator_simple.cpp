// SLtesssp: triangulation of one simple polygon given point by point.
#include "cutsolid/sltessellate.h"

#include "cutsolid/facets/tess_ring.h"

#include <cstdlib>

SLtesssp* slCreateTessSP() {
    auto* tess = static_cast<SLtesssp*>(std::calloc(1, sizeof(SLtesssp)));
    if (!tess) return nullptr;
    tess->tolerance = 0.0001;
    tess->threshold = 1e-8;
    return tess;
}

SLtesssp* slDestroyTessSP(SLtesssp* tess) {
    if (!tess) return nullptr;
    FreeVertexRing(tess->ring);
    FreeTriangleList(tess->triangles);
    std::free(tess);
    return nullptr;
}

long slSetTessSPTolerance(SLtesssp* tess, double tolerance) {
    if (!tess) return -1;
    tess->tolerance = tolerance;
    return 0;
}

long slSetTessSPThreshold(SLtesssp* tess, double threshold) {
    if (!tess) return -1;
    tess->threshold = threshold;
    return 0;
}

long slGetTessSPTolerance(SLtesssp* tess, double* tolerance) {
    if (!tess || !tolerance) return -1;
    *tolerance = tess->tolerance;
    return 0;
}

long slGetTessSPThreshold(SLtesssp* tess, double* threshold) {
    if (!tess || !threshold) return -1;
    *threshold = tess->threshold;
    return 0;
}

long slTessSPBeginPolygon(SLtesssp* tess, long orientation) {
    if (!tess) return -1;
    tess->orientation = static_cast<int32_t>(orientation);
    SetG2RestoreFlag(true);
    PushG2Tolerance(tess->tolerance);
    return 0;
}

long slTessSPVertex(SLtesssp* tess, double x, double y) {
    if (!tess) return -1;
    if (!AppendRingVertex(&tess->ring, x, y, tess->vertexCount)) return -6;
    ++tess->vertexCount;
    return 0;
}

namespace {

long EndPolygon(SLtesssp* tess) {
    if (!tess) return -1;
    if (tess->orientation != 1 && tess->orientation != 2) {
        tess->orientation = RingOrientation(tess->ring);
    }
    TessPolygonStack stack;
    TessVertex* start = LeftmostVertex(tess->ring);
    if (!start) return -1;
    // The polygon needs at least three vertices; a second polygon on the same object (whose ids
    // would not start at 0) is refused as well, since the count no longer matches the ring.
    if (RingVertexCount(tess->ring) != tess->vertexCount || tess->vertexCount < 3) {
        FreeVertexRing(tess->ring);
        tess->ring = nullptr;
        return -1;
    }
    try {
        stack.reserve(static_cast<size_t>(tess->vertexCount));
        stack.push_back(start);
    } catch (...) {
        return -6;
    }
    tess->ring = nullptr;
    return TriangulateSimplePolygons(stack, tess->vertexCount, tess->orientation, tess->threshold,
                                     &tess->triangles);
}

} // namespace

long slTessSPEndPolygon(SLtesssp* tess, SLtesserr* /*err*/) {
    const long rc = EndPolygon(tess);
    PopG2Tolerance();
    return rc;
}
