// Revolved profiles of the parametric bodies. Prisms and pyramids sweep the same volume as the round
// bodies through their corners, so they fall back on those; a polygonal hole becomes the round hole of
// the polygon's inscribed radius.
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "cutsolid/slrevolved.h"

namespace {

int32_t gPrimitiveColor = 0;

struct P {
    double x, z;
};

// Starts the solid's profile afresh in the primitive colour; a profile it held goes back to the pool.
void Begin(tagRvls* rvl) {
    if (rvl->forms != nullptr) slFreeRvlForm(rvl->forms);
    rvl->forms = nullptr;
    rvl->color = gPrimitiveColor;
}

void Line(tagRvls* rvl, P a, P b) {
    slPutRvlForm(&rvl->forms, RVL_LINE, qxpos{a.x, 0, a.z}, qxpos{b.x, 0, b.z}, qxpos{0, 0, 0}, gPrimitiveColor,
                 0, tagRvlAux{}, 1);
}

void Arc(tagRvls* rvl, int32_t kind, P a, P b, P centre) {
    slPutRvlForm(&rvl->forms, kind, qxpos{a.x, 0, a.z}, qxpos{b.x, 0, b.z}, qxpos{centre.x, 0, centre.z},
                 gPrimitiveColor, 0, tagRvlAux{}, rvl->stepCount);
}

// The closed polygon through the points.
void Polygon(tagRvls* rvl, std::initializer_list<P> pts) {
    Begin(rvl);
    const P* p = pts.begin();
    for (size_t i = 0; i < pts.size(); ++i)
        Line(rvl, p[i], p[(i + 1) % pts.size()]);
    gPrimitiveColor = 0;
}

double InnerRadius(double d, long n) {
    double r = d / 2;
    if (n != 0) r *= std::cos(std::numbers::pi / static_cast<double>(n));
    return r;
}

// A size that is no number builds no outline: its pieces would be skipped and part of a profile left.
bool AnyNegative(std::initializer_list<double> v) {
    for (double x : v)
        if (!(x >= 0) || !std::isfinite(x)) return true;
    return false;
}

bool BadFillet(double d, double b) {
    return !std::isfinite(d) || !std::isfinite(b) || b == 0 || 2 * std::fabs(b) > std::fabs(d);
}

// A polygonal hole needs three sides: cos(pi / n) puts a one-sided hole's bore beyond the axis and closes
// a two-sided one. 0 is the round hole.
bool BadHoleSides(long n) {
    return n < 0 || n == 1 || n == 2;
}

// The fillet ring with its axis side at radius r (0 for the plain fillet).
void Fillet(tagRvls* rvl, double d, double b, double r) {
    const double R = d / 2;
    Begin(rvl);
    if (d >= 0) {
        Line(rvl, {r, 0}, {R, 0});
        if (b > 0)
            Arc(rvl, RVL_ARC_CW, {R, 0}, {R - b, b}, {R - b, 0});
        else
            Arc(rvl, RVL_ARC_CCW, {R, 0}, {R - b, b}, {R, b});
    } else {
        Line(rvl, {r, 0}, {R - b, 0});
        if (b > 0)
            Arc(rvl, RVL_ARC_CW, {R - b, 0}, {R, b}, {R - b, b});
        else
            Arc(rvl, RVL_ARC_CCW, {R - b, 0}, {R, b}, {R - b, 0});
    }
    const P top = d >= 0 ? P{R - b, b} : P{R, b};
    Line(rvl, top, {r, b});
    Line(rvl, {r, b}, {r, 0});
    gPrimitiveColor = 0;
}

} // namespace

void slSetRvlPrimitiveColor(int32_t color) {
    gPrimitiveColor = color;
}

void slResetRvlPrimitiveColor() {
    gPrimitiveColor = 0;
}

long slBoxRvl(tagRvls* rvl, double width, double depth, double height) {
    if (rvl == nullptr || AnyNegative({width, depth, height})) return -101;
    gPrimitiveColor = 0;
    return 0;
}

long slSphereRvl(tagRvls* rvl, double /*radius*/) {
    if (rvl == nullptr) return -101;
    gPrimitiveColor = 0;
    return 0;
}

long slCylinderRvl(tagRvls* rvl, double d, double h) {
    if (rvl == nullptr || AnyNegative({d, h})) return -101;
    const double R = d / 2;
    Polygon(rvl, {{0, 0}, {R, 0}, {R, h}, {0, h}});
    return 0;
}

long slCylinderExRvl(tagRvls* rvl, double d, double inner, double h, long n, double /*unused*/) {
    if (rvl == nullptr || AnyNegative({d, inner, h}) || BadHoleSides(n)) return -101;
    const double R = d / 2;
    const double r = InnerRadius(inner, n);
    Polygon(rvl, {{r, 0}, {R, 0}, {R, h}, {r, h}});
    return 0;
}

long slConeRvl(tagRvls* rvl, double d1, double d2, double h) {
    if (rvl == nullptr || AnyNegative({d1, d2, h})) return -101;
    Polygon(rvl, {{0, 0}, {d1 / 2, 0}, {d2 / 2, h}, {0, h}});
    return 0;
}

long slConeExRvl(tagRvls* rvl, double d1, double d2, double inner, double h, long n, double /*unused*/) {
    if (rvl == nullptr || AnyNegative({d1, d2, inner, h}) || BadHoleSides(n)) return -101;
    const double r = InnerRadius(inner, n);
    Polygon(rvl, {{r, 0}, {d1 / 2, 0}, {d2 / 2, h}, {r, h}});
    return 0;
}

long slPrismRvl(tagRvls* rvl, double d, double h, long sides, double /*angle*/) {
    if (rvl == nullptr || AnyNegative({d, h, static_cast<double>(sides)})) return -101;
    return slCylinderRvl(rvl, d, h);
}

long slPrismExRvl(tagRvls* rvl, double d, double inner, double h, long sides, double /*angle*/, long innerSides,
                  double /*innerAngle*/) {
    if (rvl == nullptr || AnyNegative({d, inner, h, static_cast<double>(sides)}) || BadHoleSides(innerSides))
        return -101;
    return slCylinderExRvl(rvl, d, inner, h, innerSides, 0);
}

long slPyramidRvl(tagRvls* rvl, double d1, double d2, double h, long sides, double /*angle*/) {
    if (rvl == nullptr || AnyNegative({d1, d2, h, static_cast<double>(sides)})) return -101;
    return slConeRvl(rvl, d1, d2, h);
}

long slPyramidExRvl(tagRvls* rvl, double d1, double d2, double inner, double h, long sides, double /*angle*/,
                    long innerSides, double /*innerAngle*/) {
    if (rvl == nullptr || AnyNegative({d1, d2, inner, h, static_cast<double>(sides)}) ||
        BadHoleSides(innerSides))
        return -101;
    return slConeExRvl(rvl, d1, d2, inner, h, innerSides, 0);
}

long slFilletRvl(tagRvls* rvl, double d, double b) {
    if (rvl == nullptr || BadFillet(d, b)) return -101;
    Fillet(rvl, d, b, 0);
    return 0;
}

long slFilletExRvl(tagRvls* rvl, double d, double b, double inner, long n, double /*unused*/) {
    if (rvl == nullptr || AnyNegative({inner}) || BadHoleSides(n) || BadFillet(d, b)) return -101;
    Fillet(rvl, d, b, InnerRadius(inner, n));
    return 0;
}
