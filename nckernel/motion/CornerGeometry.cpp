#include "nckernel/motion/CornerGeometry.h"

#include "cutsolid/slgeometry.h"
#include "nckernel/motion/MotionCommon.h"

#include <cmath>

namespace corner {

namespace {

SLg2line LineThrough(Vec direction, Vec point, double offset) {
    SLg2line line{};
    slG2BuildLine1Vec1Vrtx1Dist(&line, direction.x, direction.y, point.x, point.y, offset);
    return line;
}

// Where two elements (lines or circles) meet; n 0 none.
SLg2sol Intersect(const Element& a, const SLg2line& la, const SLg2cir& ca, const Element& b, const SLg2line& lb,
                  const SLg2cir& cb) {
    SLg2sol sol{};
    if (!a.arc && !b.arc)
        slG2SolLineXLine(&la, &lb, &sol);
    else if (a.arc && !b.arc)
        slG2SolCirXLine(&ca, &lb, &sol, 100);
    else if (!a.arc && b.arc)
        slG2SolCirXLine(&cb, &la, &sol, 100);
    else
        slG2SolCirXCir(&ca, &cb, &sol);
    return sol;
}

} // namespace

bool CutPoint(const Element& e, Vec corner, Vec q, double d, bool ahead, Vec& out) {
    const SLg2cir c{q.x, q.y, d};
    SLg2sol sol{};
    if (e.arc) {
        const SLg2cir element{e.centre.x, e.centre.y, e.radius};
        slG2SolCirXCir(&c, &element, &sol);
    } else {
        const SLg2line line = LineThrough(e.direction, corner, 0.0);
        slG2SolCirXLine(&c, &line, &sol, 100);
    }
    if (sol.n <= 0) return false;
    const Vec p1{sol.x[0], sol.y[0]};
    if (sol.n == 1) {
        out = p1;
        return true;
    }
    const Vec p2{sol.x[1], sol.y[1]};
    bool second;
    if (!e.arc)
        second = ahead ? Dot(Minus(p2, p1), e.direction) > 0.0 : Dot(Minus(p2, p1), e.direction) < 0.0;
    else
        second = ahead ? Dot(Minus(p1, corner), e.direction) < 0.0 : Dot(Minus(p1, corner), e.direction) > 0.0;
    out = second ? p2 : p1;
    return true;
}

bool RoundingCentre(const Element& current, const Element& next, Vec corner, double d, bool right, Vec& q) {
    const double lineOffset = right ? d : -d;
    const auto circle = [&](const Element& e) {
        const bool same = right == e.clockwise;
        return SLg2cir{e.centre.x, e.centre.y, same ? e.radius - d : e.radius + d};
    };
    const SLg2cir ca = current.arc ? circle(current) : SLg2cir{};
    const SLg2cir cb = next.arc ? circle(next) : SLg2cir{};
    if ((current.arc && ca.r <= 1e-10) || (next.arc && cb.r <= 1e-10)) return false;
    const SLg2line la = current.arc ? SLg2line{} : LineThrough(current.direction, corner, lineOffset);
    const SLg2line lb = next.arc ? SLg2line{} : LineThrough(next.direction, corner, lineOffset);
    const SLg2sol sol = Intersect(current, la, ca, next, lb, cb);
    if (sol.n <= 0) return false;
    const Vec p1{sol.x[0], sol.y[0]};
    if (sol.n == 1) {
        q = p1;
        return true;
    }
    const Vec p2{sol.x[1], sol.y[1]};
    const double d1 = Dot(Minus(p1, corner), Minus(p1, corner)), d2 = Dot(Minus(p2, corner), Minus(p2, corner));
    if (d1 == d2) return false;
    q = d1 < d2 ? p1 : p2;
    return true;
}

double Sweep(const Element& e, Vec a, Vec b) {
    if (std::fabs(a.x - b.x) < 1e-10 && std::fabs(a.y - b.y) < 1e-10) return kTwoPi;
    const double a0 = std::atan2(a.y - e.centre.y, a.x - e.centre.x);
    const double a1 = std::atan2(b.y - e.centre.y, b.x - e.centre.x);
    double turn = e.clockwise ? a0 - a1 : a1 - a0;
    while (turn <= 0.0)
        turn += kTwoPi;
    while (turn > kTwoPi)
        turn -= kTwoPi;
    return turn;
}

} // namespace corner
