// 2-D intersections of lines, segments, circles and arcs with classified results (found, tangent,
// coincident, near miss, none).
#include "cutsolid/slgeometry.h"

#include "cutsolid/geometry/g2state.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Work record of the last circle-line crossing, per thread (the circle intersections are otherwise not
// re-entrant).
struct CircleLineWork {
    double x[2], y[2], angle[2];
    bool found[2];
    bool vertical;
    double disc;
};

thread_local CircleLineWork work;
thread_local SLg2sol circleCircle;

void clearSol(SLg2sol* sol) {
    *sol = SLg2sol{};
}

void setPoint(int i, double x, double y, const SLg2cir* c) {
    work.x[i] = x;
    work.y[i] = y;
    work.angle[i] = std::atan2(y - c->cy, x - c->cx);
    work.found[i] = true;
}

void finishCircleLine(SLg2sol* sol) {
    if (!work.found[0] && !work.found[1] && !work.vertical && std::fabs(work.disc) < 1e-6) {
        sol->code = 1004;
        sol->n = 0;
        return;
    }
    sol->n = 0;
    for (int i = 0; i < 2; ++i)
        if (work.found[i]) {
            sol->x[sol->n] = work.x[i];
            sol->y[sol->n] = work.y[i];
            ++sol->n;
        }
    if (sol->n == 0)
        sol->code = 1003;
    else if (sol->code == -1)
        sol->code = 0;
}

// φ measured from the arc's widened start; the point lies on the arc when φ is within the widened sweep.
double angleFromArcStart(const SLg2arc* arc, double angle) {
    double phi = angle - arc->wstart;
    if (phi < 0) phi += 2 * kPi;
    return phi;
}

bool intersectLines(const SLg2line& l1, const SLg2line& l2, double& x, double& y) {
    const double det = l1.b * l2.a - l1.a * l2.b;
    if (!(std::fabs(det) > 1e-8)) return false;
    y = (l2.c * l1.a - l1.c * l2.a) / det;
    x = std::fabs(l1.a) < 1e-8 ? -(l2.b * y + l2.c) / l2.a : -(l1.b * y + l1.c) / l1.a;
    return true;
}

bool sharesEndPoint(const SLg2lseg& s, const SLg2lseg& t) {
    const double sx[2] = {s.x1, s.x2}, sy[2] = {s.y1, s.y2}, tx[2] = {t.x1, t.x2}, ty[2] = {t.y1, t.y2};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            if (std::fabs(sx[i] - tx[j]) < 1e-8 && std::fabs(sy[i] - ty[j]) < 1e-8) return true;
    return false;
}

void setSingle(SLg2sol* sol, double x, double y) {
    sol->code = 0;
    sol->n = 1;
    sol->x[0] = x;
    sol->y[0] = y;
}

} // namespace

// Substitute the line into the circle along the better conditioned axis and solve the quadratic.
long G2CircleLineCross(const SLg2cir* circle, const SLg2line* line, SLg2sol* sol) {
    sol->code = -1;
    work.found[0] = work.found[1] = false;
    work.vertical = false;
    const double a = line->a, b = line->b, c = line->c;
    const double cx = circle->cx, cy = circle->cy, r = circle->r;

    double disc;
    if (std::fabs(b) > 1e-8) {
        const bool solveY = std::fabs(b) < std::fabs(a); // x = k·y + q, else y = k·x + q
        const double k = solveY ? -b / a : -a / b, q = solveY ? -c / a : -c / b;
        const double B = solveY ? 2 * k * q - 2 * k * cx - 2 * cy : 2 * k * q - 2 * cx - 2 * k * cy;
        const double C = solveY ? q * q - 2 * q * cx + cx * cx + cy * cy - r * r
                                : q * q + cx * cx - 2 * q * cy + cy * cy - r * r;
        const double A2 = 2 * (k * k + 1);
        disc = B * B - 4 * (k * k + 1) * C;
        if (std::fabs(disc) < 1e-8) disc = 0;
        auto store = [&](int i, double t) {
            const double o = k * t + q;
            if (solveY)
                setPoint(i, o, t, circle);
            else
                setPoint(i, t, o, circle);
        };
        if (disc == 0) {
            store(0, -B / A2);
            sol->code = 1000;
        } else if (disc > 0) {
            store(0, (-B + std::sqrt(disc)) / A2);
            store(1, (-B - std::sqrt(disc)) / A2);
        }
    } else {
        const double x0 = -c / a;
        work.vertical = true;
        disc = r * r - (x0 - cx) * (x0 - cx);
        if (std::fabs(disc) < 1e-8) disc = 0;
        if (disc == 0) {
            setPoint(0, x0, cy, circle);
            sol->code = 1000;
        } else if (disc > 0) {
            setPoint(0, x0, cy + std::sqrt(disc), circle);
            setPoint(1, x0, cy - std::sqrt(disc), circle);
        }
    }
    work.disc = disc;
    if (disc < 0 && disc > -1e-6) {
        sol->code = 1004;
        sol->n = 0;
        return 1;
    }
    return 0;
}

