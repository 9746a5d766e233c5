// The cut and selection of the boolean: every facet that the intersection curve crosses is
// re-triangulated along it; the pieces of each part, joined across the edges that are not on the curve,
// form regions that lie wholly inside or outside the other part. A region that borders the curve takes its
// side from the other part's facet there, any other region from the ray test. The kept pieces (the
// destination's turned inside out for a difference) are stitched into a new solid.
#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cutsolid/brep/brepboolean.h"
#include "cutsolid/brep/brepconvert.h"
#include "cutsolid/brep/brepinternal.h"

using namespace cutsolid::brep;

namespace {

constexpr double kSliverTolerance = 1e-8;

struct Piece {
    std::array<int32_t, 3> v;
    int32_t parent;
    bool cut = false; // a piece of a re-triangulated facet
};

uint64_t EdgeKey(int32_t a, int32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

int32_t Root(std::vector<int32_t>& parent, int32_t i) {
    while (parent[i] != i)
        i = parent[i] = parent[parent[i]];
    return i;
}

qxpos UnitNormal(const std::vector<qxpos>& pos, const tagBrepFacets& f) {
    const qxpos n = Cross(Sub(pos[f.vrtx[1]], pos[f.vrtx[0]]), Sub(pos[f.vrtx[2]], pos[f.vrtx[0]]));
    const double l = std::sqrt(Dot(n, n));
    return l > 0 ? qxpos{n.x / l, n.y / l, n.z / l} : qxpos{0, 0, 0};
}

signed char Pack(double v) {
    return static_cast<signed char>(std::lround(std::clamp(v, -1.0, 1.0) * 127.0));
}

struct Work {
    const tagBreps* b;
    const BRBbindbrep& bind;
    std::vector<qxpos> pos;
    std::vector<Piece> pieces;
    std::unordered_map<uint64_t, std::pair<int32_t, int32_t>> curve; // edge -> (source, destination) facet
};

long CutFacets(Work& w, const Crossings& cr, double tol) {
    const tagBreps* b = w.b;
    std::unordered_map<int32_t, FacetCut> cuts;
    const int32_t base = b->vcnt;
    for (size_t k = 0; k < cr.pierces.size(); ++k) {
        const Pierce& p = cr.pierces[k];
        const int32_t id = base + static_cast<int32_t>(k);
        cuts[p.facet].inner.push_back(id);
        const tagBrepWels& e = b->wtbl[p.wel];
        for (int s = 0; s < 2; ++s) {
            const tagBrepFacets& g = b->ftbl[e.facet[s]];
            int j = 0;
            while (j < 3 && g.wel[j] != p.wel)
                ++j;
            if (j == 3) return kLoopNotClosed;
            cuts[e.facet[s]].side[j].push_back(id);
        }
    }
    for (const CrossSegment& s : cr.segments) {
        cuts[s.src].segments.push_back({s.a, s.b});
        cuts[s.dst].segments.push_back({s.a, s.b});
        w.curve[EdgeKey(s.a, s.b)] = {s.src, s.dst};
    }
    std::vector<std::array<int32_t, 3>> triangles;
    for (int32_t k = 0; k < b->fcnt; ++k) {
        const tagBrepFacets& f = b->ftbl[k];
        if ((f.mark & 1) == 0) continue;
        const auto it = cuts.find(k);
        if (it == cuts.end()) {
            w.pieces.push_back({{f.vrtx[0], f.vrtx[1], f.vrtx[2]}, k});
            continue;
        }
        triangles.clear();
        if (const long rc = RetriangulateFacet(b, k, it->second, w.pos, tol, triangles)) return rc;
        for (const auto& t : triangles)
            w.pieces.push_back({t, k, true});
    }
    return 0;
}

// Inside (true) or outside the other part for every piece.
long Classify(Work& w, std::vector<char>& inside) {
    const size_t n = w.pieces.size();
    std::vector<int32_t> parent(n);
    std::iota(parent.begin(), parent.end(), 0);
    std::unordered_map<uint64_t, std::vector<int32_t>> byEdge;
    for (size_t i = 0; i < n; ++i)
        for (int k = 0; k < 3; ++k)
            byEdge[EdgeKey(w.pieces[i].v[k], w.pieces[i].v[(k + 1) % 3])].push_back(static_cast<int32_t>(i));
    auto source = [&](int32_t piece) { return w.pieces[piece].parent < w.bind.fcnt; };
    for (const auto& [key, list] : byEdge) {
        if (w.curve.count(key)) continue;
        for (size_t a = 1; a < list.size(); ++a)
            if (source(list[a]) == source(list[0])) parent[Root(parent, list[a])] = Root(parent, list[0]);
    }
    // The strongest vote of each region: the third corner of a piece on the curve lies on the inner or
    // outer side of the other part's facet there.
    std::vector<double> vote(n, 0.0);
    for (size_t i = 0; i < n; ++i) {
        const Piece& p = w.pieces[i];
        for (int k = 0; k < 3; ++k) {
            const int32_t u = p.v[k], v = p.v[(k + 1) % 3], t = p.v[(k + 2) % 3];
            const auto it = w.curve.find(EdgeKey(u, v));
            if (it == w.curve.end()) continue;
            const int32_t other = source(static_cast<int32_t>(i)) ? it->second.second : it->second.first;
            const qxpos d = Sub(w.pos[t], w.pos[u]);
            const double l = std::sqrt(Dot(d, d));
            if (!(l > 0)) continue;
            const double s = -Dot(d, UnitNormal(w.pos, w.b->ftbl[other])) / l; // > 0 inside
            double& r = vote[Root(parent, static_cast<int32_t>(i))];
            if (std::fabs(s) > 1e-6 && r * s < 0 && std::fabs(r) > 1e-6) return kLoopNotClosed;
            if (std::fabs(s) > std::fabs(r)) r = s;
        }
    }
    inside.assign(n, 0);
    std::vector<char> decided(n, 0);
    for (size_t i = 0; i < n; ++i) {
        const int32_t r = Root(parent, static_cast<int32_t>(i));
        if (!decided[r]) {
            if (vote[r] != 0.0) {
                inside[r] = vote[r] > 0;
            } else {
                const Piece& p = w.pieces[i];
                const qxpos c{(w.pos[p.v[0]].x + w.pos[p.v[1]].x + w.pos[p.v[2]].x) / 3,
                              (w.pos[p.v[0]].y + w.pos[p.v[1]].y + w.pos[p.v[2]].y) / 3,
                              (w.pos[p.v[0]].z + w.pos[p.v[1]].z + w.pos[p.v[2]].z) / 3};
                inside[r] = source(static_cast<int32_t>(i)) ? PointInFacets(w.b, w.bind.fcnt, w.b->fcnt, c)
                                                            : PointInFacets(w.b, 0, w.bind.fcnt, c);
            }
            decided[r] = 1;
        }
        inside[i] = inside[r];
    }
    return 0;
}

// The kept pieces as new tables: vertices renumbered, facets taking their parent's attributes and the
// packed normals of the corners they share with it.
long Assemble(const Work& w, const std::vector<char>& inside, long operation, BrepAttempt& a) {
    const tagBreps* b = w.b;
    std::vector<int32_t> newIndex(w.pos.size(), -1);
    std::vector<char> fresh;
    for (size_t i = 0; i < w.pieces.size(); ++i) {
        const Piece& p = w.pieces[i];
        const bool src = p.parent < w.bind.fcnt;
        const bool keepInside = operation == 3 || (operation == 2 && !src);
        if ((inside[i] != 0) != keepInside) continue;
        const tagBrepFacets& parent = b->ftbl[p.parent];
        tagBrepFacets f = parent;
        f.stat = 0;
        f.mark = 1;
        const qxpos n = UnitNormal(w.pos, parent);
        for (int k = 0; k < 3; ++k) {
            int corner = 0;
            while (corner < 3 && parent.vrtx[corner] != p.v[k])
                ++corner;
            if (corner < 3) {
                f.vnrm[k] = parent.vnrm[corner];
            } else {
                f.vnrm[k] = {Pack(n.x), Pack(n.y), Pack(n.z), 0};
            }
            f.vnrm[k].w = parent.vnrm[k].w;
            int32_t& v = newIndex[p.v[k]];
            if (v < 0) {
                v = static_cast<int32_t>(a.vrtxs.size());
                tagBrepVrtxs r{};
                if (p.v[k] < b->vcnt) r = b->vtbl[p.v[k]];
                r.pos = w.pos[p.v[k]];
                r.stat = 0;
                r.mark = 1;
                a.vrtxs.push_back(r);
            }
            f.vrtx[k] = v;
        }
        if (operation == 2 && !src) {
            // The destination's surface bounds the difference from the other side.
            std::swap(f.vrtx[1], f.vrtx[2]);
            std::swap(f.vnrm[1], f.vnrm[2]);
            for (tagNrm8s& m : f.vnrm)
                m = {static_cast<signed char>(-m.x), static_cast<signed char>(-m.y),
                     static_cast<signed char>(-m.z), m.w};
        }
        a.facets.push_back(f);
        fresh.push_back(p.cut ? 1 : 0);
    }
    CollapseSlivers(a, fresh, kSliverTolerance);
    BuildEdges(a);
    return PairEdges(a) != 0 ? kCutFailed : 0;
}

} // namespace

long cutsolid::brep::CombineBound(BRBbindbrep& bind, const Crossings& cr, long operation, double tol) {
    tagBreps* b = bind.brep;
    Work w{b, bind, {}, {}, {}};
    w.pos.reserve(static_cast<size_t>(b->vcnt) + cr.pierces.size());
    for (int32_t i = 0; i < b->vcnt; ++i)
        w.pos.push_back(b->vtbl[i].pos);
    for (const Pierce& p : cr.pierces)
        w.pos.push_back(p.pos);
    if (const long rc = CutFacets(w, cr, tol)) return rc;
    std::vector<char> inside;
    if (const long rc = Classify(w, inside)) return rc;
    BrepAttempt a;
    if (const long rc = Assemble(w, inside, operation, a)) return rc;
    tagBreps* result = slCreateBrep();
    if (!result) return -6;
    long rc = StoreAttempt(result, a);
    if (rc == 0 && brCHECKtopology(result) != nullptr) rc = kCutFailed;
    if (rc == 0) {
        std::swap(b->ftbl, result->ftbl);
        std::swap(b->wtbl, result->wtbl);
        std::swap(b->vtbl, result->vtbl);
        b->fcnt = result->fcnt, b->wcnt = result->wcnt, b->vcnt = result->vcnt;
        b->fsize = result->fsize, b->wsize = result->wsize, b->vsize = result->vsize;
        brSetMinMax(b);
        brSetFacetPlaneUnitNrm(b);
    }
    slDestroyBrep(result); // frees the bound tables on success, the unused result otherwise
    return rc == -202 ? kCutFailed : rc;
}
