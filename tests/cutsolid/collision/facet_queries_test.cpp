#include "cutsolid/collision/aabbtree.h"
#include "cutsolid/collision/sphere_query.h"
#include "cutsolid/collision/tree_query.h"
#include "tree_test_support.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <cmath>
#include <random>
#include <vector>

namespace {

using namespace treetest;

struct Meshes : ::testing::Test {
    void SetUp() override {
        cube = MakeMesh(BoxTriangles(P(0, 0, 0), P(1, 1, 1)));
        other = MakeMesh(BoxTriangles(P(0, 0, 0), P(1, 1, 1)));
        ASSERT_EQ(slBuildAABBTreeModelFacet(cube), 0);
        ASSERT_EQ(slBuildAABBTreeModelFacet(other), 0);
    }
    void TearDown() override {
        slDestroyFacet(cube);
        slDestroyFacet(other);
    }
    // The second cube placed with a gap along x (negative: overlap) and turned about z.
    long Query(double gap, double tolerance, double angle = 0) {
        tagSLm4x4s a = Identity();
        tagSLm4x4s b =
            angle == 0 ? Placement(0, 0, P(1 + gap, 0, 0))
                       : slM4x4Concate(Placement(angle, 0, P(0, 0, 0)), Placement(0, 0, P(1 + gap, 0, 0)));
        return slCollisionFacetXFacet(cube, other, &a, &b, tolerance);
    }
    SLfacet* cube = nullptr;
    SLfacet* other = nullptr;
};

TEST_F(Meshes, ContactWithinTheToleranceRules) {
    struct Case {
        double gap, tolerance;
        long expected;
    };
    const Case cases[] = {
        {-0.5, 0.0, 3},    // overlapping
        {0.0, 0.0, 3},     // touching faces
        {1e-6, 0.0, 0},    // apart, exact
        {0.005, 0.001, 3}, // 0.001 acts as 0.01
        {0.005, -1.0, 3},  // negative acts as 0.01
        {0.02, 0.01, 0},   {0.02, 0.03, 3}, {5.0, 1.0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Query(c.gap, c.tolerance), c.expected) << "gap " << c.gap << " tolerance " << c.tolerance;
    }
    // Identical meshes at the same placement touch; turned and apart they do not.
    EXPECT_EQ(Query(-1.0, 0.0), 3);
    EXPECT_EQ(Query(0.5, 0.1, 0.3), 0);
}

// Two boxes set against each other at a face, along an edge or at a corner, both carried by one
// rigid placement far from the origin: they touch at tolerance 0 although the placement rounds
// the shared points apart; 0.03 further out along the contact they are clear of 0.01.
TEST(TouchingMeshes, FaceEdgeAndCornerContactsUnderPlacements) {
    std::mt19937 gen(5);
    std::uniform_real_distribution<double> ang(-3.2, 3.2), pos(-500, 500), size(0.2, 30), part(0.1, 0.9);
    struct Kind {
        const char* name;
        int touching[3]; // 1: the second box starts where the first ends on that axis
    };
    const Kind kinds[] = {{"face", {1, 0, 0}}, {"edge", {1, 1, 0}}, {"corner", {1, 1, 1}}};
    for (const Kind& kind : kinds) {
        for (int i = 0; i < 80; ++i) {
            const qxpos a = P(size(gen), size(gen), size(gen)), b = P(size(gen), size(gen), size(gen));
            const double ea[3] = {a.x, a.y, a.z}, eb[3] = {b.x, b.y, b.z};
            double at[3], clear[3];
            for (int k = 0; k < 3; ++k) {
                at[k] = kind.touching[k] ? ea[k] : part(gen) * ea[k] - eb[k] / 2;
                clear[k] = at[k] + (kind.touching[k] ? 0.03 : 0.0);
            }
            tagfacets* first = MakeSet(BoxTriangles(P(0, 0, 0), a));
            tagfacets* second = MakeSet(BoxTriangles(P(0, 0, 0), b));
            ASSERT_EQ(slBuildAABBTreeModelFacets(first), 0);
            ASSERT_EQ(slBuildAABBTreeModelFacets(second), 0);
            tagSLm4x4s place = Placement(ang(gen), ang(gen), P(pos(gen), pos(gen), pos(gen)));
            tagSLm4x4s touch = slM4x4Concate(Placement(0, 0, P(at[0], at[1], at[2])), place);
            tagSLm4x4s apart = slM4x4Concate(Placement(0, 0, P(clear[0], clear[1], clear[2])), place);
            EXPECT_EQ(slCollisionFacetsXFacets(first, second, &place, &touch, 0.0), 3) << kind.name << " " << i;
            EXPECT_EQ(slCollisionFacetsXFacets(first, second, &place, &touch, 0.01), 3) << kind.name << " " << i;
            EXPECT_EQ(slCollisionFacetsXFacets(first, second, &place, &apart, 0.01), 0) << kind.name << " " << i;
            slDestroyFacets(first);
            slDestroyFacets(second);
        }
    }
}

// Overlapping cubes whose placement holds a value that is not a number: there is no answer to
// give, and "no contact" would be a wrong one.
TEST_F(Meshes, PlacementsThatAreNotNumbersAreRefused) {
    tagfacets* a = MakeSet(BoxTriangles(P(0, 0, 0), P(1, 1, 1)));
    tagfacets* b = MakeSet(BoxTriangles(P(0, 0, 0), P(1, 1, 1)));
    ASSERT_EQ(slBuildAABBTreeModelFacets(a), 0);
    ASSERT_EQ(slBuildAABBTreeModelFacets(b), 0);
    struct Bad {
        int row, column;
        double value;
    };
    const Bad bads[] = {{3, 0, std::nan("")},
                        {0, 0, std::nan("")},
                        {1, 2, std::numeric_limits<double>::infinity()},
                        {3, 2, -std::numeric_limits<double>::infinity()}};
    const tagSLm4x4s good = Identity();
    for (const Bad& bad : bads) {
        for (const bool first : {true, false}) {
            tagSLm4x4s broken = Placement(0, 0, P(0.5, 0, 0));
            broken.m[bad.row][bad.column] = bad.value;
            tagSLm4x4s pa = first ? broken : good, pb = first ? good : broken;
            EXPECT_EQ(slCollisionFacetsXFacets(a, b, &pa, &pb, 0.01), -601) << bad.row << bad.column << first;
            EXPECT_EQ(slCollisionFacetXFacet(cube, other, &pa, &pb, 0.0), -601) << bad.row << bad.column << first;
            qxpos start = P(0, 0, 0), end = P(1, 0, 0);
            double t0 = -1, t1 = -1;
            EXPECT_EQ(slColMovingAABBXAABB(cube, other, &pa, &pb, &start, &end, &t0, &t1, 0), -601);
        }
    }
    // A motion that is not a number is refused as well.
    tagSLm4x4s m = Identity(), far = Placement(0, 0, P(10, 0, 0));
    qxpos start = P(0, 0, 0), end = P(-std::numeric_limits<double>::infinity(), 0, 0);
    double t0 = -1, t1 = -1;
    EXPECT_EQ(slColMovingAABBXAABB(cube, other, &m, &far, &start, &end, &t0, &t1, 0), -601);
    end = P(-20, 0, 0);
    EXPECT_EQ(slColMovingAABBXAABB(cube, other, &m, &far, &start, &end, &t0, &t1, 0), 3);
    slDestroyFacets(a);
    slDestroyFacets(b);
}

// A triangle with a corner that is not a finite number has no place: its box cannot hold it, so
// the descent never reached it and a part whose edge runs through the other reported no contact.
// Such a mesh or set gets no tree, and every query on it fails instead.
TEST_F(Meshes, VerticesThatAreNotNumbersGiveNoTree) {
    const double bads[] = {std::nan(""), std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()};
    tagSLm4x4s m = Identity();
    tagfacets* cubeSet = MakeSet(BoxTriangles(P(0, 0, 0), P(1, 1, 1)));
    ASSERT_EQ(slBuildAABBTreeModelFacets(cubeSet), 0);
    for (const double bad : bads) {
        for (int corner = 0; corner < 3; ++corner) {
            // An edge between the two finite corners runs through the cube; the other triangle is far off.
            Triangle piercing;
            piercing[static_cast<size_t>(corner)] = P(bad, 0.5, 0.5);
            piercing[static_cast<size_t>((corner + 1) % 3)] = P(0.5, 0.5, -1);
            piercing[static_cast<size_t>((corner + 2) % 3)] = P(0.5, 0.5, 2);
            const std::vector<Triangle> tris = {{P(20, 0, 0), P(21, 0, 0), P(20, 1, 0)}, piercing};
            tagfacets* set = MakeSet(tris);
            EXPECT_EQ(slBuildAABBTreeModelFacets(set), -603) << bad << corner;
            EXPECT_EQ(set->tree, nullptr);
            EXPECT_EQ(slCollisionFacetsXFacets(cubeSet, set, &m, &m, 0.01), -601) << bad << corner;
            slDestroyFacets(set);
            SLfacet* mesh = MakeMesh(tris);
            EXPECT_EQ(slBuildAABBTreeModelFacet(mesh), -603) << bad << corner;
            EXPECT_EQ(mesh->tree, nullptr);
            EXPECT_EQ(slCollisionFacetXFacet(cube, mesh, &m, &m, 0.01), -601) << bad << corner;
            slDestroyFacet(mesh);
        }
    }
    // The same triangles with finite corners: built, and the piercing edge is a contact.
    const std::vector<Triangle> fine = {{P(20, 0, 0), P(21, 0, 0), P(20, 1, 0)},
                                        {P(0.5, 0.5, -1), P(0.5, 0.5, 2), P(0.6, 0.5, 0.5)}};
    tagfacets* set = MakeSet(fine);
    ASSERT_EQ(slBuildAABBTreeModelFacets(set), 0);
    EXPECT_EQ(slCollisionFacetsXFacets(cubeSet, set, &m, &m, 0.01), 3);
    slDestroyFacets(set);
    slDestroyFacets(cubeSet);
}

TEST_F(Meshes, MissingTreeOrArgument) {
    tagSLm4x4s m = Identity();
    SLfacet* single = MakeMesh({{P(0, 0, 0), P(1, 0, 0), P(0, 1, 0)}});
    EXPECT_EQ(slBuildAABBTreeModelFacet(single), -603);
    EXPECT_EQ(slCollisionFacetXFacet(cube, single, &m, &m, 0), -601);
    EXPECT_EQ(slCollisionFacetXFacet(cube, other, nullptr, &m, 0), -601);
    EXPECT_EQ(slCollisionFacetXFacet(nullptr, other, &m, &m, 0), -601);
    slDestroyFacet(single);
    tagfacets* set = MakeSet({{P(0, 0, 0), P(1, 0, 0), P(0, 1, 0)}, {P(0, 0, 1), P(1, 0, 1), P(0, 1, 1)}});
    EXPECT_EQ(slCollisionFacetsXFacets(set, set, &m, &m, 0), -601); // no tree built yet
    ASSERT_EQ(slBuildAABBTreeModelFacets(set), 0);
    EXPECT_EQ(slCollisionFacetsXFacets(set, set, &m, &m, 0), 3);
    slDestroyFacets(set);
    EXPECT_EQ(CollideAABBTrees(nullptr), -601);
    tagaabbtreecollider ctx{};
    ctx.mode = 0x40;
    EXPECT_EQ(CollideAABBTrees(&ctx), -610);
}

TEST_F(Meshes, AllContactsCountedPairsStoredWhileThereIsRoom) {
    // A big triangle through the middle of a stack of small ones: five contacts.
    std::vector<Triangle> small;
    for (int i = 0; i < 5; ++i)
        small.push_back({P(i, 0, -1), P(i + 0.5, 0, 1), P(i, 0.5, 1)});
    small.push_back({P(50, 50, 50), P(51, 50, 50), P(50, 51, 50)});
    tagfacets* a = MakeSet(small);
    tagfacets* b =
        MakeSet({{P(-1, -1, 0), P(10, -1, 0), P(-1, 10, 0)}, {P(-9, -9, 9), P(-8, -9, 9), P(-9, -8, 9)}});
    ASSERT_EQ(slBuildAABBTreeModelFacets(a), 0);
    ASSERT_EQ(slBuildAABBTreeModelFacets(b), 0);
    int64_t pairs[8] = {-7, -7, -7, -7, -7, -7, -7, -7};
    tagaabbtreecollider ctx{};
    ctx.mode = kColSetSet;
    ctx.model1 = a->tree;
    ctx.model2 = b->tree;
    ctx.set1 = a;
    ctx.set2 = b;
    ctx.matrix1 = Identity();
    ctx.matrix2 = Identity();
    ctx.pairCapacity = 4;
    ctx.pairs = pairs;
    EXPECT_EQ(CollideAABBTrees(&ctx), kColContact);
    EXPECT_EQ(ctx.contacts, 5);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(pairs[2 * i], 0);
        EXPECT_LT(pairs[2 * i], 5);
        EXPECT_EQ(pairs[2 * i + 1], 0);
    }
    EXPECT_EQ(pairs[6], -7);
    EXPECT_GT(ctx.boxTests, 0);
    EXPECT_EQ(ctx.triangleTests >= 5, true);
    // With the stop bit the first contact ends the query.
    tagaabbtreecollider stop = ctx;
    stop.status = kColStopAtFirst;
    stop.contacts = 0;
    stop.pairs = nullptr;
    EXPECT_EQ(CollideAABBTrees(&stop), kColContact | kColStopAtFirst);
    EXPECT_EQ(stop.contacts, 1);
    slDestroyFacets(a);
    slDestroyFacets(b);
}

