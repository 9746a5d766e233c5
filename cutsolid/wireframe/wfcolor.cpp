// The colour of a turning-profile piece next to a crossing point: which side of the crossing element the
// piece lies on, decided by cross products in the common (u, v) plane.
#include "cutsolid/slwireframe.h"

#include <cmath>

#include "cutsolid/wireframe/wfinternal.h"

namespace {

struct UV {
    double u, v;
};

UV operator-(UV a, UV b) {
    return {a.u - b.u, a.v - b.v};
}
double Cross(UV a, UV b) {
    return a.u * b.v - a.v * b.u;
}
double Dot(UV a, UV b) {
    return a.u * b.u + a.v * b.v;
}
bool Close(UV a, UV b) {
    return std::fabs(a.u - b.u) < 1e-5 && std::fabs(a.v - b.v) < 1e-5;
}

// A point of the profile element (given in the ZX plane) as (z, x).
UV FromZX(qxpos p) {
    // The profile's z becomes u and its x becomes v, which lines them up with the x and y that
    // FromXY takes from the crossing element.
    return {p.z, p.x};
}
UV FromXY(qxpos p) {
    return {p.x, p.y};
}

// Sine and cosine of one degree, used to turn a direction slightly where a line only touches an
// arc and the plain test would give about zero.
const double kSin1 = std::sin(kWfDegToRad);
const double kCos1 = std::cos(kWfDegToRad);

long LineLine(UV p, UV hs, UV he, long s, long colour, long own, bool endFlag) {
    // Positive when p lies left of the line hs to he. With hs (0,0), he (10,0) and p (5,3), t is
    // 30, so side 0 gives colour and side 1 gives own. The two returns below differ for a p on the
    // line: own without the end flag, colour with it.
    const double t = Cross(he - hs, p - he);
    if (!endFlag) return (s == 0 && t > 1e-6) || (s == 1 && t < -1e-6) ? colour : own;
    return (s == 0 && t < -1e-6) || (s == 1 && t > 1e-6) ? own : colour;
}

long LineArc(UV p, UV ws, UV we, UV c, const tagWireframe* h, long s, long colour, long own, bool endFlag) {
    const UV r = c - UV{h->v[0], h->v[1]};
    UV t{0, 0};
    // t is the tangent at c in the arc's direction of travel, so a positive cross product below
    // means left of the arc's path.
    if (h->direction == WF_CCW) t = {-r.v, r.u};
    if (h->direction == WF_CW) t = {r.v, -r.u};
    // A dot product near zero means the line is perpendicular to the radius, so it touches the arc
    // and p lies practically on the tangent.
    if (std::fabs(Dot(we - ws, r)) >= 1e-4) {
        const double v = Cross(t, p - c);
        return (s == 0 && v > 0) || (s == 1 && v < 0) ? colour : own;
    }
    qxpos hStart;
    GetArcEndPoints(&hStart, nullptr, h->v);
    if (Close(c, FromXY(hStart))) return endFlag ? colour : own;
    // Turning the tangent by one degree takes p off it, and the sign of vr then tells whether p
    // lies ahead of c or behind it.
    const UV t1{t.u * kCos1 - t.v * kSin1, t.u * kSin1 + t.v * kCos1};
    const double vr = Cross(t1, p - c);
    if (h->direction == WF_CW) {
        if (s == 0) return vr <= 0 ? own : colour;
        if (s == 1) return vr >= 0 ? own : colour;
        return own;
    }
    if (h->direction == WF_CCW) {
        if (s == 0) return vr >= 0 ? own : colour;
        if (s == 1) return vr <= 0 ? own : colour;
        return own;
    }
    return 0;
}

long ArcLine(const tagWireframe* w, UV c, UV hs, UV he, long s, long colour, long own, bool endFlag) {
    const UV r = c - FromZX({w->v[0], w->v[1], w->v[2]});
    UV m{0, 0};
    if (w->direction == WF_CCW) m = {r.u, -r.v};
    if (w->direction == WF_CW) m = {-r.u, r.v};
    const UV q = endFlag ? he : hs;
    const UV d = c - q;
    if (std::fabs(Dot(he - hs, r)) >= 1e-4) {
        // For a counter-clockwise profile this equals the dot product of d and r, and for a
        // clockwise one its negative. Centre (0,0), c (5,0) and q (10,0) give -25
        // counter-clockwise, so side 0 takes colour.
        const double t = d.u * m.u - d.v * m.v;
        return (s == 0 && t < 0) || (s == 1 && t > 0) ? colour : own;
    }
    if (endFlag && Close(c, he)) return own;
    if (w->direction != WF_CCW && w->direction != WF_CW) return 0;
    // The same product with the radius turned by one degree, because d is perpendicular to the
    // unturned radius here.
    const double t1 = (kSin1 * m.v + kCos1 * m.u) * d.u - (kCos1 * m.v - kSin1 * m.u) * d.v;
    const bool ccw = w->direction == WF_CCW;
    // With the end flag the senses of the two tests swap.
    const bool firstTest = ccw == endFlag;
    // A side other than 0 or 1 gives own in both branches, and so does t1 equal to 0.
    bool ownColour;
    if (firstTest)
        ownColour = (s == 0 && t1 >= 0) || (s != 0 && (s != 1 || t1 <= 0));
    else
        ownColour = (s == 0 && t1 <= 0) || (s != 0 && (s != 1 || t1 >= 0));
    return ownColour ? own : colour;
}

long ArcArc(const tagWireframe* w, UV c, const tagWireframe* h, long s, long colour, long own, bool endFlag) {
    const UV r = c - FromZX({w->v[0], w->v[1], w->v[2]});
    UV t{r.v, -r.u};
    // After this t leaves c along the profile's travel with the end flag, and against it without.
    if ((w->direction == WF_CCW && endFlag) || (w->direction == WF_CW && !endFlag)) t = {-t.u, -t.v};
    if (w->direction != WF_CCW && w->direction != WF_CW) t = {0, 0};
    // Positive when t heads away from the crossing arc's centre, negative when it heads inwards.
    const double e = Dot(t, c - UV{h->v[0], h->v[1]});
    if (h->direction != WF_CCW && h->direction != WF_CW) return 0;
    const bool cw = h->direction == WF_CW;
    bool useColour;
    // Here every side other than 0 counts as 1, and e equal to 0 gives colour only on this branch
    // with the end flag set.
    if (s != 0)
        useColour = cw ? (endFlag ? e <= 0 : e < 0) : (endFlag ? e >= 0 : e > 0);
    else
        useColour = cw ? e > 0 : e < 0;
    return useColour ? colour : own;
}

} // namespace

