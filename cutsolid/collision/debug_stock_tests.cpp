// Debugging exports of the stock collision: a mesh moved or turned step by step against the stock until
// it first touches.
#include "cutsolid/slstockcollision.h"

#include "cutsolid/slgeometry.h"

namespace {

constexpr double kDegree = 0.017453292519943295;

} // namespace

long dbgBassXFacetColTest(SLbass* stock, SLfacet* mesh, qxpos* position, tagdbgcolcounter* /*counter*/) {
    if (!position) return -601;
    long rc = 0;
    for (int i = 0; 0.1 * i <= 1000.0; ++i) {
        position->y = 0.1 * i;
        tagSLm4x4s place;
        slM4x4pTransn(&place, position->x, position->y, position->z);
        rc = slColBassXFacet(stock, mesh, nullptr, &place, 0.0);
        if (rc != 0) break; // contact, or an error that every further step would repeat
    }
    return rc;
}

long dbgBassXFacetRotateMoveColTest(SLbass* stock, SLfacet* mesh, qxpos* position,
                                    tagdbgcolcounter* counter) {
    if (!position) return -601;
    long rc = 0;
    double a = 0.0;
    for (int i = 0; - 0.1 * i >= -360.0; ++i) {
        a = -0.1 * i;
        tagSLm4x4s turn;
        slM4x4pRotZ(&turn, a * kDegree);
        rc = slColBassXFacet_DbgCounter(stock, mesh, nullptr, &turn, 0.0, counter);
        if (rc != 0) break;
    }
    position->z = -a;
    return rc;
}
