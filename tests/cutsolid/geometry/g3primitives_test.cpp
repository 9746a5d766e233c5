// 3-D primitives: planes and faces, crossing codes, collisions, closest points and distances.
#include "cutsolid/slgeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <thread>
#include <vector>

namespace {

class G3 : public ::testing::Test {
protected:
    void TearDown() override {
        slG3SetTolerance(0.0001);
        slG3SetUnitVec(1);
    }
};

SLg3lseg seg(double x1, double y1, double z1, double x2, double y2, double z2) {
    SLg3lseg s;
    slG3BuildLSeg2Vrtx(&s, x1, y1, z1, x2, y2, z2);
    return s;
}

TEST_F(G3, SettingsArePerThreadAndRejectTinyTolerance) {
    EXPECT_EQ(slG3SetTolerance(1e-10), -1);
    EXPECT_EQ(slG3SetTolerance(-3), -1);
    EXPECT_EQ(slG3GetTolerance(), 0.0001);
    EXPECT_EQ(slG3SetTolerance(2e-10), 0);
    double seen = 0;
    std::thread([&] { seen = slG3GetTolerance(); }).join();
    EXPECT_EQ(seen, 0.0001);
}

// A tolerance that is not a finite number makes every location and crossing test meaningless: it is
// refused and the old one kept.
TEST_F(G3, ToleranceMustBeAFiniteNumber) {
    for (double t : {std::nan(""), -std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        SCOPED_TRACE(t);
        ASSERT_EQ(slG3SetTolerance(0.25), 0);
        EXPECT_EQ(slG3SetTolerance(t), -1);
        EXPECT_EQ(slG3GetTolerance(), 0.25);
    }
    EXPECT_EQ(slG3SetTolerance(1e300), 0);
}

TEST_F(G3, PlaneLocationAndUnitFlag) {
    SLg3plane p;
    ASSERT_EQ(slG3BuildPlane3Vrtx(&p, 0, 0, 0, 1, 0, 0, 0, 1, 0), 0);
    EXPECT_EQ(p.a, 0);
    EXPECT_EQ(p.b, 0);
    EXPECT_EQ(p.c, 1);
    EXPECT_EQ(p.d, 0);
    EXPECT_EQ(slG3LocVrtxOnPlane(0, 0, 1, &p), 2);
    EXPECT_EQ(slG3LocVrtxOnPlane(0, 0, -1, &p), 1);
    EXPECT_EQ(slG3LocVrtxOnPlane(0, 0, 0.00005, &p), 4);

    slG3SetUnitVec(0);
    slG3BuildPlane1Nrm1Vrtx(&p, 0, 0, 4, 0, 0, 2);
    EXPECT_EQ(p.c, 4);
    EXPECT_EQ(p.len, 4);
    EXPECT_EQ(p.sqlen, 16);
    double d;
    slG3DistVrtxToPlane(1, 1, 5, &p, 0, 1, &d);
    EXPECT_DOUBLE_EQ(d, 3);
    slG3DistVrtxToPlane(1, 1, -1, &p, 0, 1, &d);
    EXPECT_DOUBLE_EQ(d, -3);
    slG3DistVrtxToPlane(1, 1, -1, &p, 1, 0, &d);
    EXPECT_DOUBLE_EQ(d, 9);
    double fx, fy, fz;
    slG3PerpPointPlane(&p, 1, 2, 7, &fx, &fy, &fz);
    EXPECT_DOUBLE_EQ(fz, 2);
    EXPECT_DOUBLE_EQ(fx, 1);
    SLg3lseg s = seg(0, 0, 0, 3, 4, 0);
    slG3LengthLSeg(&s, 0, &d);
    EXPECT_EQ(d, 5);
    slG3LengthLSeg(&s, 1, &d);
    EXPECT_EQ(d, 25);
}

TEST_F(G3, TriangleLocationIgnoresHeight) {
    SLg3tri t;
    slG3BuildTri3Vrtx(&t, 0, 0, 0, 1, 0, 0, 0, 1, 0);
    struct Case {
        double x, y, z;
        long want;
    } cases[] = {{0.2, 0.2, 5, 1}, {1, 1, 0, 2}, {0.5, 0, 0, 4}, {0.2, 0.2, -3, 1}, {-0.1, 0.5, 0, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(slG3LocVrtxOnTri(c.x, c.y, c.z, &t), c.want);

    SLg3quad q;
    slG3BuildQuad4Vrtx(&q, 0, 0, 1, 2, 0, 1, 2, 2, 1, 0, 2, 1);
    EXPECT_EQ(slG3LocVrtxOnQuad(1, 1, 0, &q), 1);
    EXPECT_EQ(slG3LocVrtxOnQuad(2, 1, 9, &q), 4);
    EXPECT_EQ(slG3LocVrtxOnQuad(3, 1, 1, &q), 2);
}

// A convex polygon whose first vertices run along one edge (a vertex in the middle of an edge, as merged
// mesh faces have) still takes the plane of the polygon, so a segment through it crosses it.
TEST_F(G3, ConvexPolygonPlaneWithCollinearLeadingVertices) {
    const struct {
        const char* what;
        std::vector<qxpos> v;
    } polygons[] = {
        {"one vertex in the first edge", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}},
        {"two vertices in the first edge", {{0, 0, 0}, {0.5, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 2, 0}}},
        {"the first two vertices equal", {{0, 0, 0}, {0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}},
        {"slanted, collinear in floating point", {{0, 0, 0}, {0.3, 0.1, 0.1}, {0.6, 0.2, 0.2}, {0.6, 2.2, 0.2}}},
    };
    for (const auto& k : polygons) {
        SCOPED_TRACE(k.what);
        SLg3cnvx* c = slG3CreateCnvx();
        ASSERT_EQ(slG3InitCnvx(c, long(k.v.size())), 0);
        for (const qxpos& v : k.v)
            ASSERT_EQ(slG3PushCnvxVrtx(c, v.x, v.y, v.z), 0);
        // Centre of the polygon's vertices, and a segment through it along the plane's normal.
        qxpos m{0, 0, 0};
        for (const qxpos& v : k.v)
            m = {m.x + v.x / k.v.size(), m.y + v.y / k.v.size(), m.z + v.z / k.v.size()};
        EXPECT_TRUE(std::isfinite(c->plane.a) && std::isfinite(c->plane.b) && std::isfinite(c->plane.c));
        EXPECT_NEAR(std::fabs(c->plane.a * m.x + c->plane.b * m.y + c->plane.c * m.z + c->plane.d), 0, 1e-9);
        const SLg3lseg s = seg(m.x - c->plane.a, m.y - c->plane.b, m.z - c->plane.c, m.x + c->plane.a,
                               m.y + c->plane.b, m.z + c->plane.c);
        SLg3sol hit{};
        ASSERT_EQ(slG3SolLSegXCnvx(&s, c, &hit), 0);
        EXPECT_NE(hit.code, 0);
        EXPECT_NEAR(hit.x, m.x, 1e-9);
        EXPECT_NEAR(hit.y, m.y, 1e-9);
        EXPECT_NEAR(hit.z, m.z, 1e-9);
        EXPECT_EQ(slG3LocVrtxOnCnvx(m.x, m.y, m.z, c), 1);
        slG3DestroyCnvx(c);
    }
}

// The expected count is one per thread, so pushes can come for a polygon whose arrays were sized by an
// earlier initialisation. They must stay inside those arrays: a polygon whose fill was overtaken by
// another one takes no more vertices, one that is still the latest fill stops at its own size.
TEST_F(G3, ConvexPolygonPushesStayInsideTheirArrays) {
    const qxpos tri[3] = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}};
    // A triangle begun, then a larger polygon initialised and begun: the triangle is no longer filled.
    {
        SLg3cnvx p{}, q{};
        ASSERT_EQ(slG3InitCnvx(&p, 3), 0);
        ASSERT_EQ(slG3PushCnvxVrtx(&p, tri[0].x, tri[0].y, tri[0].z), 0);
        ASSERT_EQ(slG3InitCnvx(&q, 8), 0);
        ASSERT_EQ(slG3PushCnvxVrtx(&q, 0, 0, 0), 0);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(slG3PushCnvxVrtx(&p, 1, 1, 0), -1) << i;
        EXPECT_EQ(p.n, 1);
        slG3DestroyCnvxElm(&p);
        slG3DestroyCnvxElm(&q);
    }
    // A larger count initialised but not yet begun: the triangle is completed at its own size, with its
    // plane and edge planes, and takes nothing beyond.
    {
        SLg3cnvx p{}, q{};
        ASSERT_EQ(slG3InitCnvx(&p, 3), 0);
        ASSERT_EQ(slG3PushCnvxVrtx(&p, tri[0].x, tri[0].y, tri[0].z), 0);
        ASSERT_EQ(slG3InitCnvx(&q, 8), 0);
        for (int i = 1; i < 3; ++i)
            ASSERT_EQ(slG3PushCnvxVrtx(&p, tri[i].x, tri[i].y, tri[i].z), 0) << i;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(slG3PushCnvxVrtx(&p, 1, 1, 0), -1) << i;
        EXPECT_EQ(p.n, 3);
        EXPECT_EQ(p.plane.c, 1);
        EXPECT_EQ(slG3LocVrtxOnCnvx(1, 1, 0, &p), 1);
        EXPECT_EQ(slG3LocVrtxOnCnvx(3, 3, 0, &p), 2);
        slG3DestroyCnvxElm(&p);
    }
    // A full triangle whose re-initialisation is refused keeps its count; after a larger fill began it
    // takes no vertex. One whose arrays were released takes none either.
    {
        SLg3cnvx p{}, q{};
        ASSERT_EQ(slG3InitCnvx(&p, 3), 0);
        for (const auto& v : tri)
            ASSERT_EQ(slG3PushCnvxVrtx(&p, v.x, v.y, v.z), 0);
        ASSERT_EQ(slG3InitCnvx(&q, 8), 0);
        ASSERT_EQ(slG3PushCnvxVrtx(&q, 0, 0, 0), 0);
        EXPECT_EQ(slG3InitCnvx(&p, 2), -1);
        EXPECT_EQ(slG3PushCnvxVrtx(&p, 1, 1, 0), -1);
        EXPECT_EQ(p.n, 3);
        slG3DestroyCnvxElm(&p);
        EXPECT_EQ(slG3PushCnvxVrtx(&p, 1, 1, 0), -1);
        slG3DestroyCnvxElm(&q);
        EXPECT_EQ(slG3PushCnvxVrtx(&q, 1, 1, 0), -1);
    }
}

// Edge planes are built when the last vertex arrives, so a polygon still being filled has none to place
// a point by, and a point that is not a number lies on no side of any: neither may come out inside.
TEST_F(G3, ConvexPolygonLocationNeedsEdgesAndANumber) {
    const qxpos sq[4] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    const double nan = std::nan("");
    const struct {
        int pushed;
        qxpos at;
        long want;
    } cases[] = {
        {1, {8, 2, 0}, -1},   {2, {8, 2, 0}, -1},   {3, {8, 2, 0}, -1},
        {3, {50, 50, 0}, -1}, {4, {8, 2, 0}, 1},    {4, {50, 50, 0}, 2},
        {4, {10, 5, 0}, 4},   {4, {nan, 5, 0}, -1}, {4, {5, 5, nan}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pushed << " pushed, at " << c.at.x << "," << c.at.y);
        SLg3cnvx p{};
        ASSERT_EQ(slG3InitCnvx(&p, 4), 0);
        for (int i = 0; i < c.pushed; ++i)
            ASSERT_EQ(slG3PushCnvxVrtx(&p, sq[i].x, sq[i].y, sq[i].z), 0);
        EXPECT_EQ(slG3LocVrtxOnCnvx(c.at.x, c.at.y, c.at.z, &p), c.want);
        slG3DestroyCnvxElm(&p);
    }
}

TEST_F(G3, SegmentCrossingCodes) {
    SLg3tri t;
    slG3BuildTri3Vrtx(&t, 0, 0, 0, 1, 0, 0, 0, 1, 0);
    SLg3cnvx* c = slG3CreateCnvx();
    ASSERT_EQ(slG3InitCnvx(c, 3), 0);
    for (auto v : {qxpos{0, 0, 0}, qxpos{1, 0, 0}, qxpos{0, 1, 0}})
        ASSERT_EQ(slG3PushCnvxVrtx(c, v.x, v.y, v.z), 0);
    EXPECT_EQ(slG3PushCnvxVrtx(c, 5, 5, 5), -1);
    SLg3quad q;
    slG3BuildQuad4Vrtx(&q, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0);
    struct Case {
        const char* what;
        SLg3lseg s;
        int tri, quad;
    } cases[] = {
        {"up through", seg(0.2, 0.2, -1, 0.2, 0.2, 1), 17, 17},
        {"down through", seg(0.2, 0.2, 1, 0.2, 0.2, -1), 10, 10},
        {"from the face up", seg(0.2, 0.2, 0, 0.2, 0.2, 1), 20, 20},
        {"down onto the face", seg(0.2, 0.2, 1, 0.2, 0.2, 0), 34, 34},
        {"up onto the face", seg(0.2, 0.2, -1, 0.2, 0.2, 0), 33, 33},
        {"from the face down", seg(0.2, 0.2, 0, 0.2, 0.2, -1), 12, 12},
        {"outside the triangle, inside the quad", seg(0.8, 0.8, -1, 0.8, 0.8, 1), 0, 17},
        {"both above", seg(0.2, 0.2, 1, 0.2, 0.2, 2), 0, 0},
        {"in the plane", seg(0.1, 0.1, 0, 0.3, 0.3, 0), 0, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        SLg3sol s{};
        ASSERT_EQ(slG3SolLSegXTri(&k.s, &t, &s), 0);
        EXPECT_EQ(s.code, k.tri);
        if (k.tri) {
            EXPECT_NEAR(s.x, 0.2, 1e-12);
            EXPECT_NEAR(s.z, 0, 1e-12);
        }
        ASSERT_EQ(slG3SolLSegXCnvx(&k.s, c, &s), 0);
        EXPECT_EQ(s.code, k.tri);
        ASSERT_EQ(slG3SolLSegXQuad(&k.s, &q, &s), 0);
        EXPECT_EQ(s.code, k.quad);
    }
    slG3DestroyCnvx(c);

    SLg3line l;
    SLg3plane p;
    slG3BuildPlane3Vrtx(&p, 0, 0, 0, 1, 0, 0, 0, 1, 0);
    slG3BuildLine2Vrtx(&l, 0, 0, 1, 1, 1, 1);
    SLg3sol s = {7, 9, 9, 9};
    ASSERT_EQ(slG3SolLineXPlane(&l, &p, &s), 0);
    EXPECT_EQ(s.code, 0);
    EXPECT_EQ(s.x, 9); // untouched
    slG3BuildLine2Vrtx(&l, 1, 2, 3, 2, 2, 2);
    slG3SolLineXPlane(&l, &p, &s);
    EXPECT_EQ(s.code, 1);
    EXPECT_NEAR(s.x, 4, 1e-12);
    EXPECT_NEAR(s.z, 0, 1e-12);
    slG3SolLineXTri(&l, &t, &s); // (4, 2, 0) is outside the triangle
    EXPECT_EQ(s.code, 0);
}

TEST_F(G3, SegmentAlongTheEdgeOfTheToleranceBandDoesNotCross) {
    // Rising by 4e-11 across the edge of the band: on the plane at one end, above it at the other, and
    // too near parallel for a crossing point. No crossing, and the point is left as it was.
    SLg3plane p;
    slG3BuildPlane3Vrtx(&p, 0, 0, 0, 1, 0, 0, 0, 1, 0);
    const SLg3lseg band = seg(-0.1, -0.1, 1e-4 - 2e-11, 0.3, 0.3, 1e-4 + 2e-11);
    const SLg3lseg through = seg(0.2, 0.2, -1, 0.2, 0.2, 1);
    SLg3sol s{};
    ASSERT_EQ(slG3SolLSegXPlane(&through, &p, &s), 0);
    EXPECT_EQ(s.code, 17);
    s = {7, 9, 9, 9};
    ASSERT_EQ(slG3SolLSegXPlane(&band, &p, &s), 0);
    EXPECT_EQ(s.code, 0);
    EXPECT_EQ(s.x, 9);
    EXPECT_EQ(s.z, 9);
}

TEST_F(G3, LineOfTwoPlanes) {
    SLg3plane z0, x0, tilted;
    slG3BuildPlane1Nrm1Vrtx(&z0, 0, 0, 1, 0, 0, 0);
    slG3BuildPlane1Nrm1Vrtx(&x0, 1, 0, 0, 0, 0, 0);
    SLg3line l;
    ASSERT_EQ(slG3BuildLine2Plane(&l, &z0, &x0), 0);
    EXPECT_EQ(l.dx, 0);
    EXPECT_EQ(l.dy, 1);
    EXPECT_EQ(l.dz, 0);
    EXPECT_EQ(l.x, 0);
    EXPECT_EQ(l.y, 0);
    EXPECT_EQ(l.z, 0);
    // Generic pair: the base point and points along the line lie on both planes.
    slG3BuildPlane1Nrm1Vrtx(&tilted, 1, 2, 3, 4, -1, 2);
    slG3BuildPlane1Nrm1Vrtx(&x0, -2, 1, 0.5, 1, 1, 1);
    ASSERT_EQ(slG3BuildLine2Plane(&l, &tilted, &x0), 0);
    for (double t : {0.0, 3.0, -7.0}) {
        const double x = l.x + t * l.dx, y = l.y + t * l.dy, z = l.z + t * l.dz;
        EXPECT_EQ(slG3LocVrtxOnPlane(x, y, z, &tilted), 4);
        EXPECT_EQ(slG3LocVrtxOnPlane(x, y, z, &x0), 4);
    }
    SLg3plane z5;
    slG3BuildPlane1Nrm1Vrtx(&z5, 0, 0, 2, 0, 0, 5);
    EXPECT_EQ(slG3BuildLine2Plane(&l, &z0, &z5), -1);
}

TEST_F(G3, ClosestPointsOfSegmentsMatchBruteForce) {
    SLg3lseg a = seg(0, 0, 0, 1, 0, 0), b = seg(0.5, 1, 1, 0.5, 1, -1);
    qxpos p, q;
    ASSERT_EQ(slG3ClosestSegToSeg(&a, &b, &p, &q), 0);
    EXPECT_NEAR(p.x, 0.5, 1e-12);
    EXPECT_NEAR(p.y, 0, 1e-12);
    EXPECT_NEAR(q.y, 1, 1e-12);
    EXPECT_NEAR(q.z, 0, 1e-12);
    SLg3lseg d1 = seg(1, 2, 3, 1, 2, 3), d2 = seg(4, 5, 6, 4, 5, 6);
    slG3ClosestSegToSeg(&d1, &d2, &p, &q);
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(q.z, 6);

    std::mt19937 rng(5);
    std::uniform_real_distribution<double> c(-3, 3);
    for (int n = 0; n < 200; ++n) {
        SLg3lseg s = seg(c(rng), c(rng), c(rng), c(rng), c(rng), c(rng));
        SLg3lseg t = n % 5 == 0 ? seg(s.x1 + 1, s.y1, s.z1, s.x2 + 1, s.y2, s.z2) // parallel
                                : seg(c(rng), c(rng), c(rng), c(rng), c(rng), c(rng));
        double d;
        ASSERT_EQ(slG3DistSegToSeg(&s, &t, 0, &d), 0);
        double best = 1e300;
        for (int i = 0; i <= 200; ++i)
            for (int j = 0; j <= 200; j += 1) {
                const double u = i / 200.0, v = j / 200.0;
                const double dx = s.x1 + u * (s.x2 - s.x1) - t.x1 - v * (t.x2 - t.x1);
                const double dy = s.y1 + u * (s.y2 - s.y1) - t.y1 - v * (t.y2 - t.y1);
                const double dz = s.z1 + u * (s.z2 - s.z1) - t.z1 - v * (t.z2 - t.z1);
                best = std::min(best, std::sqrt(dx * dx + dy * dy + dz * dz));
            }
        EXPECT_LE(d, best + 1e-9);
        EXPECT_GE(d, best - 0.05);
    }
}

TEST_F(G3, PointToSegmentAndOnSegment) {
    const SLg3lseg s = seg(0, 0, 0, 10, 0, 0);
    struct Case {
        qxpos p;
        double dist;
        long on;
    } cases[] = {{{5, 3, 4}, 5, 0},
                 {{-3, 4, 0}, 5, 0},
                 {{13, 0, 4}, 5, 0},
                 {{5, 0, 0}, 0, 1},
                 {{10.00005, 0, 0}, 0.00005, 1},
                 {{11, 0, 0}, 1, 0}};
    for (const Case& c : cases) {
        double d;
        slG3DistVrtxToSeg(c.p.x, c.p.y, c.p.z, &s, 0, &d);
        EXPECT_NEAR(d, c.dist, 1e-12);
        EXPECT_EQ(slG3IsVrtxOnLSeg(c.p.x, c.p.y, c.p.z, &s), c.on);
        EXPECT_EQ(slG3PosIsVrtxOnLSeg(c.p, &s), c.on);
    }
    double d;
    slG3DistVrtxToLine(13, 3, 4, &s.line, 0, &d);
    EXPECT_NEAR(d, 5, 1e-12);
    EXPECT_EQ(slG3IsVrtxOnLine(-50, 0, 0, &s.line), 1);
    qxpos foot;
    slG3PosPerpPointLine(&s.line, {4, 7, 7}, &foot);
    EXPECT_NEAR(foot.x, 4, 1e-12);
    EXPECT_NEAR(foot.y, 0, 1e-12);
}

TEST_F(G3, SphereAndCapsuleCollisions) {
    qxpos c1 = {0, 0, 0}, c2 = {2, 0, 0}, c3 = {2.001, 0, 0};
    SLg3sphere a, b;
    slG3BuildSphere(&a, &c1, 1);
    slG3BuildSphere(&b, &c2, 1);
    EXPECT_EQ(slG3ColSphereXSphere(&a, &b), 1);
    slG3BuildSphere(&b, &c3, 1);
    EXPECT_EQ(slG3ColSphereXSphere(&a, &b), 0);
    EXPECT_EQ(slG3ColSphereXSphere(&a, nullptr), -1);

    qxpos e1 = {0, 0, 0}, e2 = {10, 0, 0};
    SLg3capsule cap;
    slG3BuildCapsule(&cap, &e1, &e2, 1);
    struct Case {
        qxpos c;
        int hit;
    } cases[] = {{{5, 1.9, 0}, 1},   {{5, 2.1, 0}, 0},  {{-1.9, 0, 0}, 1},
                 {{11.95, 0, 0}, 1}, {{12.1, 0, 0}, 0}, {{11.5, 1.5, 0}, 0}};
    for (const Case& k : cases) {
        qxpos c = k.c;
        SLg3sphere s;
        slG3BuildSphere(&s, &c, 1);
        EXPECT_EQ(slG3ColSphereXCapsule(&s, &cap), k.hit) << c.x << "," << c.y;
    }
}

TEST_F(G3, VectorProducts) {
    double x, y, z, d;
    slG3OuterProduct(1, 0, 0, 0, 1, 0, &x, &y, &z);
    EXPECT_EQ(z, 1);
    const qxpos c = slG3PosOuterProduct({0, 1, 0}, {0, 0, 1});
    EXPECT_EQ(c.x, 1);
    slG3Scalar3Product(1, 0, 0, 0, 1, 0, 0, 0, 2, &d);
    EXPECT_EQ(d, 2);
    slG3Vector3Product(1, 0, 0, 0, 1, 0, 1, 0, 0, &x, &y, &z); // (x × y) × x = z × x = y
    EXPECT_EQ(y, 1);
    EXPECT_EQ(slG3CosAngle2Vector(0, 0, 0, 1, 0, 0, &d), -1);
    slG3CosAngle2Vector(1, 1, 0, 2, 0, 0, &d);
    EXPECT_NEAR(d, std::sqrt(0.5), 1e-12);
    EXPECT_EQ(slG3PosInnerProduct({1, 2, 3}, {4, 5, 6}), 32);
    const qxpos v = slG3PosVector2Point({1, 1, 1}, {2, 3, 4});
    EXPECT_EQ(v.z, 3);
    SLg3lseg s = seg(0, 0, 0, 0, 0, 4);
    const double a[1] = {0}, b[1] = {8};
    double out[1];
    slG3LinearInterporlate(&s, 0, 0, 1, a, b, out, 1);
    EXPECT_DOUBLE_EQ(out[0], 2);
}

// A vector without a direction is refused and left as it was; any other comes back of length 1.
TEST_F(G3, UnitVectorRefusesVectorsWithoutDirection) {
    const double nan = std::nan(""), inf = HUGE_VAL;
    const struct {
        double x, y, z;
        long code;
    } cases[] = {{0, 0, 0, -1},    {1e-11, 0, 0, -1}, {0, -5e-11, 5e-11, -1}, {nan, 0, 1, -1},
                 {inf, 0, 0, -1}, {0, 0, -2e-10, 0}, {3, 0, -4, 0},          {0, 1e-9, 0, 0}};
    for (const auto& k : cases) {
        double x = k.x, y = k.y, z = k.z;
        EXPECT_EQ(slG3UnitVector(&x, &y, &z), k.code) << k.x << "," << k.y << "," << k.z;
        if (k.code == 0) {
            const double L = std::sqrt(k.x * k.x + k.y * k.y + k.z * k.z);
            EXPECT_NEAR(x, k.x / L, 1e-12);
            EXPECT_NEAR(y, k.y / L, 1e-12);
            EXPECT_NEAR(z, k.z / L, 1e-12);
        } else {
            EXPECT_TRUE(x == k.x || (std::isnan(x) && std::isnan(k.x)));
            EXPECT_EQ(y, k.y);
            EXPECT_EQ(z, k.z);
        }
    }
    double x = 3, y = 0, z = -4;
    ASSERT_EQ(slG3UnitVector(&x, &y, &z), 0);
    EXPECT_DOUBLE_EQ(x, 0.6);
    EXPECT_DOUBLE_EQ(z, -0.8);
    EXPECT_EQ(slG3UnitVector(nullptr, &y, &z), -1);
}

} // namespace
