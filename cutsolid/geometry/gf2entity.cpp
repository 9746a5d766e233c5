// 2-D entities of the value-based solver: builders, crossings of lines, circles and arcs, checks.
#include "cutsolid/slsolver.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kTol = 1e-8;
// Also the gap that gF2_cross_check still accepts between two boxes.
constexpr double kSegBox = 1e-4; // segment boxes are widened so near-touching segments still meet
constexpr double kNearTol = 1e-6;
constexpr double kTwoPi = 2 * std::numbers::pi;

void SetCircleBox(gF2entity& e) {
    // The margin grows with the radius so that it stays above rounding on large circles: r = 100
    // gives 0.00002. Below r = 0.05 the fixed tolerance takes over.
    const double t = std::fmax(2 * e.r / 10000000.0, kTol);
    e.xmin = e.cx - (e.r + t);
    e.xmax = e.cx + (e.r + t);
    e.ymin = e.cy - (e.r + t);
    e.ymax = e.cy + (e.r + t);
}

// Angle of (x, y) about the arc's centre measured from its start, in [0, 2pi) for angles after it.
double AngleFromStart(const gF2entity& arc, double x, double y) {
    // atan2 jumps from pi to -pi, so the difference can be negative for a point that follows the
    // start. With start 3 and a point at angle -3, -6 plus a full turn gives about 0.283.
    double a = std::atan2(y - arc.cy, x - arc.cx) - arc.start;
    if (a < 0) a += kTwoPi;
    return a;
}

bool OnArcWithEnds(const gF2entity& arc, double x, double y) {
    const double a = AngleFromStart(arc, x, y);
    // A point a hair before the start comes out near a full turn, not near zero, and would fail
    // the sweep test; both cases are therefore taken as the start point.
    return std::fabs(a) < kTol || std::fabs(a - kTwoPi) < kTol || a <= arc.sweep;
}

bool InSegmentBox(const gF2entity& s, double x, double y) {
    return x >= s.xmin && x <= s.xmax && y >= s.ymin && y <= s.ymax;
}

// A segment accepts a line crossing by the coordinate along which it is better conditioned.
bool SegmentAccepts(const gF2entity& s, double x, double y) {
    if (s.kind != GF2_LSEG) return true;
    // a is the y difference of the ends and b the x difference, so a steep segment is judged by y
    // and a flat one by x. The x range of a vertical segment is only its widening margin and would
    // say little.
    if (std::fabs(s.a) > std::fabs(s.b)) return y >= s.ymin && y <= s.ymax;
    return x >= s.xmin && x <= s.xmax;
}

bool SamePoint(double x1, double y1, double x2, double y2) {
    return std::fabs(x1 - x2) < kTol && std::fabs(y1 - y2) < kTol;
}

} // namespace

// Builds a*x + b*y + c = 0 with normal (dy, -dx), so the positive side is to the right of the
// direction; gF2line_p1p2 has it on the left.
gF2entity gF2line_vec1p1(double dx, double dy, double px, double py) {
    gF2entity e{};
    e.kind = GF2_LINE;
    if (std::fabs(dx) > kTol) {
        e.a = dy;
        e.b = -dx;
        e.c = dx * py - dy * px;
    } else {
        // A nearly vertical direction becomes x = px exactly. The sign of dy is dropped, so the
        // positive side is then x > px whichever way the direction points.
        e.a = 1;
        e.b = 0;
        e.c = -px;
    }
    return e;
}

gF2entity gF2line_p1p2(double x1, double y1, double x2, double y2) {
    gF2entity e{};
    e.kind = GF2_LINE;
    // The coefficients are not normalised: their size is the distance between the points, and
    // values of a*x + b*y + c scale with it. From (0,0) to (1,0) they are (0,1,0), so (0,1) is on
    // the positive side.
    e.a = y1 - y2;
    e.b = x2 - x1;
    e.c = x1 * y2 - y1 * x2;
    e.x1 = x1;
    e.y1 = y1;
    e.x2 = x2;
    e.y2 = y2;
    return e;
}

gF2entity gF2lseg_p1p2(double x1, double y1, double x2, double y2) {
    gF2entity e = gF2line_p1p2(x1, y1, x2, y2);
    e.kind = GF2_LSEG;
    // Without the margin a horizontal or vertical segment would have a box of no height or width,
    // and rounded crossings would fall outside it.
    e.xmin = std::fmin(x1, x2) - kSegBox;
    e.xmax = std::fmax(x1, x2) + kSegBox;
    e.ymin = std::fmin(y1, y2) - kSegBox;
    e.ymax = std::fmax(y1, y2) + kSegBox;
    return e;
}

