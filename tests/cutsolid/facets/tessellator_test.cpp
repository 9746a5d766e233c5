#include "cutsolid/sltessellate.h"

#include "cutsolid/slgeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace {

struct Pt {
    double x, y;
};
using Poly = std::vector<Pt>;
using Triangles = std::vector<std::array<int, 4>>; // three ids and the degenerate flag

Triangles Collect(const SLtesstri* list) {
    Triangles out;
    for (const SLtesstri* t = list; t; t = t->next) {
        out.push_back({t->id[0], t->id[1], t->id[2], t->degenerate});
    }
    return out;
}

double SignedArea(const Poly& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Pt& u = p[i];
        const Pt& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a / 2;
}

double TriArea(const std::vector<Pt>& pts, const std::array<int, 4>& t) {
    const Pt& a = pts[t[0]];
    const Pt& b = pts[t[1]];
    const Pt& c = pts[t[2]];
    return ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
}

bool InsidePolygon(const Poly& p, double x, double y) {
    bool in = false;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        if ((p[i].y > y) != (p[j].y > y) &&
            x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x) {
            in = !in;
        }
    }
    return in;
}

Pt Centroid(const std::vector<Pt>& pts, const std::array<int, 4>& t) {
    return {(pts[t[0]].x + pts[t[1]].x + pts[t[2]].x) / 3, (pts[t[0]].y + pts[t[1]].y + pts[t[2]].y) / 3};
}

// Triangulates one simple polygon; returns the result code.
long TessellateSimple(const Poly& poly, long orientation, Triangles& out) {
    SLtesssp* tess = slCreateTessSP();
    EXPECT_NE(tess, nullptr);
    EXPECT_EQ(slTessSPBeginPolygon(tess, orientation), 0);
    for (const Pt& p : poly)
        EXPECT_EQ(slTessSPVertex(tess, p.x, p.y), 0);
    const long rc = slTessSPEndPolygon(tess, nullptr);
    out = Collect(tess->triangles);
    slDestroyTessSP(tess);
    return rc;
}

// One contour of a nested polygon: its points, orientation code and nesting depth (1 = top).
struct Contour {
    Poly points;
    int code;
    int depth;
};

// Begins and ends contours so that each contour encloses the following deeper ones.
int TessellateNested(const std::vector<Contour>& contours, int property, Triangles& out,
                     std::vector<Pt>* all = nullptr) {
    SLtess* tess = slCreateTess();
    EXPECT_NE(tess, nullptr);
    EXPECT_EQ(slSetTessProperty(tess, property), 0);
    EXPECT_EQ(slTessBeginPolygon(tess), 0);
    int open = 0;
    for (const Contour& c : contours) {
        while (open >= c.depth) {
            EXPECT_EQ(slTessEndContour(tess), 0);
            --open;
        }
        EXPECT_EQ(slTessBeginContour(tess, c.code), 0);
        ++open;
        for (const Pt& p : c.points) {
            EXPECT_EQ(slTessVertex(tess, p.x, p.y), 0);
            if (all) all->push_back(p);
        }
    }
    while (open-- > 0)
        EXPECT_EQ(slTessEndContour(tess), 0);
    const int rc = slTessEndPolygon(tess, nullptr);
    out = Collect(tess->triangles);
    slDestroyTess(tess);
    return rc;
}

