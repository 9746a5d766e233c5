#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "cutsolid/stock/bassboolean.h"
#include "booleanfixtures.h"
#include "cutsolid/stock/basscheck.h"
#include "cutsolid/stock/bassmerge.h"
#include "cutsolid/stock/basspacket.h"
#include "stockfixtures.h"

namespace {

using booltest::Area;
using booltest::L;
using booltest::M;
using booltest::T;
using booltest::U;
using booltest::V;
using booltest::W;
struct Vx {
    int z, w;
    uint8_t role; // Up, Low, W bits
    bool operator==(const Vx&) const = default;
};

std::vector<Vx> Shape(const BassBarList& list) {
    std::vector<Vx> out;
    for (const BassBar& b : list)
        out.push_back({BarLevel(b), BarRawWidth(b), static_cast<uint8_t>(b.aux & (U | L | W))});
    return out;
}

struct Case {
    const char* name;
    BassBarList stock;
    BassBarList tool;
    std::vector<Vx> expected;
    double removed;
};

// Bound of what the removed area may differ from the area the list lost: widths at new
// levels are rounded to whole units, each by at most half a unit, which moves the
// trapezoids next to them, between the stock vertices around the tool's reach.
double RoundingBound(const BassBarList& before, const BassBarList& tool) {
    const int32_t tmin = BarLevel(tool.front()) - 1, tmax = BarLevel(tool.back());
    int32_t lo = BarLevel(before.front()), hi = BarLevel(before.back());
    for (const BassBar& b : before) {
        if (BarLevel(b) <= tmin) lo = BarLevel(b);
        if (BarLevel(b) >= tmax) {
            hi = BarLevel(b);
            break;
        }
    }
    return 0.5 * std::max(hi - lo, 0) + 1e-6;
}

// Runs one merge and checks what holds for every cut: the result is a well-formed
// list, the stock never gains material, and the removed area it reports (the sampled
// removed widths integrated over Z) is what the list lost, up to the rounding of widths.
BassMergeCursor Cut(BassBarList& list, const BassBarList& tool, double* bound = nullptr) {
    BassNormalMarks marks;
    BassMergeCursor c = BassSetupMergeCursor(nullptr, 1, 0, 1, &marks);
    const double before = Area(list);
    const double tolerance = RoundingBound(list, tool);
    EXPECT_EQ(MergeSweep(c, list, tool), 0);
    EXPECT_EQ(BassCheckBoardList(list), 0);
    EXPECT_LE(Area(list), before + 1e-9);
    EXPECT_NEAR(before - Area(list), c.removed, tolerance);
    if (bound) *bound += tolerance;
    if (before != Area(list)) {
        EXPECT_TRUE(c.changed);
    }
    return c;
}

TEST(ElementBoolean, CutsFollowTheProfileRules) {
    const BassBarList full = {V(0, 1024, U | M), V(1000, 1024, L | M)};
    const std::vector<Case> cases = {
        {"full tool splits the run",
         full,
         {T(400, 1024, U), T(600, 1024, L)},
         {{0, 1024, U}, {400, 1024, L}, {600, 1024, U}, {1000, 1024, L}},
         200.0 * 1024},
        {"partial tool from the other side leaves steps",
         full,
         {T(400, 300, U), T(600, 300, L)},
         {{0, 1024, U},
          {400, 1024, L | W},
          {400, 724, U | W},
          {600, 724, L | W},
          {600, 1024, U | W},
          {1000, 1024, L}},
         200.0 * 300},
        // Full material has no side of its own: the tool narrows it from the tool's side.
        {"partial tool on full stock of either nominal side leaves steps",
         {V(0, 1024, U), V(1000, 1024, L)},
         {T(400, 300, U), T(600, 300, L)},
         {{0, 1024, U},
          {400, 1024, L | W},
          {400, 724, U | W},
          {600, 724, L | W},
          {600, 1024, U | W},
          {1000, 1024, L}},
         200.0 * 300},
        {"same-side tool takes the whole width",
         {V(0, 500, U | M), V(1000, 500, L | M)},
         {T(400, 300, U | M), T(600, 300, L | M)},
         {{0, 500, U}, {400, 500, L}, {600, 500, U}, {1000, 500, L}},
         200.0 * 500},
        {"tool over the top lowers it",
         full,
         {T(700, 1024, U), T(1500, 1024, L)},
         {{0, 1024, U}, {700, 1024, L}},
         300.0 * 1024},
        {"tool below the bottom raises it",
         full,
         {T(0, 1024, U), T(250, 1024, L)},
         {{250, 1024, U}, {1000, 1024, L}},
         250.0 * 1024},
        {"tool that does not reach the material",
         {V(0, 500, U | M), V(1000, 500, L | M)},
         {T(400, 400, U), T(600, 400, L)},
         {{0, 500, U}, {1000, 500, L}},
         0.0},
        // room 1024 - v falls from 1024 to 224 and meets the stock's 600 at level 530
        {"sloped tool crosses the boundary",
         {V(0, 600, U | M), V(1000, 600, L | M)},
         {T(0, 0, U), T(1000, 800, L)},
         {{0, 600, U}, {530, 600, U | L}, {1000, 224, L}},
         470.0 * 376 / 2},
        {"tool above the list cuts nothing",
         full,
         {T(1200, 1024, U), T(1300, 1024, L)},
         {{0, 1024, U}, {1000, 1024, L}},
         0.0},
        {"second run untouched, first split",
         {V(0, 1024, U), V(100, 1024, L), V(500, 1024, U), V(900, 1024, L)},
         {T(40, 1024, U), T(60, 1024, L)},
         {{0, 1024, U}, {40, 1024, L}, {60, 1024, U}, {100, 1024, L}, {500, 1024, U}, {900, 1024, L}},
         20.0 * 1024},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        BassBarList list = k.stock;
        const BassMergeCursor c = Cut(list, k.tool);
        EXPECT_EQ(Shape(list), k.expected);
        EXPECT_NEAR(c.removed, k.removed, 0.5);
    }
}

TEST(ElementBoolean, CutSurfacesTakeTheToolsColour) {
    BassBarList list = {V(0, 1024, U | M), V(1000, 1024, L | M)};
    Cut(list, {T(400, 300, U), T(600, 300, L)});
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[1].colL, 1); // material below the cut keeps its colour
    EXPECT_EQ(list[2].colU, 9); // the narrowed wall is the tool's surface
    EXPECT_EQ(list[5].colU, 1);
    for (const BassBar& b : list)
        EXPECT_EQ(b.aux & M, M) << "widths stay measured from the stock's side";
}