gF2entity gF2cir_c0p1p2(double cx, double cy, double px, double py, double, double) {
    gF2entity e{};
    e.kind = GF2_CIRCLE;
    e.cx = cx;
    e.cy = cy;
    e.r = std::hypot(px - cx, py - cy);
    SetCircleBox(e);
    return e;
}

gF2entity gF2arc_c0p1p2(double cx, double cy, double x1, double y1, double x2, double y2, wchar_t reverse) {
    // Arcs are stored counter-clockwise from first to second point, so a clockwise one is stored
    // with its ends exchanged. This must come before the radius and angles are taken.
    if (reverse) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    gF2entity e{};
    e.kind = GF2_ARC;
    e.cx = cx;
    e.cy = cy;
    e.x1 = x1;
    e.y1 = y1;
    e.x2 = x2;
    e.y2 = y2;
    // The radius comes from the first stored point alone; the second one only sets the angle where
    // the arc stops.
    e.r = std::hypot(x1 - cx, y1 - cy);
    double theta = std::atan2(y1 - cy, x1 - cx);
    // A start on the negative x axis may read as pi or -pi depending on a rounding sign in y; both
    // are brought to pi so that the sweep does not depend on it.
    if (std::fabs(std::fabs(theta) - std::numbers::pi) < kTol) theta = std::numbers::pi;
    double s = std::atan2(y2 - cy, x2 - cx) - theta;
    // Centre (0,0), start (1,0) and end (0,-1) give -pi/2, which becomes 3*pi/2, the
    // counter-clockwise way round. Coincident ends leave a sweep of zero, not a full circle.
    if (s < 0) s += kTwoPi;
    if (s > kTwoPi) s -= kTwoPi;
    // The stored range is widened by a ten-thousandth of the sweep so end points stay on the arc.
    e.start = theta - s / 10000.0;
    if (e.start < -kTwoPi) e.start += kTwoPi;
    // Two shares are added because the start moved back by one; the other extends the end. A
    // quarter turn of 1.570796 is stored as about 1.571110.
    e.sweep = s + 2 * s / 10000.0;
    SetCircleBox(e);
    return e;
}

gF2entity gF2cir_p1p2p3(double x1, double y1, double x2, double y2, double x3, double y3) {
    const double det = (x2 - x1) * (y3 - y1) - (x3 - x1) * (y2 - y1);
    // det is twice the signed area of the triangle. Collinear or coincident points have no
    // circumcircle and yield a zeroed entity, which callers must recognise before using it.
    if (std::fabs(det) <= kTol) return gF2entity{};
    // Circumcentre from the perpendicular bisectors of p1p2 and p1p3.
    const double b2 = (x2 - x1) * (x2 + x1) + (y2 - y1) * (y2 + y1);
    const double b3 = (x3 - x1) * (x3 + x1) + (y3 - y1) * (y3 + y1);
    // Points (0,0), (2,0), (0,2) give det = 4 and b2 = b3 = 4, so the centre is (8/8, 8/8) =
    // (1,1).
    const double cx = (b2 * (y3 - y1) - b3 * (y2 - y1)) / (2 * det);
    const double cy = (b3 * (x2 - x1) - b2 * (x3 - x1)) / (2 * det);
    return gF2cir_c0p1p2(cx, cy, x1, y1, 0, 0);
}

// The sign of r picks the side of the chord for the centre and the sense of travel. From (1,0) to
// (0,1), r = 1 puts the centre at (0,0) and runs counter-clockwise; r = -1 puts it at (1,1) and
// runs clockwise.
gF2entity gF2arc_p1p2r(double x1, double y1, double x2, double y2, double r) {
    const double chord = std::hypot(x1 - x2, y1 - y2);
    const double h = chord / 2;
    const double ux = chord > 0 ? (x1 - x2) / chord : 0;
    const double uy = chord > 0 ? (y1 - y2) / chord : 0;
    const double nx = -uy, ny = ux; // u turned by +90 degrees
    // Distance from the chord's midpoint to the centre. For a half circle, rounding can leave r a
    // hair under half the chord; the absolute value then gives a tiny offset instead of NaN.
    const double k = std::sqrt(std::fabs(r * r - h * h));
    const double mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
    const double side = r >= 0 ? -1.0 : 1.0;
    return gF2arc_c0p1p2(mx + side * nx * k, my + side * ny * k, x1, y1, x2, y2, r < 0 ? 1 : 0);
}

