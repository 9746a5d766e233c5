// 2-D distances, vector helpers, interpolation and the division of arcs and circles into chords.
#include "cutsolid/slgeometry.h"

#include "cutsolid/geometry/g2state.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

// A division into more chords than this is refused: a step that small makes no visible chord and
// would keep the walk going for ever (a step below the rounding of the accumulated angle never
// reaches the end).
constexpr double kMaxChords = 1 << 22;

double lengthOf(double x, double y, long sq) {
    const double s = x * x + y * y;
    return sq ? s : std::sqrt(s);
}

} // namespace

long slG2DistVrtxToVrtx(double x1, double y1, double x2, double y2, long sq, double* d) {
    if (!d) return -1;
    *d = lengthOf(x2 - x1, y2 - y1, sq);
    return 0;
}

long slG2DistVrtxToLine(double x, double y, const SLg2line* l, long sq, long sgn, double* d) {
    if (!l || !d) return -1;
    const double v = l->a * x + l->b * y + l->c;
    if (sq)
        *d = v * v / l->sqlen;
    else
        *d = sgn ? v / l->len : std::fabs(v / l->len);
    return 0;
}

// Turn both end offsets into the segment's frame: when both lie on the same side along the segment the
// foot of the perpendicular misses it and the nearer end point decides.
long slG2DistVrtxToLSeg(double x, double y, const SLg2lseg* s, long sq, double* d) {
    const double th = std::atan2(s->y2 - s->y1, s->x2 - s->x1);
    const double c = std::cos(th), sn = std::sin(th);
    const double sx = s->x1 - x, sy = s->y1 - y, ex = s->x2 - x, ey = s->y2 - y;
    const double sAlong = sx * c + sy * sn, eAlong = ex * c + ey * sn;
    double v;
    if ((sAlong < 0 && eAlong < 0) || (sAlong > 0 && eAlong > 0))
        v = std::min(std::hypot(sx, sy), std::hypot(ex, ey));
    else
        v = std::fabs(-sx * sn + sy * c);
    *d = sq ? v * v : v;
    return 0;
}

long slG2ClosestVrtxToLSeg(double x, double y, const SLg2lseg* s, double& cx, double& cy) {
    SLg2line perp;
    G2SetLineVector(&perp, s->x2 - s->x1, s->y2 - s->y1);
    perp.c = -(perp.a * x + perp.b * y);
    const SLg2line& l = s->line;
    const double det = perp.b * l.a - perp.a * l.b;
    if (std::fabs(det) > 1e-8) {
        const double fy = (l.c * perp.a - perp.c * l.a) / det;
        const double fx =
            std::fabs(perp.a) < 1e-8 ? -(l.b * fy + l.c) / l.a : -(perp.b * fy + perp.c) / perp.a;
        if (g2InSegmentExtent(*s, fx, fy, 100)) {
            cx = fx;
            cy = fy;
            return 0;
        }
    }
    const double ds = std::hypot(x - s->x1, y - s->y1), de = std::hypot(x - s->x2, y - s->y2);
    if (ds < de) {
        cx = s->x1;
        cy = s->y1;
    } else {
        cx = s->x2;
        cy = s->y2;
    }
    return 0;
}

long slG2LengthLSeg(const SLg2lseg* s, long sq, double* d) {
    if (!s || !d) return -1;
    *d = lengthOf(s->x2 - s->x1, s->y2 - s->y1, sq);
    return 0;
}

long slG2LengthVector(double vx, double vy, long sq, double* d) {
    if (!d) return -1;
    *d = lengthOf(vx, vy, sq);
    return 0;
}

long slG2InnerProduct(double ux, double uy, double vx, double vy, double* d) {
    if (!d) return -1;
    *d = ux * vx + uy * vy;
    return 0;
}

double slG2LeftRight(double ux, double uy, double vx, double vy) {
    return ux * vy - uy * vx;
}

long slG2CosAngle2Vector(double ux, double uy, double vx, double vy, double* c) {
    if (!c) return -1;
    const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
    *c = lu < 1e-10 || lv < 1e-10 ? 1.0 : (ux * vx + uy * vy) / (lu * lv);
    return 0;
}

long slG2Bisector2Vector(double ux, double uy, double vx, double vy, double* bx, double* by) {
    if (!bx || !by) return -1;
    const double f = std::hypot(vx, vy) / std::hypot(ux, uy);
    *bx = f * ux + vx;
    *by = f * uy + vy;
    return 0;
}

long slG2UnitVector(double* x, double* y) {
    if (!x || !y) return -1;
    const double L = std::hypot(*x, *y);
    // A null or non-finite vector has no direction: refused and left as it was (NaN compares false).
    if (!(L >= 1e-10) || !std::isfinite(L)) return -1;
    *x /= L;
    *y /= L;
    return 0;
}

