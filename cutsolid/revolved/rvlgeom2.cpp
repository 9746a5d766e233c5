// Chord geometry in the (z, x) half plane.
#include "cutsolid/revolved/rvlgeom2.h"

#include <algorithm>

namespace cutsolid::revolved {

namespace {
double Cross(P2 a, P2 b) {
    return a.z * b.x - a.x * b.z;
}
} // namespace

double Seg2::Distance(P2 p) const {
    const double len2 = d.z * d.z + d.x * d.x;
    double u = 0;
    if (len2 > 0) u = std::clamp(((p.z - a.z) * d.z + (p.x - a.x) * d.x) / len2, 0.0, 1.0);
    const P2 q = At(u);
    return std::hypot(p.z - q.z, p.x - q.x);
}

int CrossParams(const Seg2& s, const Seg2& o, double tol, double out[2]) {
    const double ls = s.Length(), lo = o.Length();
    if (ls <= 0 || lo <= 0) return 0;
    const P2 w{o.a.z - s.a.z, o.a.x - s.a.x};
    const double denom = Cross(s.d, o.d);
    // Parallel when the sine of the angle between the chords is below the tolerance over their length.
    if (std::fabs(denom) <= 1e-12 * ls * lo) {
        if (std::fabs(Cross(s.d, w)) / ls > tol) return 0;
        int n = 0;
        const double l2 = ls * ls;
        for (P2 q : {o.a, o.b}) {
            const double u = ((q.z - s.a.z) * s.d.z + (q.x - s.a.x) * s.d.x) / l2;
            if (u * ls > -tol && (u - 1) * ls < tol && n < 2) out[n++] = std::clamp(u, 0.0, 1.0);
        }
        return n;
    }
    const double u = Cross(w, o.d) / denom;
    const double v = Cross(w, s.d) / denom;
    if (u * ls < -tol || (u - 1) * ls > tol || v * lo < -tol || (v - 1) * lo > tol) return 0;
    out[0] = std::clamp(u, 0.0, 1.0);
    return 1;
}

bool Inside(const std::vector<Seg2>& loop, P2 p) {
    bool in = false;
    for (const Seg2& s : loop) {
        const P2 a = s.a, b = s.b;
        if ((a.x > p.x) != (b.x > p.x)) {
            const double z = a.z + (p.x - a.x) / (b.x - a.x) * (b.z - a.z);
            if (p.z < z) in = !in;
        }
    }
    return in;
}

} // namespace cutsolid::revolved