// Works on a copy. The start and sweep stay in it but are no longer consulted, since the crossing
// code tests them only for arcs; the box already covers the full circle.
gF2entity gF2arctocir(gF2entity e) {
    e.kind = GF2_CIRCLE;
    return e;
}

void gF2cir_rect(gF2entity* e) {
    if (e) SetCircleBox(*e);
}

// An arc gets the box of its whole circle, so the box may be larger than needed but does not cut
// off part of the arc. Call it again after changing centre or radius.
void gF2arc_rect(gF2entity* e) {
    if (e) SetCircleBox(*e);
}

gF2solution gF2sol_lxl(gF2entity e1, gF2entity e2) {
    gF2solution s{};
    const double det = e1.b * e2.a - e1.a * e2.b;
    if (std::fabs(det) > kTol) {
        const double y = (e2.c * e1.a - e1.c * e2.a) / det;
        // x is taken from the equation with the larger a because a divides; with det non-zero the
        // two cannot both be zero. Lines x = 3 and y = 2, as (1,0,-3) and (0,1,-2), give det = -1,
        // y = 2, then x = 3 from the first.
        const gF2entity& byX = std::fabs(e1.a) >= std::fabs(e2.a) ? e1 : e2;
        const double x = -(byX.b * y + byX.c) / byX.a;
        if (SegmentAccepts(e1, x, y) && SegmentAccepts(e2, x, y)) {
            s.count = 1;
            s.code = GF_FOUND;
            s.x[0] = x;
            s.y[0] = y;
        } else {
            s.code = GF_NO_CROSS;
        }
        return s;
    }
    if (SamePoint(e1.x1, e1.y1, e2.x1, e2.y1) || SamePoint(e1.x1, e1.y1, e2.x2, e2.y2) ||
        SamePoint(e1.x2, e1.y2, e2.x1, e2.y1) || SamePoint(e1.x2, e1.y2, e2.x2, e2.y2)) {
        s.code = GF_SAME_LINE;
        return s;
    }
    // Parallel lines are one line when their distance apart is below the tolerance; the normalised
    // constants compare lines whatever the scale of their coefficients.
    const double n1 = std::hypot(e1.a, e1.b), n2 = std::hypot(e2.a, e2.b);
    if (n1 <= kTol || n2 <= kTol) {
        s.code = GF_NO_CROSS;
        return s;
    }
    // Normals that point opposite ways flip the sign of the constant. (0,1,-2) and (0,-2,4) are
    // both y = 2: -2 - (-1 * 4/2) = 0, so they count as one line.
    const double aligned = e1.a * e2.a + e1.b * e2.b >= 0 ? 1.0 : -1.0;
    const double apart = e1.c / n1 - aligned * e2.c / n2;
    s.code = std::fabs(apart) < kNearTol ? GF_SAME_LINE : GF_NO_CROSS;
    return s;
}

