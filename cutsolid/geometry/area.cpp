// 2-D areas: building, copying, moving and mirroring chains of lines and arcs, with display polylines.
#include "cutsolid/slgeometry.h"

#include "cutsolid/geometry/zeroalloc.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr double kPi = 3.14159265358979323846;

bool isArc(int32_t kind) {
    return kind == 102 || kind == 103;
}

qxpos to3d(const tagArea* area, tagfposuv p) {
    switch (area->plane) {
    case 2:
        return {0.0, p.u, p.v};
    case 7:
        return {p.v, 0.0, p.u};
    default:
        return {p.u, p.v, 0.0};
    }
}

bool appendPoint(tagPrimList* n, qxpos p) {
    if (n->npoly == n->polycap) {
        const int32_t cap = n->polycap ? n->polycap * 2 : 8;
        auto* grown = static_cast<qxpos*>(std::realloc(n->poly, sizeof(qxpos) * cap));
        if (!grown) return false;
        n->poly = grown;
        n->polycap = cap;
    }
    n->poly[n->npoly++] = p;
    return true;
}

double angle0To2Pi(tagfposuv c, tagfposuv p) {
    double a = std::atan2(p.v - c.v, p.u - c.u);
    return a < 0 ? a + 2 * kPi : a;
}

// Arcs become one chord per whole degree of their sweep, ending exactly on the end point. The sweep runs in
// the arc's own turning sense, so an arc across the angle 0 is drawn the way it runs.
bool makePolyline(const tagArea* area, tagPrimList* n) {
    n->npoly = 0;
    if (isArc(n->kind)) {
        const double r = std::hypot(n->start.u - n->center.u, n->start.v - n->center.v);
        const double a0 = angle0To2Pi(n->center, n->start);
        double s = angle0To2Pi(n->center, n->end) - a0;
        if (n->kind == 103 && s < 0) s += 2 * kPi;
        if (n->kind == 102 && s > 0) s -= 2 * kPi;
        const long steps = static_cast<long>(std::fabs(s) * 180.0 / kPi);
        for (long i = 0; i < steps; ++i) {
            const double a = a0 + i * s / steps;
            if (!appendPoint(n, to3d(area, {n->center.u + r * std::cos(a), n->center.v + r * std::sin(a)})))
                return false;
        }
    } else if (!appendPoint(n, to3d(area, n->start))) {
        return false;
    }
    return appendPoint(n, to3d(area, n->end));
}

void freeNode(tagPrimList* n) {
    std::free(n->poly);
    std::free(n);
}

// A new node with its polyline, or null when memory runs out (nothing is linked then).
tagPrimList* newPrim(const tagArea* area, long kind, tagfposuv start, tagfposuv end, tagfposuv center,
                     uint16_t flags, bool polyline) {
    auto* n = cutsolid::AllocZeroed<tagPrimList>();
    if (!n) return nullptr;
    *n = {nullptr, int32_t(kind), start, end, center, flags, nullptr, 0, 0};
    if (polyline && !makePolyline(area, n)) {
        freeNode(n);
        return nullptr;
    }
    return n;
}

void applyMarkers(tagArea* area, tagPrimList* n, wchar_t flags) {
    if (flags & 1) area->first = n;
    if (flags & 2) area->last = n;
}

void linkAfter(tagArea* area, tagPrimList* after, tagPrimList* n) {
    if (!after) {
        if (area->tail)
            area->tail->next = n;
        else
            area->head = n;
        area->tail = n;
        return;
    }
    n->next = after->next;
    after->next = n;
    if (area->tail == after) area->tail = n;
}

void move(tagfposuv& p, tagfposuv d) {
    p.u += d.u;
    p.v += d.v;
}

template <class F> void mirrorAll(tagArea* area, F f) {
    if (!area) return;
    for (tagPrimList* n = area->head; n; n = n->next) {
        f(n->start);
        f(n->end);
        if (isArc(n->kind)) {
            f(n->center);
            n->kind = n->kind == 102 ? 103 : 102;
        }
    }
}

} // namespace

tagArea* slCreateArea() {
    auto* a = cutsolid::AllocZeroed<tagArea>();
    if (a) a->plane = 7;
    return a;
}

