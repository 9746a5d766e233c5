#include "nckernel/interp/LatheContourMoves.h"

#include "cutsolid/slgeometry.h"
#include "nckernel/interp/MotionStream.h"
#include "toolform/qxltoollib.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kSlack = 0.002; // tolerance 0.001 plus the comparison slack
constexpr double kTolerance = 0.001;

bool g_alternativeDirection = false;

int FlipDirection(int flags) {
    if (flags & kMoveClockwise) return (flags & ~kMoveClockwise) | kMoveCounterClockwise;
    if (flags & kMoveCounterClockwise) return (flags & ~kMoveCounterClockwise) | kMoveClockwise;
    return flags;
}

bool Same(tagfposuv a, tagfposuv b) {
    return slPositionCompare(a, b) != 0;
}

double Distance(tagfposuv a, tagfposuv b) {
    return std::hypot(a.u - b.u, a.v - b.v);
}

// Emits one element ending at end (X = v, Z = u), centre for arcs; rapid when asked.
void EmitElement(const tagLatheCycle* cycle, const tagPrimList& e, tagfposuv end, double offsetZ,
                 double offsetX, bool rapid) {
    const double x = end.v + offsetX, z = end.u + offsetZ;
    const double cx = e.center.v + offsetX, cz = e.center.u + offsetZ;
    switch (e.kind) {
    case 102:
        AxisMaskMove(cycle, kMoveClockwise, x, 0.0, z, cx, 0.0, cz);
        break;
    case 103:
        AxisMaskMove(cycle, kMoveCounterClockwise, x, 0.0, z, cx, 0.0, cz);
        break;
    case 105:
        AxisMaskMove(cycle, 0, x, 0.0, z, 0.0, 0.0, 0.0);
        break;
    default:
        AxisMaskMove(cycle, rapid ? 0 : kMoveLinear, x, 0.0, z, 0.0, 0.0, 0.0);
        break;
    }
}

bool StraightTurns(const tagPrimList& e) {
    if (g_alternativeDirection) return e.start.v - e.end.v >= kTolerance;
    return !(e.end.v - e.start.v >= kTolerance);
}

tagfposuv ArcTop(const tagPrimList& e) {
    return {e.center.u, e.center.v + Distance(e.center, e.start)};
}

int Found(const tagPrimList* e, tagfposuv p, const tagPrimList** found, tagfposuv* foundPoint) {
    if (found) *found = e;
    if (foundPoint) *foundPoint = p;
    return 1;
}

// The stop element decides alone whether the search finds anything.
int AtStopElement(const tagPrimList& e, bool isStart, tagfposuv point, const tagPrimList** found,
                  tagfposuv* foundPoint) {
    switch (e.kind) {
    case 102:
        if (isStart || e.start.u - e.center.u < kTolerance) return 0;
        return Found(&e, e.start, found, foundPoint);
    case 101:
    case 105:
        if (isStart) return StraightTurns(e) ? Found(&e, e.start, found, foundPoint) : 0;
        if (e.start.v - point.v >= kTolerance || std::fabs(e.start.u - point.u) < kTolerance) return 0;
        return Found(&e, e.start, found, foundPoint);
    case 103:
        if (e.center.u - point.u < kTolerance) return 0;
        return Found(&e, ArcTop(e), found, foundPoint);
    default:
        return 0;
    }
}

} // namespace

void AxisMaskMove(const tagLatheCycle* cycle, int flags, double x, double y, double z, double i, double j,
                  double k) {
    if (cycle && !(flags & kMoveFeed)) {
        const int word = cycle->flags[kLatheCycleTransformFlag];
        const double mz = cycle->work[kLatheCycleMirrorZ], mx = cycle->work[kLatheCycleMirrorX];
        const bool arc = (flags & (kMoveClockwise | kMoveCounterClockwise)) != 0;
        if (word & 1) {
            z = 2.0 * mz - z;
            if (arc) k = 2.0 * mz - k, flags = FlipDirection(flags);
        }
        if (word & 2) {
            x = 2.0 * mx - x;
            if (arc) i = 2.0 * mx - i, flags = FlipDirection(flags);
        }
        if (word & 4) {
            const double d = mx - mz;
            const double nx = z + d, nz = x - d;
            x = nx, z = nz;
            if (arc) {
                const double ni = k + d, nk = i - d;
                i = ni, k = nk;
                flags = FlipDirection(flags);
            }
        }
    }
    EmitMove(flags, x, y, z, i, j, k);
}