TEST(BoxBoxOverlap, TouchingAndSeparatedBoxes) {
    tagaabbtreecollider ctx{};
    ctx.matrix1 = Identity();
    ctx.matrix2 = Placement(0.0, 0.0, P(2, 0, 0));
    SetupColliderMatrices(&ctx);
    const tagaabbbox a{0, 0, 0, 1, 1, 1, nullptr};
    const tagaabbbox b{0, 0, 0, 1, 1, 1, nullptr};
    EXPECT_EQ(BoxBoxOverlap(&ctx, &a, &b), 1); // faces touch exactly
    ctx.matrix2 = Placement(0.0, 0.0, P(2 + 1e-6, 0, 0));
    SetupColliderMatrices(&ctx);
    EXPECT_EQ(BoxBoxOverlap(&ctx, &a, &b), 0);
    ctx.tolerance = 0.01;
    EXPECT_EQ(BoxBoxOverlap(&ctx, &a, &b), 1);
    EXPECT_EQ(BoxBoxOverlap(&ctx, nullptr, &b), -611);
}

// Reference for the oriented-box test: project the eight corners of both boxes (in the first
// box's frame) on each of the fifteen candidate axes.
bool SeparatedByCorners(const tagaabbbox& a, const tagaabbbox& b, const tagSLm4x4s& m21) {
    std::vector<qxpos> ca, cb;
    for (int i = 0; i < 8; ++i) {
        const double sx = i & 1 ? 1 : -1, sy = i & 2 ? 1 : -1, sz = i & 4 ? 1 : -1;
        ca.push_back(P(a.cx + sx * a.hx, a.cy + sy * a.hy, a.cz + sz * a.hz));
        cb.push_back(slMultiM4x4(P(b.cx + sx * b.hx, b.cy + sy * b.hy, b.cz + sz * b.hz), &m21));
    }
    std::vector<qxpos> axes = {P(1, 0, 0), P(0, 1, 0), P(0, 0, 1)};
    for (int i = 0; i < 3; ++i)
        axes.push_back(P(m21.m[i][0], m21.m[i][1], m21.m[i][2]));
    for (int j = 0; j < 3; ++j) {
        for (int i = 3; i < 6; ++i) {
            const qxpos& u = axes[j];
            const qxpos& v = axes[i];
            axes.push_back(P(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x));
        }
    }
    for (const qxpos& L : axes) {
        double amin = 1e300, amax = -1e300, bmin = 1e300, bmax = -1e300;
        for (const qxpos& c : ca) {
            const double d = c.x * L.x + c.y * L.y + c.z * L.z;
            amin = std::min(amin, d);
            amax = std::max(amax, d);
        }
        for (const qxpos& c : cb) {
            const double d = c.x * L.x + c.y * L.y + c.z * L.z;
            bmin = std::min(bmin, d);
            bmax = std::max(bmax, d);
        }
        if (bmin - amax > 1e-7 || amin - bmax > 1e-7) return true;
    }
    return false;
}

