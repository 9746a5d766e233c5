// Views whose stock cells are larger than pixels are drawn cell by cell: the picture agrees with the
// column-mode picture of the same view, cuts and sections show, and picking finds the clicked cell.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "cutsolid/slbassanalysis.h"
#include "stockviewfixture.h"

namespace {

using stockview::Frame;
using stockview::kHeight;
using stockview::kWidth;

constexpr long kChoose = kBassDrawPlain | kBassDrawChooseMode;

struct CellSample {
    qxpos world;
    qxpos normal;
    int colour;
    int axis; // the face's plane: coordinate axis and value
    double at;
};

struct StockCellMode : stockview::StockView {
    // A close view from the front above of the block's front top edge at (50, 0, 50): a cell spans
    // several pixels.
    void CloseCamera() {
        slSetViewAngle(view, -60, 0, -35);
        slSetViewRange(view, 52, 2, 51, 48, -2, 47);
    }
    Frame Draw(long flags) {
        Begin();
        EXPECT_EQ(slShowBass_OLD(flags, stock, view, 0, nullptr), 0);
        return Read();
    }
    static double RowDepthStep(int x, int y, int axis, double at) {
        return std::fabs(stockview::PlaneDepth(x + 0.5, y + 1.5, axis, at) -
                         stockview::PlaneDepth(x + 0.5, y + 0.5, axis, at));
    }
    // Colour and depth of the face point seen through each sample's pixel.
    void ExpectSamples(const Frame& f, const std::vector<CellSample>& samples) const {
        for (const CellSample& s : samples) {
            const qxpos w = Project(s.world);
            const int x = static_cast<int>(w.x), y = static_cast<int>(w.y);
            ASSERT_TRUE(x >= 0 && x < kWidth && y >= 0 && y < kHeight) << s.world.x << "," << s.world.y;
            EXPECT_TRUE(SameColour(f.At(x, y), Lit(s.colour, s.normal), 4))
                << s.world.x << "," << s.world.y << "," << s.world.z << " got " << int(f.At(x, y)[0]) << " "
                << int(f.At(x, y)[1]) << " " << int(f.At(x, y)[2]);
            const double expected = stockview::PlaneDepth(x + 0.5, y + 0.5, s.axis, s.at);
            EXPECT_NEAR(f.DepthAt(x, y), expected, 1.5 * RowDepthStep(x, y, s.axis, s.at) + 1e-4)
                << s.world.x << "," << s.world.y << "," << s.world.z;
        }
    }
};

TEST_F(StockCellMode, CloseViewIsDrawnCellByCellAndAgreesWithColumnMode) {
    CloseCamera();
    const Frame cells = Draw(kChoose);
    EXPECT_EQ(view->stockDrawMode, kBassCellMode);
    const qxpos n = {0, 0, 1}, front = {0, -1, 0};
    const int c = stockview::kBlockColour;
    ExpectSamples(cells, {{{50, 1, 50}, n, c, 2, 50},
                          {{49, 1.5, 50}, n, c, 2, 50},
                          {{51, 0.5, 50}, n, c, 2, 50},
                          {{50, 0, 49}, front, c, 1, 0},
                          {{49.5, 0, 48.5}, front, c, 1, 0}});
    slEndDraw(view, 0);
    // Without the mode choice the same view is drawn in column mode; on the top face both agree.
    const Frame columns = Draw(kBassDrawPlain);
    EXPECT_EQ(view->stockDrawMode, kBassColumnMode);
    const uint32_t topLit = Lit(c, n);
    int both = 0, far = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (!SameColour(cells.At(x, y), topLit, 4) || !SameColour(columns.At(x, y), topLit, 4)) continue;
            ++both;
            if (std::fabs(cells.DepthAt(x, y) - columns.DepthAt(x, y)) > 2 * RowDepthStep(x, y, 2, 50) + 1e-4) ++far;
        }
    }
    slEndDraw(view, 0);
    EXPECT_GT(both, kWidth * kHeight / 8);
    EXPECT_LT(far, both / 100);
}

