// 2-D primitives: builders, settings, point location, orientation, measures and chord division.
#include "cutsolid/slgeometry.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <thread>
#include <vector>

namespace {

constexpr double kG2Pi = 3.14159265358979323846;

// Restores the per-thread settings after each test.
class G2 : public ::testing::Test {
protected:
    void TearDown() override {
        slG2SetTolerance(0.0001);
        slG2SetUnitVec(1);
    }
};

TEST_F(G2, ToleranceLimitsAndPerThreadSettings) {
    EXPECT_EQ(slG2GetTolerance(), 0.0001);
    EXPECT_EQ(slG2SetTolerance(5e-11), -1);
    EXPECT_EQ(slG2SetTolerance(-1), -1);
    EXPECT_EQ(slG2GetTolerance(), 0.0001);
    EXPECT_EQ(slG2SetTolerance(1e-10), 0);
    EXPECT_EQ(slG2GetTolerance(), 1e-10);
    double other = 0;
    std::thread([&] { other = slG2GetTolerance(); }).join();
    EXPECT_EQ(other, 0.0001);
}

// A tolerance that is not a finite number makes every comparison against it meaningless (NaN answers
// false to all of them, infinity puts every point on every line): it is refused and the old one kept.
TEST_F(G2, ToleranceMustBeAFiniteNumber) {
    for (double t : {std::nan(""), -std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        SCOPED_TRACE(t);
        ASSERT_EQ(slG2SetTolerance(0.25), 0);
        EXPECT_EQ(slG2SetTolerance(t), -1);
        EXPECT_EQ(slG2GetTolerance(), 0.25);
    }
    EXPECT_EQ(slG2SetTolerance(1e300), 0);
}

TEST_F(G2, LineOrientationAndUnitVectorFlag) {
    SLg2line l;
    ASSERT_EQ(slG2BuildLine2Vrtx(&l, 0, 0, 10, 0), 0);
    EXPECT_DOUBLE_EQ(l.a, 0);
    EXPECT_DOUBLE_EQ(l.b, 1);
    EXPECT_DOUBLE_EQ(l.c, 0);
    EXPECT_EQ(slG2LocVrtxOnLine(0, 5, &l), 2);
    EXPECT_EQ(slG2LocVrtxOnLine(0, -5, &l), 1);
    EXPECT_EQ(slG2LocVrtxOnLine(3, 0.00009, &l), 4);

    slG2SetUnitVec(0);
    EXPECT_EQ(slG2GetUnitVec(), 0);
    slG2BuildLine2Vrtx(&l, 0, 0, 10, 0);
    EXPECT_EQ(l.a, 0);
    EXPECT_EQ(l.b, 10);
    EXPECT_EQ(l.len, 10);
    EXPECT_EQ(l.sqlen, 100);
    // Location normalises by the stored length either way.
    EXPECT_EQ(slG2LocVrtxOnLine(3, 0.00009, &l), 4);
    double d;
    slG2DistVrtxToLine(0, -3, &l, 0, 1, &d);
    EXPECT_DOUBLE_EQ(d, -3);
    slG2DistVrtxToLine(0, -3, &l, 1, 0, &d);
    EXPECT_DOUBLE_EQ(d, 9);

    EXPECT_EQ(slG2BuildLine2Vrtx(nullptr, 0, 0, 1, 1), -1);
    EXPECT_EQ(slG2LocVrtxOnLine(0, 0, nullptr), -1);
}

TEST_F(G2, OtherLineBuilders) {
    SLg2line l;
    // Parallel to +x at distance 2 on the right: y = -2.
    slG2BuildLine1Vec1Vrtx1Dist(&l, 5, 0, 1, 0, 2);
    double fx, fy;
    ASSERT_EQ(slG2PerpPointLine(&l, 7, 9, &fx, &fy), 0);
    EXPECT_NEAR(fx, 7, 1e-12);
    EXPECT_NEAR(fy, -2, 1e-12);
    slG2BuildLine1Vec1Vrtx(&l, 0, 1, 3, 3); // x = 3, travelling +y: left is -x
    EXPECT_EQ(slG2LocVrtxOnLine(0, 0, &l), 2);
    slG2BuildLine1Nrm1Vrtx(&l, 0, 2, 0, 1); // y = 1, normal +y
    EXPECT_EQ(slG2LocVrtxOnLine(0, 2, &l), 2);
    EXPECT_NEAR(l.c, -1, 1e-12);
    SLg2line zero = {0, 0, 1, 1, 1};
    EXPECT_EQ(slG2PerpPointLine(&zero, 1, 1, &fx, &fy), -1);
}

TEST_F(G2, SegmentBoxesAreWidenedByTheToleranceAtBuildTime) {
    SLg2lseg s;
    slG2SetTolerance(0.5);
    slG2BuildLSeg2Vrtx(&s, 4, 3, 1, 2);
    slG2SetTolerance(0.0001);
    EXPECT_EQ(s.x1, 4);
    EXPECT_EQ(s.x2, 1);
    EXPECT_EQ(s.y1, 3);
    EXPECT_EQ(s.y2, 2);
    EXPECT_EQ(s.boxA.xmin, 0.5);
    EXPECT_EQ(s.boxA.ymin, 1.5);
    EXPECT_EQ(s.boxA.xmax, 4.5);
    EXPECT_EQ(s.boxA.ymax, 3.5);
    EXPECT_EQ(s.boxB.xmin, 0.5);
    EXPECT_EQ(s.boxB.xmax, 4.5);
    EXPECT_EQ(s.boxB.ymin, 1.5);
    EXPECT_EQ(s.boxB.ymax, 3.5);
}

TEST_F(G2, CirclesAndArcs) {
    SLg2cir c;
    ASSERT_EQ(slG2BuildCir3Vrtx(&c, 5, 0, -5, 0, 0, 5), 0);
    EXPECT_NEAR(c.cx, 0, 1e-12);
    EXPECT_NEAR(c.cy, 0, 1e-12);
    EXPECT_NEAR(c.r, 5, 1e-12);
    ASSERT_EQ(slG2BuildCir3Vrtx(&c, 1, 3, 4, 7, 8, 2), 0); // generic, checked by distances
    for (auto [x, y] : {std::pair{1.0, 3.0}, {4.0, 7.0}, {8.0, 2.0}})
        EXPECT_NEAR(std::hypot(x - c.cx, y - c.cy), c.r, 1e-9);
    EXPECT_EQ(slG2BuildCir3Vrtx(&c, 0, 0, 1, 1, 2, 2), -1);
    slG2BuildCir1Cntr1Vrtx(&c, 1, 1, 4, 5);
    EXPECT_EQ(c.r, 5);

    SLg2arc a;
    ASSERT_EQ(slG2BuildArc2Vrtx1Radius(&a, 1, 0, 0, 1, 1), 0);
    EXPECT_NEAR(a.cir.cx, 0, 1e-12);
    EXPECT_NEAR(a.cir.cy, 0, 1e-12);
    EXPECT_NEAR(a.sweep, kG2Pi / 2, 1e-12);
    EXPECT_NEAR(a.start, 0, 1e-12);
    EXPECT_NEAR(a.wstart, -a.sweep / 10000, 1e-15);
    EXPECT_NEAR(a.wsweep, a.sweep * 1.0002, 1e-15);
    slG2BuildArc2Vrtx1Radius(&a, 1, 0, 0, 1, -1);
    EXPECT_NEAR(a.cir.cx, 1, 1e-12);
    EXPECT_NEAR(a.cir.cy, 1, 1e-12);
    EXPECT_NEAR(a.sweep, kG2Pi / 2, 1e-12);
    // Clockwise arcs are stored as the counterclockwise arc from the end to the start.
    EXPECT_NEAR(a.x1, 0, 1e-12);
    EXPECT_NEAR(a.y1, 1, 1e-12);

    // Half circle when the radius equals half the chord within 1e-6.
    slG2BuildArc2Vrtx1Radius(&a, -2, 0, 2, 0, 2.0000005);
    EXPECT_NEAR(a.cir.cx, 0, 1e-6);
    EXPECT_NEAR(a.cir.cy, 0, 1e-12); // not a non-number
    EXPECT_NEAR(a.sweep, kG2Pi, 1e-6);

    slG2BuildArc1Cntr2Vrtx(&a, 0, 0, 3, 0, 3, 0, 0);
    EXPECT_EQ(a.sweep, 0);
    // Start angle on the negative x axis is stored as +π.
    slG2BuildArc1Cntr2Vrtx(&a, 0, 0, -1, -1e-12, 0, -1, 0);
    EXPECT_EQ(a.start, kG2Pi);
    EXPECT_NEAR(a.sweep, kG2Pi / 2, 1e-9);

    // Three points: direction follows the points.
    ASSERT_EQ(slG2BuildArc3Vrtx(&a, 1, 0, 0, 1, -1, 0), 0);
    EXPECT_NEAR(a.sweep, kG2Pi, 1e-12);
    EXPECT_NEAR(a.x1, 1, 1e-12);
    ASSERT_EQ(slG2BuildArc3Vrtx(&a, -1, 0, 0, 1, 1, 0), 0);
    EXPECT_NEAR(a.sweep, kG2Pi, 1e-12);
    EXPECT_NEAR(a.x1, 1, 1e-12); // clockwise: stored from P3
    EXPECT_EQ(slG2BuildArc3Vrtx(&a, 0, 0, 1, 0, 2, 0), -1);
    EXPECT_EQ(slG2IsCLWArc3Vrtx(-1, 0, 0, 1, 1, 0), 1);
    EXPECT_EQ(slG2IsCLWArc3Vrtx(1, 0, 0, 1, -1, 0), 0);
    EXPECT_EQ(slG2IsCLWArc3Vrtx(0, 0, 1, 1, 3, 3), -1);
}

SLg2cncv* polygon(std::vector<std::pair<double, double>> pts) {
    SLg2cncv* p = slG2CreateCncv();
    EXPECT_EQ(slG2InitCncv(p, long(pts.size())), 0);
    for (auto [x, y] : pts)
        EXPECT_EQ(slG2PushCncvVrtx(p, x, y), 0);
    return p;
}

TEST_F(G2, ConcavePolygonLocationOrientationConvexity) {
    SLg2cncv* sq = polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    SLg2cncv* rev = polygon({{0, 10}, {10, 10}, {10, 0}, {0, 0}});
    SLg2cncv* ell = polygon({{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}});
    SLg2cncv* straight = polygon({{0, 0}, {5, 0}, {10, 0}, {10, 10}});
    struct Loc {
        SLg2cncv* p;
        double x, y;
        long want;
    } locs[] = {{sq, 5, 5, 1},  {sq, 15, 5, 2}, {sq, 10, 5, 4}, {sq, 0, 0, 4},  {rev, 5, 5, 1},
                {ell, 2, 8, 1}, {ell, 8, 8, 2}, {ell, 4, 7, 4}, {ell, 8, 2, 1}, {sq, 10.00005, 5, 4}};
    for (const Loc& l : locs)
        EXPECT_EQ(slG2LocVrtxOnCncv(l.x, l.y, l.p), l.want) << l.x << "," << l.y;
    EXPECT_EQ(slG2IsCLWCncv(sq), 0);
    EXPECT_EQ(slG2IsCLWCncv(rev), 1);
    EXPECT_EQ(slG2IsCnvx(sq), 1);
    EXPECT_EQ(slG2IsCnvx(ell), 0);
    EXPECT_EQ(slG2IsCnvx(straight), 0);

    // A full polygon refuses more vertices; an uninitialised count too.
    EXPECT_EQ(slG2PushCncvVrtx(sq, 1, 1), -1);
    EXPECT_EQ(slG2InitCncv(sq, 2), -1);
    SLg2cncv empty = {};
    EXPECT_EQ(slG2LocVrtxOnCncv(1, 1, &empty), 2);
    EXPECT_EQ(slG2IsCnvx(&empty), 1);
    EXPECT_EQ(slG2LocVrtxOnCncv(1, 1, nullptr), -1);
    for (SLg2cncv* p : {sq, rev, ell, straight})
        EXPECT_EQ(slG2DestroyCncv(p), nullptr);
}

// The expected count is one per thread, so pushes can come for a polygon whose arrays were sized by an
// earlier initialisation. They must stay inside those arrays: a polygon whose fill was overtaken by
// another one takes no more vertices, one that is still the latest fill stops at its own size.
template <class P> struct PolygonOps;
template <> struct PolygonOps<SLg2cncv> {
    static long Init(SLg2cncv* p, long n) { return slG2InitCncv(p, n); }
    static long Push(SLg2cncv* p, double x, double y) { return slG2PushCncvVrtx(p, x, y); }
    static long Locate(SLg2cncv* p, double x, double y) { return slG2LocVrtxOnCncv(x, y, p); }
    static void Free(SLg2cncv* p) { slG2DestroyCncvElm(p); }
};
template <> struct PolygonOps<SLg2cnvx> {
    static long Init(SLg2cnvx* p, long n) { return slG2InitCnvx(p, n); }
    static long Push(SLg2cnvx* p, double x, double y) { return slG2PushCnvxVrtx(p, x, y); }
    static long Locate(SLg2cnvx* p, double x, double y) { return slG2LocVrtxOnCnvx(x, y, p); }
    static void Free(SLg2cnvx* p) { slG2DestroyCnvxElm(p); }
};

template <class P> void CheckPushesStayInsideTheirArrays() {
    using Ops = PolygonOps<P>;
    const double tri[3][2] = {{0, 0}, {4, 0}, {0, 4}};
    // A triangle begun, then a larger polygon initialised and begun: the triangle is no longer filled.
    {
        P p{}, q{};
        ASSERT_EQ(Ops::Init(&p, 3), 0);
        ASSERT_EQ(Ops::Push(&p, tri[0][0], tri[0][1]), 0);
        ASSERT_EQ(Ops::Init(&q, 8), 0);
        ASSERT_EQ(Ops::Push(&q, 0, 0), 0);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(Ops::Push(&p, 1, 1), -1) << i;
        EXPECT_EQ(p.n, 1);
        Ops::Free(&p);
        Ops::Free(&q);
    }
    // A larger count initialised but not yet begun: the triangle is completed at its own size, with its
    // edges, and takes nothing beyond.
    {
        P p{}, q{};
        ASSERT_EQ(Ops::Init(&p, 3), 0);
        ASSERT_EQ(Ops::Push(&p, tri[0][0], tri[0][1]), 0);
        ASSERT_EQ(Ops::Init(&q, 8), 0);
        for (int i = 1; i < 3; ++i)
            ASSERT_EQ(Ops::Push(&p, tri[i][0], tri[i][1]), 0) << i;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Ops::Push(&p, 1, 1), -1) << i;
        EXPECT_EQ(p.n, 3);
        EXPECT_EQ(Ops::Locate(&p, 1, 1), 1);
        EXPECT_EQ(Ops::Locate(&p, 3, 3), 2);
        Ops::Free(&p);
    }
    // A full triangle whose re-initialisation is refused keeps its count; after a larger fill began it
    // takes no vertex. One whose arrays were released takes none either.
    {
        P p{}, q{};
        ASSERT_EQ(Ops::Init(&p, 3), 0);
        for (const auto& v : tri)
            ASSERT_EQ(Ops::Push(&p, v[0], v[1]), 0);
        ASSERT_EQ(Ops::Init(&q, 8), 0);
        ASSERT_EQ(Ops::Push(&q, 0, 0), 0);
        EXPECT_EQ(Ops::Init(&p, 2), -1);
        EXPECT_EQ(Ops::Push(&p, 1, 1), -1);
        EXPECT_EQ(p.n, 3);
        Ops::Free(&p);
        EXPECT_EQ(Ops::Push(&p, 1, 1), -1);
        Ops::Free(&q);
        EXPECT_EQ(Ops::Push(&q, 1, 1), -1);
    }
}

TEST_F(G2, ConcavePolygonPushesStayInsideTheirArrays) {
    CheckPushesStayInsideTheirArrays<SLg2cncv>();
}

TEST_F(G2, ConvexPolygonPushesStayInsideTheirArrays) {
    CheckPushesStayInsideTheirArrays<SLg2cnvx>();
}

// Edges are built when the last vertex arrives, so a polygon still being filled has none to place a
// point by, and a point that is not a number lies on no side of any edge: neither may come out inside.
template <class P> void CheckLocationNeedsEdgesAndANumber() {
    using Ops = PolygonOps<P>;
    const double sq[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const double nan = std::nan("");
    struct Case {
        int pushed;
        double x, y;
        long want;
    } cases[] = {
        {1, 8, 2, -1},   {2, 8, 2, -1}, {3, 8, 2, -1}, // (8, 2) lies inside the first three vertices
        {3, 50, 50, -1}, {4, 8, 2, 1},  {4, 50, 50, 2}, {4, 10, 5, 4}, {4, nan, 5, -1}, {4, 5, nan, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pushed << " pushed, at " << c.x << "," << c.y);
        P p{};
        ASSERT_EQ(Ops::Init(&p, 4), 0);
        for (int i = 0; i < c.pushed; ++i)
            ASSERT_EQ(Ops::Push(&p, sq[i][0], sq[i][1]), 0);
        EXPECT_EQ(Ops::Locate(&p, c.x, c.y), c.want);
        Ops::Free(&p);
    }
}

TEST_F(G2, ConcavePolygonLocationNeedsEdgesAndANumber) {
    CheckLocationNeedsEdgesAndANumber<SLg2cncv>();
    // A vertex that is not a number leaves the winding sum without a value.
    SLg2cncv* p = polygon({{0, 0}, {10, 0}, {std::nan(""), 10}, {0, 10}});
    EXPECT_EQ(slG2LocVrtxOnCncv(2, 2, p), -1);
    slG2DestroyCncv(p);
}

TEST_F(G2, ConvexPolygonLocationNeedsEdgesAndANumber) {
    CheckLocationNeedsEdgesAndANumber<SLg2cnvx>();
    // With unit vectors off an edge between two equal vertices has no side; the others still place.
    slG2SetUnitVec(0);
    SLg2cnvx p{};
    ASSERT_EQ(slG2InitCnvx(&p, 5), 0);
    for (auto [x, y] : {std::pair{0.0, 0.0}, {0.0, 0.0}, {4.0, 0.0}, {4.0, 4.0}, {0.0, 4.0}})
        ASSERT_EQ(slG2PushCnvxVrtx(&p, x, y), 0);
    EXPECT_EQ(slG2LocVrtxOnCnvx(2, 2, &p), 1);
    EXPECT_EQ(slG2LocVrtxOnCnvx(5, 2, &p), 2);
    slG2DestroyCnvxElm(&p);
}

TEST_F(G2, ConvexPolygonAndTriangleLocation) {
    SLg2cnvx* p = slG2CreateCnvx();
    EXPECT_EQ(slG2LocVrtxOnCnvx(0, 0, p), 1); // no vertices
    ASSERT_EQ(slG2InitCnvx(p, 4), 0);
    for (auto [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {4.0, 4.0}, {0.0, 4.0}})
        ASSERT_EQ(slG2PushCnvxVrtx(p, x, y), 0);
    EXPECT_EQ(slG2PushCnvxVrtx(p, 9, 9), -1);
    EXPECT_EQ(slG2LocVrtxOnCnvx(2, 2, p), 1);
    EXPECT_EQ(slG2LocVrtxOnCnvx(4, 2, p), 4);
    EXPECT_EQ(slG2LocVrtxOnCnvx(5, 2, p), 2);
    slG2DestroyCnvxElm(p);
    EXPECT_EQ(p->x, nullptr);
    EXPECT_EQ(p->n, 4);
    EXPECT_EQ(slG2LocVrtxOnCnvx(1, 1, p), -1); // edges missing
    slG2DestroyCnvx(p);

    SLg2tri t;
    slG2BuildTri3Vrtx(&t, 0, 0, 4, 0, 0, 4);
    EXPECT_EQ(slG2LocVrtxOnTri(1, 1, &t), 1);
    EXPECT_EQ(slG2LocVrtxOnTri(2, 2, &t), 4);
    EXPECT_EQ(slG2LocVrtxOnTri(3, 3, &t), 2);
    slG2BuildTri3Vrtx(&t, 0, 0, 0, 4, 4, 0); // clockwise: nothing is inside
    EXPECT_EQ(slG2LocVrtxOnTri(1, 1, &t), 2);
}

TEST_F(G2, SegmentDistancesAndClosestPoints) {
    SLg2lseg s;
    slG2BuildLSeg2Vrtx(&s, 0, 0, 10, 0);
    struct Case {
        double x, y, dist, cx, cy;
    } cases[] = {{5, 3, 3, 5, 0}, {-3, 4, 5, 0, 0}, {13, -4, 5, 10, 0}, {10, 2, 2, 10, 0}, {0, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        double d, d2, cx, cy;
        slG2DistVrtxToLSeg(c.x, c.y, &s, 0, &d);
        slG2DistVrtxToLSeg(c.x, c.y, &s, 1, &d2);
        EXPECT_NEAR(d, c.dist, 1e-12);
        EXPECT_NEAR(d2, c.dist * c.dist, 1e-12);
        EXPECT_EQ(slG2ClosestVrtxToLSeg(c.x, c.y, &s, cx, cy), 0);
        EXPECT_NEAR(cx, c.cx, 1e-12);
        EXPECT_NEAR(cy, c.cy, 1e-12);
    }
    slG2BuildLSeg2Vrtx(&s, 1, 1, 4, 5);
    double len;
    slG2LengthLSeg(&s, 0, &len);
    EXPECT_EQ(len, 5);
    double cx, cy;
    slG2ClosestVrtxToLSeg(2.5 - 4, 3 + 3, &s, cx, cy); // off the middle along the normal (-4, 3)
    EXPECT_NEAR(cx, 2.5, 1e-12);
    EXPECT_NEAR(cy, 3, 1e-12);
    EXPECT_EQ(slG2IsVrtxOnLSeg(2.5, 3, &s), 1);
    EXPECT_EQ(slG2IsVrtxOnLSeg(7, 9, &s), 0); // on the line, beyond the end
}

TEST_F(G2, VectorHelpers) {
    double d, x, y;
    slG2AngleVrtxToVrtx(0, 0, 1, 1, &d);
    EXPECT_NEAR(d, 225, 1e-12);
    slG2AngleVrtxToVrtx(2, 1, 1, 1, &d);
    EXPECT_EQ(d, 0);
    EXPECT_GT(slG2LeftRight(1, 0, 0, 1), 0);
    slG2CosAngle2Vector(1, 0, 0, 0, &d);
    EXPECT_EQ(d, 1);
    slG2CosAngle2Vector(1, 0, -2, 0, &d);
    EXPECT_DOUBLE_EQ(d, -1);
    slG2Bisector2Vector(2, 0, 0, 3, &x, &y);
    EXPECT_DOUBLE_EQ(x, 3);
    EXPECT_DOUBLE_EQ(y, 3);
    x = 3, y = 4;
    slG2UnitVector(&x, &y);
    EXPECT_DOUBLE_EQ(x, 0.6);
    slG2PerpVector(1, 1, 2, &x, &y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, -1);
    slG2PerpVector(0, 1, 2, &x, &y);
    EXPECT_EQ(x, -2);
    EXPECT_EQ(y, 1);
    EXPECT_EQ(slG2IsSameVrtx(1, 1, 1.00007, 1.00007), 1);
    EXPECT_EQ(slG2IsSameVrtx(1, 1, 1.0001, 1.0001), 0);

    SLg2lseg s;
    slG2BuildLSeg2Vrtx(&s, 0, 0, 4, 0);
    const double a[2] = {10, 100}, b[2] = {20, 300};
    double out[2];
    slG2LinearInterporlate(&s, 1, 0, a, b, out, 2);
    EXPECT_DOUBLE_EQ(out[0], 12.5);
    EXPECT_DOUBLE_EQ(out[1], 150);
    EXPECT_EQ(slG2LinearInterporlate(&s, 1, 0, a, nullptr, out, 2), -1);
}

// A vector without a direction is refused and left as it was; any other comes back of length 1.
TEST_F(G2, UnitVectorRefusesVectorsWithoutDirection) {
    const double nan = std::nan(""), inf = HUGE_VAL;
    const struct {
        double x, y;
        long code;
    } cases[] = {{0, 0, -1},  {1e-11, 0, -1}, {-5e-11, 5e-11, -1}, {nan, 1, -1},
                 {inf, 0, -1}, {0, -2e-10, 0}, {3, -4, 0},          {1e-9, 0, 0}};
    for (const auto& k : cases) {
        double x = k.x, y = k.y;
        EXPECT_EQ(slG2UnitVector(&x, &y), k.code) << k.x << "," << k.y;
        if (k.code == 0) {
            const double L = std::hypot(k.x, k.y);
            EXPECT_NEAR(x, k.x / L, 1e-12);
            EXPECT_NEAR(y, k.y / L, 1e-12);
        } else {
            EXPECT_TRUE(x == k.x || (std::isnan(x) && std::isnan(k.x)));
            EXPECT_EQ(y, k.y);
        }
    }
    double y = 1;
    EXPECT_EQ(slG2UnitVector(nullptr, &y), -1);
}

std::vector<std::array<double, 4>> chords;
long collect(double x1, double y1, double x2, double y2) {
    chords.push_back({x1, y1, x2, y2});
    return 0;
}

TEST_F(G2, ArcDivisionEndsExactlyAtTheFarEnd) {
    SLg2arc a;
    // Sweep s with s·1.0001 (sweep plus one side of the widening) = 3.5°.
    const double sweep = 3.5 / 1.0001 * kG2Pi / 180;
    slG2BuildArc1Cntr2Vrtx(&a, 0, 0, 10, 0, 10 * std::cos(sweep), 10 * std::sin(sweep), 0);
    chords.clear();
    ASSERT_EQ(slG2DivideArcToLSegAngle(&a, 1, 0, collect), 0);
    ASSERT_EQ(chords.size(), 3u);
    EXPECT_EQ(chords.front()[0], 10);
    EXPECT_EQ(chords.back()[2], a.x2);
    EXPECT_EQ(chords.back()[3], a.y2);
    const double last = std::atan2(chords[2][3], chords[2][2]) - std::atan2(chords[2][1], chords[2][0]);
    EXPECT_NEAR(last * 180 / kG2Pi, 1.5 - 3.5 / 1.0001 / 10000, 1e-9);
    for (size_t i = 1; i < chords.size(); ++i)
        EXPECT_EQ(chords[i][0], chords[i - 1][2]);

    chords.clear();
    ASSERT_EQ(slG2DivideArcToLSegAngle(&a, 1, 1, collect), 0);
    ASSERT_EQ(chords.size(), 3u);
    EXPECT_EQ(chords.front()[0], a.x2);
    EXPECT_EQ(chords.back()[2], a.x1);

    // n equal steps: the chord whose next step reaches the end runs to it, so the last one may span two.
    chords.clear();
    ASSERT_EQ(slG2DivideArcToLSeg(&a, 4, 0, collect), 0);
    EXPECT_GE(chords.size(), 3u);
    EXPECT_LE(chords.size(), 4u);
    EXPECT_EQ(chords.back()[2], a.x2);

    EXPECT_EQ(slG2DivideArcToLSegAngle(&a, 0, 0, collect), -1);
    EXPECT_EQ(slG2DivideArcToLSegAngle(&a, 180, 0, collect), -1);
    EXPECT_EQ(slG2DivideArcToLSegAngle(nullptr, 1, 0, collect), -1);
    EXPECT_EQ(slG2DivideArcToLSegAngle(&a, 1, 0, nullptr), -1);
}

long chordCount = 0;
long countChord(double, double, double, double) {
    ++chordCount;
    return 0;
}

TEST_F(G2, DivisionIntoTooManyChordsIsRefused) {
    SLg2arc a;
    slG2BuildArc1Cntr2Vrtx(&a, 0, 0, 10, 0, 0, 10, 0);
    SLg2cir c = {0, 0, 10};
    // Steps far below the rounding of the walked angle, and counts no drawing needs.
    for (const double step : {1e-17, 1e-12, 1e-7}) {
        chordCount = 0;
        EXPECT_EQ(slG2DivideArcToLSegAngle(&a, step, 0, countChord), -1) << step;
        EXPECT_EQ(slG2DivideCirToLSegAngle(&c, step, 1, countChord), -1) << step;
        EXPECT_EQ(chordCount, 0) << step;
    }
    for (const long n : {LONG_MAX, 1L << 40, 100000000L}) {
        chordCount = 0;
        EXPECT_EQ(slG2DivideArcToLSeg(&a, n, 1, countChord), -1) << n;
        EXPECT_EQ(slG2DivideCirToLSeg(&c, n, 0, countChord), -1) << n;
        EXPECT_EQ(chordCount, 0) << n;
    }
    // A fine but sane division still runs to the end.
    chordCount = 0;
    ASSERT_EQ(slG2DivideArcToLSeg(&a, 200000, 0, countChord), 0);
    EXPECT_GE(chordCount, 199999);
    EXPECT_LE(chordCount, 200000);
    chordCount = 0;
    ASSERT_EQ(slG2DivideCirToLSeg(&c, 200000, 0, countChord), 0);
    EXPECT_GE(chordCount, 200000);
    EXPECT_LE(chordCount, 200001);
}

TEST_F(G2, CircleDivision) {
    SLg2cir c = {1, 2, 3};
    chords.clear();
    ASSERT_EQ(slG2DivideCirToLSeg(&c, 4, 0, collect), 0);
    const double want[5][2] = {{4, 2}, {1, 5}, {-2, 2}, {1, -1}, {4, 2}};
    ASSERT_EQ(chords.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(chords[i][0], want[i][0], 1e-12);
        EXPECT_NEAR(chords[i][1], want[i][1], 1e-12);
        EXPECT_NEAR(chords[i][2], want[i + 1][0], 1e-12);
        EXPECT_NEAR(chords[i][3], want[i + 1][1], 1e-12);
    }
    chords.clear();
    slG2DivideCirToLSeg(&c, 4, 1, collect);
    EXPECT_NEAR(chords[0][3], -1, 1e-12); // clockwise: first towards (cx, cy - r)
    chords.clear();
    slG2DivideCirToLSegAngle(&c, 100, 0, collect); // 4 chords, the last passing the start
    EXPECT_EQ(chords.size(), 4u);
    EXPECT_EQ(slG2DivideCirToLSeg(&c, 2, 0, collect), -1);
}

} // namespace
