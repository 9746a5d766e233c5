#include <gtest/gtest.h>

#include <cmath>

#include "cutsolid/stock/bassoptim.h"
#include "cutsolid/stock/bassvolume.h"
#include "stockfixtures.h"

namespace {

using stocktest::Bar;
using stocktest::StockPtr;

TEST(BassVolume, BoardAreaByTheTrapezoidRule) {
    struct Case {
        const char* what;
        BassBarList list;
        double area;
    };
    const Case cases[] = {
        {"empty", {}, 0.0},
        {"full run", {Bar(0, 1024, 0x20), Bar(1000, 1024, 0x10)}, 1024000.0},
        {"wedge", {Bar(0, 0, 0x20), Bar(1000, 1024, 0x10)}, 512000.0},
        {"marked full reads as full", {Bar(0, 1025, 0x20), Bar(1000, 1025, 0x10)}, 1024000.0},
        {"inner vertex and a step",
         {Bar(0, 1024, 0x20), Bar(100, 1024, 0x34), Bar(100, 512, 0x24), Bar(300, 512, 0x10)},
         102400.0 + 102400.0},
        {"two runs and a stray vertex",
         {Bar(0, 100, 0x20), Bar(10, 100, 0x10), Bar(15, 7, 0x00), Bar(20, 200, 0x20), Bar(30, 200, 0x10)},
         1000.0 + 2000.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(BassBoardArea(c.list), c.area) << c.what;
}

TEST(BassVolume, FullTileVolumeAndNullStocks) {
    StockPtr s;
    EXPECT_EQ(slVolumeBass(s), 0.0); // no grid yet
    EXPECT_EQ(slVolumeBass(nullptr), -1.0);
    qxpos lo{0, 0, 0}, hi{4, 4, 10}, origin{0, 0, 0};
    double pitch = 1.0;
    ASSERT_EQ(slSpecFormBass(s, &lo, &hi, &origin, &pitch), 0);
    const int L = 700000;
    const int t = BassTileNo(*s->pExt, 1, 2);
    s->pExt->pBoards->xBoards[t] = {Bar(0, 1024, 0xA0), Bar(L, 1024, 0x90)};
    s->pExt->pBoards->yBoards[t] = {Bar(0, 1024, 0x20), Bar(L, 1024, 0x10)};
    EXPECT_DOUBLE_EQ(slGetTileBassSize(s, t), 2.0 * 1024 * L);
    EXPECT_NEAR(slVolumeBass(s), 1.0 * 1.0 * L * s->pExt->dZStep, 1e-12);
    // The last tile of the grid counts like any other.
    const int last = s->pExt->nTileCnt;
    s->pExt->pBoards->xBoards[last] = s->pExt->pBoards->xBoards[t];
    s->pExt->pBoards->yBoards[last] = s->pExt->pBoards->yBoards[t];
    EXPECT_NEAR(slVolumeBass(s), 2.0 * L * s->pExt->dZStep, 1e-12);
    EXPECT_EQ(slGetTileBassSize(s, 0), 0.0);
    EXPECT_EQ(slGetTileBassSize(s, s->pExt->nTileCnt + 1), 0.0);
}

TEST(BassVolume, BoxStockMeasuresItsVolumeCentreAndSurface) {
    StockPtr s;
    qxpos lo{0, 0, 0}, hi{100, 100, 50};
    ASSERT_EQ(slFormBass(s, &lo, &hi), 0);
    stocktest::FillBox(s, lo, hi);
    const double d = s->dTileSize;
    // Each board stands for a whole tile, so the box is known to within one tile row and column.
    EXPECT_NEAR(slVolumeBass(s), 500000.0, 2 * 100 * 50 * d);
    // The grid is centred on the box, so its boards stand symmetrically about the box's centre:
    // a board counted half a tile off its edge would move the centre by a quarter tile.
    const qxpos g = slGravityBass(s);
    EXPECT_NEAR(g.x, 50.0, d / 16);
    EXPECT_NEAR(g.y, 50.0, d / 16);
    EXPECT_NEAR(g.z, 25.0, 1e-3);
    EXPECT_NEAR(slSurfaceBass(s), 2 * 100 * 100 + 4 * 100 * 50, 4 * 100 * d + 4 * 50 * d);
    EXPECT_EQ(slGravityBass(nullptr).x, 0.0);
    EXPECT_EQ(slSurfaceBass(nullptr), 0.0);

    // An off-centre box moves the centre with it.
    stocktest::FillBox(s, {10, 20, 5}, {30, 40, 15});
    const qxpos g2 = slGravityBass(s);
    EXPECT_NEAR(g2.x, 20.0, d);
    EXPECT_NEAR(g2.y, 30.0, d);
    EXPECT_NEAR(g2.z, 10.0, 1e-3);
    EXPECT_NEAR(slSurfaceBass(s), 2 * 400 + 4 * 200, 4 * 20 * d + 4 * 10 * d);
}

// A wall that narrows from a full-width foot is measured from its partial vertex's side: the foot's
// side bit means nothing. Material from the minus end, 1024 wide at the bottom and 512 at the top.
TEST(BassVolume, CentreOfAWallRisingFromAFullWidthFootLiesOnTheWallsSide) {
    StockPtr s;
    qxpos lo{0, 0, 0}, hi{4, 4, 10}, origin{0, 0, 0};
    double pitch = 1.0;
    ASSERT_EQ(slSpecFormBass(s, &lo, &hi, &origin, &pitch), 0);
    const int L = 1000000;
    const int t = BassTileNo(*s->pExt, 1, 2);
    // The trapezoid's centroid across the board: (w0^2 + w0 w1 + w1^2) / (3 (w0 + w1)) from the minus end.
    const double across = (1024.0 * 1024 + 1024.0 * 512 + 512.0 * 512) / (3 * (1024.0 + 512)) / 1024;
    for (const uint8_t footSide : {uint8_t{0}, BassAux::Ms}) {
        s->pExt->pBoards->xBoards[t] = {Bar(0, 1024, BassAux::XBoard | BassAux::Up | footSide),
                                        Bar(L, 512, BassAux::XBoard | BassAux::Low | BassAux::Ms)};
        const qxpos g = slGravityBass(s);
        EXPECT_NEAR(g.x, 1 + across, 1e-9) << int(footSide);
        EXPECT_NEAR(g.y, 2, 1e-9) << int(footSide);
    }
}

// A step joins a run's top to the next run's bottom at one level: only its ledge, where one side has
// material and the other has not, is a face. One X board, unit tiles, a step half way up; the upright
// walls of partial runs count their height once each.
TEST(BassVolume, SurfaceOfAStepIsItsLedge) {
    StockPtr s;
    qxpos lo{0, 0, 0}, hi{4, 4, 10}, origin{0, 0, 0};
    double pitch = 1.0;
    ASSERT_EQ(slSpecFormBass(s, &lo, &hi, &origin, &pitch), 0);
    const int L = 1000000;
    const double half = L / 2 * s->pExt->dZStep;
    const int t = BassTileNo(*s->pExt, 1, 2);
    struct Case {
        const char* what;
        int w0;
        uint8_t side0;
        int w1;
        uint8_t side1;
        double ledge; // in 1/1024 of the board
        int partials; // runs with an upright wall
    };
    const uint8_t ms = BassAux::Ms;
    const Case cases[] = {
        {"full foot narrowing", 1024, 0, 512, ms, 512, 1},
        {"across to the other side", 600, 0, 300, ms, 900, 2},
        {"widening on one side", 300, ms, 800, ms, 500, 2},
    };
    for (const Case& c : cases) {
        const uint8_t x = BassAux::XBoard, step = BassAux::Step;
        s->pExt->pBoards->xBoards[t] = {
            Bar(0, c.w0, x | BassAux::Up | c.side0), Bar(L / 2, c.w0, x | BassAux::Low | step | c.side0),
            Bar(L / 2, c.w1, x | BassAux::Up | step | c.side1), Bar(L, c.w1, x | BassAux::Low | c.side1)};
        // Half of each horizontal face belongs to this board: bottom, ledge, top.
        const double faces = 0.5 * (c.w0 + c.ledge + c.w1) / 1024;
        EXPECT_NEAR(slSurfaceBass(s), faces + c.partials * half, 1e-9) << c.what;
    }
}

TEST(BassVolume, CutAccountingKeepsItsTotalUntilTheNextStart) {
    StockPtr s;
    qxpos lo{0, 0, 0}, hi{4, 4, 10}, origin{0, 0, 0};
    double pitch = 1.0;
    ASSERT_EQ(slSpecFormBass(s, &lo, &hi, &origin, &pitch), 0);
    double v = -1;
    EXPECT_EQ(slInitSubtSizeBass(s), 0);
    EXPECT_EQ(s->pExt->bCutCount, 1);
    EXPECT_EQ(slGetBassCutVolume(s, &v), 0);
    EXPECT_EQ(v, 0.0);
    EXPECT_EQ(s->pExt->bCutCount, 0);
    s->pExt->dCutTotal = 2.0 * 1024 * 1000;
    EXPECT_EQ(slGetBassCutVolume(s, &v), 0);
    EXPECT_DOUBLE_EQ(v, slBassSizeToVolume(s, 2.0 * 1024 * 1000));
    EXPECT_NEAR(v, 1000 * s->pExt->dZStep, 1e-12);
    double again = 0;
    slGetBassCutVolume(s, &again);
    EXPECT_EQ(again, v);
}

TEST(BassOptim, RedundantInnerVerticesAreRemoved) {
    auto inner = [](int z, int w) {
        BassBar b = Bar(z, w, 0x30);
        return b;
    };
    struct Case {
        const char* what;
        BassBarList list;
        size_t left;
    };
    BassBar colourChange = inner(20, 200);
    colourChange.colU = 9;
    BassBar normalChange = inner(20, 200);
    normalChange.nrmU[0] = 5;
    // The neighbours' facing normals must match too, not only the candidate's own pair.
    BassBar predecessorTurns = Bar(0, 0, 0x20);
    predecessorTurns.nrmU[1] = 7;
    BassBar successorTurns = Bar(20, 200, 0x10);
    successorTurns.nrmL[2] = -7;
    const Case cases[] = {
        {"too short", {Bar(0, 0, 0x20), Bar(10, 100, 0x10)}, 2},
        {"three collinear inner",
         {Bar(0, 0, 0x20), inner(10, 100), inner(20, 200), inner(30, 300), Bar(40, 400, 0x10)},
         2},
        {"bent profile", {Bar(0, 0, 0x20), inner(10, 100), Bar(20, 150, 0x10)}, 3},
        {"colour change", {Bar(0, 0, 0x20), inner(10, 100), colourChange, Bar(30, 300, 0x10)}, 3},
        {"normal change", {Bar(0, 0, 0x20), normalChange, Bar(40, 400, 0x10)}, 3},
        {"top vertex is not inner", {Bar(0, 0, 0x20), Bar(10, 100, 0x10), Bar(20, 200, 0x20)}, 3},
        {"single event", {Bar(0, 0, 0x20)}, 1},
        {"empty", {}, 0},
        {"uneven spacing on one line", {Bar(0, 0, 0x20), inner(10, 100), inner(30, 300), Bar(35, 350, 0x10)}, 2},
        {"bend after a removal keeps the bend",
         {Bar(0, 0, 0x20), inner(10, 100), inner(20, 200), inner(30, 260), Bar(40, 300, 0x10)},
         4},
        {"predecessor normal differs", {predecessorTurns, inner(10, 100), Bar(20, 200, 0x10)}, 3},
        {"successor normal differs", {Bar(0, 0, 0x20), inner(10, 100), successorTurns}, 3},
    };
    for (const Case& c : cases) {
        BassBarList l = c.list;
        const int removed = RemoveRedundantEvents(l);
        EXPECT_EQ(l.size(), c.left) << c.what;
        EXPECT_EQ(static_cast<size_t>(removed), c.list.size() - c.left) << c.what;
    }
}

} // namespace
