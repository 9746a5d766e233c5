#include "nckernel/coords/CompCorner.h"

#include <cmath>
#include <initializer_list>

namespace {

CompCornerState g_state;

constexpr int kLeft = 1421;
constexpr int kRight = 1431;
constexpr double kTiny = 1e-10;

struct Vec2 {
    double x = 0.0, y = 0.0;
};

double Clean(double v) {
    return std::fabs(v) < kTiny ? 0.0 : v;
}

double Radius() {
    const CompCornerState& s = g_state;
    return s.CompAmountIsDiameter == 1 ? s.EffectiveCutterRadius * 0.5 : s.EffectiveCutterRadius;
}

// The unit direction turned left (1420, 1421) or right (1430, 1431), scaled by r; false when
// there is no vector (another side, or a direction of zero length).
bool OffsetBySide(double dx, double dy, int side, double r, Vec2* out) {
    const double len = std::hypot(dx, dy);
    if (!(len > 0.0) || !std::isfinite(len)) return false;
    dx /= len;
    dy /= len;
    if (side == 1420 || side == kLeft) {
        *out = {-dy * r, dx * r};
        return true;
    }
    if (side == 1430 || side == kRight) {
        *out = {dy * r, -dx * r};
        return true;
    }
    *out = {};
    return true;
}

// Radius of an arc's offset circle for a side.
double OffsetCircleRadius(const PathElement& e, int side, double r, double otherSideRadius) {
    const double base = std::hypot(e.endX - e.centreX, e.endY - e.centreY);
    if (side != kLeft && side != kRight) return otherSideRadius;
    const bool inner = e.sense == 5020 ? side == kRight : side == kLeft;
    return inner ? base - r : base + r;
}

struct Line {
    Vec2 p, d;
};
struct Circle {
    Vec2 c;
    double r = 0.0;
};

// Solutions in solver order; the count is 0, 1 or 2.
int IntersectLines(const Line& a, const Line& b, Vec2* out) {
    const double cross = a.d.x * b.d.y - a.d.y * b.d.x;
    if (std::fabs(cross) < kTiny) return 0;
    const double t = ((b.p.x - a.p.x) * b.d.y - (b.p.y - a.p.y) * b.d.x) / cross;
    out[0] = {a.p.x + t * a.d.x, a.p.y + t * a.d.y};
    return 1;
}

int IntersectLineCircle(const Line& l, const Circle& c, Vec2* out) {
    const double a = l.d.x * l.d.x + l.d.y * l.d.y;
    if (a < kTiny * kTiny) return 0;
    const double fx = l.p.x - c.c.x, fy = l.p.y - c.c.y;
    const double b = 2.0 * (fx * l.d.x + fy * l.d.y);
    const double cc = fx * fx + fy * fy - c.r * c.r;
    const double disc = b * b - 4.0 * a * cc;
    if (disc < -kTiny) return 0;
    if (disc <= kTiny) {
        const double t = -b / (2.0 * a);
        out[0] = {l.p.x + t * l.d.x, l.p.y + t * l.d.y};
        return 1;
    }
    const double root = std::sqrt(disc);
    const double t1 = (-b - root) / (2.0 * a), t2 = (-b + root) / (2.0 * a);
    out[0] = {l.p.x + t1 * l.d.x, l.p.y + t1 * l.d.y};
    out[1] = {l.p.x + t2 * l.d.x, l.p.y + t2 * l.d.y};
    return 2;
}

int IntersectCircles(const Circle& a, const Circle& b, Vec2* out) {
    const double dx = b.c.x - a.c.x, dy = b.c.y - a.c.y;
    const double d = std::hypot(dx, dy);
    if (d < kTiny) return 0;
    const double ra = std::fabs(a.r), rb = std::fabs(b.r);
    if (d > ra + rb + kTiny || d < std::fabs(ra - rb) - kTiny) return 0;
    const double along = (ra * ra - rb * rb + d * d) / (2.0 * d);
    const double h2 = ra * ra - along * along;
    const double mx = a.c.x + along * dx / d, my = a.c.y + along * dy / d;
    if (h2 <= kTiny) {
        out[0] = {mx, my};
        return 1;
    }
    const double h = std::sqrt(h2);
    out[0] = {mx + h * dy / d, my - h * dx / d};
    out[1] = {mx - h * dy / d, my + h * dx / d};
    return 2;
}

// One point, or the nearer of two to p (the second on equal distance).
Vec2 Nearer(const Vec2* pts, int count, Vec2 p) {
    if (count == 1) return pts[0];
    const double d0 = std::hypot(pts[0].x - p.x, pts[0].y - p.y);
    const double d1 = std::hypot(pts[1].x - p.x, pts[1].y - p.y);
    return d0 < d1 ? pts[0] : pts[1];
}

void SetVector(PathElement& e, Vec2 v, bool withAngle) {
    e.dirX = v.x;
    e.dirY = v.y;
    if (!withAngle) return;
    e.angle = std::fabs(v.x) < 1e-7 ? (v.y >= 0 ? M_PI / 2 : -M_PI / 2) : std::atan2(v.y, v.x);
}

bool IsStraight(const PathElement& e) {
    return e.code == 403;
}

} // namespace

