// Small meshes and shared checkers for the B-rep tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <initializer_list>
#include <tuple>
#include <vector>

#include "cutsolid/slbrep.h"
#include "cutsolid/slfacets.h"

namespace breptest {

// Owns a mesh or a solid for one test.
struct Mesh {
    SLfacet* m = slCreateFacet();
    ~Mesh() { slDestroyFacet(m); }
    SLfacet* operator->() const { return m; }
    operator SLfacet*() const { return m; }
};

struct Solid {
    tagBreps* b = slCreateBrep();
    ~Solid() { slDestroyBrep(b); }
    tagBreps* operator->() const { return b; }
    operator tagBreps*() const { return b; }
};

inline qxpos Sub(qxpos a, qxpos b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline double Dot(qxpos a, qxpos b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline double Dist(qxpos a, qxpos b) {
    return std::sqrt(Dot(Sub(a, b), Sub(a, b)));
}
inline qxpos Cross(qxpos a, qxpos b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Adds triangle (a, b, c) with its own flat normal ((b - a) x (c - a), or `normal` when given).
inline void AddTriangle(SLfacet* m, qxpos a, qxpos b, qxpos c, long colour = 3,
                        const qxpos* normal = nullptr) {
    qxpos n = normal ? *normal : Cross(Sub(b, a), Sub(c, a));
    const double l = std::sqrt(Dot(n, n));
    n = {n.x / l, n.y / l, n.z / l};
    qxpos v[3] = {a, b, c};
    ASSERT_EQ(slAddFacet(m, v, &n, 3, colour, 0), 0);
}

// The twelve triangles of the axis-aligned box [lo, hi], outward.
inline void AddBox(SLfacet* m, qxpos lo, qxpos hi, long colour = 3) {
    const qxpos p[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                        {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}};
    for (const auto& q : quads) {
        AddTriangle(m, p[q[0]], p[q[1]], p[q[2]], colour);
        AddTriangle(m, p[q[0]], p[q[2]], p[q[3]], colour);
    }
}

// A sound closed solid: the topology check passes, every facet's edges join its corners, every edge has
// two facets that run it in opposite directions, no two vertices coincide and V - E + F = 2 per piece.
inline void ExpectClosedSolid(const tagBreps* b, int pieces = 1) {
    EXPECT_EQ(brCHECKtopology(b), nullptr);
    for (int32_t k = 0; k < b->fcnt; ++k) {
        const tagBrepFacets& f = b->ftbl[k];
        EXPECT_EQ(f.mark, 1);
        for (int j = 0; j < 3; ++j) {
            const tagBrepWels& w = b->wtbl[f.wel[j]];
            const int32_t from = f.vrtx[j], to = f.vrtx[(j + 1) % 3];
            const bool forward = w.vrtx[0] == from && w.vrtx[1] == to;
            const bool backward = w.vrtx[0] == to && w.vrtx[1] == from;
            ASSERT_TRUE(forward || backward) << "facet " << k << " side " << j;
            EXPECT_EQ(w.facet[forward ? 0 : 1], k);
        }
    }
    for (int32_t e = 0; e < b->wcnt; ++e)
        EXPECT_NE(b->wtbl[e].facet[0], b->wtbl[e].facet[1]);
    for (int32_t i = 0; i < b->vcnt; ++i)
        for (int32_t j = i + 1; j < b->vcnt; ++j)
            EXPECT_GE(Dist(b->vtbl[i].pos, b->vtbl[j].pos), 1e-4);
    EXPECT_EQ(b->vcnt - b->wcnt + b->fcnt, 2 * pieces);
    EXPECT_EQ(b->fsize, b->fcnt + 1000);
    EXPECT_EQ(b->wsize, b->wcnt + 1000);
    EXPECT_EQ(b->vsize, b->vcnt + 1000);
}

// A triangle as compared between meshes: corners (rounded to 1e-9, as merged vertices keep the first
// corner met), packed normal bytes and colour.
using Tri = std::tuple<std::array<double, 9>, std::array<int, 9>, int>;

inline double Round(double v) {
    return std::round(v * 1e9) / 1e9 + 0.0;
}

inline std::vector<Tri> Triangles(const SLfacet* m) {
    std::vector<Tri> out;
    for (const tagfacetlist* p = m->head; p; p = p->next) {
        Tri t;
        for (int i = 0; i < 3; ++i) {
            std::get<0>(t)[3 * i] = Round(p->vtx[i].x);
            std::get<0>(t)[3 * i + 1] = Round(p->vtx[i].y);
            std::get<0>(t)[3 * i + 2] = Round(p->vtx[i].z);
            std::get<1>(t)[3 * i] = p->pack[i].nx;
            std::get<1>(t)[3 * i + 1] = p->pack[i].ny;
            std::get<1>(t)[3 * i + 2] = p->pack[i].nz;
        }
        std::get<2>(t) = p->pack[0].color;
        out.push_back(t);
    }
    return out;
}

inline std::vector<Tri> Sorted(std::vector<Tri> v) {
    std::sort(v.begin(), v.end());
    return v;
}

} // namespace breptest

namespace breptest {

// A private folder for one test's files, removed with them.
class TempFolder {
public:
    TempFolder() {
        char name[] = "/tmp/breptest_XXXXXX";
        const char* made = ::mkdtemp(name);
        EXPECT_NE(made, nullptr);
        if (made) dir_ = made;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::filesystem::path File(const std::string& name) const { return dir_ / name; }
    std::wstring Path(const std::string& name) const { return File(name).wstring(); }

private:
    std::filesystem::path dir_;
};

} // namespace breptest
