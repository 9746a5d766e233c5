// The bodies of the shape cycles, run at the shape end on the working shape (u = Z, v = X, radius
// values): rough cutting in layers parallel to Z (with pockets found along a layer kept on a stack
// and layered after the main region), copy rough cutting by shifted copies of the shape along the
// approach line, the angled copy passes, and the finishing pass. Every move goes through the
// cycle's ShapeMover, which undoes the mirror that brought the shape into the orientation cut here.

#include "nckernel/cycles/LapCycles.h"

#include "cutsolid/slgeometry.h"
#include "nckernel/cycles/LapCycleRecord.h"
#include "nckernel/cycles/LapShapeHelpers.h"
#include "nckernel/cycles/LatheCycleRecord.h"
#include "nckernel/interp/LatheContourMoves.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcInterpState.h"
#include "toolform/qxltoollib.h"

#include <algorithm>
#include <cmath>

using namespace lapcycle;

namespace {

constexpr double kSearch = 1000.0;
constexpr int kRegionStackSize = 500;
constexpr double kDegree = 3.14159265358979323846 / 180.0;

double Param(const tagLatheCycle* c, int i) {
    return CycleParam(c, i);
}

bool Given(const tagLatheCycle* c, int i) {
    return c->paramSet[i] != 0;
}

ShapeMover MoverOf(const tagLatheCycle* c) {
    ShapeMover m;
    m.mode = static_cast<int16_t>(c->flags[kMirror]);
    m.lineA = c->work[kOriginX];
    m.lineB = c->work[kOriginZ];
    return m;
}

// The tool: emits through the mover and knows where it stands (working-shape coordinates).
struct Cutter {
    ShapeMover mover;
    tagfposuv at{0.0, 0.0};

    void Move(int flags, tagfposuv p, tagfposuv centre = {0.0, 0.0}) {
        mover.EmitShapeMove(flags, p.v, 0.0, p.u, centre.v, 0.0, centre.u);
        at = p;
    }
    void Rapid(tagfposuv p) { Move(0, p); }
    void Feed(tagfposuv p) { Move(kMoveLinear, p); }
    void FeedChange(double feed) { mover.EmitShapeMove(kMoveFeed, feed, 0.0, 0.0, 0.0, 0.0, 0.0); }

    // Along element e up to p, in the element's own kind.
    void Along(const tagPrimList* e, tagfposuv p) {
        if (slPositionCompare(at, p) != 0) return;
        switch (e->kind) {
        case 102:
            Move(kMoveClockwise, p, e->center);
            break;
        case 103:
            Move(kMoveCounterClockwise, p, e->center);
            break;
        case 105:
            Rapid(p);
            break;
        default:
            Feed(p);
            break;
        }
    }

    // Along the shape from the tool's point on from.e to the point to, in the shape's order; a
    // straight feed when to does not lie ahead on the shape.
    void Span(OutlinePoint from, OutlinePoint to) {
        if (from.e == nullptr || to.e == nullptr) {
            Feed(to.p);
            return;
        }
        if (from.e == to.e) {
            Along(from.e, to.p);
            return;
        }
        const tagPrimList* e = from.e->next;
        while (e != nullptr && e != to.e)
            e = e->next;
        if (e == nullptr) {
            Feed(to.p);
            return;
        }
        Along(from.e, from.e->end);
        for (e = from.e->next; e != to.e; e = e->next)
            Along(e, e->end);
        Along(to.e, to.p);
    }
};

bool MeetsUpward(tagArea* area, tagfposuv from, double length) {
    return slGetCrossPos(area, from, tagfposuv{from.u, from.v + length}, nullptr, nullptr) > 0;
}

tagfposuv Midpoint(tagfposuv a, tagfposuv b) {
    return {(a.u + b.u) / 2.0, (a.v + b.v) / 2.0};
}

// The cutting-condition zones of the layers: below XB the depth DB (feed FB), from XB to below XA
// the depth DA (feed FA), above the base depth.
struct Zones {
    bool hasA = false, hasB = false;
    double xa = 0.0, xb = 0.0, da = 0.0, db = 0.0, fa = 0.0, fb = 0.0;
    bool hasFa = false, hasFb = false;
    double base = 0.0;
    // The layer's X in the shape as programmed: mirror 2 reflects it about originX, mirror 4 maps
    // it back to the Z it came from.
    int mirror = 0;
    double originX = 0.0, originZ = 0.0;