long slG2Vector2Point(double x1, double y1, double x2, double y2, double* vx, double* vy) {
    if (!vx || !vy) return -1;
    *vx = x2 - x1;
    *vy = y2 - y1;
    return 0;
}

long slG2PerpVector(long cw, double x, double y, double* px, double* py) {
    if (cw) {
        *px = y;
        *py = -x;
    } else {
        *px = -y;
        *py = x;
    }
    return 0;
}

long slG2PerpPointLine(const SLg2line* l, double x, double y, double* fx, double* fy) {
    if (!l || !fx || !fy) return -1;
    const double n2 = l->a * l->a + l->b * l->b;
    if (!(n2 > 1e-8)) return -1;
    const double t = (l->a * x + l->b * y + l->c) / n2;
    *fx = x - t * l->a;
    *fy = y - t * l->b;
    return 0;
}

long slG2AngleVrtxToVrtx(double x1, double y1, double x2, double y2, double* deg) {
    if (!deg) return -1;
    double a = std::atan2(y1 - y2, x1 - x2) / kDeg;
    if (a < 0) a += 360.0;
    if (a >= 360.0) a -= 360.0;
    *deg = a;
    return 0;
}

long slG2LinearInterporlate(const SLg2lseg* s, double x, double y, const double* a, const double* b,
                            double* out, long n) {
    if (!s || !a || !b || !out) return -1;
    const double L = std::hypot(s->x2 - s->x1, s->y2 - s->y1);
    const double ws = std::hypot(x - s->x1, y - s->y1) / L, we = std::hypot(x - s->x2, y - s->y2) / L;
    for (long i = 0; i < n; ++i)
        out[i] = ws * b[i] + we * a[i];
    return 0;
}

long slG2DivideArcToLSeg(const SLg2arc* arc, long n, wchar_t rev,
                         long (*cb)(double, double, double, double)) {
    if (!arc || !cb || n <= 0) return -1;
    return slG2DivideArcToLSegAngle(arc, G2ArcEndAngle(arc) / kDeg / n, rev, cb);
}

// Walk from one end by the step; the chord whose next step would reach the far end runs to it, so the
// last chord spans between one and two steps and ends exactly on the arc's end point.
long slG2DivideArcToLSegAngle(const SLg2arc* arc, double stepDeg, wchar_t rev,
                              long (*cb)(double, double, double, double)) {
    if (!arc || !cb || !(stepDeg > 0 && stepDeg < 180)) return -1;
    const double A = G2ArcEndAngle(arc) / kDeg;
    if (A / stepDeg > kMaxChords) return -1;
    const double s = rev ? -stepDeg : stepDeg;
    double x = rev ? arc->x2 : arc->x1, y = rev ? arc->y2 : arc->y1;
    const double ex = rev ? arc->x1 : arc->x2, ey = rev ? arc->y1 : arc->y2;
    const double cx = arc->cir.cx, cy = arc->cir.cy, r = arc->cir.r;
    const double a0 = std::atan2(y - cy, x - cx);
    double f = 0;
    while (A > std::fabs(f)) {
        f += s;
        double nx, ny;
        if (A <= std::fabs(f + s)) {
            nx = ex;
            ny = ey;
            f = rev ? -A : A;
        } else {
            nx = cx + r * std::cos(a0 + f * kDeg);
            ny = cy + r * std::sin(a0 + f * kDeg);
        }
        cb(x, y, nx, ny);
        x = nx;
        y = ny;
    }
    return 0;
}

long slG2DivideCirToLSeg(const SLg2cir* cir, long n, wchar_t rev,
                         long (*cb)(double, double, double, double)) {
    if (!cir || !cb || n <= 0) return -1;
    return slG2DivideCirToLSegAngle(cir, 360.0 / n, rev, cb);
}

long slG2DivideCirToLSegAngle(const SLg2cir* cir, double stepDeg, wchar_t rev,
                              long (*cb)(double, double, double, double)) {
    if (!cir || !cb || !(stepDeg > 0 && stepDeg < 180) || 360.0 / stepDeg > kMaxChords) return -1;
    const double s = rev ? -stepDeg : stepDeg;
    double x = cir->cx + cir->r, y = cir->cy;
    for (double f = 0; std::fabs(f) < 360.0;) {
        f += s;
        const double nx = cir->cx + cir->r * std::cos(f * kDeg), ny = cir->cy + cir->r * std::sin(f * kDeg);
        cb(x, y, nx, ny);
        x = nx;
        y = ny;
    }
    return 0;
}
