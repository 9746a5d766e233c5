/*
 * Checks where an endless line crosses a faceted mesh, using a cube whose crossings can be worked
 * out by hand. Each case builds a mesh, runs the query and compares plain copies of the result
 * nodes, so the helper can free the list itself. The copies keep the list's order, and the cases
 * rely on it running by ascending key, with negative keys behind the start point.
 */
#include "cutsolid/sllinecross.h"

#include "cutsolid/slfacets.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A closed cube of side 100 centred at the origin, each face as two counter-clockwise triangles seen from
// outside, split along the diagonal from corner 0 to corner 2.
SLfacet* Cube() {
    SLfacet* mesh = slCreateFacet();
    const double h = 50;
    const qxpos faces[6][4] = {
        {{h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}},     {{-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}},
        {{-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}},     {{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}},
        {{-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}},     {{-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}},
    };
    const qxpos normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int f = 0; f < 6; ++f) {
        // One normal serves the whole triangle, against three points.
        qxpos n[1] = {normals[f]};
        qxpos a[3] = {faces[f][0], faces[f][1], faces[f][2]};
        qxpos b[3] = {faces[f][0], faces[f][2], faces[f][3]};
        slAddFacet(mesh, a, n, 3, 1, 0);
        slAddFacet(mesh, b, n, 3, 1, 0);
    }
    return mesh;
}

struct Crossing {
    double key, nx, ny, nz;
};

std::vector<Crossing> Cross(SLfacet* mesh, qxpos point, qxpos direction) {
    SLlinecross* list = slCreateLineCross();
    EXPECT_EQ(slBuildLineCrossFacet(list, point, direction, mesh), 0);
    std::vector<Crossing> out;
    for (const SLlinecrossNode* n = list->head; n; n = n->next)
        out.push_back({n->key, n->nx, n->ny, n->nz});
    slDestroyLineCross(list);
    return out;
}

TEST(LineCross, LineThroughTheCubeCentreCrossesItTwice) {
    SLfacet* cube = Cube();
    // The direction has length 2, yet the -x face 150 units away gives key 150 and not 75, so keys
    // are distances. The offsets 0.3 and 0.7 differ, which keeps the line off the y = z diagonals
    // of both faces and gives one crossing per face.
    auto c = Cross(cube, {-200, 0.3, 0.7}, {2, 0, 0});
    ASSERT_EQ(c.size(), 2u);
    EXPECT_NEAR(c[0].key, 150, 1e-9);
    EXPECT_NEAR(c[0].nx, -1, 1e-9); // entry
    EXPECT_NEAR(c[1].key, 250, 1e-9);
    EXPECT_NEAR(c[1].nx, 1, 1e-9);

    c = Cross(cube, {0.3, 0.2, 0}, {0, 0, -1}); // from inside: the crossing behind comes first
    ASSERT_EQ(c.size(), 2u);
    EXPECT_NEAR(c[0].key, -50, 1e-9);
    EXPECT_NEAR(c[0].nz, 1, 1e-9);
    EXPECT_NEAR(c[1].key, 50, 1e-9);

    EXPECT_TRUE(Cross(cube, {-200, 80, 0}, {1, 0, 0}).empty()); // parallel, outside

    // Through the shared diagonal of the two triangles of the +z and -z faces: one crossing per triangle.
    c = Cross(cube, {10, 10, 300}, {0, 0, -1});
    // From z = 300 the +z face is 250 away and the -z face 350.
    ASSERT_EQ(c.size(), 4u);
    EXPECT_NEAR(c[0].key, 250, 1e-9);
    EXPECT_NEAR(c[1].key, 250, 1e-9);
    EXPECT_NEAR(c[2].key, 350, 1e-9);
    slDestroyFacet(cube);
}

TEST(LineCross, NullAndEmptyInputs) {
    SLlinecross* list = slCreateLineCross();
    SLfacet* empty = slCreateFacet();
    EXPECT_EQ(slBuildLineCrossFacet(nullptr, {0, 0, 0}, {1, 0, 0}, empty), -1);
    EXPECT_EQ(slBuildLineCrossFacet(list, {0, 0, 0}, {1, 0, 0}, nullptr), -1);
    // A mesh without facets is a valid query: the build succeeds, leaves no nodes and still
    // records the start point, hence y = 2.
    EXPECT_EQ(slBuildLineCrossFacet(list, {1, 2, 3}, {1, 0, 0}, empty), 0);
    EXPECT_EQ(list->head, nullptr);
    EXPECT_EQ(list->y, 2.0);
    slDestroyFacet(empty);
    EXPECT_EQ(slDestroyLineCross(list), nullptr);
    EXPECT_EQ(slDestroyLineCross(nullptr), nullptr);
}

} // namespace
