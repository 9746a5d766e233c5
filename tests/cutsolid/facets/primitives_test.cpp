// Primitive solids: triangle counts, closed outward meshes, volumes, normals and refused arguments.
#include "cutsolid/slprimitives.h"
#include "cutsolid/slfacets.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "cutsolid/facets/meshcheck.h"

namespace {

const double kPrimPi = std::acos(-1.0);

double PolygonArea(double d, int n) {
    return n / 2.0 * (d / 2) * (d / 2) * std::sin(2 * kPrimPi / n);
}

double Frustum(double a1, double a2, double h) {
    return h / 3 * (a1 + a2 + std::sqrt(a1 * a2));
}

struct PrimitiveCase {
    const char* name;
    std::function<long(SLfacet*)> build;
    std::function<tagfacets*()> buildSet;
    int triangles;
    double volume;
};

class PrimitiveSolid : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveSolid, IsClosedOutwardWithTheExpectedCountAndVolume) {
    const PrimitiveCase& c = GetParam();
    SLfacet* mesh = slCreateFacet();
    ASSERT_EQ(c.build(mesh), 0);
    const auto tris = meshcheck::Triangles(mesh);
    EXPECT_EQ(static_cast<int>(tris.size()), c.triangles);
    EXPECT_TRUE(meshcheck::IsClosed(tris));
    EXPECT_EQ(meshcheck::WindingAgainstNormals(tris), 0);
    EXPECT_NEAR(meshcheck::SignedVolume(tris), c.volume, 1e-6 * c.volume);
    EXPECT_NEAR(slVolumeFacet(mesh), c.volume, 1e-6 * c.volume);
    EXPECT_GT(mesh->sphereRadius, 0.0f);

    tagfacets* set = c.buildSet();
    ASSERT_NE(set, nullptr);
    const auto stris = meshcheck::Triangles(set);
    ASSERT_EQ(static_cast<int>(stris.size()), c.triangles);
    EXPECT_TRUE(meshcheck::IsClosed(stris));
    EXPECT_EQ(meshcheck::WindingAgainstNormals(stris), 0);
    EXPECT_NEAR(meshcheck::SignedVolume(stris), c.volume, 1e-6 * c.volume);
    // The mesh lists the triangles in the reverse of the set's order.
    EXPECT_NEAR(stris[0].v[1].x, tris.back().v[1].x, 1e-6);
    EXPECT_NEAR(stris[0].v[2].y, tris.back().v[2].y, 1e-6);
    slDestroyFacets(set);
    slDestroyFacet(mesh);
}

const double kTube = (PolygonArea(10, 96) - PolygonArea(4, 96)) * 5;

