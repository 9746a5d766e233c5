// Whole-mesh operations: copy and combine, colours, deletion, boxes, normals, volume and centroid.
#include "cutsolid/slfacets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "cutsolid/facets/meshcheck.h"
#include "cutsolid/slgeometry.h"

namespace {

// A box with its expected volume and centroid. With reversed set, the same box is wound inwards,
// and the expected values stay the same.
struct SolidCase {
    const char* name;
    qxpos lo, hi;
    bool reversed;
    double volume;
    qxpos centroid;
};

class FacetSolid : public ::testing::TestWithParam<SolidCase> {};

// Turning the faces inwards flips the sign of a volume summed from signed parts, so the result
// must be made positive, while the centroid must not change sign with it. For the offset box the
// numbers are 2 * 1 * 4 = 8 and the midpoint (11, 20.5, 32).
TEST_P(FacetSolid, VolumeAndCentroidDoNotDependOnOrientation) {
    const SolidCase c = GetParam();
    SLfacet* mesh = slCreateFacet();
    meshcheck::AddBox(mesh, c.lo, c.hi, c.reversed);
    EXPECT_NEAR(slVolumeFacet(mesh), c.volume, 1e-12);
    const qxpos g = slGravityFacet(mesh);
    EXPECT_NEAR(g.x, c.centroid.x, 1e-12);
    EXPECT_NEAR(g.y, c.centroid.y, 1e-12);
    EXPECT_NEAR(g.z, c.centroid.z, 1e-12);
    slDestroyFacet(mesh);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, FacetSolid,
    ::testing::Values(SolidCase{"unit", {0, 0, 0}, {1, 1, 1}, false, 1.0, {0.5, 0.5, 0.5}},
                      SolidCase{"unitReversed", {0, 0, 0}, {1, 1, 1}, true, 1.0, {0.5, 0.5, 0.5}},
                      SolidCase{"centred", {-1, -2, -3}, {1, 2, 3}, false, 48.0, {0, 0, 0}},
                      SolidCase{"offset", {10, 20, 30}, {12, 21, 34}, false, 8.0, {11, 20.5, 32}}),
    [](const auto& info) { return std::string(info.param.name); });

// The comparison is exact on purpose: for a cube placed symmetrically around the origin the
// contributions have to cancel without a rounding remainder.
TEST(FacetSolid, CentredCubeCentroidIsExactlyZero) {
    SLfacet* mesh = slCreateFacet();
    meshcheck::AddBox(mesh, {-0.5, -0.5, -0.5}, {0.5, 0.5, 0.5});
    const qxpos g = slGravityFacet(mesh);
    EXPECT_EQ(g.x, 0.0);
    EXPECT_EQ(g.y, 0.0);
    EXPECT_EQ(g.z, 0.0);
    slDestroyFacet(mesh);
}

// Meshes whose faces are polygons of more than three vertices (as a caller may add them, or a
// cylinder before its tessellation): every vertex of a face counts, not only its first three.
struct PolygonSolidCase {
    const char* name;
    int sides; // n-gon prism; 4 with a quarter turn is a box of quads
    double radius, height;
    qxpos origin;
    bool reversed;
};

class FacetPolygonSolid : public ::testing::TestWithParam<PolygonSolidCase> {};

// Builds a prism from two n-cornered caps and n quads. A volume that used just the first three
// vertices of each face would miss part of the caps and half of each wall.
TEST_P(FacetPolygonSolid, VolumeAndCentroidCountEveryVertexOfAFace) {
    const PolygonSolidCase c = GetParam();
    const double pi = std::acos(-1.0);
    const int n = c.sides;
    // Gives corner i of the ring at height z. The remainder makes corner n the same as corner 0,
    // so the last wall closes the ring. The turn of pi / 4 puts the corners of the four-sided case
    // at plus and minus 0.5 around the origin, an upright square of side 1.
    auto at = [&](int i, double z) {
        const double a = 2 * pi * (i % n) / n + pi / 4;
        return qxpos{c.origin.x + c.radius * std::cos(a), c.origin.y + c.radius * std::sin(a), c.origin.z + z};
    };
    SLfacet* mesh = slCreateFacet();
    // The vertices come by value, so reversing them does not disturb the caller's list. The normal
    // is computed after the reversal and therefore agrees with the winding in both cases. A failed
    // assertion leaves only this lambda, not the test.
    auto add = [&](std::vector<qxpos> v) {
        if (c.reversed) std::reverse(v.begin(), v.end());
        qxpos nrm = meshcheck::UnitNormal({v[0], v[1], v[2]});
        ASSERT_EQ(slAddFacet(mesh, v.data(), &nrm, static_cast<long>(v.size()), 1, 0), 0);
    };
    std::vector<qxpos> top, bottom;
    for (int i = 0; i < n; ++i) {
        top.push_back(at(i, c.height));
        // Going from n down to 1 runs the ring backwards, which makes the bottom cap face down.
        bottom.push_back(at(n - i, 0.0));
    }
    add(top);
    add(bottom);
    for (int i = 0; i < n; ++i)
        add({at(i, 0.0), at(i + 1, 0.0), at(i + 1, c.height), at(i, c.height)});
    // The area of the n-gon times the height: for six sides and radius 5 it is 3 * 25 * 0.866 =
    // 64.95, and a height of 3 gives about 194.9.
    const double area = n / 2.0 * c.radius * c.radius * std::sin(2 * pi / n);
    EXPECT_NEAR(slVolumeFacet(mesh), area * c.height, 1e-9 * area * c.height);
    const qxpos g = slGravityFacet(mesh);
    EXPECT_NEAR(g.x, c.origin.x, 1e-9);
    EXPECT_NEAR(g.y, c.origin.y, 1e-9);
    EXPECT_NEAR(g.z, c.origin.z + c.height / 2, 1e-9);
    slDestroyFacet(mesh);
}

INSTANTIATE_TEST_SUITE_P(
    Prisms, FacetPolygonSolid,
    ::testing::Values(PolygonSolidCase{"quadBox", 4, std::sqrt(0.5), 1.0, {0.5, 0.5, 0}, false},
                      PolygonSolidCase{"hexagonalPrism", 6, 5.0, 3.0, {10, -4, 2}, false},
                      PolygonSolidCase{"hexagonalPrismReversed", 6, 5.0, 3.0, {10, -4, 2}, true},
                      PolygonSolidCase{"dodecagonalPrism", 12, 2.0, 7.0, {-3, 1, -9}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FacetBoxes, MeshAndPolygonBoxesAreWidenedByOneHundredth) {
    SLfacet* mesh = slCreateFacet();
    qxpos v[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    qxpos n{0, 0, 1};
    slAddFacet(mesh, v, &n, 3, 0, 0);
    ASSERT_EQ(slSetMinMaxFacet(mesh), 0);
    // The mesh and its polygon each store a box, and with one polygon the two must agree. Even the
    // flat z direction gets a thickness, from -0.01 to 0.01.
    for (const qxpos* b : {&mesh->min, &mesh->head->min}) {
        EXPECT_NEAR(b->x, -0.01, 1e-15);
        EXPECT_NEAR(b->z, -0.01, 1e-15);
    }
    for (const qxpos* b : {&mesh->max, &mesh->head->max}) {
        EXPECT_NEAR(b->x, 1.01, 1e-15);
        EXPECT_NEAR(b->y, 1.01, 1e-15);
        EXPECT_NEAR(b->z, 0.01, 1e-15);
    }
    qxpos mn, mx;
    // This call returns the exact bounds, without the 0.01 that was added to the stored boxes
    // above.
    ASSERT_EQ(slMinMaxFacet(&mn, &mx, mesh), 0);
    EXPECT_EQ(mn.x, 0.0);
    EXPECT_EQ(mx.y, 1.0);
    EXPECT_EQ(slSetMinMaxFacet(nullptr), -626);
    EXPECT_EQ(slMinMaxFacet(&mn, &mx, nullptr), -626);
    // A mesh without polygons has the empty box, left in the point accumulator as well.
    SLfacet* empty = slCreateFacet();
    ASSERT_EQ(slMinMaxFacet(&mn, &mx, empty), 0);
    EXPECT_EQ(mn.y, 1.7976931348623157e308);
    EXPECT_EQ(mx.z, -1.7976931348623157e308);
    EXPECT_EQ(slGetMinPoint().x, 1.7976931348623157e308);
    EXPECT_EQ(slGetMaxPoint().x, -1.7976931348623157e308);
    slDestroyFacet(empty);

    // The sphere is made from the exact box of 1 by 1 by 0: half its diagonal is sqrt(0.25 + 0.25)
    // = 0.7071, where the widened box would give about 0.721.
    ASSERT_EQ(slMakeSphere4Facet(mesh), 0);
    EXPECT_NEAR(mesh->sphereCenter.x, 0.5, 1e-12);
    EXPECT_NEAR(mesh->sphereRadius, std::sqrt(0.5), 1e-6);
    slDestroyFacet(mesh);
}

TEST(FacetBoxes, SetBoxAndSphereCoverEveryBlock) {
    // Only triangle 10000, the single one in the second block, gets values; the other 10000 stay
    // at the zeros a new set starts with. Bounds taken from the first block alone would be a
    // single point at the origin.
    tagfacets* set = slCreateFacets(10001);
    qxpos v[3] = {{-5, 0, 0}, {0, 7, 0}, {0, 0, 1}};
    qxpos n{0, 0, 1};
    slInputFposAryFacets(set, 10000, v, &n, 0, 0);
    ASSERT_EQ(slSetMinMaxFacets(set), 0);
    EXPECT_EQ(set->min.x, -5.0);
    EXPECT_EQ(set->max.y, 7.0);
    EXPECT_EQ(set->min.z, 0.0);
    ASSERT_EQ(slMakeSphere4Facets(set), 0);
    // The centre is the middle of the exact box: x from -5 to 0, y from 0 to 7 and z from 0 to 1
    // give (-2.5, 3.5, 0.5), and the radius reaches from there to a corner.
    EXPECT_NEAR(set->sphereCenter.x, -2.5, 1e-12);
    EXPECT_NEAR(set->sphereCenter.y, 3.5, 1e-12);
    EXPECT_NEAR(set->sphereRadius, std::hypot(2.5, 3.5, 0.5), 1e-5);
    EXPECT_EQ(slMakeSphere4Facets(nullptr), -1);
    slDestroyFacets(set);
}

struct DegenerateCase {
    qxpos p0, p1, p2;
    int degenerate;
};

TEST(FacetChecks, DegeneracyIsAnAbsoluteTestOnTheCrossProduct) {
    // The limit applies to the cross product and does not scale with the triangle. Two right
    // triangles of the same shape fall on either side of it: legs of 1e-6 give 1e-12 and count as
    // degenerate, legs of 1e-4 give 1e-8 and do not.
    const DegenerateCase cases[] = {
        {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, 1},       {{0, 0, 0}, {1e-6, 0, 0}, {0, 1e-6, 0}, 1},
        {{0, 0, 0}, {1e-4, 0, 0}, {0, 1e-4, 0}, 0}, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0},
        {{3, 3, 3}, {3, 3, 3}, {1, 2, 3}, 1},
    };
    tagfacets* set = slCreateFacets(5);
    long index = 0;
    // Each case is also stored in the set at its own position, so the indices used further down
    // refer to the order of the table.
    for (const auto& c : cases) {
        EXPECT_EQ(slCheckTriangleDegenerate(c.p0, c.p1, c.p2), c.degenerate);
        qxpos v[3] = {c.p0, c.p1, c.p2};
        qxpos n{0, 0, 1};
        slInputFposAryFacets(set, index++, v, &n, 0, 0);
    }
    EXPECT_EQ(slCheckFacetsDegenerate(set), 3);
    EXPECT_EQ(slCheckFacetsDegenerate(nullptr), -1);

    qxpos out;
    // Triangle 0 lies on one line and has no normal to return, so the call fails.
    EXPECT_EQ(slGetNrmFacets(&out, set, 0, 0), -1);
    EXPECT_EQ(slGetNrmFacets(&out, set, 3, 1), 0);
    EXPECT_EQ(out.z, 1.0);
    // With the last argument 0 the plain cross product comes back, not scaled to length one: 1e-4
    // * 1e-4 = 1e-8.
    EXPECT_EQ(slGetNrmFacets(&out, set, 2, 0), 0);
    EXPECT_NEAR(out.z, 1e-8, 1e-20);
    EXPECT_EQ(slGetNrmFacets(&out, set, 5, 0), -626);
    slDestroyFacets(set);
}

TEST(FacetChecks, CountsAndTriangleTests) {
    SLfacet* mesh = slCreateFacet();
    // A mesh without polygons counts as a triangle mesh, because nothing in it is of another size.
    EXPECT_EQ(slIsTriangleFacet(mesh), 1);
    meshcheck::AddBox(mesh, {0, 0, 0}, {1, 1, 1});
    EXPECT_EQ(slGetTriangleCnt(mesh), 12);
    EXPECT_EQ(slIsTriangleFacet(mesh), 1);
    mesh->triCount = 12;
    ASSERT_EQ(slIndexedTriangle(mesh), 0);
    // The index follows the list: entry 0 is the head, and entry 11 is the last of the 12
    // triangles.
    EXPECT_EQ(mesh->triIndex[0], mesh->head);
    EXPECT_EQ(mesh->triIndex[11]->next, nullptr);
    EXPECT_EQ(slTriangleCheckTopology(mesh), 0);
    qxpos v[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    qxpos n{0, 0, 1};
    slAddFacet(mesh, v, &n, 4, 0, 0);
    // One quad among 12 triangles is enough to turn the count into an error code.
    EXPECT_EQ(slGetTriangleCnt(mesh), -628);
    EXPECT_EQ(slIsTriangleFacet(mesh), 0);
    EXPECT_EQ(slGetTriangleCnt(nullptr), -626);
    EXPECT_EQ(slIsTriangleFacet(nullptr), -1);
    EXPECT_EQ(slTriangleCheckTopology(nullptr), -1);
    // The quad was added last and so is at the head; its normal is computed from a polygon that is
    // not a triangle.
    const qxpos g = slGetNrmFacet(mesh->head, 1);
    EXPECT_EQ(g.z, 1.0);
    slDestroyFacet(mesh);
}

// A polygon whose first three vertices lie on one line (a vertex in the middle of its first edge, or a
// repeated first vertex) still has the normal of its plane; only a polygon on one line has none.
TEST(FacetNormal, FirstVerticesOnOneLineStillGiveThePlanesNormal) {
    // In the first case the first three vertices give a zero cross product, and the later ones
    // have to supply the direction. In the second, (0, 0, 3) crossed with (0, 2, 3) is (-6, 0, 0),
    // which scales to (-1, 0, 0). The last case must give a zero vector and not a division by
    // zero.
    struct Case {
        const char* name;
        std::vector<qxpos> v;
        qxpos normal;
    } cases[] = {
        {"mid-edge vertex", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}}, {0, 0, 1}},
        {"repeated first vertex", {{0, 0, 0}, {0, 0, 0}, {0, 0, 3}, {0, 2, 3}}, {-1, 0, 0}},
        {"plain square", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 0, 1}},
        {"all on one line", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SLfacet* mesh = slCreateFacet();
        // The normal stored with each polygon is +z, which is wrong for the second and the last
        // case, so a function that returned the stored normal would fail there.
        qxpos n{0, 0, 1};
        slAddFacet(mesh, const_cast<qxpos*>(c.v.data()), &n, static_cast<long>(c.v.size()), 0, 0);
        ASSERT_NE(mesh->head, nullptr);
        const qxpos g = slGetNrmFacet(mesh->head, 1);
        EXPECT_NEAR(g.x, c.normal.x, 1e-12);
        EXPECT_NEAR(g.y, c.normal.y, 1e-12);
        EXPECT_NEAR(g.z, c.normal.z, 1e-12);
        slDestroyFacet(mesh);
    }
}

TEST(FacetsCombine, FiveThousandAndHundredThousandMakeElevenBlocksInOrder) {
    tagfacets* a = slCreateFacets(5000);
    tagfacets* b = slCreateFacets(100000);
    qxpos n{0, 0, 1};
    for (long i = 0; i < 5000; ++i) {
        // The x values identify the triangles: zero and up in the first set, zero and down in the
        // second.
        qxpos v[3] = {{double(i), 0, 0}, {double(i), 1, 0}, {double(i), 0, 1}};
        slInputFposAryFacets(a, i, v, &n, 1, 0);
    }
    for (long i = 0; i < 100000; ++i) {
        qxpos v[3] = {{-double(i), 0, 0}, {-double(i), 1, 0}, {-double(i), 0, 1}};
        slInputFposAryFacets(b, i, v, &n, 2 + (i % 3), 0);
    }
    tagfacets* target = a;
    // The target is passed by address because the combined set replaces it. From here on only
    // target is used and not a; the source set stays with the caller and is used again below.
    ASSERT_EQ(slCombineFacets(&target, b), 0);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->triCount, 105000);
    EXPECT_EQ(target->blockCount, 11);
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(target->blockSizes[k], 90000);
    EXPECT_EQ(target->blockSizes[10], 45000);
    const auto tris = meshcheck::Triangles(target);
    EXPECT_EQ(tris[4999].v[0].x, 4999.0);
    EXPECT_EQ(tris[4999].colour, 1);
    // The second set's triangles move up by 5000, so they no longer fall into blocks as they did
    // before. Triangle 4999 lands at 9999, the last place of the first block, and 5000 at 10000,
    // the first place of the next.
    for (long k : {0L, 1L, 4999L, 5000L, 99999L}) {
        EXPECT_EQ(tris[5000 + k].v[0].x, -double(k));
        EXPECT_EQ(tris[5000 + k].colour, 2 + (k % 3));
    }
    EXPECT_EQ(target->min.x, -99999.0);
    EXPECT_EQ(target->max.x, 4999.0);
    slDestroyFacets(target);

    // An empty target becomes a copy of the source.
    tagfacets* empty = slCreateFacets(0);
    ASSERT_EQ(slCombineFacets(&empty, b), 0);
    EXPECT_EQ(empty->triCount, 100000);
    slDestroyFacets(empty);
    EXPECT_EQ(slCombineFacets(nullptr, b), -626);
    // A set combined with itself doubles.
    ASSERT_EQ(slCombineFacets(&b, b), 0);
    EXPECT_EQ(b->triCount, 200000);
    EXPECT_EQ(meshcheck::Triangles(b)[100001].v[0].x, -1.0);
    slDestroyFacets(b);
}

TEST(FacetsCombine, ACombinedSetThatCannotBeMadeKeepsTheTarget) {
    tagfacets* target = slCreateFacets(2);
    qxpos n{0, 0, 1};
    for (long i = 0; i < 2; ++i) {
        qxpos v[3] = {{double(i), 0, 0}, {double(i), 1, 0}, {double(i), 0, 1}};
        slInputFposAryFacets(target, i, v, &n, 4, 0);
    }
    // A source so large that the sum no longer fits the set's 32-bit value count: the combined set
    // cannot be created, and only the count is ever looked at.
    tagfacets huge{};
    // 238609294 triangles need 2147483646 values, one below the 32-bit limit, and the 18 values of
    // the target's two triangles push the sum over it.
    huge.triCount = 0x7FFFFFFF / 9;
    tagfacets* const before = target;
    EXPECT_EQ(slCombineFacets(&target, &huge), -6);
    // On failure the caller's pointer must still name the old set with its contents, so the new
    // set has to exist before the old one is given up.
    ASSERT_EQ(target, before);
    ASSERT_EQ(target->triCount, 2);
    const auto tris = meshcheck::Triangles(target);
    EXPECT_EQ(tris[1].v[0].x, 1.0);
    EXPECT_EQ(tris[1].colour, 4);
    slDestroyFacets(target);
}

TEST(FacetsCopy, CopyHasSameTrianglesAndNoTreeOrSphere) {
    tagfacets* set = slCreateFacets(3);
    qxpos n{0, 0, 1};
    for (long i = 0; i < 3; ++i) {
        qxpos v[3] = {{double(i), 0, 0}, {double(i), 1, 0}, {double(i), 0, 1}};
        slInputFposAryFacets(set, i, v, &n, 10 + i, 0);
    }
    // Gives the source a sphere, so that the zero radius checked in the copy shows that spheres
    // are not carried over.
    slMakeSphere4Facets(set);
    tagfacets* copy = slCopyFacets(set);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->tree, nullptr);
    EXPECT_EQ(copy->sphereRadius, 0.0f);
    const auto a = meshcheck::Triangles(set);
    const auto b = meshcheck::Triangles(copy);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(a[i].v[1].x, b[i].v[1].x);
        EXPECT_EQ(a[i].colour, b[i].colour);
    }
    EXPECT_EQ(copy->max.x, 2.0);
    slDestroyFacets(copy);
    slDestroyFacets(set);
    EXPECT_EQ(slCopyFacets(nullptr), nullptr);
}