gF2solution gF2sol_cxl(gF2entity c, gF2entity l) {
    gF2solution s{};
    double cand[2][2];
    int n = 0;
    bool tangent = false;
    bool vertical = std::fabs(l.b) <= kTol;
    double disc = 0;
    if (!vertical) {
        // Solve the line for the coordinate it is steeper in: v = m*w + k, then (w, v) on the circle.
        const bool solveY = std::fabs(l.b) >= std::fabs(l.a);
        // Dividing by the larger coefficient keeps the slope m within -1..1. For r = 5 about the
        // origin and y = 3: m = 0, k = 3, qc = -16, disc = 64, and the roots are +4 and -4.
        const double m = solveY ? -l.a / l.b : -l.b / l.a;
        const double k = solveY ? -l.c / l.b : -l.c / l.a;
        const double cw = solveY ? c.cx : c.cy;
        const double cv = solveY ? c.cy : c.cx;
        const double qa = 1 + m * m;
        const double qb = m * (k - cv) - cw; // half the linear coefficient
        const double qc = cw * cw + (k - cv) * (k - cv) - c.r * c.r;
        // The thresholds below are on the discriminant B² − 4AC (B = 2·qb), not on the reduced qb² − AC.
        disc = 4 * (qb * qb - qa * qc);
        auto put = [&](double w) {
            const double v = m * w + k;
            cand[n][0] = solveY ? w : v;
            cand[n][1] = solveY ? v : w;
            ++n;
        };
        if (std::fabs(disc) < kTol) {
            put(-qb / qa);
            tangent = true;
        } else if (disc > 0) {
            put((-qb + std::sqrt(disc) / 2) / qa);
            put((-qb - std::sqrt(disc) / 2) / qa);
        } else {
            s.code = disc > -kNearTol ? GF_NEAR_MISS : GF_NO_CROSS;
            return s;
        }
    } else {
        // q is the square of half the chord, so its sign decides between two points, one and none.
        const double x = -l.c / l.a;
        const double q = c.r * c.r - (x - c.cx) * (x - c.cx);
        if (std::fabs(q) < kTol) {
            cand[n][0] = x;
            cand[n][1] = c.cy;
            ++n;
            tangent = true;
        } else if (q > 0) {
            cand[n][0] = x;
            cand[n][1] = c.cy + std::sqrt(q);
            ++n;
            cand[n][0] = x;
            cand[n][1] = c.cy - std::sqrt(q);
            ++n;
        } else {
            s.code = q > -kNearTol ? GF_NEAR_MISS : GF_NO_CROSS;
            return s;
        }
    }
    for (int i = 0; i < n; ++i) {
        const double x = cand[i][0], y = cand[i][1];
        // Candidates belong to the full circle and the infinite line; only here are they cut down
        // to the segment and the arc. A cut can leave one point with GF_FOUND, so rely on count
        // rather than on the code.
        if (l.kind == GF2_LSEG && !InSegmentBox(l, x, y)) continue;
        if (c.kind == GF2_ARC && !OnArcWithEnds(c, x, y)) continue;
        s.x[s.count] = x;
        s.y[s.count] = y;
        ++s.count;
    }
    if (s.count == 0) {
        // disc keeps its initial 0 for a vertical line and would pass as a near miss, hence the
        // test on vertical.
        s.code = !vertical && std::fabs(disc) < kNearTol ? GF_NEAR_MISS : GF_NO_CROSS;
        return s;
    }
    s.code = tangent ? GF_TANGENT : GF_FOUND;
    return s;
}

gF2solution gF2sol_cxc(gF2entity c1, gF2entity c2) {
    gF2solution s{};
    // Must come first: with equal centres the radical line has no direction. Only the radii are
    // compared here, so two arcs of one circle give GF_SAME_CIRCLE even if they do not overlap.
    if (SamePoint(c1.cx, c1.cy, c2.cx, c2.cy)) {
        const double dr = std::fabs(c1.r - c2.r);
        s.code = dr < kTol ? GF_SAME_CIRCLE : dr < kNearTol ? GF_NEAR_CONCENTRIC : GF_NO_CROSS;
        return s;
    }
    // The radical line of the two circles carries their common points.
    gF2entity radical{};
    radical.kind = GF2_LINE;
    // Subtracting one circle equation from the other cancels the squares and leaves a line.
    // Centres (0,0) and (6,0) with r = 5 give 12x - 36 = 0, so x = 3 and the points are (3,4) and
    // (3,-4).
    radical.a = -2 * (c1.cx - c2.cx);
    radical.b = -2 * (c1.cy - c2.cy);
    radical.c = c1.cx * c1.cx - c2.cx * c2.cx + c1.cy * c1.cy - c2.cy * c2.cy - c1.r * c1.r + c2.r * c2.r;
    const gF2solution line = gF2sol_cxl(gF2arctocir(c1), radical);
    auto onArc = [](const gF2entity& e, double x, double y) {
        // No end tolerance is added here; the widened start and sweep stored by the arc builder
        // are what keep end points on.
        return e.kind != GF2_ARC || AngleFromStart(e, x, y) <= e.sweep;
    };
    for (int i = 0; i < line.count; ++i) {
        if (!onArc(c1, line.x[i], line.y[i]) || !onArc(c2, line.x[i], line.y[i])) continue;
        s.x[s.count] = line.x[i];
        s.y[s.count] = line.y[i];
        ++s.count;
    }
    if (s.count == 0)
        s.code = line.code == GF_NEAR_MISS ? GF_NEAR_MISS : GF_NO_CROSS;
    else
        s.code = line.code == GF_TANGENT ? GF_TANGENT : GF_FOUND;
    return s;
}

