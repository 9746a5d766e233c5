// Characteristic points of elements, pick records and moving a picked point onto an element.
#include "cutsolid/slwireframe.h"

#include <cmath>
#include <cstdlib>

#include "cutsolid/slgeometry.h"
#include "cutsolid/wireframe/wfinternal.h"

namespace {

qxpos LineStart(const tagWireframe* e) {
    return {e->v[0], e->v[1], e->v[2]};
}
qxpos LineEnd(const tagWireframe* e) {
    return {e->v[3], e->v[4], e->v[5]};
}
qxpos Midpoint(qxpos a, qxpos b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
}
qxpos Centre(const tagWireframe* e) {
    return {e->v[0], e->v[1], e->v[2]};
}

// A point of an arc or circle in its own plane at the angle (degrees), placed in world coordinates.
qxpos PlacedArcPoint(const tagWireframe* e, double deg, int plane, bool rounded) {
    // The point is found in the arc's own plane first: centre (10, 0), radius 5 and 90 degrees
    // give (10, 5). Any rounding applies to these in-plane coordinates, before the change to world
    // coordinates.
    const double a = deg * kWfDegToRad;
    qxpos p{e->v[0] + e->v[3] * std::cos(a), e->v[1] + e->v[3] * std::sin(a), e->v[2]};
    if (rounded) p = RoundPointToGrid(p);
    return PlanePointToWorld(p, plane);
}

// Reads start and end from the record, so both must be filled in first. The length is the straight
// distance between them: (0, 0, 0) to (3, -4, 0) gives extents 3, 4, 0 and length 5.
void SetExtents(SLwireframepick* r) {
    r->extentX = std::fabs(r->start.x - r->end.x);
    r->extentY = std::fabs(r->start.y - r->end.y);
    r->extentZ = std::fabs(r->start.z - r->end.z);
    r->length = std::sqrt(r->extentX * r->extentX + r->extentY * r->extentY + r->extentZ * r->extentZ);
}

// Resets the whole record, so that fields the new kind does not fill cannot keep values of an
// earlier pick.
void ClearPick(SLwireframepick* r, uint16_t kind) {
    *r = SLwireframepick{};
    r->kind = kind;
}

} // namespace

SLwireframepick* slCreatePickWireFrame() {
    return static_cast<SLwireframepick*>(std::calloc(1, sizeof(SLwireframepick)));
}

// The null result lets a caller clear its pointer in the same statement; a null record is
// accepted.
SLwireframepick* slDestroyPickWireFrame(SLwireframepick* record) {
    std::free(record);
    return nullptr;
}

// Works on the stored coordinates, without plane conversion. A null output is skipped for lines
// and arcs, while a circle needs both. Kinds not listed return 0 with the outputs untouched, so 0
// alone does not prove that points were written.
long slGetWireframePoint(tagWireframe* element, qxpos* start, qxpos* end) {
    if (!element) return -1;
    switch (element->kind) {
    case WF_LINE:
        if (start) *start = LineStart(element);
        if (end) *end = LineEnd(element);
        return 0;
    case WF_ARC:
        GetArcEndPoints(start, end, element->v);
        return 0;
    case WF_CIRCLE:
        if (!start || !end) return -1;
        *start = *end = {0, 0, 0};
        return 0;
    default:
        return 0;
    }
}

// A line's middle keeps the mean of the two z values, an arc's has z = 0, and a circle yields the
// origin, not its centre.
long slGetWireframeMidlePoint(tagWireframe* element, qxpos* middle) {
    if (!element || !middle) return -1;
    if (element->kind == WF_LINE)
        *middle = Midpoint(LineStart(element), LineEnd(element));
    else if (element->kind == WF_ARC)
        *middle = ArcMiddlePoint(element);
    else if (element->kind == WF_CIRCLE)
        *middle = {0, 0, 0};
    return 0;
}

long slGetWireframePoint_3D(tagWireframe* element, qxpos* start, qxpos* end) {
    if (!element) return -1;
    switch (element->kind) {
    case WF_LINE:
    case WF_SPLINE:
        if (start) *start = LineStart(element);
        if (end) *end = LineEnd(element);
        return 0;
    case WF_ARC: {
        const int plane = GetWireframePlane(element);
        // Without a plane code an arc cannot be placed: the outputs keep their old values although
        // the result is 0.
        if (plane < 0) return 0;
        if (start) *start = PlacedArcPoint(element, element->v[4], plane, true);
        if (end) *end = PlacedArcPoint(element, element->v[5], plane, true);
        return 0;
    }
    default:
        if (start) *start = {0, 0, 0};
        if (end) *end = {0, 0, 0};
        return 0;
    }
}

long slGetWireframeMiddlePoint_3D(tagWireframe* element, qxpos* middle) {
    if (!element) return -1;
    if (!middle) return 0;
    if (element->kind == WF_LINE) {
        *middle = Midpoint(LineStart(element), LineEnd(element));
    } else if (element->kind == WF_ARC) {
        const int plane = GetWireframePlane(element);
        // Unlike the end points, the middle is not rounded to the grid.
        if (plane >= 0) *middle = PlacedArcPoint(element, ArcMiddleAngle(element), plane, false);
    } else {
        *middle = {0, 0, 0};
    }
    return 0;
}

