// Triangle-box overlap (separating axes, Akenine-Moller 2001) and the two-sided ray/segment
// triangle intersection of Moller and Trumbore.
#include "cutsolid/collision/primitive_tests.h"

#include "cutsolid/collision/colmath.h"

#include <algorithm>
#include <cmath>

using namespace colmath;

long TriBoxOverlap(const qxpos& centre, const qxpos& half, const qxpos& V0, const qxpos& V1, const qxpos& V2,
                   double tolerance) {
    const double h[3] = {half.x + tolerance, half.y + tolerance, half.z + tolerance};
    const qxpos v[3] = {Sub(V0, centre), Sub(V1, centre), Sub(V2, centre)};
    const qxpos e[3] = {Sub(v[1], v[0]), Sub(v[2], v[1]), Sub(v[0], v[2])};

    // The nine axes edge x box axis.
    for (const qxpos& edge : e) {
        for (int k = 0; k < 3; ++k) {
            const qxpos unit = Make(k == 0, k == 1, k == 2);
            const qxpos axis = Cross(edge, unit);
            const double p0 = Dot(axis, v[0]), p1 = Dot(axis, v[1]), p2 = Dot(axis, v[2]);
            const double mn = std::min(p0, std::min(p1, p2));
            const double mx = std::max(p0, std::max(p1, p2));
            const double rad = h[0] * std::fabs(axis.x) + h[1] * std::fabs(axis.y) + h[2] * std::fabs(axis.z);
            if (mn > rad || mx < -rad) return 0;
        }
    }

    // The box's face axes.
    for (int k = 0; k < 3; ++k) {
        const double a = Get(v[0], k), b = Get(v[1], k), c = Get(v[2], k);
        const double mn = std::min(a, std::min(b, c));
        const double mx = std::max(a, std::max(b, c));
        if (mn - h[k] > 1e-10 || -h[k] - mx > 1e-10) return 0;
    }

    // The triangle's plane, against the box corners nearest and farthest along its normal.
    const qxpos n = Cross(e[0], e[1]);
    const double d = -Dot(n, v[0]);
    qxpos vmin, vmax;
    const double nn[3] = {n.x, n.y, n.z};
    double mn[3], mx[3];
    for (int k = 0; k < 3; ++k) {
        mn[k] = nn[k] > 0.0 ? -h[k] : h[k];
        mx[k] = nn[k] > 0.0 ? h[k] : -h[k];
    }
    vmin = Make(mn[0], mn[1], mn[2]);
    vmax = Make(mx[0], mx[1], mx[2]);
    if (Dot(n, vmin) + d > 0.0) return 0;
    return Dot(n, vmax) + d >= 0.0 ? 1 : 0;
}

long RaySegTriangle(const qxpos& origin, const qxpos& dir, double limit, const qxpos& V0, const qxpos& V1,
                    const qxpos& V2, double* t, double* u, double* v) {
    constexpr double kParallel = 0.001;
    constexpr double kSnap = 1e-10;
    auto snap = [](double x) { return std::fabs(x) < kSnap ? 0.0 : x; };

    const qxpos e1 = Sub(V1, V0), e2 = Sub(V2, V0);
    const qxpos p = Cross(dir, e2);
    const double det = Dot(e1, p);
    // Written so that a determinant that is not a number is rejected as well.
    if (!(std::fabs(det) > kParallel)) return 0;

    const qxpos s = Sub(origin, V0);
    double uu = snap(Dot(s, p));
    const qxpos q = Cross(s, e1);
    double vv = snap(Dot(dir, q));
    if (det > kParallel) {
        if (uu < 0.0 || uu - det > kSnap || vv < 0.0 || uu + vv - det > kSnap) return 0;
    } else {
        if (uu > 0.0 || uu - det < -kSnap || vv > 0.0 || uu + vv - det < -kSnap) return 0;
    }
    const double tt = snap(Dot(e2, q) / det);
    uu /= det;
    vv /= det;
    // A coordinate that is not finite fails every comparison above; it locates no hit.
    if (!std::isfinite(tt) || !std::isfinite(uu) || !std::isfinite(vv)) return 0;
    if (limit > kSnap && (tt < 0.0 || tt - limit >= kSnap)) return 0;
    if (t) *t = tt;
    if (u) *u = uu;
    if (v) *v = vv;
    return 1;
}
