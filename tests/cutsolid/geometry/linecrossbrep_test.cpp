// Line-cross lists over B-rep solids, against the lists over the same triangles as a mesh.
#include "cutsolid/slgeometry.h"

#include "cutsolid/slbrep.h"
#include "cutsolid/slfacets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

namespace {

// Copies the nodes in the order of the list, without sorting, so that the order made by the build
// can be checked too.
std::vector<SLlinecrossNode> brepNodes(const SLlinecross* l) {
    std::vector<SLlinecrossNode> v;
    for (const SLlinecrossNode* n = l->head; n; n = n->next)
        v.push_back(*n);
    return v;
}

// Crossings in key order; crossings of equal key (a line through a shared edge) in normal order, since
// the two builds meet the facets in different orders.
std::vector<SLlinecrossNode> ordered(std::vector<SLlinecrossNode> v) {
    std::stable_sort(v.begin(), v.end(), [](const SLlinecrossNode& a, const SLlinecrossNode& b) {
        // Keys of one and the same crossing may differ by rounding between the two builds. Within
        // 1e-9 they count as equal, and the normal decides, which pairs up the crossings of the
        // two lists.
        if (std::fabs(a.key - b.key) > 1e-9) return a.key < b.key;
        return std::tie(a.nx, a.ny, a.nz) < std::tie(b.nx, b.ny, b.nz);
    });
    return v;
}

// The box [0,2]^3 as a mesh and as a B-rep converted from that mesh, so both hold the same
// triangles. The struct owns both handles and frees them at the end of the test; keep it as one
// local object and do not copy it.
struct Solids {
    Solids() {
        EXPECT_EQ(slBuildFacetBox(mesh, 2, 2, 2, 1, {1, 1, 1}), 0);
        EXPECT_EQ(slCnvFacetToBrep(brep, mesh), 0);
    }
    ~Solids() {
        slDestroyFacet(mesh);
        slDestroyBrep(brep);
    }
    // These initializers run before the constructor body, which needs both objects to exist.
    SLfacet* mesh = slCreateFacet();
    tagBreps* brep = slCreateBrep();
};

TEST(LineCrossBrep, AgreesWithTheMeshOfTheSameTriangles) {
    Solids s;
    struct Case {
        const char* what;
        qxpos base, dir;
        size_t crossings;
    } cases[] = {
        {"along +x from outside", {-3, 1.2, 0.7}, {1, 0, 0}, 2},
        {"along +x through the face diagonals", {-3, 1, 1}, {1, 0, 0}, 4},
        {"from inside", {0.5, 1.2, 0.7}, {2, 0, 0}, 2},
        {"oblique", {-1, -0.5, 0.2}, {1, 0.7, 0.3}, 2},
        {"through the face diagonals", {1, 1, 5}, {0, 0, -1}, 4},
        {"parallel to the x faces, outside", {-3, 3, 1}, {1, 0, 0}, 0},
        {"missing the box", {5, 5, 5}, {1, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SLlinecross* fromBrep = slCreateLineCross();
        SLlinecross* fromMesh = slCreateLineCross();
        ASSERT_EQ(slBuildLineCrossBrep(fromBrep, c.base, c.dir, s.brep), 0);
        ASSERT_EQ(slBuildLineCrossFacet(fromMesh, c.base, c.dir, s.mesh), 0);
        // Base and direction must be stored in the list just as they were passed.
        EXPECT_EQ(fromBrep->x, c.base.x);
        EXPECT_EQ(fromBrep->dz, c.dir.z);
        const std::vector<SLlinecrossNode> a = ordered(brepNodes(fromBrep)), b = ordered(brepNodes(fromMesh));
        // The expected count is checked as well as the match between the lists, since two builds
        // that miss the same facet would still agree.
        ASSERT_EQ(a.size(), c.crossings);
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_NEAR(a[i].key, b[i].key, 1e-9);
            EXPECT_NEAR(a[i].x, b[i].x, 1e-9);
            EXPECT_NEAR(a[i].y, b[i].y, 1e-9);
            EXPECT_NEAR(a[i].z, b[i].z, 1e-9);
            EXPECT_NEAR(a[i].nx, b[i].nx, 1e-9);
            EXPECT_NEAR(a[i].ny, b[i].ny, 1e-9);
            EXPECT_NEAR(a[i].nz, b[i].nz, 1e-9);
        }
        // The list itself is in key order.
        const std::vector<SLlinecrossNode> raw = brepNodes(fromBrep);
        // Checked on the unsorted nodes, because the comparison above works on sorted copies and
        // would hide a wrong order.
        for (size_t i = 1; i < raw.size(); ++i)
            EXPECT_LE(raw[i - 1].key, raw[i].key);
        slDestroyLineCross(fromBrep);
        slDestroyLineCross(fromMesh);
    }
}

TEST(LineCrossBrep, EntryAndExitOfABox) {
    Solids s;
    SLlinecross* l = slCreateLineCross();
    // From x = -3 the sides x = 0 and x = 2 lie at distances 3 and 5. Both normals point out of
    // the box, so nx is -1 on entry and 1 on exit.
    ASSERT_EQ(slBuildLineCrossBrep(l, {-3, 1.2, 0.7}, {1, 0, 0}, s.brep), 0);
    const std::vector<SLlinecrossNode> got = brepNodes(l);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NEAR(got[0].key, 3, 1e-9);
    EXPECT_NEAR(got[0].nx, -1, 1e-12);
    EXPECT_NEAR(got[1].key, 5, 1e-9);
    EXPECT_NEAR(got[1].nx, 1, 1e-12);
    slDestroyLineCross(l);
}

TEST(LineCrossBrep, ThickenedSolidIsCrossedAtItsNewFaces) {
    Solids s;
    tagBreps* thick = slCreateBrep();
    // A corner that moves 0.3 along the box diagonal moves 0.3 / sqrt(3), about 0.173, on each
    // axis. The sides therefore end up at -0.173 and 2.173.
    ASSERT_EQ(slThickBrep(thick, s.brep, 0.3), 0);
    // The thickened box is [-g, 2 + g]^3; a line along y at x = 2.1 lies outside the old faces' boxes.
    const double g = 0.3 / std::sqrt(3.0);
    SLlinecross* l = slCreateLineCross();
    // x = 2.1 is outside the old box but inside the thick one. A build that still used the extents
    // of the old faces would find no crossing here.
    ASSERT_EQ(slBuildLineCrossBrep(l, {2.1, -3, 1}, {0, 1, 0}, thick), 0);
    const std::vector<SLlinecrossNode> got = brepNodes(l);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NEAR(got[0].y, -g, 1e-9);
    EXPECT_NEAR(got[0].ny, -1, 1e-12);
    EXPECT_NEAR(got[1].y, 2 + g, 1e-9);
    slDestroyLineCross(l);
    slDestroyBrep(thick);
}

TEST(LineCrossBrep, ArgumentsAndEmptySolid) {
    Solids s;
    tagBreps* empty = slCreateBrep();
    SLlinecross* l = slCreateLineCross();
    // An empty solid is a success, but the call returns before it stores the line: the base has x
    // = 1, yet the new list keeps its 0.
    EXPECT_EQ(slBuildLineCrossBrep(l, {1, 2, 3}, {1, 0, 0}, empty), 0);
    EXPECT_EQ(l->head, nullptr);
    EXPECT_EQ(l->x, 0); // nothing stored
    // A null list or a null solid gives -1.
    EXPECT_EQ(slBuildLineCrossBrep(nullptr, {0, 0, 0}, {1, 0, 0}, s.brep), -1);
    EXPECT_EQ(slBuildLineCrossBrep(l, {0, 0, 0}, {1, 0, 0}, nullptr), -1);
    slDestroyLineCross(l);
    slDestroyBrep(empty);
}

} // namespace
