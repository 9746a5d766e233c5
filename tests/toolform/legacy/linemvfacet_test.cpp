// Single-mesh swept volume of a straight move: the same solid as the facet-set form, its own rest
// body and cutting-length rule, downward moves, the local frame and inward normals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "tests/toolform/cutting/stockcut.h"
#include "toolform/toolcut.h"

using namespace toolcheck;
using stockcut::Identity;
using Built = stockcut::Tool;

namespace {

// Area of a regular polygon with 36 corners on radius 3: 36 triangles of 0.5 * 3 * 3 * sin(10
// degrees) each, about 28.131. The round tool is meshed as this polygon, so the full circle's
// 28.274 would miss the tolerances below.
const double kArea36 = 18 * 9 * std::sin(10 * M_PI / 180); // 36-gon of radius 3

// Runs one move and returns its triangles by value, so the mesh can be destroyed before the caller
// looks at them. The return code is tested with EXPECT because the fatal ASSERT macros only
// compile in functions returning void.
std::vector<Tri> Mesh(const tagToolShape* s, qxpos a, qxpos b, const long* plunge, double length = 0,
                      int16_t flip = 0, tagSLm4x4s* out = nullptr) {
    const tagSLm4x4s I = Identity();
    SLfacet* mesh = slCreateFacet();
    EXPECT_EQ(qxlMakeLineMvFacet(mesh, s, length, 0, a, b, &I, &I, flip, 6, 1, plunge, out), 0);
    std::vector<Tri> t = Triangles(mesh);
    slDestroyFacet(mesh);
    return t;
}

// The same move through the facet-set form, with length 0, no flip and a null plunge pointer. Its
// result is therefore only comparable with Mesh calls that leave those at their defaults.
std::vector<Tri> Set(const tagToolShape* s, qxpos a, qxpos b) {
    const tagSLm4x4s I = Identity();
    tagfacets* f = qxlMakeLineMvFacets(s, 0, 0, a, b, &I, &I, 0, 6, 1, nullptr, nullptr);
    EXPECT_NE(f, nullptr);
    std::vector<Tri> t = Triangles(f);
    slDestroyFacets(f);
    return t;
}

// One move: the displacement is added to a fixed start point, and plunge is read only when
// hasPlunge is set; otherwise a null pointer is passed.
struct MoveCase {
    const char* name;
    qxpos move;
    bool hasPlunge;
    long plunge;
};

class SingleMeshMoves : public ::testing::TestWithParam<MoveCase> {};

// Closed, wound outward, and with inward normals when flipped; moves that both forms build alike
// (general and axial moves) give the facet-set form's volume.
TEST_P(SingleMeshMoves, ClosedOutwardAndLikeTheSetForm) {
    const MoveCase& c = GetParam();
    for (int type : {kToolFlat, kToolBall}) {
        Built b(type);
        const qxpos a{3, -2, 1};
        const qxpos e{a.x + c.move.x, a.y + c.move.y, a.z + c.move.z};
        const long* p = c.hasPlunge ? &c.plunge : nullptr;
        std::vector<Tri> t = Mesh(b.tool.shape, a, e, p);
        EXPECT_TRUE(IsClosed(t, 1e5)) << c.name << " " << type;
        EXPECT_EQ(Inward(t), 0) << c.name << " " << type;
        std::vector<Tri> f = Mesh(b.tool.shape, a, e, p, 0, 1);
        // Flipping may turn triangles round but must not add or drop any.
        ASSERT_EQ(f.size(), t.size());
        // Every flipped triangle must point inward except slivers, which have no usable direction.
        // The limit is on the squared cross product, so 1e-18 means a cross product of length
        // 1e-9, or an area of 5e-10.
        EXPECT_EQ(Inward(f), static_cast<int>(std::count_if(f.begin(), f.end(),
                                                            [](const Tri& x) {
                                                                const qxpos g = meshcheck::Cross(
                                                                    meshcheck::Sub(x.v[1], x.v[0]),
                                                                    meshcheck::Sub(x.v[2], x.v[0]));
                                                                return meshcheck::Dot(g, g) >= 1e-18;
                                                            })))
            << c.name << " " << type;
        // Set passes no plunge choice, so cases that force one are left out, and so is the tool at
        // rest.
        if (!c.hasPlunge && (c.move.x != 0 || c.move.y != 0 || c.move.z != 0)) {
            EXPECT_NEAR(Volume(t), Volume(Set(b.tool.shape, a, e)), 1e-6) << c.name << " " << type;
        }
    }
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    All, SingleMeshMoves,
    ::testing::Values(MoveCase{"rest", {0, 0, 0}, false, 0}, MoveCase{"level", {7, 4, 0}, false, 0},
                      MoveCase{"nearlyLevel", {7, 4, 0.0009}, false, 0},
                      MoveCase{"rising", {7, 4, 3}, false, 0}, MoveCase{"falling", {-4, 7, -3}, false, 0},
                      MoveCase{"steep", {1, 0.5, 9}, false, 0}, MoveCase{"axial", {0, 0, 6}, false, 0},
                      MoveCase{"plungeDown", {0, 0, -6}, false, 0},
                      MoveCase{"forcedPlunge", {0, 0, -6}, true, 1},
                      MoveCase{"verticalAsGeneral", {0, 0, 5}, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SingleMeshMove, FlatVolumes) {
    Built flat(kToolFlat);
    const tagToolShape* s = flat.tool.shape;
    // The section swept by a level move of 10 is the polygon plus a 10 by 6 rectangle, 28.131 +
    // 60; times the height 20 this gives about 1762.6.
    EXPECT_NEAR(Volume(Mesh(s, {0, 0, 0}, {10, 0, 0}, nullptr)), 20 * (kArea36 + 60), 1e-3);
    EXPECT_NEAR(Volume(Mesh(s, {5, 5, 5}, {5, 5, 5}, nullptr)), 20 * kArea36, 1e-3);
    // A plunge: the column lengthened by the move, whichever way it is walked.
    EXPECT_NEAR(Volume(Mesh(s, {0, 0, 6}, {0, 0, 0}, nullptr)), 26 * kArea36, 1e-3);
    // 20 of tool plus 6 of travel makes a column 26 high, about 731.4.
    EXPECT_NEAR(Volume(Mesh(s, {0, 0, 0}, {0, 0, 6}, nullptr)), 26 * kArea36, 1e-3);
}

// A tool at rest is its whole cutting part, closed, also when its widest run ends below the top
// (a T-slot cutter narrows to its neck above the disc).
TEST(SingleMeshMove, RestBodyIsTheWholeCuttingPart) {
    tagToolList tslot = MakeTool(kToolTslot, 10, 50, 20);
    tslot.subvalue1 = 6;
    ASSERT_EQ(qxlBuildToolShape(&tslot, nullptr, 1, 0, 36), 0);
    const tagToolShape* s = tslot.shape;
    // Guards the test itself: unless some ring has a smaller radius than the one before it, the
    // narrowing case would not be exercised.
    bool narrows = false;
    for (int k = 1; k <= s->edgeend; ++k)
        narrows = narrows || s->ringxy[k][0] < s->ringxy[k - 1][0];
    ASSERT_TRUE(narrows);
    const std::vector<Tri> rest = Mesh(s, {0, 0, 0}, {0, 0, 0}, nullptr);
    EXPECT_TRUE(IsClosed(rest, 1e5));
    // The expected volume is computed from the ring profile, up to and including edgeend, and not
    // from a mesh.
    EXPECT_NEAR(Volume(rest), RingVolume(*s, 0, s->edgeend), 1e-3);
}

TEST(SingleMeshMove, CuttingLengthPicksTheTopRing) {
    Built flat(kToolFlat);
    const tagToolShape* s = flat.tool.shape;
    // No length, the top ring's height or more: every ring. Any length below the top ring's height
    // (even by 1e-6, which the facet-set form would still round up) drops the ring.
    for (double length : {0.0, 20.0, 25.0})
        EXPECT_NEAR(Volume(Mesh(s, {0, 0, 0}, {0, 0, 0}, nullptr, length)), 20 * kArea36, 1e-3) << length;
    // A ring is dropped whole, not moved down to the length: at length 10 the flat tool has no
    // volume left, where a shortened column would have 10 * 28.131 = 281.3.
    for (double length : {10.0, 20.0 - 1e-6})
        EXPECT_NEAR(Volume(Mesh(s, {0, 0, 0}, {0, 0, 0}, nullptr, length)), 0, 1e-9) << length;
}

TEST(SingleMeshMove, DownwardEqualsReversedUpward) {
    for (int type : {kToolFlat, kToolBall}) {
        Built b(type);
        // Upward refers to z alone; y falls from 2 to -4 on the way from lo to hi.
        const qxpos lo{1, 2, 3}, hi{8, -4, 9};
        std::vector<Tri> down = Mesh(b.tool.shape, hi, lo, nullptr);
        std::vector<Tri> up = Mesh(b.tool.shape, lo, hi, nullptr);
        ASSERT_EQ(down.size(), up.size());
        // Sorting the keys of all corners makes the comparison independent of triangle order and
        // of the corner each triangle starts with.
        auto keys = [](const std::vector<Tri>& ts) {
            std::vector<Key> k;
            for (const Tri& t : ts)
                for (const qxpos& v : t.v)
                    k.push_back(KeyOf(v, 1e5));
            std::sort(k.begin(), k.end());
            return k;
        };
        EXPECT_EQ(keys(down), keys(up)) << type;
        // Equal corner lists do not show how the corners are joined, so the volumes are compared
        // as well.
        EXPECT_NEAR(Volume(down), Volume(up), 1e-6);
    }
}

TEST(SingleMeshMove, LocalFrameMatrixPlacesTheMesh) {
    Built b(kToolBall);
    const qxpos a{2, 3, 4}, e{-5, 3, 1};
    tagSLm4x4s place;
    // Given a matrix to fill, the call returns the mesh in its local frame and the placement in
    // place; the call after it passes none and gives the mesh already placed.
    std::vector<Tri> l = Mesh(b.tool.shape, a, e, nullptr, 0, 0, &place);
    std::vector<Tri> w = Mesh(b.tool.shape, a, e, nullptr);
    ASSERT_EQ(l.size(), w.size());
    // Corners are paired by index, so both calls must emit their triangles and corners in the same
    // order.
    for (size_t i = 0; i < l.size(); ++i)
        for (int k = 0; k < 3; ++k) {
            const qxpos p = slMultiM4x4(l[i].v[k], &place);
            EXPECT_NEAR(p.x, w[i].v[k].x, 1e-9);
            EXPECT_NEAR(p.y, w[i].v[k].y, 1e-9);
            EXPECT_NEAR(p.z, w[i].v[k].z, 1e-9);
        }
}

TEST(SingleMeshMove, RefusesMissingArguments) {
    Built b(kToolFlat);
    const tagSLm4x4s I = Identity();
    SLfacet* mesh = slCreateFacet();
    // A single NaN coordinate in the end point is enough for a refusal.
    const qxpos a{0, 0, 0}, e{1, 0, 0}, bad{NAN, 0, 0};
    EXPECT_EQ(qxlMakeLineMvFacet(nullptr, b.tool.shape, 0, 0, a, e, &I, &I, 0, 6, 1, nullptr, nullptr),
              -1001);
    EXPECT_EQ(qxlMakeLineMvFacet(mesh, nullptr, 0, 0, a, e, &I, &I, 0, 6, 1, nullptr, nullptr), -1001);
    EXPECT_EQ(qxlMakeLineMvFacet(mesh, b.tool.shape, 0, 0, a, e, nullptr, &I, 0, 6, 1, nullptr, nullptr),
              -1001);
    EXPECT_EQ(qxlMakeLineMvFacet(mesh, b.tool.shape, 0, 0, a, bad, &I, &I, 0, 6, 1, nullptr, nullptr), -1001);
    // A shape that was never built is refused like a null one.
    tagToolShape empty;
    EXPECT_EQ(qxlMakeLineMvFacet(mesh, &empty, 0, 0, a, e, &I, &I, 0, 6, 1, nullptr, nullptr), -1001);
    // The refused calls that were given this mesh must have added nothing to it.
    EXPECT_EQ(mesh->head, nullptr);
    slDestroyFacet(mesh);
}

} // namespace
