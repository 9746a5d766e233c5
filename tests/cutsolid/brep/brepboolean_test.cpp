// Booleans of small solids whose result volumes follow from plain geometry, and the failures that must
// leave both solids as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "brepfixtures.h"
#include "cutsolid/slbrep.h"
#include "tests/cutsolid/collision/alloc_failure.h"

namespace {

using breptest::Mesh;
using breptest::Solid;

double Volume(const tagBreps* b) {
    double v = 0;
    for (int32_t k = 0; k < b->fcnt; ++k) {
        const tagBrepFacets& f = b->ftbl[k];
        const qxpos a = b->vtbl[f.vrtx[0]].pos, c = b->vtbl[f.vrtx[1]].pos, d = b->vtbl[f.vrtx[2]].pos;
        v += breptest::Dot(a, breptest::Cross(c, d)) / 6.0;
    }
    return v;
}

void MakeBox(tagBreps* b, qxpos lo, qxpos hi) {
    Mesh m;
    breptest::AddBox(m, lo, hi);
    ASSERT_EQ(slCnvFacetToBrep(b, m), 0);
}

// An n-sided prism about the axis through (cx, cy) parallel to z, from z0 to z1; its corners start at
// angle `phase` (radians).
void MakePrism(tagBreps* b, double cx, double cy, double r, double z0, double z1, int n, double phase,
               long colour = 3) {
    Mesh m;
    std::vector<qxpos> lo, hi;
    for (int i = 0; i < n; ++i) {
        const double a = phase + 2 * M_PI * i / n;
        lo.push_back({cx + r * std::cos(a), cy + r * std::sin(a), z0});
        hi.push_back({cx + r * std::cos(a), cy + r * std::sin(a), z1});
    }
    for (int i = 1; i + 1 < n; ++i) {
        breptest::AddTriangle(m, lo[0], lo[i + 1], lo[i], colour);
        breptest::AddTriangle(m, hi[0], hi[i], hi[i + 1], colour);
    }
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        breptest::AddTriangle(m, lo[i], lo[j], hi[j], colour);
        breptest::AddTriangle(m, lo[i], hi[j], hi[i], colour);
    }
    ASSERT_EQ(slCnvFacetToBrep(b, m), 0);
}

double PrismArea(double r, int n) {
    return n * 0.5 * r * r * std::sin(2 * M_PI / n);
}

// The records in use of a solid, to tell that an operation left it as it was.
struct Snapshot {
    explicit Snapshot(const tagBreps* b)
        : f(b->ftbl, b->ftbl + b->fcnt), w(b->wtbl, b->wtbl + b->wcnt), v(b->vtbl, b->vtbl + b->vcnt) {}
    bool Same(const tagBreps* b) const {
        return b->fcnt == static_cast<int32_t>(f.size()) && b->wcnt == static_cast<int32_t>(w.size()) &&
               b->vcnt == static_cast<int32_t>(v.size()) &&
               std::memcmp(f.data(), b->ftbl, f.size() * sizeof(tagBrepFacets)) == 0 &&
               std::memcmp(w.data(), b->wtbl, w.size() * sizeof(tagBrepWels)) == 0 &&
               std::memcmp(v.data(), b->vtbl, v.size() * sizeof(tagBrepVrtxs)) == 0;
    }
    std::vector<tagBrepFacets> f;
    std::vector<tagBrepWels> w;
    std::vector<tagBrepVrtxs> v;
};

// A closed solid of the given genus: the topology check passes, every edge joins two facets running it in
// opposite directions and V - E + F = 2 - 2·genus.
void ExpectSound(const tagBreps* b, int genus = 0) {
    EXPECT_EQ(brCHECKtopology(b), nullptr);
    for (int32_t e = 0; e < b->wcnt; ++e) {
        const tagBrepWels& w = b->wtbl[e];
        ASSERT_NE(w.facet[0], w.facet[1]);
        for (int s = 0; s < 2; ++s) {
            const tagBrepFacets& f = b->ftbl[w.facet[s]];
            bool runs = false;
            for (int j = 0; j < 3; ++j)
                runs |= f.vrtx[j] == w.vrtx[s] && f.vrtx[(j + 1) % 3] == w.vrtx[1 - s] && f.wel[j] == e;
            EXPECT_TRUE(runs) << "edge " << e << " side " << s;
        }
    }
    EXPECT_EQ(b->vcnt - b->wcnt + b->fcnt, 2 - 2 * genus);
}