tagArea* slDestroyArea(tagArea* area) {
    if (!area) return nullptr;
    for (tagPrimList* n = area->head; n;) {
        tagPrimList* next = n->next;
        freeNode(n);
        n = next;
    }
    std::free(area);
    return nullptr;
}

long slPutAreaPrim(tagArea* area, long kind, tagfposuv start, tagfposuv end, tagfposuv center,
                   wchar_t flags) {
    if (!area) return 0;
    tagPrimList* n = newPrim(area, kind, start, end, center, uint16_t(flags & ~3), true);
    if (!n) return -6;
    linkAfter(area, nullptr, n);
    applyMarkers(area, n, flags);
    return 0;
}

long slPutAreaPrimTop(tagArea* area, long kind, tagfposuv start, tagfposuv end, tagfposuv center,
                      wchar_t flags) {
    if (!area) return 0;
    tagPrimList* n = newPrim(area, kind, start, end, center, uint16_t(flags), true);
    if (!n) return -6;
    n->next = area->head;
    area->head = n;
    if (!area->tail) area->tail = n;
    return 0;
}

long slInsertAreaPrim(tagArea* area, tagPrimList* after, long kind, tagfposuv start, tagfposuv end,
                      tagfposuv center, wchar_t flags) {
    if (!area || !after) return 0;
    tagPrimList* n = newPrim(area, kind, start, end, center, uint16_t(flags & ~3), true);
    if (!n) return -6;
    linkAfter(area, after, n);
    applyMarkers(area, n, flags);
    return 0;
}

void slModifyAreaAttribute(tagArea* area, wchar_t clearMask, wchar_t setMask) {
    if (area) area->attr = uint16_t((area->attr & ~uint16_t(clearMask)) | uint16_t(setMask));
}

long slCopyArea(tagArea* dst, tagArea* src) {
    if (!src || !dst) return 0;
    for (tagPrimList* s = src->head; s; s = s->next) {
        tagPrimList* n = newPrim(dst, s->kind, s->start, s->end, s->center, s->flags, false);
        if (!n) return -6;
        linkAfter(dst, nullptr, n);
        if (src->first == s) dst->first = n;
        if (src->last == s) dst->last = n;
    }
    dst->attr = src->attr;
    return 0;
}

void slTransArea(tagArea* area, tagfposuv d) {
    if (!area) return;
    tagPrimList* from = area->head;
    if (area->first) {
        for (tagPrimList* n = area->head; n; n = n->next)
            if (n->next == area->first) {
                move(n->end, d);
                move(n->center, d);
                break;
            }
        from = area->first;
    }
    tagPrimList* n = from;
    for (; n; n = n->next) {
        move(n->start, d);
        move(n->end, d);
        move(n->center, d);
        if (n == area->last) break;
    }
    if (n && n->next) {
        move(n->next->start, d);
        move(n->next->center, d);
    }
}

void slUMirrorArea(tagArea* area, double u) {
    mirrorAll(area, [u](tagfposuv& p) { p.u = 2 * u - p.u; });
}

void slVMirrorArea(tagArea* area, double v) {
    mirrorAll(area, [v](tagfposuv& p) { p.v = 2 * v - p.v; });
}

void slUV45MirrorArea(tagArea* area, tagfposuv c) {
    const double k = c.v - c.u;
    mirrorAll(area, [k](tagfposuv& p) { p = {p.v - k, p.u + k}; });
}

double slMirrorValue(double value, double center) {
    return 2 * center - value;
}

tagfposuv slUV45Mirror(tagfposuv p, double x) {
    return {p.v - 2 * x, p.u + 2 * x};
}

long slPositionCompare(tagfposuv a, tagfposuv b) {
    return std::fabs(a.u - b.u) <= 0.001 && std::fabs(a.v - b.v) <= 0.001 ? 1 : 0;
}

tagfposuv slGetCenterPos(tagfposuv a, tagfposuv b) {
    return {std::fmin(a.u, b.u) + std::fabs(a.u - b.u) / 2, a.v};
}

// The map's extent and counts were kept in library-wide variables that nothing reads; they are not stored.
long slOpenLMap(double, double, double, double, int, int) {
    return 0;
}
