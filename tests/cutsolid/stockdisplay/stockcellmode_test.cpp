// Views whose stock cells are larger than pixels are drawn cell by cell: the picture agrees with the
// column-mode picture of the same view, cuts and sections show, and picking finds the clicked cell.
#include <gtest/gtest.h>

#include <cmath>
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
    // Without the mode choice the same view is drawn in column mode.
    const Frame columns = Draw(kBassDrawPlain);
    EXPECT_EQ(view->stockDrawMode, kBassColumnMode);
    slEndDraw(view, 0);
    const double rowStep = RowDepthStep(kWidth / 2, kHeight / 2, 2, 50);
    int both = 0, onlyOne = 0, far = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool a = cells.DepthAt(x, y) < 1.0f, b = columns.DepthAt(x, y) < 1.0f;
            if (a != b) ++onlyOne;
            if (!a || !b) continue;
            ++both;
            if (std::fabs(cells.DepthAt(x, y) - columns.DepthAt(x, y)) > 3 * rowStep) ++far;
        }
    }
    EXPECT_GT(both, kWidth * kHeight / 4);
    // The two renderers may differ on the silhouette and the edge's rows, nowhere else.
    EXPECT_LT(onlyOne, kWidth * 2);
    EXPECT_LT(far, kWidth * 2);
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
}

TEST_F(StockCellMode, PickFindsTheClickedCell) {
    CloseCamera();
    Draw(kChoose);
    ASSERT_EQ(view->stockDrawMode, kBassCellMode);
    SLbassExt* e = stock->pExt;
    const double cells = e->dInvTileSize;
    struct Case {
        qxpos world;
    };
    for (const Case& c : {Case{{50.1, 1.1, 50}}, Case{{49.3, 0.6, 50}}, Case{{51.2, 1.7, 50}}}) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const qxpos at = Project(c.world);
        view->pickPoint[0] = int(at.x);
        view->pickPoint[1] = int(at.y);
        ASSERT_EQ(slShowBass_OLD(kBassDrawPick | 0x1, stock, view, 0, nullptr), 0);
        ASSERT_EQ(e->bPickHit, 1) << c.world.x << "," << c.world.y;
        // A cell spans several pixels: the clicked pixel lies in the reported cell or its neighbour.
        EXPECT_NEAR(e->nPickTileX, std::floor((c.world.x - stock->BassOriginInWorld.x) * cells), 1.0);
        EXPECT_NEAR(e->nPickTileY, std::floor((c.world.y - stock->BassOriginInWorld.y) * cells), 1.0);
        EXPECT_NEAR(e->nPickLevel * e->dZStep + stock->BassOriginInWorld.z, 50.0, 0.05);
        const Frame f = Read();
        for (float d : f.depth)
            ASSERT_EQ(d, 1.0f);
    }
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
