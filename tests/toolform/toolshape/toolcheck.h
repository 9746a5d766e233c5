// Shared helpers of the tool-shape tests: tool definitions, mesh closedness and the 36-gon volume.
#pragma once

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "cutsolid/slfacets.h"
#include "toolform/toolform.h"

namespace toolcheck {

inline tagToolList MakeTool(int type, double D, double L, double E) {
    tagToolList tool;
    tool.kind = L'T';
    tool.number = 1;
    tool.type = type;
    tool.diameter = D;
    tool.length = L;
    tool.edgelength = E;
    tool.shankdia = D;
    tool.cutcolor = 136;
    return tool;
}

inline tagHolderList MakeStdHolder(int id, double D, double L) {
    tagHolderList h{};
    h.id = id;
    h.type = kHolderStd;
    h.paramCount = 2;
    h.params[0] = D;
    h.params[1] = L;
    return h;
}

struct Tri {
    qxpos v[3];
    qxpos n[3];
    int attr;
};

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
        t.attr = set->colors[p];
        out.push_back(t);
    }
    return out;
}

using Key = std::tuple<long long, long long, long long>;
inline Key KeyOf(const qxpos& p) {
    return Key{std::llround(p.x * 1e7), std::llround(p.y * 1e7), std::llround(p.z * 1e7)};
}

// Closed and consistently oriented: every welded directed edge meets its reverse exactly once.
// Triangles with two welded corners (the fan at an axis point) are left out.
inline bool IsClosed(const std::vector<Tri>& tris) {
    std::map<std::pair<Key, Key>, int> edges;
    for (const Tri& t : tris) {
        const Key k0 = KeyOf(t.v[0]), k1 = KeyOf(t.v[1]), k2 = KeyOf(t.v[2]);
        if (k0 == k1 || k1 == k2 || k0 == k2) continue;
        for (int k = 0; k < 3; ++k)
            ++edges[{KeyOf(t.v[k]), KeyOf(t.v[(k + 1) % 3])}];
    }
    for (const auto& [e, n] : edges) {
        auto it = edges.find({e.second, e.first});
        if (n != 1 || it == edges.end() || it->second != 1) return false;
    }
    return !edges.empty();
}

inline double Volume(const std::vector<Tri>& tris) {
    double v = 0;
    for (const Tri& t : tris) {
        const qxpos& a = t.v[0];
        const qxpos& b = t.v[1];
        const qxpos& c = t.v[2];
        v += (a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x)) /
             6;
    }
    return v;
}

// Triangles whose winding disagrees with the mean of their corner normals (outward check).
inline int Inward(const std::vector<Tri>& tris) {
    int bad = 0;
    for (const Tri& t : tris) {
        const qxpos u{t.v[1].x - t.v[0].x, t.v[1].y - t.v[0].y, t.v[1].z - t.v[0].z};
        const qxpos w{t.v[2].x - t.v[0].x, t.v[2].y - t.v[0].y, t.v[2].z - t.v[0].z};
        const qxpos g{u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x};
        const double len = std::sqrt(g.x * g.x + g.y * g.y + g.z * g.z);
        if (len < 1e-9) continue;
        const qxpos n{t.n[0].x + t.n[1].x + t.n[2].x, t.n[0].y + t.n[1].y + t.n[2].y,
                      t.n[0].z + t.n[1].z + t.n[2].z};
        if (g.x * n.x + g.y * n.y + g.z * n.z < 0) ++bad;
    }
    return bad;
}

// Volume of the 36-gon revolution of the rings a .. b (section-0 radius and height of each ring).
inline double RingVolume(const tagToolShape& s, int a, int b) {
    const double k = 18 * std::sin(10 * 3.14159265358979323846 / 180) / 3;
    double v = 0;
    for (int i = a; i < b; ++i) {
        const double r1 = s.ringxy[i][0], r2 = s.ringxy[i + 1][0];
        v += k * (s.ringz[i + 1] - s.ringz[i]) * (r1 * r1 + r1 * r2 + r2 * r2);
    }
    return v;
}

} // namespace toolcheck
