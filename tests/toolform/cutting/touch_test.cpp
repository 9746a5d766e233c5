// Touch and collision queries against a block stock and a mesh.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <thread>

#include "cutsolid/slcollision.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slrevolved.h"
#include "tests/toolform/cutting/stockcut.h"

using namespace stockcut;

namespace {

// Closed box mesh from lo to hi, wound outward.
tagfacets* BoxFacets(qxpos lo, qxpos hi) {
    auto P = [&](int i) { return qxpos{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z}; };
    const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    const qxpos nrm[6] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}};
    tagfacets* f = slCreateFacets(12);
    for (int q = 0; q < 6; ++q) {
        qxpos nn[3] = {nrm[q], nrm[q], nrm[q]};
        qxpos t1[3] = {P(quads[q][0]), P(quads[q][1]), P(quads[q][2])};
        qxpos t2[3] = {P(quads[q][0]), P(quads[q][2]), P(quads[q][3])};
        slInputFposAryFacets(f, 2 * q, t1, nn, 6, 1);
        slInputFposAryFacets(f, 2 * q + 1, t2, nn, 6, 1);
    }
    slSetMinMaxFacets(f);
    return f;
}

} // namespace

TEST(MillTouch, StraightDownOntoTheBlock) {
    Pool pool(2);
    Block b;
    ASSERT_EQ(slBuildAABBTreeModelBass(b.stock->bass), 0); // the collision tree the kernel builds
    for (int type : {kToolFlat, kToolBall}) {
        Tool t(type);
        const tagSLm4x4s I = Identity();
        double d = -1;
        EXPECT_EQ(qxlMillTouchStock(b.stock, &t.tool, {50, 50, 60}, {50, 50, 40}, &I, &d), 1) << type;
        EXPECT_NEAR(d, 10, b.stock->bass->dTileSize) << type;
        // Moving away: no candidate faces the travel onto material.
        d = -1;
        EXPECT_EQ(qxlMillTouchStock(b.stock, &t.tool, {50, 50, 60}, {50, 50, 80}, &I, &d), 0) << type;
        EXPECT_EQ(d, -1);
        // Beside the block.
        EXPECT_EQ(qxlMillTouchStock(b.stock, &t.tool, {150, 50, 60}, {150, 50, 40}, &I, &d), 0) << type;
    }
    Tool flat(kToolFlat);
    double d = 0;
    EXPECT_EQ(qxlMillTouchStock(nullptr, &flat.tool, {}, {0, 0, 1}, nullptr, &d), -1001);
    EXPECT_EQ(qxlMillTouchStock(b.stock, nullptr, {}, {0, 0, 1}, nullptr, &d), -1001);
}

TEST(MillTouch, AgainstAMesh) {
    Tool flat(kToolFlat);
    tagfacets* box = BoxFacets({-10, -10, 0}, {10, 10, 5});
    double d = -1;
    EXPECT_EQ(qxlMillTouchFacets(box, &flat.tool, {0, 0, 15}, {0, 0, -5}, nullptr, nullptr, &d), 1);
    EXPECT_NEAR(d, 10, 1e-9);
    d = -1;
    EXPECT_EQ(qxlMillTouchFacets(box, &flat.tool, {30, 0, 15}, {30, 0, -5}, nullptr, nullptr, &d), 0);
    EXPECT_EQ(d, -1);
    EXPECT_EQ(qxlMillTouchFacets(nullptr, &flat.tool, {}, {0, 0, 1}, nullptr, nullptr, &d), -1001);
    slDestroyFacets(box);
}

TEST(LinColStock, MeshMovingIntoTheBlock) {
    Pool pool(2);
    Block b;
    tagfacets* cube = BoxFacets({-2, -2, 0}, {2, 2, 4});
    const tagSLm4x4s I = Identity();
    EXPECT_EQ(qxlLinColStockXFacets(b.stock, cube, {50, 50, 70}, {50, 50, 60}, &I, 1, 0.01), 0);
    // A move whose swept box stays above the block ends at the box test: no collision tree was needed.
    EXPECT_EQ(b.stock->bass->pExt->pAabbTree, nullptr);
    EXPECT_GT(qxlLinColStockXFacets(b.stock, cube, {50, 50, 70}, {50, 50, 45}, &I, 1, 0.01), 0);
    EXPECT_EQ(qxlLinColStockXFacets(b.stock, nullptr, {}, {}, &I, 1, 0.01), -1001);
    EXPECT_EQ(qxlLinColStockXFacets(b.stock, cube, {}, {}, nullptr, 1, 0.01), -1001);
    slDestroyFacets(cube);
}

