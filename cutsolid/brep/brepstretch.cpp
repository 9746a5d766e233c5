// Stretching a B-rep: the solid is cut open along a closed loop of its edges, the far side of the loop
// is detached and moved, and a band of two triangles per loop edge closes the gap. The tool-volume
// builder of the legacy stock API uses it to sweep a tool along a straight move.
#include "cutsolid/slbrep.h"

#include <cmath>
#include <new>
#include <vector>

#include "cutsolid/brep/brepinternal.h"

namespace {

bool InUse(uint16_t mark) {
    return (mark & 1) != 0;
}

// The loop as the caller hands it, checked before anything changes: every edge joins its entry's
// vertex to the next entry's, no vertex is met twice, and the far side (the facets reached from each
// edge's far facet without crossing the loop) never reaches a near facet.
struct LoopSides {
    std::vector<int32_t> farFacet; // per entry
    std::vector<char> isFar;       // per facet
    std::vector<char> isLoopEdge;  // per edge
    std::vector<int32_t> newOf;    // per vertex: the paired new vertex, -1 off the loop
};

bool ReadLoop(const tagBreps* b, long n, const bndrys* loop, LoopSides& s) {
    s.farFacet.assign(static_cast<size_t>(n), -1);
    s.isFar.assign(static_cast<size_t>(b->fcnt), 0);
    s.isLoopEdge.assign(static_cast<size_t>(b->wcnt), 0);
    s.newOf.assign(static_cast<size_t>(b->vcnt), -1);
    std::vector<int32_t> nearFacet(static_cast<size_t>(n), -1);
    for (long k = 0; k < n; ++k) {
        const int32_t e = loop[k].wel, v = loop[k].vrtx, w = loop[(k + 1) % n].vrtx;
        if (e < 0 || e >= b->wcnt || v < 0 || v >= b->vcnt || w < 0 || w >= b->vcnt) return false;
        const tagBrepWels& E = b->wtbl[e];
        int side;
        if (E.vrtx[0] == v && E.vrtx[1] == w)
            side = 0;
        else if (E.vrtx[1] == v && E.vrtx[0] == w)
            side = 1;
        else
            return false;
        if (s.isLoopEdge[static_cast<size_t>(e)] || s.newOf[static_cast<size_t>(v)] != -1) return false;
        s.isLoopEdge[static_cast<size_t>(e)] = 1;
        s.newOf[static_cast<size_t>(v)] = 0; // marked; numbered once the tables have grown
        s.farFacet[static_cast<size_t>(k)] = E.facet[side];
        nearFacet[static_cast<size_t>(k)] = E.facet[1 - side];
        if (E.facet[0] < 0 || E.facet[0] >= b->fcnt || E.facet[1] < 0 || E.facet[1] >= b->fcnt) return false;
    }
    std::vector<int32_t> wave(s.farFacet);
    for (int32_t f : wave)
        s.isFar[static_cast<size_t>(f)] = 1;
    while (!wave.empty()) {
        const int32_t f = wave.back();
        wave.pop_back();
        for (int32_t e : b->ftbl[f].wel) {
            if (e < 0 || e >= b->wcnt) return false;
            if (s.isLoopEdge[static_cast<size_t>(e)]) continue;
            const tagBrepWels& E = b->wtbl[e];
            const int32_t g = E.facet[0] == f ? E.facet[1] : E.facet[0];
            if (g < 0 || g >= b->fcnt || s.isFar[static_cast<size_t>(g)]) continue;
            s.isFar[static_cast<size_t>(g)] = 1;
            wave.push_back(g);
        }
    }
    for (int32_t f : nearFacet)
        if (s.isFar[static_cast<size_t>(f)]) return false;
    return true;
}

// Restores the three counts when a later table growth fails (the capacities may stay grown).
struct Counts {
    int32_t f, w, v, srcV;
    void Restore(tagBreps* dst, tagBreps* src) const {
        dst->fcnt = f, dst->wcnt = w, dst->vcnt = v;
        src->vcnt = srcV;
    }
};

// Every edge side is read again from the facets that run it: facet f runs wel[k] from vrtx[k] to
// vrtx[k + 1] and continues with wel[k + 1].
void RelinkEdges(tagBreps* b) {
    for (int32_t fi = 0; fi < b->fcnt; ++fi) {
        const tagBrepFacets& f = b->ftbl[fi];
        if (!InUse(f.mark)) continue;
        for (int k = 0; k < 3; ++k) {
            tagBrepWels& E = b->wtbl[f.wel[k]];
            const int32_t from = f.vrtx[k], to = f.vrtx[(k + 1) % 3];
            const int side = E.vrtx[0] == from && E.vrtx[1] == to ? 0 : (E.vrtx[1] == from && E.vrtx[0] == to ? 1 : -1);
            if (side < 0) continue; // left for the topology check to report
            E.facet[side] = fi;
            E.wel[side] = f.wel[(k + 1) % 3];
        }
    }
}

} // namespace