TEST(ElementBoolean, AStockVertexInsideAToolSegmentTakesTheToolsColoursOnEachSide) {
    BassBarList list = {V(0, 1024, U | M), V(500, 1024, U | L | M), V(1000, 1024, L | M)};
    BassBar t0 = T(400, 300, U), t1 = T(600, 300, L);
    t0.colU = 5; // colour of the tool's surface above its lower vertex
    t1.colL = 7; // colour of the tool's surface below its upper vertex
    Cut(list, {t0, t1});
    ASSERT_EQ(Shape(list), (std::vector<Vx>{{0, 1024, U},
                                            {400, 1024, L | W},
                                            {400, 724, U | W},
                                            {500, 724, U | L},
                                            {600, 724, L | W},
                                            {600, 1024, U | W},
                                            {1000, 1024, L}}));
    EXPECT_EQ(list[2].colU, 5);
    EXPECT_EQ(list[3].colL, 7);
    EXPECT_EQ(list[3].colU, 5);
    EXPECT_EQ(list[4].colL, 7);
}

// Comparison attributes belong to the faces they were measured on: vertices made on a
// cut carry none, except where a full tool splits full material and the new ends copy
// the material's own vertices.
TEST(ElementBoolean, AttributesOfVerticesMadeByACut) {
    auto withAttributes = [](BassBar b, uint8_t a) {
        b.attrL = b.attrU = b.spare = a;
        return b;
    };
    const BassBarList full = {withAttributes(V(0, 1024, U | M), 3), withAttributes(V(1000, 1024, L | M), 4)};
    struct Case {
        const char* what;
        BassBarList tool;
        std::vector<uint8_t> attributes;
    };
    const Case cases[] = {
        {"full tool", {T(400, 1024, U), T(600, 1024, L)}, {3, 4, 3, 4}},
        {"partial tool", {T(400, 300, U), T(600, 300, L)}, {3, 0, 0, 0, 0, 4}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        BassBarList list = full;
        Cut(list, k.tool);
        std::vector<uint8_t> attributes;
        for (const BassBar& b : list) {
            EXPECT_EQ(b.attrL, b.attrU);
            EXPECT_EQ(b.spare, b.attrU);
            attributes.push_back(b.attrU);
        }
        EXPECT_EQ(attributes, k.attributes);
    }
}

TEST(ElementBoolean, NarrowedFullMaterialIsMeasuredFromTheSideAwayFromTheTool) {
    for (uint8_t toolSide : {uint8_t(0), M}) {
        for (uint8_t stockSide : {uint8_t(0), M}) {
            BassBarList list = {V(0, 1024, U | stockSide), V(1000, 1024, L | stockSide)};
            Cut(list, {T(400, 300, U | toolSide), T(600, 300, L | toolSide)});
            ASSERT_EQ(list.size(), 6u);
            EXPECT_EQ(list[2].aux & M, toolSide ^ M);
            EXPECT_EQ(list[3].aux & M, toolSide ^ M);
            EXPECT_EQ(BarWidth(list[2]), 724);
        }
    }
}

TEST(ElementBoolean, AToolStartingOnATopFaceOfAnotherColourColoursIt) {
    const BassBarList stock = {V(0, 1024, U | M), V(1000, 1024, L | M)};
    struct Case {
        const char* what;
        BassBarList tool;
        std::vector<Vx> expected;
        uint8_t topColour;
    };
    const Case cases[] = {
        {"full tool", {T(1000, 1024, U), T(1500, 1024, L)}, {{0, 1024, U}, {999, 1024, L}}, 9},
        {"partial tool from the other side",
         {T(1000, 300, U), T(1500, 300, L)},
         {{0, 1024, U}, {999, 1024, L | W}, {999, 724, U | W}, {1000, 724, L}},
         1}, // the stock's own face keeps its colour beside the tool
        {"tool of the face's own colour",
         {V(1000, 1024, U), V(1500, 1024, L)},
         {{0, 1024, U}, {1000, 1024, L}},
         1},
        {"tool without width at its start",
         {T(1000, 0, U), T(1500, 0, L)},
         {{0, 1024, U}, {1000, 1024, L}},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BassBarList list = stock;
        Cut(list, c.tool);
        EXPECT_EQ(Shape(list), c.expected);
        EXPECT_EQ(list.back().colU, c.topColour);
    }
}

TEST(ElementBoolean, RepeatedCutsNeverAddMaterial) {
    BassBarList list = {V(0, 1024, U | M), V(5000, 1024, L | M)};
    double removed = 0, bound = 0;
    for (int i = 0; i < 40; ++i) {
        const int z = 100 + i * 113;
        const int w0 = (i * 277) % 1025, w1 = (i * 541) % 1025;
        const uint8_t side = (i % 3 == 0) ? M : 0;
        const BassMergeCursor c = Cut(list, {T(z, w0, U | side), T(z + 300, w1, L | side)}, &bound);
        removed += c.removed;
    }
    EXPECT_NEAR(5000.0 * 1024 - Area(list), removed, bound);
}

// The mark 1025 is a full width whose wall is a tool's surface: a tool without width
// that runs along full material leaves it, and cuts inside marked material keep it.
TEST(ElementBoolean, FullWidthMarks) {
    auto wallTool = [](BassBarList tool) {
        for (BassBar& b : tool)
            b.nrmU[1] = b.nrmL[1] = 127;
        return tool;
    };
    const BassBarList full = {V(0, 1024, U | M), V(400, 1024, U | L | M), V(1000, 1024, L | M)};
    const BassBarList marked = {V(0, 1025, U | M), V(1000, 1025, L | M)};
    struct Case {
        const char* what;
        BassBarList stock;
        BassBarList tool;
        std::vector<Vx> expected;
        double removed;
    };
    const Case cases[] = {
        {"a tool without width starts the mark with a step pair",
         full,
         wallTool({T(300, 0, U), T(600, 0, L)}),
         {{0, 1024, U}, {300, 1024, L | W}, {300, 1025, U | W}, {400, 1025, U | L}, {1000, 1024, L}},
         0.0},
        {"a tool run reaching full width without width marks from there on",
         full,
         wallTool({T(200, 300, U), T(300, 0, U | L), T(600, 0, L)}),
         {{0, 1024, U},
          {200, 1024, L | W},
          {200, 724, U | W},
          {300, 1025, U | L},
          {400, 1025, U | L},
          {1000, 1024, L}},
         100.0 * 300 / 2},
        {"a full cut of marked material leaves marked ends",
         marked,
         {T(400, 1024, U), T(600, 1024, L)},
         {{0, 1025, U}, {400, 1025, L}, {600, 1025, U}, {1000, 1025, L}},
         200.0 * 1024},
        {"a partial cut of marked material keeps the mark beside it",
         marked,
         {T(400, 300, U), T(600, 300, L)},
         {{0, 1025, U},
          {400, 1025, L | W},
          {400, 724, U | W},
          {600, 724, L | W},
          {600, 1025, U | W},
          {1000, 1025, L}},
         200.0 * 300},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        BassBarList list = k.stock;
        const BassMergeCursor c = Cut(list, k.tool);
        EXPECT_EQ(Shape(list), k.expected);
        EXPECT_NEAR(c.removed, k.removed, 1e-9);
        EXPECT_TRUE(c.changed) << "touching the wall changes the tile";
        BassNormalMarks marks;
        BassMergeCursor again = BassSetupMergeCursor(nullptr, 1, 0, 1, &marks);
        const BassBarList once = list;
        EXPECT_EQ(MergeSweep(again, list, k.tool), 0);
        EXPECT_EQ(Shape(list), Shape(once)) << "the same tool again takes and marks nothing more";
        EXPECT_FALSE(again.changed);
        for (const BassBar& b : list) {
            if (BarRawWidth(b) == kBassMarkedFull && BarLevel(b) > 0 && BarLevel(b) < 1000 &&
                k.removed == 0) {
                EXPECT_EQ(b.nrmU[1], 127) << "the wall takes the tool's normal at " << BarLevel(b);
            }
        }
    }
}

// A same-side cut takes the whole width only where the stock is measured from the
// tool's side; material of the same run measured from the other side is narrowed only
// where the tool reaches into it, not removed over the rest of the tool's range.
TEST(ElementBoolean, ASameSideCutDoesNotCarryOverToMaterialFromTheOtherSide) {
    BassBarList list = {V(0, 500, U | M), V(500, 1024, U | L), V(1000, 300, L)};
    const BassMergeCursor c = Cut(list, {T(200, 200, U | M), T(800, 200, L | M)});
    EXPECT_EQ(
        Shape(list),
        (std::vector<Vx>{{0, 500, U}, {200, 710, L}, {500, 824, U}, {638, 824, U | L}, {1000, 300, L}}));
    // removed: the whole width over 200..500, then the triangle 500..638 of 200 at its base
    EXPECT_NEAR(c.removed, 300.0 * (710 + 1024) / 2 + 138 * 200 * 0.5, 1e-9);
}

// A tool without width on the stock's own side only touches the edge the material is
// measured from: it takes nothing, where removing the whole width would lose material.
TEST(ElementBoolean, ASameSideToolWithoutWidthTakesNothing) {
    BassBarList list = {V(0, 500, U | M), V(1000, 500, L | M)};
    const BassBarList before = list;
    BassNormalMarks marks;
    BassMergeCursor c = BassSetupMergeCursor(nullptr, 1, 0, 1, &marks);
    EXPECT_EQ(MergeSweep(c, list, {T(400, 0, U | M), T(600, 0, L | M)}), 0);
    EXPECT_EQ(Shape(list), Shape(before));
    EXPECT_EQ(c.removed, 0.0);
    EXPECT_TRUE(marks.neighbour.empty());
}

TEST(ElementBoolean, UnclosedRunTheToolReachesIsBroken) {
    BassBarList list = {V(0, 1024, U), V(100, 1024, L), V(500, 1024, U), V(900, 1024, U | L)};
    const BassBarList before = list;
    BassNormalMarks marks;
    BassMergeCursor c = BassSetupMergeCursor(nullptr, 1, 0, 1, &marks);
    EXPECT_EQ(MergeSweep(c, list, {T(600, 1024, U), T(700, 1024, L)}), -1);
    EXPECT_EQ(Shape(list), Shape(before));
}

TEST(ElementBoolean, CutsBelowAnUnclosedRunStayMade) {
    const BassBarList stock = {V(0, 1024, U), V(100, 1024, L), V(500, 1024, U), V(900, 1024, U | L)};
    struct Case {
        const char* what;
        BassBarList tool;
        int result;
        std::vector<Vx> expected;
        double removed;
    };
    const Case cases[] = {
        {"tool through both runs",
         {T(40, 1024, U), T(600, 1024, L)},
         -1,
         {{0, 1024, U}, {40, 1024, L}, {500, 1024, U}, {900, 1024, U | L}},
         60.0 * 1024},
        {"tool below the unclosed run",
         {T(40, 1024, U), T(60, 1024, L)},
         0,
         {{0, 1024, U}, {40, 1024, L}, {60, 1024, U}, {100, 1024, L}, {500, 1024, U}, {900, 1024, U | L}},
         20.0 * 1024},
        {"tool above the list's end", {T(950, 1024, U), T(990, 1024, L)}, 0, Shape(stock), 0.0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        BassBarList list = stock;
        BassNormalMarks marks;
        BassMergeCursor c = BassSetupMergeCursor(nullptr, 1, 0, 1, &marks);
        EXPECT_EQ(MergeSweep(c, list, k.tool), k.result);
        EXPECT_EQ(Shape(list), k.expected);
        EXPECT_NEAR(c.removed, k.removed, 1e-9);
        EXPECT_EQ(c.changed != 0, k.removed > 0);
    }
}

TEST(WallNormals, AWallNormalLiesAcrossTheBoardLineAndIsQueuedForTheNeighbourOnTheStocksSide) {
    stocktest::StockPtr stock;
    qxpos lo{0, 0, 0}, hi{6, 6, 10}, origin{0, 0, 0};
    double pitch = 1.0;
    ASSERT_EQ(slSpecFormBass(stock, &lo, &hi, &origin, &pitch), 0);
    const int32_t cols = stock->pExt->nTileCntX;
    struct Case {
        const char* what;
        int32_t board;
        int8_t normal[3];
        int32_t side;
        int8_t fixed[3];
        int32_t neighbour;
        bool sameTile;
    };
    const Case cases[] = {
        {"X board, material from the minus side", 128, {30, 40, 50}, 8, {0, 79, 99}, 14, false},
        {"X board, material from the plus side", 128, {30, 40, 50}, 0, {0, 79, 99}, 16, false},
        {"Y board, minus side", 0, {30, 40, 50}, 8, {65, 0, 109}, 15 - cols, false},
        {"Y board, plus side", 0, {-30, 40, -50}, 0, {-65, 0, -109}, 15 + cols, false},
        {"horizontal normal", 128, {90, 90, 0}, 8, {0, 0, 127}, 14, true},
        {"normal along the board line", 0, {0, 100, 20}, 0, {0, 0, 127}, 15 + cols, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        BassNormalMarks marks;
        BassMergeCursor c = BassSetupMergeCursor(stock, 15, 0, 1, &marks);
        c.board = k.board;
        BassBar v = V(321, 500, static_cast<uint8_t>(U | L | k.board));
        std::memcpy(v.nrmU, k.normal, 3);
        FixWallNormal(c, v, k.side);
        EXPECT_EQ(v.nrmU[0], k.fixed[0]);
        EXPECT_EQ(v.nrmU[1], k.fixed[1]);
        EXPECT_EQ(v.nrmU[2], k.fixed[2]);
        ASSERT_EQ(marks.neighbour.size(), 1u);
        EXPECT_EQ(marks.neighbour[0].tile, k.neighbour);
        EXPECT_EQ(marks.neighbour[0].board, k.board);
        EXPECT_EQ(marks.neighbour[0].z, 321);
        ASSERT_EQ(marks.sameTile.size(), k.sameTile ? 1u : 0u);
        if (k.sameTile) {
            EXPECT_EQ(marks.sameTile[0].board, 128 - k.board);
            EXPECT_EQ(marks.sameTile[0].z, 321);
        }
    }
}

// A tool measured from the stock's own side removes the whole width; where it starts
// without width, the top it leaves faces its wall, and so does the neighbour's face
// at that level on the stock's side. Applied as a merge applies them: the tile's
// own fixes when it is finished, the neighbours' after every merge.
class WallNormalMerge : public ::testing::Test {
protected:
    void SetUp() override {
        qxpos lo{0, 0, 0}, hi{6, 6, 10}, origin{0, 0, 0};
        double pitch = 1.0;
        ASSERT_EQ(slSpecFormBass(stock, &lo, &hi, &origin, &pitch), 0);
        e = stock->pExt;
        for (int t = 1; t <= e->nTileCnt; ++t) {
            e->pBoards->xBoards[t] = {Face(0, X | U), Face(400, X | U | L), Face(1000, X | L)};
            e->pBoards->yBoards[t] = {Face(0, U), Face(400, U | L), Face(1000, L)};
        }
    }

    static BassBar Face(int z, uint8_t aux) {
        BassBar b = V(z, 1024, aux);
        b.nrmU[0] = 30;
        b.nrmU[1] = 40;
        b.nrmU[2] = 50;
        return b;
    }

    static const int8_t* Up(const BassBarList& list, int z) {
        for (const BassBar& b : list)
            if (BarLevel(b) == z) return b.nrmU;
        return nullptr;
    }

    // Cuts tile t's X board (600 wide, measured from `side`) with a same-side tool that
    // starts without width at 400 and has bottom normal n, then finishes as a merge does.
    BassBarList CutAndFinish(int32_t t, uint8_t side, std::array<int8_t, 3> n) {
        BassBarList list = {V(0, 600, X | U | side), V(1000, 600, X | L | side)};
        BassBar t0 = T(400, 0, X | U | side), t1 = T(600, 300, X | L | side);
        std::memcpy(t0.nrmL, n.data(), 3);
        BassNormalMarks marks;
        double total = 0;
        EXPECT_EQ(MergePacketIntoList(stock, t, list, {t0, t1}, total, marks, 1), 1);
        EXPECT_EQ(BassCheckBoardList(list), 0);
        e->pBoards->xBoards[t] = list;
        int32_t x0 = -1, y0 = 0, x1 = 0, y1 = 0;
        FinishMergedTile(stock, t, marks, x0, y0, x1, y1);
        FixNeighbourNormals(marks, stock);
        return list;
    }

    static constexpr uint8_t X = BassAux::XBoard;
    stocktest::StockPtr stock;
    SLbassExt* e = nullptr;
};

TEST_F(WallNormalMerge, TheCutTopAndTheNeighboursFaceTakeTheWallNormal) {
    const int32_t t = BassTileNo(*e, 2, 2);
    const BassBarList list = CutAndFinish(t, M, {30, 40, 50});
    EXPECT_EQ(Shape(list), (std::vector<Vx>{{0, 600, U}, {400, 600, L}, {600, 600, U}, {1000, 600, L}}));
    const int8_t* top = Up(list, 400);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ((std::array<int8_t, 3>{top[0], top[1], top[2]}), (std::array<int8_t, 3>{0, 79, 99}));
    // The material is measured from the minus side: the neighbour there shares the wall.
    const int8_t* minus = Up(e->pBoards->xBoards[t - 1], 400);
    EXPECT_EQ((std::array<int8_t, 3>{minus[0], minus[1], minus[2]}), (std::array<int8_t, 3>{65, 0, 109}));
    const int8_t* plus = Up(e->pBoards->xBoards[t + 1], 400);
    EXPECT_EQ((std::array<int8_t, 3>{plus[0], plus[1], plus[2]}), (std::array<int8_t, 3>{30, 40, 50}));
    const int8_t* other = Up(e->pBoards->yBoards[t], 400);
    EXPECT_EQ((std::array<int8_t, 3>{other[0], other[1], other[2]}), (std::array<int8_t, 3>{30, 40, 50}));
}

TEST_F(WallNormalMerge, AHorizontalWallNormalAlsoFixesTheTilesOtherBoard) {
    const int32_t t = BassTileNo(*e, 2, 2);
    const BassBarList list = CutAndFinish(t, 0, {100, 20, 0});
    const int8_t* top = Up(list, 400);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ((std::array<int8_t, 3>{top[0], top[1], top[2]}), (std::array<int8_t, 3>{0, 0, 127}));
    const int8_t* other = Up(e->pBoards->yBoards[t], 400);
    EXPECT_EQ((std::array<int8_t, 3>{other[0], other[1], other[2]}), (std::array<int8_t, 3>{0, 0, 127}));
    // Measured from the plus side: the neighbour on that side shares the wall.
    const int8_t* plus = Up(e->pBoards->xBoards[t + 1], 400);
    EXPECT_EQ((std::array<int8_t, 3>{plus[0], plus[1], plus[2]}), (std::array<int8_t, 3>{65, 0, 109}));
    const int8_t* minus = Up(e->pBoards->xBoards[t - 1], 400);
    EXPECT_EQ((std::array<int8_t, 3>{minus[0], minus[1], minus[2]}), (std::array<int8_t, 3>{30, 40, 50}));
}

TEST_F(WallNormalMerge, ATileMergeFromRasterSpansAppliesTheWallFixes) {
    const int32_t t = BassTileNo(*e, 2, 2);
    e->pBoards->xBoards[t] = {V(0, 600, X | U | M), V(1000, 600, X | L | M)};
    BuildStockPacketTable(stock);
    e->bCutCount = 1;
    // A tool from the minus edge, without width at 400, 300 wide at 600.
    tagNrm8x2s rec{};
    rec.aux = X | M;
    rec.colL = rec.colU = 9;
    rec.nrmL[0] = rec.nrmU[0] = 30;
    rec.nrmL[1] = rec.nrmU[1] = 40;
    rec.nrmL[2] = rec.nrmU[2] = 50;
    e->pTileRecords->AddSpan(t, 400, 0, rec, 600, 300, rec);
    e->pTileRecords->AddSpan(t, 600, 300, rec, 600, 0, rec);
    EXPECT_EQ(MergeTileBoards(stock, 0, t), 1);
    FixNeighbourNormals(e->pWork[0].marks, stock);
    const BassBarList& list = e->pBoards->xBoards[t];
    EXPECT_EQ(Shape(list), (std::vector<Vx>{{0, 600, U}, {400, 600, L}, {600, 600, U}, {1000, 600, L}}));
    const int8_t* top = Up(list, 400);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ((std::array<int8_t, 3>{top[0], top[1], top[2]}), (std::array<int8_t, 3>{0, 79, 99}));
    const int8_t* minus = Up(e->pBoards->xBoards[t - 1], 400);
    EXPECT_EQ((std::array<int8_t, 3>{minus[0], minus[1], minus[2]}), (std::array<int8_t, 3>{65, 0, 109}));
    EXPECT_TRUE(e->pWork[0].marks.neighbour.empty());
}

TEST_F(WallNormalMerge, AFullWidthInnerVertexNarrowedUnderASameSideCutTakesTheWallNormal) {
    // Full below 500, narrowing from the minus side above: the tool from the minus side
    // narrows the full part from the other side and takes the whole width above 500.
    BassBarList list = {V(0, 1024, X | U), Face(500, X | U | L), V(1000, 600, X | L | M)};
    BassNormalMarks marks;
    double total = 0;
    const int32_t t = BassTileNo(*e, 3, 3);
    EXPECT_EQ(MergePacketIntoList(stock, t, list, {T(300, 200, X | U | M), T(700, 200, X | L | M)}, total,
                                  marks, 1),
              1);
    EXPECT_EQ(BassCheckBoardList(list), 0);
    EXPECT_EQ(Shape(list), (std::vector<Vx>{{0, 1024, U},
                                            {300, 1024, L | W},
                                            {300, 824, U | W},
                                            {500, 824, L},
                                            {700, 854, U},
                                            {1000, 600, L}}));
    const int8_t* top = Up(list, 500);
    EXPECT_EQ((std::array<int8_t, 3>{top[0], top[1], top[2]}), (std::array<int8_t, 3>{0, 79, 99}));
    ASSERT_EQ(marks.neighbour.size(), 1u);
    EXPECT_EQ(marks.neighbour[0].tile, t - 1);
    EXPECT_EQ(marks.neighbour[0].z, 500);
}

TEST_F(WallNormalMerge, ASameSideCutStartingOnAFullInnerVertexLeavesTheMaterialBelowWhole) {
    BassBarList list = {V(0, 1024, X | U), Face(500, X | U | L), V(1000, 600, X | L | M)};
    BassNormalMarks marks;
    double total = 0;
    const int32_t t = BassTileNo(*e, 3, 3);
    EXPECT_EQ(MergePacketIntoList(stock, t, list, {T(500, 200, X | U | M), T(700, 200, X | L | M)}, total,
                                  marks, 1),
              1);
    EXPECT_EQ(BassCheckBoardList(list), 0);
    // Nothing below 500 lies in the tool: the full width stays up to the new top.
    EXPECT_EQ(Shape(list), (std::vector<Vx>{{0, 1024, U}, {500, 1024, L}, {700, 854, U}, {1000, 600, L}}));
    const int8_t* top = Up(list, 500);
    EXPECT_EQ((std::array<int8_t, 3>{top[0], top[1], top[2]}), (std::array<int8_t, 3>{0, 79, 99}));
    ASSERT_EQ(marks.neighbour.size(), 1u);
    EXPECT_EQ(marks.neighbour[0].tile, t - 1);
}

TEST_F(WallNormalMerge, ToolsThatStartWithWidthOrFromTheOtherSideQueueNoWallFix) {
    struct Case {
        const char* what;
        int startWidth;
        uint8_t toolSide;
    };
    const Case cases[] = {{"same side, starting with width", 200, M},
                          {"other side, starting without width", 0, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        BassBarList list = {V(0, 600, X | U | M), V(1000, 600, X | L | M)};
        BassNormalMarks marks;
        double total = 0;
        EXPECT_EQ(
            MergePacketIntoList(stock, 8, list,
                                {T(400, k.startWidth, X | U | k.toolSide), T(600, 700, X | L | k.toolSide)},
                                total, marks, 1),
            1);
        EXPECT_TRUE(marks.neighbour.empty());
        EXPECT_TRUE(marks.sameTile.empty());
    }
}

TEST(ElementBoolean, CrossingAndInterpolationRules) {
    EXPECT_EQ(BassCrossingLevel(100, -30, 200, 10), 175);
    EXPECT_EQ(BassInterpolateWidth(0, 0, 1000, 1024, 1), 1);    // never 0 inside a slope
    EXPECT_EQ(BassInterpolateWidth(0, 1024, 1000, 0, 1), 1023); // never full inside a slope
    EXPECT_EQ(BassInterpolateWidth(0, 100, 1000, 300, 500), 200);
    EXPECT_EQ(BassInterpolateWidth(0, 100, 1000, 300, 0), 100);
    EXPECT_EQ(BassInterpolateWidth(0, 100, 1000, 300, 1000), 300);
    // Walls of constant width keep it at every level inside, empty and full ones included.
    for (int32_t w : {0, 1, 512, 1023, 1024}) {
        SCOPED_TRACE(w);
        EXPECT_EQ(BassInterpolateWidth(0, w, 1000, w, 1), w);
        EXPECT_EQ(BassInterpolateWidth(0, w, 1000, w, 999), w);
    }
}

// A zigzag run of many vertices cut by a full tool between its vertices: the levels of the
// tool fall among the stock's and must be put in order whether the run is short or long.
TEST(ElementBoolean, AFullToolCutsAZigzagRunOfManyVertices) {
    for (int step : {50, 25}) { // 21 and 41 vertices
        SCOPED_TRACE(step);
        const int n = 1000 / step + 1;
        auto width = [](int i) { return i % 2 ? 700 : 600; };
        BassBarList list;
        for (int i = 0; i < n; ++i)
            list.push_back(V(i * step, width(i), (i == 0 ? U : i + 1 == n ? L : U | L) | M));
        auto at = [&](int z) { // the zigzag's width at z, as the boolean interpolates it
            const int i = z / step;
            return BassInterpolateWidth(i * step, width(i), (i + 1) * step, width(i + 1), z);
        };
        std::vector<Vx> expected;
        for (int i = 0; i < n && i * step < 410; ++i)
            expected.push_back({i * step, width(i), static_cast<uint8_t>(i == 0 ? U : U | L)});
        expected.push_back({410, at(410), L});
        expected.push_back({590, at(590), U});
        for (int i = 0; i < n; ++i)
            if (i * step > 590) expected.push_back({i * step, width(i), static_cast<uint8_t>(i + 1 == n ? L : U | L)});
        Cut(list, {T(410, 1024, U), T(590, 1024, L)});
        EXPECT_EQ(Shape(list), expected);
    }
}

// A tool of many segments biting into a stock of many vertices from the other side, never
// crossing it: every level inside the tool's reach keeps the room the tool leaves there,
// taken on the tool's own segment however many stock levels that segment spans, also where a
// full tool takes a slice out of that span.
TEST(ElementBoolean, ALongToolSegmentNarrowsEveryStockLevelItSpans) {
    BassBarList stock;
    for (int i = 0; i <= 20; ++i)
        stock.push_back(V(i * 50, 900 + (i % 3) * 40, (i == 0 ? U : i == 20 ? L : U | L) | M));
    const int tz[] = {120, 333, 610, 870}, tw[] = {300, 700, 650, 100};
    const BassBarList tool = {T(tz[0], tw[0], U), T(tz[1], tw[1], U | L), T(tz[2], tw[2], U | L),
                              T(tz[3], tw[3], L)};
    auto room = [&](int z) {
        int k = 0;
        while (z > tz[k + 1])
            ++k;
        return kBassFullWidth - BassInterpolateWidth(tz[k], tw[k], tz[k + 1], tw[k + 1], z);
    };
    struct Case {
        const char* what;
        BassBarList slice; // a full tool's run, or none
        size_t levels;     // levels left inside the long tool's reach
    };
    const Case cases[] = {
        {"alone", {}, 17u}, // 15 stock levels and the tool's two inner vertices
        {"with a full tool taking a slice out of its span", {T(400, 1024, U), T(500, 1024, L)}, 16u},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        BassBarList list = stock, packet = tool;
        packet.insert(packet.end(), k.slice.begin(), k.slice.end());
        Cut(list, packet);
        std::vector<int> inside, expected;
        for (const BassBar& b : list) {
            const int z = BarLevel(b);
            if (z <= tz[0] || z >= tz[3]) continue;
            inside.push_back(BarRawWidth(b));
            expected.push_back(room(z));
            const uint8_t role = k.slice.empty() || (z != 400 && z != 500) ? U | L : z == 400 ? L : U;
            EXPECT_EQ(b.aux & (U | L | W), role) << z;
            EXPECT_TRUE(k.slice.empty() || z <= 400 || z >= 500) << z;
        }
        EXPECT_EQ(inside, expected);
        EXPECT_EQ(inside.size(), k.levels);
    }
}

// A tool whose room crosses the stock's boundary inside an interval cuts as the same tool split
// at the crossing level: the crossing is searched, the levels re-sorted and the interval measured
// again. The tools change width by whole units per level, so the split tool has the same widths.
TEST(ElementBoolean, ACrossingCutsAsTheToolSplitAtTheCrossing) {
    struct Case {
        const char* what;
        BassBarList stock;
        int z0, w0, z1, w1, crossing;
        uint8_t toolSide;
    };
    const BassBarList flat = {V(0, 600, U | M), V(1000, 600, L | M)};
    const Case cases[] = {
        {"room falling through the stock's width", flat, 100, 0, 200, 1000, 142, 0},
        {"room rising through the stock's width", flat, 300, 1000, 400, 0, 357, 0},
        {"stock measured from the other side", {V(0, 600, U), V(1000, 600, L)}, 100, 0, 200, 1000, 142, M},
        {"sloped stock", {V(0, 100, U | M), V(1000, 1000, L | M)}, 100, 0, 200, 1000, 176, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const int wc = k.w0 + (k.w1 - k.w0) / (k.z1 - k.z0) * (k.crossing - k.z0);
        BassBarList crossed = k.stock, split = k.stock;
        const BassMergeCursor a =
            Cut(crossed, {T(k.z0, k.w0, U | k.toolSide), T(k.z1, k.w1, L | k.toolSide)});
        const BassMergeCursor b = Cut(split, {T(k.z0, k.w0, U | k.toolSide), T(k.crossing, wc, U | L | k.toolSide),
                                              T(k.z1, k.w1, L | k.toolSide)});
        const std::vector<Vx> shape = Shape(crossed);
        EXPECT_TRUE(std::any_of(shape.begin(), shape.end(), [&](const Vx& v) { return v.z == k.crossing; }));
        ASSERT_EQ(crossed.size(), split.size());
        EXPECT_EQ(std::memcmp(crossed.data(), split.data(), crossed.size() * sizeof(BassBar)), 0);
        EXPECT_EQ(a.removed, b.removed);
        EXPECT_EQ(a.changed, b.changed);
    }
}

} // namespace