Poly Square(double x0, double y0, double size) {
    return {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
}

Poly Reversed(Poly p) {
    std::reverse(p.begin(), p.end());
    return p;
}

double TotalArea(const std::vector<Pt>& pts, const Triangles& tris) {
    double a = 0;
    for (const auto& t : tris)
        a += TriArea(pts, t);
    return a;
}

TEST(TessellatorSimple, UnitSquareGivesTheTwoExpectedTriangles) {
    Triangles tris;
    ASSERT_EQ(TessellateSimple(Square(0, 0, 1), 1, tris), 0);
    const Triangles expected = {{0, 1, 3, 0}, {3, 1, 2, 0}};
    EXPECT_EQ(tris, expected);
}

TEST(TessellatorSimple, SmallCases) {
    Triangles tris;
    // A triangle: the leftmost vertex, its next, its previous.
    ASSERT_EQ(TessellateSimple({{2, 0}, {3, 2}, {0, 1}}, 1, tris), 0);
    EXPECT_EQ(tris, (Triangles{{2, 0, 1, 0}}));
    // Collinear points: one degenerate triangle.
    ASSERT_EQ(TessellateSimple({{0, 0}, {1, 0}, {2, 0}}, 1, tris), 0);
    ASSERT_EQ(tris.size(), 1u);
    EXPECT_EQ(tris[0][3], 1);
    // Fewer than three vertices cannot be triangulated.
    EXPECT_EQ(TessellateSimple({{0, 0}, {1, 0}}, 1, tris), -1);
    EXPECT_TRUE(tris.empty());
    EXPECT_EQ(TessellateSimple({}, 1, tris), -1);
}

TEST(TessellatorSimple, OrientationIsFoundWhenNotGiven) {
    const Poly cw = Reversed({{0, 0}, {4, 0}, {5, 3}, {2, 5}, {-1, 3}});
    Triangles tris;
    ASSERT_EQ(TessellateSimple(cw, 4, tris), 0);
    ASSERT_EQ(tris.size(), 3u);
    for (const auto& t : tris)
        EXPECT_LT(TriArea(cw, t), 0) << "clockwise triangles expected";
    EXPECT_NEAR(TotalArea(cw, tris), SignedArea(cw), 1e-12);

    const Poly ccw = Reversed(cw);
    ASSERT_EQ(TessellateSimple(ccw, 0, tris), 0);
    for (const auto& t : tris)
        EXPECT_GT(TriArea(ccw, t), 0);
}

TEST(TessellatorSimple, StraightLeftmostVertexSplitsTowardsTheRight) {
    // The leftmost vertex (0, 0) lies between (1e-6, 1) and (1e-6, -1).
    const Poly poly = {{0, 0}, {1e-6, -1}, {3, -1}, {3, 1}, {1e-6, 1}};
    Triangles tris;
    ASSERT_EQ(TessellateSimple(poly, 1, tris), 0);
    ASSERT_EQ(tris.size(), 3u);
    EXPECT_NEAR(TotalArea(poly, tris), SignedArea(poly), 1e-9);
    // The split along (0, 0)-(3, -1) makes that diagonal an edge of two triangles.
    int withDiagonal = 0;
    for (const auto& t : tris) {
        const bool has0 = t[0] == 0 || t[1] == 0 || t[2] == 0;
        const bool has2 = t[0] == 2 || t[1] == 2 || t[2] == 2;
        withDiagonal += has0 && has2;
    }
    EXPECT_EQ(withDiagonal, 2);
}

TEST(TessellatorSimple, ToleranceAndMarginAreRestored) {
    ASSERT_EQ(slG2SetTolerance(0.003), 0);
    slSetMarginMinMaxD(0.25);
    SLtesssp* tess = slCreateTessSP();
    ASSERT_EQ(slSetTessSPTolerance(tess, 0.01), 0);
    ASSERT_EQ(slTessSPBeginPolygon(tess, 1), 0);
    EXPECT_DOUBLE_EQ(slG2GetTolerance(), 0.01);
    EXPECT_DOUBLE_EQ(slGetMarginMinMaxD(), 1.0);
    slTessSPVertex(tess, 0, 0);
    slTessSPVertex(tess, 1, 0);
    EXPECT_EQ(slTessSPEndPolygon(tess, nullptr), -1); // two vertices: a failure
    EXPECT_DOUBLE_EQ(slG2GetTolerance(), 0.003);
    EXPECT_DOUBLE_EQ(slGetMarginMinMaxD(), 0.25);
    slDestroyTessSP(tess);

    Triangles tris;
    ASSERT_EQ(TessellateSimple(Square(0, 0, 1), 1, tris), 0);
    EXPECT_DOUBLE_EQ(slG2GetTolerance(), 0.003);
    EXPECT_DOUBLE_EQ(slGetMarginMinMaxD(), 0.25);
    slG2SetTolerance(0.0001);
    slSetMarginMinMaxD(0);
}

TEST(TessellatorSimple, AccessorsRejectNull) {
    double v = 0;
    EXPECT_EQ(slSetTessSPTolerance(nullptr, 1), -1);
    EXPECT_EQ(slGetTessSPThreshold(nullptr, &v), -1);
    SLtesssp* tess = slCreateTessSP();
    EXPECT_EQ(slGetTessSPTolerance(tess, nullptr), -1);
    EXPECT_EQ(slGetTessSPTolerance(tess, &v), 0);
    EXPECT_DOUBLE_EQ(v, 0.0001);
    EXPECT_EQ(slGetTessSPThreshold(tess, &v), 0);
    EXPECT_DOUBLE_EQ(v, 1e-8);
    EXPECT_EQ(slTessSPVertex(nullptr, 0, 0), -1);
    EXPECT_EQ(slTessSPEndPolygon(nullptr, nullptr), -1);
    EXPECT_EQ(slDestroyTessSP(tess), nullptr);
    EXPECT_EQ(slDestroyTessSP(nullptr), nullptr);
}

// A random star-shaped polygon around the origin: simple, usually concave.
Poly RandomStar(std::mt19937& gen, int n) {
    std::uniform_real_distribution<double> radius(0.3, 1.0);
    std::uniform_real_distribution<double> jitter(0.0, 1.0);
    std::vector<double> angles;
    for (int i = 0; i < n; ++i)
        angles.push_back((i + 0.9 * jitter(gen)) * 2 * M_PI / n);
    Poly p;
    for (double a : angles) {
        const double r = radius(gen);
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

// Every triangle keeps the polygon's orientation, lies inside it, and the areas add up.
void ExpectValidTriangulation(const Poly& poly, const Triangles& tris, double orientationSign) {
    ASSERT_EQ(tris.size(), poly.size() - 2);
    for (const auto& t : tris) {
        ASSERT_GT(orientationSign * TriArea(poly, t), 0);
        const Pt c = Centroid(poly, t);
        ASSERT_TRUE(InsidePolygon(poly, c.x, c.y));
    }
    EXPECT_NEAR(TotalArea(poly, tris), SignedArea(poly), 1e-9);
}

TEST(TessellatorSimple, RandomStarPolygonsTriangulateExactly) {
    std::mt19937 gen(21);
    for (int i = 0; i < 300; ++i) {
        const int n = 3 + i % 40;
        Poly poly = RandomStar(gen, n);
        Triangles tris;
        ASSERT_EQ(TessellateSimple(poly, 1, tris), 0) << "polygon " << i;
        ExpectValidTriangulation(poly, tris, 1.0);
        const Poly cw = Reversed(poly);
        ASSERT_EQ(TessellateSimple(cw, 3, tris), 0) << "polygon " << i << " clockwise";
        ExpectValidTriangulation(cw, tris, -1.0);
    }
}

TEST(TessellatorNested, SquareWithHole) {
    const std::vector<Contour> contours = {{Square(0, 0, 10), 1, 1}, {Reversed(Square(3, 3, 4)), 2, 2}};
    std::vector<Pt> pts;
    Triangles tris;
    ASSERT_EQ(TessellateNested(contours, 1, tris, &pts), 0);
    ASSERT_EQ(tris.size(), 8u);
    for (const auto& t : tris) {
        EXPECT_GT(TriArea(pts, t), 0);
        const Pt c = Centroid(pts, t);
        EXPECT_FALSE(c.x > 3 && c.x < 7 && c.y > 3 && c.y < 7) << "a triangle covers the hole";
    }
    EXPECT_NEAR(TotalArea(pts, tris), 100 - 16, 1e-9);

    // Filling every contour also fills the hole.
    ASSERT_EQ(TessellateNested(contours, 2, tris), 0);
    EXPECT_EQ(tris.size(), 10u);
    EXPECT_NEAR(TotalArea(pts, tris), 100, 1e-9);
}

TEST(TessellatorNested, AutomaticOrientationMatchesTrueCodes) {
    const Poly outer = Square(0, 0, 10);
    const Poly hole = Reversed(Square(2, 4, 3));
    Triangles expected, tris;
    ASSERT_EQ(TessellateNested({{outer, 1, 1}, {hole, 2, 2}}, 1, expected), 0);
    ASSERT_EQ(TessellateNested({{outer, 0, 1}, {hole, 0, 2}}, 1, tris), 0);
    EXPECT_EQ(tris, expected);
    // The same contours given in the other direction, with their true codes or automatic.
    Triangles reversedTrue, reversedAuto;
    ASSERT_EQ(TessellateNested({{Reversed(outer), 2, 1}, {Reversed(hole), 1, 2}}, 1, reversedTrue), 0);
    ASSERT_EQ(TessellateNested({{Reversed(outer), 7, 1}, {Reversed(hole), 0, 2}}, 1, reversedAuto), 0);
    EXPECT_EQ(reversedAuto, reversedTrue);
    std::vector<Pt> pts(Reversed(outer));
    for (const Pt& p : Reversed(hole))
        pts.push_back(p);
    EXPECT_NEAR(TotalArea(pts, reversedAuto), 100 - 9, 1e-9);
}

TEST(TessellatorNested, EvenOddNesting) {
    std::vector<Pt> pts;
    Triangles tris;
    // A lone contour at depth 2 is a hole without an outer boundary around it being filled...
    ASSERT_EQ(TessellateNested({{Square(0, 0, 10), 1, 1}, {Square(2, 2, 6), 1, 2}}, 1, tris, &pts), 0);
    EXPECT_NEAR(TotalArea(pts, tris), 100 - 36, 1e-9);
    // ... and one at depth 3 is an island, filled again.
    pts.clear();
    ASSERT_EQ(TessellateNested({{Square(0, 0, 10), 1, 1}, {Square(2, 2, 6), 1, 2}, {Square(4, 4, 2), 1, 3}},
                               1, tris, &pts),
              0);
    EXPECT_NEAR(TotalArea(pts, tris), 100 - 36 + 4, 1e-9);
    EXPECT_EQ(tris.size(), 8u + 2u);
}

TEST(TessellatorNested, ChildrenAreVisitedFirstThenLastToSecond) {
    // Three separate triangles begun c1, c2, c3; each region's triangles go in front of the list,
    // so the list shows the regions in the reverse of the walk order c1, c3, c2.
    const std::vector<Contour> contours = {{{{0, 0}, {1, 0}, {0, 1}}, 1, 1},
                                           {{{5, 0}, {6, 0}, {5, 1}}, 1, 1},
                                           {{{10, 0}, {11, 0}, {10, 1}}, 1, 1}};
    Triangles tris;
    ASSERT_EQ(TessellateNested(contours, 1, tris), 0);
    ASSERT_EQ(tris.size(), 3u);
    EXPECT_EQ(tris[0][0] / 3, 1); // c2
    EXPECT_EQ(tris[1][0] / 3, 2); // c3
    EXPECT_EQ(tris[2][0] / 3, 0); // c1
}

TEST(TessellatorNested, CallOrderErrorsAndRestoredState) {
    slG2SetTolerance(0.002);
    slSetMarginMinMaxD(0.5);
    SLtess* tess = slCreateTess();
    EXPECT_EQ(slTessVertex(tess, 0, 0), -1); // no contour open
    EXPECT_EQ(slSetTessProperty(tess, 3), -1);
    ASSERT_EQ(slTessBeginPolygon(tess), 0);
    EXPECT_EQ(slTessVertex(tess, 0, 0), -1);
    ASSERT_EQ(slTessBeginContour(tess, 1), 0);
    for (const Pt& p : Square(0, 0, 1))
        ASSERT_EQ(slTessVertex(tess, p.x, p.y), 0);
    EXPECT_EQ(slTessEndPolygon(tess, nullptr), -1); // the contour is still open
    EXPECT_DOUBLE_EQ(slG2GetTolerance(), 0.002);
    EXPECT_DOUBLE_EQ(slGetMarginMinMaxD(), 0.5);
    EXPECT_EQ(slTessEndContour(tess), -1); // the polygon is over
    // A new polygon on the same object works and continues the ids.
    ASSERT_EQ(slTessBeginPolygon(tess), 0);
    ASSERT_EQ(slTessBeginContour(tess, 1), 0);
    for (const Pt& p : Square(0, 0, 1))
        ASSERT_EQ(slTessVertex(tess, p.x, p.y), 0);
    ASSERT_EQ(slTessEndContour(tess), 0);
    ASSERT_EQ(slTessEndPolygon(tess, nullptr), 0);
    const Triangles tris = Collect(tess->triangles);
    ASSERT_EQ(tris.size(), 2u);
    EXPECT_GE(std::min({tris[0][0], tris[0][1], tris[0][2]}), 4);
    EXPECT_EQ(slDestroyTess(tess), nullptr);
    slG2SetTolerance(0.0001);
    slSetMarginMinMaxD(0);
}

Poly Rect(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// Area agreement of both tessellators on polygons without holes, and of the nested one with the
// exact (shoelace) area where holes are involved.
TEST(Tessellators, AgreeOnArea) {
    const Poly comb = {{0, 0}, {10, 0}, {10, 6}, {8, 6}, {8, 2}, {6, 2},
                       {6, 6}, {4, 6},  {4, 2},  {2, 2}, {2, 6}, {0, 6}};
    const Poly arrow = {{0, 0}, {6, 3}, {0, 6}, {2, 3}};
    const Poly hexagon = {{2, 0}, {4, 0}, {5, 2}, {4, 4}, {2, 4}, {1, 2}};
    const Poly spiral = {{0, 0}, {6, 0}, {6, 6}, {1, 6}, {1, 2}, {4, 2}, {4, 4},
                         {3, 4}, {3, 3}, {2, 3}, {2, 5}, {5, 5}, {5, 1}, {0, 1}};
    struct Case {
        const char* name;
        std::vector<Contour> contours; // the first is the outer boundary
    };
    const std::vector<Case> cases = {
        {"convex hexagon", {{hexagon, 1, 1}}},
        {"comb", {{comb, 1, 1}}},
        {"arrow, orientation found", {{arrow, 0, 1}}},
        {"spiral", {{spiral, 1, 1}}},
        {"clockwise comb", {{Reversed(comb), 2, 1}}},
        {"square with two holes",
         {{Square(0, 0, 10), 1, 1}, {Reversed(Square(1, 1, 2)), 2, 2}, {Reversed(Square(6, 5, 3)), 2, 2}}},
        {"comb with a hole in its back", {{comb, 1, 1}, {Reversed(Rect(1, 0.5, 9, 1.5)), 0, 2}}},
        {"hexagon with a triangular hole", {{hexagon, 1, 1}, {{{2.5, 1}, {3, 3}, {3.5, 1}}, 2, 2}}},
    };
    for (const Case& c : cases) {
        // Area of the filled region: outer boundary minus holes, whatever direction they are given in.
        double expected = std::fabs(SignedArea(c.contours[0].points));
        for (size_t i = 1; i < c.contours.size(); ++i)
            expected -= std::fabs(SignedArea(c.contours[i].points));
        std::vector<Pt> pts;
        Triangles nested;
        ASSERT_EQ(TessellateNested(c.contours, 1, nested, &pts), 0) << c.name;
        EXPECT_NEAR(TotalArea(pts, nested), expected, 1e-9) << c.name;
        if (c.contours.size() == 1) {
            Triangles simple;
            const Poly& poly = c.contours[0].points;
            ASSERT_EQ(TessellateSimple(poly, c.contours[0].code, simple), 0) << c.name;
            EXPECT_NEAR(std::fabs(TotalArea(poly, simple)), expected, 1e-9) << c.name;
        }
    }
}

TEST(TessellatorNested, RandomHolesInStarPolygons) {
    std::mt19937 gen(5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 100; ++i) {
        const Poly outer = RandomStar(gen, 8 + i % 20);
        std::vector<Contour> contours = {{outer, i % 2 ? 1 : 0, 1}};
        // Small squares on a grid, kept where they lie wholly inside the outer boundary.
        double holeArea = 0;
        for (int gx = -3; gx <= 3; ++gx) {
            for (int gy = -3; gy <= 3; ++gy) {
                if (unit(gen) < 0.5) continue;
                const Poly sq = Square(gx * 0.1 - 0.03, gy * 0.1 - 0.03, 0.05 + 0.01 * unit(gen));
                // Wholly inside: its corners inside, and no outer vertex within it (or close to it).
                bool inside = true;
                for (const Pt& p : sq)
                    inside = inside && InsidePolygon(outer, p.x, p.y);
                for (const Pt& p : outer) {
                    inside = inside && !(p.x > sq[0].x - 0.01 && p.x < sq[2].x + 0.01 &&
                                         p.y > sq[0].y - 0.01 && p.y < sq[2].y + 0.01);
                }
                if (!inside) continue;
                contours.push_back({i % 3 ? Reversed(sq) : sq, 0, 2});
                holeArea += std::fabs(SignedArea(sq));
            }
        }
        std::vector<Pt> pts;
        Triangles tris;
        ASSERT_EQ(TessellateNested(contours, 1, tris, &pts), 0) << "polygon " << i;
        ASSERT_EQ(tris.size(), pts.size() - 2 + 2 * (contours.size() - 1)) << "polygon " << i;
        for (const auto& t : tris)
            ASSERT_GT(TriArea(pts, t), 0) << "polygon " << i;
        EXPECT_NEAR(TotalArea(pts, tris), SignedArea(outer) - holeArea, 1e-9) << "polygon " << i;
    }
}

} // namespace

namespace {

// Self-intersecting and degenerate outlines: any result, but no crash, no hang and never more
// than n - 2 triangles per ring.
TEST(Tessellators, InvalidOutlinesEndSafely) {
    std::mt19937 gen(99);
    std::uniform_real_distribution<double> u(0, 10);
    std::uniform_int_distribution<int> small(0, 3);
    for (int i = 0; i < 300; ++i) {
        Poly poly;
        const int n = 3 + i % 15;
        for (int k = 0; k < n; ++k) {
            // Coarse coordinates give repeated and collinear points as well.
            poly.push_back(small(gen) == 0 ? Pt{std::round(u(gen)), std::round(u(gen))} : Pt{u(gen), u(gen)});
        }
        Triangles tris;
        const long rc = TessellateSimple(poly, i % 3, tris);
        EXPECT_TRUE(rc == 0 || rc == -1) << rc;
        EXPECT_LE(tris.size(), poly.size() - 2);

        std::vector<Contour> contours = {{poly, i % 3, 1}};
        Poly inner;
        for (int k = 0; k < 4; ++k)
            inner.push_back({u(gen), u(gen)});
        contours.push_back({inner, 0, 2});
        const int nested = TessellateNested(contours, 1 + i % 2, tris);
        EXPECT_TRUE(nested == 0 || nested == -1) << nested;
    }
}

} // namespace