TEST(FacetColours, ReplacementTakesTheFirstMatchingPair) {
    tagfacets* set = slCreateFacets(4);
    set->colors[0] = 3;
    set->colors[1] = 4;
    set->colors[2] = 3;
    set->colors[3] = 7;
    // Both pairs replace colour 3, and the first one wins, so 3 becomes 5. Colour 7 is a target
    // here but not a source and stays as it is.
    long from[2] = {3, 3};
    long to[2] = {5, 7};
    ASSERT_EQ(slReplaceColorFacets(set, from, to, 2), 0);
    EXPECT_EQ(set->colors[0], 5);
    EXPECT_EQ(set->colors[1], 4);
    EXPECT_EQ(set->colors[2], 5);
    EXPECT_EQ(set->colors[3], 7);
    EXPECT_EQ(slChangeColorSpecifyFacets(set, 9, 3), 0);
    EXPECT_EQ(set->colors[3], 9);
    // A set of four triangles has places 0 to 3, so place 4 is refused.
    EXPECT_EQ(slChangeColorSpecifyFacets(set, 9, 4), -626);
    EXPECT_EQ(slChangeColorFacets(set, 0x102), 0);
    EXPECT_EQ(set->colors[1], 2);
    slDestroyFacets(set);

    SLfacet* mesh = slCreateFacet();
    meshcheck::AddBox(mesh, {0, 0, 0}, {1, 1, 1}, false, 3);
    // Gives the head polygon a colour of its own, so that the replacement below must leave it
    // alone.
    slChangeColorFacetList(mesh->head, 4);
    // The colour to look for is cut to its low byte as well, so 0x103 finds the polygons of colour
    // 3.
    long mf[1] = {0x103};
    long mt[1] = {8};
    ASSERT_EQ(slReplaceColorFacet(mesh, mf, mt, 1), 0);
    EXPECT_EQ(mesh->head->pack[0].color, 4);
    EXPECT_EQ(mesh->head->next->pack[0].color, 8);
    EXPECT_EQ(mesh->head->next->pack[1].color, 3); // only the first vertex carries the polygon's colour
    ASSERT_EQ(slChangeColorFacet(mesh, 6), 0);
    EXPECT_EQ(mesh->head->pack[0].color, 6);
    EXPECT_EQ(slChangeColorFacet(nullptr, 6), -626);
    EXPECT_EQ(slChangeColorFacetList(nullptr, 6), -626);
    slDestroyFacet(mesh);
}