TEST(BoxBoxOverlap, FifteenAxesAgreeWithCornerProjections) {
    std::mt19937 gen(17);
    std::uniform_real_distribution<double> ext(0.2, 2.0), pos(-4, 4), ang(0, 6.3);
    int separated = 0;
    for (int i = 0; i < 5000; ++i) {
        tagaabbtreecollider ctx{};
        ctx.fullBoxTest = 1;
        ctx.matrix1 = Placement(ang(gen), ang(gen), P(pos(gen), pos(gen), pos(gen)));
        ctx.matrix2 = Placement(ang(gen), ang(gen), P(pos(gen), pos(gen), pos(gen)));
        SetupColliderMatrices(&ctx);
        const tagaabbbox a{pos(gen) / 4, pos(gen) / 4, pos(gen) / 4, ext(gen), ext(gen), ext(gen), nullptr};
        const tagaabbbox b{pos(gen) / 4, pos(gen) / 4, pos(gen) / 4, ext(gen), ext(gen), ext(gen), nullptr};
        const tagSLm4x4s m21 = slM4x4Concate(ctx.matrix2, InvertRigidMatrix(&ctx.matrix1));
        const bool expected = SeparatedByCorners(a, b, m21);
        separated += expected;
        ASSERT_EQ(BoxBoxOverlap(&ctx, &a, &b), expected ? 0 : 1) << "pair " << i;
    }
    EXPECT_GT(separated, 500);
    EXPECT_LT(separated, 4500);
}

