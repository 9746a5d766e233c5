#include "cutsolid/slsolver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kSolverPi = std::numbers::pi;

struct Pt {
    double x, y;
};

struct SolCase {
    const char* what;
    gF2solution sol;
    int32_t code;
    std::vector<Pt> points;
};

void ExpectSolution(const SolCase& c) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.sol.code, c.code);
    ASSERT_EQ(c.sol.count, int32_t(c.points.size()));
    for (size_t i = 0; i < c.points.size(); ++i) {
        EXPECT_NEAR(c.sol.x[i], c.points[i].x, 1e-7);
        EXPECT_NEAR(c.sol.y[i], c.points[i].y, 1e-7);
    }
}

gF2entity Circle(double cx, double cy, double r) {
    return gF2cir_c0p1p2(cx, cy, cx + r, cy, 0, 0);
}

TEST(Solver2d, LineAndSegmentCrossings) {
    const std::vector<SolCase> cases = {
        {"crossing segments",
         gF2sol_lxl(gF2lseg_p1p2(0, 0, 2, 2), gF2lseg_p1p2(0, 2, 2, 0)),
         GF_FOUND,
         {{1, 1}}},
        {"segments on one line sharing an end",
         gF2sol_lxl(gF2lseg_p1p2(0, 0, 1, 1), gF2lseg_p1p2(1, 1, 3, 3)),
         GF_SAME_LINE,
         {}},
        {"collinear segments of other lengths",
         gF2sol_lxl(gF2lseg_p1p2(0, 1, 1, 2), gF2lseg_p1p2(2, 3, 4, 5)),
         GF_SAME_LINE,
         {}},
        {"collinear opposite directions",
         gF2sol_lxl(gF2lseg_p1p2(0, 1, 1, 2), gF2lseg_p1p2(7, 8, 4, 5)),
         GF_SAME_LINE,
         {}},
        {"collinear vertical",
         gF2sol_lxl(gF2lseg_p1p2(3, 0, 3, 1), gF2lseg_p1p2(3, 5, 3, 9)),
         GF_SAME_LINE,
         {}},
        {"parallel horizontal lines",
         gF2sol_lxl(gF2line_p1p2(0, 0, 1, 0), gF2line_p1p2(0, 1, 5, 1)),
         GF_NO_CROSS,
         {}},
        {"parallel near lines",
         gF2sol_lxl(gF2lseg_p1p2(0, 0, 1, 1), gF2lseg_p1p2(0, 1e-5, 1, 1 + 1e-5)),
         GF_NO_CROSS,
         {}},
        {"stops 1e-5 short",
         gF2sol_lxl(gF2lseg_p1p2(0, 0, 1 - 1e-5, 0), gF2lseg_p1p2(1, -1, 1, 1)),
         GF_FOUND,
         {{1, 0}}},
        {"stops 0.1 short",
         gF2sol_lxl(gF2lseg_p1p2(0, 0, 0.9, 0), gF2lseg_p1p2(1, -1, 1, 1)),
         GF_NO_CROSS,
         {}},
        {"unbounded lines",
         gF2sol_lxl(gF2line_p1p2(0, 0, 1, 0), gF2line_vec1p1(0, 1, 7, 3)),
         GF_FOUND,
         {{7, 0}}},
        {"line through direction",
         gF2sol_lxl(gF2line_vec1p1(1, 1, 0, 0), gF2line_vec1p1(1, -1, 0, 4)),
         GF_FOUND,
         {{2, 2}}},
    };
    for (const auto& c : cases)
        ExpectSolution(c);
}