// Every pixel drawn shows the top or the front face in its colour at its depth, whichever corner the scan
// starts from, whichever grid axis it follows and from above or below.
TEST_F(StockCellMode, EveryScanCornerShowsTheFacesAtTheirDepths) {
    struct Case {
        double ax, az;
    };
    const int colour = stockview::kBlockColour;
    for (const Case& c : {Case{-60, -35}, Case{-60, 35}, Case{-60, -10}, Case{-60, -80}, Case{-60, 145},
                          Case{-60, -145}, Case{-60, 100}, Case{-45, -60}, Case{-120, -35}, Case{-100, 20},
                          Case{-60, 0}}) {
        slSetViewAngle(view, c.ax, 0, c.az);
        slSetViewRange(view, 52, 2, 51, 48, -2, 47);
        const Frame cells = Draw(kChoose);
        const int mode = view->stockDrawMode;
        const uint32_t topLit = Lit(colour, {0, 0, 1}), frontLit = Lit(colour, {0, -1, 0});
        auto near = [&](int x, int y, int axis, double at) {
            const double d = stockview::PlaneDepth(x + 0.5, y + 0.5, axis, at);
            const double dx = std::fabs(stockview::PlaneDepth(x + 1.5, y + 0.5, axis, at) - d);
            const double dy = std::fabs(stockview::PlaneDepth(x + 0.5, y + 1.5, axis, at) - d);
            return std::fabs(cells.DepthAt(x, y) - d) <= 1.5 * std::fmax(dx, dy) + 1e-4;
        };
        int drawn = 0, bad = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (cells.DepthAt(x, y) >= 1.0f) continue;
                ++drawn;
                const uint8_t* p = cells.At(x, y);
                const bool top = SameColour(p, topLit, 4) && near(x, y, 2, 50);
                const bool front = SameColour(p, frontLit, 4) && near(x, y, 1, 0);
                if (!top && !front) ++bad;
            }
        }
        slEndDraw(view, 0);
        const Frame columns = Draw(kBassDrawPlain);
        slEndDraw(view, 0);
        int onlyOne = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                onlyOne += (cells.DepthAt(x, y) < 1.0f) != (columns.DepthAt(x, y) < 1.0f) ? 1 : 0;
        EXPECT_EQ(mode, kBassCellMode) << c.ax << " " << c.az;
        EXPECT_GT(drawn, kWidth * kHeight / 4) << c.ax << " " << c.az;
        // Pixels on the block's edges may blend the two faces.
        EXPECT_LT(bad, drawn / 50) << c.ax << " " << c.az << " drawn " << drawn;
        // Column mode draws the silhouette up to a cell coarser; a missing cell would leave a whole strip.
        EXPECT_LT(onlyOne, 4 * kWidth) << c.ax << " " << c.az;
    }
}

TEST_F(StockCellMode, CutPocketShowsItsFloorAtItsDepth) {
    // A shallow pocket behind the front edge, its floor half a unit down and seen past its front wall.
    stocktest::FacetsPtr tool = stockview::CutterBox({48.5, 0.5, 49.5}, {51.5, 3.5, 51});
    ASSERT_GT(slSubtBass(stock, tool, nullptr), 0);
    CloseCamera();
    const Frame f = Draw(kChoose);
    EXPECT_EQ(view->stockDrawMode, kBassCellMode);
    const qxpos n = {0, 0, 1};
    ExpectSamples(f, {{{50, 2, 49.5}, n, 7, 2, 49.5},
                      {{49.5, 2.5, 49.5}, n, 7, 2, 49.5},
                      {{50, 0.25, 50}, n, stockview::kBlockColour, 2, 50}});
    slEndDraw(view, 0);
}

TEST_F(StockCellMode, ZSectionShowsTheSectionColourAtThePlane) {
    constexpr int kSectionColour = 5;
    slSetBassViewSec(stock, 1, 603, qxpos{0, 0, 49.5}, 0, kSectionColour);
    CloseCamera();
    const Frame f = Draw(kChoose);
    EXPECT_EQ(view->stockDrawMode, kBassCellMode);
    ExpectSamples(f, {{{50, 1, 49.5}, {0, 0, 1}, kSectionColour, 2, 49.5},
                      {{49, 1.5, 49.5}, {0, 0, 1}, kSectionColour, 2, 49.5},
                      {{50, 0, 49}, {0, -1, 0}, stockview::kBlockColour, 1, 0}});
    slEndDraw(view, 0);
    // Keeping the material above the plane: the top stays, the front face shows above the plane only and
    // nothing is seen below it.
    slSetBassViewSec(stock, 1, 603, qxpos{0, 0, 49.5}, 1, kSectionColour);
    const Frame g = Draw(kChoose);
    ExpectSamples(g, {{{50, 1, 50}, {0, 0, 1}, stockview::kBlockColour, 2, 50},
                      {{50, 0, 49.8}, {0, -1, 0}, stockview::kBlockColour, 1, 0}});
    for (const qxpos below : {qxpos{50, 0, 49}, qxpos{49.5, 0, 48.5}}) {
        const qxpos w = Project(below);
        EXPECT_EQ(g.DepthAt(int(w.x), int(w.y)), 1.0f) << below.z;
    }
    slEndDraw(view, 0);
    // Seen from below, the material kept above the plane shows its cut face in the section colour.
    slSetViewAngle(view, -120, 0, -35);
    slSetViewRange(view, 52, 2, 51, 48, -2, 47);
    const Frame h = Draw(kChoose);
    EXPECT_EQ(view->stockDrawMode, kBassCellMode);
    ExpectSamples(h, {{{50, 1, 49.5}, {0, 0, -1}, kSectionColour, 2, 49.5},
                      {{49, 1.5, 49.5}, {0, 0, -1}, kSectionColour, 2, 49.5},
                      {{50, 0, 49.8}, {0, -1, 0}, stockview::kBlockColour, 1, 0}});
    slEndDraw(view, 0);
}

