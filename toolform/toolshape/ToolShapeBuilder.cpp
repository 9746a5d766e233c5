// Mill tool solids: the entry operation and the ring outlines of the standard tool types.
#include <cmath>
#include <utility>
#include <vector>

#include "toolform/toolform.h"
#include "toolform/toolshape/ToolShapeBuild.h"

namespace toolshape {

RingBuild::RingBuild(tagToolShape* s, const tagToolList* t, int sections) : shape(s), tool(t), n(sections) {
    for (int k = 0; k < n; ++k) {
        cosk[k] = std::cos(k * 2 * kPi / n);
        sink[k] = std::sin(k * 2 * kPi / n);
    }
}

void RingBuild::Ring(int i, double r, double z, double upDeg, double downDeg, int16_t kind, bool lifted) {
    // Consecutive rings differ in height; a closing ring never folds below the ring before it.
    if (lifted && i > 0 && z <= shape->ringz[i - 1]) z = shape->ringz[i - 1] + 1e-5;
    for (int k = 0; k < n; ++k) {
        shape->ringxy[i][k] = r * cosk[k];
        shape->ringxy[i][36 + k] = r * sink[k];
    }
    shape->ringz[i] = z;
    shape->ringkind[i] = kind;
    SetUp(i, upDeg);
    SetDown(i, downDeg);
}

void RingBuild::SetUp(int i, double upDeg) {
    const double e = upDeg * kDeg;
    const double c = std::cos(e);
    for (int k = 0; k < n; ++k) {
        shape->upnrmxy[i][k] = c * cosk[k];
        shape->upnrmxy[i][36 + k] = c * sink[k];
    }
    shape->upnrmz[i] = std::sin(e);
}

void RingBuild::SetDown(int i, double downDeg) {
    const double e = downDeg * kDeg;
    const double c = std::cos(e);
    for (int k = 0; k < n; ++k) {
        shape->downnrmxy[i][k] = c * cosk[k];
        shape->downnrmxy[i][36 + k] = c * sink[k];
    }
    shape->downnrmz[i] = std::sin(e);
}

void RingBuild::Line(double endRadius, double angleDeg, double endHeight) {
    if (shape->tipcomponentcount >= kToolRingMax) return;
    shape->tipcomponents[shape->tipcomponentcount++] = tagTipComponent{0, endRadius, 0, angleDeg, endHeight};
}

void RingBuild::Arc(double endRadius, double arcRadius, double endHeight) {
    if (shape->tipcomponentcount >= kToolRingMax) return;
    shape->tipcomponents[shape->tipcomponentcount++] = tagTipComponent{1, endRadius, arcRadius, 0, endHeight};
}

namespace {

double Deg(double radians) {
    return radians / kDeg;
}

// The outline of one type: its last ring and the edge-closed mark c.
struct Outline {
    int last = 0;
    bool closed = false;
    // Sizes that admit no outline of this type.
    bool misfit = false;
};

Outline Flat(RingBuild& b, double t) {
    b.Ring(1, t, 0, 0, -90, 10);
    b.Line(t, 0, 0);
    return {1, false};
}

Outline Mill(RingBuild& b, double t, double E, bool closed) {
    b.Ring(1, t, 0, 0, -90, 10);
    b.Ring(2, t, E, 90, 0, 10, true);
    b.shape->edgeend = 2;
    b.Ring(3, 0.8 * t, E, 0, 90, 10, true);
    b.Line(t, 0, 0);
    return {3, closed};
}

Outline Ball(RingBuild& b, double t, double& L, double& E) {
    if (L <= t) L = 1.05 * t;
    if (E <= t) E = 1.025 * t;
    b.shape->ringkind[0] = 20;
    for (int i = 1; i <= 8; ++i) {
        const double th = 10.0 * i;
        b.Ring(i, t * std::sin(th * kDeg), t * (1 - std::cos(th * kDeg)), th - 90, th - 90, 20, true);
    }
    b.Ring(9, t, t, 0, 0, 10, true);
    b.Arc(t, t, t);
    return {9, false};
}

// Rounded (R > 0) or hollow (R < 0) corner of radius |R| <= t, then the edge ring and the ring above it
// at factor * t.
Outline Bullnose(RingBuild& b, double t, double R, double& L, double& E, double factor, bool closed) {
    if (L <= R) L = 1.05 * R;
    if (E <= R) E = 1.025 * R;
    const double a = std::fabs(R);
    const double base = t - a;
    int i = 1;
    if (std::fabs(base) > 1e-10) {
        b.Ring(1, base, 0, R > 0 ? -90 : 0, -90, 20);
        b.Line(base, 0, 0);
        i = 2;
    } else {
        b.shape->ringkind[0] = 20;
    }
    for (int j = 1; j <= 6; ++j, ++i) {
        const double th = 15.0 * j;
        const double s = std::sin(th * kDeg), c = std::cos(th * kDeg);
        if (R > 0)
            b.Ring(i, base + R * s, R * (1 - c), th - 90, th - 90, 20, true);
        else
            b.Ring(i, base + a * (1 - c), a * s, j == 6 ? 0 : -th, -th, 20, true);
    }
    b.Arc(t, R, b.shape->ringz[i - 1]);
    b.Ring(i, t, E, 90, 0, 10, true);
    b.shape->edgeend = i;
    ++i;
    b.Ring(i, factor * t, E, 0, 90, 10, true);
    return {i, closed};
}

Outline Tapered(RingBuild& b, double t, double A, double H, double R, double E, double& L) {
    const long exact = b.exact;
    if (R == 0 && A == 0) return Flat(b, t);
    if (exact == 0 && R == 0 && A < 0) return Flat(b, t);
    if (A == 0 && R < 0) return Mill(b, t, E, true);
    if ((A == 0 && R > 0) || (exact == 0 && A < 0 && R != 0)) {
        if (std::fabs(R) > t) return Ball(b, t, L, E);
        return Bullnose(b, t, R, L, E, 1.0, true);
    }
    if (std::fabs(t) < 0.001) t = 0.001;
    const double tanA = std::tan(A * kDeg);
    const double T = t + H * tanA;
    tagToolShape* s = b.shape;
    if (R == 0) {
        b.Ring(1, t, 0, -A, -90, 10);
        b.Line(t, 0, 0);
        b.Line(T, Deg(std::atan2(H, T - t)), H);
        if (H > E) {
            b.Ring(2, t + (T - t) * E / H, E, -A, -A, 10, true);
            s->edgeend = 2;
            b.Ring(3, T, H, 0, -A, 10, true);
            return {3, true};
        }
        b.Ring(2, T, H, 0, -A, 10, true);
        if (H == E) s->edgeend = 2;
        return {2, H == E};
    }
    int i = 1;
    if (R > 0) {
        s->cornerstep = (90 - A) / 6;
        const double base = t - R * std::tan((45 - A / 2) * kDeg);
        if (base > 1e-10) {
            b.Ring(1, base, 0, -90, -90, 0);
            b.Line(base, 0, 0);
            i = 2;
        } else {
            s->ringkind[0] = 20;
        }
        for (int j = 1; j <= 6; ++j, ++i) {
            const double phi = j * (90 - A) / 6;
            b.Ring(i, base + R * std::sin(phi * kDeg), R * (1 - std::cos(phi * kDeg)), phi - 90, phi - 90,
                   20);
        }
        const double arcTop = s->ringz[i - 1];
        // A taper ending inside its corner arc leaves the arc nothing to run into.
        if (H < arcTop - 1e-10) return {0, false, true};
        b.Arc(b.Radius(i - 1), R, arcTop);
        if (H > E) {
            // A cutting length that ends on the corner arc closes the cutting part where the arc meets
            // the taper line: below that the line lies inside the arc, and a ring there folds inwards.
            const double e = std::max(E, arcTop);
            const double r = t + (T - t) * e / H;
            b.Ring(i, r, e, -A, -A, 10, true);
            s->edgeend = i;
            b.Line(r, 90 - A, e);
            b.Ring(i + 1, T, H, 0, -A, 10, true);
            return {i + 1, true};
        }
        b.Ring(i, T, H, 0, -A, 10, true);
        b.Line(T, 90 - A, H);
        if (H == E) s->edgeend = i;
        return {i, H == E};
    }
    // Hollow corner: a concave arc from the vertical to the taper direction, its normal turning with it.
    const double a = std::fabs(R);
    const double h = a * std::sin(A * kDeg);
    // A hollow corner turns from the vertical outwards into the taper: an inward taper has no such
    // corner (the arc would hang below the tip), and a taper shorter than the arc has no room for it.
    if (A < 0 || H < h - 1e-10) return {0, false, true};
    s->cornerstep = A / 6;
    const double foot = t + (1 - std::cos(A * kDeg)) * a;
    const double top = foot + (H - h) * tanA;
    b.Ring(1, t, 0, 0, -90, 20);
    b.Line(t, 0, 0);
    for (int j = 1; j <= 6; ++j, ++i) {
        const double phi = j * A / 6;
        b.Ring(i + 1, t + (1 - std::cos(phi * kDeg)) * a, a * std::sin(phi * kDeg), -phi, -phi, 20, true);
    }
    i += 1;
    const double arcEnd = b.Radius(i - 1);
    b.Arc(arcEnd, R, s->ringz[i - 1]);
    if (H > E) {
        const double e = std::max(E, h);
        const double r = std::fabs(H - h) > 1e-10 ? (e - h) * (top - foot) / (H - h) + foot : foot;
        b.Ring(i, r, e, -A, -A, 10, true);
        s->edgeend = i;
        b.Line(r, Deg(std::atan2(e, r - arcEnd)), e);
        b.Ring(i + 1, top, H, 0, -A, 10, true);
        return {i + 1, true};
    }
    b.Ring(i, top, H, 0, -A, 10, true);
    b.Line(top, Deg(std::atan2(H, top - arcEnd)), H);
    if (H == E) s->edgeend = i;
    return {i, H == E};
}

Outline StepTaper(RingBuild& b, double t, double B, double W, double A, double H, double E) {
    tagToolShape* s = b.shape;
    s->ringkind[0] = 10;
    const double P = t + W * std::tan(B * kDeg);
    b.Ring(1, t, 1e-5, -B, -90, 10);
    b.Ring(2, P, W, -A, -B, 10, true);
    b.Line(t, 0, 0);
    b.Line(P, Deg(std::atan2(W, P)), W);
    const double T = P + H * std::tan(A * kDeg);
    if (E <= W + H) {
        const double e = W > E ? 0 : E - W;
        const double r = std::fabs(H) > 1e-10 ? P + (T - P) * e / H : P;
        b.Ring(3, r, W + e, -A, -A, 10, true);
        s->edgeend = 3;
        b.Line(r, Deg(std::atan2(H, r - P)), W + e);
        b.Ring(4, T, W + H, 0, -A, 10, true);
        return {4, true};
    }
    b.Ring(3, T, W + H, 0, -A, 10, true);
    b.Line(T, Deg(std::atan2(H, T - P)), W + H);
    return {3, false};
}

// The flat from the head's top to the neck ring i faces up onto a narrower neck; a neck wider than the
// head's top overhangs it, and the flat then faces down.
void FaceUnderNeck(RingBuild& b, int i, double N) {
    if (N <= b.Radius(i - 1) + 1e-10) return;
    b.SetUp(i - 1, -90);
    b.SetDown(i, -90);
}

Outline Tslot(RingBuild& b, double t, double W, double neck, double E, double L) {
    tagToolShape* s = b.shape;
    const double N = neck / 2;
    int i = 1;
    // The two corner arcs of the head overlap in a head thinner than both of them.
    if (W > 1e-10 && E < 2 * W - 1e-10) return {0, false, true};
    if (W > 1e-10) {
        b.Ring(i++, t - W, 0, -90, -90, 10);
        b.Line(t - W, 0, 0);
        for (int j = 1; j <= 6; ++j) {
            const double th = 15.0 * j;
            b.Ring(i++, t - W + W * std::sin(th * kDeg), W * (1 - std::cos(th * kDeg)), th - 90, th - 90, 20);
        }
        b.Arc(t, W, W);
        if (std::fabs(E - 2 * W) > 1e-10) {
            b.Ring(i++, t, E - W, 0, 0, 10);
            b.Line(t, 90, E - W);
        }
        for (int j = 1; j <= 6; ++j) {
            const double th = 15.0 * j;
            b.Ring(i++, t - W + W * std::cos(th * kDeg), E - W + W * std::sin(th * kDeg), th, th, 20);
        }
        b.Arc(t - W, W, E);
        b.Ring(i, N, E, 0, 90, 0);
    } else {
        b.Ring(i++, t, 0, 0, -90, 20);
        b.Line(t, 0, 0);
        const bool wall = std::fabs(E) > 1e-10;
        if (wall) {
            b.Ring(i++, t, E, 90, 0, 0);
            b.Line(t, 90, E);
        }
        b.Ring(i, N, E, 0, wall ? 90 : 0, 0);
    }
    FaceUnderNeck(b, i, N);
    s->edgeend = i;
    b.Line(N, 0, E);
    ++i;
    b.Ring(i, N, L, 0, 0, 10);
    return {i, true};
}

Outline Tslot2(RingBuild& b, double t, double W, double neck, double E, double L) {
    const double N = neck / 2;
    const double a1 = Deg(std::atan2(E / 2, t - W / 2)) - 90;
    const double a2 = Deg(std::atan2(E / 2, -(t - W / 2))) - 90;
    b.Ring(1, W / 2, 0, a1, -90, 10);
    b.Ring(2, t, E / 2, a2, a1, 10);
    b.Ring(3, W / 2, E, 90, a2, 10);
    b.Ring(4, N, E, 0, 90, 10);
    FaceUnderNeck(b, 4, N);
    b.shape->edgeend = 4;
    b.Ring(5, N, L, 0, 0, 10);
    b.Line(W / 2, 0, 0);
    b.Line(t, 90, E / 2);
    b.Line(W / 2, 0, E);
    b.Line(N, 0, E);
    return {5, true};
}

Outline Tap(RingBuild& b, double t, double W, double R, double E) {
    double h = W * R;
    if (std::fabs(h) < 1e-4) h = 0.2 * t;
    b.Ring(1, 0.8 * t, 0, -45, -90, 10);
    b.Ring(2, t, h, 0, -45, 10, true);
    b.Ring(3, t, E, 0, 0, 10, true);
    b.shape->edgeend = 3;
    b.Line(0.8 * t, 0, 0);
    b.Line(t, Deg(std::atan2(h, 0.2 * t)), h);
    return {3, true};
}

Outline Bore(RingBuild& b, double t, double E) {
    const double beta = Deg(std::atan2(0.2 * t, E));
    b.Ring(1, t, 0, beta, -90, 10);
    b.Ring(2, 0.8 * t, E, 0, beta, 10, true);
    b.shape->edgeend = 2;
    b.Line(t, 0, 0);
    return {2, true};
}

Outline Drill(RingBuild& b, double t, double E) {
    const double g = Deg(std::atan2(E, t)) - 90;
    b.Ring(0, 0, 0, g, g, 10);
    b.Ring(1, t / 3, E / 3, g, g, 10, true);
    b.Ring(2, 2 * t / 3, 2 * E / 3, g, g, 10, true);
    b.Ring(3, t, E, 0, g, 10, true);
    b.shape->edgeend = 3;
    b.Line(t, Deg(std::atan2(E, t)), E);
    return {3, true};
}

} // namespace

// Face mills and chamfer tools with a tip: rings along the shank profile (reshaped when reshaping
// worked, else the plain one unless that is switched off) without its closing point on the axis.
long ShankLineRings(RingBuild& b, double& length) {
    const tagToolList& tool = *b.tool;
    tagToolShape* s = b.shape;
    std::vector<udefparam> points = tool.reshapedshank;
    if (points.empty() && tagToolList::bShowErrorReshape) {
        // The rings climb the shank from its first point and leave out its last: a clockwise line would
        // climb its axis, and one written from another corner would leave out a side. Turned round
        // where needed, it starts where a reshaped one does, at its innermost lowest point.
        points = ConvertUdefps(tool.shankline);
        OrientProfile(points);
        std::vector<udefparam> turned;
        RotateUdefParamArray(turned, points);
        points = std::move(turned);
    }
    if (!points.empty()) points.pop_back();
    if (points.empty()) {
        s->ringcount = 0;
        return 0;
    }
    const std::vector<udefps> items = ConvertUdefParamArray(points);
    b.edgeHeight = 0;
    const int last = BuildProfileLineRings(b, items.data(), static_cast<int>(items.size()), true);
    s->edgeend = 0;
    s->profileend = last;
    s->toolend = last;
    s->ringcount = last + 1;
    length = s->ringz[last];
    return b.full ? -1001 : 0;
}

// Rings of the tool without holder; `length` receives the height at which the holder starts. 0, or
// -1001 when the outline ran out of ring slots.
long BuildToolRings(RingBuild& b, double& length) {
    const tagToolList& tool = *b.tool;
    tagToolShape* s = b.shape;
    double D = tool.diameter, L = tool.length, E = tool.edgelength, A = tool.angle, H = tool.sublength;
    double R = tool.subvalue1, W = tool.subvalue2;
    int type = tool.type;
    length = L;
    if (std::fabs(L) < 1e-10 || std::fabs(tool.shankdia) < 1e-10) return 0;
    if (tool.IsUserDefToolEx()) return ShankLineRings(b, length);

    if (b.exact == 0) {
        if (type == kToolTslot || type == kToolBackBore) {
            if (std::fabs(W) >= 1e-10) {
                type = kToolBullnose;
                R = W;
            } else {
                type = kToolFlat;
            }
        } else if (type == kToolTslot2) {
            if (std::fabs(W) >= 1e-10 && std::fabs(W - D) >= 1e-10) {
                type = kToolTapered;
                A = 90 - Deg(std::atan2(E / 2, (D - W) / 2));
                H = E;
                R = 0;
                D = W;
            } else {
                type = kToolFlat;
            }
        }
    }
    if (type == kToolChamfer && std::fabs(W) < 1e-10) type = kToolDrill;

    // Ring 0: the axis point at the tip.
    b.Ring(0, 0, 0, -90, -90, 0);
    const double t = D / 2;
    Outline o;
    switch (type) {
    case kToolFlat:
        o = Flat(b, t);
        break;
    case kToolMill:
        o = Mill(b, t, E, true);
        break;
    case kToolBall:
        o = Ball(b, t, L, E);
        break;
    case kToolBullnose:
        if (R > t)
            o = Ball(b, t, L, E);
        else if (R == 0)
            o = Mill(b, t, E, false);
        else
            o = Bullnose(b, t, R, L, E, 0.8, false);
        break;
    case kToolTapered:
        o = Tapered(b, t, A, H, R, E, L);
        break;
    case kToolStepTaper:
        o = StepTaper(b, t, R, W, A, H, E);
        break;
    case kToolTslot:
    case kToolBackBore:
        o = Tslot(b, t, W, R, E, L);
        break;
    case kToolTslot2:
        o = Tslot2(b, t, W, R, E, L);
        break;
    case kToolTap:
        o = Tap(b, t, W, R, E);
        break;
    case kToolBore:
        o = Bore(b, t, E);
        break;
    case kToolDrill:
        o = Drill(b, t, E);
        break;
    case kToolUserDef: {
        udefps items[96];
        for (udefps& item : items)
            item = udefps{-1, 0};
        tagToolList copy;
        copy.Copy(tool);
        const long count = qxlUnPackUdefPrm(&copy, items);
        b.edgeHeight = E;
        s->edgeend = -1;
        std::vector<udefps> turned;
        const bool clockwise = OrientUserLine(items, static_cast<int>(count), turned);
        const int last = clockwise
                             ? BuildProfileLineRings(b, turned.data(), static_cast<int>(turned.size()), false)
                             : BuildProfileLineRings(b, items, static_cast<int>(count), false);
        if (s->edgeend < 0) s->edgeend = last;
        s->profileend = last;
        s->toolend = last;
        s->ringcount = last + 1;
        length = s->ringz[last];
        return b.full ? -1001 : 0;
    }
    default:
        // Types without an outline of their own keep no rings.
        s->ringcount = 0;
        return 0;
    }
    if (o.misfit) {
        s->ringcount = 0;
        return -1001;
    }
    length = L;
    int i = o.last;
    const double f = b.Radius(i);
    s->profileend = i;
    if (!o.closed) {
        b.Ring(++i, f, E, 0, 0, 0, true);
        s->edgeend = i;
    }
    b.Ring(++i, f, L, -90, 0, 0, true);
    s->toolend = i;
    s->ringcount = i + 1;
    return 0;
}

} // namespace toolshape