TEST_F(Meshes, MovingRootBoxes) {
    // Boxes of size 2, the second 10 to the right of the first.
    SLfacet* a = MakeMesh(BoxTriangles(P(-1, -1, -1), P(1, 1, 1)));
    SLfacet* b = MakeMesh(BoxTriangles(P(9, -1, -1), P(11, 1, 1)));
    ASSERT_EQ(slBuildAABBTreeModelFacet(a), 0);
    ASSERT_EQ(slBuildAABBTreeModelFacet(b), 0);
    tagSLm4x4s m = Identity();
    struct Case {
        double dx;
        long expected;
        double first, last;
    };
    const Case cases[] = {
        {-20, 3, 0.4, 0.6}, {20, 0, 0, 0}, {0, 0, 0, 0}, {-8, 3, 1.0, 1.0}, {-7.9, 0, 0, 0}};
    for (const Case& c : cases) {
        qxpos start = P(0, 0, 0), end = P(c.dx, 0, 0);
        double first = -1, last = -1;
        EXPECT_EQ(slColMovingAABBXAABB(a, b, &m, &m, &start, &end, &first, &last, 0), c.expected) << c.dx;
        if (c.expected == 3) {
            EXPECT_NEAR(first, c.first, 1e-12) << c.dx;
            EXPECT_NEAR(last, c.last, 1e-12) << c.dx;
        }
    }
    qxpos start = P(0, 0, 0);
    double t0, t1;
    EXPECT_EQ(slColMovingAABBXAABB(a, b, &m, &m, &start, nullptr, &t0, &t1, 0), -601);
    slDestroyFacet(a);
    slDestroyFacet(b);
}

TEST_F(Meshes, ClearanceSearch) {
    tagSLm4x4s a = Identity();
    // The second cube starts 0.35 apart in +x: brought back against +x it stops before touching.
    tagSLm4x4s b = Placement(0, 0, P(1.35, 0, 0));
    qxpos dir = P(2, 0, 0), offset = P(9, 9, 9);
    EXPECT_EQ(slColDistFacetXFacet(cube, other, &a, &b, &dir, 0.01, &offset), 3); // step 0.1 is used
    // Down to -0.2 it stays more than 0.1 clear; at -0.3 it would come within 0.1.
    EXPECT_NEAR(offset.x, -0.2, 1e-12);
    EXPECT_EQ(offset.y, 0);
    // Starting inside, it is pushed out along the direction.
    b = Placement(0, 0, P(0.5, 0, 0));
    EXPECT_EQ(slColDistFacetXFacet(cube, other, &a, &b, &dir, 0.1, &offset), 3);
    EXPECT_GT(offset.x, 0.5 - 1e-9);
    EXPECT_LT(offset.x, 2.5);
    qxpos zero = P(0, 0, 0);
    EXPECT_EQ(slColDistFacetXFacet(cube, other, &a, &b, &zero, 0.1, &offset), -1);
    // A direction is taken by its sense only, however long it is.
    b = Placement(0, 0, P(1.35, 0, 0));
    for (const double length : {1e200, 1e308}) {
        qxpos along = P(length, 0, 0), moved = P(9, 9, 9);
        EXPECT_EQ(slColDistFacetXFacet(cube, other, &a, &b, &along, 0.01, &moved), 3) << length;
        EXPECT_NEAR(moved.x, -0.2, 1e-12) << length;
    }
    qxpos nan = P(std::nan(""), 0, 0);
    EXPECT_EQ(slColDistFacetXFacet(cube, other, &a, &b, &nan, 0.1, &offset), -1);
}

TEST(SphereQuery, NearestTouchingTriangle) {
    tagfacets* set = MakeSet({{P(0, 0, 0), P(4, 0, 0), P(0, 4, 0)},
                              {P(0, 0, 2), P(4, 0, 2), P(0, 4, 2)},
                              {P(50, 50, 50), P(51, 50, 50), P(50, 51, 50)}});
    ASSERT_EQ(slBuildAABBTreeModelFacets(set), 0);
    qxpos c = P(1, 1, 0.7);
    double d = -1;
    EXPECT_EQ(slCollisionSphereXFacets(set, &c, 1.5, nullptr, &d), 1);
    EXPECT_NEAR(d, 0.7, 1e-12);
    EXPECT_EQ(slCollisionSphereXFacets(set, &c, 0.5, nullptr, &d), 0);
    // Exactly at the radius.
    EXPECT_EQ(slCollisionSphereXFacets(set, &c, 0.7, nullptr, &d), 1);
    // A placement moves the set: lifted by 0.5 the lower triangle is 0.2 away.
    tagSLm4x4s m = Placement(0, 0, P(0, 0, 0.5));
    EXPECT_EQ(slCollisionSphereXFacets(set, &c, 0.3, &m, &d), 1);
    EXPECT_NEAR(d, 0.2, 1e-12);
    EXPECT_EQ(slCollisionSphereXFacets(nullptr, &c, 1, nullptr, &d), -1);
    EXPECT_EQ(slCollisionSphereXFacets(set, nullptr, 1, nullptr, &d), -1);
    slDestroyFacets(set);
}