INSTANTIATE_TEST_SUITE_P(
    Solids, PrimitiveSolid,
    ::testing::Values(
        PrimitiveCase{"unitBox", [](SLfacet* m) { return slBox(m, 1, 1, 1); },
                  [] { return slBoxFacets(1, 1, 1); }, 12, 1.0},
        PrimitiveCase{"box", [](SLfacet* m) { return slBox(m, 2, 3, 4); }, [] { return slBoxFacets(2, 3, 4); },
                  12, 24.0},
        PrimitiveCase{"cylinder", [](SLfacet* m) { return slCylinder(m, 10, 5); },
                  [] { return slCylinderFacets(10, 5); }, 384, PolygonArea(10, 96) * 5},
        PrimitiveCase{"cone", [](SLfacet* m) { return slCone(m, 10, 5, 10); },
                  [] { return slConeFacets(10, 5, 10); }, 384,
                  Frustum(PolygonArea(10, 96), PolygonArea(5, 96), 10)},
        PrimitiveCase{"coneOnApex", [](SLfacet* m) { return slCone(m, 0, 6, 3); },
                  [] { return slConeFacets(0, 6, 3); }, 288, Frustum(0, PolygonArea(6, 96), 3)},
        PrimitiveCase{"squarePrism", [](SLfacet* m) { return slPrism(m, 10, 5, 4, 0); },
                  [] { return slPrismFacets(10, 5, 4, 0); }, 16, 250.0},
        PrimitiveCase{"hexPrismTurned", [](SLfacet* m) { return slPrism(m, 10, 5, 6, 30); },
                  [] { return slPrismFacets(10, 5, 6, 30); }, 24, PolygonArea(10, 6) * 5},
        PrimitiveCase{"pyramidToApex", [](SLfacet* m) { return slPyramid(m, 10, 0, 5, 4, 0); },
                  [] { return slPyramidFacets(10, 0, 5, 4, 0); }, 12, 50.0 * 5 / 3},
        PrimitiveCase{"tube", [](SLfacet* m) { return slCylinderEx(m, 10, 4, 5, 0, 0); },
                  [] { return slCylinderExFacets(10, 4, 5, 0, 0); }, 768, kTube},
        PrimitiveCase{"tubeTurnedHole", [](SLfacet* m) { return slCylinderEx(m, 10, 4, 5, 0, 7.5); },
                  [] { return slCylinderExFacets(10, 4, 5, 0, 7.5); }, 768, kTube},
        PrimitiveCase{"octagonalHole", [](SLfacet* m) { return slCylinderEx(m, 10, 4, 5, 8, 0); },
                  [] { return slCylinderExFacets(10, 4, 5, 8, 0); }, 96 + 8 + 96 + 8 + 16 + 192,
                  (PolygonArea(10, 96) - PolygonArea(4, 8)) * 5},
        PrimitiveCase{"squarePrismWithHole", [](SLfacet* m) { return slPrismEx(m, 10, 7, 5, 4, 0, 0, 0); },
                  [] { return slPrismExFacets(10, 7, 5, 4, 0, 0, 0); }, 4 + 96 + 4 + 96 + 192 + 8,
                  (50.0 - PolygonArea(7, 96)) * 5},
        PrimitiveCase{"coneWithHole", [](SLfacet* m) { return slConeEx(m, 12, 8, 3, 6, 12, 45); },
                  [] { return slConeExFacets(12, 8, 3, 6, 12, 45); }, 96 + 12 + 96 + 12 + 24 + 192,
                  Frustum(PolygonArea(12, 96), PolygonArea(8, 96), 6) - PolygonArea(3, 12) * 6},
        PrimitiveCase{"pyramidWithHole", [](SLfacet* m) { return slPyramidEx(m, 12, 8, 2, 6, 5, 0, 6, 0); },
                  [] { return slPyramidExFacets(12, 8, 2, 6, 5, 0, 6, 0); }, 5 + 6 + 5 + 6 + 12 + 10,
                  Frustum(PolygonArea(12, 5), PolygonArea(8, 5), 6) - PolygonArea(2, 6) * 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrimitiveRing, CylinderSidesAreHorizontalAndTheRingStartsOnX) {
    SLfacet* mesh = slCreateFacet();
    ASSERT_EQ(slCylinder(mesh, 10, 5), 0);
    int sides = 0;
    bool startFound = false;
    for (const tagfacetlist* p = mesh->head; p; p = p->next) {
        const bool cap = p->pack[0].nz != 0;
        if (!cap) {
            ++sides;
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(p->pack[k].nz, 0);
        }
        for (int k = 0; k < 3; ++k)
            if (p->vtx[k].x == 5.0 && p->vtx[k].y == 0.0 && p->vtx[k].z == 0.0) startFound = true;
    }
    EXPECT_EQ(sides, 192);
    EXPECT_TRUE(startFound);
    slDestroyFacet(mesh);
}

TEST(PrimitiveRing, PrismCornersSnapToTheAxesAndTurnCounterclockwise) {
    for (const auto& [angle, corner] :
         {std::pair{0.0, qxpos{0, 5, 0}}, std::pair{360.0, qxpos{0, 5, 0}}, std::pair{-360.0, qxpos{0, 5, 0}},
          std::pair{45.0, qxpos{-5 / std::sqrt(2.0), 5 / std::sqrt(2.0), 0}},
          std::pair{370.0, qxpos{-5 * std::sin(10 * kPrimPi / 180), 5 * std::cos(10 * kPrimPi / 180), 0}}}) {
        tagfacets* set = slPrismFacets(10, 5, 4, angle);
        ASSERT_NE(set, nullptr);
        bool found = false;
        for (const auto& t : meshcheck::Triangles(set))
            for (const auto& v : t.v)
                if (std::fabs(v.x - corner.x) < 1e-12 && std::fabs(v.y - corner.y) < 1e-12 && v.z == 0)
                    found = true;
        EXPECT_TRUE(found) << angle;
        if (angle == 0.0) {
            // Exact zeros: the snapped corner (0, 5, 0) and flat side normals.
            const auto tris = meshcheck::Triangles(set);
            for (const auto& t : tris) {
                if (t.n[0].z == 0) {
                    EXPECT_EQ(t.n[0].x, t.n[2].x);
                }
            }
        }
        slDestroyFacets(set);
    }
}

TEST(PrimitiveRing, ConeSideNormalsLeanOutwardAndUp) {
    tagfacets* set = slConeFacets(10, 5, 10);
    const double phi = std::atan2(10, -2.5) - kPrimPi / 2;
    EXPECT_NEAR(phi * 180 / kPrimPi, 14.04, 0.01);
    int checked = 0;
    for (const auto& t : meshcheck::Triangles(set))
        for (int k = 0; k < 3; ++k)
            if (std::fabs(t.n[k].z) < 0.99) {
                EXPECT_NEAR(t.n[k].z, std::sin(phi), 1e-6);
                const double radial = std::hypot(t.n[k].x, t.n[k].y);
                EXPECT_NEAR(radial, std::cos(phi), 1e-6);
                EXPECT_GT(t.n[k].x * t.v[k].x + t.n[k].y * t.v[k].y, 0.0);
                ++checked;
            }
    EXPECT_EQ(checked, 192 * 3);
    slDestroyFacets(set);
}

TEST(PrimitiveRing, HoleWallNormalsPointAtTheAxis) {
    tagfacets* set = slCylinderExFacets(10, 4, 5, 0, 0);
    int inward = 0;
    for (const auto& t : meshcheck::Triangles(set))
        if (std::hypot(t.v[0].x, t.v[0].y) < 2.0001 && std::hypot(t.v[1].x, t.v[1].y) < 2.0001 &&
            std::hypot(t.v[2].x, t.v[2].y) < 2.0001) {
            EXPECT_LT(t.n[0].x * t.v[0].x + t.n[0].y * t.v[0].y, 0.0);
            ++inward;
        }
    EXPECT_EQ(inward, 192);
    slDestroyFacets(set);
}

struct RefusedCase {
    const char* name;
    std::function<long(SLfacet*)> build;
    long rc;
};

class PrimitiveRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(PrimitiveRefused, LeavesTheMeshUntouched) {
    SLfacet* mesh = slCreateFacet();
    meshcheck::AddBox(mesh, {0, 0, 0}, {1, 1, 1});
    tagfacetlist* before = mesh->head;
    EXPECT_EQ(GetParam().build(mesh), GetParam().rc);
    EXPECT_EQ(mesh->head, before);
    EXPECT_EQ(slCountFacet(mesh), 12);
    slDestroyFacet(mesh);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, PrimitiveRefused,
    ::testing::Values(
        RefusedCase{"twoSides", [](SLfacet* m) { return slPrism(m, 10, 5, 2, 0); }, -3},
        RefusedCase{"negativeSides", [](SLfacet* m) { return slPrism(m, 10, 5, -4, 0); }, -3},
        RefusedCase{"twoHoleSegments", [](SLfacet* m) { return slCylinderEx(m, 10, 2, 5, 2, 0); }, -3},
        // Counts finer than a hundredth of a degree are a mistyped or damaged shape, not a fineness.
        RefusedCase{"sidesPastTheCap", [](SLfacet* m) { return slPrism(m, 10, 5, 36001, 0); }, -6},
        RefusedCase{"millionSides", [](SLfacet* m) { return slPyramid(m, 10, 5, 5, 1000000, 0); }, -6},
        RefusedCase{"holeSegmentsPastTheCap",
                    [](SLfacet* m) { return slCylinderEx(m, 10, 2, 5, 36001, 0); }, -6},
        RefusedCase{"filletHoleSegmentsPastTheCap",
                    [](SLfacet* m) { return slFilletEx(m, 20, 4, 2, 1000000, 0); }, -6},
        RefusedCase{"noHeight", [](SLfacet* m) { return slCylinder(m, 10, 0); }, -2},
        RefusedCase{"noDiameters", [](SLfacet* m) { return slCone(m, 0, 0, 5); }, -1},
        RefusedCase{"negativeDiameter", [](SLfacet* m) { return slCone(m, -4, 6, 5); }, -4},
        RefusedCase{"holeTooBig", [](SLfacet* m) { return slPrismEx(m, 10, 9, 5, 4, 0, 0, 0); }, -9},
        RefusedCase{"flatBox", [](SLfacet* m) { return slBox(m, 1, 2, 0); }, 0},
        RefusedCase{"filletTooWide", [](SLfacet* m) { return slFillet(m, 6, 4); }, -1},
        RefusedCase{"filletNoRadius", [](SLfacet* m) { return slFillet(m, 20, 0); }, -1},
        RefusedCase{"filletHoleTooBig", [](SLfacet* m) { return slFilletEx(m, 20, 4, 12, 0, 0); }, -9}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrimitiveSplit, CircleSplitSetsTheFinenessAndZeroIsRefused) {
    slSetPrimitiveCircleSplit(8);
    tagfacets* eight = slCylinderFacets(10, 5);
    ASSERT_NE(eight, nullptr);
    EXPECT_EQ(eight->triCount, 32);
    slSetPrimitiveCircleSplit(0);
    EXPECT_EQ(slCylinderFacets(10, 5), nullptr);
    SLfacet* mesh = slCreateFacet();
    EXPECT_EQ(slCylinder(mesh, 10, 5), -3);
    EXPECT_EQ(slPrism(mesh, 10, 5, 6, 0), -3); // the hole split is checked without a hole too
    tagfacets* sphere = slSphereFacets(1);
    ASSERT_NE(sphere, nullptr);
    EXPECT_EQ(sphere->triCount, 0);
    slResetPrimitiveCircleSplit();
    tagfacets* again = slCylinderFacets(10, 5);
    EXPECT_EQ(again->triCount, 384);
    slDestroyFacets(again);
    slDestroyFacets(sphere);
    slDestroyFacets(eight);
    slDestroyFacet(mesh);
}

// The finest count still builds, as a set too; a circle split past it is refused like a count.
TEST(PrimitiveSplit, SideCountsUpToTheCapBuild) {
    tagfacets* finest = slPrismFacets(10, 5, 36000, 0);
    ASSERT_NE(finest, nullptr);
    EXPECT_EQ(finest->triCount, 4 * 36000);
    slDestroyFacets(finest);
    EXPECT_EQ(slPrismFacets(10, 5, 36001, 0), nullptr);
    slSetPrimitiveCircleSplit(36001);
    SLfacet* mesh = slCreateFacet();
    EXPECT_EQ(slCylinder(mesh, 10, 5), -6);
    EXPECT_EQ(slCylinderFacets(10, 5), nullptr);
    slResetPrimitiveCircleSplit();
    slDestroyFacet(mesh);
}

TEST(PrimitiveBox, SetHoldsTheTableOrderAndTheAttributeMovesItOnce) {
    tagfacets* box = slBoxFacets(1, 2, 3);
    ASSERT_NE(box, nullptr);
    const auto tris = meshcheck::Triangles(box);
    EXPECT_EQ(tris[0].n[0].x, -1.0);
    EXPECT_EQ(tris[0].v[1].z, 3.0);
    EXPECT_EQ(tris[11].n[0].z, 1.0);
    EXPECT_EQ(tris[11].v[0].x, 1.0);
    EXPECT_EQ(tris[11].v[0].y, 2.0);
    EXPECT_EQ(box->max.z, 3.0);
    slDestroyFacets(box);
    EXPECT_EQ(slBoxFacets(0, 1, 1), nullptr);

    slSetPrimitiveAttr(10, 0, 0, 90);
    tagfacets* moved = slBoxFacets(1, 2, 3);
    slSetPrimitiveAttr(0, 0, 0, 0);
    // Turned clockwise seen from +Z by 90 degrees ((x, y) -> (y, -x)), then moved by the position once.
    EXPECT_NEAR(moved->min.x, 10.0, 1e-12);
    EXPECT_NEAR(moved->max.x, 12.0, 1e-12);
    EXPECT_NEAR(moved->min.y, -1.0, 1e-12);
    EXPECT_NEAR(moved->max.y, 0.0, 1e-12);
    slDestroyFacets(moved);
}

TEST(PrimitiveFillet, ProfilesFollowTheQuarterCircles) {
    // Convex: the 45 degree ring lies at radius 6 + 4 cos 45, height 4 sin 45, normal (0.707, 0.707).
    // Concave: the 225 degree point lies at radius 10 - 2.83, height 1.17, normal toward (10, 4).
    struct Case {
        double d, r, ringRadius, ringZ;
        double nRadial, nZ;
    } cases[] = {{20, 4, 6 + 4 * std::sqrt(0.5), 4 * std::sqrt(0.5), std::sqrt(0.5), std::sqrt(0.5)},
                 {20, -4, 10 - 4 * std::sqrt(0.5), 4 - 4 * std::sqrt(0.5), std::sqrt(0.5), std::sqrt(0.5)},
                 {-20, 4, 6 + 4 * std::sqrt(0.5), 4 - 4 * std::sqrt(0.5), std::sqrt(0.5), -std::sqrt(0.5)}};
    for (const Case& c : cases) {
        tagfacets* set = slFilletFacets(c.d, c.r);
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->triCount, 1728);
        const auto tris = meshcheck::Triangles(set);
        EXPECT_TRUE(meshcheck::IsClosed(tris));
        EXPECT_EQ(meshcheck::WindingAgainstNormals(tris), 0);
        int hits = 0;
        for (const auto& t : tris)
            for (int k = 0; k < 3; ++k)
                if (std::fabs(t.v[k].y) < 1e-9 && t.v[k].x > 0 && std::fabs(t.v[k].x - c.ringRadius) < 1e-9 &&
                    std::fabs(t.v[k].z - c.ringZ) < 1e-9) {
                    EXPECT_NEAR(t.n[k].x, c.nRadial, 1e-6);
                    EXPECT_NEAR(t.n[k].z, c.nZ, 1e-6);
                    ++hits;
                }
        EXPECT_GT(hits, 0) << c.d << " " << c.r;
        EXPECT_NEAR(set->min.z, 0.0, 1e-9);
        EXPECT_NEAR(set->max.z, 4.0, 1e-9);
        slDestroyFacets(set);
    }
}

TEST(PrimitiveFillet, HemisphereAndCoarseSplitCounts) {
    SLfacet* mesh = slCreateFacet();
    ASSERT_EQ(slFillet(mesh, 8, 4), 0);
    EXPECT_EQ(slCountFacet(mesh), 96 * 17);
    EXPECT_TRUE(meshcheck::IsClosed(meshcheck::Triangles(mesh)));
    // Eight strips of 11.25 degrees inscribe the quarter circle: about 1 % below the hemisphere.
    EXPECT_NEAR(slVolumeFacet(mesh), 2.0 / 3 * kPrimPi * 64, 0.02 * 2.0 / 3 * kPrimPi * 64);
    EXPECT_LT(slVolumeFacet(mesh), 2.0 / 3 * kPrimPi * 64);
    ASSERT_EQ(slFilletEx(mesh, 20, 4, 10, 0, 0), 0);
    EXPECT_TRUE(meshcheck::IsClosed(meshcheck::Triangles(mesh)));
    slSetPrimitiveCircleSplit(8);
    tagfacets* coarse = slFilletFacets(20, 4);
    slResetPrimitiveCircleSplit();
    EXPECT_EQ(coarse->triCount, 144);
    slDestroyFacets(coarse);
    slDestroyFacet(mesh);
}

// Volume of a ring solid whose profile runs through (diameter u, height v): every strip between two
// aligned n-gon rings is a frustum of a pyramid.
double RingVolume(const std::vector<std::array<double, 2>>& profile, int n) {
    double v = 0;
    for (size_t k = 0; k + 1 < profile.size(); ++k)
        v += Frustum(PolygonArea(profile[k][0], n), PolygonArea(profile[k + 1][0], n),
                     std::fabs(profile[k + 1][1] - profile[k][1]));
    return v;
}

// The quarter-circle profile of a fillet (nine points of 11.25 degrees), convex or concave.
std::vector<std::array<double, 2>> FilletProfile(double d, double r, bool concave) {
    std::vector<std::array<double, 2>> out;
    const double e = d - 2 * r;
    for (int k = 0; k <= 8; ++k) {
        const double t = k * kPrimPi / 16;
        if (!concave) {
            out.push_back({2 * r * std::cos(t) + e, r * std::sin(t)});
        } else {
            const double g = 1.5 * kPrimPi - t;
            out.push_back({2 * (r * std::cos(g) + r) + e, r * std::sin(g) + r});
        }
    }
    return out;
}

// A latitude/longitude sphere: the rings of each hemisphere at every grid latitude, equator to pole.
double GridSphereVolume(double r, int n) {
    std::vector<std::array<double, 2>> half;
    for (int j = 0; j <= n / 4; ++j)
        half.push_back({2 * r * std::cos(j * 2 * kPrimPi / n), r * std::sin(j * 2 * kPrimPi / n)});
    return 2 * RingVolume(half, n);
}

struct CurvedCase {
    const char* name;
    std::function<long(SLfacet*)> build;
    std::function<tagfacets*()> buildSet;
    double volume;
};

class CurvedPrimitive : public ::testing::TestWithParam<CurvedCase> {};

// Curved primitives wind counter-clockwise seen from outside, along their outward normals: the signed
// volume is the enclosed one, for the mesh and for the set.
TEST_P(CurvedPrimitive, WindsAlongItsNormalsAndEnclosesItsVolume) {
    const CurvedCase& c = GetParam();
    SLfacet* mesh = slCreateFacet();
    ASSERT_EQ(c.build(mesh), 0);
    const auto tris = meshcheck::Triangles(mesh);
    EXPECT_TRUE(meshcheck::IsClosed(tris));
    EXPECT_EQ(meshcheck::WindingAgainstNormals(tris), 0);
    EXPECT_NEAR(meshcheck::SignedVolume(tris), c.volume, 1e-6 * c.volume);
    EXPECT_NEAR(slVolumeFacet(mesh), c.volume, 1e-6 * c.volume);
    slDestroyFacet(mesh);

    tagfacets* set = c.buildSet();
    ASSERT_NE(set, nullptr);
    const auto stris = meshcheck::Triangles(set);
    EXPECT_TRUE(meshcheck::IsClosed(stris));
    EXPECT_EQ(meshcheck::WindingAgainstNormals(stris), 0);
    EXPECT_NEAR(meshcheck::SignedVolume(stris), c.volume, 1e-6 * c.volume);
    slDestroyFacets(set);
}

INSTANTIATE_TEST_SUITE_P(
    Solids, CurvedPrimitive,
    ::testing::Values(
        CurvedCase{"sphere", [](SLfacet* m) { return slSphere(m, 5); }, [] { return slSphereFacets(5); },
                   GridSphereVolume(5, 96)},
        CurvedCase{"convexFillet", [](SLfacet* m) { return slFillet(m, 20, 4); },
                   [] { return slFilletFacets(20, 4); }, RingVolume(FilletProfile(20, 4, false), 96)},
        CurvedCase{"concaveFillet", [](SLfacet* m) { return slFillet(m, 20, -4); },
                   [] { return slFilletFacets(20, -4); }, RingVolume(FilletProfile(20, 4, true), 96)},
        CurvedCase{"upsideDownFillet", [](SLfacet* m) { return slFillet(m, -20, 4); },
                   [] { return slFilletFacets(-20, 4); }, RingVolume(FilletProfile(20, 4, false), 96)},
        CurvedCase{"filletWithHole", [](SLfacet* m) { return slFilletEx(m, 20, 4, 6, 0, 0); },
                   [] { return slFilletExFacets(20, 4, 6, 0, 0); },
                   RingVolume(FilletProfile(20, 4, false), 96) - PolygonArea(6, 96) * 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrimitiveSphere, FullSphereCountsBoxAndNormals) {
    tagfacets* set = slSphereFacets(5);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->triCount, 9024);
    EXPECT_NEAR(set->min.x, -5, 1e-9);
    EXPECT_NEAR(set->max.z, 5, 1e-9);
    const auto tris = meshcheck::Triangles(set);
    EXPECT_EQ(meshcheck::WindingAgainstNormals(tris), 0);
    for (const auto& t : tris)
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(std::sqrt(meshcheck::Dot(t.v[k], t.v[k])), 5.0, 1e-9);
            EXPECT_GT(meshcheck::Dot(t.v[k], t.n[k]), 4.99);
        }
    SLfacet* mesh = slCreateFacet();
    ASSERT_EQ(slSphere(mesh, 5), 0);
    ASSERT_EQ(slSphere(mesh, 5), 0);
    EXPECT_EQ(slCountFacet(mesh), 18048);
    EXPECT_NEAR(mesh->sphereRadius, 5.0, 1e-4);
    slDestroyFacet(mesh);
    slDestroyFacets(set);
}

TEST(PrimitiveSphere, LongitudePartsAndSplitsThatAreNotMultiplesOfFour) {
    struct Case {
        double a1, a2;
        int triangles;
    } cases[] = {{180, 90, 25 * 94}, {90, 180, 25 * 94}, {30, 100, 19 * 94}, {40, 40, 94}};
    for (const Case& c : cases) {
        tagfacets* part = slSpherePartFacets(5, c.a1, c.a2);
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->triCount, c.triangles) << c.a1 << " " << c.a2;
        slDestroyFacets(part);
    }
    // The open part winds like the full sphere, in both hemispheres and with a split that is not a
    // multiple of 4.
    for (long split : {96L, 6L}) {
        slSetPrimitiveCircleSplit(split);
        tagfacets* part = slSpherePartFacets(5, 30, 100);
        slResetPrimitiveCircleSplit();
        ASSERT_NE(part, nullptr);
        const auto tris = meshcheck::Triangles(part);
        EXPECT_EQ(meshcheck::WindingAgainstNormals(tris), 0) << split;
        // Counter-clockwise seen from outside, whatever the stored normals say.
        int south = 0, southOutward = 0;
        for (const auto& t : tris) {
            if (t.v[0].z + t.v[1].z + t.v[2].z >= 0) continue;
            ++south;
            const qxpos n = meshcheck::Cross(meshcheck::Sub(t.v[1], t.v[0]), meshcheck::Sub(t.v[2], t.v[0]));
            if (meshcheck::Dot(n, t.v[0]) > 0) ++southOutward;
        }
        EXPECT_EQ(south, static_cast<int>(tris.size()) / 2) << split;
        EXPECT_EQ(southOutward, south) << split;
        slDestroyFacets(part);
    }
    tagfacets* thin = slSpherePartFacets(5, 40, 40);
    EXPECT_EQ(slCheckFacetsDegenerate(thin), 94);
    slDestroyFacets(thin);

    // Six segments: one band pair per segment, stopping at 60 degrees, two triangles per patch.
    slSetPrimitiveCircleSplit(6);
    tagfacets* six = slSphereFacets(1);
    tagfacets* sixPart = slSpherePartFacets(1, 0, 90);
    slSetPrimitiveCircleSplit(3);
    tagfacets* three = slSphereFacets(1);
    slResetPrimitiveCircleSplit();
    EXPECT_EQ(six->triCount, 24);
    EXPECT_EQ(sixPart->triCount, 2 * 4);
    EXPECT_EQ(three->triCount, 0);
    slDestroyFacets(six);
    slDestroyFacets(sixPart);
    slDestroyFacets(three);
}

} // namespace