TEST_F(StockCellMode, PickFindsTheClickedCell) {
    // Seen steeply from above, so that a cell spans several rows as well as several columns.
    slSetViewAngle(view, -20, 0, -35);
    slSetViewRange(view, 52, 2, 51, 48, -2, 47);
    Draw(kChoose);
    ASSERT_EQ(view->stockDrawMode, kBassCellMode);
    SLbassExt* e = stock->pExt;
    const double pitch = stock->dTileSize;
    const qxpos o = stock->BassOriginInWorld;
    // Clicks on the centres of top-face cells around the view's centre.
    int picked = 0;
    for (int dx = -3; dx <= 3; ++dx) {
        for (int dy = 1; dy <= 6; ++dy) {
            const int32_t cx = static_cast<int32_t>((50 - o.x) / pitch) + dx;
            const int32_t cy = static_cast<int32_t>((0 - o.y) / pitch) + dy;
            const qxpos centre{o.x + (cx + 0.5) * pitch, o.y + (cy + 0.5) * pitch, 50};
            const qxpos at = Project(centre);
            view->pickPoint[0] = int(at.x);
            view->pickPoint[1] = int(at.y);
            ASSERT_EQ(slShowBass_OLD(kBassDrawPick | 0x1, stock, view, 0, nullptr), 0);
            ASSERT_EQ(e->bPickHit, 1) << dx << "," << dy;
            EXPECT_EQ(e->nPickTileX, cx) << dx << "," << dy;
            EXPECT_EQ(e->nPickTileY, cy) << dx << "," << dy;
            EXPECT_NEAR(e->nPickLevel * e->dZStep + o.z, 50.0, 0.05);
            ++picked;
        }
    }
    EXPECT_EQ(picked, 42);
    // Just inside a cell's boundary with the next cell along X, the grid's X axis along the image rows:
    // the columns rendered beside the picked one do not answer for it.
    slEndDraw(view, 0);
    slSetViewAngle(view, -20, 0, 0);
    slSetViewRange(view, 52, 2, 51, 48, -2, 47);
    Draw(kChoose);
    ASSERT_EQ(view->stockDrawMode, kBassCellMode);
    for (int dx = -3; dx <= 3; ++dx) {
        const int32_t cx = static_cast<int32_t>((50 - o.x) / pitch) + dx;
        const int32_t cy = static_cast<int32_t>((0 - o.y) / pitch) + 4;
        const qxpos inside{o.x + (cx + 1) * pitch - 0.02, o.y + (cy + 0.5) * pitch, 50};
        const qxpos at = Project(inside);
        view->pickPoint[0] = int(at.x);
        view->pickPoint[1] = int(at.y);
        ASSERT_EQ(slShowBass_OLD(kBassDrawPick | 0x1, stock, view, 0, nullptr), 0);
        ASSERT_EQ(e->bPickHit, 1) << dx;
        EXPECT_EQ(e->nPickTileX, cx) << dx << " at " << at.x;
        EXPECT_EQ(e->nPickTileY, cy) << dx;
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    view->pickPoint[0] = kWidth / 2;
    view->pickPoint[1] = kHeight / 2;
    ASSERT_EQ(slShowBass_OLD(kBassDrawPick | 0x1, stock, view, 0, nullptr), 0);
    const Frame f = Read();
    for (float d : f.depth)
        ASSERT_EQ(d, 1.0f); // picking draws nothing
    slEndDraw(view, 0);
}

TEST_F(StockCellMode, HostileStocksAndViewsEndCleanly) {
    // A view exactly edge-on to the front face, a one-cell stock and an empty stock: drawn or refused,
    // never hanging or crashing.
    slSetViewAngle(view, -90, 0, 0);
    slSetViewRange(view, 52, 2, 51, 48, -2, 47);
    Draw(kChoose);
    slEndDraw(view, 0);
    SLbass* tiny = slCreateBass();
    ASSERT_EQ(slDbgBuildBassBox(tiny, 0.2, 0.2, 0.2, stockview::kBlockColour, qxpos{50, 0, 49.8}), 0);
    CloseCamera();
    Begin();
    EXPECT_GE(slShowBass_OLD(kChoose, tiny, view, 0, nullptr), -1);
    slEndDraw(view, 0);
    slDestroyBass(tiny);
    SLbass* empty = slCreateBass();
    Begin();
    EXPECT_GE(slShowBass_OLD(kChoose, empty, view, 0, nullptr), -1);
    slEndDraw(view, 0);
    slDestroyBass(empty);
}

} // namespace

namespace {

TEST_F(StockCellMode, IncrementalRedrawClearsWhatWasCutAway) {
    CloseCamera();
    const Frame before = Draw(kChoose);
    ASSERT_EQ(view->stockDrawMode, kBassCellMode);
    slEndDraw(view, 0);
    // The whole block is cut away.
    stocktest::FacetsPtr tool = stockview::CutterBox({-5, -5, -5}, {105, 105, 60});
    ASSERT_GT(slSubtBass(stock, tool, nullptr), 0);
    const Frame after = Draw(kBassDrawIncremental | 0x8 | kBassDrawChooseMode);
    ASSERT_EQ(view->stockDrawMode, kBassCellMode);
    slEndDraw(view, 0);
    int shownBefore = 0, shownAfter = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            shownBefore += before.DepthAt(x, y) < 1.0f ? 1 : 0;
            shownAfter += after.DepthAt(x, y) < 1.0f ? 1 : 0;
        }
    EXPECT_GT(shownBefore, kWidth * kHeight / 4);
    EXPECT_EQ(shownAfter, 0);
}

} // namespace

