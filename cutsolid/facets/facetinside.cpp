// Inside test of a closed triangle set by the sum of the solid angles under which the point sees it.
#include "cutsolid/slfacets.h"

#include <algorithm>
#include <cmath>

#include "cutsolid/facets/facetinternal.h"

using namespace cutsolid::facets;

namespace {

bool Coincide(const qxpos& a, const qxpos& b) {
    return std::fabs(a.x - b.x) <= 1e-10 && std::fabs(a.y - b.y) <= 1e-10 && std::fabs(a.z - b.z) <= 1e-10;
}

double AngleBetween(const qxpos& a, const qxpos& b) {
    return std::acos(std::clamp(Dot(a, b), -1.0, 1.0));
}

} // namespace

// Spherical excess (Girard's theorem) of each triangle's projection on the unit sphere around p gives
// its solid angle; a closed outward mesh sums to 4π for an inside point and 0 outside.
bool slIsInsideFacetsSphereProjection(const tagfacets* set, const qxpos& p) {
    if (set == nullptr || set->triCount <= 0) return false;
    const double pi = 3.14159265358979323846;
    double sum = 0.0;
    for (int32_t i = 0; i < set->triCount; ++i) {
        const FacetSlot s = SlotOf(*set, i);
        const double* v = VertexValues(*set, s);
        const qxpos a = VertexAt(v, 0);
        const qxpos b = VertexAt(v, 1);
        const qxpos c = VertexAt(v, 2);
        qxpos nA = NormalAt(NormalValues(*set, s), 0);
        // A triangle stored without a normal (read from an STL file that writes zero facet normals)
        // faces the way its winding turns; taken as facing the point, it would add its solid angle
        // from either side and make points just outside the surface inside.
        if (std::fabs(nA.x) < 1e-10 && std::fabs(nA.y) < 1e-10 && std::fabs(nA.z) < 1e-10)
            nA = Cross(Sub(b, a), Sub(c, a));
        if (Coincide(p, a) || Coincide(p, b) || Coincide(p, c)) return true;
        const qxpos A = Sub(a, p);
        const qxpos B = Sub(b, p);
        const qxpos C = Sub(c, p);
        qxpos m[3] = {Cross(A, B), Cross(B, C), Cross(C, A)};
        // Edge endpoints of m1, m2, m3: (a, b), (b, c), (a, c).
        const qxpos* ends[3][2] = {{&a, &b}, {&b, &c}, {&a, &c}};
        bool flat = false;
        for (int k = 0; k < 3; ++k) {
            const double len = Length(m[k]);
            if (len < 1e-10) {
                if (Dot(Sub(p, *ends[k][0]), Sub(p, *ends[k][1])) < 0.0) return true; // p lies on the edge
                flat = true;
            } else {
                m[k] = Scale(m[k], 1.0 / len);
            }
        }
        if (flat) continue;
        const double e = (pi - AngleBetween(m[0], m[1])) + (pi - AngleBetween(m[1], m[2])) +
                         (pi - AngleBetween(m[0], m[2])) - pi;
        const double la = Length(A);
        if (Dot(Scale(A, 1.0 / la), nA) < 0.0)
            sum -= e;
        else
            sum += e;
    }
    return sum > 6.283185307079586;
}
