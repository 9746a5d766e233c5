// Intersection search of the boolean: every edge of one part that pierces a facet of the other gives one
// vertex of the intersection curve, and each source and destination facet pair that meets gives one
// segment between two of them. Any contact that is not a clean piercing (an edge end on a facet, an edge
// in a facet's plane, a piercing on a facet's boundary) is refused, so the curve found always closes.
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "cutsolid/brep/brepboolean.h"
#include "cutsolid/brep/brepinternal.h"

using namespace cutsolid::brep;

namespace {

struct Box {
    qxpos lo, hi;
};

Box BoxOf(const qxpos* p, int n) {
    Box b{p[0], p[0]};
    for (int i = 1; i < n; ++i) {
        b.lo = {std::fmin(b.lo.x, p[i].x), std::fmin(b.lo.y, p[i].y), std::fmin(b.lo.z, p[i].z)};
        b.hi = {std::fmax(b.hi.x, p[i].x), std::fmax(b.hi.y, p[i].y), std::fmax(b.hi.z, p[i].z)};
    }
    return b;
}

bool Overlap(const Box& a, const Box& b, double t) {
    return a.lo.x <= b.hi.x + t && b.lo.x <= a.hi.x + t && a.lo.y <= b.hi.y + t && b.lo.y <= a.hi.y + t &&
           a.lo.z <= b.hi.z + t && b.lo.z <= a.hi.z + t;
}

bool InCommon(const Box& b, const tagMinMax3& c) {
    return b.lo.x <= c.xmax && b.hi.x >= c.xmin && b.lo.y <= c.ymax && b.hi.y >= c.ymin && b.lo.z <= c.zmax &&
           b.hi.z >= c.zmin;
}

struct FacetGeom {
    int32_t index;
    qxpos corner[3];
    qxpos nrm; // unit
    Box box;
};

struct EdgeGeom {
    int32_t index;
    qxpos end[2];
    Box box;
};

// Smallest signed distance of p (in the facet's plane) from the facet's sides, positive inside.
double InsideDistance(const FacetGeom& f, const qxpos& p) {
    double least = INFINITY;
    for (int k = 0; k < 3; ++k) {
        const qxpos& u = f.corner[k];
        const qxpos side = Sub(f.corner[(k + 1) % 3], u);
        const double len = std::sqrt(Dot(side, side));
        least = std::fmin(least, Dot(Cross(side, Sub(p, u)), f.nrm) / len);
    }
    return least;
}

enum class Contact { None, Pierce, Degenerate };

Contact Test(const EdgeGeom& e, const FacetGeom& f, double tol, qxpos& at) {
    const double d0 = Dot(f.nrm, Sub(e.end[0], f.corner[0]));
    const double d1 = Dot(f.nrm, Sub(e.end[1], f.corner[0]));
    const bool near0 = std::fabs(d0) <= tol, near1 = std::fabs(d1) <= tol;
    if (!near0 && !near1) {
        if ((d0 > 0) == (d1 > 0)) return Contact::None;
        const double t = d0 / (d0 - d1);
        const qxpos d = Sub(e.end[1], e.end[0]);
        at = {e.end[0].x + t * d.x, e.end[0].y + t * d.y, e.end[0].z + t * d.z};
        const double inside = InsideDistance(f, at);
        if (inside < -tol) return Contact::None;
        return inside > tol ? Contact::Pierce : Contact::Degenerate;
    }
    // An edge lying in the facet's plane near the facet is a contact of faces.
    if (near0 && near1) return Contact::Degenerate;
    return InsideDistance(f, near0 ? e.end[0] : e.end[1]) >= -tol ? Contact::Degenerate : Contact::None;
}

std::vector<FacetGeom> Facets(const tagBreps* b, int32_t from, int32_t to, const tagMinMax3& common) {
    std::vector<FacetGeom> out;
    for (int32_t k = from; k < to; ++k) {
        const tagBrepFacets& f = b->ftbl[k];
        if ((f.mark & 1) == 0) continue;
        FacetGeom g{};
        g.index = k;
        for (int i = 0; i < 3; ++i)
            g.corner[i] = b->vtbl[f.vrtx[i]].pos;
        g.box = BoxOf(g.corner, 3);
        if (!InCommon(g.box, common)) continue;
        const qxpos n = Cross(Sub(g.corner[1], g.corner[0]), Sub(g.corner[2], g.corner[0]));
        const double l = std::sqrt(Dot(n, n));
        if (!(l > 0)) continue; // a facet without area meets nothing
        g.nrm = {n.x / l, n.y / l, n.z / l};
        out.push_back(g);
    }
    return out;
}

std::vector<EdgeGeom> Edges(const tagBreps* b, int32_t from, int32_t to, const tagMinMax3& common) {
    std::vector<EdgeGeom> out;
    for (int32_t k = from; k < to; ++k) {
        const tagBrepWels& w = b->wtbl[k];
        if ((w.mark & 1) == 0) continue;
        EdgeGeom g{};
        g.index = k;
        g.end[0] = b->vtbl[w.vrtx[0]].pos;
        g.end[1] = b->vtbl[w.vrtx[1]].pos;
        g.box = BoxOf(g.end, 2);
        if (InCommon(g.box, common)) out.push_back(g);
    }
    return out;
}

// Pierces of the edges of one part into the facets of the other.
long Search(const std::vector<EdgeGeom>& edges, const std::vector<FacetGeom>& facets, double tol,
            std::vector<Pierce>& out) {
    for (const EdgeGeom& e : edges)
        for (const FacetGeom& f : facets) {
            if (!Overlap(e.box, f.box, tol)) continue;
            qxpos at{};
            const Contact c = Test(e, f, tol, at);
            if (c == Contact::Degenerate) return kLoopNotClosed;
            if (c == Contact::Pierce) out.push_back({e.index, f.index, at});
        }
    return 0;
}

uint64_t PairKey(int32_t src, int32_t dst) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(dst)) << 32) | static_cast<uint32_t>(src);
}

} // namespace