    double Programmed(double t) const {
        if (mirror == 2) return 2.0 * originX - t;
        if (mirror == 4) return t - (originX - originZ);
        return t;
    }
    double Depth(double t, bool& hasFeed, double& feed) const {
        const double x = Programmed(t);
        hasFeed = false;
        if (hasB && x < xb) {
            hasFeed = hasFb, feed = fb;
            return db;
        }
        if (hasA && x < xa) {
            hasFeed = hasFa, feed = fa;
            return da;
        }
        return base;
    }
    double Smallest() const {
        double d = base;
        if (hasA) d = std::min(d, da);
        if (hasB) d = std::min(d, db);
        return d;
    }
};

struct Region {
    OutlinePoint start, contour;
    double escapeX = 0.0;
};

struct LayerInputs {
    tagArea* shape = nullptr;
    tagArea* blank = nullptr; // material; null: the whole region above the shape is material
    Zones zones;
    double escape = 0.0;
    double clearance = 0.0;
    bool firstCuts = false;
    bool escapeTowardsMinusZ = false;
    bool noReturn = false;
};

// The cut along a layer from the tool's point to q: with a blank, stretches in air are crossed by
// rapids and the changes between air and material are moved by the clearance.
void LayerCut(Cutter& k, const LayerInputs& in, tagfposuv q) {
    if (in.blank == nullptr) {
        k.Feed(q);
        return;
    }
    static thread_local OutlinePoint cuts[SL_AREA_MAX_CROSS];
    const tagfposuv p = k.at;
    const int n = SortedCrossings(in.blank, p, q, cuts);
    tagfposuv from = p;
    for (int i = 0; i <= n; ++i) {
        const tagfposuv to = i < n ? cuts[i].p : q;
        if (slPositionCompare(from, to) == 0) {
            const bool material = MeetsUpward(in.blank, Midpoint(from, to), kSearch);
            if (material) {
                // The cut runs on by the clearance past the point where the layer leaves the blank.
                const double past = i < n ? std::max(to.u - in.clearance, q.u) : to.u;
                k.Feed(tagfposuv{past, to.v});
            } else if (i < n) {
                // The rapid ends the clearance before the point where the layer enters the blank.
                const double before = std::min(to.u + in.clearance, from.u);
                if (before < k.at.u) k.Rapid(tagfposuv{before, to.v});
            } else {
                k.Rapid(to);
            }
        }
        from = to;
    }
    if (slPositionCompare(k.at, q) == 0) k.Feed(q);
}

// Onto the layer's first crossing: straight when it lies on the shape's first element (a cut only
// when that element cuts), else along the shape.
void Reach(Cutter& k, const LayerInputs& in, OutlinePoint from, OutlinePoint c1) {
    if (c1.e == in.shape->head) {
        if (in.firstCuts)
            k.Feed(c1.p);
        else
            k.Rapid(c1.p);
    } else {
        k.Span(from, c1);
    }
}

// The layers from the shape's start down to the shape: each layer cuts from its start along the
// level to the shape, follows the shape up to the previous layer's end, escapes and returns. -2059
// when the shape needs more layers than a cycle may cut.
int CutLayers(Cutter& k, const LayerInputs& in) {
    tagArea* shape = in.shape;
    const tagPrimList* head = shape->head;
    const tagfposuv s = head->start;
    const Zones& z = in.zones;
    double lowest = s.v;
    for (const tagPrimList* e = head; e != nullptr; e = e->next)
        lowest = std::min({lowest, e->end.v, e->start.v});
    if (!((s.v - lowest) / z.Smallest() <= kMaxLathePasses)) return -2059;

    static thread_local OutlinePoint cross[SL_AREA_MAX_CROSS];
    OutlinePoint start{s, head}, contour;
    int n = SortedCrossings(shape, s, tagfposuv{s.u - kSearch, s.v}, cross);
    if (n >= 2) {
        contour = cross[n - 1];
    } else {
        contour = OutlinePoint{shape->tail->end, shape->tail};
        const double h = contour.p.v;
        if (s.v - z.base >= h) {
            n = SortedCrossings(shape, tagfposuv{s.u, h}, tagfposuv{s.u - kSearch, s.v}, cross);
            if (n > 0) start = cross[0];
        }
    }
    k.at = s;
    Region stack[kRegionStackSize];
    int stacked = 0;
    double depth = z.base;
    tagfposuv escape = s;
    for (long layer = 0; layer <= 4L * kMaxLathePasses; ++layer) {
        bool hasFeed = false;
        double feed = 0.0;
        const double selected = z.Depth(start.p.v, hasFeed, feed);
        if (selected != depth) {
            if (hasFeed) k.FeedChange(feed);
            depth = selected;
        }
        const double level = start.p.v - depth;
        n = SortedCrossings(shape, tagfposuv{start.p.u, level}, tagfposuv{contour.p.u, level}, cross);
        const tagfposuv u = contour.p;
        escape = in.blank != nullptr || !in.escapeTowardsMinusZ ? tagfposuv{u.u + in.escape, u.v + in.escape}
                                                               : tagfposuv{u.u - in.escape, u.v + in.escape};
        if (n >= 2) {
            const OutlinePoint c1 = cross[0];
            bool next = false;
            Region following;
            if (n == 2 && MeetsUpward(shape, Midpoint(c1.p, cross[1].p), depth)) {
                k.Span(start, contour); // an overhang: the shape itself bounds the layer
                following = Region{c1, cross[1], 0.0};
                next = true;
            } else {
                Reach(k, in, start, c1);
                for (int j = 1; j < n; ++j) {
                    if (MeetsUpward(shape, Midpoint(cross[j - 1].p, cross[j].p), kSearch)) {
                        k.Span(cross[j - 1], cross[j]);
                        continue;
                    }
                    LayerCut(k, in, cross[j].p);
                    if (!next) {
                        following = Region{cross[j - 1], cross[j], 0.0};
                        next = true;
                    } else if (stacked < kRegionStackSize) {
                        stack[stacked++] = Region{cross[j - 1], cross[j], escape.v};
                    }
                }
                k.Span(cross[n - 1], contour);
            }
            k.Feed(escape);
            if (next) {
                k.Rapid(tagfposuv{following.start.p.u, escape.v});
                k.Rapid(following.start.p);
                start = following.start;
                contour = following.contour;
                continue;
            }
        } else {
            k.Span(start, contour);
            k.Feed(escape);
        }
        if (stacked == 0) break;
        const Region r = stack[--stacked];
        k.Rapid(tagfposuv{escape.u, r.escapeX});
        k.Rapid(tagfposuv{r.start.p.u, r.escapeX});
        k.Rapid(r.start.p);
        start = r.start;
        contour = r.contour;
    }
    if (in.blank != nullptr && in.noReturn) return 0;
    if (in.firstCuts) {
        k.Rapid(tagfposuv{k.at.u, s.v});
    } else {
        const double dz = s.u - k.at.u, dx = s.v - k.at.v;
        const double m = std::min(std::fabs(dz), std::fabs(dx));
        k.Rapid(tagfposuv{k.at.u + std::copysign(m, dz), k.at.v + std::copysign(m, dx)});
    }
    k.Rapid(s);
    return 0;
}

tagfposuv StartPoint(const tagLatheCycle* c) {
    return {Param(c, kStartZ), Param(c, kStartX)};
}

} // namespace