// A triangle flat on an axis plane has a box flush with it, as far from the centre as the
// triangle: the box must not be left while the triangle is still within the touch slack.
TEST(SphereQuery, FlushBoxWithinTheSlackStillTouches) {
    tagfacets* set = MakeSet({{P(0, 0, 0), P(4, 0, 0), P(0, 4, 0)},
                              {P(9, 0, 0), P(9, 4, 0), P(9, 0, 4)},
                              {P(50, 50, 50), P(51, 50, 50), P(50, 51, 50)}});
    ASSERT_EQ(slBuildAABBTreeModelFacets(set), 0);
    struct Case {
        qxpos foot, normal;
        double slack;
        long touches;
    };
    const Case cases[] = {
        {P(1, 1, 0), P(0, 0, 1), -5e-11, 1}, {P(1, 1, 0), P(0, 0, 1), 5e-11, 1},
        {P(1, 1, 0), P(0, 0, 1), 3e-10, 0},  {P(9, 1, 1), P(-1, 0, 0), 5e-11, 1},
        {P(9, 1, 1), P(-1, 0, 0), 3e-10, 0},
    };
    const double r = 0.7;
    for (const Case& k : cases) {
        const double h = std::sqrt(r * r + k.slack);
        qxpos c = P(k.foot.x + k.normal.x * h, k.foot.y + k.normal.y * h, k.foot.z + k.normal.z * h);
        double d = -1;
        EXPECT_EQ(slCollisionSphereXFacets(set, &c, r, nullptr, &d), k.touches) << k.slack;
        int32_t index = -1;
        EXPECT_EQ(slCollisionSpheresXFacets(set, &c, &r, 1, nullptr, &index, &d), k.touches) << k.slack;
    }
    slDestroyFacets(set);
}

// The sphere query asked radius by radius, smallest first, until one touches.
struct FirstTouch {
    long rc = 0;
    int32_t index = -1;
    double distance = 0;
};

FirstTouch RadiusByRadius(tagfacets* set, qxpos c, const std::vector<double>& radii, tagSLm4x4s* place) {
    for (size_t i = 0; i < radii.size(); ++i) {
        double d = 0;
        if (slCollisionSphereXFacets(set, &c, radii[i], place, &d) > 0)
            return {1, static_cast<int32_t>(i), d};
    }
    return {};
}

FirstTouch AllAtOnce(tagfacets* set, qxpos c, const std::vector<double>& radii, tagSLm4x4s* place) {
    FirstTouch f;
    f.rc = slCollisionSpheresXFacets(set, &c, radii.data(), static_cast<int32_t>(radii.size()), place,
                                     &f.index, &f.distance);
    if (f.rc != 1) f = FirstTouch{f.rc, -1, 0};
    return f;
}

TEST(SphereQuery, GrowingSpheresAnswerAsRadiusByRadius) {
    std::mt19937 gen(20261230);
    // Boxes, scattered triangles, slivers and a tilted plate: leaf boxes both tight and loose.
    std::vector<Triangle> tris = BoxTriangles(P(0, 0, 0), P(2, 1.5, 1));
    for (const Triangle& t : BoxTriangles(P(2.5, 0.2, 0.3), P(3.1, 0.9, 0.7)))
        tris.push_back(t);
    for (const Triangle& t : RandomTriangles(gen, 200, 3.5, 0.3))
        tris.push_back(t);
    for (int i = 0; i < 20; ++i) {
        const double x = 0.17 * i;
        tris.push_back({P(x, -0.5, 0.2), P(x + 0.9, -0.5 + 1e-7, 0.2), P(x + 1.8, -0.5, 0.2 + 1e-9)});
    }
    tris.push_back({P(-1, -1, 1.5), P(1, -1, 2.1), P(0, 1, 1.8)});
    tagfacets* set = MakeSet(tris);
    ASSERT_EQ(slBuildAABBTreeModelFacets(set), 0);

    // Close radii (inside the 1e-10 slack of each other) and a single one as well as the usual ladder.
    const std::vector<std::vector<double>> ladders = {
        {0.1, 0.3, 0.6}, {0.05}, {0.02, 0.04, 0.08, 0.16, 0.32}, {0.2, 0.2 + 1e-11, 0.25}, {0.4, 1.5}};
    tagSLm4x4s place = Placement(0.4, -0.3, P(0.2, -0.1, 0.3));
    std::uniform_real_distribution<double> around(-1.0, 4.5);
    std::uniform_int_distribution<size_t> pick(0, tris.size() - 1);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int touched = 0, missed = 0, compared = 0;
    auto compare = [&](qxpos c, const std::vector<double>& radii, tagSLm4x4s* m) {
        const FirstTouch a = RadiusByRadius(set, c, radii, m), b = AllAtOnce(set, c, radii, m);
        ASSERT_EQ(a.rc, b.rc) << c.x << " " << c.y << " " << c.z;
        ASSERT_EQ(a.index, b.index) << c.x << " " << c.y << " " << c.z;
        // Bit for bit: the same triangle's distance.
        ASSERT_EQ(a.distance, b.distance) << c.x << " " << c.y << " " << c.z;
        (a.rc == 1 ? touched : missed) += 1;
        ++compared;
    };
    for (const std::vector<double>& radii : ladders) {
        for (int i = 0; i < 600; ++i)
            compare(P(around(gen), around(gen), around(gen)), radii, i % 4 == 0 ? &place : nullptr);
        // Points at about each radius from a triangle, just inside and outside the slack.
        for (int i = 0; i < 150; ++i) {
            const Triangle& t = tris[pick(gen)];
            double u = unit(gen), v = unit(gen);
            if (u + v > 1) u = 1 - u, v = 1 - v;
            const qxpos on = P(t[0].x + u * (t[1].x - t[0].x) + v * (t[2].x - t[0].x),
                               t[0].y + u * (t[1].y - t[0].y) + v * (t[2].y - t[0].y),
                               t[0].z + u * (t[1].z - t[0].z) + v * (t[2].z - t[0].z));
            const qxpos e1 = P(t[1].x - t[0].x, t[1].y - t[0].y, t[1].z - t[0].z);
            const qxpos e2 = P(t[2].x - t[0].x, t[2].y - t[0].y, t[2].z - t[0].z);
            qxpos n = P(e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x);
            const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
            if (!(len > 1e-12)) continue;
            n = P(n.x / len, n.y / len, n.z / len);
            const double r = radii[static_cast<size_t>(i) % radii.size()];
            for (const double slack : {-2e-10, -5e-11, 0.0, 5e-11, 2e-10}) {
                const double h = std::sqrt(r * r + slack);
                compare(P(on.x + n.x * h, on.y + n.y * h, on.z + n.z * h), radii, nullptr);
            }
        }
    }
    // The flat faces of the first box: a point straight above a face at the radius and just beyond.
    for (const double slack : {0.0, 5e-11, 2e-10})
        compare(P(1.0, 0.75, 1.0 + std::sqrt(0.09 + slack)), {0.1, 0.3, 0.6}, nullptr);
    // A centre that is not a number is an error either way.
    {
        qxpos c = P(std::nan(""), 0.5, 0.5);
        double d = 0;
        EXPECT_EQ(slCollisionSphereXFacets(set, &c, 0.3, nullptr, &d), -1);
        EXPECT_EQ(AllAtOnce(set, c, {0.1, 0.3, 0.6}, nullptr).rc, -1);
    }
    // Both outcomes were met many times.
    EXPECT_GT(touched, compared / 10);
    EXPECT_GT(missed, compared / 10);
    slDestroyFacets(set);
}