void EmitAreaContour(double result[3], const tagLatheCycle* cycle, const tagArea* area, int cutFirst,
                     double offsetZ, double offsetX) {
    result[0] = result[1] = result[2] = 0.0;
    if (!area) return;
    for (const tagPrimList* e = area->head; e; e = e->next) {
        const bool rapidHead = e == area->head && cutFirst == 0;
        if (e->kind == 101 || e->kind == 102 || e->kind == 103 || e->kind == 105)
            EmitElement(cycle, *e, e->end, offsetZ, offsetX, rapidHead);
        result[0] = e->end.v + offsetX;
        result[2] = e->end.u + offsetZ;
        if (e == area->last) break;
    }
}

void AxisMaskMoveAlongPoints(const tagLatheCycle* cycle, const tagPrimList* first, tagfposuv from,
                             const tagPrimList* last, tagfposuv to) {
    if (Same(from, to)) return;
    const tagPrimList* e = first;
    for (; e && e != last; e = e->next) {
        if (!Same(e->end, from)) EmitElement(cycle, *e, e->end, 0.0, 0.0, false);
    }
    if (!e || !last) return;
    if (!Same(last->start, to)) EmitElement(cycle, *last, to, 0.0, 0.0, false);
}

int CheckContourMonotone(const tagArea* area, int mode) {
    if (!area) return -1;
    const tagPrimList* first = area->first ? area->first : area->head;
    if (!first || (first->kind != 101 && first->kind != 105)) return -1;
    if (first->end.u - first->start.u > kSlack) return -1;
    if (first == area->last) return 0;
    for (const tagPrimList* e = first->next; e; e = e->next) {
        if (e->end.u - e->start.u > kSlack) return -1;
        const double rStart = Distance(e->center, e->start), rEnd = Distance(e->center, e->end);
        if (e->kind == 102 || e->kind == 103) {
            const bool cw = e->kind == 102;
            const bool startTest = cw ? e->center.v < e->start.v - kSlack : e->start.v < e->center.v - kSlack;
            const bool endTest = cw ? e->center.v < e->end.v - kSlack : e->end.v < e->center.v - kSlack;
            if (startTest && rStart + e->center.u - e->start.u > kTolerance) return -1;
            if (endTest && e->end.u - e->center.u + rEnd > kTolerance) return -1;
        }
        if (mode == 1) {
            if (e->kind == 102) {
                if (e->center.u < e->start.u - kSlack && e->start.v - e->center.v + rStart > kTolerance)
                    return -1;
            } else if (e->kind == 103) {
                if (e->end.u < e->center.u - kSlack && rEnd + e->center.v - e->end.v > kTolerance) return -1;
            } else if (e->end.v < e->start.v - kSlack) {
                return -1;
            }
        }
        if (e == area->last) break;
    }
    return 0;
}

void SetContourAlternativeDirection(bool on) {
    g_alternativeDirection = on;
}

int FindContourTurnPoint(tagfposuv point, const tagPrimList* start, const tagPrimList* stop,
                         const tagPrimList** found, tagfposuv* foundPoint) {
    for (const tagPrimList* e = start; e; e = e->next) {
        if (e == stop) return AtStopElement(*e, e == start, point, found, foundPoint);
        bool stops = false;
        switch (e->kind) {
        case 102:
            stops = e == start ? Same(e->start, point) : e->start.u - e->center.u > kTolerance;
            break;
        case 103:
            if (e->center.u - e->end.u > kTolerance) return Found(e, ArcTop(*e), found, foundPoint);
            break;
        case 101:
        case 105:
            stops = StraightTurns(*e);
            break;
        default:
            break;
        }
        if (stops) return Found(e, e->start, found, foundPoint);
    }
    return 0;
}

// Crossings of the segment a-b with the outline, nearest to a first, coinciding points once.
int SortedCrossings(tagArea* outline, tagfposuv a, tagfposuv b, OutlinePoint* out) {
    tagfposuv points[SL_AREA_MAX_CROSS];
    tagPrimList* elements[SL_AREA_MAX_CROSS];
    const long n = slGetCrossPos(outline, a, b, points, elements);
    int count = 0;
    for (long i = 0; i < n; ++i)
        out[count++] = OutlinePoint{points[i], elements[i]};
    const auto distance = [a](const OutlinePoint& q) { return std::hypot(q.p.u - a.u, q.p.v - a.v); };
    std::stable_sort(out, out + count,
                     [&](const OutlinePoint& x, const OutlinePoint& y) { return distance(x) < distance(y); });
    int kept = 0;
    for (int i = 0; i < count; ++i)
        if (kept == 0 || slPositionCompare(out[kept - 1].p, out[i].p) == 0) out[kept++] = out[i];
    return kept;
}
namespace {
tagLatheCycle* g_lastCycle = nullptr;

} // namespace

tagLatheCycle*& LastLatheCycle() {
    return g_lastCycle;
}

void FreeLastLatheCycle() {
    g_lastCycle = qxlDestroyLatheCycle(g_lastCycle);
}