TEST(FacetTouch, PlateMovingDownOntoTheBlock) {
    Pool pool(2);
    Block b;
    ASSERT_EQ(slBuildAABBTreeModelBass(b.stock->bass), 0);
    SLfacet* plate = slCreateFacet();
    const qxpos down{0, 0, -1};
    const qxpos corners[2][3] = {{{40, 40, 60}, {40, 60, 60}, {60, 60, 60}},
                                 {{40, 40, 60}, {60, 60, 60}, {60, 40, 60}}};
    for (const auto& tri : corners) {
        tagfacetlist* poly = slBeginFacetList(3, 6);
        for (int k = 0; k < 3; ++k)
            slAddVertexFacetList(poly, tri[k], down, k);
        ASSERT_EQ(slEndFacetList(plate, poly), 0);
    }
    const tagSLm4x4s I = Identity();
    const qxpos at{0, 0, 0};
    const SLbass before = *b.stock->bass;
    qxpos dir{0, 0, -3};
    double d = -1;
    EXPECT_EQ(qxlFacetTouchStock(b.stock, plate, &at, &I, &at, &I, &dir, &d), 1);
    EXPECT_NEAR(d, 10, b.stock->bass->dTileSize);
    EXPECT_EQ(dir.z, -1); // normalised in place
    // Without a mesh posture nothing is tested; the placement is as it was either way.
    d = -1;
    EXPECT_EQ(qxlFacetTouchStock(b.stock, plate, &at, &I, &at, nullptr, &dir, &d), 0);
    EXPECT_EQ(d, -1);
    EXPECT_EQ(std::memcmp(&before, b.stock->bass, sizeof(SLbass)), 0);
    EXPECT_EQ(qxlFacetTouchStock(nullptr, plate, &at, &I, &at, &I, &dir, &d), -1001);
    slDestroyFacet(plate);
}

TEST(LinColStock, StaleProfileMeshIsRebuiltOnAHit) {
    Pool pool(1);
    Block b;
    b.stock->rvl = CylinderProfile();
    ASSERT_EQ(qxlUpdateStockRvlFacet(b.stock), 0);
    b.stock->rvlFacetsCurrent = 0;
    tagfacets* cube = BoxFacets({-2, -2, 0}, {2, 2, 4});
    ASSERT_EQ(slBuildAABBTreeModelFacets(cube), 0);
    const tagSLm4x4s I = Identity();
    EXPECT_EQ(qxlLinColStockXFacets(b.stock, cube, {30, 0, 40}, {30, 0, 10}, &I, 0, 0.5), 0);
    EXPECT_EQ(b.stock->rvlFacetsCurrent, 0);
    EXPECT_GT(qxlLinColStockXFacets(b.stock, cube, {0, 0, 40}, {0, 0, 10}, &I, 0, 0.5), 0);
    EXPECT_EQ(b.stock->rvlFacetsCurrent, 1);
    slDestroyFacets(cube);
}

// Tolerances that give no step, positions that are no numbers and walks of more than a million
// positions are refused before any test; the dexel model's own step makes the given tolerance moot.
TEST(LinColStock, UnusableToleranceOrPositionsAreRefused) {
    Pool pool(1);
    Block b(1); // the coarsest grid: only codes and hits are asked for
    b.stock->rvl = CylinderProfile();
    ASSERT_EQ(qxlUpdateStockRvlFacet(b.stock), 0);
    tagfacets* cube = BoxFacets({-2, -2, 0}, {2, 2, 4});
    ASSERT_EQ(slBuildAABBTreeModelFacets(cube), 0);
    const tagSLm4x4s I = Identity();
    const qxpos above{0, 0, 40}, in{0, 0, 10};
    struct Case {
        const char* what;
        qxpos s, e;
        long selector;
        double tolerance;
        long code;
    } cases[] = {
        {"zero tolerance", above, in, 0, 0, -1001},
        {"negative tolerance", above, in, 0, -0.5, -1001},
        {"no-number tolerance", above, in, 0, NAN, -1001},
        {"no-number start", {NAN, 0, 40}, in, 0, 0.5, -1001},
        {"infinite end", above, {0, 0, -INFINITY}, 1, 0.5, -1001},
        {"ten million steps", above, {0, 0, -1e4}, 0, 1e-3, -1001},
        {"dexel step replaces the tolerance", above, in, 1, 0, 1},
        {"profile hit", above, in, 0, 0.5, 1},
    };
    for (const Case& c : cases) {
        const long r = qxlLinColStockXFacets(b.stock, cube, c.s, c.e, &I, c.selector, c.tolerance);
        if (c.code > 0)
            EXPECT_GT(r, 0) << c.what;
        else
            EXPECT_EQ(r, c.code) << c.what;
    }
    slDestroyFacets(cube);
}