namespace {

// A comparison draw asking for the mode choice is drawn cell by cell, coloured by the events' bands.
TEST_F(StockCellMode, ComparisonIsDrawnCellByCellInItsBandColours) {
    view->buildMdlCmpBuf = 1;
    CloseCamera();
    Begin();
    ASSERT_NE(view->mdlCmpBuf[0], nullptr);
    // The design stands half a unit above the drawn stock: its surface is met first along each ray.
    SLbass* design = slCreateBass();
    ASSERT_EQ(slDbgBuildBassBox(design, 100, 100, 50.5, 1, qxpos{0, 0, 0}), 0);
    // Band 1 allowed on the events of the cells with x below 50; none elsewhere.
    SLbassExt* e = stock->pExt;
    const int32_t middle = static_cast<int32_t>((50 - stock->BassOriginInWorld.x) * e->dInvTileSize);
    for (int32_t y = 0; y < e->nTileCntY; ++y)
        for (int32_t x = 0; x < middle; ++x)
            for (BassBarList* list :
                 {&e->pBoards->xBoards[BassTileNo(*e, x, y)], &e->pBoards->yBoards[BassTileNo(*e, x, y)]})
                for (BassBar& b : *list)
                    b.attrL = b.attrU = 0x01;
    BassMdlcmpView compare{};
    compare.stock = design;
    compare.boxMin = {-10, -10, -10};
    compare.boxMax = {110, 110, 60};
    compare.thresholdCount[0] = 1;
    compare.threshold1[0] = 0.1;
    compare.bandColour[0] = {1, 0, 0};
    ASSERT_EQ(slShowBass_OLD(kBassDrawPlain | kBassDrawCompare1 | kBassDrawChooseMode, stock, view, 0, &compare), 0);
    EXPECT_EQ(view->stockDrawMode, kBassCellMode);
    const Frame f = Read();
    tagfloatpos red{1, 0, 0}, grey{210 / 255.0f, 210 / 255.0f, 210 / 255.0f};
    qxpos up{0, 0, 1};
    const auto banded = static_cast<uint32_t>(slBassCompGlColor(&red, &up));
    const auto plain = static_cast<uint32_t>(slBassCompGlColor(&grey, &up));
    ASSERT_NE(banded, plain);
    const qxpos left = Project({49, 1.5, 50}), right = Project({51, 1.5, 50});
    EXPECT_TRUE(SameColour(f.At(int(left.x), int(left.y)), banded, 4))
        << int(f.At(int(left.x), int(left.y))[0]) << " " << int(f.At(int(left.x), int(left.y))[1]) << " "
        << int(f.At(int(left.x), int(left.y))[2]) << " want " << std::hex << banded << " depth " << f.DepthAt(int(left.x), int(left.y));
    EXPECT_TRUE(SameColour(f.At(int(right.x), int(right.y)), plain, 4))
        << int(f.At(int(right.x), int(right.y))[0]) << " " << int(f.At(int(right.x), int(right.y))[1]) << " "
        << int(f.At(int(right.x), int(right.y))[2]) << " want " << std::hex << plain;
    slDestroyBass(design);
    slEndDraw(view, 0);
}

} // namespace

namespace {

// A box tilted about its X axis by `tilt` and then turned about Z by `yaw`: its bottom cuts a ramp floor.
stocktest::FacetsPtr RampCutter(qxpos centre, double half, double below, double above, double tilt, double yaw) {
    const double pi = 3.14159265358979323846;
    const double c = std::cos(tilt * pi / 180), s = std::sin(tilt * pi / 180);
    const double cy = std::cos(yaw * pi / 180), sy = std::sin(yaw * pi / 180);
    auto turn = [&](qxpos p) { return qxpos{p.x * cy - p.y * sy, p.x * sy + p.y * cy, p.z}; };
    auto at = [&](double u, double v, double w) {
        const qxpos p = turn({u, v * c - w * s, v * s + w * c});
        return qxpos{centre.x + p.x, centre.y + p.y, centre.z + p.z};
    };
    const qxpos k[8] = {at(-half, -half, -below), at(half, -half, -below), at(half, half, -below), at(-half, half, -below),
                        at(-half, -half, above),  at(half, -half, above),  at(half, half, above),  at(-half, half, above)};
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {3, 0, 4, 7}};
    // Normals point into the cutter: they become the normals of the faces it leaves in the stock.
    qxpos normals[6] = {turn({0, -s, c}), turn({0, s, -c}), turn({0, c, s}),
                        turn({0, -c, -s}), turn({-1, 0, 0}), turn({1, 0, 0})};
    stocktest::FacetsPtr set{slCreateFacets(12)};
    for (int f = 0; f < 6; ++f) {
        qxpos p = k[faces[f][0]], q = k[faces[f][1]], r = k[faces[f][2]], t = k[faces[f][3]];
        slInputFposFacets(set, 2 * f, &p, &q, &r, &normals[f], &normals[f], &normals[f], 7, 0);
        slInputFposFacets(set, 2 * f + 1, &p, &r, &t, &normals[f], &normals[f], &normals[f], 7, 0);
    }
    slSetMinMaxFacets(set);
    return set;
}

// A cutter box turned about Z, so that its walls cross the grid's cell edges at partial widths.
stocktest::FacetsPtr TurnedCutter(qxpos centre, double half, double bottom, double top, double degrees) {
    return RampCutter({centre.x, centre.y, 0}, half, -bottom, top, 0, degrees);
}