TEST(Solver2d, CircleAndLineCrossings) {
    const double justOff = std::sqrt(25 + 1e-7); // discriminant -1e-7
    const gF2entity quarter = gF2arc_c0p1p2(0, 0, 5, 0, 0, 5, 0);
    const double h = 5 / std::sqrt(2.0);
    const std::vector<SolCase> cases = {
        {"tangent horizontal line",
         gF2sol_cxl(Circle(0, 0, 5), gF2line_p1p2(-9, 5, 9, 5)),
         GF_TANGENT,
         {{0, 5}}},
        {"tangent vertical line",
         gF2sol_cxl(Circle(0, 0, 5), gF2line_p1p2(5, -9, 5, 9)),
         GF_TANGENT,
         {{5, 0}}},
        {"misses by a hair",
         gF2sol_cxl(Circle(0, 0, 5), gF2line_p1p2(-9, justOff, 9, justOff)),
         GF_NEAR_MISS,
         {}},
        {"far line", gF2sol_cxl(Circle(0, 0, 5), gF2line_p1p2(-9, 10, 9, 10)), GF_NO_CROSS, {}},
        {"vertical line, +root first",
         gF2sol_cxl(Circle(0, 0, 5), gF2line_p1p2(3, -9, 3, 9)),
         GF_FOUND,
         {{3, 4}, {3, -4}}},
        {"segment holds one crossing",
         gF2sol_cxl(Circle(0, 0, 5), gF2lseg_p1p2(0, 0, 10, 0)),
         GF_FOUND,
         {{5, 0}}},
        {"segment inside the circle",
         gF2sol_cxl(Circle(0, 0, 5), gF2lseg_p1p2(-1, 0, 1, 0)),
         GF_NO_CROSS,
         {}},
        {"arc holds one crossing", gF2sol_cxl(quarter, gF2line_p1p2(0, 0, 1, 1)), GF_FOUND, {{h, h}}},
        {"arc end point kept", gF2sol_cxl(quarter, gF2line_p1p2(-9, 0, 9, 0)), GF_FOUND, {{5, 0}}},
    };
    for (const auto& c : cases)
        ExpectSolution(c);
    // A steep line: both points lie on the circle and on the line.
    const gF2entity steep = gF2line_p1p2(4, -9, 3, 9);
    const gF2solution s = gF2sol_cxl(Circle(0, 0, 5), steep);
    ASSERT_EQ(s.count, 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(std::hypot(s.x[i], s.y[i]), 5, 1e-9);
        EXPECT_NEAR(steep.a * s.x[i] + steep.b * s.y[i] + steep.c, 0, 1e-9);
    }
}

