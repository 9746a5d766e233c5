// Closed profiles in their two encodings, and the face-mill and chamfer profiles built from tip and
// shank types, with the reshaping that keeps the tip outside the shank.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "cutsolid/slsolver.h"
#include "toolform/toolform.h"

namespace {

std::vector<udefparam> Points(std::initializer_list<std::vector<double>> xyz) {
    std::vector<udefparam> out;
    for (const auto& p : xyz)
        out.push_back({p[0], p[1], p.size() > 2 ? p[2] : 0.0, p.size() > 2 && p[2] != 0});
    return out;
}

void ExpectPoints(const std::vector<udefparam>& got, const std::vector<udefparam>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(got[i].x, want[i].x, 1e-5);
        EXPECT_NEAR(got[i].z, want[i].z, 1e-5);
        EXPECT_NEAR(got[i].radius, want[i].radius, 1e-5);
        EXPECT_EQ(got[i].arc, want[i].arc);
    }
}

// Face mill: a round insert of diameter 10 whose outermost point is at radius 25, on a cylinder shank
// of diameter 40 and height 60 standing at height `posz`.
tagToolList RoundInsertFaceMill(double posz) {
    tagToolList t;
    t.kind = L'T', t.number = 15, t.type = kToolFaceMill;
    t.tiptype = 1, t.tipparams = {10};
    t.shanktype = 5, t.shankparams = {40, 60};
    t.shankposz = posz, t.tipposx = 25;
    t.FacemillShankTypeToLine();
    t.FacemillTipTypeToLine();
    return t;
}

} // namespace

