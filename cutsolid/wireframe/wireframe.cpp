// Wireframe lists: building lines, copying, combining, mirroring, moving, axis permutations, reversal of
// one element, removal of zero-length elements and the XY bounding box.
#include "cutsolid/slwireframe.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "cutsolid/slgeometry.h"
#include "cutsolid/wireframe/wfinternal.h"

tagWireframe* slCreateWireFrame() {
    return WfAllocElement();
}

// Frees from the given element to the end, reading each link before its element goes. The null
// result lets a caller clear its pointer or return failure in one statement.
tagWireframe* slDestroyWireFrame(tagWireframe* list) {
    while (list) {
        tagWireframe* next = list->next;
        std::free(list);
        list = next;
    }
    return nullptr;
}

tagWireframe* slBuildWireFrameLine1(double x1, double y1, double z1, double x2, double y2, double z2) {
    tagWireframe* e = WfAllocElement();
    if (!e) return nullptr;
    e->kind = WF_LINE;
    e->v[0] = x1;
    e->v[1] = y1;
    e->v[2] = z1;
    e->v[3] = x2;
    e->v[4] = y2;
    e->v[5] = z2;
    return e;
}

tagWireframe* slBuildWireFrameLine(qxpos* start, qxpos* end) {
    if (!start || !end) return nullptr;
    return slBuildWireFrameLine1(start->x, start->y, start->z, end->x, end->y, end->z);
}

long slCntWireFrame(tagWireframe* list, long minLayer) {
    long n = 0;
    for (; list; list = list->next)
        if (list->layer >= minLayer) ++n;
    return n;
}

namespace {

// A full copy of the source list in reverse order, or null when memory runs out (nothing is left over).
tagWireframe* ReversedFullCopy(const tagWireframe* source) {
    tagWireframe* copy = nullptr;
    for (const tagWireframe* s = source; s; s = s->next) {
        tagWireframe* e = WfAllocElement();
        if (!e) {
            slDestroyWireFrame(copy);
            return nullptr;
        }
        *e = *s;
        // Each copy goes in front of the earlier ones, so 1, 2, 3 comes out as 3, 2, 1. This also
        // replaces the source link that the whole-struct assignment brought along.
        e->next = copy;
        copy = e;
    }
    return copy;
}

} // namespace

// Target keeps its address as head of the new list, which holds the source in reverse order. Its
// former later elements are freed, so pointers to them must not be used afterwards.
long slCopyWireFrame(tagWireframe* source, tagWireframe* target) {
    if (!source || !target) return -1;
    // The copy is taken before the target's tail goes: source and target may share elements (a list
    // copied onto itself, or one part of a list onto another).
    tagWireframe* copy = ReversedFullCopy(source);
    if (!copy) {
        WfTruncateAfterFirst(target);
        return -6;
    }
    WfAdoptList(target, copy);
    return 0;
}

long slCopyOneWireFrame(tagWireframe* source, tagWireframe* target) {
    if (!source || !target) return -1;
    WfElementCopy(target, source);
    return 0;
}

// Builds a new list and leaves a and b as they are. Each part is reversed by itself: 1, 2 and 3, 4
// give 2, 1, 4, 3.
tagWireframe* slCombineWireFrame(tagWireframe* a, tagWireframe* b) {
    if (!a || !b) return nullptr;
    tagWireframe* ca = ReversedFullCopy(a);
    if (!ca) return nullptr;
    tagWireframe* cb = ReversedFullCopy(b);
    if (!cb) {
        slDestroyWireFrame(ca);
        return nullptr;
    }
    WfLast(ca)->next = cb;
    return ca;
}

