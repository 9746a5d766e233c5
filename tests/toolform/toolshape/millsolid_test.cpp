// Mill tool solids: rings, closed meshes and their volumes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "cutsolid/collision/aabbtree.h"
#include "cutsolid/slcollision.h"
#include "cutsolid/slgeometry.h"

#include "toolcheck.h"
#include "toolform/qxltoollib.h"

using namespace toolcheck;

namespace {

struct SolidCase {
    const char* name;
    int type;
    double D, L, E, R, A, H;
    double meshVolume;     // the 36-gon revolution
    double analyticVolume; // the true solid of revolution
};

class MillSolid : public ::testing::TestWithParam<SolidCase> {};

TEST_P(MillSolid, ToolFacetIsClosedOutwardAndHasTheRingVolume) {
    const SolidCase& c = GetParam();
    tagToolList tool = MakeTool(c.type, c.D, c.L, c.E);
    tool.subvalue1 = c.R;
    tool.angle = c.A;
    tool.sublength = c.H;
    ASSERT_EQ(qxlBuildToolShape(&tool, nullptr, 1, 0, 36), 0);
    const tagToolShape& s = *tool.shape;
    const auto tris = Triangles(s.toolfacet);
    EXPECT_TRUE(IsClosed(tris));
    EXPECT_EQ(Inward(tris), 0);
    const double v = Volume(tris);
    EXPECT_NEAR(v, RingVolume(s, 0, s.toolend), 1e-9);
    EXPECT_NEAR(v, c.meshVolume, 5e-4);
    const double ratio = v / c.analyticVolume;
    EXPECT_GT(ratio, 0.9944);
    EXPECT_LT(ratio, 0.9950);
    // Rings climb: no ring lies below the one before it.
    for (int i = 1; i <= s.toolend; ++i)
        EXPECT_GE(s.ringz[i], s.ringz[i - 1]) << "ring " << i;
}

INSTANTIATE_TEST_SUITE_P(
    StandardTypes, MillSolid,
    ::testing::Values(SolidCase{"Flat", kToolFlat, 10, 50, 20, 0, 0, 0, 3907.084, 3926.991},
                      SolidCase{"Ball", kToolBall, 10, 50, 20, 0, 0, 0, 3774.869, 3796.091},
                      SolidCase{"Bullnose", kToolBullnose, 10, 50, 20, 2, 0, 0, 3037.766, 3054.203},
                      SolidCase{"Tapered", kToolTapered, 6, 60, 25, 0, 10, 20, 6808.738, 6843.429},
                      SolidCase{"Drill", kToolDrill, 10, 60, 3.004303, 0, 0, 0, 4531.993, 4555.084},
                      SolidCase{"ChamferWithoutTip", kToolChamfer, 10, 60, 3.004303, 0, 0, 0, 4531.993,
                                4555.084}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MillSolid, FlatRingsAndFacetCounts) {
    tagToolList tool = MakeTool(kToolFlat, 10, 50, 20);
    ASSERT_EQ(qxlBuildToolShape(&tool, nullptr, 1, 0, 36), 0);
    const tagToolShape& s = *tool.shape;
    EXPECT_EQ(s.ringcount, 4);
    EXPECT_EQ(s.edgeend, 2);
    EXPECT_EQ(s.profileend, 1);
    EXPECT_EQ(s.toolend, 3);
    EXPECT_EQ(s.edgefacet->triCount, 108);
    EXPECT_EQ(s.shankfacet->triCount, 108);
    EXPECT_DOUBLE_EQ(s.ringz[2], 20);
    EXPECT_DOUBLE_EQ(s.ringz[3], 50);
    EXPECT_EQ(s.edgecolor, 136);
    EXPECT_EQ(s.holdercolor, 6);
    ASSERT_EQ(s.tipcomponentcount, 1);
    EXPECT_DOUBLE_EQ(s.tipcomponents[0].endRadius, 5);
    // The edge box reaches the edge ring, the tool box the top.
    const tagMinMax3 edge = tool.GetEdgeMinMax();
    const tagMinMax3 whole = tool.GetMinMax();
    EXPECT_NEAR(edge.zmax, 20, 1e-12);
    EXPECT_NEAR(whole.zmax, 50, 1e-12);
    EXPECT_NEAR(whole.xmax, 5, 1e-12);
}

TEST(MillSolid, StdHolderRingsAndVolumes) {
    tagToolList tool = MakeTool(kToolFlat, 10, 50, 20);
    tool.holderid = 7;
    tagHolderList other = MakeStdHolder(3, 99, 99);
    tagHolderList holder = MakeStdHolder(7, 40, 60);
    other.next = &holder;
    ASSERT_EQ(qxlBuildToolShape(&tool, &other, 1, 0, 36), 0);
    const tagToolShape& s = *tool.shape;
    ASSERT_EQ(s.ringcount, 6);
    const double r = 20 / std::cos(5 * 3.14159265358979323846 / 180);
    EXPECT_NEAR(s.ringxy[4][0], r, 1e-12);
    EXPECT_NEAR(s.ringxy[5][0], r, 1e-12);
    EXPECT_NEAR(s.ringz[4], 50 + 1e-5, 1e-12);
    EXPECT_NEAR(s.ringz[5], 110, 1e-12);
    const auto holderTris = Triangles(s.holderfacet);
    EXPECT_TRUE(IsClosed(holderTris));
    EXPECT_EQ(Inward(holderTris), 0);
    const double hv = Volume(holderTris);
    EXPECT_NEAR(hv, RingVolume(s, 3, 5), 1e-9);
    // The holder band starts 1e-5 above the tool top: 75590.198, not the 75590.21 of a 60-long cylinder.
    EXPECT_NEAR(hv, 75590.198, 0.001);
    EXPECT_NEAR(hv / (3.14159265358979323846 * 400 * 60), 75590.21 / 75398.22, 1e-6);
    const auto whole = Triangles(s.wholefacet);
    EXPECT_NEAR(Volume(whole), Volume(Triangles(s.toolfacet)) + hv, 1e-6);
    EXPECT_EQ(s.holderundercut, 0);
}

TEST(MillSolid, HolderNarrowerThanTheToolTopStartsWithItsOwnCap) {
    tagToolList tool = MakeTool(kToolFlat, 10, 50, 20);
    tool.holderid = 1;
    tagHolderList holder = MakeStdHolder(1, 6, 30);
    ASSERT_EQ(qxlBuildToolShape(&tool, &holder, 1, 0, 36), 0);
    const tagToolShape& s = *tool.shape;
    // The holder starts at its first ring: bottom cap, one band, top cap.
    EXPECT_EQ(s.holderfacet->triCount, 2 * 36 * 2);
    EXPECT_TRUE(IsClosed(Triangles(s.holderfacet)));
    EXPECT_EQ(s.holderundercut, 1);
}

TEST(MillSolid, BushStacksUnderTheHolder) {
    tagToolList tool = MakeTool(kToolFlat, 10, 50, 20);
    tool.holderid = 1;
    tool.bush = 1;
    tool.bushvalues[0] = 12;
    tool.bushvalues[1] = 15;
    tagHolderList holder = MakeStdHolder(1, 40, 60);
    ASSERT_EQ(qxlBuildToolShape(&tool, &holder, 1, 0, 36), 0);
    const tagToolShape& s = *tool.shape;
    ASSERT_EQ(s.ringcount, 8);
    const double k = 1 / std::cos(5 * 3.14159265358979323846 / 180);
    EXPECT_NEAR(s.ringxy[4][0], 6 * k, 1e-12);
    EXPECT_NEAR(s.ringz[4], 50 + 1e-5, 1e-12);
    EXPECT_NEAR(s.ringxy[5][0], 6 * k, 1e-12);
    EXPECT_NEAR(s.ringz[5], 65, 1e-12);
    EXPECT_NEAR(s.ringxy[6][0], 20 * k, 1e-12);
    EXPECT_NEAR(s.ringz[6], 65 + 1e-5, 1e-12);
    EXPECT_NEAR(s.ringz[7], 125, 1e-12);
    EXPECT_TRUE(IsClosed(Triangles(s.holderfacet)));
}

// The holder's arc radii belong to its own points: a bush under it moves the holder up, not its arcs
// onto other points (the bush's top, or a straight side).
TEST(MillSolid, BushKeepsTheUserHolderArcsOnTheirPoints) {
    tagHolderList holder{};
    holder.id = 1;
    holder.type = kHolderUser;
    holder.paramCount = 6;
    holder.params[0] = 10, holder.params[1] = 0, holder.params[2] = 10, holder.params[3] = 20;
    holder.params[4] = 15, holder.params[5] = 30;
    holder.radii[2] = 8;
    tagToolList plain = MakeTool(kToolFlat, 10, 50, 20);
    plain.holderid = 1;
    ASSERT_EQ(qxlBuildToolShape(&plain, &holder, 1, 0, 36), 0);
    tagToolList bushed = MakeTool(kToolFlat, 10, 50, 20);
    bushed.holderid = 1;
    bushed.bush = 1;
    bushed.bushvalues[0] = 12;
    bushed.bushvalues[1] = 15;
    ASSERT_EQ(qxlBuildToolShape(&bushed, &holder, 1, 0, 36), 0);
    const tagToolShape& a = *plain.shape;
    const tagToolShape& b = *bushed.shape;
    ASSERT_GT(a.ringcount, a.toolend + 3 + 4); // two straight rings and the arc's (at least 5)
    ASSERT_EQ(b.ringcount, a.ringcount + 2);
    for (int i = a.toolend + 1; i < a.ringcount; ++i) {
        EXPECT_NEAR(b.ringxy[i + 2][0], a.ringxy[i][0], 1e-9) << "ring " << i;
        EXPECT_NEAR(b.ringz[i + 2], a.ringz[i] + 15, 1e-9) << "ring " << i;
    }
    EXPECT_TRUE(IsClosed(Triangles(b.holderfacet)));
}

TEST(MillSolid, HolderArcDippingBelowTheEdgeHeightStaysHolder) {
    // A user tool cutting over its whole length under a user holder whose first element is an arc that
    // sags below the tool's top: the sagging holder rings lie at or under the edge height, yet the
    // cutting part still ends at the tool's own edge ring.
    tagToolList tool = MakeTool(kToolUserDef, 10, 40, 40);
    std::vector<udefps> items = {{0, 5}, {0, 0}, {0, 5}, {0, 40}};
    qxlPackUdefPrm(&tool, items.data(), static_cast<long>(items.size()));
    tool.holderid = 1;
    tagHolderList holder{};
    holder.id = 1;
    holder.type = kHolderUser;
    holder.paramCount = 4;
    holder.params[0] = 20, holder.params[1] = 0, holder.params[2] = 20, holder.params[3] = 30;
    holder.radii[0] = 12;
    ASSERT_EQ(qxlBuildToolShape(&tool, &holder, 1, 0, 36), 0);
    const tagToolShape& s = *tool.shape;
    ASSERT_EQ(s.toolend, 2);
    ASSERT_LT(s.ringz[3], 40); // the arc's first ring sags below the edge height
    EXPECT_EQ(s.edgeend, 2);
    ASSERT_NE(s.edgefacet, nullptr);
    qxpos lo, hi;
    slGetMinMaxFacets(&lo, &hi, s.edgefacet);
    EXPECT_NEAR(hi.x, 5, 1e-9);
    EXPECT_LE(hi.z, 40 + 1e-9);
    EXPECT_TRUE(IsClosed(Triangles(s.holderfacet)));
}

TEST(MillSolid, MissingHolderKeepsToolRingsOnly) {
    tagToolList tool = MakeTool(kToolFlat, 10, 50, 20);
    tool.holderid = 9;
    tagHolderList holder = MakeStdHolder(1, 40, 60);
    ASSERT_EQ(qxlBuildToolShape(&tool, &holder, 1, 0, 36), 0);
    EXPECT_EQ(tool.shape->ringcount, 4);
    EXPECT_EQ(tool.shape->holderfacet->triCount, 0);
    EXPECT_TRUE(IsClosed(Triangles(tool.shape->wholefacet)));
}

// A holder whose sizes no holder can have (not finite, absurd, or a negative radius) is not stacked on
// the tool, and the build says so: a shape without its holder must not pass for a whole one, or the
// holder collision checks would silently test nothing. The tool's own rings stay.
TEST(MillSolid, UnusableHolderGetsACodeAndKeepsTheToolRings) {
    const double nan = std::nan("");
    struct Case {
        const char* name;
        int type;
        std::vector<double> params;
        double radius; // arc radius of the holder's second point
    } cases[] = {{"NaNDiameter", kHolderStd, {nan, 60}, 0},
                 {"NaNLength", kHolderStd, {40, nan}, 0},
                 {"NegativeDiameter", kHolderStd, {-40, 60}, 0},
                 {"AbsurdTaper", kHolderTaper, {40, 60, 1e300}, 0},
                 {"UserPointNaN", kHolderUser, {20, 0, nan, 30}, 0},
                 {"UserNegativeRadius", kHolderUser, {20, 0, -20, 30}, 0},
                 {"NaNArcRadius", kHolderUser, {20, 0, 20, 30}, nan},
                 {"AbsurdArcRadius", kHolderUser, {20, 0, 20, 30}, 1e300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tagToolList tool = MakeTool(kToolFlat, 10, 50, 20);
        tool.holderid = 1;
        tagHolderList holder = MakeStdHolder(1, 40, 60);
        holder.type = c.type;
        holder.paramCount = static_cast<int32_t>(c.params.size());
        for (size_t i = 0; i < c.params.size(); ++i)
            holder.params[i] = c.params[i];
        holder.radii[1] = c.radius;
        EXPECT_EQ(qxlBuildToolShape(&tool, &holder, 1, 0, 36), -1001);
        ASSERT_NE(tool.shape, nullptr);
        EXPECT_EQ(tool.shape->ringcount, 4);
        EXPECT_EQ(tool.shape->toolend, 3);
        EXPECT_TRUE(IsClosed(Triangles(tool.shape->toolfacet)));
        for (const Tri& t : Triangles(tool.shape->wholefacet))
            for (const qxpos& v : t.v)
                EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    }
    // A bush of negative diameter is as unusable.
    tagToolList bushed = MakeTool(kToolFlat, 10, 50, 20);
    bushed.holderid = 1;
    bushed.bush = 1;
    bushed.bushvalues[0] = -12;
    bushed.bushvalues[1] = 15;
    tagHolderList holder = MakeStdHolder(1, 40, 60);
    EXPECT_EQ(qxlBuildToolShape(&bushed, &holder, 1, 0, 36), -1001);
    EXPECT_EQ(bushed.shape->ringcount, 4);
}

// A holder that closes on the axis (a cone to a point, a flat top drawn to the axis, a dome) is a valid
// holder: its points at radius 0, or off it by no more than the profile tolerance, must pass the check
// and give a closed holder that ends on the axis.
TEST(MillSolid, HolderClosingOnTheAxisIsBuilt) {
    struct Case {
        const char* name;
        std::vector<double> params; // user holder points (x, z) from the tool's top
        double lastRadius;          // arc radius of the last point
        double topZ;
        int topRings; // rings for the last element
    } cases[] = {{"FlatTopToTheAxis", {20, 0, 20, 30, 0, 30}, 0, 30, 1},
                 {"ConeToAPoint", {20, 0, 20, 30, 0, 45}, 0, 45, 1},
                 {"JustInsideTheAxis", {20, 0, 20, 30, -5e-11, 45}, 0, 45, 1},
                 {"JustOutsideTheAxis", {20, 0, 20, 30, 5e-11, 45}, 0, 45, 1},
                 {"DomeOntoTheAxis", {20, 0, 20, 30, 0, 50}, 20, 50, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tagToolList tool = MakeTool(kToolFlat, 10, 50, 20);
        tool.holderid = 1;
        tagHolderList holder = MakeStdHolder(1, 40, 60);
        holder.type = kHolderUser;
        holder.paramCount = static_cast<int32_t>(c.params.size());
        for (size_t i = 0; i < c.params.size(); ++i)
            holder.params[i] = c.params[i];
        holder.radii[2] = c.lastRadius;
        ASSERT_EQ(qxlBuildToolShape(&tool, &holder, 1, 0, 36), 0);
        const tagToolShape& s = *tool.shape;
        ASSERT_EQ(s.ringcount, s.toolend + 1 + 2 + c.topRings);
        const int top = s.ringcount - 1;
        EXPECT_NEAR(s.ringz[top], 50 + c.topZ, 2e-5); // a flat top is lifted off the ring below
        for (int k = 0; k < 36; ++k) {
            EXPECT_NEAR(s.ringxy[top][2 * k], 0, 1e-9) << k;
            EXPECT_NEAR(s.ringxy[top][2 * k + 1], 0, 1e-9) << k;
        }
        for (int i = s.toolend + 1; i < top; ++i)
            EXPECT_GT(s.ringxy[i][0], 1) << i;
        const auto tris = Triangles(s.holderfacet);
        EXPECT_TRUE(IsClosed(tris));
        EXPECT_EQ(Inward(tris), 0);
        EXPECT_NEAR(Volume(tris), RingVolume(s, s.toolend, top), 1e-6);
    }
}

// A user holder whose outline steps down again (a skirt hanging round the tool's shank) keeps its heights:
// only a ring level with the one before is lifted. Raising the skirt onto the step above it would leave
// it out of the holder, and the holder checks would miss what it hits.
TEST(MillSolid, UserHolderSkirtKeepsItsHeights) {
    tagToolList tool = MakeTool(kToolFlat, 10, 50, 20);
    tool.holderid = 1;
    tagHolderList holder{};
    holder.id = 1;
    holder.type = kHolderUser;
    const double pts[] = {10, 0, 10, 10, 25, 10, 25, -5, 30, -5, 30, 40};
    holder.paramCount = 12;
    for (int i = 0; i < 12; ++i)
        holder.params[i] = pts[i];
    ASSERT_EQ(qxlBuildToolShape(&tool, &holder, 1, 0, 36), 0);
    const tagToolShape& s = *tool.shape;
    ASSERT_EQ(s.ringcount, s.toolend + 1 + 6);
    const double k = 1 / std::cos(5 * 3.14159265358979323846 / 180);
    const double radius[] = {10, 10, 25, 25, 30, 30};
    const double height[] = {50 + 1e-5, 60, 60 + 1e-5, 45, 45 + 1e-5, 90};
    for (int j = 0; j < 6; ++j) {
        const int i = s.toolend + 1 + j;
        EXPECT_NEAR(s.ringxy[i][0], radius[j] * k, 1e-9) << j;
        EXPECT_NEAR(s.ringz[i], height[j], 1e-9) << j;
    }
    const auto tris = Triangles(s.holderfacet);
    EXPECT_TRUE(IsClosed(tris));
    EXPECT_EQ(Inward(tris), 0);
    EXPECT_NEAR(Volume(tris), RingVolume(s, s.toolend, s.ringcount - 1), 1e-6);
    // The skirt reaches down beside the tool.
    qxpos lo, hi;
    slGetMinMaxFacets(&lo, &hi, s.holderfacet);
    EXPECT_NEAR(lo.z, 45, 1e-9);
    EXPECT_EQ(s.holderundercut, 0);
}

TEST(MillSolid, BullnoseClosingRingNeverFoldsBelowTheRingBeforeIt) {
    for (double R : {0.0, 2.0, -2.0}) {
        tagToolList tool = MakeTool(kToolBullnose, 10, 50, 20);
        tool.subvalue1 = R;
        ASSERT_EQ(qxlBuildToolShape(&tool, nullptr, 1, 0, 36), 0);
        const tagToolShape& s = *tool.shape;
        for (int i = 1; i < s.ringcount; ++i)
            EXPECT_GT(s.ringz[i], s.ringz[i - 1] - 1e-12) << "R " << R << " ring " << i;
        const auto tris = Triangles(s.toolfacet);
        EXPECT_TRUE(IsClosed(tris)) << R;
        EXPECT_EQ(Inward(tris), 0) << R;
        EXPECT_NEAR(Volume(tris), RingVolume(s, 0, s.toolend), 1e-9) << R;
        EXPECT_EQ(s.undercut, 1);
    }
}

TEST(MillSolid, BallEdgeBelowItsRadiusIsRaised) {
    tagToolList tool = MakeTool(kToolBall, 10, 50, 3);
    ASSERT_EQ(qxlBuildToolShape(&tool, nullptr, 1, 0, 36), 0);
    const tagToolShape& s = *tool.shape;
    for (int i = 1; i <= 8; ++i) {
        const double r = std::hypot(s.ringxy[i][0], s.ringz[i] - 5);
        EXPECT_NEAR(r, 5, 1e-9) << i;
    }
    EXPECT_DOUBLE_EQ(s.ringxy[9][0], 5);
    EXPECT_NEAR(s.ringz[s.edgeend], 1.025 * 5, 1e-12);
}

TEST(MillSolid, BullnoseWithFullRadiusHasNoFlatBottom) {
    tagToolList tool = MakeTool(kToolBullnose, 10, 50, 20);
    tool.subvalue1 = 5;
    ASSERT_EQ(qxlBuildToolShape(&tool, nullptr, 1, 0, 36), 0);
    EXPECT_EQ(tool.shape->ringkind[0], 20);
    EXPECT_NEAR(tool.shape->ringxy[1][0], 5 * std::sin(15 * 3.14159265358979323846 / 180), 1e-12);
}

struct TypeCase {
    const char* name;
    int type;
    double D, L, E, R, A, H, W;
    long exact;
};

class EveryType : public ::testing::TestWithParam<TypeCase> {};

TEST_P(EveryType, BuildsAClosedOutwardSolidWithItsRingVolume) {
    const TypeCase& c = GetParam();
    tagToolList tool = MakeTool(c.type, c.D, c.L, c.E);
    tool.subvalue1 = c.R;
    tool.angle = c.A;
    tool.sublength = c.H;
    tool.subvalue2 = c.W;
    tool.holderid = 1;
    tagHolderList holder = MakeStdHolder(1, 30, 40);
    ASSERT_EQ(qxlBuildToolShape(&tool, &holder, c.exact, 0, 36), 0);
    const tagToolShape& s = *tool.shape;
    const auto tris = Triangles(s.toolfacet);
    EXPECT_TRUE(IsClosed(tris));
    EXPECT_EQ(Inward(tris), 0);
    EXPECT_NEAR(Volume(tris), RingVolume(s, 0, s.toolend), 1e-9);
    const auto holderTris = Triangles(s.holderfacet);
    EXPECT_TRUE(IsClosed(holderTris));
    // Tool and holder meet face to face: the whole set holds both solids.
    EXPECT_NEAR(Volume(Triangles(s.wholefacet)), Volume(tris) + Volume(holderTris), 1e-6);
    EXPECT_NEAR(s.ringz[s.toolend], c.L, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Outlines, EveryType,
    ::testing::Values(TypeCase{"Mill", kToolMill, 10, 50, 20, 0, 0, 0, 0, 1},
                      TypeCase{"BullnoseHollow", kToolBullnose, 10, 50, 20, -2, 0, 0, 0, 1},
                      TypeCase{"TaperedLongTaper", kToolTapered, 6, 60, 10, 0, 10, 20, 0, 1},
                      TypeCase{"TaperedEqual", kToolTapered, 6, 60, 20, 0, 10, 20, 0, 1},
                      TypeCase{"TaperedCorner", kToolTapered, 6, 60, 25, 1, 10, 20, 0, 1},
                      TypeCase{"TaperedCornerLong", kToolTapered, 6, 60, 10, 1, 10, 20, 0, 1},
                      TypeCase{"TaperedHollow", kToolTapered, 6, 60, 25, -1, 10, 20, 0, 1},
                      TypeCase{"TaperedHollowLong", kToolTapered, 6, 60, 10, -1, 10, 20, 0, 1},
                      TypeCase{"TaperedNoAngleCorner", kToolTapered, 6, 60, 25, 1, 0, 20, 0, 1},
                      // Cutting length below the top of the corner arc.
                      TypeCase{"TaperedCornerAboveTheEdge", kToolTapered, 6, 60, 0.2, 1, 10, 20, 0, 1},
                      TypeCase{"TaperedHollowAboveTheEdge", kToolTapered, 6, 60, 0.2, -2, 30, 20, 0, 1},
                      TypeCase{"TaperedHollowInwardSimplified", kToolTapered, 6, 60, 25, -1, -10, 20, 0, 0},
                      TypeCase{"StepTaperShortEdge", kToolStepTaper, 6, 60, 15, 5, 10, 20, 10, 1},
                      TypeCase{"StepTaperLongEdge", kToolStepTaper, 6, 60, 40, 5, 10, 20, 10, 1},
                      TypeCase{"Tslot", kToolTslot, 20, 50, 6, 8, 0, 0, 2, 1},
                      TypeCase{"TslotSharp", kToolTslot, 20, 50, 6, 8, 0, 0, 0, 1},
                      TypeCase{"TslotSimplified", kToolTslot, 20, 50, 6, 8, 0, 0, 2, 0},
                      TypeCase{"Tslot2", kToolTslot2, 20, 50, 6, 8, 0, 0, 12, 1},
                      TypeCase{"Tslot2Simplified", kToolTslot2, 20, 50, 6, 8, 0, 0, 12, 0},
                      // Necks wider than the head's top: the flat under the neck faces down.
                      TypeCase{"TslotWideNeck", kToolTslot, 20, 50, 6, 18, 0, 0, 2, 1},
                      TypeCase{"Tslot2SharpEnds", kToolTslot2, 20, 50, 6, 8, 0, 0, 0, 1},
                      TypeCase{"Tslot2NeckWiderThanItsEnds", kToolTslot2, 20, 50, 6, 8, 0, 0, 4, 1},
                      TypeCase{"Backbore", kToolBackBore, 20, 50, 6, 8, 0, 0, 2, 1},
                      TypeCase{"Tap", kToolTap, 10, 50, 20, 0, 0, 0, 0, 1},
                      TypeCase{"Bore", kToolBore, 10, 50, 20, 0, 0, 0, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MillSolid, TapWithoutChamferGetsA45DegreeOne) {
    tagToolList tool = MakeTool(kToolTap, 10, 50, 20);
    ASSERT_EQ(qxlBuildToolShape(&tool, nullptr, 1, 0, 36), 0);
    EXPECT_NEAR(tool.shape->ringxy[1][0], 4, 1e-12);
    EXPECT_NEAR(tool.shape->ringz[2], 1, 1e-12);
}

TEST(MillSolid, TurningToolIsRefusedAndKeepsItsShapes) {
    tagToolList tool = MakeTool(80000, 10, 50, 20);
    tool.biteshape = qxlCreateBiteShape();
    tagBiteShape* kept = tool.biteshape;
    EXPECT_EQ(qxlBuildToolShape(&tool, nullptr, 1, 0, 36), -1001);
    EXPECT_EQ(tool.biteshape, kept);
    EXPECT_EQ(tool.shape, nullptr);
}

// Face mills and chamfer tools with a tip whose tip or shank values are missing: the code, and the new
// shape stays without rings or extended solids.
TEST(MillSolid, ProfileDefinedToolsWithoutProfilesAreRefused) {
    tagToolList face = MakeTool(kToolFaceMill, 50, 50, 10);
    EXPECT_EQ(qxlBuildToolShape(&face, nullptr, 1, 0, 36), -1001);
    ASSERT_NE(face.shape, nullptr);
    EXPECT_EQ(face.shape->ringcount, 0);
    EXPECT_EQ(face.edgeshape, nullptr);
    tagToolList chamfer = MakeTool(kToolChamfer, 10, 50, 3);
    chamfer.subvalue2 = 1; // angle 0: no edge length, so no tip
    EXPECT_EQ(qxlBuildToolShape(&chamfer, nullptr, 1, 0, 36), -1001);
    EXPECT_EQ(chamfer.edgeshape, nullptr);
}

TEST(MillSolid, ZeroLengthOrShankGivesAShapeWithoutRingsOrSets) {
    for (int which = 0; which < 2; ++which) {
        tagToolList tool = MakeTool(kToolFlat, 10, which == 0 ? 0 : 50, 20);
        if (which == 1) tool.shankdia = 0;
        ASSERT_EQ(qxlBuildToolShape(&tool, nullptr, 1, 0, 36), 0);
        ASSERT_NE(tool.shape, nullptr);
        EXPECT_EQ(tool.shape->ringcount, 0);
        EXPECT_EQ(tool.shape->toolfacet, nullptr);
        EXPECT_EQ(tool.shape->edgefacet, nullptr);
        EXPECT_EQ(tool.shape->shankfacet, nullptr);
        EXPECT_EQ(tool.GetToolFacet(), nullptr);
    }
}

TEST(MillSolid, UncheckedDefinitionsGetACodeAndNoNaNFacets) {
    const double nan = std::nan("");
    struct Bad {
        double D, L, E, A;
    } cases[] = {{nan, 50, 20, 0}, {10, nan, 20, 0}, {1e300, 50, 20, 0}, {-10, 50, 20, 0},
                 {10, -50, 20, 0}, {10, 50, -1, 0},  {10, 50, 20, nan}};
    for (const Bad& c : cases) {
        tagToolList tool = MakeTool(kToolTapered, c.D, c.L, c.E);
        tool.angle = c.A;
        tool.sublength = 10;
        EXPECT_EQ(qxlBuildToolShape(&tool, nullptr, 1, 0, 36), -1001) << c.D << " " << c.L << " " << c.E;
        EXPECT_EQ(tool.shape, nullptr);
    }
    // A taper of 90 degrees has no finite outline.
    tagToolList pole = MakeTool(kToolTapered, 6, 60, 25);
    pole.angle = 90;
    pole.sublength = 20;
    const long rc = qxlBuildToolShape(&pole, nullptr, 1, 0, 36);
    if (rc == 0) {
        for (const Tri& t : Triangles(pole.shape->wholefacet))
            for (const qxpos& v : t.v)
                EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    } else {
        EXPECT_EQ(rc, -1001);
        EXPECT_EQ(pole.shape->toolfacet, nullptr);
    }
}

TEST(MillSolid, OutlinesThatCrossTheAxisGetACode) {
    // Sizes that put part of the outline at a negative radius: a hollow corner wider than the tool
    // radius, a corner radius too large for the tip of a taper, tapers and step tapers that narrow
    // past the axis, a T-slot corner wider than the tool radius. Their meshes are wound inside out.
    struct Bad {
        const char* name;
        int type;
        double D, L, E, R, A, H, W;
    } cases[] = {{"HollowCornerPastTheAxis", kToolBullnose, 10, 50, 20, -8, 0, 0, 0},
                 {"TaperPastTheAxis", kToolTapered, 6, 60, 25, 0, -30, 20, 0},
                 {"RoundedTaperPastTheAxis", kToolTapered, 6, 60, 25, 2, -30, 20, 0},
                 {"TaperCornerTooLarge", kToolTapered, 6, 60, 25, 5, 10, 20, 0},
                 {"StepTaperPastTheAxis", kToolStepTaper, 6, 60, 25, -30, 0, 20, 10},
                 {"TslotCornerTooLarge", kToolTslot, 10, 50, 6, 4, 0, 0, 8}};
    for (const Bad& c : cases) {
        tagToolList tool = MakeTool(c.type, c.D, c.L, c.E);
        tool.subvalue1 = c.R;
        tool.angle = c.A;
        tool.sublength = c.H;
        tool.subvalue2 = c.W;
        EXPECT_EQ(qxlBuildToolShape(&tool, nullptr, 1, 0, 36), -1001) << c.name;
        ASSERT_NE(tool.shape, nullptr) << c.name;
        EXPECT_EQ(tool.shape->ringcount, 0) << c.name;
    }
    // The same types with sizes that fit still build.
    tagToolList fits = MakeTool(kToolTapered, 6, 60, 25);
    fits.subvalue1 = 2;
    fits.angle = 10;
    fits.sublength = 20;
    EXPECT_EQ(qxlBuildToolShape(&fits, nullptr, 1, 0, 36), 0);
    EXPECT_EQ(Inward(Triangles(fits.shape->toolfacet)), 0);
}

// A cutting length that ends on the corner arc: the cutting part closes where the arc meets the taper,
// not on the taper line below that point, which lies inside the arc.
TEST(MillSolid, TaperedEdgeOnTheCornerArcClosesAtTheArcsEnd) {
    tagToolList tool = MakeTool(kToolTapered, 6, 60, 0.2);
    tool.subvalue1 = 1;
    tool.angle = 10;
    tool.sublength = 20;
    ASSERT_EQ(qxlBuildToolShape(&tool, nullptr, 1, 0, 36), 0);
    const tagToolShape& s = *tool.shape;
    const int e = s.edgeend;
    ASSERT_GT(e, 1);
    // The arc's end: 1 - sin 10 degrees up, where the taper line from radius 3 reaches.
    const double top = 1 - std::sin(10 * 3.14159265358979323846 / 180);
    EXPECT_NEAR(s.ringz[e - 1], top, 1e-12);
    EXPECT_NEAR(s.ringxy[e][0], s.ringxy[e - 1][0], 1e-12);
    EXPECT_NEAR(s.ringxy[e][0], 3 + top * std::tan(10 * 3.14159265358979323846 / 180), 1e-12);
    EXPECT_GT(s.ringz[e], top);
    EXPECT_LT(s.ringz[e], top + 2e-5);
    EXPECT_NEAR(s.tipcomponents[s.tipcomponentcount - 1].endHeight, top, 1e-12);
}

// Tapers and T-slot heads whose sizes leave no outline of their type: a hollow corner on an inward
// taper (its arc would hang below the tip), a taper shorter than its corner arc, a T-slot head thinner
// than its two corners. They were built with folded, inside-out rings.
TEST(MillSolid, SizesWithoutAnOutlineOfTheirTypeGetACode) {
    struct Bad {
        const char* name;
        int type;
        double D, L, E, R, A, H, W;
    } cases[] = {{"HollowCornerOnAnInwardTaper", kToolTapered, 6, 60, 25, -1, -10, 20, 0},
                 {"TaperInsideItsCornerArc", kToolTapered, 6, 60, 25, 1, 10, 0.5, 0},
                 {"TaperInsideItsCornerArcLongEdge", kToolTapered, 6, 60, 0.2, 1, 10, 0.5, 0},
                 {"InwardTaperInsideItsCornerArc", kToolTapered, 6, 60, 25, 1, -10, 0.5, 0},
                 {"TaperInsideItsHollowArc", kToolTapered, 6, 60, 25, -2, 30, 0.5, 0},
                 {"TslotHeadThinnerThanItsCorners", kToolTslot, 20, 50, 3, 8, 0, 0, 2},
                 {"BackboreHeadThinnerThanItsCorners", kToolBackBore, 20, 50, 3, 8, 0, 0, 2}};
    for (const Bad& c : cases) {
        tagToolList tool = MakeTool(c.type, c.D, c.L, c.E);
        tool.subvalue1 = c.R;
        tool.angle = c.A;
        tool.sublength = c.H;
        tool.subvalue2 = c.W;
        EXPECT_EQ(qxlBuildToolShape(&tool, nullptr, 1, 0, 36), -1001) << c.name;
        ASSERT_NE(tool.shape, nullptr) << c.name;
        EXPECT_EQ(tool.shape->ringcount, 0) << c.name;
        EXPECT_EQ(tool.shape->toolfacet, nullptr) << c.name;
    }
    // A taper just as long as its corner arc, and a T-slot head exactly as thick as its corners, build.
    tagToolList taper = MakeTool(kToolTapered, 6, 60, 25);
    taper.subvalue1 = 1;
    taper.angle = 10;
    taper.sublength = 1 - std::sin(10 * 3.14159265358979323846 / 180);
    EXPECT_EQ(qxlBuildToolShape(&taper, nullptr, 1, 0, 36), 0);
    EXPECT_EQ(Inward(Triangles(taper.shape->toolfacet)), 0);
    tagToolList slot = MakeTool(kToolTslot, 20, 50, 4);
    slot.subvalue1 = 8;
    slot.subvalue2 = 2;
    EXPECT_EQ(qxlBuildToolShape(&slot, nullptr, 1, 0, 36), 0);
    EXPECT_TRUE(IsClosed(Triangles(slot.shape->toolfacet)));
    EXPECT_EQ(Inward(Triangles(slot.shape->toolfacet)), 0);
}

TEST(MillSolid, RebuildReplacesTheShape) {
    tagToolList tool = MakeTool(kToolFlat, 10, 50, 20);
    ASSERT_EQ(qxlBuildToolShape(&tool, nullptr, 1, 0, 36), 0);
    tool.type = kToolBall;
    ASSERT_EQ(qxlBuildToolShape(&tool, nullptr, 1, 0, 36), 0);
    EXPECT_EQ(tool.shape->ringkind[0], 20);
}

// One triangle as stored: corners, corner normals and attribute byte.
struct StoredTri {
    qxpos v[3], n[3];
    int attr;
};

std::vector<StoredTri> Stored(const tagfacets* set) {
    std::vector<StoredTri> out;
    if (set == nullptr) return out;
    for (long i = 0; i < set->triCount; ++i) {
        StoredTri t{};
        EXPECT_EQ(slGetFposVertexFacets(&t.v[0], &t.v[1], &t.v[2], set, i), 0);
        EXPECT_EQ(slGetFposNormalFacets(&t.n[0], &t.n[1], &t.n[2], set, i), 0);
        t.attr = set->colors[set->order[i]];
        out.push_back(t);
    }
    return out;
}

bool Same(const qxpos& a, const qxpos& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// The union set holds exactly the parts' triangles, part after part, each bit for bit.
void ExpectUnion(const tagfacets* set, std::initializer_list<const tagfacets*> parts, const char* what) {
    SCOPED_TRACE(what);
    std::vector<StoredTri> expected;
    for (const tagfacets* p : parts) {
        const auto tris = Stored(p);
        expected.insert(expected.end(), tris.begin(), tris.end());
    }
    const auto got = Stored(set);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        bool same = got[i].attr == expected[i].attr;
        for (int k = 0; k < 3; ++k)
            same = same && Same(got[i].v[k], expected[i].v[k]) && Same(got[i].n[k], expected[i].n[k]);
        ASSERT_TRUE(same) << "triangle " << i;
    }
}

struct SetsCase {
    const char* name;
    int type;
    double R;
    bool holder;
};

const SetsCase kSetsCases[] = {
    {"flat with holder", kToolFlat, 0, true},
    {"bullnose with holder", kToolBullnose, 2, true},
    {"ball alone", kToolBall, 0, false},
    {"user profile of arcs with holder", kToolUserDef, 0, true},
};

// A user profile of five quarter-circle arcs stacked on a flat bottom, then the shank.
void SetArcProfile(tagToolList& tool) {
    std::vector<udefps> items = {{0, 5}, {0, 0}};
    for (int i = 1; i <= 5; ++i) {
        items.push_back({0, 5});
        items.push_back({0, static_cast<float>(2 * i)});
        items.push_back({82, 1});
    }
    for (float z : {20.0f, 40.0f}) {
        items.push_back({0, 5});
        items.push_back({0, z});
    }
    qxlPackUdefPrm(&tool, items.data(), static_cast<long>(items.size()));
    tool.edgelength = 20;
    tool.length = 40;
}

tagToolList SetsTool(const SetsCase& c) {
    tagToolList tool = MakeTool(c.type, 10, 50, 20);
    tool.subvalue1 = c.R;
    if (c.type == kToolUserDef) SetArcProfile(tool);
    tool.holderid = c.holder ? 1 : 0;
    return tool;
}

TEST(MillSolidSets, UnionSetsAreTheirPartsInOrder) {
    for (const SetsCase& c : kSetsCases) {
        SCOPED_TRACE(c.name);
        tagToolList tool = SetsTool(c);
        tagHolderList holder = MakeStdHolder(1, 40, 60);
        ASSERT_EQ(qxlBuildToolShape(&tool, c.holder ? &holder : nullptr, 1, 0, 36), 0);
        const tagToolShape& s = *tool.shape;
        ASSERT_NE(s.edgefacet, nullptr);
        ASSERT_NE(s.shankfacet, nullptr);
        ASSERT_NE(s.holderfacet, nullptr);
        EXPECT_EQ(s.holderfacet->triCount > 0, c.holder);
        ExpectUnion(s.toolfacet, {s.edgefacet, s.shankfacet}, "tool");
        ExpectUnion(s.shankholderfacet, {s.shankfacet, s.holderfacet}, "shank and holder");
        ExpectUnion(s.wholefacet, {s.edgefacet, s.shankfacet, s.holderfacet}, "whole");
    }
}

// Set storage and trees of a released shape are reused by the next build on the thread: a rebuild
// after other tools gives the whole set bit for bit again.
TEST(MillSolidSets, RebuildAfterOtherToolsGivesTheSameTriangles) {
    tagHolderList holder = MakeStdHolder(1, 40, 60);
    tagToolList user = SetsTool(kSetsCases[3]);
    ASSERT_EQ(qxlBuildToolShape(&user, &holder, 1, 0, 36), 0);
    const auto first = Stored(user.shape->wholefacet);
    for (const SetsCase& c : kSetsCases) {
        tagToolList other = SetsTool(c);
        ASSERT_EQ(qxlBuildToolShape(&other, &holder, 1, 0, 36), 0);
    }
    ASSERT_EQ(qxlBuildToolShape(&user, &holder, 1, 0, 36), 0);
    const auto again = Stored(user.shape->wholefacet);
    ASSERT_EQ(again.size(), first.size());
    for (size_t i = 0; i < again.size(); ++i) {
        bool same = again[i].attr == first[i].attr;
        for (int k = 0; k < 3; ++k)
            same = same && Same(again[i].v[k], first[i].v[k]) && Same(again[i].n[k], first[i].n[k]);
        ASSERT_TRUE(same) << "triangle " << i;
    }
}

bool SameBoxBits(const tagaabbbox& a, const tagaabbbox& b) {
    const double x[6] = {a.cx, a.cy, a.cz, a.hx, a.hy, a.hz}, y[6] = {b.cx, b.cy, b.cz, b.hx, b.hy, b.hz};
    return std::memcmp(x, y, sizeof x) == 0;
}

// Every triangle of the set sits in exactly one leaf whose box holds it.
void ExpectEveryTriangleInOneLeaf(const tagfacets* set) {
    const tagoptaabbtreenode* root = QueryRoot(set->tree);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(set->tree->query->count, 2 * set->triCount - 1);
    std::vector<int64_t> leaves(static_cast<size_t>(set->triCount));
    ASSERT_EQ(TreeDumpOpt(leaves.data(), const_cast<tagoptaabbtreenode*>(root)), set->triCount);
    std::sort(leaves.begin(), leaves.end());
    for (int64_t i = 0; i < set->triCount; ++i)
        ASSERT_EQ(leaves[static_cast<size_t>(i)], i);
}

// The tool, shank-and-holder and whole sets get trees joined from their parts' trees: each answers
// contact, moving-box and sphere queries as a tree built over the set does, with the same root box.
TEST(MillSolidSets, JoinedTreesAnswerAsFullBuilds) {
    tagfacets* probe = slCreateFacets(12);
    {
        // A 1.2 mm cube.
        const double h = 0.6;
        const qxpos c[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                            {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
        const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                 {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}};
        qxpos n{0, 0, 1};
        long i = 0;
        for (const auto& q : quads) {
            qxpos a = c[q[0]], b = c[q[1]], d = c[q[2]], e = c[q[3]];
            slInputFposFacets(probe, i++, &a, &b, &d, &n, &n, &n, 1, 0);
            slInputFposFacets(probe, i++, &a, &d, &e, &n, &n, &n, 1, 0);
        }
    }
    ASSERT_EQ(slBuildAABBTreeModelFacets(probe), 0);
    for (const SetsCase& c : kSetsCases) {
        SCOPED_TRACE(c.name);
        tagToolList tool = SetsTool(c);
        tagHolderList holder = MakeStdHolder(1, 40, 60);
        ASSERT_EQ(qxlBuildToolShape(&tool, c.holder ? &holder : nullptr, 1, 0, 36), 0);
        const tagToolShape& s = *tool.shape;
        for (tagfacets* joined : {s.toolfacet, s.shankholderfacet, s.wholefacet}) {
            ExpectEveryTriangleInOneLeaf(joined);
            tagfacets* full = slCopyFacets(joined);
            ASSERT_EQ(slBuildAABBTreeModelFacets(full), 0);
            EXPECT_TRUE(SameBoxBits(*QueryRoot(joined->tree)->box, *QueryRoot(full->tree)->box));
            qxpos mn1, mx1, mn2, mx2;
            slGetMinMaxFacets(&mn1, &mx1, joined);
            slGetMinMaxFacets(&mn2, &mx2, full);
            EXPECT_TRUE(Same(mn1, mn2) && Same(mx1, mx2));
            // The probe about the surface: at radii across the wall and heights from the tip to the top.
            int contacts = 0, misses = 0;
            tagSLm4x4s at;
            slM4x4pReset(&at);
            for (double z = -1; z <= joined->max.z + 1; z += 2.5) {
                for (double r : {3.0, 4.6, 5.3, 6.1, 19.5, 20.7, 21.5}) {
                    for (double tol : {0.0, 0.1}) {
                        tagSLm4x4s place;
                        slM4x4pTransn(&place, r * 0.8, r * 0.6, z);
                        const long rc = slCollisionFacetsXFacets(joined, probe, &at, &place, tol);
                        ASSERT_EQ(rc, slCollisionFacetsXFacets(full, probe, &at, &place, tol))
                            << z << " " << r;
                        (rc != 0 ? contacts : misses)++;
                        qxpos centre{r * 0.8, r * 0.6, z};
                        double d1 = -1, d2 = -1;
                        ASSERT_EQ(slCollisionSphereXFacets(joined, &centre, 0.5 + tol, nullptr, &d1),
                                  slCollisionSphereXFacets(full, &centre, 0.5 + tol, nullptr, &d2));
                        EXPECT_EQ(d1, d2);
                    }
                }
            }
            EXPECT_GT(contacts, 0);
            EXPECT_GT(misses, 0);
            qxpos from{30, 0, 10}, to{-30, 0, 10};
            double f1 = -1, l1 = -1, f2 = -1, l2 = -1;
            tagSLm4x4s place;
            slM4x4pReset(&place);
            EXPECT_EQ(slColMovingAABBXAABBs(joined, probe, &at, &place, &from, &to, &f1, &l1, 0),
                      slColMovingAABBXAABBs(full, probe, &at, &place, &from, &to, &f2, &l2, 0));
            EXPECT_EQ(f1, f2);
            EXPECT_EQ(l1, l2);
            slDestroyFacets(full);
        }
    }
    slDestroyFacets(probe);
}

} // namespace

// The shank line of a face mill or a chamfer tool with a tip starts on the axis at the bottom of the
// shank: the first ring's upper normal is that of the bottom face, the same as the next ring's lower one.
TEST(MillSolid, ShankLineBottomFaceNormalPointsDown) {
    tagToolList face = MakeTool(kToolFaceMill, 0, 0, 0);
    face.tiptype = 1, face.tipparams = {10};
    face.shanktype = 5, face.shankparams = {40, 60};
    face.shankposz = 5, face.tipposx = 25;
    face.FacemillShankTypeToLine();
    face.FacemillTipTypeToLine();
    tagToolList chamfer = MakeTool(kToolChamfer, 20, 60, 0);
    chamfer.angle = 45;
    chamfer.subvalue2 = 4;
    for (tagToolList* tool : {&face, &chamfer}) {
        SCOPED_TRACE(tool->type);
        ASSERT_EQ(qxlBuildToolShape(tool, nullptr, 1, 0, 36), 0);
        const tagToolShape& s = *tool->shape;
        ASSERT_GT(s.ringcount, 2);
        EXPECT_DOUBLE_EQ(s.ringxy[0][0], 0);
        EXPECT_DOUBLE_EQ(s.ringz[1], s.ringz[0]);
        EXPECT_NEAR(s.upnrmz[0], -1, 1e-12);
        EXPECT_NEAR(s.downnrmz[1], -1, 1e-12);
        for (int k = 0; k < 72; ++k)
            EXPECT_NEAR(s.upnrmxy[0][k], 0, 1e-12) << k;
    }
}

// A tapered mill may end in a point (an engraving cutter): the checks accept a zero tip diameter, and
// the build takes a tip radius of 0.001 for it, sharp or with a hollow corner.
TEST(MillSolid, PointedTaperWithoutTipDiameterBuilds) {
    for (double R : {0.0, -0.5}) {
        SCOPED_TRACE(R);
        tagToolList tool = MakeTool(kToolTapered, 0, 50, 20);
        tool.angle = 30;
        tool.sublength = 20;
        tool.subvalue1 = R;
        tool.shankdia = qxlGetShankDia(kToolTapered, 0, 20, 30, 0, R, R);
        ASSERT_EQ(qxlChkMillParams(&tool), 0);
        ASSERT_EQ(qxlBuildToolShape(&tool, nullptr, 1, 0, 36), 0);
        const tagToolShape& s = *tool.shape;
        ASSERT_GT(s.ringcount, 3);
        EXPECT_DOUBLE_EQ(s.ringxy[1][0], 0.001);
        // The taper reaches the height H at 0.001 + H tan A (plus the corner's own widening).
        const double top = 0.001 + 20 * std::tan(30 * 3.14159265358979323846 / 180);
        EXPECT_NEAR(s.ringxy[s.profileend][0], R == 0 ? top : top + 0.5 * (1 - std::cos(0.5235987755982988)) -
                                                                   0.5 * std::sin(0.5235987755982988) *
                                                                       std::tan(0.5235987755982988),
                    1e-9);
        const auto tris = Triangles(s.toolfacet);
        EXPECT_TRUE(IsClosed(tris));
        EXPECT_EQ(Inward(tris), 0);
        EXPECT_NEAR(Volume(tris), RingVolume(s, 0, s.toolend), 1e-9);
    }
}
