// Arc cuts of a B-rep stock: the path positions and pieces, the closed meshes that sweep the tool
// along a piece (clear of the arc axis and reaching across it), the planes, and the export's answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "cutsolid/slbrep.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "tcstocktestutil.h"
#include "toolform/legacy/ArcBrepPath.h"
#include "tests/toolform/cutting/stockcut.h"
#include "toolform/qxlbrepcut.h"

using namespace toolcheck;
using Built = stockcut::Tool;
using legacybrep::ArcCutPath;

namespace {

const double kSin10 = std::sin(10 * M_PI / 180);

ArcCutPath Path(const tagToolShape& s, int flags, qxpos a, qxpos b, qxpos c) {
    ArcCutPath p;
    EXPECT_EQ(legacybrep::PlanArcPath(s, flags, a, b, c, p), 0);
    return p;
}

// The meshes of one piece, tessellated into triangles.
struct PieceMeshes {
    SLfacet* m[3] = {slCreateFacet(), slCreateFacet(), slCreateFacet()};
    int count = 0;
    qxpos drift{};
    PieceMeshes(const ArcCutPath& p, int i0, int i1) {
        legacybrep::BuildArcPieceMeshes(p, i0, i1, m, count, drift);
        for (int k = 0; k < count; ++k)
            EXPECT_EQ(slTessFacet(m[k]), 0);
    }
    ~PieceMeshes() {
        for (SLfacet* x : m)
            slDestroyFacet(x);
    }
    std::vector<Tri> Tris(int k) const { return Triangles(m[k]); }
};

} // namespace

TEST(ArcBrepPath, PositionsAndPieces) {
    Built flat(kToolFlat);
    const tagToolShape& s = *flat.tool.shape;
    struct Case {
        const char* name;
        int flags;
        qxpos a, b;
        size_t count;
        std::vector<std::pair<int, int>> pieces;
    } cases[] = {
        {"quarter", 0x20 | 0x08, {20, 0, 0}, {0, 20, 0}, 10, {{0, 9}}},
        {"fullClockwise", 0x20 | 0x04, {20, 0, 0}, {20, 0, 0}, 37, {{0, 19}, {19, 36}}},
        // The tenth step would land 0.05 degrees short of the end: the end follows at once.
        {"justOverQuarter",
         0x20 | 0x08,
         {20, 0, 0},
         {20 * std::cos(90.05 * M_PI / 180), 20 * std::sin(90.05 * M_PI / 180), 0},
         10,
         {{0, 9}}},
        {"clockwiseQuarter", 0x20 | 0x04, {0, 20, 0}, {20, 0, 0}, 10, {{0, 9}}},
    };
    for (const Case& c : cases) {
        const ArcCutPath p = Path(s, c.flags, c.a, c.b, {0, 0, 0});
        EXPECT_EQ(p.positions.size(), c.count) << c.name;
        EXPECT_EQ(legacybrep::ArcPieces(p), c.pieces) << c.name;
        EXPECT_NEAR(p.positions.back().x, c.b.x, 1e-9) << c.name;
        EXPECT_NEAR(p.positions.back().y, c.b.y, 1e-9) << c.name;
        for (size_t i = 0; i < p.positions.size(); ++i)
            EXPECT_NEAR(std::hypot(p.positions[i].x, p.positions[i].y), 20, 1e-9) << c.name << " " << i;
    }
    // A helix climbs with the angle; without axial travel every position sits at the end height.
    const ArcCutPath helix = Path(s, 0x20 | 0x08, {20, 0, 0}, {0, 20, 9}, {0, 0, 0});
    for (size_t i = 0; i < helix.positions.size(); ++i)
        EXPECT_NEAR(helix.positions[i].z, 9 * (helix.angles[i] / (M_PI / 2)), 1e-9) << i;
    const ArcCutPath level = Path(s, 0x20 | 0x08, {20, 0, 4}, {0, 20, 4 + 1e-11}, {0, 0, 0});
    // (the first position is the start point itself)
    EXPECT_EQ(level.positions.front().z, 4);
    for (size_t i = 1; i < level.positions.size(); ++i)
        EXPECT_EQ(level.positions[i].z, 4 + 1e-11) << i;
    ArcCutPath none;
    EXPECT_EQ(legacybrep::PlanArcPath(s, 0x20, {20, 0, 0}, {0, 20, 0}, {0, 0, 0}, none), -1001);
}