long G2FilterArcLSegCross(const SLg2arc* arc, const SLg2lseg* seg, SLg2sol* sol, long mode) {
    if (mode == 101 || mode == 100) {
        for (int i = 0; i < 2; ++i) {
            if (!work.found[i]) continue;
            if (seg) {
                const bool in = mode == 101 ? slIsIn2DMinMaxD(work.x[i], work.y[i], &seg->boxA)
                                            : seg->boxB.xmin <= work.x[i] && work.x[i] <= seg->boxB.xmax &&
                                                  seg->boxB.ymin <= work.y[i] && work.y[i] <= seg->boxB.ymax;
                if (!in) {
                    work.found[i] = false;
                    continue;
                }
            }
            if (arc) {
                const double phi = angleFromArcStart(arc, work.angle[i]);
                if (std::fabs(phi) > 1e-8 && std::fabs(phi - 2 * kPi) > 1e-8 && phi > arc->wsweep)
                    work.found[i] = false;
            }
        }
    }
    finishCircleLine(sol);
    return 0;
}

double G2ParallelLineGap(const SLg2line* l1, const SLg2line* l2) {
    const double a1 = std::fabs(l1->a), a2 = std::fabs(l2->a), b1 = std::fabs(l1->b), b2 = std::fabs(l2->b);
    if (a1 > 1e-8 && a2 > 1e-8 && b1 > 1e-8 && b2 > 1e-8) {
        // c/(a·b) changes sign with the normal: lines run the other way are turned to the first one's
        // sense, or one line travelled both ways would not coincide with itself.
        const double sense = l1->a * l2->a + l1->b * l2->b < 0 ? -1.0 : 1.0;
        return l1->c / (l1->b * l1->a) - sense * l2->c / (l2->b * l2->a);
    }
    if (a1 > 1e-8 && a2 > 1e-8) return l1->c / l1->a - l2->c / l2->a;
    if (b1 > 1e-8 && b2 > 1e-8) return l1->c / l1->b - l2->c / l2->b;
    return 1e-5;
}

long slG2SolLineXLine(const SLg2line* l1, const SLg2line* l2, SLg2sol* sol) {
    if (!l1 || !l2 || !sol) return -1;
    clearSol(sol);
    double x, y;
    if (intersectLines(*l1, *l2, x, y))
        setSingle(sol, x, y);
    else
        sol->code = std::fabs(G2ParallelLineGap(l1, l2)) < 1e-6 ? 1001 : 1003;
    return 0;
}

long slG2SolLineXLSeg(const SLg2line* l, const SLg2lseg* s, SLg2sol* sol, long mode) {
    if (!l || !s || !sol) return -1;
    clearSol(sol);
    double x, y;
    if (!intersectLines(*l, s->line, x, y))
        sol->code = std::fabs(G2ParallelLineGap(l, &s->line)) < 1e-6 ? 1001 : 1003;
    else if (!g2InSegmentExtent(*s, x, y, mode))
        sol->code = 1003;
    else
        setSingle(sol, x, y);
    return 0;
}

long slG2SolLSegXLSeg(const SLg2lseg* s1, const SLg2lseg* s2, SLg2sol* sol, long mode) {
    if (!s1 || !s2 || !sol) return -1;
    clearSol(sol);
    double x, y;
    if (!intersectLines(s1->line, s2->line, x, y)) {
        const double gap = sharesEndPoint(*s1, *s2) ? 0.0 : G2ParallelLineGap(&s1->line, &s2->line);
        sol->code = std::fabs(gap) < 1e-6 ? 1001 : 1003;
    } else if (!g2InSegmentExtent(*s1, x, y, mode) || !g2InSegmentExtent(*s2, x, y, mode)) {
        sol->code = 1003;
    } else {
        setSingle(sol, x, y);
    }
    return 0;
}

long slG2SolCirXLine(const SLg2cir* c, const SLg2line* l, SLg2sol* sol, long) {
    if (!c || !l || !sol) return -1;
    clearSol(sol);
    if (G2CircleLineCross(c, l, sol) == 1) return 0;
    finishCircleLine(sol);
    return 0;
}

