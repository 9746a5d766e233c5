// Volume, surface and centre of gravity of a B-rep, summed over every facet of the table.
#include "cutsolid/slbrep.h"

#include <cmath>
#include <initializer_list>

#include "cutsolid/brep/brepinternal.h"

using namespace cutsolid::brep;

namespace {

// Six times the signed volume of the tetrahedron from the origin to the facet.
double Det(const tagBreps* b, const tagBrepFacets& f) {
    const qxpos& p0 = b->vtbl[f.vrtx[0]].pos;
    return Dot(Cross(p0, b->vtbl[f.vrtx[1]].pos), b->vtbl[f.vrtx[2]].pos);
}

} // namespace

double slVolumeBrep(const tagBreps* brep) {
    if (!brep) return 0;
    double sum = 0;
    for (int32_t k = 0; k < brep->fcnt; ++k)
        sum += Det(brep, brep->ftbl[k]);
    return std::fabs(sum / 6.0);
}

double slSurfaceBrep(const tagBreps* brep) {
    if (!brep) return 0;
    double sum = 0;
    for (int32_t k = 0; k < brep->fcnt; ++k) {
        const qxpos n = brGETnormal_of_facet(brep, &brep->ftbl[k], 0);
        sum += 0.5 * std::sqrt(Dot(n, n));
    }
    return sum;
}

qxpos slGravityBrep(const tagBreps* brep) {
    if (!brep) return {0, 0, 0};
    qxpos c{0, 0, 0};
    for (int32_t k = 0; k < brep->fcnt; ++k) {
        const tagBrepFacets& f = brep->ftbl[k];
        const qxpos& p0 = brep->vtbl[f.vrtx[0]].pos;
        const qxpos& p1 = brep->vtbl[f.vrtx[1]].pos;
        const qxpos& p2 = brep->vtbl[f.vrtx[2]].pos;
        const double w = Det(brep, f) / 6.0 / 4.0;
        c.x += (p0.x + p1.x + p2.x) * w;
        c.y += (p0.y + p1.y + p2.y) * w;
        c.z += (p0.z + p1.z + p2.z) * w;
    }
    // The signed volume: facets turned inward give negative weights, and dividing their sum by the
    // unsigned volume would mirror the centre through the origin.
    double signedSum = 0;
    for (int32_t k = 0; k < brep->fcnt; ++k)
        signedSum += Det(brep, brep->ftbl[k]);
    const double v = signedSum / 6.0;
    for (double* x : {&c.x, &c.y, &c.z}) {
        *x /= v;
        if (std::fabs(*x) < 1e-8) *x = 0;
    }
    return c;
}
