#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cutsolid/stock/bassboolean.h"
#include "cutsolid/stock/basscheck.h"

namespace {

constexpr uint8_t U = BassAux::Up, L = BassAux::Low, W = BassAux::Step, M = BassAux::Ms;

BassBar V(int z, int w, uint8_t aux)
{
    BassBar b{};
    b.bz = BarCode(w, z);
    b.aux = aux;
    b.colL = b.colU = 1;
    return b;
}

// Tool vertices carry colour 9 so that cut surfaces are recognisable.
BassBar T(int z, int w, uint8_t aux)
{
    BassBar b = V(z, w, aux);
    b.colL = b.colU = 9;
    return b;
}

struct Vx {
    int z, w;
    uint8_t role;  // Up, Low, W bits
    bool operator==(const Vx&) const = default;
};

std::vector<Vx> Shape(const BassBarList& list)
{
    std::vector<Vx> out;
    for (const BassBar& b : list)
        out.push_back({BarLevel(b), BarRawWidth(b), static_cast<uint8_t>(b.aux & (U | L | W))});
    return out;
}

// Material cross-section of a list: the trapezoids between joined vertices.
double Area(const BassBarList& list)
{
    double a = 0;
    for (size_t i = 0; i + 1 < list.size(); ++i)
        if (list[i].aux & (U | W))
            a += (BarLevel(list[i + 1]) - BarLevel(list[i])) * (BarWidth(list[i]) + BarWidth(list[i + 1])) * 0.5;
    return a;
}

struct Case {
    const char* name;
    BassBarList stock;
    BassBarList tool;
    std::vector<Vx> expected;
    double removed;
};

// Runs one merge and checks what holds for every cut: the result is a well-formed
// list, the stock never gains material, and the removed area it reports is exactly
// what the list lost.
BassMergeCursor Cut(BassBarList& list, const BassBarList& tool)
{
    BassNormalMarks marks;
    BassMergeCursor c = BassSetupMergeCursor(nullptr, 1, 0, 1, &marks);
    const double before = Area(list);
    EXPECT_EQ(MergeSweep(c, list, tool), 0);
    EXPECT_EQ(BassCheckBoardList(list), 0);
    EXPECT_LE(Area(list), before + 1e-9);
    EXPECT_NEAR(before - Area(list), c.removed, 1e-6);
    if (before != Area(list)) {
        EXPECT_TRUE(c.changed);
    }
    return c;
}

TEST(ElementBoolean, CutsFollowTheProfileRules)
{
    const BassBarList full = {V(0, 1024, U | M), V(1000, 1024, L | M)};
    const std::vector<Case> cases = {
        {"full tool splits the run", full, {T(400, 1024, U), T(600, 1024, L)},
         {{0, 1024, U}, {400, 1024, L}, {600, 1024, U}, {1000, 1024, L}}, 200.0 * 1024},
        {"partial tool from the other side leaves steps", full, {T(400, 300, U), T(600, 300, L)},
         {{0, 1024, U}, {400, 1024, L | W}, {400, 724, U | W}, {600, 724, L | W}, {600, 1024, U | W}, {1000, 1024, L}},
         200.0 * 300},
        // Full material has no side of its own: the tool narrows it from the tool's side.
        {"partial tool on full stock of either nominal side leaves steps", {V(0, 1024, U), V(1000, 1024, L)},
         {T(400, 300, U), T(600, 300, L)},
         {{0, 1024, U}, {400, 1024, L | W}, {400, 724, U | W}, {600, 724, L | W}, {600, 1024, U | W}, {1000, 1024, L}},
         200.0 * 300},
        {"same-side tool takes the whole width", {V(0, 500, U | M), V(1000, 500, L | M)},
         {T(400, 300, U | M), T(600, 300, L | M)},
         {{0, 500, U}, {400, 500, L}, {600, 500, U}, {1000, 500, L}}, 200.0 * 500},
        {"tool over the top lowers it", full, {T(700, 1024, U), T(1500, 1024, L)},
         {{0, 1024, U}, {700, 1024, L}}, 300.0 * 1024},
        {"tool below the bottom raises it", full, {T(0, 1024, U), T(250, 1024, L)},
         {{250, 1024, U}, {1000, 1024, L}}, 250.0 * 1024},
        {"tool that does not reach the material", {V(0, 500, U | M), V(1000, 500, L | M)},
         {T(400, 400, U), T(600, 400, L)},
         {{0, 500, U}, {1000, 500, L}}, 0.0},
        // room 1024 - v falls from 1024 to 224 and meets the stock's 600 at level 530
        {"sloped tool crosses the boundary", {V(0, 600, U | M), V(1000, 600, L | M)},
         {T(0, 0, U), T(1000, 800, L)},
         {{0, 600, U}, {530, 600, U | L}, {1000, 224, L}}, 470.0 * 376 / 2},
        {"tool above the list cuts nothing", full, {T(1200, 1024, U), T(1300, 1024, L)},
         {{0, 1024, U}, {1000, 1024, L}}, 0.0},
        {"second run untouched, first split", {V(0, 1024, U), V(100, 1024, L), V(500, 1024, U), V(900, 1024, L)},
         {T(40, 1024, U), T(60, 1024, L)},
         {{0, 1024, U}, {40, 1024, L}, {60, 1024, U}, {100, 1024, L}, {500, 1024, U}, {900, 1024, L}}, 20.0 * 1024},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        BassBarList list = k.stock;
        const BassMergeCursor c = Cut(list, k.tool);
        EXPECT_EQ(Shape(list), k.expected);
        EXPECT_NEAR(c.removed, k.removed, 0.5);
    }
}

TEST(ElementBoolean, CutSurfacesTakeTheToolsColour)
{
    BassBarList list = {V(0, 1024, U | M), V(1000, 1024, L | M)};
    Cut(list, {T(400, 300, U), T(600, 300, L)});
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[1].colL, 1);  // material below the cut keeps its colour
    EXPECT_EQ(list[2].colU, 9);  // the narrowed wall is the tool's surface
    EXPECT_EQ(list[5].colU, 1);
    for (const BassBar& b : list)
        EXPECT_EQ(b.aux & M, M) << "widths stay measured from the stock's side";
}