// Decides for slDeleteFacet what goes: a polygon is removed when the callback returns something
// other than zero.
long RemoveColourTwo(const tagfacetlist* p) {
    return p->pack[0].color == 2 ? 1 : 0;
}
long RemoveNothing(const tagfacetlist*) {
    return 0;
}

// Each pass rebuilds the list by putting kept polygons in front, which reverses it. Adding gives
// 3, 2, 1, 0; a pass that removes nothing gives 0, 1, 2, 3; the pass that removes 2 gives 3, 1, 0.
TEST(FacetDelete, KeptPolygonsAreReversedAndRecyclingEnds) {
    SLfacet* mesh = slCreateFacet();
    slSetAttrFacet3(mesh);
    for (int i = 0; i < 4; ++i) {
        qxpos v[3] = {{double(i), 0, 0}, {double(i) + 1, 0, 0}, {double(i), 1, 0}};
        qxpos n{0, 0, 1};
        slAddFacet(mesh, v, &n, 3, i, 0);
    }
    ASSERT_EQ(slDeleteFacet(mesh, RemoveNothing), 0);
    EXPECT_EQ(mesh->recycle, 0);
    std::vector<int> order;
    for (tagfacetlist* p = mesh->head; p; p = p->next)
        order.push_back(p->pack[0].color);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    ASSERT_EQ(slDeleteFacet(mesh, RemoveColourTwo), 0);
    order.clear();
    for (tagfacetlist* p = mesh->head; p; p = p->next)
        order.push_back(p->pack[0].color);
    EXPECT_EQ(order, (std::vector<int>{3, 1, 0}));
    // The kept triangle with colour 3 reaches x = 4, and the box made after the deletion is
    // widened by 0.01.
    EXPECT_NEAR(mesh->max.x, 4.01, 1e-12);
    EXPECT_EQ(slDeleteFacet(mesh, nullptr), -1);
    slDestroyFacet(mesh);
}