// The check tells whether a closed profile runs clockwise and must be reversed. A profile that runs
// counter-clockwise is right however many hollow corners it has: reversing it would turn the tool
// inside out.
TEST(ProfileConversion, TurningDirection) {
    struct Case {
        const char* name;
        std::vector<udefparam> points;
        long expected;
    };
    const Case cases[] = {
        {"square", Points({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), 0},
        {"square clockwise", Points({{0, 0}, {0, 10}, {10, 10}, {10, 0}}), -1},
        {"notched", Points({{0, 0}, {10, 0}, {5, 5}, {10, 10}, {0, 10}}), 0},
        {"notched clockwise", Points({{0, 10}, {10, 10}, {5, 5}, {10, 0}, {0, 0}}), -1},
        // A chamfer tool's shank: narrow up to the edge length, wide above it.
        {"stepped shank", Points({{0, 0}, {2, 0}, {2, 5}, {10, 5}, {10, 40}, {0, 40}}), 0},
        {"stepped shank clockwise", Points({{0, 40}, {10, 40}, {10, 5}, {2, 5}, {2, 0}, {0, 0}}), -1},
        // Two half circles: the points alone enclose nothing, the arcs decide.
        {"circle", Points({{0, 0, 5}, {0, 10, 5}}), 0},
        {"circle clockwise", Points({{0, 0, -5}, {0, 10, -5}}), -1},
        {"empty", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckOrderUdefParamArray(c.points), c.expected);
    }
}

TEST(ProfileConversion, StreamsAndPoints) {
    // The third entry is a plain value: no arc, and it starts the next point; a lone value is dropped.
    const std::vector<udefps> stream = {{0, 1}, {0, 2}, {0, 3},  {0, 4}, {82, 5},
                                        {0, 6}, {0, 7}, {82, 0}, {0, 9}};
    const auto points = ConvertUdefps(stream);
    ExpectPoints(points, {{1, 2, 0, false}, {3, 4, 5, true}, {6, 7, 0, false}});
    const auto back = ConvertUdefParamArray(points);
    ASSERT_EQ(back.size(), 7u);
    EXPECT_EQ(back[4].code, 82);
    EXPECT_FLOAT_EQ(back[4].value, 5);
    ExpectPoints(ConvertUdefps(back), points);
}

TEST(ProfileConversion, ReverseMovesRadiiToTheNewEdgeEnds) {
    auto points = Points({{0, 0}, {10, 0, 5}, {10, 10}});
    ReverseOrderLine(points);
    // The arc now runs the other way round, so its turning sense (the radius sign) flips.
    ExpectPoints(points, {{10, 10, 0, false}, {10, 0, 0, false}, {0, 0, -5, true}});
    ReverseOrderLine(points);
    ExpectPoints(points, Points({{0, 0}, {10, 0, 5}, {10, 10}}));
}

// Reversing a closed profile must keep its outline: every arc keeps its centre, so a convex corner
// stays convex and a hollow stays hollow.
TEST(ProfileConversion, ReversalKeepsEveryArcCentre) {
    struct Edge {
        double x0, z0, x1, z1, cx, cz;
    };
    auto arcs = [](const std::vector<udefparam>& p) {
        std::vector<Edge> out;
        for (size_t i = 0; i < p.size(); ++i) {
            if (!p[i].arc) continue;
            const udefparam& a = p[(i + p.size() - 1) % p.size()];
            const gF2entity e = gF2arc_p1p2r(a.x, a.z, p[i].x, p[i].z, p[i].radius);
            out.push_back({a.x, a.z, p[i].x, p[i].z, e.cx, e.cy});
        }
        return out;
    };
    // A rounded outer corner (+8, counter-clockwise along the profile) and a hollow top (-6).
    const auto profile = Points({{0, 0}, {10, 0}, {10, 10, 8}, {5, 12}, {0, 10, -6}});
    const std::vector<Edge> before = arcs(profile);
    ASSERT_EQ(before.size(), 2u);
    auto reversed = profile;
    ReverseOrderLine(reversed);
    const std::vector<Edge> after = arcs(reversed);
    ASSERT_EQ(after.size(), 2u);
    for (const Edge& b : before) {
        const auto same = std::find_if(after.begin(), after.end(), [&](const Edge& a) {
            return std::fabs(a.x0 - b.x1) < 1e-9 && std::fabs(a.z0 - b.z1) < 1e-9 &&
                   std::fabs(a.x1 - b.x0) < 1e-9 && std::fabs(a.z1 - b.z0) < 1e-9;
        });
        ASSERT_NE(same, after.end()) << "arc ending at " << b.x1 << ", " << b.z1;
        EXPECT_NEAR(same->cx, b.cx, 1e-9);
        EXPECT_NEAR(same->cz, b.cz, 1e-9);
    }
}

TEST(ProfileConversion, RotationStartsAtTheLowestInnerPoint) {
    std::vector<udefparam> target = Points({{99, 99}});
    RotateUdefParamArray(target, Points({{5, 0}, {0, 8}, {3, 3}, {0, 2}}));
    ExpectPoints(target, Points({{0, 2}, {5, 0}, {0, 8}, {3, 3}}));
    RotateUdefParamArray(target, {});
    EXPECT_TRUE(target.empty());
}

TEST(FaceMillProfiles, RegularPolygonHelpers) {
    std::vector<udefparam> square;
    CalcLineParam(4, 10, square);
    ExpectPoints(square, Points({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    CalcLineParam(0, 10, square);
    ExpectPoints(square, Points({{0, -5}}));
    std::vector<qxpos> pts = {{10, 0, 0}};
    RotFacemillLine(90, pts);
    TransFacemillLine(1, 2, pts);
    EXPECT_NEAR(pts[0].x, 1, 1e-12);
    EXPECT_NEAR(pts[0].y, 12, 1e-12);
    const auto stream = PosToUdefp(pts);
    ASSERT_EQ(stream.size(), 2u);
    EXPECT_FLOAT_EQ(stream[1].value, 12);
}

// The insert crosses the shank's bottom once and its side once: the tip keeps the three quarters
// outside, the shank gets a rectangular notch, and the dimensions come from the two profiles.
TEST(FaceMillProfiles, RoundInsertIsReshapedAtTheShankCorner) {
    tagToolList t = RoundInsertFaceMill(5);
    ExpectPoints(ConvertUdefps(t.tipline),
                 {{20, 10, 5, true}, {15, 5, 5, true}, {20, 0, 5, true}, {25, 5, 5, true}});
    ExpectPoints(t.reshapedshank, Points({{0, 5}, {15, 5}, {15, 10}, {20, 10}, {20, 65}, {0, 65}}));
    ExpectPoints(t.reshapedtip, {{15, 5, 0, false}, {20, 0, 5, true}, {25, 5, 5, true}, {20, 10, 5, true}});
    EXPECT_DOUBLE_EQ(t.edgelength, 10);
    EXPECT_DOUBLE_EQ(t.length, 65);
    EXPECT_DOUBLE_EQ(t.shankdia, 40);
    EXPECT_DOUBLE_EQ(t.diameter, 50);
    EXPECT_DOUBLE_EQ(t.subvalue1, 50);
    EXPECT_DOUBLE_EQ(t.subvalue2, 30);
    EXPECT_FALSE(t.CheckFacemillParams());
    std::vector<udefps> shank;
    t.GetReshapeShankLine(shank, true);
    EXPECT_EQ(ConvertUdefps(shank).size(), 5u);
}

TEST(FaceMillProfiles, ReshapingNeedsOneCrossingOnTheBottomAndOneOnTheSide) {
    // The insert stands out above its own radius: invalid, nothing reshaped.
    tagToolList high = RoundInsertFaceMill(5.1);
    EXPECT_TRUE(high.reshapedtip.empty());
    EXPECT_TRUE(high.reshapedshank.empty());
    EXPECT_TRUE(high.CheckFacemillParams());
    // A triangle tip that crosses the shank's bottom twice.
    tagToolList twice;
    twice.type = kToolFaceMill;
    twice.tiptype = 11, twice.tipparams = {10, 10};
    twice.shanktype = 5, twice.shankparams = {40, 60};
    twice.shankposz = 2, twice.tipposx = 25;
    twice.FacemillShankTypeToLine();
    twice.FacemillTipTypeToLine();
    ExpectPoints(ConvertUdefps(twice.tipline), Points({{15, 0}, {25, 10}, {15, 10}}));
    EXPECT_TRUE(twice.reshapedtip.empty());
    EXPECT_TRUE(twice.reshapedshank.empty());
}

TEST(FaceMillProfiles, TypesWithoutValuesMakeNoPoints) {
    tagToolList t = RoundInsertFaceMill(5);
    const std::vector<udefps> tip = t.tipline;
    t.tipparams.clear();
    t.FacemillTipTypeToLine();
    EXPECT_EQ(t.tipline.size(), tip.size());
    t.shanktype = 4;
    t.FacemillShankTypeToLine();
    EXPECT_TRUE(t.shankline.empty());
    EXPECT_TRUE(t.CheckFacemillParams());
}

TEST(FaceMillProfiles, FilletRoundsTheTriangleCorner) {
    tagToolList t;
    t.type = kToolFaceMill;
    t.tiptype = 11, t.tipparams = {10, 10};
    t.tipfillet = 2, t.tipposx = 10;
    t.FacemillTipTypeToLine();
    const auto tip = ConvertUdefps(t.tipline);
    ASSERT_EQ(tip.size(), 4u);
    EXPECT_TRUE(tip[1].arc);
    EXPECT_NEAR(tip[1].radius, 2, 1e-6);
    // The corner at 45 degrees: tangent distance w = 2 / tan(22.5 degrees) along both edges; the
    // fillet's lowest point, 2 below its first end, is moved to height 0.
    const double w = 2 / std::tan(3.14159265358979323846 / 8);
    EXPECT_NEAR(tip[0].x, 0, 1e-5);
    EXPECT_NEAR(tip[0].z, 2, 1e-5);
    EXPECT_NEAR(tip[1].x, w / std::sqrt(2.0), 1e-5);
    EXPECT_NEAR(tip[1].z, w / std::sqrt(2.0) - (w - 2), 1e-5);
}

TEST(FaceMillProfiles, ChamferWithTipBecomesConeAndSteppedShank) {
    tagToolList t;
    t.type = kToolChamfer;
    t.diameter = 10, t.length = 50, t.angle = 45, t.subvalue2 = 2;
    ASSERT_TRUE(t.ConvertFacemill());
    EXPECT_NEAR(t.edgelength, 4, 1e-9);
    ExpectPoints(ConvertUdefps(t.tipline), Points({{1, 0}, {5, 4}, {1, 4}}));
    ExpectPoints(ConvertUdefps(t.shankline), Points({{0, 0}, {1, 0}, {1, 4}, {5, 4}, {5, 50}, {0, 50}}));
    EXPECT_DOUBLE_EQ(t.length, 50);
    EXPECT_DOUBLE_EQ(t.diameter, 10);
    EXPECT_DOUBLE_EQ(t.subvalue2, 2);

    tagToolList plain;
    plain.type = kToolChamfer;
    plain.diameter = 10, plain.length = 50, plain.angle = 45;
    EXPECT_TRUE(plain.ConvertFacemill());
    EXPECT_TRUE(plain.tipline.empty());
    tagToolList flat;
    flat.type = kToolFlat;
    EXPECT_FALSE(flat.ConvertFacemill());
}

TEST(FaceMillProfiles, ShankResizedToANewLength) {
    struct Case {
        int type;
        std::vector<double> params;
        double newLength;
        long result;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {5, {40, 60}, 50, 5, {40, 45}},         {6, {30, 20, 40, 30}, 35, 6, {30, 20, 40, 10}},
        {6, {30, 20, 40, 30}, 25, 5, {30, 20}}, {6, {30, 20, 40, 30}, 5, -1001, {}},
        {6, {30, 20, 40}, 35, -1001, {}},       {4, {}, 35, -1001, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newLength);
        tagToolList t;
        t.shanktype = c.type, t.shankparams = c.params, t.shankposz = 5;
        std::vector<double> out = {7};
        EXPECT_EQ(t.GetResizeShankParam(out, c.newLength), c.result);
        if (c.result > 0) {
            EXPECT_EQ(out, c.expected);
        }
    }
}

TEST(FaceMillProfiles, OrderCheckAndReversalOfTheProfiles) {
    tagToolList t = RoundInsertFaceMill(5);
    EXPECT_EQ(t.CheckOrderUdefExTipLine(), 0);
    EXPECT_EQ(t.CheckOrderUdefExShankLine(), 0);
    const std::vector<udefps> tip = t.tipline;
    t.ReverseOrderTipLine();
    t.ReverseOrderShankLine();
    EXPECT_EQ(t.CheckOrderUdefExShankLine(), -1);
    t.ReverseOrderTipLine();
    ASSERT_EQ(t.tipline.size(), tip.size());
    for (size_t i = 0; i < tip.size(); ++i) {
        EXPECT_EQ(t.tipline[i].code, tip[i].code);
        EXPECT_FLOAT_EQ(t.tipline[i].value, tip[i].value);
    }
}

// A turned tip is placed by the box of the whole closed outline, arcs included: the round insert's
// circle touches radius tipposx and height 0 at every angle, and a turned triangle keeps its sides.
TEST(FaceMillProfiles, TurnedTipsArePlacedByTheirWholeOutline) {
    for (double angle : {0.0, 30.0, 45.0, 100.0, -60.0}) {
        SCOPED_TRACE(angle);
        tagToolList round;
        round.type = kToolFaceMill;
        round.tiptype = 1, round.tipparams = {10};
        round.tipposx = 25, round.tipangle = angle;
        round.FacemillTipTypeToLine();
        const auto circle = ConvertUdefps(round.tipline);
        ASSERT_EQ(circle.size(), 4u);
        for (const udefparam& p : circle) {
            EXPECT_NEAR(std::hypot(p.x - 20, p.z - 5), 5, 1e-5);
            EXPECT_TRUE(p.arc);
        }

        tagToolList tri;
        tri.type = kToolFaceMill;
        tri.tiptype = 11, tri.tipparams = {8, 6};
        tri.tipposx = 30, tri.tipangle = angle;
        tri.FacemillTipTypeToLine();
        const auto pts = ConvertUdefps(tri.tipline);
        ASSERT_EQ(pts.size(), 3u);
        double maxX = -1e9, minZ = 1e9;
        for (const udefparam& p : pts)
            maxX = std::max(maxX, p.x), minZ = std::min(minZ, p.z);
        EXPECT_NEAR(maxX, 30, 1e-5);
        EXPECT_NEAR(minZ, 0, 1e-5);
        EXPECT_NEAR(std::hypot(pts[1].x - pts[0].x, pts[1].z - pts[0].z), 10, 1e-5);
        EXPECT_NEAR(std::hypot(pts[2].x - pts[1].x, pts[2].z - pts[1].z), 6, 1e-5);
        EXPECT_NEAR(std::hypot(pts[0].x - pts[2].x, pts[0].z - pts[2].z), 8, 1e-5);
    }
}
