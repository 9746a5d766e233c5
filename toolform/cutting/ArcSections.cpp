// Sections of an arc move: at most 10 degrees apart, forced onto the quadrant boundaries of the
// plane, with the break list that splits the arc into pieces between boundaries.
#include <cmath>

#include "cutsolid/slgeometry.h"
#include "toolform/cutting/ArcCut.h"

namespace cutting {

namespace {

constexpr double kStep = 0.17453292519943295;
constexpr double kHalfPi = M_PI / 2;

int Quadrant(double t) {
    double a = std::fmod(t, 2 * M_PI);
    if (a < 0) a += 2 * M_PI;
    const int q = static_cast<int>(a / kHalfPi);
    return q > 3 ? 3 : q;
}

void AddSection(ArcCutContext& ctx, qxpos C, double angle, double w) {
    if (ctx.count >= kArcSectionMax) return;
    ArcSection& s = ctx.sections[ctx.count++];
    s.pos = {ctx.radius * std::cos(angle) + C.x, ctx.radius * std::sin(angle) + C.y, w};
    s.angle = angle;
    slM4x4pRotZ(&s.rot, -angle);
}

void AddBreak(ArcCutContext& ctx) {
    if (ctx.breakCount < kArcBreakMax) ctx.breaks[ctx.breakCount++] = ctx.count - 1;
}

} // namespace

void PlanArcSections(ArcCutContext& ctx, qxpos S, qxpos E, qxpos C) {
    const double du = S.x - C.x, dv = S.y - C.y, dw = E.z - S.z;
    ctx.radius = std::sqrt(du * du + dv * dv);
    const double a0 = std::atan2(dv, du);
    double a1 = std::atan2(E.y - C.y, E.x - C.x);
    if (std::fabs(E.x - S.x) < 1e-10 && std::fabs(E.y - S.y) < 1e-10)
        a1 = a0 - 2 * M_PI;
    else if (a1 > a0)
        a1 -= 2 * M_PI;
    const double lead = std::fabs(a1 - a0) > 1e-10 ? dw / (a1 - a0) : 0;
    auto w = [&](double t) { return std::fabs(dw) > 1e-10 ? S.z + (t - a0) * lead : E.z; };

    ctx.count = 0;
    ctx.breakCount = 0;
    AddSection(ctx, C, a0, S.z);
    AddBreak(ctx);
    int prev = Quadrant(a0);
    bool onBoundary = std::fabs(std::fmod(a0, kHalfPi)) < 0.001;
    double t = a0;
    // The section table is the bound: a full turn needs 37 sections.
    while (ctx.count < kArcSectionMax - 1) {
        t -= kStep;
        if (!(t > a1 + 0.0017453292519943296)) break;
        const int q = Quadrant(t);
        const double r = std::fmod(t, kHalfPi);
        if (q == prev || onBoundary) {
            AddSection(ctx, C, t, w(t));
            onBoundary = std::fabs(r) < 0.001;
            if (onBoundary) AddBreak(ctx);
        } else {
            double b = t - r;
            if (prev == 1 && q == 0)
                b = kHalfPi;
            else if (prev == 2 && q == 1)
                b = M_PI;
            else if (prev == 3 && q == 2)
                b = -kHalfPi;
            else if (prev == 0 && q == 3)
                b = 0;
            AddSection(ctx, C, b, w(t));
            ctx.sections[ctx.count - 1].angle = b;
            AddBreak(ctx);
            onBoundary = true;
        }
        prev = q;
    }
    AddSection(ctx, C, a1, E.z);
    AddBreak(ctx);
}

} // namespace cutting
