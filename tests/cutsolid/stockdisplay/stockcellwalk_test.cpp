// The cell walk's measures: where a column's plane crosses a cell, which cells cannot reach the window, and
// the walk's refusals.
#include <gtest/gtest.h>

#include <cmath>

#include "cutsolid/slbass.h"
#include "cutsolid/slview.h"
#include "cutsolid/stock/bassext.h"
#include "cutsolid/stockdisplay/bassviewcell.h"

namespace {

struct WalkScene {
    SLbass* stock = slCreateBass();
    tagBassView view{};

    WalkScene() {
        qxpos lo{0, 0, 0}, hi{4, 4, 4}, origin{0, 0, 0};
        double pitch = 1.0;
        slSpecFormBass(stock, &lo, &hi, &origin, &pitch);
        // A scan 30 degrees off the grid edge, two length units per column, no phase.
        view.scanSin = 0.5, view.scanCos = std::sqrt(0.75);
        view.pitchSin = stock->dTileSize * view.scanSin;
        view.pitchCos = stock->dTileSize * view.scanCos;
        view.scanLengthPerPixel = 0.25;
        view.cellScanAxis = 1;
    }
    ~WalkScene() { slDestroyBass(stock); }
};

TEST(StockDisplayCellWalk, CrossingDistancesMeasureThePlaneFromTheCellNodes) {
    WalkScene s;
    const double p = s.stock->dTileSize, ps = s.view.pitchSin, pc = s.view.pitchCos;
    // Column 4 lies one length unit along the scan; cell (1, 2) in walk terms (across 1, along 2).
    const double e = 4 * 0.25;
    struct Case {
        int corner, axis, axisView;
        double d0; // the plane's signed distance from the reference node
    };
    const Case cases[] = {
        {0, 1, 0, (2 * 0.5 - 1 * std::sqrt(0.75)) * p + e},
        {0, 2, 0, (1 * 0.5 - 2 * std::sqrt(0.75)) * p + e},
        {0, 1, -1, (2 * 0.5 - 1 * std::sqrt(0.75)) * p - e},
        {1, 1, 0, (3 * 0.5 - 1 * std::sqrt(0.75)) * p + e},
        {2, 1, 0, (3 * 0.5 - 2 * std::sqrt(0.75)) * p + e},
        {3, 2, 0, (1 * 0.5 - 3 * std::sqrt(0.75)) * p + e},
    };
    for (const Case& c : cases) {
        s.view.startCorner = c.corner;
        s.view.cellScanAxis = c.axis;
        s.view.axisView = c.axisView;
        double d[5];
        ASSERT_EQ(CellEdgeDistances(s.stock, &s.view, d, 1, 2, 4), 0);
        auto floor0 = [](double v) { return v < 1e-10 ? 0.0 : v; };
        const double most = std::fmax(ps, pc);
        switch (c.corner) {
        case 0: {
            const double o = c.d0 + ps;
            EXPECT_NEAR(d[0], c.d0, 1e-12);
            EXPECT_NEAR(d[1], std::fabs(c.d0), 1e-12);
            EXPECT_NEAR(d[2], floor0(o), 1e-12);
            EXPECT_NEAR(d[3], floor0(ps + pc - o), 1e-12);
            EXPECT_NEAR(d[4], c.axis == 1 ? floor0(o <= most ? pc - o : o - pc) : std::fabs(o - pc), 1e-12);
            break;
        }
        case 1:
            EXPECT_NEAR(d[0], c.d0, 1e-12);
            EXPECT_NEAR(d[1], floor0(c.d0), 1e-12);
            EXPECT_NEAR(d[4], floor0(ps + pc - c.d0), 1e-12);
            EXPECT_NEAR(d[2], floor0(c.d0 <= most ? pc - c.d0 : c.d0 - pc), 1e-12);
            EXPECT_NEAR(d[3], std::fabs(ps - c.d0), 1e-12);
            break;
        case 2: {
            const double t = c.d0 + pc;
            EXPECT_NEAR(d[0], c.d0, 1e-12);
            EXPECT_NEAR(d[3], floor0(t), 1e-12);
            EXPECT_NEAR(d[2], floor0(ps + pc - t), 1e-12);
            EXPECT_NEAR(d[4], std::fabs(ps - t), 1e-12);
            break;
        }
        case 3: {
            const double o = std::fabs(c.d0);
            EXPECT_NEAR(d[1], o, 1e-12);
            EXPECT_NEAR(d[4], floor0(ps + pc - o), 1e-12);
            EXPECT_NEAR(d[2], std::fabs(pc - o), 1e-12);
            EXPECT_NEAR(d[3], floor0(o <= most ? ps - o : o - ps), 1e-12);
            break;
        }
        }
        for (int k = 1; k <= 4; ++k)
            EXPECT_GE(d[k], 0.0) << c.corner << " " << k;
    }
    double d[5];
    EXPECT_EQ(CellEdgeDistances(nullptr, &s.view, d, 0, 0, 0), -1);
    EXPECT_EQ(CellEdgeDistances(s.stock, nullptr, d, 0, 0, 0), -1);
    EXPECT_EQ(CellEdgeDistances(s.stock, &s.view, nullptr, 0, 0, 0), -1);
}

TEST(StockDisplayCellWalk, CellsWhoseRowsMissTheWindowAreDropped) {
    WalkScene s;
    SLview* window = slCreateView();
    window->height = 100;
    s.view.view = window;
    s.view.xStep[1] = 2, s.view.yStep[1] = 3;
    s.view.zPixelsPerStep = 20.0 / 0x1FFFFF; // the full Z range spans 20 rows
    BassColumnBuilder builder;
    builder.stock = s.stock;
    builder.view = &s.view;
    struct Case {
        double origin;
        int corner, below;
        int result;
    };
    // Cell (0, 0): rows origin + {0, 2, 5, 3} at corners (0, 0), (1, 0), (1, 1), (0, 1); the near corner is
    // taken at the full Z range, 20 rows higher, the far one at the bottom.
    const Case cases[] = {
        {10, 0, 0, 0},
        {-30, 0, 0, -1}, // near (1, 1) up to row -5, far (0, 0) at -30: wholly below row 0
        {-24, 0, 0, 0},  // near corner's top at row 1
        {-21, 0, 1, -1}, // seen from below the near corner is (0, 0): its top at row -1
        {-19, 0, 1, 0},
        {96, 2, 0, -1},  // near (0, 0) at 116, far (1, 1) at 101: wholly above the window's 100 rows
        {95, 2, 0, 0},
        {-30, 7, 0, 0},  // an unknown corner is never dropped
    };
    for (const Case& c : cases) {
        s.view.gridOriginWin[1] = c.origin;
        s.view.startCorner = c.corner;
        s.view.viewFromBelow = c.below;
        EXPECT_EQ(CellOffWindow(&builder, 0, 0), c.result) << c.origin << " " << c.corner << " " << c.below;
    }
    s.view.gridOriginWin[1] = -30;
    s.view.startCorner = 0;
    s.view.imageAngle = 0.3; // a turned image is never dropped
    EXPECT_EQ(CellOffWindow(&builder, 0, 0), 0);
    slDestroyView(window);
}

TEST(StockDisplayCellWalk, WalkRefusesMissingPartsAndEmptyRanges) {
    WalkScene s;
    BassRowSpan pool[kBassSpanNodes];
    BassColumnBuilder builder;
    EXPECT_EQ(ScanColumnDiagonals(&builder, 0, pool), -1);
    builder.stock = s.stock;
    EXPECT_EQ(ScanColumnDiagonals(&builder, 0, pool), -1);
    builder.view = &s.view;
    EXPECT_EQ(ScanColumnDiagonals(&builder, 0, nullptr), -1);
    EXPECT_EQ(ScanColumnDiagonals(nullptr, 0, pool), -1);
    s.view.countAlong = -1;
    s.view.imageMax[1] = 9;
    EXPECT_EQ(ScanColumnDiagonals(&builder, 0, pool), 0);
    EXPECT_EQ(pool[0].firstRow, 0); // node 0 holds the column's rows
    EXPECT_EQ(pool[0].lastRow, 9);
}

} // namespace