struct BoxCase {
    const char* name;
    long op;
    qxpos lo, hi;   // the second box; the first is [0, 10]^3
    double overlap; // volume of the common part
    int genus;
};

TEST(BrepBoolean, BoxWithBox) {
    const double corner = 6.7 * 5.5 * 5.6;   // [3.3, 10] x [2.1, 7.6] x [4.4, 10]
    const double through = 10.0 * 3.2 * 5.3; // [0, 10] x [3.1, 6.3] x [2.4, 7.7]
    const BoxCase cases[] = {
        {"corner union", 1, {3.3, 2.1, 4.4}, {12.7, 7.6, 13.9}, corner, 0},
        {"corner difference", 2, {3.3, 2.1, 4.4}, {12.7, 7.6, 13.9}, corner, 0},
        {"corner intersection", 3, {3.3, 2.1, 4.4}, {12.7, 7.6, 13.9}, corner, 0},
        {"through difference", 2, {-2.2, 3.1, 2.4}, {12.9, 6.3, 7.7}, through, 1},
        {"through union", 1, {-2.2, 3.1, 2.4}, {12.9, 6.3, 7.7}, through, 0},
        {"through intersection", 3, {-2.2, 3.1, 2.4}, {12.9, 6.3, 7.7}, through, 0},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        Solid a, b;
        MakeBox(a, {0, 0, 0}, {10, 10, 10});
        MakeBox(b, c.lo, c.hi);
        const Snapshot before(b);
        const double vb = (c.hi.x - c.lo.x) * (c.hi.y - c.lo.y) * (c.hi.z - c.lo.z);
        const double expect = c.op == 1 ? 1000 + vb - c.overlap : c.op == 2 ? 1000 - c.overlap : c.overlap;
        ASSERT_EQ(slBooleanBrep(a, b, c.op, nullptr), 1);
        ExpectSound(a, c.genus);
        EXPECT_NEAR(Volume(a), expect, 1e-9 * expect);
        EXPECT_TRUE(before.Same(b));
        for (int32_t k = 0; k < a->fcnt; ++k)
            EXPECT_EQ(a->ftbl[k].mark, 1);
    }
}