// A move or direction of length zero has no direction to touch along: refused, out values untouched.
TEST(MillTouch, ZeroLengthMoveOrDirectionIsRefused) {
    Pool pool(1);
    Block b(1); // the coarsest grid: only codes and untouched out values are asked for
    ASSERT_EQ(slBuildAABBTreeModelBass(b.stock->bass), 0);
    Tool flat(kToolFlat);
    const tagSLm4x4s I = Identity();
    const qxpos p{50, 50, 60};
    double d = -1;
    EXPECT_EQ(qxlMillTouchStock(b.stock, &flat.tool, p, p, &I, &d), -1001);
    tagfacets* box = BoxFacets({-10, -10, 0}, {10, 10, 5});
    EXPECT_EQ(qxlMillTouchFacets(box, &flat.tool, p, p, nullptr, nullptr, &d), -1001);
    EXPECT_EQ(d, -1);
    slDestroyFacets(box);
    SLfacet* plate = slCreateFacet();
    const qxpos at{0, 0, 0};
    qxpos none{0, 0, 0};
    EXPECT_EQ(qxlFacetTouchStock(b.stock, plate, &at, &I, &at, &I, &none, &d), -1001);
    EXPECT_EQ(d, -1);
    EXPECT_EQ(none.x, 0); // the caller's direction is not turned into no numbers
    EXPECT_EQ(none.z, 0);
    slDestroyFacet(plate);
}

// A stock whose search tree was never built (or has too few cells for one) is still measured: the mill
// and the facet touch find the block's top from above and its side from beside, as they do once the
// stock has its tree, and nothing past the block.
TEST(MillTouch, StockWithoutItsTreeIsMeasured) {
    Pool pool(2);
    Block b;
    ASSERT_EQ(b.stock->bass->pExt->pAabbTree, nullptr);
    Tool flat(kToolFlat);
    const tagSLm4x4s I = Identity();
    SLfacet* plate = slCreateFacet();
    const qxpos down{0, 0, -1};
    const qxpos tri[3] = {{-2, -2, 0}, {-2, 2, 0}, {2, 2, 0}};
    tagfacetlist* poly = slBeginFacetList(3, 6);
    for (int k = 0; k < 3; ++k)
        slAddVertexFacetList(poly, tri[k], down, k);
    ASSERT_EQ(slEndFacetList(plate, poly), 0);
    struct Case {
        const char* what;
        qxpos start, end;
        long touched;
        double distance;
    };
    const Case cases[] = {
        {"down onto the top", {50, 50, 60}, {50, 50, 40}, 1, 10},
        {"across onto the side", {-20, 50, 25}, {10, 50, 25}, 1, 20 - 3},
        {"down past the block", {150, 50, 60}, {150, 50, 40}, 0, 0},
    };
    double withoutTree[3][2] = {};
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(testing::Message() << c.what << (pass ? " with the tree" : " without the tree"));
            double mill = -1;
            ASSERT_EQ(qxlMillTouchStock(b.stock, &flat.tool, c.start, c.end, &I, &mill), c.touched);
            if (c.touched) EXPECT_NEAR(mill, c.distance, b.stock->bass->dTileSize);
            else EXPECT_EQ(mill, -1);
            if (pass == 0) withoutTree[i][0] = mill;
            else EXPECT_NEAR(mill, withoutTree[i][0], 1e-9);
            if (c.end.z == c.start.z) continue; // the plate faces down only
            qxpos dir{c.end.x - c.start.x, c.end.y - c.start.y, c.end.z - c.start.z};
            const qxpos origin{0, 0, 0};
            double facet = -1;
            ASSERT_EQ(qxlFacetTouchStock(b.stock, plate, &origin, &I, &c.start, &I, &dir, &facet), c.touched);
            if (c.touched) EXPECT_NEAR(facet, c.distance, b.stock->bass->dTileSize);
            if (pass == 0) withoutTree[i][1] = facet;
            else EXPECT_NEAR(facet, withoutTree[i][1], 1e-9);
        }
        ASSERT_EQ(slBuildAABBTreeModelBass(b.stock->bass), 0);
    }
    slDestroyFacet(plate);
}