// The polygons themselves change hands, as the pointer comparison after 12 steps shows. The source
// mesh ends empty but still exists, and the caller has to destroy it as well.
TEST(FacetCombine, MovesPolygonsToTheEndAndRecomputesTheBox) {
    SLfacet* a = slCreateFacet();
    SLfacet* b = slCreateFacet();
    meshcheck::AddBox(a, {0, 0, 0}, {1, 1, 1}, false, 1);
    meshcheck::AddBox(b, {5, 5, 5}, {6, 6, 6}, false, 2);
    tagfacetlist* firstOfB = b->head;
    ASSERT_EQ(slCombineFacet(a, b), 0);
    EXPECT_EQ(b->head, nullptr);
    EXPECT_EQ(slCountFacet(a), 24);
    tagfacetlist* p = a->head;
    for (int i = 0; i < 12; ++i)
        p = p->next;
    EXPECT_EQ(p, firstOfB);
    EXPECT_NEAR(a->max.x, 6.01, 1e-12);
    EXPECT_TRUE(meshcheck::IsClosed(meshcheck::Triangles(a)));
    EXPECT_EQ(slCombineFacet(a, nullptr), -626);
    slDestroyFacet(a);
    slDestroyFacet(b);
}

} // namespace

#include "cutsolid/slcollision.h"

