// Small vector helpers on qxpos for the collision code (internal).
#pragma once

#include "cutsolid/sltypes.h"

#include <cmath>

namespace colmath {

inline qxpos Make(double x, double y, double z) {
    qxpos p;
    p.x = x;
    p.y = y;
    p.z = z;
    return p;
}
inline qxpos Sub(const qxpos& a, const qxpos& b) {
    return Make(a.x - b.x, a.y - b.y, a.z - b.z);
}
inline qxpos Add(const qxpos& a, const qxpos& b) {
    return Make(a.x + b.x, a.y + b.y, a.z + b.z);
}
inline qxpos Scale(const qxpos& a, double s) {
    return Make(a.x * s, a.y * s, a.z * s);
}
inline double Dot(const qxpos& a, const qxpos& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline qxpos Cross(const qxpos& a, const qxpos& b) {
    return Make(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
inline double Length(const qxpos& a) {
    return std::sqrt(Dot(a, a));
}
inline double Get(const qxpos& a, int axis) {
    return axis == 0 ? a.x : (axis == 1 ? a.y : a.z);
}

// Unit normal (b - a) x (c - a); a zero-area triangle gives the zero vector.
inline qxpos UnitNormal(const qxpos& a, const qxpos& b, const qxpos& c) {
    qxpos n = Cross(Sub(b, a), Sub(c, a));
    const double len = Length(n);
    return len > 0.0 ? Scale(n, 1.0 / len) : Make(0.0, 0.0, 0.0);
}

// The unit vector of a direction whose largest component is finite and nonzero. Scaled by that
// component first: the squares of a long direction overflow and would give a zero vector.
inline qxpos UnitByLargest(const qxpos& d) {
    const double big = std::fmax(std::fabs(d.x), std::fmax(std::fabs(d.y), std::fabs(d.z)));
    const qxpos s = Scale(d, 1.0 / big);
    return Scale(s, 1.0 / Length(s));
}

} // namespace colmath