long slG2SolCirXLSeg(const SLg2cir* c, const SLg2lseg* s, SLg2sol* sol, long mode) {
    if (!c || !s || !sol) return -1;
    clearSol(sol);
    if (G2CircleLineCross(c, &s->line, sol) == 1) return 0;
    return G2FilterArcLSegCross(nullptr, s, sol, mode);
}

long slG2SolArcXLine(const SLg2arc* a, const SLg2line* l, SLg2sol* sol, long mode) {
    if (!a || !l || !sol) return -1;
    clearSol(sol);
    if (G2CircleLineCross(&a->cir, l, sol) == 1) return 0;
    return G2FilterArcLSegCross(a, nullptr, sol, mode);
}

long slG2SolArcXLSeg(const SLg2arc* a, const SLg2lseg* s, SLg2sol* sol, long mode) {
    if (!a || !s || !sol) return -1;
    clearSol(sol);
    if (G2CircleLineCross(&a->cir, &s->line, sol) == 1) return 0;
    return G2FilterArcLSegCross(a, s, sol, mode);
}

// Two circles meet where the first meets their radical line (the difference of the two circle equations).
long G2CircleCircleCross(const SLg2cir* c1, const SLg2cir* c2, SLg2sol* sol) {
    clearSol(sol);
    const double dx = c1->cx - c2->cx, dy = c1->cy - c2->cy;
    if (std::fabs(dx) < 1e-8 && std::fabs(dy) < 1e-8) {
        const double dr = std::fabs(c1->r - c2->r);
        sol->code = dr < 1e-8 ? 1002 : dr < 1e-6 ? 1005 : 1003;
        return 1;
    }
    const double na = -2 * dx, nb = -2 * dy;
    const double L = std::sqrt(na * na + nb * nb);
    const double cc =
        c1->cx * c1->cx - c2->cx * c2->cx + c1->cy * c1->cy - c2->cy * c2->cy - c1->r * c1->r + c2->r * c2->r;
    const SLg2line radical = {na / L, nb / L, cc / L, 1.0, 1.0};
    clearSol(&circleCircle);
    if (G2CircleLineCross(c1, &radical, &circleCircle) == 0) finishCircleLine(&circleCircle);
    return 0;
}

void G2CircleCrossCode(const SLg2cir* c1, const SLg2cir* c2, SLg2sol* sol) {
    if (sol->n > 0) {
        sol->code = sol->n == 1 && circleCircle.code == 1000 ? 1000 : 0;
    } else if (std::fabs(c1->cx - c2->cx) < 1e-8 && std::fabs(c1->cy - c2->cy) < 1e-8 &&
               std::fabs(c1->r - c2->r) < 1e-8) {
        sol->code = 1002;
    } else {
        sol->code = circleCircle.code == 1004 ? 1004 : 1003;
    }
}

long slG2SolCirXCir(const SLg2cir* c1, const SLg2cir* c2, SLg2sol* sol) {
    if (!c1 || !c2 || !sol) return -1;
    if (G2CircleCircleCross(c1, c2, sol) == 1) return 1;
    *sol = circleCircle;
    return 0;
}

namespace {

bool onArc(const SLg2arc* arc, double x, double y) {
    return angleFromArcStart(arc, std::atan2(y - arc->cir.cy, x - arc->cir.cx)) <= arc->wsweep;
}

long circleArcCommon(const SLg2cir* c1, const SLg2arc* a1, const SLg2arc* a2, SLg2sol* sol) {
    if (G2CircleCircleCross(c1, &a2->cir, sol) == 1) return 1;
    for (int i = 0; i < circleCircle.n; ++i) {
        const double x = circleCircle.x[i], y = circleCircle.y[i];
        if ((a1 && !onArc(a1, x, y)) || !onArc(a2, x, y)) continue;
        sol->x[sol->n] = x;
        sol->y[sol->n] = y;
        ++sol->n;
    }
    G2CircleCrossCode(c1, &a2->cir, sol);
    return 0;
}

} // namespace

long slG2SolCirXArc(const SLg2cir* c, const SLg2arc* a, SLg2sol* sol) {
    if (!c || !a || !sol) return -1;
    return circleArcCommon(c, nullptr, a, sol);
}

long slG2SolArcXArc(const SLg2arc* a1, const SLg2arc* a2, SLg2sol* sol) {
    if (!a1 || !a2 || !sol) return -1;
    return circleArcCommon(&a1->cir, a1, a2, sol);
}