TEST_F(StockCellMode, TurnedPocketShowsFloorTopAndWallsAtTheirDepths) {
    stocktest::FacetsPtr tool = TurnedCutter({50, 2.5, 0}, 1.2, 49.6, 51, 30);
    ASSERT_GT(slSubtBass(stock, tool, nullptr), 0);
    CloseCamera();
    const Frame f = Draw(kChoose);
    EXPECT_EQ(view->stockDrawMode, kBassCellMode);
    const qxpos n = {0, 0, 1};
    // The floor's middle and the top around the pocket.
    ExpectSamples(f, {{{50, 2.9, 49.6}, n, 7, 2, 49.6},
                      {{49.7, 3.2, 49.6}, n, 7, 2, 49.6},
                      {{50, 0.3, 50}, n, stockview::kBlockColour, 2, 50},
                      {{47.8, 1.5, 50}, n, stockview::kBlockColour, 2, 50},
                      {{52.2, 1.5, 50}, n, stockview::kBlockColour, 2, 50}});
    slEndDraw(view, 0);
    // The image covers what the column-mode image covers.
    const Frame columns = Draw(kBassDrawPlain);
    // Against the geometry: where a pixel's ray meets the top outside the pocket, or passes the opening and
    // meets the floor inside it, with half a cell to spare from every edge, that face shows at its depth.
    GLdouble mv[16], pr[16];
    GLint vp[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    glGetIntegerv(GL_VIEWPORT, vp);
    const double turn = 30 * 3.14159265358979323846 / 180.0, margin = 0.12;
    auto inPocket = [&](const double w[3], double by) {
        const double u = (w[0] - 50) * std::cos(turn) + (w[1] - 2.5) * std::sin(turn);
        const double v = -(w[0] - 50) * std::sin(turn) + (w[1] - 2.5) * std::cos(turn);
        return std::fabs(u) < 1.2 - by && std::fabs(v) < 1.2 - by;
    };
    auto outPocket = [&](const double w[3]) {
        const double u = (w[0] - 50) * std::cos(turn) + (w[1] - 2.5) * std::sin(turn);
        const double v = -(w[0] - 50) * std::sin(turn) + (w[1] - 2.5) * std::cos(turn);
        return std::fabs(u) > 1.2 + margin || std::fabs(v) > 1.2 + margin;
    };
    const uint32_t floorLit = Lit(7, n), topLit = Lit(stockview::kBlockColour, n);
    int tops = 0, floors = 0, wrong = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (columns.DepthAt(x, y) >= 1.0f) continue;
            double atTop[3], atFloor[3];
            const double dTop = stockview::PlaneDepth(x + 0.5, y + 0.5, 2, 50);
            const double dFloor = stockview::PlaneDepth(x + 0.5, y + 0.5, 2, 49.6);
            gluUnProject(x + 0.5, y + 0.5, dTop, mv, pr, vp, &atTop[0], &atTop[1], &atTop[2]);
            gluUnProject(x + 0.5, y + 0.5, dFloor, mv, pr, vp, &atFloor[0], &atFloor[1], &atFloor[2]);
            const double rowTop = RowDepthStep(x, y, 2, 50), rowFloor = RowDepthStep(x, y, 2, 49.6);
            if (atTop[1] > margin && outPocket(atTop)) {
                ++tops;
                if (!SameColour(f.At(x, y), topLit, 4) || std::fabs(f.DepthAt(x, y) - dTop) > 1.5 * rowTop + 1e-4) ++wrong;
            } else if (inPocket(atTop, margin) && inPocket(atFloor, margin)) {
                ++floors;
                if (!SameColour(f.At(x, y), floorLit, 4) || std::fabs(f.DepthAt(x, y) - dFloor) > 1.5 * rowFloor + 1e-4)
                    ++wrong;
            }
        }
    }
    EXPECT_GT(tops, kWidth * kHeight / 8);
    EXPECT_GT(floors, 100);
    // A ray grazing a cell corner may pick the neighbouring face; a few pixels, not a strip.
    EXPECT_LT(wrong, (tops + floors) / 200) << tops << " " << floors;
    slEndDraw(view, 0);
}

} // namespace

