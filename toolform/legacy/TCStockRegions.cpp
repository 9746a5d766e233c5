#include "toolform/legacy/TCStockRegions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cutsolid/slgeometry.h"
#include "cutsolid/slrevolved.h"
#include "toolform/qxltcstock.h"

namespace tcstock {

namespace {

constexpr double kDeg = M_PI / 180.0;
constexpr int32_t kLine = 101;

// A point of the (radius, axial) half-plane.
struct P2 {
    double x, z;
};

bool Same(P2 a, P2 b) {
    return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.z - b.z) < 1e-9;
}

SLg2lseg Seg(P2 a, P2 b) {
    SLg2lseg s{};
    slG2BuildLSeg2Vrtx(&s, a.x, a.z, b.x, b.z);
    return s;
}

P2 Start(const tagRvlForms& f) {
    return {f.start.x, f.start.z};
}
P2 End(const tagRvlForms& f) {
    return {f.end.x, f.end.z};
}

// The crossing of two segments, if they cross.
bool Cross(P2 a0, P2 a1, P2 b0, P2 b1, P2& at) {
    const SLg2lseg a = Seg(a0, a1), b = Seg(b0, b1);
    SLg2sol sol{};
    // Mode 101: the crossing must lie within both segments' boxes.
    if (slG2SolLSegXLSeg(&a, &b, &sol, 101) != 0 || sol.n != 1) return false;
    at = {sol.x[0], sol.y[0]};
    return true;
}

// The closed frame: the last profile's box (start points) grown by 20, its inner edge never below the
// axis, as a list of corners in the order of the reversed rectangle.
std::vector<P2> Frame(const tagRvls& last) {
    double xmin = std::numeric_limits<double>::max(), xmax = -xmin, zmin = xmin, zmax = -xmin;
    for (const tagRvlForms* f = last.forms; f != nullptr; f = f->next) {
        xmin = std::min(xmin, f->start.x);
        xmax = std::max(xmax, f->start.x);
        zmin = std::min(zmin, f->start.z);
        zmax = std::max(zmax, f->start.z);
    }
    const double x0 = xmin > 0 ? std::max(xmin - 20, 0.0) : 0.0;
    // The rectangle (x0, zmin) -> (xmax, zmin) -> (xmax, zmax) -> (x0, zmax), walked backwards.
    return {{x0, zmin - 20}, {x0, zmax + 20}, {xmax + 20, zmax + 20}, {xmax + 20, zmin - 20}};
}

struct FrameHit {
    P2 p;
    size_t edge; // frame edge k runs from corner k to corner k+1
};

// The frame edges a line through p along dir meets, in edge order (a corner counted once).
std::vector<FrameHit> FrameHits(const std::vector<P2>& frame, P2 p, P2 dir) {
    const double far = 1e7;
    const P2 a{p.x - far * dir.x, p.z - far * dir.z}, b{p.x + far * dir.x, p.z + far * dir.z};
    std::vector<FrameHit> hits;
    for (size_t k = 0; k < frame.size(); ++k) {
        P2 at;
        if (!Cross(a, b, frame[k], frame[(k + 1) % frame.size()], at)) continue;
        if (std::none_of(hits.begin(), hits.end(), [&](const FrameHit& h) { return Same(h.p, at); }))
            hits.push_back({at, k});
    }
    return hits;
}

// Elements of the last profile that hold a point (2-D tolerance 0.001).
std::vector<const tagRvlForms*> Holders(const tagRvls& last, P2 p) {
    std::vector<const tagRvlForms*> out;
    for (const tagRvlForms* f = last.forms; f != nullptr; f = f->next) {
        const SLg2lseg s = Seg(Start(*f), End(*f));
        if (slG2IsVrtxOnLSeg(p.x, p.z, &s) == 1) out.push_back(f);
    }
    return out;
}

struct Connector {
    P2 from, to;
    size_t edge; // frame edge met (not used on the axis)
    bool onAxis;
};

// From p outwards to the frame, crossing no element of the last profile but the ones holding p: the
// element normal turned in 5-degree steps, each line tried towards both of its frame crossings.
bool Connect(const tagRvls& last, const std::vector<P2>& frame, P2 p,
             const std::vector<const tagRvlForms*>& holders, Connector& out) {
    const double nx = holders.front()->startNormal.x, nz = holders.front()->startNormal.z;
    for (int i = 0; i < 36; ++i) {
        const double t = i * 5 * kDeg;
        const P2 normal{nz * std::cos(t) - nx * std::sin(t), nz * std::sin(t) + nx * std::cos(t)};
        const std::vector<FrameHit> hits = FrameHits(frame, p, {-normal.z, normal.x});
        if (hits.size() != 2) continue;
        for (const FrameHit& h : hits) {
            bool clear = true;
            for (const tagRvlForms* f = last.forms; f != nullptr && clear; f = f->next) {
                if (std::find(holders.begin(), holders.end(), f) != holders.end()) continue;
                P2 at;
                clear = !Cross(p, h.p, Start(*f), End(*f), at);
            }
            if (clear) {
                out = {p, h.p, h.edge, false};
                return true;
            }
        }
    }
    return false;
}

void AddLine(tagRvlForms**& tail, P2 a, P2 b, int64_t attr) {
    if (Same(a, b)) return;
    tagRvlForms* f = slGetRvlFormHeap();
    if (f == nullptr) return;
    f->next = nullptr;
    f->start = {a.x, 0, a.z};
    f->end = {b.x, 0, b.z};
    f->startNormal = f->endNormal = {0, 0, 0};
    f->kind = kLine;
    f->attr = attr;
    *tail = f;
    tail = &f->next;
}

// The region of one run: the run, the end connector, the frame round to the start connector and that
// connector back; or, when the connectors cross, the run closed through the crossing.
tagRvls* Region(const std::vector<const tagRvlForms*>& run, const Connector& in, const Connector& out,
                const std::vector<P2>& frame) {
    tagRvls* region = slCreateRvl();
    if (region == nullptr) return nullptr;
    tagRvlForms** tail = &region->forms;
    for (size_t k = 0; k < run.size(); ++k)
        AddLine(tail, Start(*run[k]), k + 1 == run.size() ? out.from : End(*run[k]), run[k]->attr);
    P2 x;
    if (!in.onAxis && !out.onAxis && Cross(out.from, out.to, in.to, in.from, x)) {
        AddLine(tail, out.from, x, 0);
        AddLine(tail, x, in.from, 0);
    } else {
        AddLine(tail, out.from, out.to, 0);
        // Round the frame from where the end connector meets it to where the start connector does.
        const size_t n = frame.size();
        P2 at = out.to;
        size_t e = out.edge;
        for (size_t steps = 0; steps <= n; ++steps) {
            const P2 c0 = frame[e], c1 = frame[(e + 1) % n];
            const bool ahead = (in.to.x - at.x) * (c1.x - c0.x) + (in.to.z - at.z) * (c1.z - c0.z) >= -1e-12;
            if (e == in.edge && ahead) {
                AddLine(tail, at, in.to, 0);
                break;
            }
            AddLine(tail, at, c1, 0);
            at = c1;
            e = (e + 1) % n;
        }
        // The start connector back to the run; along the axis it closes of itself.
        if (!in.onAxis) AddLine(tail, in.to, in.from, 0);
    }
    slReverseRvl(region, RVL_NRM_KEEP);
    return region;
}

} // namespace