TEST(BrepBoolean, BoxMinusCylinderMesh) {
    struct Case {
        const char* name;
        double z0, z1;
        double depth; // of the hole in the box
        int genus;
    } cases[] = {{"through hole", -3.0, 14.0, 10.0, 1}, {"blind hole", 3.7, 12.0, 6.3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Solid a, b;
        MakeBox(a, {0, 0, 0}, {10, 10, 10});
        MakePrism(b, 5.13, 4.91, 2.5, c.z0, c.z1, 24, 0.07);
        ASSERT_EQ(slBooleanBrep(a, b, 2, nullptr), 1);
        ExpectSound(a, c.genus);
        const double expect = 1000 - PrismArea(2.5, 24) * c.depth;
        EXPECT_NEAR(Volume(a), expect, 1e-9 * expect);
    }
}

TEST(BrepBoolean, CylinderMeshUnionKeepsEachSolidsColour) {
    Solid a, b;
    MakeBox(a, {0, 0, 0}, {10, 10, 10});
    MakePrism(b, 5.13, 4.91, 2.5, 3.7, 12.0, 24, 0.07, 5);
    ASSERT_EQ(slBooleanBrep(a, b, 1, nullptr), 1);
    ExpectSound(a);
    EXPECT_NEAR(Volume(a), 1000 + PrismArea(2.5, 24) * 2.0, 1e-9 * 1000);
    // Each facet keeps its solid's colour and lies on that solid's surface: the box's on a face of the box,
    // the prism's on or inside its rim above the box.
    int colours[2] = {0, 0};
    for (int32_t k = 0; k < a->fcnt; ++k) {
        const tagBrepFacets& f = a->ftbl[k];
        const int colour = brFacetColor(f);
        ASSERT_TRUE(colour == 3 || colour == 5) << colour;
        ++colours[colour == 5];
        for (int j = 0; j < 3; ++j) {
            const qxpos p = a->vtbl[f.vrtx[j]].pos;
            if (colour == 3) {
                const double face = std::fmin(std::fmin(std::fmin(std::fabs(p.x), std::fabs(p.x - 10)),
                                                        std::fmin(std::fabs(p.y), std::fabs(p.y - 10))),
                                              std::fmin(std::fabs(p.z), std::fabs(p.z - 10)));
                EXPECT_LT(face, 1e-9) << "facet " << k;
            } else {
                EXPECT_LE(std::hypot(p.x - 5.13, p.y - 4.91), 2.5 + 1e-9) << "facet " << k;
                EXPECT_GE(p.z, 10 - 1e-9) << "facet " << k;
            }
        }
    }
    EXPECT_GT(colours[0], 12);
    EXPECT_GT(colours[1], 0);
}

TEST(BrepBoolean, BoxesApartTouchNothing) {
    Solid a, b;
    MakeBox(a, {0, 0, 0}, {10, 10, 10});
    MakeBox(b, {20, 0, 0}, {30, 10, 10});
    const Snapshot sa(a), sb(b);
    for (long op : {1L, 2L, 3L}) {
        EXPECT_EQ(slBooleanBrep(a, b, op, nullptr), 0);
        EXPECT_TRUE(sa.Same(a));
        EXPECT_TRUE(sb.Same(b));
    }
    EXPECT_EQ(a->sav_ftbl, nullptr); // nothing was even saved
}

TEST(BrepBoolean, NestedSolidsWithoutCrossing) {
    // No surface crosses the other, yet the result is not always the source: the outer solid for a union,
    // the inner one for an intersection, nothing or a cavity for a difference. The result code stays 0.
    enum Result { kSource, kEmpty, kOuter, kInner, kCavity };
    struct Case {
        const char* name;
        long op;
        bool sourceInside;
        Result result;
    } cases[] = {
        {"source inside, difference", 2, true, kEmpty},
        {"source inside, union", 1, true, kOuter},
        {"source inside, intersection", 3, true, kSource},
        {"destination inside, difference", 2, false, kCavity},
        {"destination inside, union", 1, false, kSource},
        {"destination inside, intersection", 3, false, kInner},
    };
    const double outer = 1000, inner = 4.8 * 6.5 * 3.5; // [0, 10]^3 and [2.3, 7.1] x [1.7, 8.2] x [3.1, 6.6]
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Solid a, b;
        const qxpos lo{2.3, 1.7, 3.1}, hi{7.1, 8.2, 6.6};
        MakeBox(a, c.sourceInside ? lo : qxpos{0, 0, 0}, c.sourceInside ? hi : qxpos{10, 10, 10});
        MakeBox(b, c.sourceInside ? qxpos{0, 0, 0} : lo, c.sourceInside ? qxpos{10, 10, 10} : hi);
        const Snapshot sa(a), sb(b);
        EXPECT_EQ(slBooleanBrep(a, b, c.op, nullptr), 0);
        EXPECT_TRUE(sb.Same(b));
        switch (c.result) {
        case kSource:
            EXPECT_TRUE(sa.Same(a));
            break;
        case kEmpty:
            EXPECT_EQ(a->fcnt, 0);
            EXPECT_EQ(a->vcnt, 0);
            break;
        case kOuter:
        case kInner:
            ExpectSound(a);
            EXPECT_NEAR(Volume(a), c.result == kOuter ? outer : inner, 1e-9);
            EXPECT_EQ(a->fcnt, b->fcnt);
            break;
        case kCavity:
            // Two closed shells, the inner one turned inside out: V - E + F = 2 + 2.
            ExpectSound(a, -1);
            EXPECT_NEAR(Volume(a), outer - inner, 1e-9);
            EXPECT_EQ(a->fcnt, 2 * b->fcnt);
            EXPECT_EQ(brPointInBrep({4, 4, 4}, a), 0);
            EXPECT_EQ(brPointInBrep({1, 1, 1}, a), 1);
            {
                // A later cut from the top opens the cavity: only its part above the cavity is new.
                Solid hole;
                MakeBox(hole, {4.1, 4.4, 5.2}, {5.3, 5.6, 12});
                ASSERT_EQ(slBooleanBrep(a, hole, 2, nullptr), 1);
                ExpectSound(a);
                EXPECT_NEAR(Volume(a), outer - inner - 1.2 * 1.2 * 3.4, 1e-9);
            }
            break;
        }
    }
}