long slMirrorWireFrame(tagWireframe* list, long axis) {
    if (!list) return -1;
    // 501 negates y and 502 negates x; any other axis changes nothing and still returns 0.
    if (axis != 501 && axis != 502) return 0;
    const int coord = axis == 501 ? 1 : 0;
    // Mirrored angles are 360 - a or 180 - a, the latter with a whole turn added: for 502, 30
    // degrees becomes 510, the direction of 150. Results are not brought back into [0, 360).
    const double turn = axis == 501 ? 360.0 : 540.0;
    for (tagWireframe* e = list; e; e = e->next) {
        switch (e->kind) {
        case WF_LINE:
            e->v[coord] = -e->v[coord];
            e->v[3 + coord] = -e->v[3 + coord];
            break;
        case WF_ARC:
            e->v[coord] = -e->v[coord];
            e->v[4] = turn - e->v[4];
            e->v[5] = turn - e->v[5];
            // Mirroring reverses the sense of turning while the start stays the start: for 501, 0
            // to 90 counter-clockwise becomes 360 to 270 clockwise.
            if (e->direction == WF_CCW)
                e->direction = WF_CW;
            else if (e->direction == WF_CW)
                e->direction = WF_CCW;
            break;
        case WF_CIRCLE:
            e->v[coord] = -e->v[coord];
            break;
        default:
            break;
        }
    }
    return 0;
}

void slTransWireFrame(tagWireframe* list, qxpos offset) {
    for (tagWireframe* e = list; e; e = e->next) {
        if (e->kind != WF_LINE && e->kind != WF_ARC && e->kind != WF_CIRCLE) continue;
        e->v[0] += offset.x;
        e->v[1] += offset.y;
        e->v[2] += offset.z;
        // Only a line has a second point here; an arc holds its radius and angles in these slots,
        // which a move must not touch.
        if (e->kind == WF_LINE) {
            e->v[3] += offset.x;
            e->v[4] += offset.y;
            e->v[5] += offset.z;
        }
    }
}

namespace {

// ZX to XY: (x, y, z) -> (z, x, y); XY to ZX: (x, y, z) -> (y, z, x).
void Permute(double* p, bool zxToXy) {
    // All three values are read before any is overwritten. The two directions undo each other: (1,
    // 2, 3) becomes (3, 1, 2) and then (1, 2, 3) again.
    const double x = p[0], y = p[1], z = p[2];
    if (zxToXy) {
        p[0] = z;
        p[1] = x;
        p[2] = y;
    } else {
        p[0] = y;
        p[1] = z;
        p[2] = x;
    }
}

// Lines have both points permuted, arcs only their centre. Circles depend on the flag: the list
// functions pass false and leave them alone, the single-element functions pass true.
void PermuteElement(tagWireframe* e, bool zxToXy, bool withCircles) {
    if (e->kind == WF_LINE) {
        Permute(e->v, zxToXy);
        Permute(e->v + 3, zxToXy);
    } else if (e->kind == WF_ARC || (withCircles && e->kind == WF_CIRCLE)) {
        Permute(e->v, zxToXy);
    }
}

long PermuteList(tagWireframe* list, bool zxToXy) {
    if (!list) return -1;
    for (tagWireframe* e = list; e; e = e->next)
        PermuteElement(e, zxToXy, false);
    return 0;
}

long PermuteOne(tagWireframe* e, bool zxToXy) {
    if (!e) return -1;
    PermuteElement(e, zxToXy, true);
    return 0;
}

} // namespace

long slTransCoordinatesWireFrameZXtoXY(tagWireframe* list) {
    return PermuteList(list, true);
}
long slTransCoordinatesWireFrameXYtoZX(tagWireframe* list) {
    return PermuteList(list, false);
}
long slTransCoordinatesOneWireFrameZXtoXY(tagWireframe* element) {
    return PermuteOne(element, true);
}
long slTransCoordinatesOneWireFrameXYtoZX(tagWireframe* element) {
    return PermuteOne(element, false);
}

void slChangeWireframeDirction(tagWireframe* element) {
    if (!element) return;
    if (element->kind == WF_LINE) {
        for (int i = 0; i < 3; ++i)
            std::swap(element->v[i], element->v[3 + i]);
    } else if (element->kind == WF_ARC) {
        // Angles and direction must change together to run the same path backwards: 0 to 90
        // counter-clockwise becomes 90 to 0 clockwise. Swapping the angles alone would select the
        // remaining 270 degrees.
        std::swap(element->v[4], element->v[5]);
        if (element->direction == WF_CCW)
            element->direction = WF_CW;
        else if (element->direction == WF_CW)
            element->direction = WF_CCW;
    }
}