TEST(SphereQuery, GrowingSpheresEdgesAndErrors) {
    tagfacets* set = MakeSet({{P(0, 0, 0), P(4, 0, 0), P(0, 4, 0)}, {P(0, 0, 2), P(4, 0, 2), P(0, 4, 2)}});
    ASSERT_EQ(slBuildAABBTreeModelFacets(set), 0);
    const double radii[] = {0.5, 0.7, 1.5};
    qxpos c = P(1, 1, 0.7);
    int32_t index = -1;
    double d = -1;
    // Exactly at the second radius.
    EXPECT_EQ(slCollisionSpheresXFacets(set, &c, radii, 3, nullptr, &index, &d), 1);
    EXPECT_EQ(index, 1);
    EXPECT_NEAR(d, 0.7, 1e-12);
    EXPECT_EQ(slCollisionSpheresXFacets(set, &c, radii, 1, nullptr, &index, &d), 0);
    EXPECT_EQ(slCollisionSpheresXFacets(set, &c, radii, 0, nullptr, &index, &d), 0);
    // Lifted by 0.5 the lower triangle is 0.2 away: the first radius touches.
    tagSLm4x4s m = Placement(0, 0, P(0, 0, 0.5));
    EXPECT_EQ(slCollisionSpheresXFacets(set, &c, radii, 3, &m, &index, &d), 1);
    EXPECT_EQ(index, 0);
    EXPECT_NEAR(d, 0.2, 1e-12);
    EXPECT_EQ(slCollisionSpheresXFacets(nullptr, &c, radii, 3, nullptr, &index, &d), -1);
    EXPECT_EQ(slCollisionSpheresXFacets(set, nullptr, radii, 3, nullptr, &index, &d), -1);
    EXPECT_EQ(slCollisionSpheresXFacets(set, &c, nullptr, 3, nullptr, &index, &d), -1);
    tagfacets* bare = MakeSet({{P(0, 0, 0), P(1, 0, 0), P(0, 1, 0)}});
    EXPECT_EQ(slCollisionSpheresXFacets(bare, &c, radii, 3, nullptr, &index, &d), -1);
    slDestroyFacets(bare);
    slDestroyFacets(set);
}

// A centre, radius or placement that is not a finite number asks nothing answerable: an error, not
// "no triangle touches", and nothing is written. A sphere of infinite radius reaches every triangle
// and is the one exception among the radii.
TEST(SphereQuery, ValuesThatAreNotNumbersAreErrors) {
    tagfacets* set = MakeSet({{P(0, 0, 0), P(4, 0, 0), P(0, 4, 0)}, {P(0, 0, 2), P(4, 0, 2), P(0, 4, 2)}});
    ASSERT_EQ(slBuildAABBTreeModelFacets(set), 0);
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        qxpos centre;
        double radius;
        int row, column; // an entry of the placement set to `bad`; row -1: no placement
        double bad;
    } cases[] = {{"centre", {1, nan, 0.7}, 1.5, -1, 0, 0},
                 {"centre far off", {-inf, 1, 0.7}, 1.5, -1, 0, 0},
                 {"radius", {1, 1, 0.7}, nan, -1, 0, 0},
                 {"placement's translation", {1, 1, 0.7}, 1.5, 3, 2, nan},
                 {"placement's turn", {1, 1, 0.7}, 1.5, 1, 1, inf}};
    for (const Case& c : cases) {
        tagSLm4x4s m = Identity();
        if (c.row >= 0) m.m[c.row][c.column] = c.bad;
        tagSLm4x4s* placement = c.row >= 0 ? &m : nullptr;
        qxpos centre = c.centre;
        double d = -7;
        EXPECT_EQ(slCollisionSphereXFacets(set, &centre, c.radius, placement, &d), -1) << c.what;
        EXPECT_EQ(d, -7) << c.what;
        const double radii[] = {0.5, c.radius};
        int32_t index = -7;
        EXPECT_EQ(slCollisionSpheresXFacets(set, &centre, radii, 2, placement, &index, &d), -1) << c.what;
        EXPECT_EQ(index, -7) << c.what;
        EXPECT_EQ(d, -7) << c.what;
    }
    qxpos centre = P(1, 1, 0.7);
    double d = -7;
    EXPECT_EQ(slCollisionSphereXFacets(set, &centre, inf, nullptr, &d), 1);
    EXPECT_NEAR(d, 0.7, 1e-12);
    const double radii[] = {0.5, inf};
    int32_t index = -7;
    EXPECT_EQ(slCollisionSpheresXFacets(set, &centre, radii, 2, nullptr, &index, &d), 1);
    EXPECT_EQ(index, 1);
    slDestroyFacets(set);
}