long brSTRETCH2obj(tagBreps* dst, tagBreps* src, qxpos vector, long n, bndrys* loop) {
    if (dst == nullptr || src == nullptr || loop == nullptr || n < 2 || src->vcnt != dst->vcnt) return -1;
    // A move without end would send the far side nowhere.
    if (!std::isfinite(vector.x) || !std::isfinite(vector.y) || !std::isfinite(vector.z)) return -1;
    LoopSides s;
    std::vector<char> reached;
    try {
        if (!ReadLoop(dst, n, loop, s)) return -1;
        reached.assign(static_cast<size_t>(dst->vcnt + n), 0);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    const Counts before{dst->fcnt, dst->wcnt, dst->vcnt, src->vcnt};
    const long v0 = brADDvrtx(dst, n);
    if (v0 < 0) return v0;
    if (src != dst) {
        const long sv = brADDvrtx(src, n);
        if (sv < 0) {
            before.Restore(dst, src);
            return sv;
        }
    }
    const long w0 = brADDwel(dst, 3 * n);
    const long f0 = w0 < 0 ? w0 : brADDfacet(dst, 2 * n);
    if (w0 < 0 || f0 < 0) {
        before.Restore(dst, src);
        return w0 < 0 ? w0 : f0;
    }

    // Step 1: numbering, and the new vertices at the source's position of their loop vertex.
    for (long k = 0; k < n; ++k) {
        bndrys& en = loop[k];
        en.newvrtx = static_cast<int32_t>(v0 + k);
        for (int j = 0; j < 3; ++j)
            en.newwel[j] = static_cast<int32_t>(w0 + 3 * k + j);
        en.newfacet[0] = static_cast<int32_t>(f0 + 2 * k);
        en.newfacet[1] = static_cast<int32_t>(f0 + 2 * k + 1);
        s.newOf[static_cast<size_t>(en.vrtx)] = en.newvrtx;
        tagBrepVrtxs nv{};
        nv.pos = src->vtbl[en.vrtx].pos;
        nv.mark = 1;
        dst->vtbl[en.newvrtx] = nv;
        if (src != dst) src->vtbl[en.newvrtx] = nv;
    }

    // Steps 3 and 4: the far side takes the new vertices in place of the loop's, and its facet along
    // each loop edge runs the edge's copy.
    auto moved = [&](int32_t v) { return v >= 0 && v < before.v && s.newOf[static_cast<size_t>(v)] >= 0 ? s.newOf[static_cast<size_t>(v)] : v; };
    for (int32_t fi = 0; fi < before.f; ++fi) {
        if (!s.isFar[static_cast<size_t>(fi)]) continue;
        for (int32_t& v : dst->ftbl[fi].vrtx)
            v = moved(v);
    }
    for (int32_t e = 0; e < before.w; ++e) {
        tagBrepWels& E = dst->wtbl[e];
        if (s.isLoopEdge[static_cast<size_t>(e)] || E.facet[0] < 0 || E.facet[0] >= before.f ||
            !s.isFar[static_cast<size_t>(E.facet[0])])
            continue;
        E.vrtx[0] = moved(E.vrtx[0]);
        E.vrtx[1] = moved(E.vrtx[1]);
    }

    // Step 2: the band. Entry k joins V and W (loop vertices) to P and Q (their new vertices).
    for (long k = 0; k < n; ++k) {
        const bndrys& en = loop[k];
        const bndrys& next = loop[(k + 1) % n];
        const int32_t V = en.vrtx, W = next.vrtx, P = en.newvrtx, Q = next.newvrtx;
        for (int32_t& e : dst->ftbl[s.farFacet[static_cast<size_t>(k)]].wel)
            if (e == en.wel) e = en.newwel[1];
        const int32_t ends[3][2] = {{V, P}, {P, Q}, {V, Q}};
        for (int j = 0; j < 3; ++j) {
            tagBrepWels w{};
            w.vrtx[0] = ends[j][0];
            w.vrtx[1] = ends[j][1];
            w.mark = 1;
            dst->wtbl[en.newwel[j]] = w;
        }
        tagBrepFacets a{}, c{};
        const int32_t av[3] = {V, Q, P}, aw[3] = {en.newwel[2], en.newwel[1], en.newwel[0]};
        const int32_t cv[3] = {V, W, Q}, cw[3] = {en.wel, next.newwel[0], en.newwel[2]};
        const tagNrm8s an[3] = {en.nrm8[1], next.nrm8[0], en.nrm8[1]};
        const tagNrm8s cn[3] = {en.nrm8[1], next.nrm8[0], next.nrm8[0]};
        for (int j = 0; j < 3; ++j) {
            a.vrtx[j] = av[j], a.wel[j] = aw[j], a.vnrm[j] = an[j];
            c.vrtx[j] = cv[j], c.wel[j] = cw[j], c.vnrm[j] = cn[j];
        }
        a.mark = c.mark = 1;
        dst->ftbl[en.newfacet[0]] = a;
        dst->ftbl[en.newfacet[1]] = c;
    }
    RelinkEdges(dst);

    // Step 5: everything reached from the new vertices without passing a loop vertex moves. On a sound
    // solid that is every vertex of the far side, which after steps 3 and 4 no longer holds a loop vertex.
    for (long k = 0; k < n; ++k)
        reached[static_cast<size_t>(loop[k].newvrtx)] = 1;
    for (int32_t fi = 0; fi < before.f; ++fi)
        if (s.isFar[static_cast<size_t>(fi)])
            for (int32_t v : dst->ftbl[fi].vrtx)
                reached[static_cast<size_t>(v)] = 1;
    for (int32_t v = 0; v < dst->vcnt; ++v) {
        if (!reached[static_cast<size_t>(v)]) continue;
        const qxpos p = src->vtbl[v].pos;
        dst->vtbl[v].pos = {p.x + vector.x, p.y + vector.y, p.z + vector.z};
    }
    return 0;
}