long slSetWireframePickInfo(SLwireframepick* record, tagWireframe* element) {
    if (!record || !element) return -1;
    ClearPick(record, element->kind);
    switch (element->kind) {
    case WF_LINE:
        record->start = LineStart(element);
        record->end = LineEnd(element);
        SetExtents(record);
        record->middle = Midpoint(record->start, record->end);
        break;
    case WF_ARC:
        record->center = Centre(element);
        record->radius = element->v[3];
        GetArcEndPoints(&record->start, &record->end, element->v);
        record->startAngle = element->v[4];
        record->endAngle = element->v[5];
        record->direction = element->direction;
        record->middle = ArcMiddlePoint(element);
        break;
    case WF_CIRCLE:
        record->center = Centre(element);
        record->radius = element->v[3];
        record->start = record->end = record->middle = record->center;
        break;
    default:
        break;
    }
    return 0;
}

long slSetWireframePickInfo_3D(SLwireframepick* record, tagWireframe* element) {
    if (!record || !element) return -1;
    // Cleared with kind 0 before the plane is checked, so a negative plane code leaves an empty
    // record rather than the previous pick.
    ClearPick(record, 0);
    const int plane = GetWireframePlane(element);
    if (plane < 0) return -1;
    record->kind = element->kind;
    switch (element->kind) {
    case WF_LINE:
    case WF_SPLINE:
        slGetWireframePoint_3D(element, &record->start, &record->end);
        SetExtents(record);
        slGetWireframeMiddlePoint_3D(element, &record->middle);
        break;
    case WF_ARC:
        record->radius = element->v[3];
        slGetWireframePoint_3D(element, &record->start, &record->end);
        record->startAngle = element->v[4];
        record->endAngle = element->v[5];
        record->direction = element->direction;
        slGetWireframeMiddlePoint_3D(element, &record->middle);
        // The stored centre is in the arc's plane and needs the same conversion as the end points.
        record->center = PlanePointToWorld(Centre(element), plane);
        break;
    case WF_CIRCLE:
        record->radius = element->v[3];
        record->center = PlanePointToWorld(Centre(element), plane);
        record->start = record->end = record->middle = record->center;
        break;
    default:
        break;
    }
    return 0;
}

// Moves the pick onto the element in XY and sets z to 0. Lines keep the pick's distance from their
// start; arcs and circles take a crossing with the line through pick and centre. On -1 the point
// is unchanged.
long slRevWireframePickPoint(tagWireframe* element, qxpos* point) {
    if (!element || !point) return -1;
    const double px = point->x, py = point->y;
    if (element->kind == WF_LINE) {
        const double ax = element->v[0], ay = element->v[1];
        const double bx = element->v[3], by = element->v[4];
        const double g = std::hypot(px - ax, py - ay), len = std::hypot(bx - ax, by - ay);
        point->z = 0.0;
        // The pick is swung onto the line about its start, not dropped at a right angle: for (0,
        // 0) to (10, 0), a pick at (3, 4) lies 5 away and moves to (5, 0). Farther away than the
        // line's length, x and y stay as they are.
        if (g <= len && len > 0.0) {
            point->x = ax + g / len * (bx - ax);
            point->y = ay + g / len * (by - ay);
        }
        return 0;
    }
    if (element->kind != WF_ARC && element->kind != WF_CIRCLE) return -1;
    const double cx = element->v[0], cy = element->v[1];
    // A pick exactly on the centre gives no direction for the line.
    if (px == cx && py == cy) return -1;
    SLg2line line{};
    if (slG2BuildLine2Vrtx(&line, px, py, cx, cy) != 0) return -1;
    SLg2sol sol{};
    // An arc of a whole turn is met where its circle is: its coinciding end points give no sweep.
    if (element->kind == WF_ARC && !WfArcIsWholeTurn(element)) {
        qxpos s, t;
        GetArcEndPoints(&s, &t, element->v);
        SLg2arc arc{};
        if (slG2BuildArc1Cntr2Vrtx(&arc, cx, cy, s.x, s.y, t.x, t.y, element->direction == WF_CW ? 1 : 0) !=
            0)
            return -1;
        slG2SolArcXLine(&arc, &line, &sol, 101);
        if (sol.n < 1) return -1;
    } else {
        SLg2cir cir{cx, cy, element->v[3]};
        slG2SolCirXLine(&cir, &line, &sol, 0);
        if (sol.n != 2) return -1;
    }
    // With two crossings the one nearer the pick wins: radius 5 about (0, 0) and a pick at (8, 0)
    // give distances 3 and 13, so (5, 0) is taken. A single arc crossing is taken without
    // comparing distances.
    int k = 0;
    if (sol.n == 2)
        k = std::hypot(sol.x[0] - px, sol.y[0] - py) < std::hypot(sol.x[1] - px, sol.y[1] - py) ? 0 : 1;
    *point = {sol.x[k], sol.y[k], 0.0};
    return 0;
}
