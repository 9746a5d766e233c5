// A mesh moving against a solid (revolved, B-rep, mesh): first contact, count, list and the still form.
#include <gtest/gtest.h>

#include "cutsolid/slcollision.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slrevolved.h"

#include <cmath>
#include <limits>
#include <vector>

namespace {

// A small tetrahedron around the origin.
SLfacet* Tetra() {
    SLfacet* m = slCreateFacet();
    qxpos p[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const int f[4][3] = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};
    for (const auto& t : f) {
        qxpos v[3] = {p[t[0]], p[t[1]], p[t[2]]};
        qxpos n[3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
        slAddFacet(m, v, n, 3, 0, 1);
    }
    slSetMinMaxFacet(m);
    return m;
}

TEST(MovingRvl, ContactAlongTheMotionOnly) {
    tagRvls* bar = slCreateRvl();
    ASSERT_EQ(slBuildRvl(bar, RVL_BUILD_FRUSTUM, 40, 40, 50, nullptr, 1), 0);
    SLfacet* tool = Tetra();
    tagSLm4x4s place;
    slM4x4pTransn(&place, 30, 0, 25);
    struct Case {
        qxpos move;
        int32_t want;
    } cases[] = {
        {{-15, 0, 0}, 1}, // into the bar
        {{15, 0, 0}, 0},  // away from it
        {{0, 0, 10}, 0},  // along it, beside it
        {{-5, 0, 0}, 0},  // stops short of radius 20
    };
    for (const Case& c : cases) {
        qxpos hit{1e9, 0, 0};
        EXPECT_EQ(slCollisionMoveRXMoveF(bar, tool, nullptr, &place, nullptr, &c.move, &hit), c.want)
            << c.move.x;
        if (c.want == 1) {
            EXPECT_LT(hit.x, 1.0); // in the mesh's own frame
        }
    }
    EXPECT_EQ(slCollisionMoveRXMoveF(nullptr, tool, nullptr, nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(slCollisionMoveRXMoveF(bar, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), -1);
    slDestroyFacet(tool);
    slDestroyRvl(bar);
}

// A dome of radius 20 about the origin made of four coarse arc pieces from 100 to 10 degrees (seen from
// the centre, x = 20 sin, z = 20 cos), closed by a flat end at z = 20 cos 100 and the axis. The solid's
// surface is the pieces' chords: its greatest radius is the first start point (20 sin 100), its radius
// at z = 0 about 19.62, while the arc itself reaches 20 there. A probe moving in along -x is met where it
// crosses the chords, also at the outermost ridge, and is clear where it only enters the arc's bulge.
TEST(MovingRvl, CoarseArcIsMetAtItsChords) {
    constexpr double kPi = 3.14159265358979323846;
    const double r = 20, a0 = 100 * kPi / 180, a1 = 10 * kPi / 180;
    const qxpos first{r * std::sin(a0), 0, r * std::cos(a0)}, last{r * std::sin(a1), 0, r * std::cos(a1)};
    tagRvls* dome = slCreateRvl();
    tagRvlForms* list = nullptr;
    slPutRvlForm(&list, RVL_LINE, {0, 0, first.z}, first, {}, 1, 0, {}, 1);
    slPutRvlForm(&list, RVL_ARC_CW, first, last, {0, 0, 0}, 1, 0, {}, 8);
    slPutRvlForm(&list, RVL_LINE, last, {0, 0, last.z}, {}, 1, 0, {}, 1);
    slPutRvlForm(&list, RVL_LINE, {0, 0, last.z}, {0, 0, first.z}, {}, 1, 0, {}, 1);
    dome->forms = list;
    ASSERT_EQ(slCountRvlForm(dome), 7);
    SLfacet* tool = Tetra();
    struct Case {
        double z;   // of the probe's low corner; it spans one unit in y and z from y = -0.5
        double end; // x its leading face reaches
        int32_t want;
    } cases[] = {
        {-0.5, 19.9, 0},            // into the bulge only
        {-0.5, 19.66, 0},           // inside the box, short of the chords
        {-0.5, 19.5, 1},            // across the chords at the crest
        {first.z - 0.5, 19.69, 1},  // across the outermost ridge, just inside the box
        {first.z - 0.5, 19.71, 0},  // short of it
    };
    for (const Case& c : cases) {
        tagSLm4x4s place;
        slM4x4pTransn(&place, 25, -0.5, c.z);
        const qxpos move{c.end - 25, 0, 0};
        qxpos hit{};
        EXPECT_EQ(slCollisionMoveRXMoveF(dome, tool, nullptr, &place, nullptr, &move, &hit), c.want)
            << c.z << " " << c.end;
        EXPECT_EQ(slCollCountMoveRXMoveF(dome, tool, nullptr, &place, nullptr, &move) > 0, c.want == 1)
            << c.z << " " << c.end;
    }
    slDestroyFacet(tool);
    slDestroyRvl(dome);
}

} // namespace

#include "cutsolid/slbrep.h"

namespace {

struct Mesh {
    SLfacet* m = slCreateFacet();
    ~Mesh() { slDestroyFacet(m); }
    operator SLfacet*() const { return m; }
};

void AddTriangle(SLfacet* m, qxpos a, qxpos b, qxpos c) {
    qxpos v[3] = {a, b, c};
    const qxpos u{b.x - a.x, b.y - a.y, b.z - a.z}, w{c.x - a.x, c.y - a.y, c.z - a.z};
    qxpos n{u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x};
    ASSERT_EQ(slAddFacet(m, v, &n, 3, 1, 0), 0);
}

// The box [lo, hi] as twelve outward triangles.
void Box(SLfacet* m, qxpos lo, qxpos hi) {
    const qxpos p[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                        {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}};
    for (const auto& q : quads) {
        AddTriangle(m, p[q[0]], p[q[1]], p[q[2]]);
        AddTriangle(m, p[q[0]], p[q[2]], p[q[3]]);
    }
}

// A wall [5, 6] x [-1, 2] x [-1, 2] as a B-rep, and a triangle in the plane x = 0 facing +x.
struct Scene {
    tagBreps* wall = slCreateBrep();
    Mesh leader;
    Scene() {
        Mesh box;
        Box(box, {5, -1, -1}, {6, 2, 2});
        EXPECT_EQ(slCnvFacetToBrep(wall, box), 0);
        AddTriangle(leader, {0, 0, 0}, {0, 1, 0}, {0, 0, 1});
    }
    ~Scene() { slDestroyBrep(wall); }
};

} // namespace

TEST(MovingMesh, BrepContactIsMovedBackOntoTheLeadingTriangle) {
    Scene s;
    tagSLm4x4s place;
    slM4x4pTransn(&place, 0, 0.1, 0.2); // the triangle a little off the origin
    const qxpos start{1, 1, 1};
    struct Case {
        qxpos end;
        int32_t want;
    } cases[] = {{{11, 1, 1}, 1}, {{4.5, 1, 1}, 0}, {{-9, 1, 1}, 0}, {{1, 11, 1}, 0}};
    for (const Case& c : cases) {
        qxpos hit{1e9, 1e9, 1e9};
        EXPECT_EQ(slCollisionMoveBXMoveF(s.wall, s.leader, nullptr, &place, &start, &c.end, &hit), c.want)
            << c.end.x << " " << c.end.y;
        if (c.want != 1) {
            EXPECT_EQ(hit.x, 1e9); // not written
            continue;
        }
        // In the mesh's own frame, on the triangle x = 0, y + z <= 1.
        EXPECT_NEAR(hit.x, 0, 1e-9);
        EXPECT_GE(hit.y, -1e-9);
        EXPECT_GE(hit.z, -1e-9);
        EXPECT_LE(hit.y + hit.z, 1 + 1e-9);
    }
    // Only the end point: the motion is the end itself; only the start: its negation.
    const qxpos ahead{10, 0, 0}, behind{-10, 0, 0};
    EXPECT_EQ(slCollisionMoveBXMoveF(s.wall, s.leader, nullptr, nullptr, nullptr, &ahead, nullptr), 1);
    EXPECT_EQ(slCollisionMoveBXMoveF(s.wall, s.leader, nullptr, nullptr, &behind, nullptr, nullptr), 1);
    EXPECT_EQ(slCollisionMoveBXMoveF(s.wall, s.leader, nullptr, nullptr, &ahead, nullptr, nullptr), 0);
    // The wall placed by its own matrix out of the way.
    tagSLm4x4s away;
    slM4x4pTransn(&away, 0, 50, 0);
    EXPECT_EQ(slCollisionMoveBXMoveF(s.wall, s.leader, &away, nullptr, nullptr, &ahead, nullptr), 0);
    EXPECT_EQ(slCollisionMoveBXMoveF(nullptr, s.leader, nullptr, nullptr, nullptr, &ahead, nullptr), -1);
}

TEST(MovingMesh, CountAndListAgreeAndIncludeTrianglesFacingAway) {
    Scene s;
    Mesh cube;
    Box(cube, {0, 0, 0}, {1, 1, 1});
    const qxpos d{10, 0.5, 0.5};
    // Every triangle of the small cube sweeps through the wall, those facing back included.
    const int32_t count = slCollCountMoveBXMoveF(s.wall, cube, nullptr, nullptr, nullptr, &d);
    EXPECT_EQ(count, 12);
    std::vector<tagfacetlist*> polygons(static_cast<size_t>(count), nullptr);
    std::vector<qxpos> points(static_cast<size_t>(count));
    ASSERT_EQ(slCollListMoveBXMoveF(s.wall, cube, nullptr, nullptr, nullptr, &d, count, polygons.data(),
                                    points.data()),
              0);
    // The caller's own polygons, in mesh order.
    std::vector<tagfacetlist*> order;
    for (tagfacetlist* p = static_cast<SLfacet*>(cube)->head; p != nullptr; p = p->next)
        order.push_back(p);
    EXPECT_EQ(polygons, order);
    // A shorter list stops when full; a bad capacity or array is an error.
    std::vector<tagfacetlist*> two(2, nullptr);
    ASSERT_EQ(slCollListMoveBXMoveF(s.wall, cube, nullptr, nullptr, nullptr, &d, 2, two.data(), points.data()), 0);
    EXPECT_EQ(two[1], order[1]);
    EXPECT_EQ(slCollListMoveBXMoveF(s.wall, cube, nullptr, nullptr, nullptr, &d, 0, two.data(), points.data()), -1);
    EXPECT_EQ(slCollListMoveBXMoveF(s.wall, cube, nullptr, nullptr, nullptr, &d, 2, nullptr, points.data()), -1);
    // Short of the wall: nothing counted.
    const qxpos shortMove{3, 0, 0};
    EXPECT_EQ(slCollCountMoveBXMoveF(s.wall, cube, nullptr, nullptr, nullptr, &shortMove), 0);
    // Polygons that are not triangles cannot be counted one to one.
    Mesh quad;
    qxpos q[4] = {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}};
    qxpos n{1, 0, 0};
    ASSERT_EQ(slAddFacet(quad, q, &n, 4, 1, 0), 0);
    EXPECT_EQ(slCollCountMoveBXMoveF(s.wall, quad, nullptr, nullptr, nullptr, &d), -1);
    EXPECT_EQ(slCollisionMoveBXMoveF(s.wall, quad, nullptr, nullptr, nullptr, &d, nullptr), 1);
}

// A solid triangle wholly inside a sweep: a contact for the prism forms, none for the still form,
// which only crosses triangle edges.
TEST(MovingMesh, TriangleInsideTheSweep) {
    Mesh speck, leader;
    AddTriangle(speck, {5, 0.2, 0.2}, {5, 0.3, 0.2}, {5, 0.2, 0.3});
    AddTriangle(leader, {0, 0, 0}, {0, 1, 0}, {0, 0, 1});
    const qxpos d{10, 0, 0};
    qxpos hit{};
    ASSERT_EQ(slCollisionMoveFXMoveF(speck, leader, nullptr, nullptr, nullptr, &d, &hit), 1);
    // The centroid, moved back onto the leading triangle.
    EXPECT_NEAR(hit.x, 0, 1e-9);
    EXPECT_NEAR(hit.y, 0.7 / 3, 1e-9);
    EXPECT_NEAR(hit.z, 0.7 / 3, 1e-9);
    EXPECT_EQ(slCollCountMoveFXMoveF(speck, leader, nullptr, nullptr, nullptr, &d), 1);
    double f = 7;
    EXPECT_EQ(slIsCollisionStillFXMoveF(speck, leader, nullptr, nullptr, d, &f), 0);
    EXPECT_EQ(f, -1);
}

// A motion or placement holding a value that is not a finite number sweeps no place one could
// name: every form answers an error instead of "no contact", and writes nothing.
TEST(MovingMesh, ValuesThatAreNotNumbersAreErrors) {
    Mesh speck, leader;
    AddTriangle(speck, {5, 0.2, 0.2}, {5, 0.3, 0.2}, {5, 0.2, 0.3});
    AddTriangle(leader, {0, 0, 0}, {0, 1, 0}, {0, 0, 1});
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        qxpos motion;
        int matrix, row, column; // 1 the solid's placement, 2 the mesh's; 0 none
        double bad;
    } cases[] = {{"motion", {10, nan, 0}, 0, 0, 0, 0},
                 {"motion infinite", {inf, 0, 0}, 0, 0, 0, 0},
                 {"solid placement", {10, 0, 0}, 1, 3, 1, nan},
                 {"mesh placement", {10, 0, 0}, 2, 0, 0, inf}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tagSLm4x4s solidAt, meshAt;
        slM4x4pReset(&solidAt);
        slM4x4pReset(&meshAt);
        if (c.matrix == 1) solidAt.m[c.row][c.column] = c.bad;
        if (c.matrix == 2) meshAt.m[c.row][c.column] = c.bad;
        qxpos hit{-7, -7, -7};
        EXPECT_EQ(slCollisionMoveFXMoveF(speck, leader, &solidAt, &meshAt, nullptr, &c.motion, &hit), -1);
        EXPECT_EQ(hit.x, -7);
        EXPECT_EQ(slCollCountMoveFXMoveF(speck, leader, &solidAt, &meshAt, nullptr, &c.motion), -1);
        tagfacetlist* polygon = nullptr;
        qxpos point{-7, -7, -7};
        EXPECT_EQ(slCollListMoveFXMoveF(speck, leader, &solidAt, &meshAt, nullptr, &c.motion, 1, &polygon, &point),
                  -1);
        EXPECT_EQ(polygon, nullptr);
        double f = 7;
        EXPECT_EQ(slIsCollisionStillFXMoveF(speck, leader, &solidAt, &meshAt, c.motion, &f), -1);
    }
    // The same sweep with finite values meets the speck.
    const qxpos d{10, 0, 0};
    qxpos hit{};
    EXPECT_EQ(slCollisionMoveFXMoveF(speck, leader, nullptr, nullptr, nullptr, &d, &hit), 1);
}

TEST(MovingMesh, StillFormTellsWhereAlongTheMotion) {
    Mesh leader;
    AddTriangle(leader, {0, 0, 0}, {0, 1, 0}, {0, 0, 1});
    struct Case {
        const char* name;
        qxpos a, b, c; // one big wall triangle
        double fraction;
    } cases[] = {
        {"wall halfway", {5, -10, -10}, {5, 10, -10}, {5, -10, 10}, 0.5},
        {"wall a quarter on", {2.5, -10, -10}, {2.5, 10, -10}, {2.5, -10, 10}, 0.25},
        {"floor through the start", {-10, -10, 0.5}, {30, -10, 0.5}, {-10, 30, 0.5}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh wall;
        AddTriangle(wall, c.a, c.b, c.c);
        double f = 7;
        EXPECT_EQ(slIsCollisionStillFXMoveF(wall, leader, nullptr, nullptr, {10, 0, 0}, &f), 1);
        EXPECT_NEAR(f, c.fraction, 1e-9);
        EXPECT_EQ(slIsCollisionStillFXMoveF(wall, leader, nullptr, nullptr, {10, 0, 0}, nullptr), 1);
    }
    Mesh wall;
    AddTriangle(wall, {5, -10, -10}, {5, 10, -10}, {5, -10, 10});
    double f = 7;
    EXPECT_EQ(slIsCollisionStillFXMoveF(wall, leader, nullptr, nullptr, {4, 0, 0}, &f), 0);
    EXPECT_EQ(f, -1);
    EXPECT_EQ(slIsCollisionStillFXMoveF(nullptr, leader, nullptr, nullptr, {4, 0, 0}, &f), -1);
}

TEST(MovingMesh, RevolvedCountAndList) {
    tagRvls* bar = slCreateRvl();
    ASSERT_EQ(slBuildRvl(bar, RVL_BUILD_FRUSTUM, 40, 40, 50, nullptr, 1), 0);
    Mesh cube;
    Box(cube, {30, 0, 25}, {31, 1, 26});
    const qxpos into{-15, 0, 0}, beside{0, 0, 10};
    const int32_t count = slCollCountMoveRXMoveF(bar, cube, nullptr, nullptr, nullptr, &into);
    EXPECT_EQ(count, 12);
    std::vector<tagfacetlist*> polygons(12);
    std::vector<qxpos> points(12);
    EXPECT_EQ(slCollListMoveRXMoveF(bar, cube, nullptr, nullptr, nullptr, &into, 12, polygons.data(),
                                    points.data()),
              0);
    EXPECT_NE(polygons[11], nullptr);
    EXPECT_EQ(slCollCountMoveRXMoveF(bar, cube, nullptr, nullptr, nullptr, &beside), 0);
    slDestroyRvl(bar);
}

// A solid speck wholly inside the sweep of a triangle that faces against the motion: that sweep's faces
// point inward, and the speck lies inside the swept volume all the same. The count and list forms
// sweep such triangles and must report it; the first-contact form skips a triangle facing away, but not
// one that only leans back a little, and its sweep holds the speck just as well.
TEST(MovingMesh, SpeckInsideTheSweepOfATriangleFacingBack) {
    Mesh speck;
    AddTriangle(speck, {5, 0.2, 0.24}, {5, 0.3, 0.24}, {5, 0.2, 0.26});
    const qxpos d{10, 0, 0};
    struct Case {
        const char* name;
        qxpos a, b, c; // the moving triangle
        int32_t first; // the first-contact form's answer
    } cases[] = {
        {"facing back", {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, 0},
        {"facing forward", {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, 1},
        // Nearly edge-on, in the plane z = 0.03 x + 0.25: its normal leans 0.03 against the motion,
        // within the facing test's slack, and its thin sweep holds the speck.
        {"leaning back", {-3, -1, 0.16}, {3, -1, 0.34}, {0, 2, 0.25}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh leader;
        AddTriangle(leader, c.a, c.b, c.c);
        EXPECT_EQ(slCollCountMoveFXMoveF(speck, leader, nullptr, nullptr, nullptr, &d), 1);
        tagfacetlist* polygon = nullptr;
        qxpos point{1e9, 1e9, 1e9};
        ASSERT_EQ(slCollListMoveFXMoveF(speck, leader, nullptr, nullptr, nullptr, &d, 1, &polygon, &point),
                  0);
        EXPECT_EQ(polygon, static_cast<SLfacet*>(leader)->head);
        EXPECT_LT(point.x, 1e8); // written
        qxpos hit{1e9, 1e9, 1e9};
        EXPECT_EQ(slCollisionMoveFXMoveF(speck, leader, nullptr, nullptr, nullptr, &d, &hit), c.first);
    }
    // The same triangles moved the other way leave the speck behind.
    const qxpos back{-10, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh leader;
        AddTriangle(leader, c.a, c.b, c.c);
        EXPECT_EQ(slCollCountMoveFXMoveF(speck, leader, nullptr, nullptr, nullptr, &back), 0);
    }
}

#include "cutsolid/slprimitives.h"

// A ball moving onto a slab leads with the half of its surface that faces the motion, south or north:
// the first-contact form must find the contact from either hemisphere, at the pole it meets first.
TEST(MovingMesh, BallMeetsASlabWithTheHemisphereFacingTheMotion) {
    slSetPrimitiveCircleSplit(24);
    Mesh ball;
    ASSERT_EQ(slSphere(ball, 5), 0);
    slResetPrimitiveCircleSplit();
    struct Case {
        const char* name;
        qxpos lo, hi; // the slab
        qxpos d;      // the ball's motion
        int32_t first;
        double poleZ; // where the contact lies (ball frame), when there is one
    } cases[] = {
        {"down onto a slab below", {-8, -8, -9}, {8, 8, -5.5}, {0, 0, -2}, 1, -5},
        {"up into a slab above", {-8, -8, 5.5}, {8, 8, 9}, {0, 0, 2}, 1, 5},
        {"down, stopping short", {-8, -8, -9}, {8, 8, -7.5}, {0, 0, -2}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh slab;
        Box(slab, c.lo, c.hi);
        slSetMinMaxFacet(slab);
        qxpos hit{1e9, 1e9, 1e9};
        EXPECT_EQ(slCollisionMoveFXMoveF(slab, ball, nullptr, nullptr, nullptr, &c.d, &hit), c.first);
        if (c.first == 1) EXPECT_NEAR(hit.z, c.poleZ, 1.0);
    }
}