TEST(SphereQuery, FacetListCentreInsideTouchesAtRadiusZero) {
    SLfacet* mesh = MakeMesh({{P(0, 0, 0), P(2, 0, 0), P(0, 2, 0)}});
    SLg3sphere inside{0.5, 0.5, 0, 0.0f};
    SLg3sphere above{0.5, 0.5, 0.3, 0.25f};
    SLg3sphere near{0.5, 0.5, 0.3, 0.35f};
    EXPECT_EQ(slColSphereXFacetList(&inside, mesh->head), 1);
    EXPECT_EQ(slColSphereXFacetList(&above, mesh->head), 0);
    EXPECT_EQ(slColSphereXFacetList(&near, mesh->head), 1);
    slDestroyFacet(mesh);
}

} // namespace

namespace {

TEST(DebugQueries, RecordTotalsAndTheEdgeContact) {
    // Two coplanar triangles 0.02 apart: only the edge stage sees them within 0.05.
    tagfacets* a = MakeSet({{P(0, 0, 0), P(1, 0, 0), P(0, 1, 0)}, {P(0, 0, 5), P(1, 0, 5), P(0, 1, 5)}});
    tagfacets* b =
        MakeSet({{P(1.02, 0, 0), P(2, 0, 0), P(1.02, 1, 0)}, {P(9, 9, 9), P(9, 10, 9), P(10, 9, 9)}});
    ASSERT_EQ(slBuildAABBTreeModelFacets(a), 0);
    ASSERT_EQ(slBuildAABBTreeModelFacets(b), 0);
    tagSLm4x4s m = Identity();
    tagdbgcolcounter counter{};
    EXPECT_EQ(slCollisionFacetsXFacets_DbgCounter(a, b, &m, &m, 0.05, &counter), 3);
    EXPECT_EQ(counter.contacts, 1);
    EXPECT_EQ(counter.pairCount, 1);
    EXPECT_EQ(counter.pairs[0][0], 0);
    EXPECT_EQ(counter.pairs[0][1], 0);
    EXPECT_GT(counter.boxTests, 0);
    EXPECT_EQ(counter.triangleTests, 1);
    EXPECT_TRUE(counter.branches & kBranchEdge);
    EXPECT_NEAR(counter.lastSquaredDistance, 0.0004, 1e-12);
    // A second query adds to the totals (its boxes already separate the pair).
    const int64_t boxTests = counter.boxTests;
    EXPECT_EQ(slCollisionFacetsXFacets_DbgCounter(a, b, &m, &m, 0.01, &counter), 0);
    EXPECT_EQ(counter.contacts, 1);
    EXPECT_EQ(counter.triangleTests, 1);
    EXPECT_GT(counter.boxTests, boxTests);
    EXPECT_EQ(counter.pairCount, 0);
    // Without a record it is the plain query.
    EXPECT_EQ(slCollisionFacetsXFacets_DbgCounter(a, b, &m, &m, 0.05, nullptr), 3);
    slDestroyFacets(a);
    slDestroyFacets(b);
}

} // namespace

namespace {

// The stepped tests write their record into the temporary folder: run them with TMPDIR pointing at a
// folder of the test's own.
struct SteppedLogs : ::testing::Test {
    void SetUp() override {
        const char* old = std::getenv("TMPDIR");
        saved = old ? old : "";
        hadTmp = old != nullptr;
        folder = std::filesystem::path(::testing::TempDir()) / ("coldbg_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        setenv("TMPDIR", folder.c_str(), 1);
    }
    void TearDown() override {
        if (hadTmp)
            setenv("TMPDIR", saved.c_str(), 1);
        else
            unsetenv("TMPDIR");
        std::filesystem::remove_all(folder);
    }
    std::vector<std::string> Lines(const std::string& name) const {
        std::ifstream in(folder / "QxColDebug" / name);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);)
            lines.push_back(l);
        return lines;
    }
    // Lowest z of the vertices of an ASCII STL file, and its triangle count.
    std::pair<double, int> LowestAndCount(const std::string& name) const {
        double lowest = 1e300;
        int triangles = 0;
        for (const std::string& l : Lines(name)) {
            std::istringstream words(l);
            std::string w;
            words >> w;
            if (w == "facet") ++triangles;
            if (w != "vertex") continue;
            double x, y, z;
            words >> x >> y >> z;
            lowest = std::min(lowest, z);
        }
        return {lowest, triangles};
    }
    std::string saved;
    bool hadTmp = false;
    std::filesystem::path folder;
};

struct DebugExports : SteppedLogs {};

