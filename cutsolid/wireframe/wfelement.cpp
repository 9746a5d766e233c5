// Element helpers: allocation, rounding of arc end points, middle points, plane codes and list adoption.
#include "cutsolid/wireframe/wfinternal.h"

#include <cmath>
#include <cstdlib>

namespace {
// Negative means no limit, 0 means every allocation fails, and a positive value is the number that
// may still succeed on this thread.
thread_local long t_allocationsLeft = -1;
} // namespace

tagWireframe* WfAllocElement() {
    if (t_allocationsLeft == 0) return nullptr;
    if (t_allocationsLeft > 0) --t_allocationsLeft;
    return static_cast<tagWireframe*>(std::calloc(1, sizeof(tagWireframe)));
}

// After a call with 2, two allocations succeed and later ones return null until a new value is
// set; a negative value lifts the limit.
void WfFailAllocationsAfter(long n) {
    t_allocationsLeft = n;
}

double RoundToGrid(double v) {
    // Scaling by the exact 1e11 keeps grid values such as 1 exact (1e-11 itself is not representable).
    const double q = v * 1e11;
    // Halves go up, for negative values too: a q of -2.5 has floor -3 and ends as -2. Noise such
    // as 6e-16 from the cosine of 90 degrees becomes exactly 0.
    double f = std::floor(q);
    if (q - f >= 0.5) f += 1.0;
    return f / 1e11;
}

qxpos RoundPointToGrid(qxpos p) {
    return {RoundToGrid(p.x), RoundToGrid(p.y), RoundToGrid(p.z)};
}

// Reads v as centre in 0 and 1, radius in 3, start and end angle in degrees in 4 and 5. Either
// output may be null, and z is always 0.
void GetArcEndPoints(qxpos* start, qxpos* end, const double* v) {
    const double a0 = v[4] * kWfDegToRad;
    const double a1 = v[5] * kWfDegToRad;
    if (start) *start = RoundPointToGrid({v[0] + v[3] * std::cos(a0), v[1] + v[3] * std::sin(a0), 0.0});
    if (end) *end = RoundPointToGrid({v[0] + v[3] * std::cos(a1), v[1] + v[3] * std::sin(a1), 0.0});
}

double WfAngleDeg(double dx, double dy) {
    double a = std::atan2(dy, dx) * kWfRadToDeg;
    // Moves the negative half of the atan2 range up by a turn: (0, -1) gives -90 and becomes 270.
    if (a < 0.0) a += 360.0;
    return a;
}

double ArcMiddleAngle(const tagWireframe* arc) {
    double m = (arc->v[4] + arc->v[5]) / 2.0;
    const bool wraps = (arc->direction == WF_CCW && arc->v[4] > arc->v[5]) ||
                       (arc->direction == WF_CW && arc->v[4] < arc->v[5]);
    // The plain mean lies on the opposite side when the arc passes through 0 degrees.
    // Counter-clockwise from 300 to 100 has mean 200, then 380, then 20.
    if (wraps) {
        m += 180.0;
        if (m > 360.0) m -= 360.0;
    }
    return m;
}

qxpos ArcMiddlePoint(const tagWireframe* arc) {
    const double m = ArcMiddleAngle(arc) * kWfDegToRad;
    return {arc->v[0] + arc->v[3] * std::cos(m), arc->v[1] + arc->v[3] * std::sin(m), 0.0};
}

bool WfArcIsWholeTurn(const tagWireframe* arc) {
    // The sweep is not normalised: 0 to 360 counter-clockwise is a whole turn, while equal angles
    // give 0 and do not count.
    const double sweep = arc->direction == WF_CW ? arc->v[4] - arc->v[5] : arc->v[5] - arc->v[4];
    return sweep >= 360.0 - 1e-9;
}

// Kinds other than line, spline and arc, circles among them, report the origin for both ends.
void WfEndPoints(const tagWireframe* e, qxpos* start, qxpos* end) {
    qxpos s{0, 0, 0}, t{0, 0, 0};
    if (e->kind == WF_LINE || e->kind == WF_SPLINE) {
        s = {e->v[0], e->v[1], e->v[2]};
        t = {e->v[3], e->v[4], e->v[5]};
    } else if (e->kind == WF_ARC) {
        GetArcEndPoints(&s, &t, e->v);
    }
    if (start) *start = s;
    if (end) *end = t;
}

int GetWireframePlane(const tagWireframe* e) {
    auto is = [](double a, double b) { return std::fabs(a - b) < 1e-4; };
    const qxpos n = e->normal;
    // A zero normal counts as plane 0, which matters because WfElementCopy clears the normal.
    if (is(n.x, 0) && is(n.y, 0) && (is(n.z, 0) || is(n.z, 1) || is(n.z, -1))) return 0;
    if (!is(n.z, 0)) return -1;
    if (is(n.x, 0) && is(n.y, 1)) return 1;
    if (is(n.x, 0) && is(n.y, -1)) return 2;
    if (is(n.x, 1) && is(n.y, 0)) return 3;
    if (is(n.x, -1) && is(n.y, 0)) return 4;
    return -1;
}

// Local z follows the plane's normal and local y becomes world z. With code 1, (2,3,0) becomes
// (-2,0,3); code 0 and -1 return the point unchanged.
qxpos PlanePointToWorld(qxpos p, int planeCode) {
    switch (planeCode) {
    case 1:
        return {-p.x, p.z, p.y};
    case 2:
        return {p.x, -p.z, p.y};
    case 3:
        return {p.z, p.x, p.y};
    case 4:
        return {-p.z, -p.x, p.y};
    default:
        return p;
    }
}

// The link, normal and dxfColor are reset rather than copied, so a caller that needs the last two
// must carry them over itself.
void WfElementCopy(tagWireframe* target, const tagWireframe* source) {
    target->next = nullptr;
    target->kind = source->kind;
    for (int i = 0; i < 6; ++i)
        target->v[i] = source->v[i];
    target->direction = source->direction;
    target->normal = {0, 0, 0};
    target->dxfColor = 0;
    target->layer = source->layer;
    target->color = source->color;
    target->compMark = source->compMark;
}

tagWireframe* WfNewElementCopy(const tagWireframe* source) {
    tagWireframe* e = WfAllocElement();
    if (e) WfElementCopy(e, source);
    return e;
}

void WfTruncateAfterFirst(tagWireframe* list) {
    slDestroyWireFrame(list->next);
    list->next = nullptr;
}

// Callers' pointers to the head stay valid because its contents are replaced in place. The rest of
// fresh then belongs to target, and only the emptied head is freed. Fresh must not be null or part
// of target's own list, which is destroyed first.
void WfAdoptList(tagWireframe* target, tagWireframe* fresh) {
    WfTruncateAfterFirst(target);
    *target = *fresh;
    std::free(fresh);
}

tagWireframe* WfLast(tagWireframe* list) {
    while (list && list->next)
        list = list->next;
    return list;
}

double WfDist2(qxpos a, qxpos b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}
