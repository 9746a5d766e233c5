// Volume, surface and centre of gravity of a B-rep, summed over every facet of the table.
#include "cutsolid/slbrep.h"

#include <cmath>

#include "cutsolid/brep/brepinternal.h"

using namespace cutsolid::brep;

namespace {

// The tetrahedra are taken from a vertex of the solid rather than from the origin: for a closed solid
// the sum is the same, but far from the origin the tetrahedra from there are long and thin and their
// volumes cancel to less than their rounding (a small solid ten metres out lost its centre by 0.1).
qxpos Reference(const tagBreps* b) {
    return b->fcnt > 0 ? b->vtbl[b->ftbl[0].vrtx[0]].pos : qxpos{0, 0, 0};
}

// Six times the signed volume of the tetrahedron from `r` to the facet.
double Det(const tagBreps* b, const tagBrepFacets& f, const qxpos& r) {
    const qxpos p0 = Sub(b->vtbl[f.vrtx[0]].pos, r);
    return Dot(Cross(p0, Sub(b->vtbl[f.vrtx[1]].pos, r)), Sub(b->vtbl[f.vrtx[2]].pos, r));
}

} // namespace

double slVolumeBrep(const tagBreps* brep) {
    if (!brep) return 0;
    const qxpos r = Reference(brep);
    double sum = 0;
    for (int32_t k = 0; k < brep->fcnt; ++k)
        sum += Det(brep, brep->ftbl[k], r);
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
    const qxpos r = Reference(brep);
    qxpos c{0, 0, 0};
    // The signed volume: facets turned inward give negative weights, and dividing their sum by the
    // unsigned volume would mirror the centre through the reference point.
    double signedSum = 0;
    for (int32_t k = 0; k < brep->fcnt; ++k) {
        const tagBrepFacets& f = brep->ftbl[k];
        const qxpos p0 = Sub(brep->vtbl[f.vrtx[0]].pos, r);
        const qxpos p1 = Sub(brep->vtbl[f.vrtx[1]].pos, r);
        const qxpos p2 = Sub(brep->vtbl[f.vrtx[2]].pos, r);
        const double det = Det(brep, f, r);
        const double w = det / 6.0 / 4.0;
        c.x += (p0.x + p1.x + p2.x) * w;
        c.y += (p0.y + p1.y + p2.y) * w;
        c.z += (p0.z + p1.z + p2.z) * w;
        signedSum += det;
    }
    const double v = signedSum / 6.0;
    const double at[3] = {r.x, r.y, r.z};
    double* out[3] = {&c.x, &c.y, &c.z};
    for (int i = 0; i < 3; ++i) {
        *out[i] = *out[i] / v + at[i];
        if (std::fabs(*out[i]) < 1e-8) *out[i] = 0;
    }
    return c;
}
