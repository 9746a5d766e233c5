// Chord geometry of profile elements in the (z, x) half plane, shared by the turning subtraction, the
// division check and the ridge walk.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "cutsolid/slrevolved.h"

namespace cutsolid::revolved {

struct P2 {
    double z, x;
};

// Coordinate rounded to the nearest multiple of the grid, halves away from zero.
inline double Snap(double v, double grid) {
    return grid > 0 ? std::round(v / grid) * grid : v;
}
inline P2 SnapP(P2 p, double grid) {
    return {Snap(p.z, grid), Snap(p.x, grid)};
}
inline int64_t Key(double v, double grid) {
    return static_cast<int64_t>(std::llround(v / grid));
}

struct Box2 {
    double zmin, zmax, xmin, xmax;
    bool Overlaps(const Box2& o, double margin) const {
        return zmin <= o.zmax + margin && o.zmin <= zmax + margin && xmin <= o.xmax + margin &&
               o.xmin <= xmax + margin;
    }
    template <class Segs> static Box2 Of(const Segs& segs) {
        Box2 b{1e300, -1e300, 1e300, -1e300};
        for (const auto& s : segs) {
            b.zmin = std::fmin(b.zmin, s.box.zmin);
            b.zmax = std::fmax(b.zmax, s.box.zmax);
            b.xmin = std::fmin(b.xmin, s.box.xmin);
            b.xmax = std::fmax(b.xmax, s.box.xmax);
        }
        return b;
    }
};

// Chord of one element, start and end snapped to the grid (no snapping when the grid is 0).
struct Seg2 {
    P2 a, b, d;
    Box2 box;
    const tagRvlForms* src;

    static Seg2 Make(P2 a, P2 b, const tagRvlForms* src) {
        Seg2 s{a, b, {b.z - a.z, b.x - a.x}, {}, src};
        s.box = {std::fmin(a.z, b.z), std::fmax(a.z, b.z), std::fmin(a.x, b.x), std::fmax(a.x, b.x)};
        return s;
    }
    static Seg2 Of(const tagRvlForms* f, double grid) {
        return Make(SnapP({f->start.z, f->start.x}, grid), SnapP({f->end.z, f->end.x}, grid), f);
    }
    double Length() const { return std::hypot(d.z, d.x); }
    P2 At(double u) const { return {a.z + u * d.z, a.x + u * d.x}; }
    double Distance(P2 p) const;
};

// Parameters along s (0 .. 1) of its crossings with o: one for a crossing, up to two ends of an overlap
// of collinear segments. Returns how many were written.
int CrossParams(const Seg2& s, const Seg2& o, double tol, double out[2]);
// Even-odd test of a point against a closed chain of chords.
bool Inside(const std::vector<Seg2>& loop, P2 p);

} // namespace cutsolid::revolved