CompCornerState& GetCompCornerState() {
    return g_state;
}

void CompSegmentOffset(const PathElement& previous, const PathElement& element, int side) {
    CompCornerState& s = g_state;
    s.SecondCompResult = nullptr;
    PathElement& out = s.offsetResult;
    out = element;
    out.kindValue = 0.0;
    Vec2 v;
    if (IsStraight(element) &&
        OffsetBySide(element.endX - previous.endX, element.endY - previous.endY, side, Radius(), &v))
        SetVector(out, v, false);
    s.LastCompResult = &out;
}

void CompSegmentIntersect(const PathElement& previous, const PathElement& first, const PathElement& corner,
                          const PathElement& second, int firstSide, int secondSide) {
    CompCornerState& s = g_state;
    s.SecondCompResult = nullptr;
    PathElement& out = s.cornerResult;
    out = first;
    out.kindValue = 0.0;
    s.LastCompResult = &out;

    const double r = Radius();
    const Vec2 p{corner.endX, corner.endY};
    Vec2 firstOffset, secondOffset;
    // A zero-length element has no direction to offset by: the plain copy stands.
    if (!OffsetBySide(first.endX - previous.endX, first.endY - previous.endY, firstSide, r, &firstOffset) ||
        !OffsetBySide(second.endX - p.x, second.endY - p.y, secondSide, r, &secondOffset))
        return;
    const Line line1{{first.endX + firstOffset.x, first.endY + firstOffset.y},
                     {Clean(first.dirX), Clean(first.dirY)}};
    const Line line2{{p.x + secondOffset.x, p.y + secondOffset.y}, {Clean(corner.dirX), Clean(corner.dirY)}};
    Vec2 pts[2];

    if (IsStraight(first) && IsStraight(corner)) {
        if (std::fabs(first.dirX - corner.dirX) < kTiny && std::fabs(first.dirY - corner.dirY) < kTiny)
            return;
        if (IntersectLines(line1, line2, pts) == 1)
            SetVector(out, {pts[0].x - p.x, pts[0].y - p.y}, false);
        else
            SetVector(out, secondOffset, false);
        return;
    }

    const Circle circle2{{corner.centreX, corner.centreY}, OffsetCircleRadius(corner, secondSide, r, 0.0)};
    int count = 0;
    if (IsStraight(first)) {
        count = IntersectLineCircle(line1, circle2, pts);
    } else {
        const Circle circle1{{first.centreX, first.centreY}, OffsetCircleRadius(first, firstSide, r, 0.0)};
        if (IsStraight(corner)) {
            count = IntersectLineCircle(line2, circle1, pts);
        } else {
            const Circle c2{circle2.c, OffsetCircleRadius(corner, secondSide, r, circle1.r)};
            count = IntersectCircles(circle1, c2, pts);
            if (count == 0) return;
        }
    }
    // Offset line and circle that do not meet: the plain offset vector of the second element.
    const Vec2 v = count == 0 ? secondOffset : [&] {
        const Vec2 q = Nearer(pts, count, p);
        return Vec2{q.x - p.x, q.y - p.y};
    }();
    SetVector(out, v, true);
}
