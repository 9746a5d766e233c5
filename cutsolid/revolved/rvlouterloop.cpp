// Outer loop of a soup of profile segments: a loop is first wrapped round the extreme end points and then
// pulled inward, chord by chord, by probing across each chord for the nearest segment, until every chord
// lies on the segments.
#include "cutsolid/slrevolved.h"

#include <cmath>
#include <list>
#include <new>
#include <vector>

#include "cutsolid/slgeometry.h"

namespace {

constexpr int kNew = 0, kExpanded = 1, kSettled = 3;
constexpr double kTwoPi = 2 * M_PI;
constexpr long kPassLimit = 100000;

// A point of the half plane: z axial, x radius.
struct P {
    double z, x;
};

struct Seg {
    P a, b;
};

struct LoopVertex {
    P at;
    P ref; // an outside point that the stretch to the next vertex passes
    int state;
};

double Angle(P from, P to) {
    return std::atan2(to.x - from.x, to.z - from.z);
}

// The direction to q measured from the direction `base` (radians), in [0, 2π).
double From(double base, P o, P q) {
    double a = Angle(o, q) - base;
    while (a < 0)
        a += kTwoPi;
    while (a >= kTwoPi)
        a -= kTwoPi;
    return a;
}

bool Near(P a, P b, double tol) {
    return std::fabs(a.z - b.z) < tol && std::fabs(a.x - b.x) < tol;
}

double SegmentDistance(const Seg& s, P p) {
    const double dz = s.b.z - s.a.z, dx = s.b.x - s.a.x;
    const double l2 = dz * dz + dx * dx;
    double t = l2 > 0 ? ((p.z - s.a.z) * dz + (p.x - s.a.x) * dx) / l2 : 0;
    t = std::fmax(0, std::fmin(1, t));
    return std::hypot(s.a.z + t * dz - p.z, s.a.x + t * dx - p.x);
}

// Crossing of segments p0-p1 and q0-q1; an end point shared within 1e-10 counts when they do not cross.
bool Crossing(P p0, P p1, P q0, P q1, P& at) {
    const double rz = p1.z - p0.z, rx = p1.x - p0.x, sz = q1.z - q0.z, sx = q1.x - q0.x;
    const double den = rz * sx - rx * sz;
    if (den != 0) {
        const double t = ((q0.z - p0.z) * sx - (q0.x - p0.x) * sz) / den;
        const double u = ((q0.z - p0.z) * rx - (q0.x - p0.x) * rz) / den;
        if (t >= 0 && t <= 1 && u >= 0 && u <= 1) {
            at = {p0.z + t * rz, p0.x + t * rx};
            return true;
        }
    }
    for (P e : {q0, q1})
        for (P f : {p0, p1})
            if (Near(e, f, 1e-10)) {
                at = e;
                return true;
            }
    return false;
}

class OuterLoop {
public:
    OuterLoop(std::vector<Seg> segs, std::vector<P> ends, double tol)
        : segs_(std::move(segs)), ends_(std::move(ends)), tol_(tol), near_(100 * tol) {}

    // 0, or -1 when the loop does not settle.
    int Run(P maxX, P maxZ, P minX, P minZ) {
        const double b = 0.01 * perimeter_;
        loop_ = {{maxX, {maxZ.z + b, maxX.x + b}, kNew},
                 {maxZ, {maxZ.z + b, minX.x - b}, kNew},
                 {minX, {minZ.z - b, minX.x - b}, kNew},
                 {minZ, {minZ.z - b, maxX.x + b}, kNew}};
        limit_ = 4 * (ends_.size() + segs_.size()) + 16;
        for (long pass = 0; pass < kPassLimit; ++pass)
            if (!Pass()) return failed_ ? -1 : 0;
        return -1;
    }

    void SetPerimeter(double p) { perimeter_ = p; }
    const std::list<LoopVertex>& Loop() const { return loop_; }

private:
    // One pass from the first vertex; true when it did work.
    bool Pass() {
        bool work = false;
        for (auto v = loop_.begin(); v != loop_.end() && loop_.size() > 1;) {
            if (loop_.size() > limit_) {
                // A loop that keeps growing does not settle on the segments.
                failed_ = true;
                return false;
            }
            auto w = std::next(v) == loop_.end() ? loop_.begin() : std::next(v);
            if (Near(v->at, w->at, tol_)) {
                if (w == loop_.begin()) {
                    loop_.erase(w);
                } else {
                    *v = *w;
                    loop_.erase(w);
                }
                return true;
            }
            if (v->state == kNew) {
                Expand(v, w);
                work = true;
                continue;
            }
            if (v->state == kExpanded) {
                Probe(v, w);
                work = true;
                continue;
            }
            ++v;
        }
        return work;
    }

    void Expand(std::list<LoopVertex>::iterator v, std::list<LoopVertex>::iterator w) {
        const double toRef = Angle(v->at, v->ref), refToW = Angle(v->ref, w->at), chord = Angle(v->at, w->at);
        const P* best = nullptr;
        double bestAngle = -1;
        for (const P& q : ends_) {
            if (Near(q, v->at, tol_) || Near(q, w->at, tol_)) continue;
            if (!(From(toRef, v->at, q) > M_PI) || !(From(refToW, v->ref, q) > M_PI)) continue;
            const double a = From(chord, v->at, q);
            if (a < M_PI && a > bestAngle) {
                bestAngle = a;
                best = &q;
            }
        }
        if (best != nullptr) loop_.insert(std::next(v), {*best, v->ref, kNew});
        v->state = kExpanded;
    }