namespace {

bool Finite(double v) {
    return std::isfinite(v) && std::fabs(v) < 1e7;
}

// Sizes a definition can carry only by mistake (the GUI checks nothing): non-finite or absurd values,
// or a negative size.
bool Buildable(const tagToolList& tool) {
    for (double v : {tool.diameter, tool.length, tool.edgelength, tool.angle, tool.sublength, tool.shankdia,
                     tool.subvalue1, tool.subvalue2, tool.bushvalues[0], tool.bushvalues[1]})
        if (!Finite(v)) return false;
    if (tool.length < 0 || tool.edgelength < 0) return false;
    // A tapered mill may end in a point: its tip diameter may be zero (the build widens it a little).
    const bool pointed = tool.type == kToolTapered && tool.diameter >= -1e-10;
    if (tool.type != kToolUserDef && !pointed && tool.diameter <= 0 && std::fabs(tool.length) >= 1e-10)
        return false;
    return true;
}

bool RingsFinite(const tagToolShape& s) {
    for (int i = 0; i < s.ringcount; ++i) {
        if (!std::isfinite(s.ringz[i]) || !std::isfinite(s.upnrmz[i]) || !std::isfinite(s.downnrmz[i]))
            return false;
        for (int k = 0; k < 72; ++k)
            if (!std::isfinite(s.ringxy[i][k]) || !std::isfinite(s.upnrmxy[i][k]) ||
                !std::isfinite(s.downnrmxy[i][k]))
                return false;
    }
    return true;
}

// Sizes that do not fit each other (a corner wider than the tool, a taper narrowing past the axis)
// put tool rings at a negative radius, and the revolved solid turns inside out there.
bool RingsOffTheAxis(const tagToolShape& s) {
    for (int i = 0; i < s.ringcount && i <= s.toolend; ++i)
        if (s.ringxy[i][0] < -1e-10) return false;
    return true;
}

} // namespace