int RunLapRoughBody(tagLatheCycle* c) {
    SetProgramPosition(Param(c, kStartX), Param(c, kStartY), Param(c, kStartZ));
    const double scale = c->flags[kMirror] == 4 ? 1.0 : 0.5;
    c->params[kD] = scale * Param(c, kD);
    LayerInputs in;
    Zones& z = in.zones;
    z.base = c->params[kD];
    z.hasA = Given(c, kXA), z.hasB = Given(c, kXB);
    z.xa = scale * Param(c, kXA), z.xb = scale * Param(c, kXB);
    z.da = scale * Param(c, kDA), z.db = scale * Param(c, kDB);
    z.fa = Param(c, kFA), z.fb = Param(c, kFB);
    z.hasFa = Given(c, kFA), z.hasFb = Given(c, kFB);
    z.mirror = c->flags[kMirror];
    z.originX = c->work[kOriginX];
    z.originZ = c->work[kOriginZ];
    const bool da = Given(c, kDA), db = Given(c, kDB);
    if ((z.hasA && z.hasB && (z.xb > z.xa || !da || !db)) || (z.hasA && !z.hasB && !da) || (z.hasB && !z.hasA))
        return -2059;
    // A zone depth that is no positive number would cut the same level for ever.
    if ((z.hasA && !(z.da > 0.0)) || (z.hasB && !(z.db > 0.0)) || !(z.base > 0.0)) return -2059;
    in.shape = c->areas[kWorkingShape];
    tagArea* blank = c->areas[kBlankShape];
    in.blank = blank != nullptr && blank->head != nullptr ? blank : nullptr;
    in.escape = Param(c, kEscape);
    in.clearance = Param(c, kClearance);
    in.firstCuts = Param(c, kFirstCuts) != 0.0;
    in.escapeTowardsMinusZ = c->flags[kZState] == 1;
    in.noReturn = c->flags[kNoReturn] != 0;
    if (in.shape == nullptr || in.shape->head == nullptr) return -2059;
    Cutter k{MoverOf(c)};
    return CutLayers(k, in);
}