    void Probe(std::list<LoopVertex>::iterator v, std::list<LoopVertex>::iterator w) {
        const P a = v->at, c = w->at;
        const double len = std::hypot(c.z - a.z, c.x - a.x);
        bool onSegment = len < near_;
        for (size_t k = 0; k < segs_.size() && !onSegment; ++k)
            onSegment = SegmentDistance(segs_[k], a) <= near_ && SegmentDistance(segs_[k], c) <= near_;
        if (onSegment) {
            v->state = kSettled;
            return;
        }
        // Across the chord to its right, from just behind its middle to a perimeter beyond.
        const P mid{(a.z + c.z) / 2, (a.x + c.x) / 2};
        const P dir{(c.x - a.x) / len, -(c.z - a.z) / len};
        const P from{mid.z - near_ * dir.z, mid.x - near_ * dir.x};
        const P to{mid.z + perimeter_ * dir.z, mid.x + perimeter_ * dir.x};
        bool found = false;
        P hit{};
        double best = INFINITY;
        for (const Seg& s : segs_) {
            P at{};
            if (!Crossing(from, to, s.a, s.b, at)) continue;
            const double d = std::hypot(at.z - from.z, at.x - from.x);
            if (d < best) {
                best = d;
                hit = at;
                found = true;
            }
        }
        if (!found) {
            v->state = kSettled;
            return;
        }
        loop_.insert(std::next(v), {hit, from, kNew});
        v->ref = from;
        v->state = kNew;
    }

    std::vector<Seg> segs_;
    std::vector<P> ends_;
    double tol_, near_;
    double perimeter_ = 0;
    size_t limit_ = 0;
    bool failed_ = false;
    std::list<LoopVertex> loop_;
};

} // namespace

tagRvlForms* slGetOuterLoop(tagRvlForms* elements, int count, int* status, double tolerance) {
    int local = 0;
    int& rc = status != nullptr ? *status : local;
    rc = -1;
    if (elements == nullptr || count <= 0) return nullptr;
    const double saved = slG2GetTolerance();
    if (tolerance >= 1e-10) slG2SetTolerance(tolerance);
    tagRvlForms* result = nullptr;
    try {
        const double near = 100 * tolerance;
        std::vector<Seg> segs;
        std::vector<P> ends;
        double axisLo = INFINITY, axisHi = -INFINITY;
        int onAxis = 0;
        for (int i = 0; i < count; ++i) {
            const tagRvlForms& e = elements[i];
            if (e.start.x < 0 || e.end.x < 0) continue;
            const P a{e.start.z, e.start.x}, b{e.end.z, e.end.x};
            segs.push_back({a, b});
            for (P p : {a, b}) {
                ends.push_back(p);
                if (p.x < near) {
                    axisLo = std::fmin(axisLo, p.z);
                    axisHi = std::fmax(axisHi, p.z);
                    ++onAxis;
                }
            }
        }
        if (!ends.empty()) {
            P maxX = ends[0], minX = ends[0], maxZ = ends[0], minZ = ends[0];
            for (const P& p : ends) {
                if (p.x > maxX.x) maxX = p;
                if (p.x < minX.x) minX = p;
                if (p.z > maxZ.z) maxZ = p;
                if (p.z < minZ.z) minZ = p;
            }
            if (onAxis >= 2 && axisHi > axisLo) segs.push_back({{axisLo, 0}, {axisHi, 0}});
            OuterLoop loop(std::move(segs), std::move(ends), tolerance);
            loop.SetPerimeter(2 * ((maxX.x - minX.x) + (maxZ.z - minZ.z)));
            if (loop.Run(maxX, maxZ, minX, minZ) == 0 && loop.Loop().size() >= 3) {
                const auto& l = loop.Loop();
                tagRvlForms** tail = &result;
                int n = 0;
                for (auto it = l.begin(); it != l.end(); ++it) {
                    const P a = it->at, b = std::next(it) == l.end() ? l.front().at : std::next(it)->at;
                    tagRvlForms* f = slGetRvlFormHeap();
                    if (f == nullptr) throw std::bad_alloc();
                    *f = tagRvlForms{};
                    f->start = {a.x, 0, a.z};
                    f->end = {b.x, 0, b.z};
                    const double dz = b.z - a.z, dx = b.x - a.x, len = std::hypot(dz, dx);
                    const double s = len < 1e-10 ? 1.0 : 1.0 / len;
                    f->startNormal = f->endNormal = {dz * s, 0, -dx * s};
                    f->kind = RVL_LINE;
                    f->attr = kSettled;
                    *tail = f;
                    tail = &f->next;
                    ++n;
                }
                rc = n;
            }
        }
    } catch (const std::bad_alloc&) {
        if (result != nullptr) slFreeRvlForm(result);
        result = nullptr;
        rc = -6;
    }
    if (saved >= 1e-10) slG2SetTolerance(saved);
    return result;
}