long cutsolid::brep::FindCrossings(const tagBreps* b, const BRBbindbrep& bind, const tagMinMax3& common,
                                   double tol, Crossings& out) {
    out = {};
    const std::vector<FacetGeom> srcFacets = Facets(b, 0, bind.fcnt, common);
    const std::vector<FacetGeom> dstFacets = Facets(b, bind.fcnt, b->fcnt, common);
    const std::vector<EdgeGeom> srcEdges = Edges(b, 0, bind.wcnt, common);
    const std::vector<EdgeGeom> dstEdges = Edges(b, bind.wcnt, b->wcnt, common);
    if (const long rc = Search(dstEdges, srcFacets, tol, out.pierces)) return rc;
    if (const long rc = Search(srcEdges, dstFacets, tol, out.pierces)) return rc;

    // Every facet pair that meets holds exactly two pierces: the ends of its segment.
    struct Ends {
        int32_t n = 0;
        int32_t id[2] = {-1, -1};
    };
    std::unordered_map<uint64_t, Ends> pairs;
    const int32_t base = b->vcnt;
    for (size_t k = 0; k < out.pierces.size(); ++k) {
        const Pierce& p = out.pierces[k];
        const tagBrepWels& w = b->wtbl[p.wel];
        if (w.facet[0] == w.facet[1]) return kLoopNotClosed;
        const bool srcEdge = p.wel < bind.wcnt;
        for (int s = 0; s < 2; ++s) {
            const uint64_t key = srcEdge ? PairKey(w.facet[s], p.facet) : PairKey(p.facet, w.facet[s]);
            Ends& e = pairs[key];
            if (e.n == 2) return kLoopNotClosed;
            e.id[e.n++] = base + static_cast<int32_t>(k);
        }
    }
    out.segments.reserve(pairs.size());
    for (const auto& [key, e] : pairs) {
        if (e.n != 2) return kLoopNotClosed;
        const qxpos d = Sub(out.pierces[e.id[0] - base].pos, out.pierces[e.id[1] - base].pos);
        if (std::sqrt(Dot(d, d)) <= CoincidentDistance(tol)) return kLoopNotClosed;
        out.segments.push_back(
            {e.id[0], e.id[1], static_cast<int32_t>(key & 0xffffffffu), static_cast<int32_t>(key >> 32)});
    }
    return 0;
}
