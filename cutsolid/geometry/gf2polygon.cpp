// Edge sets of the value-based solver with per-edge boxes.
#include "cutsolid/slsolver.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

std::atomic<long> g_growthStep{100}; // edges added each time a polygon's array is full

} // namespace

long gF2InitPolygon(gF2polygon* p) {
    if (!p) return -1;
    p->count = 0;
    p->capacity = 0;
    p->edges = nullptr;
    p->xmin = p->ymin = p->xmax = p->ymax = 0;
    return 0;
}

long gF2ResetPolygon(gF2polygon* p) {
    if (!p) return -1;
    p->count = 0;
    return 0;
}

long gF2TermPolygon(gF2polygon* p) {
    if (!p) return -1;
    std::free(p->edges);
    p->edges = nullptr;
    p->count = 0;
    p->capacity = 0;
    return 0;
}

long gF2PushPolygon2Point(gF2polygon* p, double x1, double y1, double x2, double y2) {
    if (!p) return -1;
    if (p->count >= p->capacity) {
        const long step = g_growthStep.load(std::memory_order_relaxed);
        const long capacity = long(p->capacity) + step;
        if (capacity > INT32_MAX) return -1;
        auto* grown =
            static_cast<gF2polyedge*>(std::realloc(p->edges, sizeof(gF2polyedge) * size_t(capacity)));
        if (!grown) return -1;
        p->edges = grown;
        p->capacity = int32_t(capacity);
    }
    gF2polyedge& e = p->edges[p->count];
    e.x1 = x1;
    e.x2 = x2;
    e.y1 = y1;
    e.y2 = y2;
    const double wx = std::fabs(x2 - x1) * 0.1, wy = std::fabs(y2 - y1) * 0.1;
    e.xmin = std::fmin(x1, x2) - wx;
    e.xmax = std::fmax(x1, x2) + wx;
    e.ymin = std::fmin(y1, y2) - wy;
    e.ymax = std::fmax(y1, y2) + wy;
    if (p->count == 0) {
        p->xmin = e.xmin;
        p->ymin = e.ymin;
        p->xmax = e.xmax;
        p->ymax = e.ymax;
    } else {
        p->xmin = std::fmin(p->xmin, e.xmin);
        p->ymin = std::fmin(p->ymin, e.ymin);
        p->xmax = std::fmax(p->xmax, e.xmax);
        p->ymax = std::fmax(p->ymax, e.ymax);
    }
    ++p->count;
    return 0;
}

long gF2SetPolygonAlloc(long step) {
    if (step <= 0) return -1;
    g_growthStep.store(step, std::memory_order_relaxed);
    return 0;
}

long gF2GetPolygonAlloc(long* step) {
    if (!step) return -1;
    *step = g_growthStep.load(std::memory_order_relaxed);
    return 0;
}

long gF2IsPointInPolygon(const gF2polygon* p, double x, double y) {
    if (!p) return -1;
    if (p->count == 0 || x < p->xmin || x > p->xmax || y < p->ymin || y > p->ymax) return 0;
    // Even-odd rule: count edges crossed by the ray from the point towards +x (half-open in y).
    bool inside = false;
    for (int i = 0; i < p->count; ++i) {
        const gF2polyedge& e = p->edges[i];
        if ((e.y1 > y) == (e.y2 > y)) continue;
        const double xc = e.x1 + (y - e.y1) * (e.x2 - e.x1) / (e.y2 - e.y1);
        if (xc > x) inside = !inside;
    }
    return inside ? 1 : 0;
}