// Takes over the list: dropped elements are freed and the others relinked in order, so only the
// result may be used afterwards. It is null when nothing is left.
tagWireframe* slDeleteZeroWireFrame(tagWireframe* list, double tolerance) {
    tagWireframe* first = nullptr;
    tagWireframe* last = nullptr;
    while (list) {
        tagWireframe* next = list->next;
        qxpos s, e;
        WfEndPoints(list, &s, &e);
        // Only x and y count, and the comparison is strict, so a tolerance of 0 removes nothing.
        if (std::fabs(s.x - e.x) < tolerance && std::fabs(s.y - e.y) < tolerance) {
            std::free(list);
        } else {
            // The old link is cut because the element behind may be freed in a later round.
            list->next = nullptr;
            if (last)
                last->next = list;
            else
                first = list;
            last = list;
        }
        list = next;
    }
    return first;
}

namespace {

// Has no empty state, so it must start from a real point, as PointBox provides.
struct Box2 {
    double xmin, ymin, xmax, ymax;
    void Add(double x, double y) {
        xmin = std::min(xmin, x);
        xmax = std::max(xmax, x);
        ymin = std::min(ymin, y);
        ymax = std::max(ymax, y);
    }
};

Box2 PointBox(double x, double y) {
    return {x, y, x, y};
}

// Box of an arc: its end points and its crossings with the axis-parallel lines through its centre.
Box2 ArcBox(const tagWireframe* e) {
    // An arc of a whole turn has coinciding end points, from which no sweep can be told: its angles say
    // it runs all the way round.
    if (WfArcIsWholeTurn(e))
        return {e->v[0] - e->v[3], e->v[1] - e->v[3], e->v[0] + e->v[3], e->v[1] + e->v[3]};
    qxpos s, t;
    GetArcEndPoints(&s, &t, e->v);
    Box2 box = PointBox(s.x, s.y);
    box.Add(t.x, t.y);
    SLg2arc arc{};
    if (slG2BuildArc1Cntr2Vrtx(&arc, e->v[0], e->v[1], s.x, s.y, t.x, t.y, e->direction == WF_CW ? 1 : 0) !=
        0)
        return box;
    const double cx = e->v[0], cy = e->v[1];
    // A circle reaches its extremes straight left, right, above and below its centre, and only
    // crossings on the arc count. Radius 5 about (0, 0) from 45 to 135 degrees counter-clockwise
    // has both ends at y = 3.54, but the vertical line meets it at (0, 5), which raises ymax to 5.
    SLg2line lines[2]{};
    slG2BuildLine2Vrtx(&lines[0], cx - 1.0, cy, cx + 1.0, cy);
    slG2BuildLine2Vrtx(&lines[1], cx, cy - 1.0, cx, cy + 1.0);
    for (const SLg2line& line : lines) {
        SLg2sol sol{};
        if (slG2SolArcXLine(&arc, &line, &sol, 101) != 0) continue;
        for (int i = 0; i < sol.n && i < 2; ++i)
            box.Add(sol.x[i], sol.y[i]);
    }
    return box;
}

Box2 ElementBox(const tagWireframe* e) {
    switch (e->kind) {
    case WF_CIRCLE:
        return {e->v[0] - e->v[3], e->v[1] - e->v[3], e->v[0] + e->v[3], e->v[1] + e->v[3]};
    case WF_ARC:
        return ArcBox(e);
    default: {
        // Takes the two stored points alone, so a spline piece counts by its ends.
        Box2 box = PointBox(e->v[0], e->v[1]);
        box.Add(e->v[3], e->v[4]);
        return box;
    }
    }
}

} // namespace

// A null list leaves both outputs unwritten; either output may be null.
void slGetMinMaxWireFrame(qxpos* maximum, qxpos* minimum, tagWireframe* list) {
    if (!list) return;
    Box2 box = ElementBox(list);
    for (tagWireframe* e = list->next; e; e = e->next) {
        const Box2 b = ElementBox(e);
        // Two opposite corners are enough to take in the whole of b.
        box.Add(b.xmin, b.ymin);
        box.Add(b.xmax, b.ymax);
    }
    if (maximum) *maximum = {box.xmax, box.ymax, 0.0};
    if (minimum) *minimum = {box.xmin, box.ymin, 0.0};
}