namespace {

// A ramp floor is drawn without gaps: wherever the column-mode image shows the cut (and its neighbours do
// too), the cell-mode image shows a face at the depth the terraces give there. The ramp is turned to
// each quarter and seen from each scan corner, so that every builder meets the narrowing band.
TEST_F(StockCellMode, RampFloorHasNoGapsForEveryDirectionAndScanCorner) {
    for (const double yaw : {0.0, 90.0, 180.0, 270.0}) {
        if (yaw != 0.0) { // the fixture's block is still whole for the first ramp
            slDestroyBass(stock);
            stock = slCreateBass();
            ASSERT_EQ(stockview::BlockFile::ReadInto(stock), 0);
        }
        stocktest::FacetsPtr tool = RampCutter({50, 2.5, 50}, 1.2, 0.4, 1.4, 15, yaw);
        ASSERT_GT(slSubtBass(stock, tool, nullptr), 0);
        for (const double az : {-35.0, 55.0, 145.0, -125.0}) {
            slSetViewAngle(view, -60, 0, az);
            slSetViewRange(view, 52, 2, 51, 48, -2, 47);
            const Frame cells = Draw(kChoose);
            EXPECT_EQ(view->stockDrawMode, kBassCellMode);
            // Column mode draws the ramp as terraces one cell wide: the cell-mode depth must lie within the
            // depths the column image takes over one cell's width around the pixel, give or take half that
            // range (the smooth ramp overshoots the terraces at its ends).
            const double pitch = stock->dTileSize;
            const qxpos o = Project({50, 2.5, 50}), ox = Project({50 + pitch, 2.5, 50}),
                        oy = Project({50, 2.5 + pitch, 50});
            const int reach = static_cast<int>(std::ceil(
                std::fmax(std::hypot(ox.x - o.x, ox.y - o.y), std::hypot(oy.x - o.x, oy.y - o.y))));
            ASSERT_GE(reach, 2);
            slEndDraw(view, 0);
            const Frame columns = Draw(kBassDrawPlain);
            slEndDraw(view, 0);
            auto cut = [&](int x, int y) { return columns.DepthAt(x, y) < 1.0f && columns.At(x, y)[2] > 100; };
            int inside = 0, gaps = 0, far = 0;
            for (int y = 1; y + 1 < kHeight; ++y) {
                for (int x = 1; x + 1 < kWidth; ++x) {
                    bool all = true;
                    for (int dy = -1; dy <= 1 && all; ++dy)
                        for (int dx = -1; dx <= 1 && all; ++dx) all = cut(x + dx, y + dy);
                    if (!all) continue;
                    ++inside;
                    const float d = cells.DepthAt(x, y);
                    if (d >= 1.0f) {
                        ++gaps;
                        continue;
                    }
                    float lo = 1.0f, hi = 0.0f;
                    for (int v = std::max(0, y - reach); v <= std::min(kHeight - 1, y + reach); ++v) {
                        for (int u = std::max(0, x - reach); u <= std::min(kWidth - 1, x + reach); ++u) {
                            if (!cut(u, v)) continue;
                            lo = std::fmin(lo, columns.DepthAt(u, v));
                            hi = std::fmax(hi, columns.DepthAt(u, v));
                        }
                    }
                    const float margin = 0.5f * (hi - lo) + 1e-4f;
                    if (d < lo - margin || d > hi + margin) ++far;
                }
            }
            EXPECT_GT(inside, 200) << "yaw " << yaw << " az " << az;
            EXPECT_EQ(gaps, 0) << "yaw " << yaw << " az " << az;
            EXPECT_EQ(far, 0) << "yaw " << yaw << " az " << az;
        }
    }
}

} // namespace