// The stock is measured where the given position and posture put it: turned half round about Z, the
// block lies on the far side of both axes, and a plate comes down onto it there only.
TEST(FacetTouch, StockPlacedByTheGivenPosture) {
    Pool pool(1);
    Block b(1); // the coarsest grid: the top is found within a cell either way
    ASSERT_EQ(slBuildAABBTreeModelBass(b.stock->bass), 0);
    SLfacet* plate = slCreateFacet();
    const qxpos down{0, 0, -1};
    const qxpos tri[3] = {{-2, -2, 0}, {-2, 2, 0}, {2, 2, 0}};
    tagfacetlist* poly = slBeginFacetList(3, 6);
    for (int k = 0; k < 3; ++k)
        slAddVertexFacetList(poly, tri[k], down, k);
    ASSERT_EQ(slEndFacetList(plate, poly), 0);
    const tagSLm4x4s I = Identity();
    tagSLm4x4s halfTurn = Identity();
    halfTurn.m[0][0] = halfTurn.m[1][1] = -1;
    struct Case {
        const char* what;
        const tagSLm4x4s* posture;
        qxpos stockAt, base;
        long touched;
        double distance;
    } cases[] = {
        {"straight, over the block", &I, {0, 0, 0}, {50, 50, 60}, 1, 10},
        {"turned, over where it lay", &halfTurn, {0, 0, 0}, {50, 50, 60}, 0, 0},
        {"turned, over where it lies", &halfTurn, {0, 0, 0}, {-50, -50, 60}, 1, 10},
        {"turned and set away", &halfTurn, {200, 0, 5}, {150, -50, 60}, 1, 5},
    };
    const SLbass before = *b.stock->bass;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qxpos dir = down;
        double d = -1;
        EXPECT_EQ(qxlFacetTouchStock(b.stock, plate, &c.stockAt, c.posture, &c.base, &I, &dir, &d), c.touched);
        if (c.touched) {
            EXPECT_NEAR(d, c.distance, b.stock->bass->dTileSize);
        } else {
            EXPECT_EQ(d, -1);
        }
        EXPECT_EQ(std::memcmp(&before, b.stock->bass, sizeof(SLbass)), 0);
    }
    slDestroyFacet(plate);
}

// The queries read the material as the moves before them left it: a slot still queued behind a busy
// worker when the query is called is measured as cut. Each query gives the same answer as after the
// queue ran dry, and that answer differs from the uncut block's.
TEST(StockQueries, SeeTheCutsStillQueued) {
    Pool pool(1);
    Tool wide(kToolFlat, 20), flat(kToolFlat);
    const tagSLm4x4s I = Identity();
    tagfacets* cube = BoxFacets({-2, -2, 0}, {2, 2, 4});
    ASSERT_EQ(slBuildAABBTreeModelFacets(cube), 0);
    SLfacet* plate = slCreateFacet();
    const qxpos down{0, 0, -1};
    const qxpos tri[3] = {{-5, -5, 0}, {-5, 5, 0}, {5, 5, 0}};
    tagfacetlist* poly = slBeginFacetList(3, 6);
    for (int k = 0; k < 3; ++k)
        slAddVertexFacetList(poly, tri[k], down, k);
    ASSERT_EQ(slEndFacetList(plate, poly), 0);
    struct Case {
        const char* what;
        std::function<double(QXLstock*)> ask;
    } cases[] = {
        {"mill touch",
         [&](QXLstock* s) {
             double d = -1;
             EXPECT_EQ(qxlMillTouchStock(s, &flat.tool, {50, 50, 60}, {50, 50, 40}, &I, &d), 1);
             return d;
         }},
        {"facet touch",
         [&](QXLstock* s) {
             const qxpos at{0, 0, 0}, base{50, 50, 60};
             qxpos dir = down;
             double d = -1;
             EXPECT_EQ(qxlFacetTouchStock(s, plate, &at, &I, &base, &I, &dir, &d), 1);
             return d;
         }},
        {"mesh on a line",
         [&](QXLstock* s) {
             return static_cast<double>(
                 qxlLinColStockXFacets(s, cube, {50, 50, 70}, {50, 50, 47.5}, &I, 1, 0.01));
         }},
    };
    // A slot 20 wide and 4 deep along X through the block's middle.
    auto slot = [&](QXLstock* s) {
        const long axial = 0;
        ASSERT_EQ(qxlLinMillStock(s, &wide.tool, 0x3, {-15, 50, 46}, {115, 50, 46}, &I, &I, &axial, 6, 0.01,
                                  1, nullptr, nullptr),
                  0);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Block uncut(2), drained(2), queued(2);
        // The collision tree the kernel builds, fitted once: a fit still owed would wait by itself.
        for (Block* b : {&uncut, &drained, &queued}) {
            ASSERT_EQ(slBuildAABBTreeModelBass(b->stock->bass), 0);
            ASSERT_EQ(slRefitAABBTreeModelBass(b->stock->bass), 0);
        }
        slot(drained.stock);
        slBassThreadPoolWait();
        const double cut = c.ask(drained.stock);
        EXPECT_NE(cut, c.ask(uncut.stock));
        // The only worker is held up, so the slot is still queued when the query is asked.
        slBassThreadPoolPush([](long) { std::this_thread::sleep_for(std::chrono::milliseconds(300)); });
        slot(queued.stock);
        EXPECT_EQ(c.ask(queued.stock), cut);
        slBassThreadPoolWait();
    }
    slDestroyFacet(plate);
    slDestroyFacets(cube);
}
