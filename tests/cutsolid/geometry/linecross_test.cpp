// Line-cross lists over facet meshes: crossing points, normals and order along the line.
#include "cutsolid/slgeometry.h"

#include "cutsolid/slfacets.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Closed box [0,2]×[0,2]×[0,2] of six quads, counterclockwise seen from outside, outward normals.
SLfacet* boxMesh() {
    // The caller owns the mesh and must release it with slDestroyFacet.
    SLfacet* m = slCreateFacet();
    struct Face {
        qxpos n;
        qxpos v[4];
    } faces[] = {
        {{-1, 0, 0}, {{0, 0, 0}, {0, 0, 2}, {0, 2, 2}, {0, 2, 0}}},
        {{1, 0, 0}, {{2, 0, 0}, {2, 2, 0}, {2, 2, 2}, {2, 0, 2}}},
        {{0, -1, 0}, {{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}}},
        {{0, 1, 0}, {{0, 2, 0}, {0, 2, 2}, {2, 2, 2}, {2, 2, 0}}},
        {{0, 0, -1}, {{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}}},
        {{0, 0, 1}, {{0, 0, 2}, {2, 0, 2}, {2, 2, 2}, {0, 2, 2}}},
    };
    // Uses EXPECT because the ASSERT macros of GoogleTest work only in functions that return void.
    for (Face& f : faces)
        EXPECT_EQ(slAddFacet(m, f.v, &f.n, 4, 1, 0), 0);
    return m;
}

// Copies the nodes in list order, so they can be indexed and counted. The next pointers in the
// copies still refer to the list and must not be followed once it is destroyed.
std::vector<SLlinecrossNode> nodes(const SLlinecross* l) {
    std::vector<SLlinecrossNode> v;
    for (const SLlinecrossNode* n = l->head; n; n = n->next)
        v.push_back(*n);
    return v;
}

TEST(LineCross, ThroughABoxFromOutsideAndInside) {
    SLfacet* box = boxMesh();
    struct Case {
        const char* what;
        qxpos base, dir;
        std::vector<double> keys;
        // Keys are signed distances from the base, not multiples of dir: from x = 5 with dir -4
        // the face x = 2 has key 3, not 0.75. The line runs both ways, so from inside at x = 0.5
        // the face x = 0 gets key -0.5. Normals stay outward whatever the direction, so nx is
        // positive at the first crossing along -x.
        std::vector<double> nx;
    } cases[] = {
        {"along +x from outside", {-3, 1, 1}, {1, 0, 0}, {3, 5}, {-1, 1}},
        {"along -x from outside", {5, 1, 1}, {-4, 0, 0}, {3, 5}, {1, -1}},
        {"from inside", {0.5, 1, 1}, {2, 0, 0}, {-0.5, 1.5}, {-1, 1}},
        {"parallel to the x faces, outside", {-3, 3, 1}, {1, 0, 0}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SLlinecross* l = slCreateLineCross();
        ASSERT_EQ(slBuildLineCrossFacet(l, c.base, c.dir, box), 0);
        // The list keeps the direction as passed, without scaling it to unit length; for the
        // second case this is -4.
        EXPECT_EQ(l->dx, c.dir.x);
        const std::vector<SLlinecrossNode> got = nodes(l);
        // Stops on a wrong count, because the loop indexes the expected keys by the number of
        // nodes found.
        ASSERT_EQ(got.size(), c.keys.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].key, c.keys[i], 1e-9);
            EXPECT_NEAR(got[i].nx, c.nx[i], 1e-2);
            EXPECT_NEAR(got[i].y, 1, 1e-9);
            // The normal components are compared loosely above, but its length must be 1 to within
            // 1e-9.
            EXPECT_NEAR(got[i].nx * got[i].nx + got[i].ny * got[i].ny + got[i].nz * got[i].nz, 1, 1e-9);
        }
        slDestroyLineCross(l);
    }
    slDestroyFacet(box);
}

