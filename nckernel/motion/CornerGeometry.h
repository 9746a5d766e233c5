#pragma once

// The plane geometry of a chamfer or rounding between two elements (lines or arcs) that meet at a
// corner, shared by the milling and the turning corner processors. Coordinates are the plane's
// (u, v): for the Z-X plane of a lathe, Z then X.

namespace corner {

struct Vec {
    double x = 0.0, y = 0.0;
};
inline double Dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y;
}
inline Vec Minus(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y};
}

// One element of the corner: a line through the corner point with its direction, or a circle about
// its centre (clockwise or not); direction is the unit tangent at the corner either way.
struct Element {
    bool arc = false;
    bool clockwise = false;
    Vec direction;
    Vec centre;
    double radius = 0.0;
};

// The point where the circle about q with radius d cuts the element: the one behind the corner on
// the current element (ahead = false) or the one ahead of it on the next element (ahead = true).
// A chamfer takes q = the corner; a rounding its centre, the cut then being the touching point.
bool CutPoint(const Element& e, Vec corner, Vec q, double d, bool ahead, Vec& out);

// The rounding's centre: both elements moved by d towards the inside of the turn (right: the turn
// is clockwise) meet there. False when they do not meet, or meet twice at the same distance from
// the corner.
bool RoundingCentre(const Element& current, const Element& next, Vec corner, double d, bool right, Vec& q);

// The angle an arc element turns through from a to b in its own direction, in (0, 2 pi]: b on a is
// the full circle.
double Sweep(const Element& e, Vec a, Vec b);

} // namespace corner