// Clear of the arc axis: one closed mesh, exactly the tool (height 20, radius 3) swept along the chords
// of the path, either way round.
TEST(ArcBrepPath, SweepClearOfTheAxis) {
    Built flat(kToolFlat);
    const double r = 3, R = 20, h = 20;
    const double expected =
        h * (0.5 * kSin10 * 9 * ((R + r) * (R + r) - (R - r) * (R - r)) + 18 * r * r * kSin10);
    for (int dir : {0x04, 0x08}) {
        const qxpos a = dir == 0x08 ? qxpos{20, 0, 0} : qxpos{0, 20, 0},
                    b = dir == 0x08 ? qxpos{0, 20, 0} : qxpos{20, 0, 0};
        const ArcCutPath p = Path(*flat.tool.shape, 0x20 | dir, a, b, {0, 0, 0});
        PieceMeshes pm(p, 0, 9);
        ASSERT_EQ(pm.count, 1);
        EXPECT_NEAR(pm.drift.y, dir == 0x08 ? 1 : -1, 0);
        const auto t = pm.Tris(0);
        EXPECT_TRUE(IsClosed(t)) << dir;
        EXPECT_NEAR(Volume(t), expected, 1e-6 * expected) << dir;
    }
    // A ball end: closed and between the tool's body and the flat's sweep.
    Built ball(kToolBall);
    const ArcCutPath p = Path(*ball.tool.shape, 0x20 | 0x08, {20, 0, 0}, {0, 20, 0}, {0, 0, 0});
    PieceMeshes pm(p, 0, 9);
    const auto t = pm.Tris(0);
    EXPECT_TRUE(IsClosed(t));
    EXPECT_GT(Volume(t), 0.8 * expected);
    EXPECT_LT(Volume(t), expected);
}

// Reaching across the arc axis: the tool at both ends and the sweep cut off at the axis with its caps,
// each closed; the sweep is the sector out to R + r.
TEST(ArcBrepPath, SweepAcrossTheAxis) {
    Built flat(kToolFlat);
    const ArcCutPath p = Path(*flat.tool.shape, 0x20 | 0x08, {2, 0, 0}, {2, 0, 0}, {0, 0, 0});
    const auto pieces = legacybrep::ArcPieces(p);
    ASSERT_EQ(pieces.size(), 2u);
    PieceMeshes pm(p, pieces[0].first, pieces[0].second);
    ASSERT_EQ(pm.count, 3);
    EXPECT_NEAR(pm.drift.y, -1, 0);
    const double body = 20 * 18 * 9 * kSin10;
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(IsClosed(pm.Tris(k))) << k;
    EXPECT_NEAR(Volume(pm.Tris(0)), body, 1e-6 * body);
    EXPECT_NEAR(Volume(pm.Tris(2)), body, 1e-6 * body);
    const double sector = 20 * 0.5 * kSin10 * 19 * 25;
    EXPECT_NEAR(Volume(pm.Tris(1)), sector, 1e-6 * sector);
}

// In the ZX plane the tool axis is world Y: the mesh is the XY one with (x, y, z) -> (y, z, x).
TEST(ArcBrepPath, ZxPlaneMapsTheAxes) {
    Built flat(kToolFlat);
    const ArcCutPath xy = Path(*flat.tool.shape, 0x20 | 0x08, {20, 0, 1}, {0, 20, 1}, {0, 0, 1});
    const ArcCutPath zx = Path(*flat.tool.shape, 0x40 | 0x08, {0, 1, 20}, {20, 1, 0}, {0, 1, 0});
    PieceMeshes a(xy, 0, 9), b(zx, 0, 9);
    std::vector<Key> ka, kb;
    for (const Tri& t : a.Tris(0))
        for (const qxpos& v : t.v)
            ka.push_back(KeyOf({v.y, v.z, v.x}));
    for (const Tri& t : b.Tris(0))
        for (const qxpos& v : t.v)
            kb.push_back(KeyOf(v));
    std::sort(ka.begin(), ka.end());
    std::sort(kb.begin(), kb.end());
    EXPECT_EQ(ka, kb);
}

TEST(ArcBrep, ExportRefusesBadArguments) {
    Built flat(kToolFlat);
    tagBreps* stock = slCreateBrep();
    const qxpos a{20, 0, 0}, b{0, 20, 0}, c{0, 0, 0};
    // An empty stock: nothing to cut.
    EXPECT_EQ(qxlMillArcBrep(stock, &flat.tool, 0x20 | 0x08, a, b, c, 0, 0, nullptr, nullptr), 0);
    EXPECT_EQ(qxlMillArcBrep(stock, &flat.tool, 0x20, a, b, c, 0, 0, nullptr, nullptr), -1001);
    EXPECT_EQ(qxlMillArcBrep(nullptr, &flat.tool, 0x28, a, b, c, 0, 0, nullptr, nullptr), -1001);
    tagToolList bare = MakeTool(kToolFlat, 6, 40, 20);
    EXPECT_EQ(qxlMillArcBrep(stock, &bare, 0x28, a, b, c, 0, 0, nullptr, nullptr), -1001);
    EXPECT_EQ(qxlMillArcBrep(stock, &flat.tool, 0x28, {NAN, 0, 0}, b, c, 0, 0, nullptr, nullptr), -1001);
    EXPECT_EQ(stock->fcnt, 0);
    slDestroyBrep(stock);
}

