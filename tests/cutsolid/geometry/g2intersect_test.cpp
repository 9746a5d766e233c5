// 2-D intersections: result codes and points of line, segment, circle and arc crossings.
#include "cutsolid/slgeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The segment's boxes are widened by the tolerance in force at this call, so a later change of
// tolerance does not affect it.
SLg2lseg seg(double x1, double y1, double x2, double y2) {
    SLg2lseg s;
    slG2BuildLSeg2Vrtx(&s, x1, y1, x2, y2);
    return s;
}

// The line is directed from the first point to the second. Swapping the points turns its normal
// round, which the reversed cases below depend on.
SLg2line line(double x1, double y1, double x2, double y2) {
    SLg2line l;
    slG2BuildLine2Vrtx(&l, x1, y1, x2, y2);
    return l;
}

// Runs counterclockwise from the start point to the end point, so swapping the two gives the other
// part of the circle.
SLg2arc arc(double cx, double cy, double xs, double ys, double xe, double ye) {
    SLg2arc a;
    slG2BuildArc1Cntr2Vrtx(&a, cx, cy, xs, ys, xe, ye, 0);
    return a;
}

// Takes the expected points as a flat list x0, y0, x1, y1 and compares them in order, so the order
// in which a solver reports its points is part of the check. A shorter or empty list leaves the
// remaining points unchecked. A failed ASSERT leaves this helper only; the calling test goes on.
void expectSol(const SLg2sol& s, int code, int n, std::initializer_list<double> pts = {}, double eps = 1e-9) {
    EXPECT_EQ(s.code, code);
    ASSERT_EQ(s.n, n);
    auto it = pts.begin();
    for (int i = 0; i < n && it != pts.end(); ++i) {
        EXPECT_NEAR(s.x[i], *it++, eps) << "point " << i;
        EXPECT_NEAR(s.y[i], *it++, eps) << "point " << i;
    }
}

