// Shared helpers of the tool-shape tests: tool definitions, mesh closedness and the 36-gon volume.
#pragma once

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "cutsolid/facets/meshcheck.h"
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

// Corners weld at 1e-6, well below the smallest gap a tool solid keeps (the 1e-5 ring lift).
using meshcheck::IsClosed;
using meshcheck::Key;
using meshcheck::KeyOf;
using meshcheck::Tri;
using meshcheck::Triangles;

inline double Volume(const std::vector<Tri>& tris) {
    return meshcheck::SignedVolume(tris);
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