namespace {

// The slab [-30, 30] x [-30, 30] x [0, 10].
tagBreps* WideSlab() { return tcstocktest::BoxBrep({-30, -30, 0}, {30, 30, 10}); }

double ArcStockVolume(const tagBreps* b) { return tcstocktest::BrepVolume(b); }

} // namespace

// A flat tool of radius 3 (a 36-gon) on an arc of radius R clear of the arc axis, into the slab's top:
// the groove's plan is the band between the chord polygons of radii R - 3 and R + 3 (6 R sin 10 per
// 10-degree step) and the two half tools at its ends (one 36-gon, 162 sin 10), as deep as the tool is
// below the top.
TEST(ArcBrep, GrooveOfAnArcClearOfTheAxis) {
    Built flat(kToolFlat);
    const qxpos c{0.37, -0.21, 0};
    const double R = 12.3, z0 = 4.1, depth = 10 - z0;
    struct Case {
        const char* name;
        int flags;
        double from, to; // degrees
        int steps;
    } cases[] = {
        {"quarter counter-clockwise", 0x20 | 0x08, 0, 90, 9},
        {"quarter clockwise", 0x20 | 0x04, 90, 0, 9},
        {"170 degrees clockwise", 0x20 | 0x04, 200, 30, 17},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        tagBreps* stock = WideSlab();
        const double before = ArcStockVolume(stock);
        const double a0 = k.from * M_PI / 180, a1 = k.to * M_PI / 180;
        const qxpos start{c.x + R * std::cos(a0), c.y + R * std::sin(a0), z0};
        const qxpos end{c.x + R * std::cos(a1), c.y + R * std::sin(a1), z0};
        EXPECT_EQ(qxlMillArcBrep(stock, &flat.tool, k.flags, start, end, c, 0, 0, nullptr, nullptr), 0);
        EXPECT_EQ(brCHECKtopology(stock), nullptr);
        const double plan = k.steps * 6 * R * kSin10 + 162 * kSin10;
        EXPECT_NEAR(before - ArcStockVolume(stock), plan * depth, 1e-6 * plan * depth);
        slDestroyBrep(stock);
    }
}

// A full circle is cut in two pieces whose tools meet at the joints: the ring between the chord polygons,
// give or take what the tool polygons at the two joints reach beyond the chords.
TEST(ArcBrep, FullCircleClearOfTheAxis) {
    Built flat(kToolFlat);
    const qxpos c{0.37, -0.21, 0};
    const double R = 12.3, z0 = 4.1, depth = 10 - z0;
    tagBreps* stock = WideSlab();
    const double before = ArcStockVolume(stock);
    const qxpos p{c.x + R, c.y, z0};
    EXPECT_EQ(qxlMillArcBrep(stock, &flat.tool, 0x20 | 0x04, p, p, c, 0, 0, nullptr, nullptr), 0);
    EXPECT_EQ(brCHECKtopology(stock), nullptr);
    const double ring = 36 * 6 * R * kSin10 * depth;
    EXPECT_NEAR(before - ArcStockVolume(stock), ring, 2e-3 * ring);
    slDestroyBrep(stock);
}
// The tool reaching across the arc axis (R = 2 below the cutter radius 3): tool, clipped sweep and tool are
// subtracted one after the other. Their walls meet on the walls already cut, which the subtraction
// resolves with the tool moved by a hair (or, failing that, by its drift retry of up to 0.08), so the
// volumes are checked to about 1 %: a full circle
// leaves the disc of radius R + 3 (between its chord polygon and its circle), and a quarter cut
// clockwise is the mirror image of one cut counter-clockwise.
TEST(ArcBrep, ToolAcrossTheArcAxis) {
    Built flat(kToolFlat);
    const qxpos c{0.37, -0.21, 0};
    const double R = 2, z0 = 4.1, depth = 10 - z0;
    auto cut = [&](int flags, double toDeg) {
        tagBreps* stock = WideSlab();
        const double before = ArcStockVolume(stock);
        const double a = toDeg * M_PI / 180;
        EXPECT_EQ(qxlMillArcBrep(stock, &flat.tool, flags, {c.x + R, c.y, z0},
                                 {c.x + R * std::cos(a), c.y + R * std::sin(a), z0}, c, 0, 0, nullptr, nullptr),
                  0);
        EXPECT_EQ(brCHECKtopology(stock), nullptr);
        const double removed = (before - ArcStockVolume(stock)) / depth;
        slDestroyBrep(stock);
        return removed;
    };
    const double disc = cut(0x20 | 0x08, 0);
    EXPECT_GT(disc, 0.99 * 18 * 25 * kSin10);
    EXPECT_LT(disc, 1.01 * M_PI * 25);
    const double ccw = cut(0x20 | 0x08, 90), cw = cut(0x20 | 0x04, -90);
    EXPECT_NEAR(ccw, cw, 0.01 * ccw);
    EXPECT_GT(ccw, 162 * kSin10);
}