// Only computes the colour and leaves the profile unchanged. The result is color, the profile's
// own colour, 0 for some arcs with neither direction, or -1 for a missing argument or a pair that
// is not made of lines and arcs.
long slPutColor(tagWireframe* profile, tagCpList* crossing, qxpos, qxpos, long side, long color,
                long endFlag) {
    if (!profile || !crossing || !crossing->element) return -1;
    const tagWireframe* w = profile;
    const tagWireframe* h = crossing->element;
    const bool flag = endFlag != 0;
    const long own = w->color;
    const UV c{crossing->x, crossing->y};
    qxpos ws, we;
    WfEndPoints(w, &ws, &we);
    // Only the line cases use p; the arc cases work from the profile's centre instead.
    const UV p = FromZX(flag ? we : ws);
    const bool wLine = w->kind == WF_LINE, hLine = h->kind == WF_LINE;
    const bool wArc = w->kind == WF_ARC, hArc = h->kind == WF_ARC;
    if (wLine && hLine)
        return LineLine(p, FromXY({h->v[0], h->v[1], 0}), FromXY({h->v[3], h->v[4], 0}), side, color, own,
                        flag);
    if (wLine && hArc) return LineArc(p, FromZX(ws), FromZX(we), c, h, side, color, own, flag);
    if (wArc && hLine)
        return ArcLine(w, c, FromXY({h->v[0], h->v[1], 0}), FromXY({h->v[3], h->v[4], 0}), side, color, own,
                       flag);
    if (wArc && hArc) return ArcArc(w, c, h, side, color, own, flag);
    return -1;
}