long qxlBuildToolShape(tagToolList* tool, tagHolderList* holders, long exact, double clearance,
                       long sections) {
    using namespace toolshape;
    if (tool == nullptr || tool->type < 90000) return -1001;
    if (sections < 3 || sections > kToolSectionMax || !std::isfinite(clearance) || !Buildable(*tool))
        return -1001;

    tool->DeleteShape();
    tagToolShape* s = qxlCreateToolShape();
    tool->shape = s;
    s->edgecolor = static_cast<uint8_t>(tool->cutcolor & 0xff);
    s->shankcolor = 0;
    s->holdercolor = 6;
    // Face mills and chamfer tools with a tip: the solids of their tip and shank profiles first.
    const bool extended = tool->IsUserDefToolEx();
    if (extended) {
        tool->ConvertFacemill();
        if (const long rc = tool->BuildShapeEx(); rc != 0) return rc;
    }

    RingBuild b(s, tool, static_cast<int>(sections));
    b.exact = exact;
    b.clearance = clearance;
    double length = 0;
    long result = BuildToolRings(b, length);
    if (s->ringcount > 0 && !BuildHolderRings(b, holders, length)) result = -1001;
    if (b.full) result = -1001;
    // The fixed outlines' rings are radii; profile-line rings of user outlines also carry arc centres,
    // which may lie on the other side of the axis.
    const bool fixedOutline = tool->type != kToolUserDef && !extended;
    if (!RingsFinite(*s) || (fixedOutline && !RingsOffTheAxis(*s))) {
        // A definition whose outline has poles (tangents of right angles and the like) or crosses
        // the axis.
        s->ringcount = 0;
        result = -1001;
    }

    const int type = tool->type;
    if (type == kToolBullnose || type == kToolTslot || type == kToolTslot2 || type == kToolBackBore) {
        s->undercut = 1;
    } else if (type == kToolUserDef) {
        // A user outline ends at its last profile point: a flank narrowing into it (a dovetail) is an
        // undercut as much as one below it; only a flat top closing inwards is the tool's top face.
        for (int i = 1; i <= s->toolend && i < s->ringcount; ++i) {
            const bool flatTop = i == s->toolend && std::fabs(s->ringz[i] - s->ringz[i - 1]) <= 1e-10;
            if (s->ringxy[i][0] < s->ringxy[i - 1][0] && !flatTop) s->undercut = 1;
        }
    }
    double widest = 0;
    for (int i = s->toolend; i < s->ringcount && s->ringcount > 0; ++i) {
        if (s->ringxy[i][0] < widest) s->holderundercut = 1;
        widest = s->ringxy[i][0];
    }

    BuildToolFacets(s, b.n);
    if (extended) tool->BuildShapeFacetEx();
    // Outlines that may fold back: the cut checks read them piece by piece (a face mill's arbor above a
    // wider body is its own shank piece).
    if ((type == kToolUserDef || extended) && s->ringcount > 0) BuildToolPieces(s, b.n);
    if (s->ringcount > s->toolend + 1 && holders != nullptr) {
        for (tagHolderList* h = holders; h != nullptr; h = h->next) {
            if (h->id != tool->holderid) continue;
            if (h->type == kHolderStep || h->type == kHolderTstep || h->type == kHolderUser ||
                h->type == kHolderCombine)
                BuildHolderPieces(s, b.n);
            break;
        }
    }
    return result;
}