namespace {

// Whether the line of sight through a window point meets the box lo..hi between the near and the far
// plane; entry is the axis of the face it enters through.
bool SightMeetsBox(double wx, double wy, const double lo[3], const double hi[3], int* entry = nullptr) {
    GLdouble mv[16], pr[16];
    GLint vp[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    glGetIntegerv(GL_VIEWPORT, vp);
    double a[3], b[3];
    gluUnProject(wx, wy, 0.0, mv, pr, vp, &a[0], &a[1], &a[2]);
    gluUnProject(wx, wy, 1.0, mv, pr, vp, &b[0], &b[1], &b[2]);
    double t0 = 0, t1 = 1;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        const double d = b[i] - a[i];
        if (std::fabs(d) < 1e-15) {
            if (a[i] < lo[i] || a[i] > hi[i]) return false;
            continue;
        }
        double u0 = (lo[i] - a[i]) / d, u1 = (hi[i] - a[i]) / d;
        if (u0 > u1) std::swap(u0, u1);
        if (u0 > t0) t0 = u0, axis = i;
        t1 = std::fmin(t1, u1);
    }
    if (entry) *entry = axis;
    return t0 <= t1;
}

// Whether the line of sight through a window point meets the block [0, 100] x [0, 100] x [0, 50].
bool SightMeetsBlock(double wx, double wy) {
    const double lo[3] = {0, 0, 0}, hi[3] = {100, 100, 50};
    return SightMeetsBox(wx, wy, lo, hi);
}

// Views straight along the grid's Y axis put the column over the view's centre exactly on a grid line, so
// that its plane holds whole Y edges of the cells it meets: the block must still cover that column, also
// where a pocket turned against the grid leaves corners or notches of material in the cells along it (a
// pocket turned by 45 degrees has its far corner on that line). The pocket turned by 30 degrees comes within
// 0.06 of the front face, finer than the cells hold when seen from below, so it is seen from above only.
TEST_F(StockCellMode, ViewAlongAGridAxisLeavesNoColumnOpen) {
    struct Case {
        const char* name;
        double y, half, degrees; // turned pocket from 49.4 up, none when half is 0
        bool fromBelow;
    };
    const Case cases[] = {Case{"block", 0, 0, 0, true}, Case{"pocket 30", 1.7, 1.2, 30, false},
                          Case{"pocket 45", 1.6, 0.8, 45, true}};
    for (const Case& c : cases) {
        // The fixture's block is still whole for the first case.
        if (&c != &cases[0])
            ASSERT_EQ(stockview::BlockFile::ReadInto(stock), 0);
        if (c.half > 0) {
            stocktest::FacetsPtr tool = TurnedCutter({50, c.y, 0}, c.half, 49.4, 51, c.degrees);
            ASSERT_GT(slSubtBass(stock, tool, nullptr), 0);
        }
        for (const double ax : {-30.0, -60.0, -80.0, -100.0, -135.0}) {
            if (!c.fromBelow && ax < -90) continue;
            slSetViewAngle(view, ax, 0, 0);
            slSetViewRange(view, 52, 2, 51, 48, -2, 47);
            const Frame f = Draw(kChoose);
            ASSERT_EQ(view->stockDrawMode, kBassCellMode) << c.name << " " << ax;
            int inside = 0, open = 0, firstX = -1, firstY = -1;
            for (int y = 1; y + 1 < view->height; ++y) {
                for (int x = 1; x + 1 < view->width; ++x) {
                    bool covered = true; // the block lies behind the pixel and all its neighbours
                    for (int dy = -1; dy <= 1 && covered; ++dy)
                        for (int dx = -1; dx <= 1 && covered; ++dx)
                            covered = SightMeetsBlock(x + dx + 0.5, y + dy + 0.5);
                    if (!covered) continue;
                    ++inside;
                    if (f.DepthAt(x, y) >= 1.0f && open++ == 0) firstX = x, firstY = y;
                }
            }
            slEndDraw(view, 0);
            EXPECT_GT(inside, view->width * view->height / 3) << c.name << " " << ax;
            EXPECT_EQ(open, 0) << c.name << " " << ax << ": first open pixel at " << firstX << "," << firstY;
        }
    }
}

// A Z section keeping the material above the plane, seen from below close up: where the line of sight
// enters the kept material through the plane, every pixel shows the cut face in the section colour, also
// on the cells of the block's border whose material is a band along one edge.
TEST_F(StockCellMode, ZSectionSeenFromBelowShowsTheWholeCutFace) {
    constexpr int kSectionColour = 5;
    slSetBassViewSec(stock, 1, 603, qxpos{0, 0, 49.3}, 1, kSectionColour);
    const double lo[3] = {0, 0, 49.3}, hi[3] = {100, 100, 50};
    for (const double az : {-160.0, -35.0, 20.0, 60.0}) {
        slSetViewAngle(view, -135, 0, az);
        slSetViewRange(view, 52, 2, 51, 48, -2, 47);
        const Frame f = Draw(kChoose);
        ASSERT_EQ(view->stockDrawMode, kBassCellMode) << az;
        const uint32_t cut = Lit(kSectionColour, {0, 0, -1}); // under the frame's lights
        int onFace = 0, wrong = 0, firstX = -1, firstY = -1;
        for (int y = 1; y + 1 < view->height; ++y) {
            for (int x = 1; x + 1 < view->width; ++x) {
                bool face = true; // the pixel and its neighbours see the kept material through the plane
                for (int dy = -1; dy <= 1 && face; ++dy)
                    for (int dx = -1; dx <= 1 && face; ++dx) {
                        int entry = -1;
                        face = SightMeetsBox(x + dx + 0.5, y + dy + 0.5, lo, hi, &entry) && entry == 2;
                    }
                if (!face) continue;
                ++onFace;
                const bool shown = f.DepthAt(x, y) < 1.0f && SameColour(f.At(x, y), cut, 4);
                if (!shown && wrong++ == 0) firstX = x, firstY = y;
            }
        }
        slEndDraw(view, 0);
        EXPECT_GT(onFace, view->width * view->height / 4) << az;
        EXPECT_EQ(wrong, 0) << az << ": first at " << firstX << "," << firstY;
    }
}

} // namespace