// The tangency and near-miss thresholds apply to the discriminant B² − 4AC of the substituted quadratic.
// For the circle r = 5 and the line y = 5 + d (or x = 5 + d, solved the other way) that discriminant is
// 4·(25 − (5 + d)²), about −40·d.
TEST(Solver2d, CircleLineThresholdsUseTheFullDiscriminant) {
    struct Case {
        const char* what;
        double d;
        bool segment; // a segment from u = 1 to u = 9, which holds none of the candidates
        int32_t code;
        int32_t count;
    };
    const std::vector<Case> cases = {
        {"discriminant -4e-9 is a tangent", 1e-10, false, GF_TANGENT, 1},
        {"discriminant -2e-8 is a near miss", 5e-10, false, GF_NEAR_MISS, 0},
        {"discriminant -4e-7 is a near miss", 1e-8, false, GF_NEAR_MISS, 0},
        {"discriminant -2e-6 is no crossing", 5e-8, false, GF_NO_CROSS, 0},
        {"rejected pair, discriminant 4e-7: near miss", -1e-8, true, GF_NEAR_MISS, 0},
        {"rejected pair, discriminant 2e-6: no crossing", -5e-8, true, GF_NO_CROSS, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const double v = 5 + c.d;
        const gF2entity horizontal = c.segment ? gF2lseg_p1p2(1, v, 9, v) : gF2line_p1p2(-9, v, 9, v);
        // Tilted from the vertical through (v, 0) just enough to be solved for x, not taken as vertical.
        const double t = 1e-6;
        const gF2entity steep =
            c.segment ? gF2lseg_p1p2(v + t / 9, 1, v + t, 9) : gF2line_p1p2(v - t, -9, v + t, 9);
        for (const gF2entity& line : {horizontal, steep}) {
            const gF2solution s = gF2sol_cxl(Circle(0, 0, 5), line);
            EXPECT_EQ(s.code, c.code);
            EXPECT_EQ(s.count, c.count);
        }
    }
}

TEST(Solver2d, CircleAndCircleCrossings) {
    const gF2entity upperArc = gF2arc_c0p1p2(0, 0, 5, 0, -5, 0, 0); // upper half of r5 at origin
    const gF2entity rightArc = gF2arc_c0p1p2(8, 0, 8, -5, 8, 5, 1); // left half of r5 at (8,0), clockwise
    const std::vector<SolCase> cases = {
        {"two points", gF2sol_cxc(Circle(0, 0, 5), Circle(8, 0, 5)), GF_FOUND, {{4, 3}, {4, -3}}},
        {"touching circles", gF2sol_cxc(Circle(0, 0, 5), Circle(10, 0, 5)), GF_TANGENT, {{5, 0}}},
        {"apart", gF2sol_cxc(Circle(0, 0, 1), Circle(10, 0, 1)), GF_NO_CROSS, {}},
        {"same circle", gF2sol_cxc(Circle(1, 1, 2), Circle(1, 1, 2)), GF_SAME_CIRCLE, {}},
        {"nearly concentric", gF2sol_cxc(Circle(0, 0, 1), Circle(0, 0, 1 + 5e-7)), GF_NEAR_CONCENTRIC, {}},
        {"concentric", gF2sol_cxc(Circle(0, 0, 1), Circle(0, 0, 2)), GF_NO_CROSS, {}},
        {"only one point on both arcs", gF2sol_cxc(upperArc, rightArc), GF_FOUND, {{4, 3}}},
    };
    for (const auto& c : cases)
        ExpectSolution(c);
}

TEST(Solver2d, Builders) {
    const gF2entity arc = gF2arc_c0p1p2(0, 0, 5, 0, 0, 5, 0);
    EXPECT_EQ(arc.kind, GF2_ARC);
    EXPECT_DOUBLE_EQ(arc.r, 5);
    EXPECT_NEAR(arc.start, -kSolverPi / 2 / 10000, 1e-12);
    EXPECT_NEAR(arc.sweep, kSolverPi / 2 * (1 + 2.0 / 10000), 1e-12);
    EXPECT_NEAR(arc.xmax, 5 + 1e-6, 1e-12) << "circle box margin 2r/1e7";

    const gF2entity reversed = gF2arc_c0p1p2(0, 0, 5, 0, 0, 5, 1);
    EXPECT_NEAR(reversed.sweep, 1.5 * kSolverPi * (1 + 2.0 / 10000), 1e-12);

    const gF2entity fromLeft = gF2arc_c0p1p2(0, 0, -1, -1e-12, 1, 0, 0); // start at -pi taken as +pi
    const double fromLeftSweep = fromLeft.sweep / 1.0002;                // the unwidened sweep
    EXPECT_NEAR(fromLeftSweep, kSolverPi, 1e-9);
    EXPECT_NEAR(fromLeft.start + fromLeftSweep / 10000, kSolverPi, 1e-9);

    const gF2entity ccw = gF2arc_p1p2r(1, 0, 0, 1, 1);
    EXPECT_NEAR(ccw.cx, 0, 1e-12);
    EXPECT_NEAR(ccw.cy, 0, 1e-12);
    EXPECT_NEAR(ccw.sweep, kSolverPi / 2 * 1.0002, 1e-9);
    const gF2entity cw = gF2arc_p1p2r(1, 0, 0, 1, -1);
    EXPECT_NEAR(cw.cx, 1, 1e-12);
    EXPECT_NEAR(cw.cy, 1, 1e-12);
    EXPECT_NEAR(cw.sweep, kSolverPi / 2 * 1.0002, 1e-9);

    const gF2entity c3 = gF2cir_p1p2p3(0, 0, 2, 0, 0, 2);
    EXPECT_EQ(c3.kind, GF2_CIRCLE);
    EXPECT_NEAR(c3.cx, 1, 1e-12);
    EXPECT_NEAR(c3.cy, 1, 1e-12);
    EXPECT_NEAR(c3.r, std::sqrt(2.0), 1e-12);
    EXPECT_EQ(gF2cir_p1p2p3(0, 0, 1, 1, 2, 2).kind, 0);

    const gF2entity seg = gF2lseg_p1p2(2, 3, 0, 1);
    EXPECT_DOUBLE_EQ(seg.xmin, -1e-4);
    EXPECT_DOUBLE_EQ(seg.ymax, 3 + 1e-4);
    EXPECT_EQ(gF2arctocir(arc).kind, GF2_CIRCLE);

    gF2entity moved = Circle(0, 0, 1);
    moved.cx = 10;
    gF2cir_rect(&moved);
    EXPECT_NEAR(moved.xmin, 9 - 2e-7, 1e-12);
    gF2entity dot = Circle(0, 0, 1e-3);
    gF2cir_rect(&dot);
    EXPECT_NEAR(dot.xmax, 1e-3 + 1e-8, 1e-15) << "at least 1e-8";
}

TEST(Solver2d, ChecksAndDistances) {
    const gF2entity line = gF2line_p1p2(0, 0, 1, 0); // a = 0, b = 1: positive above
    EXPECT_EQ(gF2_relation_check(line, 3, 2), GF_POSITIVE_SIDE);
    EXPECT_EQ(gF2_relation_check(line, 3, -2), GF_NEGATIVE_SIDE);
    EXPECT_EQ(gF2_relation_check(line, 3, 1e-9), GF_ON_LINE);
    EXPECT_DOUBLE_EQ(gF2_distance_pline(gF2line_p1p2(0, 0, 2, 0), 5, -3), 3);

    struct Dist {
        double px, py, x1, y1, x2, y2, expected;
    };
    for (const Dist& d : std::vector<Dist>{{0, 1, -1, 0, 1, 0, 1},
                                           {3, 4, 0, 0, 0, 0, 5},
                                           {5, 0, 0, 0, 2, 0, 3},
                                           {-3, 4, 0, 0, 2, 0, 5},
                                           {1, 1, 0, 0, 2, 2, 0}}) {
        EXPECT_NEAR(gF2_distance_plseg(d.px, d.py, d.x1, d.y1, d.x2, d.y2), d.expected, 1e-12);
    }

    EXPECT_EQ(gF2_cross_check(gF2lseg_p1p2(0, 0, 1, 1), gF2lseg_p1p2(1 + 1.5e-4, 0, 2, 1)), 1);
    EXPECT_EQ(gF2_cross_check(gF2lseg_p1p2(0, 0, 1, 1), gF2lseg_p1p2(1.01, 0, 2, 1)), 0);

    struct Clip {
        const char* what;
        gF2fposuv a, b;
        long expected;
    };
    const gF2fposuv lo{0, 0}, hi{1, 1};
    for (const Clip& c : std::vector<Clip>{{"corner to corner", {-1, -1}, {2, 2}, 1},
                                           {"inside", {0.2, 0.2}, {0.8, 0.3}, 1},
                                           {"entirely left", {-2, 0}, {-1, 1}, 0},
                                           {"across left to right", {-1, 0.5}, {2, 0.5}, 1},
                                           {"passes above the corner", {-1, 0.5}, {0.5, 2}, 0},
                                           {"enters through the top", {0.5, 2}, {0.5, 0.5}, 1}}) {
        EXPECT_EQ(gF2_clipping(lo, hi, c.a, c.b), c.expected) << c.what;
    }

    EXPECT_DOUBLE_EQ(gF2_length_vec(3, 4), 5);
    EXPECT_NEAR(gF2_cosangle_vec1vec2(1, 0, 1, 1), std::sqrt(0.5), 1e-12);
    EXPECT_EQ(gF2_cosangle_vec1vec2(0, 0, 1, 1), 0.0);
}

TEST(Solver2d, Polygons) {
    long step = 0;
    ASSERT_EQ(gF2GetPolygonAlloc(&step), 0);
    EXPECT_EQ(gF2SetPolygonAlloc(0), -1);
    EXPECT_EQ(gF2SetPolygonAlloc(2), 0);
    gF2polygon p;
    ASSERT_EQ(gF2InitPolygon(&p), 0);
    const double sq[4][4] = {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 0}};
    for (const auto& e : sq)
        ASSERT_EQ(gF2PushPolygon2Point(&p, e[0], e[1], e[2], e[3]), 0);
    EXPECT_EQ(p.count, 4);
    EXPECT_EQ(p.capacity, 4);
    EXPECT_DOUBLE_EQ(p.edges[0].xmin, -1);
    EXPECT_DOUBLE_EQ(p.edges[0].ymin, 0) << "no widening across an axis-parallel edge";
    EXPECT_DOUBLE_EQ(p.xmin, -1);
    EXPECT_DOUBLE_EQ(p.ymax, 11);
    EXPECT_EQ(gF2IsPointInPolygon(&p, 5, 5), 1);
    EXPECT_EQ(gF2IsPointInPolygon(&p, 10.5, 5), 0);
    EXPECT_EQ(gF2IsPointInPolygon(&p, -5, 5), 0);
    EXPECT_EQ(gF2IsPointInPolygon(nullptr, 5, 5), -1);
    EXPECT_EQ(gF2ResetPolygon(&p), 0);
    EXPECT_EQ(p.count, 0);
    EXPECT_EQ(gF2TermPolygon(&p), 0);
    EXPECT_EQ(p.edges, nullptr);
    EXPECT_EQ(gF2PushPolygon2Point(nullptr, 0, 0, 1, 1), -1);
    EXPECT_EQ(gF2SetPolygonAlloc(step), 0);
}

} // namespace