// A quick rejection by boxes: 1 means the entities may meet, not that they do. It needs filled
// boxes, which segments, circles and arcs have; the line builders leave theirs at zero.
long gF2_cross_check(gF2entity e1, gF2entity e2) {
    return e1.xmin <= e2.xmax + kSegBox && e2.xmin <= e1.xmax + kSegBox && e1.ymin <= e2.ymax + kSegBox &&
                   e2.ymin <= e1.ymax + kSegBox
               ? 1
               : 0;
}

long gF2_relation_check(gF2entity line, double x, double y) {
    // v is the distance times the length of (a, b), so the tolerance band narrows as the
    // coefficients grow; the sides follow the sign convention of the line's builder.
    const double v = line.a * x + line.b * y + line.c;
    if (std::fabs(v) < kTol) return GF_ON_LINE;
    return v > 0 ? GF_POSITIVE_SIDE : GF_NEGATIVE_SIDE;
}

double gF2_distance_pline(gF2entity line, double x, double y) {
    return std::fabs(line.a * x + line.b * y + line.c) / std::hypot(line.a, line.b);
}

double gF2_distance_plseg(double px, double py, double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1, dy = y2 - y1;
    if (std::fabs(dx) < kTol && std::fabs(dy) < kTol) return std::hypot(px - x1, py - y1);
    const double t = ((px - x1) * dx + (py - y1) * dy) / (dx * dx + dy * dy);
    // The perpendicular distance holds only when the foot lies between the ends. Segment
    // (0,0)-(4,0) gives t = 0.25 and 12/4 = 3 for (1,3), while (6,0) gives t = 1.5 and the nearer
    // end, 2.
    if (t >= 0 && t <= 1) return std::fabs((px - x1) * dy - (py - y1) * dx) / std::hypot(dx, dy);
    return std::fmin(std::hypot(px - x1, py - y1), std::hypot(px - x2, py - y2));
}

// Answers whether the segment meets the rectangle; no clipped end points are produced. min must
// not exceed max on either axis.
long gF2_clipping(gF2fposuv min, gF2fposuv max, gF2fposuv start, gF2fposuv end) {
    // Cohen-Sutherland outcodes.
    auto outcode = [&](const gF2fposuv& p) {
        int code = 0;
        if (p.v > max.v)
            code |= 1;
        else if (p.v < min.v)
            code |= 2;
        if (p.u > max.u)
            code |= 4;
        else if (p.u < min.u)
            code |= 8;
        return code;
    };
    const int c1 = outcode(start), c2 = outcode(end);
    if (c1 == 0 && c2 == 0) return 1;
    // A shared bit puts both ends beyond the same side, so the segment cannot reach the rectangle.
    if (c1 & c2) return 0;
    const gF2entity seg = gF2lseg_p1p2(start.u, start.v, end.u, end.v);
    // The order must match the outcode bits: entry 0 belongs to bit 1, entry 3 to bit 8.
    const gF2entity sides[4] = {
        gF2lseg_p1p2(min.u, max.v, max.u, max.v), // top
        gF2lseg_p1p2(min.u, min.v, max.u, min.v), // bottom
        gF2lseg_p1p2(max.u, min.v, max.u, max.v), // right
        gF2lseg_p1p2(min.u, min.v, min.u, max.v), // left
    };
    for (int bit = 0; bit < 4; ++bit) {
        // Only sides that an end lies beyond are tried. In a 0..10 square, (-1,5) to (5,11) has
        // codes 8 and 1; the top is missed or met as may be, but the left side is met at (0,6), so
        // the answer is 1.
        if (((c1 | c2) & (1 << bit)) && gF2sol_lxl(seg, sides[bit]).count > 0) return 1;
    }
    return 0;
}

double gF2_length_vec(double x, double y) {
    return std::hypot(x, y);
}

double gF2_cosangle_vec1vec2(double x1, double y1, double x2, double y2) {
    const double l = std::hypot(x1, y1) * std::hypot(x2, y2);
    // A zero vector yields 0, the same as a right angle, so callers that must tell them apart have
    // to check the lengths themselves.
    return l > 0 ? (x1 * x2 + y1 * y2) / l : 0.0;
}
