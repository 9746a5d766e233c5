// Shared checkers for facet-mesh tests: closedness, orientation, counts and simple solids.
#pragma once

#include <array>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "cutsolid/slfacets.h"

namespace meshcheck {

struct Tri {
    qxpos v[3];
    qxpos n[3];
    int colour;
};

inline std::vector<Tri> Triangles(const SLfacet* mesh) {
    std::vector<Tri> out;
    for (const tagfacetlist* p = mesh->head; p != nullptr; p = p->next) {
        Tri t{};
        for (int k = 0; k < 3 && k < p->count; ++k) {
            t.v[k] = p->vtx[k];
            t.n[k] = qxpos{p->pack[k].nx / 127.0, p->pack[k].ny / 127.0, p->pack[k].nz / 127.0};
        }
        t.colour = p->pack[0].color;
        out.push_back(t);
    }
    return out;
}

inline std::vector<Tri> Triangles(const tagfacets* set) {
    std::vector<Tri> out;
    if (set == nullptr) return out;
    for (int i = 0; i < set->triCount; ++i) {
        const int p = set->order[i];
        const double* v = set->vtxBlocks[p / 10000] + 9 * (p % 10000);
        const float* n = set->nrmBlocks[p / 10000] + 9 * (p % 10000);
        Tri t{};
        for (int k = 0; k < 3; ++k) {
            t.v[k] = qxpos{v[3 * k], v[3 * k + 1], v[3 * k + 2]};
            t.n[k] = qxpos{n[3 * k], n[3 * k + 1], n[3 * k + 2]};
        }
        t.colour = set->colors[p];
        out.push_back(t);
    }
    return out;
}

using Key = std::tuple<long long, long long, long long>;
// Corners closer than 1/scale weld into one.
inline Key KeyOf(const qxpos& p, double scale = 1e6) {
    return Key{std::llround(p.x * scale), std::llround(p.y * scale), std::llround(p.z * scale)};
}

// Closed and consistently oriented: every directed edge is met exactly once by its reverse. Triangles with
// two equal corners (apexes, poles) are ignored.
inline bool IsClosed(const std::vector<Tri>& tris, double scale = 1e6) {
    std::map<std::pair<Key, Key>, int> edges;
    for (const Tri& t : tris) {
        const Key k0 = KeyOf(t.v[0], scale), k1 = KeyOf(t.v[1], scale), k2 = KeyOf(t.v[2], scale);
        if (k0 == k1 || k1 == k2 || k0 == k2) continue;
        for (int k = 0; k < 3; ++k)
            ++edges[{KeyOf(t.v[k], scale), KeyOf(t.v[(k + 1) % 3], scale)}];
    }
    for (const auto& [e, n] : edges) {
        auto it = edges.find({e.second, e.first});
        if (n != 1 || it == edges.end() || it->second != 1) return false;
    }
    return !edges.empty();
}

inline qxpos Cross(const qxpos& a, const qxpos& b) {
    return qxpos{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline qxpos Sub(const qxpos& a, const qxpos& b) {
    return qxpos{a.x - b.x, a.y - b.y, a.z - b.z};
}
inline double Dot(const qxpos& a, const qxpos& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Number of non-degenerate triangles whose winding disagrees with their stored vertex normals.
inline int WindingAgainstNormals(const std::vector<Tri>& tris) {
    int bad = 0;
    for (const Tri& t : tris) {
        const qxpos g = Cross(Sub(t.v[1], t.v[0]), Sub(t.v[2], t.v[0]));
        if (std::sqrt(Dot(g, g)) < 1e-12) continue;
        const qxpos n{t.n[0].x + t.n[1].x + t.n[2].x, t.n[0].y + t.n[1].y + t.n[2].y,
                      t.n[0].z + t.n[1].z + t.n[2].z};
        if (Dot(g, n) <= 0) ++bad;
    }
    return bad;
}

// Enclosed volume by signed tetrahedra (positive for counterclockwise-from-outside winding).
inline double SignedVolume(const std::vector<Tri>& tris) {
    double v = 0;
    for (const Tri& t : tris)
        v += Dot(t.v[0], Cross(t.v[1], t.v[2])) / 6.0;
    return v;
}

// The 12 outward triangles of the box [lo, hi], counterclockwise from outside.
inline std::vector<std::array<qxpos, 3>> BoxTriangles(qxpos lo, qxpos hi) {
    auto P = [&](int i, int j, int k) { return qxpos{i ? hi.x : lo.x, j ? hi.y : lo.y, k ? hi.z : lo.z}; };
    const int quads[6][4][3] = {
        {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
        {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}},
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}, {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}};
    std::vector<std::array<qxpos, 3>> out;
    for (const auto& q : quads) {
        qxpos c[4];
        for (int k = 0; k < 4; ++k)
            c[k] = P(q[k][0], q[k][1], q[k][2]);
        out.push_back({c[0], c[1], c[2]});
        out.push_back({c[0], c[2], c[3]});
    }
    return out;
}

inline qxpos UnitNormal(const std::array<qxpos, 3>& t) {
    qxpos g = Cross(Sub(t[1], t[0]), Sub(t[2], t[0]));
    const double l = std::sqrt(Dot(g, g));
    return qxpos{g.x / l, g.y / l, g.z / l};
}

// Adds the box's triangles to a mesh; reversed turns every triangle around.
inline void AddBox(SLfacet* mesh, qxpos lo, qxpos hi, bool reversed = false, long colour = 1) {
    for (auto t : BoxTriangles(lo, hi)) {
        if (reversed) std::swap(t[1], t[2]);
        qxpos n = UnitNormal(t);
        slAddFacet(mesh, t.data(), &n, 3, colour, 0);
    }
}

} // namespace meshcheck