TEST(BrepBoolean, FacesInOnePlaneAndTouchingSolids) {
    // Contacts that a plain crossing search cannot close are taken with the destination moved by a hair:
    // the volumes are those of the exact contact within that hair. A solid that only touches the source
    // takes nothing from it.
    struct Case {
        const char* name;
        long op;
        qxpos lo, hi;
        double result; // of [0, 10]^3 with the box
        int genus = 0;
    } cases[] = {
        {"coplanar top faces, union", 1, {2, 3, 5}, {7, 8, 10}, 1000},
        {"coplanar top faces, difference", 2, {2, 3, 5}, {7, 8, 10}, 875},
        {"coplanar top faces, intersection", 3, {2, 3, 5}, {7, 8, 10}, 125},
        {"pocket flush with a side, difference", 2, {5, 2, 3}, {10, 7, 8}, 875},
        {"pocket flush with a side, intersection", 3, {5, 2, 3}, {10, 7, 8}, 125},
        // Flush from inside with the faces at the low ends of the axes: a move along +x, +y or +z leaves
        // the pocket inside the box without any crossing.
        {"pocket flush with the -x side, difference", 2, {0, 2, 3}, {5, 7, 8}, 875},
        {"pocket flush with the -y side, difference", 2, {2, 0, 3}, {7, 5, 8}, 875},
        {"pocket flush with the bottom, difference", 2, {2, 3, 0}, {7, 8, 5}, 875},
        {"pocket in the corner of -x and -y, difference", 2, {0, 0, 3}, {5, 5, 8}, 875},
        {"pocket flush with the -x side, intersection", 3, {0, 2, 3}, {5, 7, 8}, 125},
        {"hole flush with the far face, difference", 2, {-1, 2, 3}, {10, 7, 8}, 750, 1},
        {"touching faces, difference", 2, {10, 2, 3}, {20, 7, 8}, 1000},
        {"shared edge line, difference", 2, {10, 10, 3}, {20, 20, 7}, 1000},
        {"the same box, union", 1, {0, 0, 0}, {10, 10, 10}, 1000},
        {"the same box, difference", 2, {0, 0, 0}, {10, 10, 10}, 0},
        {"the same box, intersection", 3, {0, 0, 0}, {10, 10, 10}, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Solid a, b;
        MakeBox(a, {0, 0, 0}, {10, 10, 10});
        MakeBox(b, c.lo, c.hi);
        const Snapshot sb(b);
        EXPECT_GE(slBooleanBrep(a, b, c.op, nullptr), 0);
        EXPECT_NEAR(Volume(a), c.result, 0.05);
        if (a->fcnt > 0) ExpectSound(a, c.genus);
        EXPECT_TRUE(sb.Same(b));
    }
}

// The box [-3, 5] x [2, 7] x [3, 8] in colour 5 whose top edge along x at y = 2 holds an extra vertex,
// closed by a flat facet (the two halves of the edge and the whole edge), as a swept volume or an earlier
// cut leaves it.
void MakeBoxWithAFlatFacet(tagBreps* b) {
    const qxpos lo{-3, 2, 3}, hi{5, 7, 8};
    const qxpos p[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                        {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    const qxpos m{1.37, lo.y, hi.z}; // on the edge p4 - p5
    Mesh mesh;
    const int quads[5][4] = {{0, 3, 2, 1}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}};
    for (const auto& q : quads) {
        breptest::AddTriangle(mesh, p[q[0]], p[q[1]], p[q[2]], 5);
        breptest::AddTriangle(mesh, p[q[0]], p[q[2]], p[q[3]], 5);
    }
    const qxpos side{0, -1, 0};
    breptest::AddTriangle(mesh, p[4], m, p[6], 5);
    breptest::AddTriangle(mesh, m, p[5], p[6], 5);
    breptest::AddTriangle(mesh, p[4], p[6], p[7], 5);
    breptest::AddTriangle(mesh, p[4], p[5], m, 5, &side); // no area: m lies on p4 - p5
    ASSERT_EQ(slCnvFacetToBrep(b, mesh), 0);
    ASSERT_EQ(b->fcnt, 14);
}

// The flat facet's edge crosses the face x = 0 of the other solid, [0, 10]^3, where two of its sides
// pierce that face in one point whichever way the tool is moved. The difference is still taken, either
// way round, and the facets keep the colour of their solid: the tool takes [0, 5] x [2, 7] x [3, 8] out
// of the box, or the box leaves [-3, 0] x [2, 7] x [3, 8] of the flat-faceted solid.
TEST(BrepBoolean, FlatFacetOnAnEdgeOfEitherSolid) {
    for (const bool inTool : {true, false}) {
        SCOPED_TRACE(inTool ? "flat facet in the tool" : "flat facet in the stock");
        Solid a, b;
        MakeBoxWithAFlatFacet(inTool ? b : a);
        MakeBox(inTool ? a : b, {0, 0, 0}, {10, 10, 10});
        const Snapshot sb(b);
        ASSERT_EQ(slBooleanBrep(a, b, 2, nullptr), 1);
        ExpectSound(a);
        EXPECT_NEAR(Volume(a), inTool ? 1000 - 5 * 5 * 5 : 3 * 5 * 5, 1e-9);
        EXPECT_TRUE(sb.Same(b));
        int colours[2] = {0, 0};
        for (int32_t k = 0; k < a->fcnt; ++k) {
            const int colour = brFacetColor(a->ftbl[k]);
            ASSERT_TRUE(colour == 3 || colour == 5) << colour;
            ++colours[colour == 5];
            for (int j = 0; j < 3; ++j) {
                const double x = a->vtbl[a->ftbl[k].vrtx[j]].pos.x;
                if (inTool && colour == 5) {
                    EXPECT_LE(x, 5 + 1e-9); // the tool's walls inside the box
                } else if (!inTool) {
                    EXPECT_LE(x, 1e-9); // what is left of the solid, closed by the box's face x = 0
                    if (colour == 3) {
                        EXPECT_GE(x, -1e-9);
                    }
                }
            }
        }
        EXPECT_GT(colours[0], 0);
        EXPECT_GT(colours[1], 0);
    }
}

// A source inside the box [0, 10]^3 with a face flush with one of the box's faces: the union is the box,
// the difference nothing and the intersection the source, as for a source wholly inside.
TEST(BrepBoolean, SourceFlushInsideTheDestination) {
    struct Case {
        const char* name;
        qxpos lo, hi;
    } cases[] = {{"flush with +y", {3, 4, 3}, {9, 10, 6}},
                 {"flush with +x", {5, 3, 1}, {10, 7, 9}},
                 {"flush with +z", {1, 1, 4}, {7, 6, 10}},
                 {"flush with -x", {0, 2, 3}, {4, 7, 8}}};
    for (const Case& c : cases) {
        const double own = (c.hi.x - c.lo.x) * (c.hi.y - c.lo.y) * (c.hi.z - c.lo.z);
        for (long op : {1L, 2L, 3L}) {
            SCOPED_TRACE(std::string(c.name) + " op " + std::to_string(op));
            Solid a, b;
            MakeBox(a, c.lo, c.hi);
            MakeBox(b, {0, 0, 0}, {10, 10, 10});
            const Snapshot sb(b);
            EXPECT_GE(slBooleanBrep(a, b, op, nullptr), 0);
            const double v = a->fcnt > 0 ? Volume(a) : 0;
            EXPECT_NEAR(v, op == 1 ? 1000 : op == 2 ? 0 : own, 0.05);
            if (a->fcnt > 0) ExpectSound(a);
            EXPECT_TRUE(sb.Same(b));
        }
    }
}

// A tool that only touches the box from outside, on any side or along an edge, takes nothing from it:
// the move that parts the faces in one plane must not push it into the box and take a skin off.
TEST(BrepBoolean, SolidTouchingFromOutsideLeavesTheSourceWhole) {
    struct Case {
        const char* name;
        qxpos lo, hi;
    } cases[] = {{"-x", {-5, 2, 3}, {0, 7, 8}},  {"-y", {2, -5, 3}, {7, 0, 8}},
                 {"-z", {2, 3, -5}, {7, 8, 0}},  {"+x", {10, 2, 3}, {15, 7, 8}},
                 {"+z", {2, 3, 10}, {7, 8, 15}}, {"-x -y edge", {-5, -5, 3}, {0, 0, 8}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Solid a, b;
        MakeBox(a, {0, 0, 0}, {10, 10, 10});
        MakeBox(b, c.lo, c.hi);
        const Snapshot sa(a);
        EXPECT_EQ(slBooleanBrep(a, b, 2, nullptr), 0);
        EXPECT_TRUE(sa.Same(a));
    }
}

// The box [0, 10]^3 whose top face holds a wedge: corner P = (3, 5) and the side Q = (7, 5),
// R = (7, 5 + w) across from it, as an earlier cut leaves where two of its walls nearly meet.
void MakeBoxWithTopWedge(tagBreps* b, double w) {
    Mesh m;
    const qxpos p[8] = {{0, 0, 0},  {10, 0, 0},  {10, 10, 0},  {0, 10, 0},
                        {0, 0, 10}, {10, 0, 10}, {10, 10, 10}, {0, 10, 10}};
    const int quads[5][4] = {{0, 3, 2, 1}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}};
    for (const auto& q : quads) {
        breptest::AddTriangle(m, p[q[0]], p[q[1]], p[q[2]]);
        breptest::AddTriangle(m, p[q[0]], p[q[2]], p[q[3]]);
    }
    const qxpos A = p[4], B = p[5], C = p[6], D = p[7];
    const qxpos P{3, 5, 10}, Q{7, 5, 10}, R{7, 5 + w, 10};
    const qxpos top[8][3] = {{A, B, Q}, {A, Q, P}, {P, Q, R}, {B, C, R},
                             {B, R, Q}, {C, D, P}, {C, P, R}, {D, A, P}};
    for (const auto& t : top)
        breptest::AddTriangle(m, t[0], t[1], t[2]);
    ASSERT_EQ(slCnvFacetToBrep(b, m), 0);
}

TEST(BrepBoolean, WallThroughAWedgeNarrowerThanTheContactTolerance) {
    // The wall x = x0 of a box cut into the top crosses the wedge where it is w (x0 - 3) / 4 wide: the two
    // crossings on the wedge's long sides lie closer than the contact tolerance (about 1e-6 here), and no
    // small move of the cutter changes that. They are still two clean piercings.
    const double w = 2e-3;
    for (const double x0 : {3.001, 3.0004, 3.1}) {
        SCOPED_TRACE(x0);
        Solid a, b;
        MakeBoxWithTopWedge(a, w);
        MakeBox(b, {x0, 2, 7}, {12, 9, 12});
        ASSERT_EQ(slBooleanBrep(a, b, 2, nullptr), 1);
        ExpectSound(a);
        EXPECT_NEAR(Volume(a), 1000 - (10 - x0) * 7 * 3, 1e-9);
    }
}

// A destination whose shell is open where the source crosses it: no closed intersection curve exists.
void MakeOpenBox(tagBreps* b) {
    MakeBox(b, {3.3, 2.1, 4.4}, {12.7, 7.6, 13.9});
    for (int32_t k = 0; k < b->fcnt; ++k) {
        const qxpos p = b->vtbl[b->ftbl[k].vrtx[0]].pos;
        const qxpos q = b->vtbl[b->ftbl[k].vrtx[1]].pos;
        if (p.x == 3.3 && q.x == 3.3) {
            b->ftbl[k].mark = 0;
            return;
        }
    }
}

// A slot taken in overlapping passes of one tool, all down to the same floor and between the same walls:
// every pass after the first meets faces that an earlier, moved pass left a hair off its own planes, and
// the needle facets those leave. Every pass must still cut. The move tried for a contact depends on how
// many booleans ran before, so the passes are taken after different numbers of earlier calls.
TEST(BrepBoolean, SlotTakenInPassesAlongOneFloor) {
    for (int earlier = 0; earlier < 8; ++earlier) {
        SCOPED_TRACE(earlier);
        {
            Solid p, q;
            MakeBox(p, {0, 0, 0}, {1, 1, 1});
            MakeBox(q, {5, 5, 5}, {6, 6, 6});
            for (int k = 0; k < earlier; ++k)
                ASSERT_EQ(slBooleanBrep(p, q, 2, nullptr), 0);
        }
        Solid a;
        MakeBox(a, {0, 0, 0}, {10, 10, 10});
        for (int pass = 0; pass < 6; ++pass) {
            Solid tool;
            MakeBox(tool, {-1.0 + pass, 3, 7}, {1.5 + pass, 6, 11});
            ASSERT_EQ(slBooleanBrep(a, tool, 2, nullptr), 1) << "pass " << pass;
        }
        ExpectSound(a);
        // The slot [0, 6.5] x [3, 6] x [7, 10].
        EXPECT_NEAR(Volume(a), 1000 - 6.5 * 3 * 3, 0.05);
    }
}

TEST(BrepBoolean, CurvesThatCannotBeClosedLeaveBothSolids) {
    for (long op : {1L, 2L, 3L}) {
        Solid a, b;
        MakeBox(a, {0, 0, 0}, {10, 10, 10});
        MakeOpenBox(b);
        const Snapshot sa(a), sb(b);
        // The pieces found do not close into a solid.
        EXPECT_EQ(slBooleanBrep(a, b, op, nullptr), -211) << op;
        EXPECT_TRUE(sa.Same(a));
        EXPECT_TRUE(sb.Same(b));
        ExpectSound(a);
    }
}

TEST(BrepBoolean, DriftRetriesOnlyAFailure) {
    {
        // Every attempt fails: the last result, both solids as they were.
        Solid a, b;
        MakeBox(a, {0, 0, 0}, {10, 10, 10});
        MakeOpenBox(b);
        const Snapshot sa(a), sb(b);
        EXPECT_EQ(slBooleanBrepDrift(a, b, 2, nullptr, 63, 0.08), -211);
        EXPECT_TRUE(sa.Same(a));
        EXPECT_TRUE(sb.Same(b));
    }
    // A difference that works is not moved, whatever the operation argument says.
    Solid a, b;
    MakeBox(a, {0, 0, 0}, {10, 10, 10});
    MakeBox(b, {3.3, 2.1, 4.4}, {12.7, 7.6, 13.9});
    ASSERT_EQ(slBooleanBrepDrift(a, b, 1, nullptr, 63, 0.08), 1);
    ExpectSound(a);
    EXPECT_NEAR(Volume(a), 1000 - 6.7 * 5.5 * 5.6, 1e-9);
}

TEST(BrepBoolean, PointInSolid) {
    Solid a;
    MakeBox(a, {0, 0, 0}, {10, 10, 10});
    struct Case {
        qxpos p;
        int inside;
    } cases[] = {{{5, 5, 5}, 1}, {{0.5, 9.5, 0.5}, 1}, {{-1, 5, 5}, 0}, {{11, 5, 5}, 0}, {{5, 12, 5}, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(brPointInBrep(c.p, a), c.inside) << c.p.x << "," << c.p.y << "," << c.p.z;
        // The answer needs no memory of its own: with none to be had it is the same.
        int got = -1;
        allocfail::FailAnyOnThisThreadAfter(0);
        EXPECT_NO_THROW(got = brPointInBrep(c.p, a)) << c.p.x << "," << c.p.y << "," << c.p.z;
        allocfail::CancelOnThisThread();
        EXPECT_EQ(got, c.inside) << c.p.x << "," << c.p.y << "," << c.p.z;
    }
}

// An M-shaped profile (peaks at (1, 2) and (5, 2), the valley at (3, 1)) extruded from z = 0 to z = 4.
// The sides follow the profile from (0, 0); `first` lists the sides whose triangles come before all others.
void MakeRidges(tagBreps* b, std::vector<int> first) {
    const double px[5] = {0, 6, 5, 3, 1}, py[5] = {0, 0, 2, 1, 2};
    const int caps[3][3] = {{0, 1, 3}, {1, 2, 3}, {0, 3, 4}};
    auto at = [&](int i, double z) { return qxpos{px[i], py[i], z}; };
    std::vector<std::array<qxpos, 3>> tris;
    auto side = [&](int i) {
        const int j = (i + 1) % 5;
        tris.push_back({at(i, 0), at(j, 0), at(j, 4)});
        tris.push_back({at(i, 0), at(j, 4), at(i, 4)});
    };
    for (int i : first)
        side(i);
    for (const auto& c : caps) {
        tris.push_back({at(c[0], 4), at(c[1], 4), at(c[2], 4)});
        tris.push_back({at(c[0], 0), at(c[2], 0), at(c[1], 0)});
    }
    for (int i = 0; i < 5; ++i)
        if (std::find(first.begin(), first.end(), i) == first.end()) side(i);
    Mesh m;
    for (const auto& t : tris)
        AddTriangle(m, t[0], t[1], t[2]);
    ASSERT_EQ(slCnvFacetToBrep(b, m), 0);
}

TEST(BrepBoolean, PointInSolidWhoseRayGrazesEdges) {
    // From (3, 2, 2), above the valley, the ray along +x touches the peak edge at x = 5 and the one behind
    // at x = 1 without entering: each is the edge of a facet facing +x and of one facing -x. Taking
    // either as the nearest crossing by the order of the facets called the point inside.
    const std::vector<int> orders[] = {{}, {1, 4}, {4, 1}, {2, 3}, {3, 2}, {1, 3}, {2, 4}};
    for (const std::vector<int>& first : orders) {
        SCOPED_TRACE(::testing::Message() << "sides first: " << ::testing::PrintToString(first));
        Solid a;
        MakeRidges(a, first);
        ASSERT_NEAR(Volume(a), 4 * 8, 1e-9);
        struct Case {
            qxpos p;
            int inside;
        } cases[] = {{{3, 2, 2}, 0}, {{3, 2, 0.5}, 0}, {{-1, 2, 2}, 0}, {{7, 2, 2}, 0}, {{3, 1.5, 2}, 0},
                     {{3, 0.5, 2}, 1}, {{1, 1.9, 2}, 1}, {{5, 1.9, 3}, 1}, {{3, 0.99, 1}, 1}};
        for (const Case& c : cases)
            EXPECT_EQ(brPointInBrep(c.p, a), c.inside) << c.p.x << "," << c.p.y << "," << c.p.z;
    }
}

TEST(BrepBoolean, BindingAppendsAndCompactionTakesOut) {
    Solid a, b;
    MakeBox(a, {0, 0, 0}, {10, 10, 10});
    MakePrism(b, 3, 3, 1, 0, 4, 5, 0.0);
    const Snapshot sb(b);
    BRBbindbrep bind{};
    ASSERT_EQ(brbBuildBindBrep(&bind, a, b), 0);
    EXPECT_EQ(bind.brep, a.b);
    EXPECT_EQ(bind.fcnt, 12);
    ASSERT_EQ(a->fcnt, 12 + b->fcnt);
    ASSERT_EQ(a->vcnt, bind.vcnt + b->vcnt);
    EXPECT_LT(a->fcnt, a->fsize);
    EXPECT_EQ(a->ftbl[bind.fcnt].vrtx[0], b->ftbl[0].vrtx[0] + bind.vcnt);
    EXPECT_EQ(a->wtbl[bind.wcnt].facet[1], b->wtbl[0].facet[1] + bind.fcnt);
    EXPECT_TRUE(sb.Same(b));
    // Dropping the box's records leaves the prism's, renumbered back.
    for (int32_t i = 0; i < bind.fcnt; ++i)
        a->ftbl[i].mark = 0;
    for (int32_t i = 0; i < bind.wcnt; ++i)
        a->wtbl[i].mark = 0;
    for (int32_t i = 0; i < bind.vcnt; ++i)
        a->vtbl[i].mark = 0;
    ASSERT_EQ(brbGarbageCollection(a), 0);
    EXPECT_TRUE(sb.Same(a));
}

TEST(BrepBoolean, SaveAndRestore) {
    Solid a;
    MakeBox(a, {0, 0, 0}, {10, 10, 10});
    const Snapshot before(a);
    ASSERT_EQ(slSaveBrep(a), 0);
    a->vtbl[0].pos.x = 99;
    const long first = brADDfacet(a, 1500); // grows the table past its saved capacity
    ASSERT_EQ(first, 12);
    const int32_t grown = a->fsize;
    ASSERT_EQ(slRestoreBrep(a), 0);
    EXPECT_TRUE(before.Same(a));
    EXPECT_EQ(a->fsize, grown);
}

} // namespace