TEST_F(DebugExports, CornersDumpsAndSteppedMotion) {
    SLfacet* cube = MakeMesh(BoxTriangles(P(0, 0, 0), P(1, 2, 3)));
    SLfacet* floor = MakeMesh(BoxTriangles(P(-5, -5, -20), P(5, 5, -19)));
    ASSERT_EQ(slBuildAABBTreeModelFacet(cube), 0);
    ASSERT_EQ(slBuildAABBTreeModelFacet(floor), 0);
    qxpos lo[3], hi[3];
    tagoptaabbtreenode* root = cube->tree->query->nodes;
    ASSERT_EQ(dbgUpdateOptAABB(root, &lo[0], &hi[0], &lo[1], &hi[1], &lo[2], &hi[2]), 0);
    EXPECT_EQ(lo[0].x, 0);
    EXPECT_EQ(hi[0].y, 2);
    EXPECT_EQ(hi[0].z, 3);
    for (int k = 1; k < 3; ++k) {
        EXPECT_GE(lo[k].x, lo[0].x);
        EXPECT_LE(hi[k].z, hi[0].z);
    }
    EXPECT_EQ(dbgUpdateOptAABB(nullptr, &lo[0], &hi[0], &lo[1], &hi[1], &lo[2], &hi[2]), -1);
    int64_t leaves[12];
    EXPECT_EQ(TreeDumpOpt(leaves, root), 12);

    // A two-leaf build tree.
    int32_t run[2] = {7, 3};
    tagaabbtreenode nodes[3] = {};
    nodes[0].childPair = reinterpret_cast<uintptr_t>(&nodes[1]) | 1u;
    nodes[1].run = &run[0];
    nodes[1].runLength = 1;
    nodes[2].run = &run[1];
    nodes[2].runLength = 1;
    nodes[2].c[0] = 4;
    nodes[2].h[0] = 1;
    int64_t src[2];
    EXPECT_EQ(TreeDumpSrc(src, &nodes[0]), 2);
    EXPECT_EQ(src[0], 7);
    EXPECT_EQ(src[1], 3);
    ASSERT_EQ(dbgUpdateAABB(&nodes[0], &lo[0], &hi[0], &lo[1], &hi[1], &lo[2], &hi[2]), 0);
    EXPECT_EQ(lo[2].x, 3);
    EXPECT_EQ(hi[2].x, 5);

    // Lowered step by step the cube reaches the floor; beside it, it never does.
    qxpos over = P(0, 0, 0), beside = P(30, 0, 0);
    EXPECT_EQ(dbgLineMoveColTest(nullptr, cube, floor, &over, nullptr), 1);
    EXPECT_EQ(dbgLineMoveColTest(nullptr, cube, floor, &beside, nullptr), 0);
    slDestroyFacet(cube);
    slDestroyFacet(floor);
}

} // namespace

namespace {

TEST_F(SteppedLogs, EveryStepTheContactPairsAndBothObjects) {
    SLfacet* cube = MakeMesh(BoxTriangles(P(0, 0, 0), P(1, 2, 3)));
    SLfacet* floor = MakeMesh(BoxTriangles(P(-5, -5, -20), P(5, 5, -19)));
    ASSERT_EQ(slBuildAABBTreeModelFacet(cube), 0);
    ASSERT_EQ(slBuildAABBTreeModelFacet(floor), 0);
    qxpos over = P(0, 0, 0);
    tagdbgcolcounter counter{};
    ASSERT_EQ(dbgLineMoveColTest(nullptr, cube, floor, &over, &counter), 1);
    const std::vector<std::string> lines = Lines("dbgLineMoveColTest.log");
    ASSERT_GE(lines.size(), 3u);
    // Lowered by 0.1 a step, the cube comes within 0.5 of the floor's top at z = -18.5.
    const size_t steps = lines.size() - 1;
    EXPECT_EQ(steps, 186u);
    EXPECT_EQ(lines[0].rfind("step 0 value 0.0000 result 0 contacts 0", 0), 0u) << lines[0];
    EXPECT_NE(lines[steps - 1].find("result 3"), std::string::npos) << lines[steps - 1];
    EXPECT_EQ(lines[steps].rfind("pairs ", 0), 0u);
    EXPECT_EQ(lines[steps].find("pairs 0"), std::string::npos);
    const auto [cubeLow, cubeCount] = LowestAndCount("dbgLineMoveColTest_1.stl");
    EXPECT_NEAR(cubeLow, -18.5, 1e-6);
    EXPECT_EQ(cubeCount, 12);
    EXPECT_NEAR(LowestAndCount("dbgLineMoveColTest_2.stl").first, -20, 1e-6);

    // The set form and the turning form keep their own records.
    tagfacets* a = MakeSet(BoxTriangles(P(0, 0, 0), P(1, 2, 3)));
    tagfacets* b = MakeSet(BoxTriangles(P(-5, -5, -20), P(5, 5, -19)));
    ASSERT_EQ(slBuildAABBTreeModelFacets(a), 0);
    ASSERT_EQ(slBuildAABBTreeModelFacets(b), 0);
    ASSERT_EQ(dbgLineMoveColTest_NewFacet(nullptr, a, b, &over, nullptr), 1);
    EXPECT_EQ(Lines("dbgLineMoveColTest_NewFacet.log").size(), 187u);
    EXPECT_EQ(LowestAndCount("dbgLineMoveColTest_NewFacet_1.stl").second, 12);
    SLfacet* bar = MakeMesh(BoxTriangles(P(3, -0.5, 0), P(4, 0.5, 1)));
    SLfacet* post = MakeMesh(BoxTriangles(P(-0.5, 3, 0), P(0.5, 4, 1)));
    ASSERT_EQ(slBuildAABBTreeModelFacet(bar), 0);
    ASSERT_EQ(slBuildAABBTreeModelFacet(post), 0);
    ASSERT_EQ(dbgRotateMoveColTest(nullptr, bar, post, &over, nullptr), 1);
    const std::vector<std::string> turns = Lines("dbgRotateMoveColTest.log");
    ASSERT_GE(turns.size(), 2u);
    EXPECT_NE(turns[turns.size() - 2].find("result 3 contacts 1"), std::string::npos)
        << turns[turns.size() - 2];
    slDestroyFacets(a);
    slDestroyFacets(b);
    slDestroyFacet(bar);
    slDestroyFacet(post);
    slDestroyFacet(cube);
    slDestroyFacet(floor);
}

} // namespace