TEST(ElementBoolean, NarrowedFullMaterialIsMeasuredFromTheSideAwayFromTheTool)
{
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

TEST(ElementBoolean, AToolStartingOnATopFaceOfAnotherColourColoursIt)
{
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
         1},  // the stock's own face keeps its colour beside the tool
        {"tool of the face's own colour", {V(1000, 1024, U), V(1500, 1024, L)}, {{0, 1024, U}, {1000, 1024, L}}, 1},
        {"tool without width at its start", {T(1000, 0, U), T(1500, 0, L)}, {{0, 1024, U}, {1000, 1024, L}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BassBarList list = stock;
        Cut(list, c.tool);
        EXPECT_EQ(Shape(list), c.expected);
        EXPECT_EQ(list.back().colU, c.topColour);
    }
}

TEST(ElementBoolean, RepeatedCutsNeverAddMaterial)
{
    BassBarList list = {V(0, 1024, U | M), V(5000, 1024, L | M)};
    double removed = 0;
    for (int i = 0; i < 40; ++i) {
        const int z = 100 + i * 113;
        const int w0 = (i * 277) % 1025, w1 = (i * 541) % 1025;
        const uint8_t side = (i % 3 == 0) ? M : 0;
        const BassMergeCursor c = Cut(list, {T(z, w0, U | side), T(z + 300, w1, L | side)});
        removed += c.removed;
    }
    EXPECT_NEAR(5000.0 * 1024 - Area(list), removed, 1e-6);
}

TEST(ElementBoolean, UnclosedRunTheToolReachesIsBroken)
{
    BassBarList list = {V(0, 1024, U), V(100, 1024, L), V(500, 1024, U), V(900, 1024, U | L)};
    const BassBarList before = list;
    BassNormalMarks marks;
    BassMergeCursor c = BassSetupMergeCursor(nullptr, 1, 0, 1, &marks);
    EXPECT_EQ(MergeSweep(c, list, {T(600, 1024, U), T(700, 1024, L)}), -1);
    EXPECT_EQ(Shape(list), Shape(before));
}

TEST(ElementBoolean, CrossingAndInterpolationRules)
{
    EXPECT_EQ(BassCrossingLevel(100, -30, 200, 10), 175);
    EXPECT_EQ(BassInterpolateWidth(0, 0, 1000, 1024, 1), 1);        // never 0 inside a slope
    EXPECT_EQ(BassInterpolateWidth(0, 1024, 1000, 0, 1), 1023);     // never full inside a slope
    EXPECT_EQ(BassInterpolateWidth(0, 100, 1000, 300, 500), 200);
    EXPECT_EQ(BassInterpolateWidth(0, 100, 1000, 300, 0), 100);
    EXPECT_EQ(BassInterpolateWidth(0, 100, 1000, 300, 1000), 300);
}

}  // namespace
