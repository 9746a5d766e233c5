#include "cutsolid/collision/primitive_tests.h"

#include "cutsolid/collision/collider.h"
#include "cutsolid/slcollision.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

qxpos P(double x, double y, double z) {
    return qxpos{x, y, z};
}
qxpos Sub(const qxpos& a, const qxpos& b) {
    return P(a.x - b.x, a.y - b.y, a.z - b.z);
}
qxpos Add(const qxpos& a, const qxpos& b) {
    return P(a.x + b.x, a.y + b.y, a.z + b.z);
}
qxpos Mul(const qxpos& a, double s) {
    return P(a.x * s, a.y * s, a.z * s);
}
double Dot(const qxpos& a, const qxpos& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
qxpos Cross(const qxpos& a, const qxpos& b) {
    return P(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
double Orient2(double ax, double ay, double bx, double by, double cx, double cy) {
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

struct Tri {
    qxpos v[3];
};

// Reference: segment p-q meets triangle t (3-D, generic position) by plane crossing and
// barycentric coordinates.
bool SegmentHitsTriangle(const qxpos& p, const qxpos& q, const Tri& t, double* param = nullptr) {
    const qxpos n = Cross(Sub(t.v[1], t.v[0]), Sub(t.v[2], t.v[0]));
    const double dp = Dot(n, Sub(p, t.v[0]));
    const double dq = Dot(n, Sub(q, t.v[0]));
    if ((dp > 0 && dq > 0) || (dp < 0 && dq < 0) || dp == dq) return false;
    const double s = dp / (dp - dq);
    const qxpos x = Add(p, Mul(Sub(q, p), s));
    for (int i = 0; i < 3; ++i) {
        const qxpos e = Sub(t.v[(i + 1) % 3], t.v[i]);
        if (Dot(Cross(e, Sub(x, t.v[i])), n) < 0) return false;
    }
    if (param) *param = s;
    return true;
}

bool TrianglesIntersect(const Tri& a, const Tri& b) {
    for (int i = 0; i < 3; ++i) {
        if (SegmentHitsTriangle(a.v[i], a.v[(i + 1) % 3], b)) return true;
        if (SegmentHitsTriangle(b.v[i], b.v[(i + 1) % 3], a)) return true;
    }
    return false;
}

double PointSegmentDistance(const qxpos& x, const qxpos& q0, const qxpos& q1) {
    const qxpos d = Sub(q1, q0);
    const double t = std::clamp(Dot(Sub(x, q0), d) / Dot(d, d), 0.0, 1.0);
    const qxpos c = Add(q0, Mul(d, t));
    return std::sqrt(Dot(Sub(x, c), Sub(x, c)));
}

// The distance from a point moving along p0-p1 to the segment q0-q1 is convex in the
// parameter: ternary search finds its minimum.
double SegSegDistance(const qxpos& p0, const qxpos& p1, const qxpos& q0, const qxpos& q1) {
    double lo = 0.0, hi = 1.0;
    auto at = [&](double s) { return PointSegmentDistance(Add(p0, Mul(Sub(p1, p0), s)), q0, q1); };
    for (int i = 0; i < 200; ++i) {
        const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (at(m1) < at(m2)) {
            hi = m2;
        } else {
            lo = m1;
        }
    }
    return std::min({at(lo), at(0.0), at(1.0)});
}

double PointTriangleDistance(const qxpos& p, const Tri& t) {
    const qxpos c = ClosestPointOnTriangle(p, t.v[0], t.v[1], t.v[2]);
    return std::sqrt(Dot(Sub(p, c), Sub(p, c)));
}

// Distance of two triangles: zero when they cross, else the nearest vertex-face or edge-edge pair.
double TriangleDistance(const Tri& a, const Tri& b) {
    if (TrianglesIntersect(a, b)) return 0.0;
    double best = 1e300;
    for (int i = 0; i < 3; ++i) {
        best = std::min(best, PointTriangleDistance(a.v[i], b));
        best = std::min(best, PointTriangleDistance(b.v[i], a));
        for (int j = 0; j < 3; ++j) {
            best = std::min(best, SegSegDistance(a.v[i], a.v[(i + 1) % 3], b.v[j], b.v[(j + 1) % 3]));
        }
    }
    return best;
}

class Random {
public:
    explicit Random(unsigned seed) : gen_(seed) {}
    double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(gen_); }
    qxpos Point(double lo, double hi) { return P(Uniform(lo, hi), Uniform(lo, hi), Uniform(lo, hi)); }
    Tri Triangle(double lo, double hi) { return Tri{{Point(lo, hi), Point(lo, hi), Point(lo, hi)}}; }

private:
    std::mt19937 gen_;
};

TEST(TriTriOverlap, AgreesWithEdgePiercingReferenceOnRandomPairs) {
    Random rng(7);
    int hits = 0;
    for (int i = 0; i < 20000; ++i) {
        Tri a = rng.Triangle(0, 1), b = rng.Triangle(0, 1);
        const bool expected = TrianglesIntersect(a, b);
        hits += expected;
        ASSERT_EQ(TriTriOverlap(&a.v[0], &a.v[1], &a.v[2], &b.v[0], &b.v[1], &b.v[2]), expected ? 1 : 0)
            << "pair " << i;
    }
    EXPECT_GT(hits, 2000); // the sample covers both outcomes
    EXPECT_LT(hits, 18000);
}

TEST(TriTriOverlap, SpecialConfigurations) {
    struct Case {
        const char* name;
        Tri a, b;
        long expected;
    };
    const Case cases[] = {
        {"shared vertex only",
         {{P(0, 0, 0), P(1, 0, 0), P(0, 1, 0)}},
         {{P(0, 0, 0), P(-1, 0, 1), P(0, -1, 1)}},
         1},
        {"coplanar overlapping",
         {{P(0, 0, 0), P(2, 0, 0), P(0, 2, 0)}},
         {{P(0.5, 0.5, 0), P(3, 0.5, 0), P(0.5, 3, 0)}},
         1},
        {"coplanar one inside the other",
         {{P(0, 0, 0), P(4, 0, 0), P(0, 4, 0)}},
         {{P(0.5, 0.5, 0), P(1, 0.5, 0), P(0.5, 1, 0)}},
         1},
        {"coplanar disjoint",
         {{P(0, 0, 0), P(1, 0, 0), P(0, 1, 0)}},
         {{P(2, 2, 0), P(3, 2, 0), P(2, 3, 0)}},
         0},
        {"within 1e-8 of the plane counts as coplanar",
         {{P(0, 0, 0), P(2, 0, 0), P(0, 2, 0)}},
         {{P(0.5, 0.5, 1e-8), P(3, 0.5, -1e-8), P(0.5, 3, 0.5e-8)}},
         1},
        {"parallel planes apart",
         {{P(0, 0, 0), P(1, 0, 0), P(0, 1, 0)}},
         {{P(0, 0, 0.5), P(1, 0, 0.5), P(0, 1, 0.5)}},
         0},
        {"piercing",
         {{P(0, 0, 0), P(2, 0, 0), P(0, 2, 0)}},
         {{P(0.5, 0.5, -1), P(0.5, 0.5, 1), P(1.5, 1.5, 0.2)}},
         1},
    };
    for (const Case& c : cases) {
        Tri a = c.a, b = c.b;
        EXPECT_EQ(TriTriOverlap(&a.v[0], &a.v[1], &a.v[2], &b.v[0], &b.v[1], &b.v[2]), c.expected) << c.name;
        EXPECT_EQ(TriTriOverlap(&b.v[0], &b.v[1], &b.v[2], &a.v[0], &a.v[1], &a.v[2]), c.expected)
            << c.name << " (swapped)";
    }
    qxpos p = P(0, 0, 0);
    EXPECT_EQ(TriTriOverlap(nullptr, &p, &p, &p, &p, &p), -601);
}

TEST(SlCollisionTriXTri, FlagZeroComparesProjectionsOnly) {
    qxpos a0 = P(0, 0, 0), a1 = P(2, 0, 0), a2 = P(0, 2, 0);
    qxpos b0 = P(0.5, 0.5, 5), b1 = P(1.5, 0.5, 6), b2 = P(0.5, 1.5, 7);
    EXPECT_EQ(slCollisionTriXTri(&a0, &a1, &a2, &b0, &b1, &b2, 0), 1);
    EXPECT_EQ(slCollisionTriXTri(&a0, &a1, &a2, &b0, &b1, &b2, 1), 0);
    EXPECT_EQ(slCollisionTriXTri(nullptr, &a1, &a2, &b0, &b1, &b2, 1), -601);
}

TEST(TriTriOverlapTol, ContactDistanceAlongTheNormal) {
    tagaabbtreecollider ctx{};
    Tri a{{P(0, 0, 0), P(1, 0, 0), P(0, 1, 0)}};
    struct Case {
        double offset, distance;
        long expected;
    };
    const Case cases[] = {{0.005, 0.01, 1}, {-0.005, 0.01, 1}, {0.02, 0.01, 0},
                          {-0.02, 0.01, 0}, {0.0, 0.0, 1},     {1e-6, 0.0, 0}};
    for (const Case& c : cases) {
        Tri b = a;
        for (qxpos& v : b.v)
            v.z += c.offset;
        EXPECT_EQ(TriTriOverlapTol(&ctx, &a.v[0], &a.v[1], &a.v[2], &b.v[0], &b.v[1], &b.v[2], c.distance),
                  c.expected)
            << "offset " << c.offset << " distance " << c.distance;
    }
    EXPECT_EQ(ctx.triangleTests, 6);
    EXPECT_EQ(TriTriOverlapTol(&ctx, nullptr, &a.v[1], &a.v[2], &a.v[0], &a.v[1], &a.v[2], 0.01), -613);
    EXPECT_TRUE(ctx.branches & kBranchParallelOrError);
}

TEST(TriTriOverlapTol, RandomPairsTouchExactlyWhenWithinTheDistance) {
    Random rng(11);
    tagaabbtreecollider ctx{};
    int contacts = 0;
    for (int i = 0; i < 3000; ++i) {
        Tri a = rng.Triangle(0, 1), b = rng.Triangle(0, 1);
        const long exact = TriTriOverlap(&a.v[0], &a.v[1], &a.v[2], &b.v[0], &b.v[1], &b.v[2]);
        ASSERT_EQ(TriTriOverlapTol(&ctx, &a.v[0], &a.v[1], &a.v[2], &b.v[0], &b.v[1], &b.v[2], 0.0), exact)
            << "pair " << i;
        // Shift b away so that many pairs end near each other, then test within 0.05.
        const qxpos shift = rng.Point(-0.6, 0.6);
        for (qxpos& v : b.v)
            v = Add(v, shift);
        const long tol = TriTriOverlapTol(&ctx, &a.v[0], &a.v[1], &a.v[2], &b.v[0], &b.v[1], &b.v[2], 0.05);
        const double distance = TriangleDistance(a, b);
        if (tol == 1) {
            ++contacts;
            ASSERT_LE(distance, 0.05 + 1e-6) << "pair " << i;
        } else {
            ASSERT_GT(distance, 0.05 - 1e-6) << "pair " << i;
        }
    }
    EXPECT_GT(contacts, 300);
}

// A parallel face exactly at the contact distance touches, in front of the first triangle or
// behind it, whichever way either triangle is wound and in either order: the lift goes to one
// side only, and the quick rejection must not drop what the edge stage would report. Distances
// and radii are exact binary fractions so that the boundary is met exactly; the faces lie in
// each coordinate plane in turn.
TEST(TriTriOverlapTol, ParallelFaceAtTheDistanceTouchesFromEitherSide) {
    struct Case {
        double distance, gap;
        long expected;
    };
    const Case cases[] = {{0.25, 0.25, 1},   {1.0, 1.0, 1},        {0.25, 0.2421875, 1},
                          {1.0, 0.96875, 1}, {0.25, 0.2578125, 0}, {1.0, 1.03125, 0}};
    tagaabbtreecollider ctx{};
    for (const Case& c : cases) {
        for (int axis = 0; axis < 3; ++axis) {
            auto place = [axis](double x, double y, double z) {
                return axis == 0 ? P(x, y, z) : axis == 1 ? P(z, x, y) : P(y, z, x);
            };
            for (const double side : {1.0, -1.0}) {
                for (int wound = 0; wound < 4; ++wound) {
                    Tri a{{place(0, 0, 0), place(2, 0, 0), place(0, 2, 0)}};
                    const double h = side * c.gap;
                    Tri b{{place(0.5, 0.5, h), place(3, 0.5, h), place(0.5, 3, h)}};
                    if (wound & 1) std::swap(a.v[1], a.v[2]);
                    if (wound & 2) std::swap(b.v[1], b.v[2]);
                    const std::string what = "distance " + std::to_string(c.distance) + " gap " +
                                             std::to_string(h) + " axis " + std::to_string(axis) +
                                             " winding " + std::to_string(wound);
                    EXPECT_EQ(TriTriOverlapTol(&ctx, &a.v[0], &a.v[1], &a.v[2], &b.v[0], &b.v[1], &b.v[2],
                                               c.distance),
                              c.expected)
                        << what;
                    EXPECT_EQ(TriTriOverlapTol(&ctx, &b.v[0], &b.v[1], &b.v[2], &a.v[0], &a.v[1], &a.v[2],
                                               c.distance),
                              c.expected)
                        << what << " (swapped)";
                }
            }
        }
    }
}

// A slanted face and an exact copy of it moved so that it lies in the first face's plane lifted
// by the distance: the normals are equal to the last bit, and what touches is decided where the
// copy lies, in the lifted plane, not by the unlifted face's outline seen along a coordinate axis
// (the slant moves the outline by half the distance sideways).
TEST(TriTriOverlapTol, ExactlyParallelSlantedFaceAtTheDistance) {
    const Tri a{{P(0, 0, 0), P(1, 0, 1), P(0, 1, 0)}};
    const double distance = std::sqrt(0.5); // the planes' distance for every shift below
    struct Case {
        const char* name;
        qxpos shift;
        long expected;
    };
    const Case cases[] = {
        {"straight above", P(0, 0, 1), 1},
        {"above, overlapping only the lifted outline", P(-1.25, 0, -0.25), 1},
        {"above, overlapping only the unlifted outline", P(0.75, 0, 1.75), 0},
        {"behind, overlapping only the unlifted outline", P(-0.75, 0, -1.75), 0},
    };
    tagaabbtreecollider ctx{};
    for (const Case& c : cases) {
        Tri b = a;
        for (qxpos& v : b.v)
            v = Add(v, c.shift);
        EXPECT_EQ(TriangleDistance(a, b) <= distance + 1e-9, c.expected == 1) << c.name << " (reference)";
        EXPECT_EQ(TriTriOverlapTol(&ctx, &a.v[0], &a.v[1], &a.v[2], &b.v[0], &b.v[1], &b.v[2], distance),
                  c.expected)
            << c.name;
    }
}

// An edge of the second triangle crossing an edge of the first at one point, the second lying
// outside and above the first elsewhere, the pair turned and moved far from the origin: the
// turned crossing point lies on neither turned edge exactly, yet at distance 0 the pair touches.
// Moved 1e-6 off the first triangle's edge it does not.
TEST(TriTriOverlapTol, EdgeOnEdgeTouchAtDistanceZeroAfterTurning) {
    Random rng(23);
    tagaabbtreecollider ctx{};
    for (int i = 0; i < 400; ++i) {
        const double t = rng.Uniform(0.1, 0.9), dx = rng.Uniform(-1, 1);
        tagSLm4x4s turn;
        slM4x4pRotZ(&turn, rng.Uniform(-3.2, 3.2));
        tagSLm4x4s tilt;
        slM4x4pRotX(&tilt, rng.Uniform(-3.2, 3.2));
        const qxpos far = rng.Point(-400, 400);
        auto place = [&](const qxpos& p) { return Add(slMultiM4x4(slMultiM4x4(p, &turn), &tilt), far); };
        for (const double off : {0.0, 1e-6}) {
            const qxpos at = P(2 * t, -off, 0);
            Tri a{{place(P(0, 0, 0)), place(P(2, 0, 0)), place(P(0, 2, 0))}};
            Tri b{{place(Add(at, P(dx, -0.5, -1))), place(Add(at, P(-dx, 0.5, 1))), place(Add(at, P(0, -1, 1)))}};
            const long expected = off == 0.0 ? 1 : 0;
            EXPECT_EQ(TriTriOverlapTol(&ctx, &a.v[0], &a.v[1], &a.v[2], &b.v[0], &b.v[1], &b.v[2], 0.0), expected)
                << "pair " << i << " off " << off;
            EXPECT_EQ(TriTriOverlapTol(&ctx, &b.v[0], &b.v[1], &b.v[2], &a.v[0], &a.v[1], &a.v[2], 0.0), expected)
                << "pair " << i << " off " << off << " (swapped)";
        }
    }
}

// A zero-area triangle is the segment of its corners: through a triangle's face far from its edges
// it touches at any distance, beside the face only within the distance.
TEST(TriTriOverlapTol, ZeroAreaTriangleThroughAFace) {
    struct Case {
        const char* name;
        Tri flat;
        double distance;
        long expected;
    };
    const Tri face{{P(0, 0, 0), P(4, 0, 0), P(0, 4, 0)}};
    const Case cases[] = {
        {"line through the face", {{P(1, 1, -2), P(1, 1, 2), P(1, 1, 0.5)}}, 0.0, 1},
        {"line through the face, within 0.01", {{P(1, 1, -2), P(1, 1, 2), P(1, 1, 0.5)}}, 0.01, 1},
        {"slanted line through the face", {{P(0.5, 1, -3), P(1.5, 1.2, 3), P(1, 1.1, 0)}}, 0.0, 1},
        {"two corners at one point", {{P(1, 2, -1), P(1, 2, -1), P(1, 0.5, 2)}}, 0.0, 1},
        {"line beside the face", {{P(3, 3, -2), P(3, 3, 2), P(3, 3, 1)}}, 0.01, 0},
        {"line ending short of the face", {{P(1, 1, 0.5), P(1, 1, 2), P(1, 1, 1)}}, 0.01, 0},
        {"line ending within 0.01 of the face", {{P(1, 1, 0.005), P(1, 1, 2), P(1, 1, 1)}}, 0.01, 1},
    };
    tagaabbtreecollider ctx{};
    // Two zero-area triangles are two segments.
    const Tri wire{{P(-1, 1, 1), P(3, 1, 1), P(1, 1, 1)}};
    const struct {
        Tri other;
        double distance;
        long expected;
    } wires[] = {{{{P(1, -1, 1), P(1, 3, 1), P(1, 0, 1)}}, 0.0, 1},
                 {{{P(1, -1, 1.005), P(1, 3, 1.005), P(1, 0, 1.005)}}, 0.01, 1},
                 {{{P(1, -1, 1.02), P(1, 3, 1.02), P(1, 0, 1.02)}}, 0.01, 0},
                 {{{P(5, -1, 1), P(5, 3, 1), P(5, 0, 1)}}, 0.01, 0}};
    for (const auto& w : wires) {
        const Tri& o = w.other;
        EXPECT_EQ(TriTriOverlapTol(&ctx, &wire.v[0], &wire.v[1], &wire.v[2], &o.v[0], &o.v[1], &o.v[2], w.distance),
                  w.expected)
            << o.v[0].x << " " << o.v[0].z;
    }
    for (const Case& c : cases) {
        const Tri& f = c.flat;
        EXPECT_EQ(TriTriOverlapTol(&ctx, &f.v[0], &f.v[1], &f.v[2], &face.v[0], &face.v[1], &face.v[2], c.distance),
                  c.expected)
            << c.name;
        EXPECT_EQ(TriTriOverlapTol(&ctx, &face.v[0], &face.v[1], &face.v[2], &f.v[0], &f.v[1], &f.v[2], c.distance),
                  c.expected)
            << c.name << " (swapped)";
    }
}

// Reference: clip the triangle against the box slabs (Sutherland-Hodgman); overlap when anything
// is left.
bool TriangleBoxReference(const qxpos& c, const qxpos& h, const Tri& t) {
    std::vector<qxpos> poly(t.v, t.v + 3);
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = 0; side < 2; ++side) {
            const double bound = axis == 0   ? (side ? c.x + h.x : c.x - h.x)
                                 : axis == 1 ? (side ? c.y + h.y : c.y - h.y)
                                             : (side ? c.z + h.z : c.z - h.z);
            auto inside = [&](const qxpos& p) {
                const double v = axis == 0 ? p.x : axis == 1 ? p.y : p.z;
                return side ? v <= bound : v >= bound;
            };
            std::vector<qxpos> out;
            for (size_t i = 0; i < poly.size(); ++i) {
                const qxpos& p = poly[i];
                const qxpos& q = poly[(i + 1) % poly.size()];
                const bool ip = inside(p), iq = inside(q);
                if (ip) out.push_back(p);
                if (ip != iq) {
                    const double pv = axis == 0 ? p.x : axis == 1 ? p.y : p.z;
                    const double qv = axis == 0 ? q.x : axis == 1 ? q.y : q.z;
                    out.push_back(Add(p, Mul(Sub(q, p), (bound - pv) / (qv - pv))));
                }
            }
            poly.swap(out);
            if (poly.empty()) return false;
        }
    }
    return true;
}

TEST(TriBoxOverlap, AgreesWithClippingReferenceOnRandomTriangles) {
    Random rng(3);
    const qxpos centre = P(0.5, 0.5, 0.5), half = P(0.2, 0.15, 0.25);
    int hits = 0;
    for (int i = 0; i < 20000; ++i) {
        Tri t = rng.Triangle(0, 1);
        const bool expected = TriangleBoxReference(centre, half, t);
        hits += expected;
        ASSERT_EQ(TriBoxOverlap(centre, half, t.v[0], t.v[1], t.v[2], 0.0), expected ? 1 : 0)
            << "triangle " << i;
    }
    EXPECT_GT(hits, 2000);
    EXPECT_LT(hits, 18000);
}

TEST(TriBoxOverlap, FacesAndTolerance) {
    const qxpos c = P(0, 0, 0), h = P(1, 1, 1);
    struct Case {
        const char* name;
        Tri t;
        double tolerance;
        long expected;
    };
    const Case cases[] = {
        {"in the top face plane, within it", {{P(-0.5, -0.5, 1), P(0.5, -0.5, 1), P(0, 0.5, 1)}}, 0, 1},
        {"parallel 1e-11 above the face",
         {{P(-0.5, -0.5, 1 + 1e-11), P(0.5, -0.5, 1 + 1e-11), P(0, 0.5, 1 + 1e-11)}},
         0,
         0},
        {"0.05 above, tolerance 0.1", {{P(-0.5, -0.5, 1.05), P(0.5, -0.5, 1.05), P(0, 0.5, 1.05)}}, 0.1, 1},
        {"0.05 above, tolerance 0.01", {{P(-0.5, -0.5, 1.05), P(0.5, -0.5, 1.05), P(0, 0.5, 1.05)}}, 0.01, 0},
        {"large triangle cutting through", {{P(-10, -10, 0), P(10, -10, 0), P(0, 10, 0)}}, 0, 1},
        {"corner cut off by a slanted plane", {{P(2.9, 0, 0), P(0, 2.9, 0), P(0, 0, 2.9)}}, 0, 1},
        {"slanted plane beyond the corner", {{P(3.1, 0, 0), P(0, 3.1, 0), P(0, 0, 3.1)}}, 0, 0},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(TriBoxOverlap(c, h, k.t.v[0], k.t.v[1], k.t.v[2], k.tolerance), k.expected) << k.name;
    }
}

TEST(RaySegTriangle, LimitsEdgesAndRandomSegments) {
    const qxpos a = P(0, 0, 0), b = P(1, 0, 0), c = P(0, 1, 0);
    double t = -1, u = -1, v = -1;
    // The triangle lies 1.5 direction lengths ahead.
    EXPECT_EQ(RaySegTriangle(P(0.2, 0.2, -1.5), P(0, 0, 1), 1.0, a, b, c, &t, &u, &v), 0);
    EXPECT_EQ(RaySegTriangle(P(0.2, 0.2, -1.5), P(0, 0, 1), 0.0, a, b, c, &t, &u, &v), 1);
    EXPECT_DOUBLE_EQ(t, 1.5);
    EXPECT_DOUBLE_EQ(u, 0.2);
    EXPECT_DOUBLE_EQ(v, 0.2);
    // A whole line also hits behind its origin; a segment does not.
    EXPECT_EQ(RaySegTriangle(P(0.2, 0.2, 1), P(0, 0, 1), 0.0, a, b, c, &t, nullptr, nullptr), 1);
    EXPECT_DOUBLE_EQ(t, -1.0);
    EXPECT_EQ(RaySegTriangle(P(0.2, 0.2, 1), P(0, 0, 1), 5.0, a, b, c, nullptr, nullptr, nullptr), 0);
    // Exactly on an edge, from either side.
    EXPECT_EQ(RaySegTriangle(P(0.5, 0, -1), P(0, 0, 1), 2.0, a, b, c, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(RaySegTriangle(P(0.5, 0, 1), P(0, 0, -1), 2.0, a, b, c, nullptr, nullptr, nullptr), 1);
    // Parallel to the plane.
    EXPECT_EQ(RaySegTriangle(P(-1, 0.2, 0), P(1, 0, 0), 0.0, a, b, c, nullptr, nullptr, nullptr), 0);

    Random rng(5);
    int hits = 0;
    for (int i = 0; i < 20000; ++i) {
        Tri tri = rng.Triangle(0, 1);
        const qxpos p = rng.Point(0, 1), q = rng.Point(0, 1);
        const qxpos n = Cross(Sub(tri.v[1], tri.v[0]), Sub(tri.v[2], tri.v[0]));
        const qxpos dir = Sub(q, p);
        // Keep clear of the near-parallel rejection, which is part of the contract.
        if (std::fabs(Dot(n, dir)) <= 0.01) continue;
        double s = 0;
        const bool expected = SegmentHitsTriangle(p, q, tri, &s);
        hits += expected;
        double got = -1;
        ASSERT_EQ(RaySegTriangle(p, dir, 1.0, tri.v[0], tri.v[1], tri.v[2], &got, nullptr, nullptr),
                  expected ? 1 : 0)
            << "segment " << i;
        if (expected) {
            ASSERT_NEAR(got, s, 1e-9);
        }
    }
    EXPECT_GT(hits, 500);
}

// A triangle or segment with a coordinate that is not a finite number has no place to be hit
// at: every comparison with a non-number fails, which must not read as a hit at t = NaN.
TEST(RaySegTriangle, NonFiniteInputIsNoHit) {
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    struct Case {
        qxpos origin, dir, a, b, c;
    };
    const qxpos a = P(0, 0, 0), b = P(1, 0, 0), c = P(0, 1, 0);
    const Case cases[] = {
        {P(0.2, 0.2, -1), P(0, 0, 2), P(nan, 0, 0), b, c},  {P(0.2, 0.2, -1), P(0, 0, 2), a, P(1, inf, 0), c},
        {P(0.2, 0.2, -1), P(0, 0, 2), a, b, P(0, 1, -inf)}, {P(nan, 0.2, -1), P(0, 0, 2), a, b, c},
        {P(0.2, 0.2, -1), P(0, nan, 2), a, b, c},           {P(0.2, 0.2, -inf), P(0, 0, 2), a, b, c},
    };
    for (const Case& k : cases) {
        for (const double limit : {1.0, 0.0}) {
            double t = 7;
            EXPECT_EQ(RaySegTriangle(k.origin, k.dir, limit, k.a, k.b, k.c, &t, nullptr, nullptr), 0)
                << (&k - cases) << " " << limit;
            EXPECT_EQ(t, 7);
        }
    }
}

TEST(ClosestPointOnTriangle, NeverFartherThanAnySampledPoint) {
    Random rng(9);
    for (int i = 0; i < 500; ++i) {
        Tri t = rng.Triangle(0, 1);
        const qxpos p = rng.Point(-1, 2);
        const qxpos c = ClosestPointOnTriangle(p, t.v[0], t.v[1], t.v[2]);
        const double d = std::sqrt(Dot(Sub(p, c), Sub(p, c)));
        // c lies on the triangle: its distance to the plane is zero and it is inside.
        const qxpos n = Cross(Sub(t.v[1], t.v[0]), Sub(t.v[2], t.v[0]));
        ASSERT_NEAR(Dot(n, Sub(c, t.v[0])) / std::sqrt(Dot(n, n)), 0.0, 1e-9);
        double best = 1e300;
        for (int a = 0; a <= 40; ++a) {
            for (int b = 0; a + b <= 40; ++b) {
                const qxpos s =
                    Add(t.v[0], Add(Mul(Sub(t.v[1], t.v[0]), a / 40.0), Mul(Sub(t.v[2], t.v[0]), b / 40.0)));
                best = std::min(best, std::sqrt(Dot(Sub(p, s), Sub(p, s))));
            }
        }
        ASSERT_LE(d, best + 1e-9) << "point " << i;
    }
}

// Zero-area triangles (two corners at one point, three on a line, all at one point) are their edges:
// the closest point is the nearest point of the three segments, never a non-number.
struct DegenerateCase {
    const char* name;
    qxpos a, b, c;
};

class ClosestPointOnDegenerate : public ::testing::TestWithParam<DegenerateCase> {};

TEST_P(ClosestPointOnDegenerate, IsTheNearestPointOfTheEdges) {
    const DegenerateCase& k = GetParam();
    Random rng(21);
    for (int i = 0; i < 200; ++i) {
        const qxpos p = rng.Point(-2, 3);
        const qxpos c = ClosestPointOnTriangle(p, k.a, k.b, k.c);
        ASSERT_TRUE(std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z)) << "point " << i;
        auto edge = [&p](const qxpos& q0, const qxpos& q1) {
            const qxpos d = Sub(q1, q0);
            return Dot(d, d) > 0.0 ? PointSegmentDistance(p, q0, q1) : std::sqrt(Dot(Sub(p, q0), Sub(p, q0)));
        };
        const double expected = std::min({edge(k.a, k.b), edge(k.b, k.c), edge(k.c, k.a)});
        ASSERT_NEAR(std::sqrt(Dot(Sub(p, c), Sub(p, c))), expected, 1e-9) << "point " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ClosestPointOnDegenerate,
    ::testing::Values(DegenerateCase{"firstTwoMeet", P(0, 0, 0), P(0, 0, 0), P(1, 1, 0)},
                      DegenerateCase{"lastTwoMeet", P(0, 0, 0), P(1, 1, 0), P(1, 1, 0)},
                      DegenerateCase{"firstAndLastMeet", P(1, 0, 1), P(0, 1, 0), P(1, 0, 1)},
                      DegenerateCase{"onALine", P(0, 0, 0), P(2, 0, 0), P(1, 0, 0)},
                      DegenerateCase{"onePoint", P(1, 1, 1), P(1, 1, 1), P(1, 1, 1)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SlColSphereXFacetList, SphereTouchingAZeroAreaTriangleHitsIt) {
    qxpos v[3] = {P(0, 0, 0), P(0, 0, 0), P(2, 0, 0)};
    tagfacetlist tri{};
    tri.count = 3;
    tri.vtx = v;
    SLg3sphere sphere{};
    sphere.x = 1.0;
    sphere.y = 0.5;
    sphere.z = 0.0;
    sphere.r = 1.0f;
    EXPECT_EQ(slColSphereXFacetList(&sphere, &tri), 1);
    sphere.y = 1.5;
    EXPECT_EQ(slColSphereXFacetList(&sphere, &tri), 0);
}

TEST(PointInTriangle3D, BoundaryCountsAsInside) {
    const qxpos a = P(0, 0, 1), b = P(2, 0, 1), c = P(0, 2, 1);
    EXPECT_EQ(PointInTriangle3D(a, b, c, P(0.5, 0.5, 1)), 1);
    EXPECT_EQ(PointInTriangle3D(a, b, c, P(1, 0, 1)), 1); // on an edge
    EXPECT_EQ(PointInTriangle3D(a, b, c, P(0, 2, 1)), 1); // at a vertex
    EXPECT_EQ(PointInTriangle3D(a, b, c, P(1.5, 1.5, 1)), 0);
    EXPECT_EQ(PointInTriangle3D(a, b, c, P(-0.1, 0.5, 1)), 0);
}

TEST(SlColCapsuleXTriangle, EdgeAndPlaneContacts) {
    qxpos v0 = P(0, 0, 0), v1 = P(2, 0, 0), v2 = P(0, 2, 0);
    SLg3plane plane{0, 0, 1, 0, 1, 1};
    struct Case {
        const char* name;
        qxpos p0, p1;
        float r;
        long expected;
    };
    const Case cases[] = {
        {"above the face within r", P(0.3, 0.3, 0.05), P(0.6, 0.3, 0.05), 0.1f, 1},
        {"above the face beyond r", P(0.3, 0.3, 0.2), P(0.6, 0.3, 0.2), 0.1f, 0},
        {"beside an edge within r", P(1, -0.05, 0), P(1, -0.05, 0.5), 0.1f, 1},
        {"beside an edge beyond r", P(1, -0.2, 0), P(1, -0.2, 0.5), 0.1f, 0},
        {"across an edge, outside the face", P(3, -1, 0.05), P(-1, -1, 0.05), 0.1f, 0},
        {"one end over the face", P(0.5, 0.5, 0.08), P(5, 5, 3), 0.1f, 1},
    };
    for (const Case& c : cases) {
        SLg3capsule cap{c.p0.x, c.p0.y, c.p0.z, c.p1.x, c.p1.y, c.p1.z, c.r};
        EXPECT_EQ(slColCapsuleXTriangle(&cap, &v0, &v1, &v2, &plane), c.expected) << c.name;
    }
    SLg3capsule cap{1, -0.05, 0, 1, -0.05, 0.5, 0.1f};
    qxpos points[2];
    double sq = -1;
    EXPECT_EQ(slColCapsuleXTriangle_Debug(&cap, &v0, &v1, &v2, &plane, points, &sq), 1);
    EXPECT_NEAR(sq, 0.0025, 1e-12);
    EXPECT_NEAR(points[1].x, 1.0, 1e-12);
    EXPECT_NEAR(points[1].y, 0.0, 1e-12);
    EXPECT_EQ(slColCapsuleXTriangle(nullptr, &v0, &v1, &v2, &plane), -601);
    EXPECT_EQ(slColCapsuleXTriangle(&cap, &v0, &v1, &v2, nullptr), -601);
}

// Reference for the 2-D test: the segment meets the closed triangle in the XY plane.
bool Segment2DHitsTriangle(const qxpos& p, const qxpos& q, const Tri& t) {
    auto inside = [&](const qxpos& x) {
        const double d0 = Orient2(t.v[0].x, t.v[0].y, t.v[1].x, t.v[1].y, x.x, x.y);
        const double d1 = Orient2(t.v[1].x, t.v[1].y, t.v[2].x, t.v[2].y, x.x, x.y);
        const double d2 = Orient2(t.v[2].x, t.v[2].y, t.v[0].x, t.v[0].y, x.x, x.y);
        return (d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0);
    };
    if (inside(p) || inside(q)) return true;
    for (int i = 0; i < 3; ++i) {
        const qxpos& a = t.v[i];
        const qxpos& b = t.v[(i + 1) % 3];
        const double o1 = Orient2(p.x, p.y, q.x, q.y, a.x, a.y);
        const double o2 = Orient2(p.x, p.y, q.x, q.y, b.x, b.y);
        const double o3 = Orient2(a.x, a.y, b.x, b.y, p.x, p.y);
        const double o4 = Orient2(a.x, a.y, b.x, b.y, q.x, q.y);
        if (((o1 > 0) != (o2 > 0)) && ((o3 > 0) != (o4 > 0))) return true;
    }
    return false;
}

TEST(SlCollision2DTriXSeg, AgreesWithReferenceOnRandomSegments) {
    Random rng(13);
    int hits = 0;
    for (int i = 0; i < 20000; ++i) {
        Tri t = rng.Triangle(0, 1);
        qxpos p = rng.Point(0, 1), q = rng.Point(0, 1);
        for (qxpos* x : {&t.v[0], &t.v[1], &t.v[2], &p, &q})
            x->z = 0;
        const bool expected = Segment2DHitsTriangle(p, q, t);
        hits += expected;
        ASSERT_EQ(slCollision2DTriXSeg(&p, &q, &t.v[0], &t.v[1], &t.v[2]), expected ? 1 : 0)
            << "segment " << i;
    }
    EXPECT_GT(hits, 2000);
    EXPECT_LT(hits, 18000);
}

TEST(SlCollision2DTriXSeg, Cases) {
    qxpos a = P(0, 0, 0), b = P(4, 0, 0), c = P(0, 4, 0);
    struct Case {
        const char* name;
        qxpos p, q;
        int expected;
    };
    const Case cases[] = {
        {"wholly inside", P(0.5, 0.5, 0), P(1, 1.2, 0), 1},
        {"crossing two edges", P(-1, 1, 0), P(5, 1, 0), 1},
        {"one end inside", P(1, 1, 0), P(10, 10, 0), 1},
        {"outside beyond the hypotenuse", P(3, 3, 0), P(5, 1.5, 0), 0},
        {"height above the plane is ignored", P(0.5, 0.5, 7), P(1, 1, -3), 1},
    };
    for (const Case& k : cases) {
        qxpos p = k.p, q = k.q;
        EXPECT_EQ(slCollision2DTriXSeg(&p, &q, &a, &b, &c), k.expected) << k.name;
    }
    // A triangle standing in the XZ plane is compared in XZ.
    qxpos s0 = P(0, 0, 0), s1 = P(4, 0, 0), s2 = P(0, 0, 4);
    qxpos p = P(1, 5, 1), q = P(1.5, -5, 1);
    EXPECT_EQ(slCollision2DTriXSeg(&p, &q, &s0, &s1, &s2), 1);
}

} // namespace
