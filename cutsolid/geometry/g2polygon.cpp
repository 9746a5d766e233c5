// 2-D triangles and polygons: filling vertex by vertex, point location, orientation and convexity.
#include "cutsolid/slgeometry.h"

#include "cutsolid/geometry/g2state.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Expected vertex counts of the polygon being filled; one convex and one concave polygon per thread.
thread_local long expectedCnvx = 0;
thread_local long expectedCncv = 0;

// The arrays the latest first push allocated and their size. The expected count can change under a
// polygon that is still being filled (another one initialised meanwhile), so later pushes are held to
// the arrays they write into.
struct Fill {
    const double* x = nullptr;
    long size = 0;
};
thread_local Fill fillCnvx;
thread_local Fill fillCncv;

template <class P> void freeArrays(P* p, Fill& fill) {
    if (p->x && p->x == fill.x) fill = Fill{};
    std::free(p->x);
    std::free(p->y);
    std::free(p->edge);
    p->x = p->y = nullptr;
    p->edge = nullptr;
}

// First push: allocate the arrays for n vertices. The record may be an uninitialised local, so its old
// pointers are not read; callers release arrays with the Elm destroyers before filling again.
template <class P> long allocArrays(P* p, long n) {
    p->x = static_cast<double*>(std::calloc(n, sizeof(double)));
    if (!p->x) return -6;
    p->y = static_cast<double*>(std::calloc(n, sizeof(double)));
    if (!p->y) return -6;
    p->edge = static_cast<decltype(p->edge)>(std::calloc(n, sizeof(*p->edge)));
    if (!p->edge) return -6;
    return 0;
}

// Stores one vertex; true in *complete when it was the last one the arrays hold.
template <class P> long push(P* p, long expected, Fill& fill, double x, double y, bool* complete) {
    *complete = false;
    if (!p || p->n < 0) return -1;
    if (p->n == 0) {
        if (expected < 3) return -1;
        const long rc = allocArrays(p, expected);
        if (rc != 0) return rc;
        fill = Fill{p->x, expected};
    } else if (!p->x || p->x != fill.x || p->n >= fill.size) {
        // Full, or arrays of an earlier fill whose size is not known: nothing may be written.
        return -1;
    }
    p->x[p->n] = x;
    p->y[p->n] = y;
    ++p->n;
    *complete = p->n == fill.size;
    return 0;
}

double normalisedDistance(const SLg2line& l, double x, double y) {
    return (l.a * x + l.b * y + l.c) / l.len;
}

// Location against counterclockwise edge lines: inside is the left of every edge. An edge not yet
// built (the polygon is still being filled) or between two equal vertices gives no number and no side;
// when no edge gives one, nothing places the point and the answer is the failure code.
long locateOnEdges(const SLg2line* edges, long n, double x, double y) {
    const double tol = g2Tolerance();
    bool touched = false, measured = false;
    for (long i = 0; i < n; ++i) {
        const double d = normalisedDistance(edges[i], x, y);
        if (std::isnan(d)) continue;
        measured = true;
        if (std::fabs(d) <= tol)
            touched = true;
        else if (d < 0)
            return 2;
    }
    if (!measured) return -1;
    return touched ? 4 : 1;
}

double wrap2Pi(double a) {
    if (a < 0) a += 2 * kPi;
    if (a > 2 * kPi) a -= 2 * kPi;
    return a;
}

// Interior angle measure at vertex i: direction to the next vertex minus direction to the previous one.
double vertexAngle(const SLg2cncv* p, long i) {
    const long n = p->n;
    const long nx = (i + 1) % n, pv = (i + n - 1) % n;
    const double toNext = std::atan2(p->y[nx] - p->y[i], p->x[nx] - p->x[i]);
    const double toPrev = std::atan2(p->y[pv] - p->y[i], p->x[pv] - p->x[i]);
    return wrap2Pi(toNext - toPrev);
}

} // namespace

void slG2DestroyCnvxElm(SLg2cnvx* p) {
    if (p) freeArrays(p, fillCnvx);
}

void slG2DestroyCncvElm(SLg2cncv* p) {
    if (p) freeArrays(p, fillCncv);
}

SLg2cnvx* slG2DestroyCnvx(SLg2cnvx* p) {
    slG2DestroyCnvxElm(p);
    std::free(p);
    return nullptr;
}

SLg2cncv* slG2DestroyCncv(SLg2cncv* p) {
    slG2DestroyCncvElm(p);
    std::free(p);
    return nullptr;
}

long slG2InitCnvx(SLg2cnvx* p, long n) {
    if (!p || n < 3) return -1;
    p->n = 0;
    expectedCnvx = n;
    return 0;
}

long slG2InitCncv(SLg2cncv* p, long n) {
    if (!p || n < 3) return -1;
    p->n = 0;
    expectedCncv = n;
    return 0;
}