namespace {

// Whether the line of sight through a window point meets material of the block less one box.
bool SightMeetsBlockLess(double wx, double wy, const double lo[3], const double hi[3]) {
    GLdouble mv[16], pr[16];
    GLint vp[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    glGetIntegerv(GL_VIEWPORT, vp);
    double a[3], b[3];
    gluUnProject(wx, wy, 0.0, mv, pr, vp, &a[0], &a[1], &a[2]);
    gluUnProject(wx, wy, 1.0, mv, pr, vp, &b[0], &b[1], &b[2]);
    auto clip = [&](const double* l, const double* h, double* t0, double* t1) {
        *t0 = 0, *t1 = 1;
        for (int i = 0; i < 3; ++i) {
            const double d = b[i] - a[i];
            if (std::fabs(d) < 1e-15) {
                if (a[i] < l[i] || a[i] > h[i]) return false;
                continue;
            }
            double u0 = (l[i] - a[i]) / d, u1 = (h[i] - a[i]) / d;
            if (u0 > u1) std::swap(u0, u1);
            *t0 = std::fmax(*t0, u0), *t1 = std::fmin(*t1, u1);
        }
        return *t0 <= *t1;
    };
    const double blockLo[3] = {0, 0, 0}, blockHi[3] = {100, 100, 50};
    double s0 = 0, s1 = 0, c0 = 0, c1 = 0;
    if (!clip(blockLo, blockHi, &s0, &s1)) return false;
    if (!clip(lo, hi, &c0, &c1)) return true;
    return s0 < c0 - 1e-9 || s1 > c1 + 1e-9;
}

} // namespace

// Cuts with a wall x = 50 on a grid line, seen along X: the cells at the cut's corners stand for the corner
// with one partial edge (the edge on the wall's line stays whole, the tool touching its end) or with a run
// ending in the cell, whose carried wall is seen exactly edge-on. Either must still cover the wall beside the
// corner: the notch lies where the partial edge's material ends, and an edge-on wall counts as facing. Seen
// obliquely, a column whose plane runs within a sliver of a pixel of a node on the wall's line must still
// take the cell across the node, the one that holds the wall.
TEST_F(StockCellMode, WallOnAGridLineLeavesNoColumnOpen) {
    struct View {
        double ax, az;
    };
    struct Case {
        const char* name;
        double lo[3], hi[3];
        std::vector<View> views;
    };
    const Case cases[] = {
        {"through hole", {50, 0.7, -5}, {51.5, 2.2, 60}, {{-30, -90}, {-60, -90}, {30, 90}, {-60, -160}}},
        {"pocket", {49, 0.5, 49}, {50, 2, 60}, {{-30, 90}, {-60, 90}, {-80, 90}}},
        {"slot", {50, -5, 48.6}, {51.5, 5, 60}, {{-60, -160}}},
    };
    for (const Case& c : cases) {
        // The fixture's block is still whole for the first case.
        if (&c != &cases[0])
            ASSERT_EQ(stockview::BlockFile::ReadInto(stock), 0);
        stocktest::FacetsPtr tool = stockview::CutterBox({c.lo[0], c.lo[1], c.lo[2]}, {c.hi[0], c.hi[1], c.hi[2]});
        ASSERT_GT(slSubtBass(stock, tool, nullptr), 0);
        for (const View& v : c.views) {
            slSetViewAngle(view, v.ax, 0, v.az);
            slSetViewRange(view, 52, 2, 51, 48, -2, 47);
            const Frame f = Draw(kChoose);
            ASSERT_EQ(view->stockDrawMode, kBassCellMode) << c.name << " " << v.ax << " " << v.az;
            int inside = 0, open = 0, firstX = -1, firstY = -1;
            for (int y = 1; y + 1 < view->height; ++y) {
                for (int x = 1; x + 1 < view->width; ++x) {
                    bool covered = true; // material lies behind the pixel and all its neighbours
                    for (int dy = -1; dy <= 1 && covered; ++dy)
                        for (int dx = -1; dx <= 1 && covered; ++dx)
                            covered = SightMeetsBlockLess(x + dx + 0.5, y + dy + 0.5, c.lo, c.hi);
                    if (!covered) continue;
                    ++inside;
                    if (f.DepthAt(x, y) >= 1.0f && open++ == 0) firstX = x, firstY = y;
                }
            }
            slEndDraw(view, 0);
            EXPECT_GT(inside, view->width * view->height / 3) << c.name << " " << v.ax << " " << v.az;
            EXPECT_EQ(open, 0) << c.name << " " << v.ax << " " << v.az << ": first open pixel at " << firstX << ","
                               << firstY;
        }
    }
}

// Seen straight down, a pocket wall across the columns looks the same in every column: a column whose
// plane runs along a grid line (through its nodes) shows the top face up to the wall and the floor
// beyond, as the columns beside it do, instead of the floor across the whole cell the wall crosses.
TEST_F(StockCellMode, TopViewOfAWallAcrossTheColumnsIsTheSameInEveryColumn) {
    stocktest::FacetsPtr tool = stockview::CutterBox({30.3, 30.3, 30.3}, {70.3, 70.3, 70});
    ASSERT_GT(slSubtBass(stock, tool, nullptr), 0);
    const double top = 50, floor = 30.3;
    // Focus points along the wall shift the columns against the grid; the first puts a column on a node.
    for (double x : {50.0, 50.05, 50.1, 50.15, 50.2}) {
        SCOPED_TRACE(x);
        slSetViewAngle(view, 0, 0, 0);
        slSetViewRange(view, x + 1.5, 31.8, 41.5, x - 1.5, 28.8, 38.5);
        // Keep the top and the floor inside the depth range of this close view.
        view->boxNear -= 300;
        view->boxFar += 300;
        const Frame f = Draw(kChoose);
        ASSERT_EQ(view->stockDrawMode, kBassCellMode);
        const int w = view->width, h = view->height;
        const float topDepth = static_cast<float>(stockview::PlaneDepth(w / 2 + 0.5, h / 2 + 0.5, 2, top));
        const float floorDepth = static_cast<float>(stockview::PlaneDepth(w / 2 + 0.5, h / 2 + 0.5, 2, floor));
        int topRows = 0, floorRows = 0, differing = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < h; ++y) {
            const float d = f.DepthAt(w / 4, y);
            topRows += std::fabs(d - topDepth) < 1e-4f;
            floorRows += std::fabs(d - floorDepth) < 1e-4f;
            for (int c = 0; c < w; ++c)
                if (std::fabs(f.DepthAt(c, y) - d) > 1e-4f && differing++ == 0) firstX = c, firstY = y;
        }
        slEndDraw(view, 0);
        EXPECT_GT(topRows, 5);
        EXPECT_GT(floorRows, 5);
        EXPECT_EQ(differing, 0) << "first at " << firstX << "," << firstY;
    }
}
