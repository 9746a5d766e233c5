// Building stocks from shapes: grids, volumes and well-formed boards.
#include <gtest/gtest.h>

#include <cmath>

#include "cutsolid/slbass.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slprimitives.h"
#include "cutsolid/stock/basscheck.h"
#include "cutsolid/stock/bassvolume.h"
#include "stockfixtures.h"

namespace {

using stocktest::StockPtr;

struct PoolGuard {
    PoolGuard() { slBassThreadPoolInit(3); }
    ~PoolGuard() { slBassThreadPoolTerm(); }
};

struct BuildersMeshPtr {
    SLfacet* p = slCreateFacet();
    ~BuildersMeshPtr() { slDestroyFacet(p); }
};

// Every board of every tile passes the board-list check, and no stretch of a run has
// zero width at both ends.
::testing::AssertionResult BoardsWellFormed(const SLbass* s) {
    const SLbassExt* e = s->pExt;
    for (int t = 1; t <= e->nTileCnt; ++t) {
        for (const BassBarList* l : {&e->pBoards->xBoards[t], &e->pBoards->yBoards[t]}) {
            if (int rc = BassCheckBoardList(*l))
                return ::testing::AssertionFailure() << "tile " << t << ": " << rc;
            for (size_t k = 0; k + 1 < l->size(); ++k) {
                const BassBar& a = (*l)[k];
                const BassBar& b = (*l)[k + 1];
                if ((a.aux & BassAux::Up) && BarRawWidth(a) == 0 && (b.aux & BassAux::Low) &&
                    BarRawWidth(b) == 0)
                    return ::testing::AssertionFailure() << "tile " << t << ": zero-width stretch at " << k;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Volume tolerance of a built stock: the board lines that meet the body can cover up to
// one pitch more or less than its plan extent (half a pitch for each board family, over
// the side area), widths are quantised to a sub-step and heights to a Z level.
double Quantisation(const SLbass* s, double perimeter, double height, double area) {
    const double side = perimeter * height;
    return side * s->dTileSize * 0.5 + side * s->dSubSize + area * s->pExt->dZStep * 2.0;
}

TEST(BassBuilders, BoxHasFormedGridAndVolume) {
    PoolGuard pool;
    StockPtr s;
    ASSERT_EQ(slDbgBuildBassBox(s, 100, 100, 50, 3, qxpos{10, 20, 30}), 0);
    const SLbassExt* e = s->pExt;
    EXPECT_EQ(e->nTileCntX, 435);
    EXPECT_EQ(e->nTileCntY, 435);
    EXPECT_NEAR(s->BassOriginInBody.x, -0.1165090, 1e-6);
    EXPECT_NEAR(s->BassOriginInBody.y, -0.1165090, 1e-6);
    EXPECT_NEAR(s->BassOriginInBody.z, 0.0, 1e-12);
    EXPECT_NEAR(e->dZScale, 2097151.0 / 50.0, 1e-9);
    EXPECT_EQ(s->BodyOriginInWorld.x, 10);
    EXPECT_EQ(s->BodyOriginInWorld.z, 30);
    EXPECT_NEAR(s->BassOriginInWorld.x, s->BassOriginInBody.x + 10, 1e-12);
    EXPECT_TRUE(BoardsWellFormed(s));
    EXPECT_EQ(e->nChainHead, -1);
    EXPECT_EQ(e->pCloseLists, nullptr);
    // The boards sample the box on lines: X boards at the lower y of every tile row, Y boards at the
    // lower x of every column. Each line inside the box carries the box's section (its width times
    // 50) over a strip one pitch d wide, so each board family measures the box as (lines inside) * d
    // long across its lines, which differs from 100 by less than d (here 433 * d = 100.0021, so the
    // 500,000 box measures about 500,010). Beyond that only the widths are quantised, to a sub-step
    // at either end of a line, and the two levels to a Z step each.
    const double d = s->dTileSize;
    auto lineSpan = [d](double origin, int count) {
        int inside = 0;
        for (int k = 0; k < count; ++k)
            inside += origin + k * d >= 0.0 && origin + k * d <= 100.0;
        return inside * d;
    };
    const double spanY = lineSpan(s->BassOriginInBody.y, e->nTileCntY); // X boards, across y
    const double spanX = lineSpan(s->BassOriginInBody.x, e->nTileCntX); // Y boards, across x
    const double sampled = (spanY * 100.0 + spanX * 100.0) / 2.0 * 50.0;
    const double widths = 2.0 * s->dSubSize * (spanY + spanX) / 2.0 * 50.0;
    const double levels = 2.0 * e->dZStep * 100.0 * 100.0;
    const double v = slVolumeBass(s);
    EXPECT_NEAR(v, sampled, widths + levels) << v;
    EXPECT_NEAR(v, 500000.0, d * 100.0 * 50.0) << "more than a pitch strip per board family";
    // The box spans (0,0,0) .. (100,100,50) in body coordinates.
    qxpos mn, mx;
    ASSERT_EQ(slMinMaxBass(&mn, &mx, s), 0);
    EXPECT_NEAR(mn.x, 0.0, s->dSubSize);
    EXPECT_NEAR(mx.x, 100.0, s->dSubSize);
    EXPECT_NEAR(mn.z, 0.0, 1e-3);
    EXPECT_NEAR(mx.z, 50.0, 1e-3);
}

TEST(BassBuilders, ClosedMeshesKeepTheirVolume) {
    PoolGuard pool;
    struct Case {
        const char* name;
        long (*build)(SLfacet*);
        double perimeter;
        double height;
        double area;
    };
    const Case cases[] = {
        {"box",
         [](SLfacet* m) {
             return slBuildFacetBox(m, 40, 30, 20, 1, qxpos{5, 5, 10});
         },
         140.0, 20.0, 1200.0},
        {"cylinder",
         [](SLfacet* m) {
             return slBuildFacetCylinder(m, 30, 30, 25, 1, 48, qxpos{0, 0, 0});
         },
         3.1416 * 30, 25.0, 3.1416 * 225},
        {"frustum",
         [](SLfacet* m) {
             return slBuildFacetCylinder(m, 20, 40, 30, 1, 36, qxpos{0, 0, 0});
         },
         3.1416 * 40, 30.0, 3.1416 * 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildersMeshPtr mesh;
        ASSERT_EQ(c.build(mesh.p), 0);
        StockPtr s;
        ASSERT_EQ(slBuildBassFacet(s, mesh.p, 0, qxpos{0, 0, 0}), 0);
        EXPECT_TRUE(BoardsWellFormed(s));
        const double want = slVolumeFacet(mesh.p);
        const double got = slVolumeBass(s);
        EXPECT_NEAR(got, want, Quantisation(s, c.perimeter, c.height, c.area)) << got << " vs " << want;
    }
}

// A frustum stock of negative height or a box stock of negative sizes is the solid between the two
// levels: the same volume as the positive one, over the span from the given size to 0.
TEST(BassBuilders, NegativeHeightsAndSizesBuildTheSolidBetweenTheLevels) {
    PoolGuard pool;
    const double kPi = std::acos(-1.0);
    struct Case {
        const char* name;
        int (*build)(SLbass*);
        qxpos lo, hi;
        double volume, perimeter, height, area;
    };
    // The builder divides the circles into 24 sides.
    auto ngon = [kPi](double r) { return 12.0 * r * r * std::sin(2 * kPi / 24); };
    const double frustum = 25.0 / 3 * (ngon(15) + ngon(20) + std::sqrt(ngon(15) * ngon(20)));
    const Case cases[] = {
        {"frustum of negative height",
         [](SLbass* s) {
             return slBuildBassCylinder(s, 30, 40, -25, 1, qxpos{0, 0, 0});
         },
         {-20, -20, -25},
         {20, 20, 0},
         frustum,
         kPi * 40,
         25.0,
         kPi * 400},
        {"frustum of positive height",
         [](SLbass* s) {
             return slBuildBassCylinder(s, 30, 40, 25, 1, qxpos{0, 0, 0});
         },
         {-20, -20, 0},
         {20, 20, 25},
         frustum,
         kPi * 40,
         25.0,
         kPi * 400},
        {"box of negative sizes",
         [](SLbass* s) {
             return slDbgBuildBassBox(s, -40, -30, -20, 1, qxpos{0, 0, 0});
         },
         {-40, -30, -20},
         {0, 0, 0},
         24000.0,
         140.0,
         20.0,
         1200.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StockPtr s;
        ASSERT_EQ(c.build(s), 0);
        EXPECT_TRUE(BoardsWellFormed(s));
        EXPECT_NEAR(slVolumeBass(s), c.volume, Quantisation(s, c.perimeter, c.height, c.area));
        qxpos mn, mx;
        ASSERT_EQ(slMinMaxBass(&mn, &mx, s), 0);
        EXPECT_NEAR(mn.x, c.lo.x, 0.5);
        EXPECT_NEAR(mx.x, c.hi.x, 0.5);
        EXPECT_NEAR(mn.y, c.lo.y, 0.5);
        EXPECT_NEAR(mx.y, c.hi.y, 0.5);
        EXPECT_NEAR(mn.z, c.lo.z, 1e-2);
        EXPECT_NEAR(mx.z, c.hi.z, 1e-2);
    }
}

// Solids with holes, slopes, overhangs and faces at an angle to the grid give boards with
// several runs, steps and both sides; the built volume stays that of the mesh.
TEST(BassBuilders, PrimitiveSolidsKeepTheirVolume) {
    PoolGuard pool;
    struct Case {
        const char* name;
        long (*build)(SLfacet*);
    };
    const Case cases[] = {
        {"tube", [](SLfacet* m) { return slCylinderEx(m, 40, 20, 30, 24, 0); }},
        {"cone", [](SLfacet* m) { return slCone(m, 40, 10, 30); }},
        {"pyramid", [](SLfacet* m) { return slPyramid(m, 40, 10, 30, 4, 0.3); }},
        {"prism with a hole", [](SLfacet* m) { return slPrismEx(m, 40, 15, 20, 6, 0.2, 5, 0.1); }},
        {"fillet", [](SLfacet* m) { return slFillet(m, 40, 8); }},
        {"box tilted about X and turned about Z",
         [](SLfacet* m) {
             long rc = slBuildFacetBox(m, 40, 30, 20, 1, qxpos{0, 0, 0});
             tagSLm4x4s r;
             slM4x4pRotX(&r, 0.35);
             slMultiM4x4Facet(m, &r);
             slM4x4pRotZ(&r, 0.5);
             return rc ? rc : slMultiM4x4Facet(m, &r);
         }},
        {"box turned about Z",
         [](SLfacet* m) {
             long rc = slBuildFacetBox(m, 40, 30, 20, 1, qxpos{0, 0, 0});
             tagSLm4x4s r;
             slM4x4pRotZ(&r, 0.5);
             return rc ? rc : slMultiM4x4Facet(m, &r);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildersMeshPtr mesh;
        ASSERT_EQ(c.build(mesh.p), 0);
        const double want = slVolumeFacet(mesh.p);
        ASSERT_GT(want, 1000.0);
        StockPtr s;
        ASSERT_EQ(slBuildBassFacet(s, mesh.p, 0, qxpos{0, 0, 0}), 0);
        EXPECT_TRUE(BoardsWellFormed(s));
        EXPECT_NEAR(slVolumeBass(s), want, want * 2e-3);
    }
}

} // namespace
