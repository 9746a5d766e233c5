// Sliver collapse on the boolean's working tables: a vanishing side of a new facet is merged away when
// the neighbourhood allows it, and the tables stay a closed solid.
#include "cutsolid/brep/brepboolean.h"
#include "cutsolid/brep/brepconvert.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using cutsolid::brep::BrepAttempt;

// The tetrahedron A B C D with its edge A-B split at E, `gap` away from A.
BrepAttempt SplitTetrahedron(double gap) {
    const qxpos p[5] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {gap, 0, 0}};
    const int t[6][3] = {{0, 2, 4}, {4, 2, 1}, {0, 4, 3}, {4, 1, 3}, {0, 3, 2}, {1, 2, 3}};
    BrepAttempt a;
    for (const qxpos& v : p) {
        tagBrepVrtxs r{};
        r.pos = v;
        r.mark = 1;
        a.vrtxs.push_back(r);
    }
    for (const auto& f : t) {
        tagBrepFacets r{};
        for (int i = 0; i < 3; ++i)
            r.vrtx[i] = f[i];
        r.mark = 1;
        a.facets.push_back(r);
    }
    return a;
}

TEST(SliverCollapse, VanishingSideMergesAway) {
    struct Case {
        const char* name;
        double gap;
        bool fresh;
        size_t facets, vertices;
    } cases[] = {
        {"side of 1e-9 in a new facet", 1e-9, true, 4, 4},
        {"side of 1e-9 in an old facet", 1e-9, false, 6, 5},
        {"side of 1e-4 is real", 1e-4, true, 6, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BrepAttempt a = SplitTetrahedron(c.gap);
        cutsolid::brep::CollapseSlivers(a, std::vector<char>(a.facets.size(), c.fresh ? 1 : 0), 1e-8);
        EXPECT_EQ(a.facets.size(), c.facets);
        EXPECT_EQ(a.vrtxs.size(), c.vertices);
        cutsolid::brep::BuildEdges(a);
        EXPECT_EQ(cutsolid::brep::PairEdges(a), 0);
        EXPECT_EQ(a.vrtxs.size() - a.wels.size() + a.facets.size(), 2u);
    }
}

TEST(SliverCollapse, TinyFacetsAndCrowdedNeighboursStay) {
    // Every side below five tolerances: the facet stays as it is.
    BrepAttempt a = SplitTetrahedron(1e-9);
    for (tagBrepVrtxs& v : a.vrtxs)
        v.pos = {v.pos.x * 1e-9, v.pos.y * 1e-9, v.pos.z * 1e-9};
    cutsolid::brep::CollapseSlivers(a, std::vector<char>(a.facets.size(), 1), 1e-8);
    EXPECT_EQ(a.facets.size(), 6u);
    // A and E sharing the neighbour B beyond the two facets of the side (B joins E directly and A through
    // the bottom face): merging them would fold the solid, so they stay apart.
    BrepAttempt b = SplitTetrahedron(1e-9);
    b.facets[1].vrtx[0] = 0; // (A, C, B) beside (A, C, E): A now meets B too
    cutsolid::brep::CollapseSlivers(b, std::vector<char>(b.facets.size(), 1), 1e-8);
    EXPECT_EQ(b.facets.size(), 6u);
}

} // namespace
