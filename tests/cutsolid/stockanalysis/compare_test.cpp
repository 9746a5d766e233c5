#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

#include "cutsolid/slbassanalysis.h"
#include "cutsolid/slcollision.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/stock/stockfixtures.h"
#include "cutsolid/stockanalysis/compareworker.h"

namespace {

using stocktest::FillBox;
using stocktest::StockPtr;

static_assert(!std::is_copy_assignable_v<CBassModelCompInfo>, "the result owns its pools");
static_assert(!std::is_copy_constructible_v<CBassModelCompInfo>, "the result owns its pools");

void FormGrid(SLbass* s) {
    qxpos p1{0, 0, 0}, max{20, 20, 20}, origin{0, 0, 0};
    double pitch = 1.0;
    ASSERT_EQ(slSpecFormBass(s, &p1, &max, &origin, &pitch), 0);
}

tagfacets* BoxFacets(qxpos lo, qxpos hi) {
    SLfacet* mesh = slCreateFacet();
    slBuildFacetBox(mesh, hi.x - lo.x, hi.y - lo.y, hi.z - lo.z, 1,
                    qxpos{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2});
    tagfacets* set = slConvFacetToFacets(mesh);
    slDestroyFacet(mesh);
    return set;
}

struct Elm {
    double value;
    qxpos p1, p2;
};

std::vector<Elm> Elements(CBassModelCompInfo& info) {
    std::vector<Elm> out;
    Elm e{};
    info.GetInit();
    while (info.GetNext(e.value, e.p1, e.p2))
        out.push_back(e);
    return out;
}

// The block 5..15 with its part beyond x = 10.5 lowered to a ledge at height h: in the tiles of
// column 10 the X boards step from the full width to half the tile at the ledge's height.
tagfacets* LedgeBlock(double h) {
    tagfacets* set = slCreateFacets(20);
    long i = 0;
    auto tri = [&](qxpos a, qxpos b, qxpos c) {
        const qxpos u{b.x - a.x, b.y - a.y, b.z - a.z}, v{c.x - a.x, c.y - a.y, c.z - a.z};
        qxpos n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
        const double l = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        n = {n.x / l, n.y / l, n.z / l};
        slInputFposFacets(set, i++, &a, &b, &c, &n, &n, &n, 1, 0);
    };
    auto quad = [&](qxpos a, qxpos b, qxpos c, qxpos d) {
        tri(a, b, c);
        tri(a, c, d);
    };
    const double xs = 10.5, y0 = 5, y1 = 15;
    quad({5, y0, 5}, {15, y0, 5}, {15, y0, h}, {xs, y0, h});
    quad({5, y0, 5}, {xs, y0, h}, {xs, y0, 15}, {5, y0, 15});
    quad({5, y1, 5}, {xs, y1, h}, {15, y1, h}, {15, y1, 5});
    quad({5, y1, 5}, {5, y1, 15}, {xs, y1, 15}, {xs, y1, h});
    // The profile's edges, counter-clockwise seen from -Y, swept along y.
    const double px[6] = {5, 15, 15, xs, xs, 5}, pz[6] = {5, 5, h, h, 15, 15};
    for (int k = 0; k < 6; ++k) {
        const int m = (k + 1) % 6;
        quad({px[k], y0, pz[k]}, {px[k], y1, pz[k]}, {px[m], y1, pz[m]}, {px[m], y0, pz[m]});
    }
    slSetMinMaxFacets(set);
    return set;
}

// Target box 5..15 in every axis; the model stock holds it on the stock's grid.
struct Compare : ::testing::Test {
    StockPtr stock, model;
    tagfacets* target = nullptr;
    static void SetUpTestSuite() { slBassThreadPoolInit(4); }
    static void TearDownTestSuite() { slBassThreadPoolTerm(); }
    void SetUp() override {
        FormGrid(stock);
        FormGrid(model);
        FillBox(model, {5, 5, 5}, {15, 15, 15});
        target = BoxFacets({5, 5, 5}, {15, 15, 15});
        ASSERT_NE(target, nullptr);
    }
    void TearDown() override { slDestroyFacets(target); }
    long Run(CBassModelCompInfo& info, std::vector<double> gouge, std::vector<double> uncut,
             const tagMinMax3* range = nullptr) {
        CBassModelComp comp;
        comp.SetParams(target, model, gouge, uncut, nullptr, range);
        return comp.BuildReport(stock, &info);
    }
    // The top element of an interior tile's X board.
    const BassBar& TopOf(int c, int r) const {
        return stock->pExt->pBoards->xBoards[BassTileNo(*stock->pExt, c, r)].back();
    }
};

TEST_F(Compare, StockCutBelowTheTargetIsAGougeInTheRightBand) {
    FillBox(stock, {5, 5, 5}, {15, 15, 14.5});
    const double volume = slVolumeBass(stock);
    struct Case {
        std::vector<double> gouge;
        double expectMax;
        uint8_t topCode;
    };
    // Beyond the largest threshold the gouge is reported at that threshold's band.
    const Case cases[] = {{{0.1, 0.3}, 0.3, 2}, {{0.1, 0.3, 0.6}, 0.5, 2}, {{0.05, 0.4}, 0.4, 2}};
    for (const Case& c : cases) {
        CBassModelCompInfo info;
        ASSERT_EQ(Run(info, c.gouge, {}), 0);
        const auto elms = Elements(info);
        ASSERT_FALSE(elms.empty());
        EXPECT_EQ(info.GetCount(), static_cast<long>(elms.size()));
        for (const Elm& e : elms) {
            EXPECT_GT(e.value, 0.0);
            // Every deviation lies on the cut top face.
            EXPECT_NEAR(e.p1.z, 14.5, 1e-3);
        }
        EXPECT_NEAR(info.GetGougeMax(), c.expectMax, 1e-3) << c.gouge.size();
        EXPECT_EQ(info.GetUncutMax(), 0.0);
        EXPECT_EQ(TopOf(10, 10).attrU, c.topCode) << c.gouge.size();
        // Comparison only marks the stock; its shape stays.
        EXPECT_NEAR(slVolumeBass(stock), volume, 1e-9 * volume);
    }
}

TEST_F(Compare, StockLeftAboveTheTargetIsUncutOnCapsAndWalls) {
    // 0.2 beside the target's +X face and 0.5 above its top: the wall's uncut level changes where
    // the target's edge falls out of the 0.3 sphere.
    FillBox(stock, {5, 5, 5}, {15.2, 15, 15.5});
    const double volume = slVolumeBass(stock);
    const int wallTile = BassTileNo(*stock->pExt, 15, 10);
    const size_t before = stock->pExt->pBoards->xBoards[wallTile].size();
    CBassModelCompInfo info;
    ASSERT_EQ(Run(info, {}, {0.1, 0.3}), 0);
    const auto elms = Elements(info);
    ASSERT_FALSE(elms.empty());
    for (const Elm& e : elms)
        EXPECT_LT(e.value, 0.0);
    EXPECT_NEAR(info.GetUncutMax(), 0.3, 1e-3);
    EXPECT_EQ(info.GetGougeMax(), 0.0);
    EXPECT_EQ(TopOf(10, 10).attrU, 32);
    // Both bands occur: the wall's lower stretch in band 1, the top in band 2.
    bool band1 = false, band2 = false;
    for (const Elm& e : elms) {
        band1 |= std::fabs(e.value + 0.1) < 1e-9;
        band2 |= std::fabs(e.value + 0.3) < 1e-9;
    }
    EXPECT_TRUE(band1);
    EXPECT_TRUE(band2);
    // The wall gets a vertex where the level changes, on the wall itself: the shape stays.
    const auto& wall = stock->pExt->pBoards->xBoards[wallTile];
    EXPECT_GT(wall.size(), before);
    for (size_t i = 1; i < wall.size(); ++i)
        EXPECT_LE(BarLevel(wall[i - 1]), BarLevel(wall[i]));
    EXPECT_NEAR(slVolumeBass(stock), volume, 1e-4 * volume);
}

TEST_F(Compare, MatchingStockHasNoDeviation) {
    FillBox(stock, {5, 5, 5}, {15, 15, 15});
    CBassModelCompInfo info;
    ASSERT_EQ(Run(info, {0.1}, {0.1}), 0);
    EXPECT_EQ(info.GetCount(), 0);
    EXPECT_EQ(TopOf(10, 10).attrU, 0);
}

// A wall that narrows from the full width at its foot to a stretch on one side: the side is the
// upper vertex's, while the foot's own side bit says nothing. Vertices inserted where the uncut
// level changes must lie on that wall and keep its side, so that the stock keeps its shape.
TEST_F(Compare, InsertedVertexOnAWallRisingFromAFullFootStaysOnTheWall) {
    // On the Ms side the wall runs back from x = 16 to 15.1, on the Ps side from x = 4 to 4.9:
    // 0.1 to 1 beside the target's side face either way.
    const struct {
        const char* what;
        int column;
        uint8_t footSide, wallSide;
    } cases[] = {{"minus side", 15, 0, BassAux::Ms}, {"plus side", 4, BassAux::Ms, 0}};
    for (const auto& c : cases) {
        FillBox(stock, {5, 5, 5}, {15, 15, 15});
        const int tile = BassTileNo(*stock->pExt, c.column, 10);
        auto& wall = stock->pExt->pBoards->xBoards[tile];
        const int z0 = stocktest::Level(stock, 5), z1 = stocktest::Level(stock, 15);
        wall = {stocktest::Bar(z0, 1024, BassAux::XBoard | BassAux::Up | c.footSide),
                stocktest::Bar(z1, 100, BassAux::XBoard | BassAux::Low | c.wallSide)};
        const double volume = slVolumeBass(stock);
        CBassModelCompInfo info;
        ASSERT_EQ(Run(info, {}, {0.1, 0.3, 0.6}), 0) << c.what;
        ASSERT_GT(wall.size(), 2u) << c.what;
        for (size_t i = 1; i + 1 < wall.size(); ++i) {
            const double share = double(BarLevel(wall[i]) - z0) / (z1 - z0);
            EXPECT_NEAR(BarRawWidth(wall[i]), 1024 + share * (100 - 1024), 1.5) << c.what << " " << i;
            EXPECT_EQ(wall[i].aux & BassAux::Ms, c.wallSide) << c.what << " " << i;
        }
        EXPECT_NEAR(slVolumeBass(stock), volume, 1e-4 * volume) << c.what;
    }
}

// Stock and model stock placed at (100, 50, 20) and turned +90 degrees about Z about that point:
// the body box 5..15 lies at x 85..95, y 55..65, z 25..35 in the world. The target comes as the box
// 0..10 with a matrix that moves it there. Deviations are measured in the grid frame and reported
// at world positions on the stock's top face.
TEST_F(Compare, PlacedTurnedStockAndPlacedTargetMeetInTheWorld) {
    for (SLbass* s : {stock.p, model.p}) {
        ASSERT_EQ(slPositionBass(s, qxpos{100, 50, 20}), 0);
        ASSERT_EQ(slRotateBass(s, 0, 0, 1, 90), 0);
        ASSERT_EQ(slSetBassPosture(s), 0);
        ASSERT_EQ(slSetBassMc(s), 0);
    }
    FillBox(model, {5, 5, 5}, {15, 15, 15});
    tagfacets* design = BoxFacets({0, 0, 0}, {10, 10, 10});
    ASSERT_NE(design, nullptr);
    tagSLm4x4s place;
    slM4x4pReset(&place);
    place.m[3][0] = 85;
    place.m[3][1] = 55;
    place.m[3][2] = 25;
    const struct {
        double top;
        double gouge, uncut, worldZ;
    } cases[] = {{15, 0, 0, 0}, {14.5, 0.5, 0, 34.5}, {15.5, 0, 0.5, 35.5}};
    for (const auto& c : cases) {
        FillBox(stock, {5, 5, 5}, {15, 15, c.top});
        CBassModelCompInfo info;
        CBassModelComp comp;
        comp.SetParams(design, model, {0.1, 0.3, 0.6}, {0.1, 0.3, 0.6}, &place, nullptr);
        ASSERT_EQ(comp.BuildReport(stock, &info), 0) << c.top;
        EXPECT_NEAR(info.GetGougeMax(), c.gouge, 1e-3) << c.top;
        EXPECT_NEAR(info.GetUncutMax(), c.uncut, 1e-3) << c.top;
        const auto elms = Elements(info);
        EXPECT_EQ(elms.empty(), c.gouge == 0 && c.uncut == 0) << c.top;
        for (const Elm& e : elms) {
            EXPECT_EQ(e.value > 0, c.gouge > 0) << c.top;
            EXPECT_NEAR(e.p1.z, c.worldZ, 1e-3) << c.top;
            EXPECT_GE(e.p1.x, 85 - 1e-3) << c.top;
            EXPECT_LE(e.p1.x, 95 + 1e-3) << c.top;
            EXPECT_GE(e.p1.y, 55 - 1e-3) << c.top;
            EXPECT_LE(e.p1.y, 65 + 1e-3) << c.top;
        }
    }
    // A range box in the world, x 85..88, is the body's y 12..15 of the turned stock: only the rows
    // from 12 on are compared, and their nearest boards lie at world x 88.
    FillBox(stock, {5, 5, 5}, {15, 15, 14.5});
    const tagMinMax3 range{85, 40, 0, 88, 70, 40};
    CBassModelCompInfo info;
    CBassModelComp comp;
    comp.SetParams(design, model, {0.1, 0.3, 0.6}, {}, &place, &range);
    ASSERT_EQ(comp.BuildReport(stock, &info), 0);
    const auto elms = Elements(info);
    ASSERT_FALSE(elms.empty());
    for (const Elm& e : elms) {
        EXPECT_GE(e.p1.x, 85 - 1e-3);
        EXPECT_LE(e.p1.x, 88 + 1e-3);
    }
    slDestroyFacets(design);
}

// Stock and model built from the ledge block, the stock's ledge at another height. The ledge's
// step lies inside the tiles of column 10 (W pairs on their X boards): a matching stock has no
// deviation, and a lower or higher ledge deviates on the ledge and the foot of its step only.
TEST_F(Compare, LedgeHigherOrLowerThanTheTargetsDeviatesOnTheLedgeOnly) {
    tagfacets* part = LedgeBlock(10);
    ASSERT_NE(part, nullptr);
    StockPtr stepped;
    FormGrid(stepped);
    ASSERT_EQ(slBuildBassFacetsCore(stepped, part, 1, qxpos{0, 0, 0}), 0);
    const struct {
        double ledge, gouge, uncut;
    } cases[] = {{10, 0, 0}, {9.8, 0.2, 0}, {10.2, 0, 0.2}, {9.5, 0.3, 0}};
    for (const auto& c : cases) {
        StockPtr cut;
        FormGrid(cut);
        tagfacets* shape = LedgeBlock(c.ledge);
        ASSERT_EQ(slBuildBassFacetsCore(cut, shape, 1, qxpos{0, 0, 0}), 0);
        slDestroyFacets(shape);
        CBassModelCompInfo info;
        CBassModelComp comp;
        comp.SetParams(part, stepped, {0.1, 0.3}, {0.1, 0.3}, nullptr, nullptr);
        ASSERT_EQ(comp.BuildReport(cut, &info), 0) << c.ledge;
        EXPECT_NEAR(info.GetGougeMax(), c.gouge, 2e-3) << c.ledge;
        EXPECT_NEAR(info.GetUncutMax(), c.uncut, 2e-3) << c.ledge;
        const auto elms = Elements(info);
        EXPECT_EQ(elms.empty(), c.gouge == 0 && c.uncut == 0) << c.ledge;
        const double lo = std::min(c.ledge, 10.0), hi = std::max(c.ledge, 10.0);
        for (const Elm& e : elms)
            for (const qxpos& p : {e.p1, e.p2}) {
                EXPECT_GE(p.x, 10.5 - 1e-3) << c.ledge;
                EXPECT_GE(p.z, lo - 1e-3) << c.ledge << " " << p.x << " " << p.y;
                EXPECT_LE(p.z, hi + 1e-3) << c.ledge << " " << p.x << " " << p.y;
            }
    }
    slDestroyFacets(part);
}

TEST_F(Compare, RangeBeyondTheStockComparesNothing) {
    FillBox(stock, {5, 5, 5}, {15, 15, 14.5});
    const tagMinMax3 beyond{100, 0, 0, 120, 20, 20};
    CBassModelCompInfo info;
    ASSERT_EQ(Run(info, {0.1}, {}, &beyond), 0);
    EXPECT_EQ(info.GetCount(), 0);
    const tagMinMax3 part{9.5, 9.5, 0, 10.5, 10.5, 20};
    CBassModelCompInfo some;
    ASSERT_EQ(Run(some, {0.1}, {}, &part), 0);
    const auto elms = Elements(some);
    ASSERT_FALSE(elms.empty());
    for (const Elm& e : elms) {
        EXPECT_GE(e.p1.x, 9.0 - 1e-9);
        EXPECT_LE(e.p1.x, 12.0 + 1e-9);
    }
}

// 0.2 of uncut beside the target's +X face, compared up to z = 10 only: the wall gets a vertex at
// the range's top level that closes the band below it and marks nothing above, the wall's top
// beyond the range keeps its marks, and no element lies above the range.
TEST_F(Compare, RangeTopEndsTheBandOnAWallWithAVertex) {
    FillBox(stock, {5, 5, 5}, {15.2, 15, 15});
    const double volume = slVolumeBass(stock);
    const tagMinMax3 range{0, 0, 0, 20, 20, 10};
    CBassModelCompInfo info;
    ASSERT_EQ(Run(info, {}, {0.1, 0.3}, &range), 0);
    const auto elms = Elements(info);
    ASSERT_FALSE(elms.empty());
    const double top = (std::trunc(10 * stock->pExt->dZScale) + 1) * stock->pExt->dZStep;
    // The wall's stretch from its foot up to the range's top, in band 1.
    int stretches = 0;
    for (const Elm& e : elms) {
        EXPECT_LT(e.value, 0.0);
        EXPECT_LE(std::max(e.p1.z, e.p2.z), top + 1e-9);
        if (std::fabs(e.value + 0.1) < 1e-12 && std::fabs(e.p1.z - 5) < 1e-3 && std::fabs(e.p2.z - top) < 1e-9 &&
            std::fabs(e.p1.x - 15.2) < 1e-3)
            ++stretches;
    }
    EXPECT_GT(stretches, 0);
    const auto& wall = stock->pExt->pBoards->xBoards[BassTileNo(*stock->pExt, 15, 10)];
    ASSERT_EQ(wall.size(), 3u);
    EXPECT_EQ(wall[0].attrU, 16);
    EXPECT_NEAR(BarLevel(wall[1]) * stock->pExt->dZStep, top, 1e-9);
    EXPECT_EQ(BarRawWidth(wall[1]), BarRawWidth(wall[0]));
    EXPECT_EQ(wall[1].attrL, 16);
    EXPECT_EQ(wall[1].attrU, 0);
    EXPECT_EQ(wall[2].attrL, 0);
    EXPECT_NEAR(slVolumeBass(stock), volume, 1e-9 * volume);
}

TEST_F(Compare, HugeRangeComparesTheWholeStockAndANanRangeNothing) {
    // The stock is filled afresh for each run: a comparison inserts vertices into it.
    auto count = [&](const tagMinMax3* range) {
        FillBox(stock, {5, 5, 5}, {15, 15, 14.5});
        CBassModelCompInfo info;
        EXPECT_EQ(Run(info, {0.1}, {}, range), 0);
        return info.GetCount();
    };
    const long whole = count(nullptr);
    ASSERT_GT(whole, 0);
    const double nan = std::nan("");
    struct Case {
        const char* name;
        tagMinMax3 range;
        bool all;
    };
    const Case cases[] = {{"everything", {-1e300, -1e300, -1e300, 1e300, 1e300, 1e300}, true},
                          {"beyondIntegers", {-1e12, -1e12, -1e12, 1e12, 1e12, 1e12}, true},
                          {"nanCorner", {nan, 0, 0, 20, 20, 20}, false},
                          {"nanTop", {0, 0, 0, 20, 20, nan}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(count(&c.range), c.all ? whole : 0) << c.name;
}

TEST_F(Compare, RefusedRequestsSetTheirStatusAndChangeNothing) {
    FillBox(stock, {5, 5, 5}, {15, 15, 14.5});
    const auto boards = stock->pExt->pBoards->xBoards;
    CBassModelCompInfo info;
    struct Case {
        const char* what;
        std::vector<double> gouge, uncut;
        bool noStock, noResult, noTarget;
        int status;
    };
    const Case cases[] = {
        {"both lists empty", {}, {}, false, false, false, 4},
        {"values too small", {1e-11, 0}, {-1}, false, false, false, 4},
        {"no stock", {0.1}, {}, true, false, false, 1},
        {"no result", {0.1}, {}, false, true, false, 2},
        {"no target", {0.1}, {}, false, false, true, 3},
    };
    for (const Case& c : cases) {
        CBassModelComp comp;
        comp.SetParams(c.noTarget ? nullptr : target, model, c.gouge, c.uncut, nullptr, nullptr);
        EXPECT_EQ(comp.BuildReport(c.noStock ? nullptr : stock.p, c.noResult ? nullptr : &info), -1)
            << c.what;
        EXPECT_EQ(comp.GetStatus(), c.status) << c.what;
    }
    for (size_t t = 0; t < boards.size(); ++t) {
        ASSERT_EQ(boards[t].size(), stock->pExt->pBoards->xBoards[t].size());
        for (size_t i = 0; i < boards[t].size(); ++i)
            EXPECT_TRUE(stocktest::SameBar(boards[t][i], stock->pExt->pBoards->xBoards[t][i]));
    }
}

// A target whose coordinates are not all numbers (or a placement that makes them so) is refused:
// measured against it, a stock that matches the part would come out gouged all over.
TEST_F(Compare, TargetOrPlacementWithoutNumbersIsRefusedAndChangesNothing) {
    FillBox(stock, {5, 5, 5}, {15, 15, 15});
    const auto boards = stock->pExt->pBoards->xBoards;
    tagfacets* broken = BoxFacets({5, 5, 5}, {15, 15, std::nan("")});
    ASSERT_NE(broken, nullptr);
    tagSLm4x4s nanPlacement;
    slM4x4pReset(&nanPlacement);
    nanPlacement.m[3][0] = std::nan("");
    const struct {
        const char* what;
        const tagfacets* target;
        tagSLm4x4s* matrix;
    } cases[] = {{"target", broken, nullptr}, {"placement", target, &nanPlacement}};
    for (const auto& c : cases) {
        CBassModelCompInfo info;
        CBassModelComp comp;
        comp.SetParams(c.target, model, {0.1, 0.3}, {0.1, 0.3}, c.matrix, nullptr);
        EXPECT_EQ(comp.BuildReport(stock, &info), -1) << c.what;
        EXPECT_EQ(info.GetCount(), 0) << c.what;
        for (size_t t = 0; t < boards.size(); ++t) {
            ASSERT_EQ(boards[t].size(), stock->pExt->pBoards->xBoards[t].size()) << c.what;
            for (size_t i = 0; i < boards[t].size(); ++i)
                EXPECT_TRUE(stocktest::SameBar(boards[t][i], stock->pExt->pBoards->xBoards[t][i])) << c.what;
        }
    }
    slDestroyFacets(broken);
}

// The model stock laid over a narrower box than the stock has fewer tiles per row. A tile it marks
// for the exact inside test (here with its boards emptied, so that only the exact test can see the
// target there) is found by its own number for the column and row: the gouge on the stock's top
// stays a gouge in that tile.
TEST_F(Compare, MarkedModelTileIsFoundByItsOwnNumberOnANarrowerGrid) {
    StockPtr narrow;
    qxpos p1{0, 0, 0}, max{16, 20, 20}, origin{0, 0, 0};
    double pitch = 1.0;
    ASSERT_EQ(slSpecFormBass(narrow, &p1, &max, &origin, &pitch), 0);
    FillBox(narrow, {5, 5, 5}, {15, 15, 15});
    ASSERT_LT(narrow->pExt->nTileCntX, stock->pExt->nTileCntX);
    const int column = 10, row = 10;
    const int32_t marked = BassTileNo(*narrow->pExt, column, row);
    narrow->pExt->pBoards->xBoards[marked].clear();
    narrow->pExt->pBoards->yBoards[marked].clear();
    narrow->pExt->pBadTiles = slCreateBitmem();
    slBuildBassTileState(narrow, narrow->pExt->pBadTiles);
    BassSetTileState(narrow->pExt->pBadTiles, marked);

    FillBox(stock, {5, 5, 5}, {15, 15, 14.5});
    CBassModelCompInfo info;
    CBassModelComp comp;
    comp.SetParams(target, narrow, {0.1, 0.3}, {0.1, 0.3}, nullptr, nullptr);
    ASSERT_EQ(comp.BuildReport(stock, &info), 0);
    int inTile = 0;
    for (const Elm& e : Elements(info)) {
        EXPECT_GT(e.value, 0.0) << e.p1.x << " " << e.p1.y << " " << e.p1.z;
        if (e.p1.x >= column && e.p1.x <= column + 1 && e.p1.y >= row && e.p1.y <= row + 1) ++inTile;
    }
    EXPECT_GT(inTile, 0);
    EXPECT_EQ(info.GetUncutMax(), 0.0);
}

// The twelve triangles of a box, counter-clockwise seen from outside, with their normals; inward
// turns every face round, as the cavity of a hollow part is bounded.
void AddBox(tagfacets* set, long first, qxpos lo, qxpos hi, bool inward) {
    const qxpos c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                        {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    const int f[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                          {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    for (long i = 0; i < 12; ++i) {
        qxpos a = c[f[i][0]], b = c[f[i][inward ? 2 : 1]], d = c[f[i][inward ? 1 : 2]];
        const qxpos u{b.x - a.x, b.y - a.y, b.z - a.z}, v{d.x - a.x, d.y - a.y, d.z - a.z};
        qxpos n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
        const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        n = {n.x / len, n.y / len, n.z / len};
        ASSERT_EQ(slInputFposFacets(set, first + i, &a, &b, &d, &n, &n, &n, 1, 0), 0);
    }
}

// Box 0..20 with a box 5..15 inside it. As a hollow part (the inner shell bounds a cavity) a point
// in the wall is inside and one in the cavity outside: the nearest face along each ray is the
// cavity's, facing the point from the cavity side. As two outward shells (one solid within
// another) the union counts: between the shells and within the inner one both are inside; from
// the wall left of the inner shell only the +X ray meets it (outward, so one outside vote against
// five). The tie-breaking projection test must agree on every point.
TEST(CompareInside, NestedShellsAreClassedByTheNearestFaces) {
    const struct {
        qxpos p;
        bool hollow, solids;
    } cases[] = {
        {{2, 10, 10}, true, true},    // in the wall, beside the inner box
        {{10, 10, 17}, true, true},   // in the wall, above the inner box
        {{18, 3, 2}, true, true},     // in the wall, off every face of the inner box
        {{10, 10, 10}, false, true},  // in the cavity's middle
        {{6, 14, 5.5}, false, true},  // in the cavity, near one of its corners
        {{25, 10, 10}, false, false}, // beyond the outer box
        {{10, -1, 10}, false, false},
    };
    for (bool hollow : {true, false}) {
        tagfacets* set = slCreateFacets(24);
        ASSERT_NE(set, nullptr);
        AddBox(set, 0, {0, 0, 0}, {20, 20, 20}, false);
        AddBox(set, 12, {5, 5, 5}, {15, 15, 15}, hollow);
        ASSERT_EQ(slSetMinMaxFacets(set), 0);
        ASSERT_EQ(slBuildAABBTreeModelFacets(set), 0);
        for (const auto& c : cases) {
            const bool expected = hollow ? c.hollow : c.solids;
            EXPECT_EQ(IsInsideFacetsSixRays(set, c.p), expected)
                << (hollow ? "hollow " : "solids ") << c.p.x << " " << c.p.y << " " << c.p.z;
            EXPECT_EQ(slIsInsideFacetsSphereProjection(set, c.p), expected)
                << (hollow ? "hollow " : "solids ") << c.p.x << " " << c.p.y << " " << c.p.z;
        }
        slDestroyFacets(set);
    }
}

TEST(CompareInfo, ElementsComeInTileOrderAndTheIteratorStaysAtTheEnd) {
    CBassModelCompInfo info;
    ASSERT_TRUE(info.Initialize(5, 2));
    const qxpos p{1, 2, 3};
    info.AppendElm(1, 3, 0.5, p, p);
    info.AppendElm(0, 1, -0.25, p, p);
    info.AppendElm(0, 3, 0.75, p, p);
    info.AppendElm(0, 0, 9.0, p, p); // tile 0 is not a tile
    info.AppendElm(1, 5, 9.0, p, p); // beyond the table
    std::vector<double> values;
    for (const Elm& e : Elements(info))
        values.push_back(e.value);
    EXPECT_EQ(values, (std::vector<double>{-0.25, 0.5, 0.75}));
    double v;
    qxpos a, b;
    EXPECT_FALSE(info.GetNext(v, a, b));
    EXPECT_FALSE(info.GetNext(v, a, b));
    EXPECT_EQ(info.GetCount(), 3);
    EXPECT_EQ(info.GetGougeMax(), 0.75);
    EXPECT_EQ(info.GetUncutMax(), 0.25);
    // Many elements in one tile cross pool blocks and keep their order.
    ASSERT_TRUE(info.Initialize(3, 1));
    for (int i = 0; i < 1500; ++i)
        info.AppendElm(0, 2, i + 1.0, p, p);
    const auto elms = Elements(info);
    ASSERT_EQ(elms.size(), 1500u);
    for (int i = 0; i < 1500; ++i)
        ASSERT_EQ(elms[static_cast<size_t>(i)].value, i + 1.0);
    EXPECT_EQ(info.GetCount(), 1500);
}

} // namespace

// The stock cut down to x = 10, exactly on a board line: the tiles of column 9 stay full and only
// mark the wall along their plus edge. Their wall is sampled there, on the stock's surface: a target
// ending at x = 10 shows no deviation, one ending at 10.2 a gouge on that wall only.
TEST_F(Compare, WallOnABoardLineIsSampledOnTheLine) {
    const struct {
        double targetX;
        bool gouge;
    } cases[] = {{10, false}, {10.2, true}};
    for (const auto& c : cases) {
        StockPtr cut, part;
        FormGrid(cut);
        FormGrid(part);
        FillBox(cut, {5, 5, 5}, {15, 15, 15});
        cut->pExt->nWorkers1 = 0;
        // A box tool from x = 10 on, its normals pointing into it as the tool shapes give them.
        tagfacets* tool = slCreateFacets(12);
        const qxpos lo{10, 4, 4}, hi{16, 16, 20};
        const qxpos v[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                            {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
        const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {3, 0, 4, 7}};
        qxpos inward[6] = {{0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, -1, 0}, {-1, 0, 0}, {1, 0, 0}};
        for (int f = 0; f < 6; ++f) {
            qxpos a = v[faces[f][0]], b = v[faces[f][1]], d = v[faces[f][2]], e = v[faces[f][3]];
            slInputFposFacets(tool, 2 * f, &a, &b, &d, &inward[f], &inward[f], &inward[f], 7, 0);
            slInputFposFacets(tool, 2 * f + 1, &a, &d, &e, &inward[f], &inward[f], &inward[f], 7, 0);
        }
        slSetMinMaxFacets(tool);
        ASSERT_GT(slSubtBass(cut, tool, nullptr), 0);
        slDestroyFacets(tool);
        FillBox(part, {5, 5, 5}, {c.targetX, 15, 15});
        tagfacets* design = BoxFacets({5, 5, 5}, {c.targetX, 15, 15});
        CBassModelCompInfo info;
        CBassModelComp comp;
        comp.SetParams(design, part, {0.1, 0.3}, {0.1, 0.3}, nullptr, nullptr);
        ASSERT_EQ(comp.BuildReport(cut, &info), 0) << c.targetX;
        const auto elms = Elements(info);
        EXPECT_EQ(elms.empty(), !c.gouge) << c.targetX;
        EXPECT_EQ(info.GetUncutMax(), 0.0) << c.targetX;
        for (const Elm& e : elms) {
            EXPECT_GT(e.value, 0.0) << c.targetX;
            EXPECT_NEAR(e.p1.x, 10, 1e-3) << c.targetX << " " << e.p1.y << " " << e.p1.z;
        }
        slDestroyFacets(design);
    }
}