TEST(LineCross, SharedEdgeGivesEqualKeysLaterFirstAndBuildsAccumulate) {
    SLfacet* m = slCreateFacet();
    qxpos up = {0, 0, 1};
    // Two triangles that split the square [0,2]×[0,2] along the diagonal from (0,0) to (2,2). The
    // line at (1,1) meets that diagonal, so it touches both.
    qxpos t1[3] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, t2[3] = {{0, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    ASSERT_EQ(slAddFacet(m, t1, &up, 3, 1, 0), 0);
    tagfacetlist* first = m->head;
    ASSERT_EQ(slAddFacet(m, t2, &up, 3, 1, 0), 0);
    // The head changes with each added facet, as new facets go to the front of the list.
    tagfacetlist* second = m->head; // list order: second, first
    ASSERT_NE(first, second);
    SLlinecross* l = slCreateLineCross();
    ASSERT_EQ(slBuildLineCrossFacet(l, {1, 1, 5}, {0, 0, -1}, m), 0);
    std::vector<SLlinecrossNode> got = nodes(l);
    ASSERT_EQ(got.size(), 2u);
    // A hit on a shared edge is recorded once for each facet and not merged, and both keys must be
    // exactly equal.
    EXPECT_EQ(got[0].key, got[1].key);
    EXPECT_NEAR(got[0].key, 5, 1e-9);
    EXPECT_NEAR(got[0].nz, 1, 1e-9);

    // A second build adds to the list and keeps the old keys.
    ASSERT_EQ(slBuildLineCrossFacet(l, {1, 1, -1}, {0, 0, 1}, m), 0);
    got = nodes(l);
    ASSERT_EQ(got.size(), 4u);
    // The new crossings lie 1 above the base z = -1 and sort ahead of the old ones, giving the
    // keys 1, 1, 5, 5. Each key counts from the base of its own build, while the list's base is
    // that of the latest build, so an old key no longer fits the stored base.
    EXPECT_NEAR(got[0].key, 1, 1e-9);
    EXPECT_NEAR(got[3].key, 5, 1e-9);
    EXPECT_EQ(l->z, -1);

    SLfacet* empty = slCreateFacet();
    SLlinecross* e = slCreateLineCross();
    // A mesh without facets is a success with no crossings; only a null list or mesh gives -1.
    EXPECT_EQ(slBuildLineCrossFacet(e, {0, 0, 0}, {1, 0, 0}, empty), 0);
    EXPECT_EQ(e->head, nullptr);
    EXPECT_EQ(slBuildLineCrossFacet(nullptr, {0, 0, 0}, {1, 0, 0}, m), -1);
    EXPECT_EQ(slBuildLineCrossFacet(e, {0, 0, 0}, {1, 0, 0}, nullptr), -1);
    EXPECT_EQ(slDestroyLineCross(e), nullptr);
    EXPECT_EQ(slDestroyLineCross(nullptr), nullptr);
    slDestroyLineCross(l);
    slDestroyFacet(empty);
    slDestroyFacet(m);
}

// Merged mesh faces carry vertices in the middle of their edges; a line through such a face meets it.
TEST(LineCross, PolygonWithAVertexInTheMiddleOfItsFirstEdge) {
    SLfacet* m = slCreateFacet();
    qxpos n = {0, 0, 1};
    // The first three vertices lie on one straight line, so the cross product of the first two
    // edges is zero and cannot supply the plane of the face.
    qxpos v[5] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    ASSERT_EQ(slAddFacet(m, v, &n, 5, 1, 0), 0);
    SLlinecross* l = slCreateLineCross();
    ASSERT_EQ(slBuildLineCrossFacet(l, {1.5, 0.5, 3}, {0, 0, -1}, m), 0);
    const std::vector<SLlinecrossNode> got = nodes(l);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NEAR(got[0].key, 3, 1e-9);
    EXPECT_NEAR(got[0].x, 1.5, 1e-9);
    EXPECT_NEAR(got[0].y, 0.5, 1e-9);
    EXPECT_NEAR(got[0].nz, 1, 1e-2);
    slDestroyLineCross(l);
    slDestroyFacet(m);
}

} // namespace