int RunLapCopyBody(tagLatheCycle* c) {
    SetProgramPosition(Param(c, kStartX), Param(c, kStartY), Param(c, kStartZ));
    const tagArea* shape = c->areas[kWorkingShape];
    if (shape == nullptr || shape->head == nullptr) return -2059;
    const tagfposuv s = StartPoint(c);
    const tagfposuv e = shape->head->end;
    const double step = Param(c, kD) / 2.0;
    if (!(step > 0.0) || !((s.v - e.v) / step <= kMaxLathePasses)) return -2059;
    Cutter k{MoverOf(c)};
    const int firstCuts = Param(c, kFirstCuts) != 0.0 ? 1 : 0;
    for (long i = 1;; ++i) {
        const double g = s.v - static_cast<double>(i) * step;
        double dz = 0.0, dx = 0.0;
        if (e.v < g) {
            // The copy's start on the line from the start point to the shape's start, at level g.
            dz = s.u + (g - s.v) / (e.v - s.v) * (e.u - s.u) - e.u;
            dx = g - e.v;
        }
        double last[3];
        ReplayShapeArea(last, k.mover, shape->head, firstCuts, dz, dx);
        k.Rapid(tagfposuv{s.u, last[0]});
        k.Rapid(s);
        if (g <= e.v) break;
    }
    return 0;
}

int RunLapFinishBody(tagLatheCycle* c) {
    SetProgramPosition(Param(c, kStartX), Param(c, kStartY), Param(c, kStartZ));
    const tagArea* shape = c->areas[kWorkingShape];
    if (shape == nullptr || shape->head == nullptr) return -2059;
    double last[3];
    // The finishing pass cuts at the feeds of the shape's own blocks.
    ReplayShapeArea(last, MoverOf(c), shape->head, Param(c, kFirstCuts) != 0.0 ? 1 : 0, 0.0, 0.0,
                    &LapShapeFeeds(c));
    return 0;
}

int RunLapAngledBody(tagLatheCycle* c) {
    SetProgramPosition(Param(c, kStartX), Param(c, kStartY), Param(c, kStartZ));
    const tagArea* shape = c->areas[kWorkingShape];
    if (shape == nullptr || shape->head == nullptr) return -2059;
    const tagfposuv s = StartPoint(c);
    const tagfposuv f = shape->head->end;
    const double step = Param(c, kD) / 2.0, stock = Param(c, kH) / 2.0;
    const double h = 90.0 - Param(c, kB) / 2.0;
    if (h >= 89.0 || h <= 0.0) return -2059;
    if (!(step > 0.0) || !(stock / step <= kMaxLathePasses)) return -2059;
    const double slope = std::tan(h * kDegree);
    Cutter k{MoverOf(c)};
    for (long i = 1;; ++i) {
        // The pass that reaches the shape's start is the shape itself: its level stops at the
        // start X, so a stock that is no whole number of depths does not rapid into the part.
        const double level = f.v + stock - static_cast<double>(i) * step;
        const bool shifted = level > f.v;
        const double m = shifted ? level : f.v;
        const double dx = m - f.v, dz = dx / slope;
        const double t = f.u + dz;
        if (std::fabs(m - s.v) > std::fabs(t - s.u)) k.Rapid(tagfposuv{t, s.v - (t - s.u)});
        k.Rapid(tagfposuv{t, m});
        for (const tagPrimList* e = shape->head; e != nullptr && e->next != nullptr; e = e->next) {
            if (e->kind == 105 || (e->flags & kShapeSkipFlag) != 0) continue;
            const tagfposuv end{e->end.u + dz, e->end.v + dx}, centre{e->center.u + dz, e->center.v + dx};
            if (e->kind == 102)
                k.Move(kMoveClockwise, end, centre);
            else if (e->kind == 103)
                k.Move(kMoveCounterClockwise, end, centre);
            else
                k.Feed(end);
        }
        k.Rapid(s);
        if (!shifted) break;
    }
    return 0;
}