long slG2PushCnvxVrtx(SLg2cnvx* p, double x, double y) {
    bool complete = false;
    const long rc = push(p, expectedCnvx, fillCnvx, x, y, &complete);
    if (rc != 0 || !complete) return rc;
    for (long i = 0; i < p->n; ++i) {
        const long j = (i + 1) % p->n;
        SLg2line& e = p->edge[i];
        G2SetLineVector(&e, -(p->y[j] - p->y[i]), p->x[j] - p->x[i]);
        e.c = -(e.a * p->x[i] + e.b * p->y[i]);
    }
    return 0;
}

long slG2PushCncvVrtx(SLg2cncv* p, double x, double y) {
    bool complete = false;
    const long rc = push(p, expectedCncv, fillCncv, x, y, &complete);
    if (rc != 0 || !complete) return rc;
    for (long i = 0; i < p->n; ++i) {
        const long j = (i + 1) % p->n;
        slG2BuildLSeg2Vrtx(&p->edge[i], p->x[i], p->y[i], p->x[j], p->y[j]);
    }
    return 0;
}

long slG2IsSameVrtx(double x1, double y1, double x2, double y2) {
    return std::hypot(x2 - x1, y2 - y1) <= g2Tolerance() ? 1 : 0;
}

long slG2LocVrtxOnLine(double x, double y, const SLg2line* line) {
    if (!line) return -1;
    const double d = normalisedDistance(*line, x, y);
    if (std::fabs(d) <= g2Tolerance()) return 4;
    return d >= 0 ? 2 : 1;
}

long slG2IsVrtxOnLSeg(double x, double y, const SLg2lseg* s) {
    if (!s) return -1;
    const double d = normalisedDistance(s->line, x, y);
    return std::fabs(d) <= g2Tolerance() && slIsIn2DMinMaxD(x, y, &s->boxA) ? 1 : 0;
}

long slG2LocVrtxOnTri(double x, double y, const SLg2tri* t) {
    if (!t) return -1;
    return locateOnEdges(t->edge, 3, x, y);
}

long slG2LocVrtxOnCnvx(double x, double y, const SLg2cnvx* p) {
    if (!p) return -1;
    if (p->n == 0) return 1;
    if (!p->edge) return -1;
    return locateOnEdges(p->edge, p->n, x, y);
}

// Boundary first, then the winding number from the summed turning angles of the edges seen from P.
long slG2LocVrtxOnCncv(double x, double y, const SLg2cncv* p) {
    if (!p) return -1;
    if (p->n == 0) return 2;
    if (!p->edge || !p->x || !p->y) return -1;
    const double tol = g2Tolerance();
    bool measured = false;
    for (long i = 0; i < p->n; ++i) {
        const SLg2lseg& e = p->edge[i];
        const double d = normalisedDistance(e.line, x, y);
        if (std::isnan(d)) continue;
        measured = true;
        if (std::fabs(d) <= tol && slIsIn2DMinMaxD(x, y, &e.boxA)) return 4;
    }
    // Edges are built with the last vertex: a polygon still being filled has none, and a point that is
    // not a number lies by none. Its vertices alone would wind about points as if it were complete.
    if (!measured) return -1;
    double sum = 0;
    for (long i = 0; i < p->n; ++i) {
        const long j = (i + 1) % p->n;
        double a = std::atan2(p->y[j] - y, p->x[j] - x) - std::atan2(p->y[i] - y, p->x[i] - x);
        if (a >= kPi)
            a -= 2 * kPi;
        else if (a <= -kPi)
            a += 2 * kPi;
        sum += a;
    }
    if (std::isnan(sum)) return -1; // a vertex that is not a number
    return std::fabs(sum) < 0.01 ? 2 : 1;
}

long slG2IsCLWArc3Vrtx(double x1, double y1, double x2, double y2, double x3, double y3) {
    SLg2cir c;
    if (slG2BuildCir3Vrtx(&c, x1, y1, x2, y2, x3, y3) != 0) return -1;
    const double a1 = std::atan2(y1 - c.cy, x1 - c.cx);
    const double a2 = wrap2Pi(std::atan2(y2 - c.cy, x2 - c.cx) - a1);
    const double a3 = wrap2Pi(std::atan2(y3 - c.cy, x3 - c.cx) - a1);
    return a2 > a3 ? 1 : 0;
}

long slG2IsCLWCncv(const SLg2cncv* p) {
    if (!p) return -1;
    if (p->n < 3 || !p->x || !p->y) return 0;
    double sum = 0;
    for (long i = 0; i < p->n; ++i)
        sum += vertexAngle(p, i);
    return std::fabs(sum - (p->n - 2) * kPi) < 0.01 ? 1 : 0;
}

long slG2IsCnvx(const SLg2cncv* p) {
    if (!p) return -1;
    if (p->n == 0) return 1;
    if (p->n < 3 || !p->x || !p->y) return 0;
    bool above = false, atMost = false;
    for (long i = 0; i < p->n; ++i) {
        const double a = vertexAngle(p, i);
        if (std::fabs(a - kPi) < 1e-4) return 0;
        (a > kPi ? above : atMost) = true;
    }
    return above && atMost ? 0 : 1;
}