TEST(G2Intersect, CirclesMeetingAtFourPlusMinusThree) {
    // The centres are 8 apart, so the common chord is at x = 4 with half length sqrt(25 - 16) = 3.
    const SLg2cir a = {0, 0, 5}, b = {8, 0, 5};
    SLg2sol s;
    ASSERT_EQ(slG2SolCirXCir(&a, &b, &s), 0);
    expectSol(s, 0, 2, {4, 3, 4, -3});
    ASSERT_EQ(slG2SolCirXCir(&b, &a, &s), 0); // radical line along -x: same points
    EXPECT_EQ(s.n, 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_NEAR(s.x[i], 4, 1e-9);

    // Tilted pair: every reported point lies on both circles.
    const SLg2cir c = {1, 2, 3}, d = {3, 5, 2.5};
    // The centres are sqrt(13), about 3.6, apart, which lies between the difference of the radii,
    // 0.5, and their sum, 5.5, so there must be two points.
    ASSERT_EQ(slG2SolCirXCir(&c, &d, &s), 0);
    ASSERT_EQ(s.n, 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(std::hypot(s.x[i] - c.cx, s.y[i] - c.cy), c.r, 1e-9);
        EXPECT_NEAR(std::hypot(s.x[i] - d.cx, s.y[i] - d.cy), d.r, 1e-9);
    }
}

TEST(G2Intersect, CircleCircleSpecialCodes) {
    // The return value and the code differ in purpose: concentric circles return 1, other valid
    // pairs return 0 even when they do not meet, and the code gives the detail.
    struct Case {
        SLg2cir b;
        long ret;
        int code, n;
    } cases[] = {
        {{0, 0, 5}, 1, 1002, 0},         // same circle
        {{0, 0, 5.0000005}, 1, 1005, 0}, // concentric, radii 5e-7 apart
        {{0, 0, 6}, 1, 1003, 0},         // concentric
        {{10, 0, 5}, 0, 1000, 1},        // external tangent at (5, 0)
        {{20, 0, 5}, 0, 1003, 0},        // apart
        {{2, 0, 3}, 0, 1000, 1},         // internal tangent at (5, 0)
    };
    const SLg2cir a = {0, 0, 5};
    for (const Case& c : cases) {
        SLg2sol s;
        EXPECT_EQ(slG2SolCirXCir(&a, &c.b, &s), c.ret) << c.b.cx << " " << c.b.r;
        // The point (5, 0) is passed for every case but is compared just for the two tangent ones,
        // since the others report n = 0.
        expectSol(s, c.code, c.n, {5, 0}, 1e-6);
    }
    SLg2sol s;
    EXPECT_EQ(slG2SolCirXCir(&a, nullptr, &s), -1);
}

TEST(G2Intersect, CircleAgainstLineTangentNearMissAndMiss) {
    const SLg2cir c = {0, 0, 5};
    // Keep the table a plain array initialised in place. An initializer_list does not own its
    // values, so a Case copied into a vector would be left with a dangling pts.
    struct Case {
        const char* what;
        SLg2line l;
        int code, n;
        std::initializer_list<double> pts;
    } cases[] = {
        {"tangent y=5", line(-10, 5, 10, 5), 1000, 1, {0, 5}},
        {"near miss y=5+1e-8", line(-10, 5.00000001, 10, 5.00000001), 1004, 0, {}},
        {"miss y=5+1e-7", line(-10, 5.0000001, 10, 5.0000001), 1003, 0, {}},
        {"miss y=6", line(-10, 6, 10, 6), 1003, 0, {}},
        {"secant y=3", line(-10, 3, 10, 3), 0, 2, {4, 3, -4, 3}},
        {"vertical tangent x=-5", line(-5, -9, -5, 9), 1000, 1, {-5, 0}},
        {"vertical secant x=3", line(3, -9, 3, 9), 0, 2, {3, 4, 3, -4}},
        {"steep secant", line(0, -5, 0.001, 5), 0, 2, {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        SLg2sol s;
        ASSERT_EQ(slG2SolCirXLine(&c, &k.l, &s, 0), 0);
        expectSol(s, k.code, k.n, k.pts);
        // The steep secant lists no expected points, so its coordinates are checked here alone.
        for (int i = 0; i < s.n; ++i)
            EXPECT_NEAR(std::hypot(s.x[i], s.y[i]), 5, 1e-9);
    }
}

TEST(G2Intersect, SegmentsLinesAndExtents) {
    // Modes 100 and 101 drop a crossing outside the segments' extents, while mode 0 treats both as
    // endless lines. The same pair therefore gives 1003 with mode 100 and the point (12, 0) with
    // mode 0. Being on one line is reported as 1001 without points, whether the segments share an
    // end or lie apart.
    struct Case {
        const char* what;
        SLg2lseg a, b;
        long mode;
        int code, n;
        std::initializer_list<double> pts;
    } cases[] = {
        {"cross", seg(0, 0, 10, 0), seg(5, -5, 5, 5), 100, 0, 1, {5, 0}},
        {"cross box A", seg(0, 0, 10, 0), seg(5, -5, 5, 5), 101, 0, 1, {5, 0}},
        {"collinear sharing an end", seg(0, 0, 10, 0), seg(10, 0, 20, 0), 100, 1001, 0, {}},
        {"collinear apart", seg(0, 0, 10, 0), seg(30, 0, 20, 0), 100, 1001, 0, {}},
        {"parallel", seg(0, 0, 10, 0), seg(0, 1, 10, 1), 100, 1003, 0, {}},
        {"lines cross beyond first", seg(0, 0, 10, 0), seg(12, -5, 12, 5), 100, 1003, 0, {}},
        {"beyond but no extent test", seg(0, 0, 10, 0), seg(12, -5, 12, 5), 0, 0, 1, {12, 0}},
        {"beyond second (vertical tests y)", seg(-5, 7, 5, 7), seg(0, 0, 0, 5), 101, 1003, 0, {}},
        {"diagonal", seg(0, 0, 4, 4), seg(0, 4, 4, 0), 100, 0, 1, {2, 2}},
        {"parallel diagonals", seg(0, 0, 4, 4), seg(1, 0, 5, 4), 100, 1003, 0, {}},
        {"collinear diagonals", seg(0, 0, 4, 4), seg(5, 5, 6, 6), 100, 1001, 0, {}},
        // Off the origin and run the other way: the normals are opposite, the line is the same.
        {"collinear diagonals, opposite runs", seg(0, 1, 4, 5), seg(10, 11, 6, 7), 100, 1001, 0, {}},
        {"parallel diagonals, opposite runs", seg(0, 1, 4, 5), seg(10, 10, 6, 6), 100, 1003, 0, {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        SLg2sol s;
        ASSERT_EQ(slG2SolLSegXLSeg(&k.a, &k.b, &s, k.mode), 0);
        expectSol(s, k.code, k.n, k.pts);
    }
    SLg2sol s;
    const SLg2line l1 = line(0, 0, 1, 1), l2 = line(0, 2, 2, 0), l3 = line(0, 1, 1, 2);
    slG2SolLineXLine(&l1, &l2, &s);
    expectSol(s, 0, 1, {1, 1});
    slG2SolLineXLine(&l1, &l3, &s);
    expectSol(s, 1003, 0);
    slG2SolLineXLine(&l1, &l1, &s);
    expectSol(s, 1001, 0);
    // Both lines are y = x + 1 run in opposite directions, so their coefficients have opposite
    // signs. Comparing the constants without regard to that would report them as parallel, 1003,
    // instead of 1001.
    const SLg2line l3reversed = line(1, 2, 0, 1);
    slG2SolLineXLine(&l3, &l3reversed, &s);
    expectSol(s, 1001, 0);
    const SLg2lseg s3reversed = seg(7, 8, 5, 6);
    slG2SolLineXLSeg(&l3, &s3reversed, &s, 100);
    expectSol(s, 1001, 0);
    EXPECT_EQ(slG2SolLineXLine(&l1, nullptr, &s), -1);
}

TEST(G2Intersect, LineAgainstSegmentHonoursWidenedBox) {
    const SLg2lseg s = seg(0, 0, 10, 0);
    // With the tolerance of 0.0001 the segment's box ends at x = 10.0001: 10.00005 is accepted,
    // 10.001 is not, and -0.001 falls off the other end. Mode 7 does not test the extent, so
    // 10.001 passes there.
    struct Case {
        double x;
        long mode;
        int code;
    } cases[] = {
        {10.00005, 101, 0}, {10.00005, 100, 0}, {10.001, 101, 1003}, {-0.001, 100, 1003}, {10.001, 7, 0}};
    for (const auto& k : cases) {
        const SLg2line l = line(k.x, -1, k.x, 1);
        SLg2sol sol;
        ASSERT_EQ(slG2SolLineXLSeg(&l, &s, &sol, k.mode), 0);
        EXPECT_EQ(sol.code, k.code) << k.x << " mode " << k.mode;
        // The point is the true crossing beyond the end, not one pulled back to x = 10.
        if (k.code == 0) expectSol(sol, 0, 1, {k.x, 0});
    }
}

TEST(G2Intersect, ArcsAgainstLinesSegmentsAndCircles) {
    // Upper half of the circle of radius 5 about the origin.
    const SLg2arc upper = arc(0, 0, 5, 0, -5, 0);
    // The cases below rely on this half circle, so a wrong sweep stops the test here.
    ASSERT_NEAR(upper.sweep, kPi, 1e-12);
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas cannot capture the arc and receive it as an
        // argument instead.
        SLg2sol (*run)(const SLg2arc&);
        int code, n;
        std::initializer_list<double> pts;
    } cases[] = {
        {"arc x line y=3, both on arc",
         [](const SLg2arc& a) {
             SLg2sol s;
             SLg2line l = line(-9, 3, 9, 3);
             slG2SolArcXLine(&a, &l, &s, 100);
             return s;
         },
         0,
         2,
         {4, 3, -4, 3}},
        {"arc x line y=-3, both off arc",
         [](const SLg2arc& a) {
             SLg2sol s;
             SLg2line l = line(-9, -3, 9, -3);
             slG2SolArcXLine(&a, &l, &s, 100);
             return s;
         },
         1003,
         0,
         {}},
        {"arc x line y=-3, mode without filtering",
         [](const SLg2arc& a) {
             SLg2sol s;
             SLg2line l = line(-9, -3, 9, -3);
             slG2SolArcXLine(&a, &l, &s, 0);
             return s;
         },
         0,
         2,
         {4, -3, -4, -3}},
        {"arc x vertical line x=3: one on arc",
         [](const SLg2arc& a) {
             SLg2sol s;
             // The circle is met at (3, 4) and (3, -4). Losing one point to the arc keeps code 0
             // and lowers n to 1.
             SLg2line l = line(3, -9, 3, 9);
             slG2SolArcXLine(&a, &l, &s, 101);
             return s;
         },
         0,
         1,
         {3, 4}},
        {"arc x segment reaching only one crossing",
         [](const SLg2arc& a) {
             SLg2sol s;
             // Both (4, 3) and (-4, 3) are on the arc, but the segment starts at x = 0 and so
             // keeps just the first.
             SLg2lseg g = seg(0, 3, 9, 3);
             slG2SolArcXLSeg(&a, &g, &s, 100);
             return s;
         },
         0,
         1,
         {4, 3}},
        {"circle x segment inside the circle",
         [](const SLg2arc&) {
             SLg2sol s;
             SLg2cir c = {0, 0, 5};
             // The circle is crossed at x = -4 and x = 4, both outside the segment's span from -1
             // to 1. Lying within the circle does not count as meeting it.
             SLg2lseg g = seg(-1, 3, 1, 3);
             slG2SolCirXLSeg(&c, &g, &s, 100);
             return s;
         },
         1003,
         0,
         {}},
        {"tangent point filtered away on a horizontal line is a near miss",
         [](const SLg2arc& a) {
             SLg2sol s;
             // The line touches the circle at (0, -5), which is off the arc. Removing a tangent
             // point here leaves 1004, unlike the 1003 left when two crossings are removed.
             SLg2line l = line(-9, -5, 9, -5);
             slG2SolArcXLine(&a, &l, &s, 100);
             return s;
         },
         1004,
         0,
         {}},
        {"tangent point kept on the arc",
         [](const SLg2arc& a) {
             SLg2sol s;
             SLg2line l = line(-9, 5, 9, 5);
             slG2SolArcXLine(&a, &l, &s, 100);
             return s;
         },
         1000,
         1,
         {0, 5}},
        {"circle x arc: crossings only below the arc",
         [](const SLg2arc& a) {
             SLg2sol s;
             // The circles meet at (3, -4) and (-3, -4). The circle and arc solvers take no mode
             // and filter by the arc themselves.
             SLg2cir c = {0, -8, 5};
             slG2SolCirXArc(&c, &a, &s);
             return s;
         },
         1003,
         0,
         {}},
        {"circle x arc: one of two crossings on the arc",
         [](const SLg2arc& a) {
             SLg2sol s;
             // Subtracting the two circle equations gives x = 2.5, hence y = sqrt(25 - 6.25),
             // about 4.33, and its mirror point below the arc.
             SLg2cir c = {5, 0, 5};
             slG2SolCirXArc(&c, &a, &s);
             return s;
         },
         0,
         1,
         {2.5, 4.330127018922193}},
        {"arc x arc: both upper halves meet at (4, 3)",
         [](const SLg2arc& a) {
             SLg2sol s;
             SLg2arc b = arc(8, 0, 13, 0, 3, 0);
             slG2SolArcXArc(&a, &b, &s);
             return s;
         },
         0,
         1,
         {4, 3}},
        {"arc x arc: same circle",
         [](const SLg2arc& a) {
             SLg2sol s;
             slG2SolArcXArc(&a, &a, &s);
             return s;
         },
         1002,
         0,
         {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        expectSol(k.run(upper), k.code, k.n, k.pts);
    }
}

TEST(G2Intersect, RandomCrossingsLieOnBothCurvesAndAgreeWithOrientation) {
    // The fixed seed repeats the same cases on each run with a given standard library. Adding or
    // removing a draw shifts all the later ones.
    std::mt19937 rng(99);
    std::uniform_real_distribution<double> c(-10, 10), r(0.5, 8);
    // Twice the signed area of the triangle a, b, p: positive when p lies left of the direction
    // from a to b. For a = (0, 0), b = (1, 0), p = (0, 1) it is 1.
    auto orient = [](double ax, double ay, double bx, double by, double px, double py) {
        return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    };
    for (int n = 0; n < 500; ++n) {
        const double x1 = c(rng), y1 = c(rng), x2 = c(rng), y2 = c(rng), x3 = c(rng), y3 = c(rng),
                     x4 = c(rng), y4 = c(rng);
        const SLg2lseg a = seg(x1, y1, x2, y2), b = seg(x3, y3, x4, y4);
        SLg2sol s;
        ASSERT_EQ(slG2SolLSegXLSeg(&a, &b, &s, 100), 0);
        const double o1 = orient(x1, y1, x2, y2, x3, y3), o2 = orient(x1, y1, x2, y2, x4, y4);
        const double o3 = orient(x3, y3, x4, y4, x1, y1), o4 = orient(x3, y3, x4, y4, x2, y2);
        // A negative product means that the two ends of one segment lie on opposite sides of the
        // other. Both products must be negative for a real crossing, while one positive product is
        // enough to rule it out. Values within 1e-6 of zero are left unjudged, because rounding
        // could decide them either way.
        const bool proper = o1 * o2 < -1e-6 && o3 * o4 < -1e-6;
        const bool apart = o1 * o2 > 1e-6 || o3 * o4 > 1e-6;
        if (proper) {
            ASSERT_EQ(s.code, 0);
            double d1, d2;
            // Measured to the segment and not to its endless line, so a point beyond an end fails
            // as well.
            slG2DistVrtxToLSeg(s.x[0], s.y[0], &a, 0, &d1);
            slG2DistVrtxToLSeg(s.x[0], s.y[0], &b, 0, &d2);
            EXPECT_LT(d1, 1e-9);
            EXPECT_LT(d2, 1e-9);
        } else if (apart) {
            EXPECT_EQ(s.code, 1003);
        }

        const SLg2cir circle = {c(rng), c(rng), r(rng)};
        const SLg2line l = line(x1, y1, x2, y2);
        ASSERT_EQ(slG2SolCirXLine(&circle, &l, &s, 0), 0);
        double dist;
        slG2DistVrtxToLine(circle.cx, circle.cy, &l, 0, 0, &dist);
        // Within 1e-6 of tangency no code is expected, as rounding may turn a touch into two
        // points or a near miss.
        if (dist < circle.r - 1e-6) {
            ASSERT_EQ(s.code, 0);
            ASSERT_EQ(s.n, 2);
        } else if (dist > circle.r + 1e-6) {
            EXPECT_EQ(s.code, 1003);
        }
        for (int i = 0; i < s.n; ++i) {
            EXPECT_NEAR(std::hypot(s.x[i] - circle.cx, s.y[i] - circle.cy), circle.r, 1e-7);
            double dl;
            slG2DistVrtxToLine(s.x[i], s.y[i], &l, 0, 0, &dl);
            EXPECT_LT(dl, 1e-7);
        }
    }
}

TEST(G2Intersect, NullArgumentsLeaveTheResultUntouched) {
    // The preset values serve as markers. The same s goes through all four refused calls, so the
    // checks at the end cover each of them.
    SLg2sol s = {77, 1, {5, 5}, {5, 5}};
    const SLg2lseg a = seg(0, 0, 1, 1);
    const SLg2cir c = {0, 0, 1};
    EXPECT_EQ(slG2SolLSegXLSeg(&a, nullptr, &s, 100), -1);
    EXPECT_EQ(slG2SolCirXLSeg(nullptr, &a, &s, 100), -1);
    EXPECT_EQ(slG2SolCirXCir(&c, nullptr, &s), -1);
    EXPECT_EQ(slG2SolArcXArc(nullptr, nullptr, &s), -1);
    EXPECT_EQ(s.code, 77);
    EXPECT_EQ(s.x[0], 5);
}

TEST(G2Intersect, TrianglesContainmentTouchAndStar) {
    SLg2tri big, small, far, touch, down;
    slG2BuildTri3Vrtx(&big, 0, 0, 10, 0, 0, 10);
    slG2BuildTri3Vrtx(&small, 1, 1, 1, 2, 2, 1); // clockwise on purpose
    slG2BuildTri3Vrtx(&far, 20, 20, 30, 20, 20, 30);
    // Shares just the corner (10, 0) with the big triangle. Touching counts as no overlap, the
    // same as lying far apart.
    slG2BuildTri3Vrtx(&touch, 10, 0, 20, 0, 10, 10);
    SLg2solTriAxTriB r;
    ASSERT_EQ(slG2TriXTri(&small, &big, &r), 0);
    EXPECT_EQ(r.ncommon, 3);
    // A contained triangle is reported both as the common part and as its own piece 0. The next
    // call swaps the two and shows the matching B entry filled, while the container's piece 0
    // stays empty.
    EXPECT_EQ(r.npieceA[0], 3);
    ASSERT_EQ(slG2TriXTri(&big, &small, &r), 0);
    EXPECT_EQ(r.ncommon, 3);
    EXPECT_EQ(r.npieceB[0], 3);
    EXPECT_EQ(r.npieceA[0], 0);
    for (SLg2tri* other : {&far, &touch}) {
        ASSERT_EQ(slG2TriXTri(&big, other, &r), 0);
        EXPECT_EQ(r.ncommon, 0);
        // For triangles that do not overlap the pieces stay empty too; the whole triangles are not
        // handed back as remainders.
        EXPECT_EQ(r.npieceA[0] + r.npieceA[1] + r.npieceA[2] + r.npieceB[0] + r.npieceB[1] + r.npieceB[2], 0);
    }
    EXPECT_EQ(slG2TriXTri(&big, nullptr, &r), -1);

    // A triangle poking through one edge: the common part, the tip outside and the rest of B.
    SLg2tri a, b;
    slG2BuildTri3Vrtx(&a, 2, 2, 6, 2, 4, -4); // tip below the x axis
    slG2BuildTri3Vrtx(&b, 0, 0, 10, 0, 0, 10);
    ASSERT_EQ(slG2TriXTri(&a, &b, &r), 0);
    // Shoelace sum over a closed polygon, with the modulo joining the last point to the first. The
    // absolute value makes the direction of the points irrelevant. The stride is 3 for pieces
    // because their array is indexed by point first and by piece second, so successive points of
    // one piece lie three rows apart.
    auto area = [](const double(*pts)[2], int n, int stride) {
        double s = 0;
        for (int i = 0; i < n; ++i) {
            const double* p = pts[i * stride];
            const double* q = pts[((i + 1) % n) * stride];
            s += p[0] * q[1] - q[0] * p[1];
        }
        return std::fabs(s) / 2;
    };
    const double areaA = 12, areaB = 50;
    ASSERT_GT(r.ncommon, 2);
    ASSERT_GT(r.npieceA[0], 2);
    ASSERT_GT(r.npieceB[0], 2);
    const double common = area(r.common, r.ncommon, 1);
    // The common part and the remainder must add up to the whole triangle, which would reveal a
    // lost or doubly counted region.
    EXPECT_NEAR(common + area(&r.pieceA[0][0], r.npieceA[0], 3), areaA, 1e-9);
    EXPECT_NEAR(common + area(&r.pieceB[0][0], r.npieceB[0], 3), areaB, 1e-9);
    // The triangle is 4 wide at y = 2 and narrows to its tip 6 lower. At y = 0, 4 above the tip,
    // it is 4 * 4 / 6 = 8/3 wide, so the tip has an area of 16/3.
    EXPECT_NEAR(area(&r.pieceA[0][0], r.npieceA[0], 3), 0.5 * 8.0 / 3.0 * 4.0, 1e-9); // tip below y = 0

    // Star: no vertex inside the other, yet they overlap in a hexagon.
    slG2BuildTri3Vrtx(&a, 0, 0, 6, 0, 3, 6);
    slG2BuildTri3Vrtx(&down, 0, 4, 3, -2, 6, 4);
    // Each side is crossed twice, giving (2, 0), (4, 0), (5, 2), (4, 4), (2, 4) and (1, 2). A test
    // that looked just for vertices inside the other triangle would miss this overlap.
    ASSERT_EQ(slG2TriXTri(&a, &down, &r), 0);
    EXPECT_EQ(r.ncommon, 6);
}

} // namespace