namespace {

TEST(FacetsTree, BoxComesFromTheTreeLeavesAndTheTreeIsReleasedWithTheSet) {
    tagfacets* set = slCreateFacets(12);
    const auto tris = meshcheck::BoxTriangles({-1, -2, -3}, {1, 2, 3});
    long i = 0;
    // Each triangle is copied, so its data can be passed on without touching the list, and gets
    // the normal of its own winding.
    for (auto t : tris) {
        qxpos n = meshcheck::UnitNormal(t);
        slInputFposAryFacets(set, i++, t.data(), &n, 0, 0);
    }
    ASSERT_EQ(slBuildAABBTreeModelFacets(set), 0);
    ASSERT_NE(set->tree, nullptr);
    qxpos mn, mx;
    ASSERT_EQ(slGetMinMaxFacets(&mn, &mx, set), 0);
    EXPECT_NEAR(mn.x, -1, 1e-9);
    EXPECT_NEAR(mx.z, 3, 1e-9);
    // The source has a tree at this point, and the copy must still come without one: a shared tree
    // would be released twice.
    tagfacets* copy = slCopyFacets(set);
    EXPECT_EQ(copy->tree, nullptr);
    slDestroyFacets(copy);
    // The tree was built over the 12 old triangles, so resetting the set has to drop it along with
    // them.
    EXPECT_EQ(slResetFacets(set, 3), 0);
    EXPECT_EQ(set->tree, nullptr);
    slDestroyFacets(set);

    SLfacet* mesh = slCreateFacet();
    meshcheck::AddBox(mesh, {0, 0, 0}, {1, 1, 1});
    ASSERT_EQ(slBuildAABBTreeModelFacet(mesh), 0);
    ASSERT_NE(mesh->tree, nullptr);
    EXPECT_EQ(slTriangleCheckTopology(mesh), 0);
    slDestroyFacet(mesh); // the sanitizer reports the tree if it is not released
}

} // namespace
