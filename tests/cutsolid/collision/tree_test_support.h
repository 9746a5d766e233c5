// Meshes and sets for the tree tests.
#pragma once

#include "cutsolid/slcollision.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"

#include <array>
#include <random>
#include <vector>

namespace treetest {

using Triangle = std::array<qxpos, 3>;

inline qxpos P(double x, double y, double z) {
    return qxpos{x, y, z};
}

// The 12 triangles of an axis-aligned box, wound outwards.
inline std::vector<Triangle> BoxTriangles(qxpos lo, qxpos hi) {
    // Corners 0 to 3 run counterclockwise, seen from +z, around the lo.z face; corners 4 to 7
    // repeat that ring at hi.z, so c[i + 4] lies straight above c[i].
    const qxpos c[8] = {P(lo.x, lo.y, lo.z), P(hi.x, lo.y, lo.z), P(hi.x, hi.y, lo.z), P(lo.x, hi.y, lo.z),
                        P(lo.x, lo.y, hi.z), P(hi.x, lo.y, hi.z), P(hi.x, hi.y, hi.z), P(lo.x, hi.y, hi.z)};
    // The corner order gives outward faces only while lo is below hi on each axis; swapping one
    // pair of bounds would mirror the box and turn its faces inwards.
    const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}};
    std::vector<Triangle> out;
    for (const auto& q : quads) {
        out.push_back({c[q[0]], c[q[1]], c[q[2]]});
        out.push_back({c[q[0]], c[q[2]], c[q[3]]});
    }
    return out;
}

// Triangle i of the input becomes triangle i of the set. The normals are all +z, whatever way a
// triangle faces, so only the positions mean something. The caller releases the set with
// slDestroyFacets.
inline tagfacets* MakeSet(const std::vector<Triangle>& tris) {
    tagfacets* set = slCreateFacets(static_cast<long>(tris.size()));
    qxpos n = P(0, 0, 1);
    for (size_t i = 0; i < tris.size(); ++i) {
        Triangle t = tris[i];
        slInputFposFacets(set, static_cast<long>(i), &t[0], &t[1], &t[2], &n, &n, &n, 1, 0);
    }
    return set;
}

// Polygons are added at the head of the mesh's list, so walking the list meets the input triangles
// in reverse order.
inline SLfacet* MakeMesh(const std::vector<Triangle>& tris) {
    SLfacet* mesh = slCreateFacet();
    qxpos n = P(0, 0, 1);
    for (const Triangle& t : tris) {
        Triangle v = t;
        slAddFacet(mesh, v.data(), &n, 3, 1, 0);
    }
    return mesh;
}

// Random small triangles scattered in a cube of the given size.
inline std::vector<Triangle> RandomTriangles(std::mt19937& gen, int n, double size, double triSize) {
    // Offsets reach triSize either way on each axis, so vertices can lie outside the cube by that
    // much: size 10 and triSize 1 give coordinates from -1 to 11.
    std::uniform_real_distribution<double> pos(0, size), off(-triSize, triSize);
    std::vector<Triangle> out;
    for (int i = 0; i < n; ++i) {
        const qxpos c = P(pos(gen), pos(gen), pos(gen));
        Triangle t;
        for (qxpos& v : t)
            v = P(c.x + off(gen), c.y + off(gen), c.z + off(gen));
        out.push_back(t);
    }
    return out;
}

inline tagSLm4x4s Placement(double angleZ, double angleX, qxpos move) {
    tagSLm4x4s rz, rx, t;
    slM4x4pRotZ(&rz, angleZ);
    slM4x4pRotX(&rx, angleX);
    slM4x4pTransn(&t, move.x, move.y, move.z);
    return slM4x4Concate(slM4x4Concate(rz, rx), t);
}

inline tagSLm4x4s Identity() {
    tagSLm4x4s m;
    slM4x4pReset(&m);
    return m;
}

} // namespace treetest
