// 2-D primitives: settings, creation and the builders of lines, segments, circles, arcs and triangles.
#include "cutsolid/slgeometry.h"

#include "cutsolid/geometry/g2state.h"
#include "cutsolid/geometry/zeroalloc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Settings are per thread so that worker threads cannot change each other's tolerance mid-computation.
thread_local double tolerance = 0.0001;
thread_local bool unitVector = true;

void setLineThrough(SLg2line* line, double a, double b, double px, double py) {
    G2SetLineVector(line, a, b);
    line->c = -(line->a * px + line->b * py);
}

} // namespace

double G2SetLineVector(SLg2line* line, double a, double b) {
    const auto m = cutsolid::MeasureVector(a * a + b * b, unitVector);
    line->a = a / m.divisor;
    line->b = b / m.divisor;
    line->len = m.len;
    line->sqlen = m.sqlen;
    return m.length;
}

double g2Tolerance() {
    return tolerance;
}

bool g2InSegmentExtent(const SLg2lseg& s, double x, double y, long mode) {
    double lo, hi, v;
    const bool vertical = std::fabs(s.line.a) > std::fabs(s.line.b);
    if (mode == 101) {
        lo = vertical ? s.boxA.ymin : s.boxA.xmin;
        hi = vertical ? s.boxA.ymax : s.boxA.xmax;
    } else if (mode == 100) {
        lo = vertical ? s.boxB.ymin : s.boxB.xmin;
        hi = vertical ? s.boxB.ymax : s.boxB.xmax;
    } else {
        return true;
    }
    v = vertical ? y : x;
    return lo <= v && v <= hi;
}

SLg2line* slG2CreateLine() {
    return cutsolid::AllocZeroed<SLg2line>();
}
SLg2lseg* slG2CreateLSeg() {
    return cutsolid::AllocZeroed<SLg2lseg>();
}
SLg2cir* slG2CreateCir() {
    return cutsolid::AllocZeroed<SLg2cir>();
}
SLg2arc* slG2CreateArc() {
    return cutsolid::AllocZeroed<SLg2arc>();
}
SLg2tri* slG2CreateTri() {
    return cutsolid::AllocZeroed<SLg2tri>();
}
SLg2rect* slG2CreateRect() {
    return cutsolid::AllocZeroed<SLg2rect>();
}
SLg2cnvx* slG2CreateCnvx() {
    return cutsolid::AllocZeroed<SLg2cnvx>();
}
SLg2cncv* slG2CreateCncv() {
    return cutsolid::AllocZeroed<SLg2cncv>();
}
SLg2line* slG2DestroyLine(SLg2line* p) {
    return cutsolid::FreeRecord(p);
}
SLg2lseg* slG2DestroyLSeg(SLg2lseg* p) {
    return cutsolid::FreeRecord(p);
}
SLg2cir* slG2DestroyCir(SLg2cir* p) {
    return cutsolid::FreeRecord(p);
}
SLg2arc* slG2DestroyArc(SLg2arc* p) {
    return cutsolid::FreeRecord(p);
}
SLg2tri* slG2DestroyTri(SLg2tri* p) {
    return cutsolid::FreeRecord(p);
}
SLg2rect* slG2DestroyRect(SLg2rect* p) {
    return cutsolid::FreeRecord(p);
}

long slG2SetTolerance(double t) {
    // Not a number or infinite: every test against it would be meaningless.
    if (!std::isfinite(t) || t < 0 || std::fabs(t) < 1e-10) return -1;
    tolerance = t;
    return 0;
}

double slG2GetTolerance() {
    return tolerance;
}
void slG2SetUnitVec(wchar_t on) {
    unitVector = on != 0;
}
wchar_t slG2GetUnitVec() {
    return unitVector ? 1 : 0;
}

long slG2BuildLine2Vrtx(SLg2line* line, double x1, double y1, double x2, double y2) {
    if (!line) return -1;
    setLineThrough(line, -(y2 - y1), x2 - x1, x1, y1);
    return 0;
}

long slG2BuildLine1Vec1Vrtx(SLg2line* line, double vx, double vy, double px, double py) {
    if (!line) return -1;
    setLineThrough(line, -vy, vx, px, py);
    return 0;
}

long slG2BuildLine1Vec1Vrtx1Dist(SLg2line* line, double vx, double vy, double px, double py, double d) {
    if (!line) return -1;
    const double L = std::sqrt(vx * vx + vy * vy);
    setLineThrough(line, -vy, vx, px + d * vy / L, py - d * vx / L);
    return 0;
}

long slG2BuildLine1Nrm1Vrtx(SLg2line* line, double nx, double ny, double px, double py) {
    if (!line) return -1;
    setLineThrough(line, nx, ny, px, py);
    return 0;
}

long slG2BuildLSeg2Vrtx(SLg2lseg* s, double x1, double y1, double x2, double y2) {
    if (!s) return -1;
    s->x1 = x1;
    s->x2 = x2;
    s->y1 = y1;
    s->y2 = y2;
    setLineThrough(&s->line, -(y2 - y1), x2 - x1, x1, y1);
    const double t = tolerance;
    const double xmin = std::min(x1, x2) - t, xmax = std::max(x1, x2) + t;
    const double ymin = std::min(y1, y2) - t, ymax = std::max(y1, y2) + t;
    s->boxA = {xmin, ymin, xmax, ymax};
    s->boxB = {xmin, xmax, ymin, ymax};
    return 0;
}