long BuildCutRegions(const tagRvls& main, const tagRvls& last, std::vector<tagRvls*>& regions) {
    const std::vector<P2> frame = Frame(last);
    const double tolerance = slG2GetTolerance();
    slG2SetTolerance(0.001);
    long rc = 0;
    for (const tagRvlForms* f = main.forms; f != nullptr && rc == 0;) {
        if (static_cast<int>(f->aux.value[kTCStockUpdateMark]) != 1) {
            f = f->next;
            continue;
        }
        std::vector<const tagRvlForms*> run{f};
        for (f = f->next; f != nullptr && f->aux.value[kTCStockUpdateMark] == 1.0; f = f->next)
            run.push_back(f);
        const P2 a = Start(*run.front()), b = End(*run.back());
        const auto ha = Holders(last, a), hb = Holders(last, b);
        if (ha.empty() || hb.empty()) {
            rc = -1;
            break;
        }
        // On the axis the connectors run along it to the frame's corners there: the start's from the
        // corner that ends edge 3, the end's to the corner that starts edge 1.
        Connector in{}, out{};
        if (a.x == 0)
            in = {a, frame[0], 3, true};
        else if (!Connect(last, frame, a, ha, in))
            rc = -1;
        if (b.x == 0)
            out = {b, frame[1], 1, true};
        else if (rc == 0 && !Connect(last, frame, b, hb, out))
            rc = -1;
        if (rc != 0) break;
        tagRvls* region = Region(run, in, out, frame);
        if (region == nullptr) {
            rc = -1;
            break;
        }
        regions.push_back(region);
    }
    slG2SetTolerance(tolerance);
    return rc;
}

} // namespace tcstock