long slG2BuildCir1Cntr1Vrtx(SLg2cir* c, double cx, double cy, double px, double py) {
    if (!c) return -1;
    *c = {cx, cy, std::hypot(px - cx, py - cy)};
    return 0;
}

long slG2BuildCir1Cntr1Radius(SLg2cir* c, double cx, double cy, double r) {
    if (!c) return -1;
    *c = {cx, cy, r};
    return 0;
}

// Circle x² + y² + D·x + E·y + F = 0 through three points, solved by elimination.
long slG2BuildCir3Vrtx(SLg2cir* c, double x1, double y1, double x2, double y2, double x3, double y3) {
    const double det = (x1 - x2) * (y1 - y3) - (y1 - y2) * (x1 - x3);
    if (!(std::fabs(det) > 1e-8)) return -1;
    const double d1 = x1 * x1 - x2 * x2 + y1 * y1 - y2 * y2;
    const double d2 = x1 * x1 - x3 * x3 + y1 * y1 - y3 * y3;
    const double D = -(d1 * (y1 - y3) - d2 * (y1 - y2)) / det;
    const double E = std::fabs(y1 - y2) > std::fabs(y1 - y3) ? -((x1 - x2) * D + d1) / (y1 - y2)
                                                             : -((x1 - x3) * D + d2) / (y1 - y3);
    const double F = -x1 * x1 - y1 * y1 - D * x1 - E * y1;
    c->cx = -D / 2;
    c->cy = -E / 2;
    c->r = std::sqrt(D * D / 4 + E * E / 4 - F);
    return 0;
}

long slG2BuildArc1Cntr2Vrtx(SLg2arc* arc, double cx, double cy, double xs, double ys, double xe, double ye,
                            wchar_t cw) {
    if (!arc) return -1;
    if (cw) {
        std::swap(xs, xe);
        std::swap(ys, ye);
    }
    arc->x1 = xs;
    arc->x2 = xe;
    arc->y1 = ys;
    arc->y2 = ye;
    arc->cir = {cx, cy, std::hypot(xs - cx, ys - cy)};
    double start = std::atan2(ys - cy, xs - cx);
    if (std::fabs(std::fabs(start) - kPi) < 1e-8) start = kPi;
    double sweep = std::atan2(ye - cy, xe - cx) - start;
    if (sweep < 0) sweep += 2 * kPi;
    if (sweep < 0) sweep += 2 * kPi;
    if (sweep > 2 * kPi) sweep -= 2 * kPi;
    arc->start = start;
    arc->sweep = sweep;
    arc->wstart = start - sweep / 10000;
    if (arc->wstart < -2 * kPi) arc->wstart += 2 * kPi;
    arc->wsweep = sweep + 2 * sweep / 10000;
    return 0;
}

long slG2BuildArc2Vrtx1Radius(SLg2arc* arc, double x1, double y1, double x2, double y2, double r) {
    double h = std::hypot(x2 - x1, y2 - y1) / 2;
    const double ar = std::fabs(r);
    if (std::fabs(ar - h) < 1e-6) h = ar;
    double m = std::sqrt(r * r - h * h);
    if (r >= 0) m = -m;
    const double th = std::atan2(y1 - y2, x1 - x2);
    const double cx = x2 + h * std::cos(th) - m * std::sin(th);
    const double cy = y2 + h * std::sin(th) + m * std::cos(th);
    slG2BuildArc1Cntr2Vrtx(arc, cx, cy, x1, y1, x2, y2, r < 0 ? 1 : 0);
    return 0;
}

long slG2BuildArc3Vrtx(SLg2arc* arc, double x1, double y1, double x2, double y2, double x3, double y3) {
    SLg2cir c;
    if (slG2BuildCir3Vrtx(&c, x1, y1, x2, y2, x3, y3) != 0) return -1;
    const long cw = slG2IsCLWArc3Vrtx(x1, y1, x2, y2, x3, y3);
    return slG2BuildArc1Cntr2Vrtx(arc, c.cx, c.cy, x1, y1, x3, y3, cw == 1 ? 1 : 0);
}

long slG2BuildTri3Vrtx(SLg2tri* t, double x1, double y1, double x2, double y2, double x3, double y3) {
    if (!t) return -1;
    t->x1 = x1;
    t->x2 = x2;
    t->x3 = x3;
    t->y1 = y1;
    t->y2 = y2;
    t->y3 = y3;
    slG2BuildLine2Vrtx(&t->edge[0], x1, y1, x2, y2);
    slG2BuildLine2Vrtx(&t->edge[1], x2, y2, x3, y3);
    slG2BuildLine2Vrtx(&t->edge[2], x3, y3, x1, y1);
    return 0;
}

double G2ArcEndAngle(const SLg2arc* arc) {
    double a = std::atan2(arc->y2 - arc->cir.cy, arc->x2 - arc->cir.cx) - arc->wstart;
    if (a < 0) a += 2 * kPi;
    if (a > 2 * kPi) a -= 2 * kPi;
    return a;
}
