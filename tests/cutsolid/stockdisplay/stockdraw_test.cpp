// The dexel stock drawn into a headless view: the composited frame carries the stock's colour and the
// depth the camera gives, cuts and sections show, and other geometry hides and is hidden correctly.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "cutsolid/slbassanalysis.h"
#include "cutsolid/stock/stockfixtures.h"
#include "stockviewfixture.h"

namespace {

using stockview::Frame;
using stockview::kHeight;
using stockview::kWidth;
using stockview::StockView;

// Orthographic camera without rotation: the view box spans boxLeft .. boxRight about the rotation centre
// and window depth runs from the near plane (0) to the far plane (1), the eye looking down -Z.
double TopDepth(const SLview* v, double z) {
    const double eyeZ = z - v->rotateCentre[2] - (v->boxNear + v->boxFar) / 2;
    return (-eyeZ - v->boxNear) / (v->boxFar - v->boxNear);
}
double TopWinX(const SLview* v, double x) {
    return (x - v->rotateCentre[0] - v->boxLeft) / v->boxWidth * v->width;
}
double TopWinY(const SLview* v, double y) {
    return (y - v->rotateCentre[1] - v->boxBottom) / v->boxHeight * v->height;
}

// A depth tolerance of a quarter unit of length along the view.
double DepthTolerance(const SLview* v) {
    return 0.25 / (v->boxFar - v->boxNear);
}

TEST_F(StockView, TopViewShowsTheTopFaceAtItsDepthAndLeavesTheBackground) {
    Camera(0, 0, 0);
    Begin();
    ASSERT_EQ(slShowBass_OLD(kBassDrawPlain, stock, view, 0, nullptr), 0);
    const Frame f = Read();
    const double x0 = TopWinX(view, 0), x1 = TopWinX(view, 100);
    const double y0 = TopWinY(view, 0), y1 = TopWinY(view, 100);
    ASSERT_GT(x1 - x0, 40);
    const uint32_t top = Lit(stockview::kBlockColour, {0, 0, 1});
    const double depth = TopDepth(view, 50);
    int inside = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool in = x > x0 + 1.5 && x + 1 < x1 - 1.5 && y > y0 + 1.5 && y + 1 < y1 - 1.5;
            const bool out = x + 1 < x0 - 1.5 || x > x1 + 1.5 || y + 1 < y0 - 1.5 || y > y1 + 1.5;
            if (in) {
                ++inside;
                ASSERT_TRUE(SameColour(f.At(x, y), top)) << x << "," << y;
                ASSERT_NEAR(f.DepthAt(x, y), depth, DepthTolerance(view)) << x << "," << y;
            } else if (out) {
                ASSERT_TRUE(Background(f.At(x, y))) << x << "," << y;
                ASSERT_EQ(f.DepthAt(x, y), 1.0f) << x << "," << y;
            }
        }
    }
    EXPECT_GT(inside, 1000);
    EXPECT_EQ(stock->pExt->nChgMinX, -1); // a successful draw resets the changed cells
    slEndDraw(view, 0);
}

// Camera angles of a view from the front left above; the stock's Z axis stays upright in the window.
constexpr double kObliqueX = -60, kObliqueZ = -35;

TEST_F(StockView, ObliqueViewShowsTopAndSideFacesAtTheirProjectedDepths) {
    Camera(kObliqueX, 0, kObliqueZ);
    Begin();
    ASSERT_EQ(slShowBass_OLD(kBassDrawPlain, stock, view, 0, nullptr), 0);
    const Frame f = Read();
    struct Sample {
        qxpos world;
        qxpos normal;
        int axis; // the face's plane: coordinate axis and value
        double at;
    };
    const Sample samples[] = {
        {{50, 50, 50}, {0, 0, 1}, 2, 50}, {{20, 70, 50}, {0, 0, 1}, 2, 50}, {{80, 30, 50}, {0, 0, 1}, 2, 50},
        {{50, 0, 25}, {0, -1, 0}, 1, 0},  {{30, 0, 10}, {0, -1, 0}, 1, 0},
    };
    for (const Sample& s : samples) {
        const qxpos w = Project(s.world);
        const int x = static_cast<int>(w.x), y = static_cast<int>(w.y);
        ASSERT_TRUE(x >= 0 && x < kWidth && y >= 0 && y < kHeight);
        EXPECT_TRUE(SameColour(f.At(x, y), Lit(stockview::kBlockColour, s.normal), 4))
            << s.world.x << "," << s.world.y << "," << s.world.z << " got " << int(f.At(x, y)[0]) << " "
            << int(f.At(x, y)[1]) << " " << int(f.At(x, y)[2]);
        // The depth of the face point seen through the pixel's centre; the renderer steps depth per
        // whole row from a cell's centre, so it may lie up to a row's depth step away.
        const double expected = stockview::PlaneDepth(x + 0.5, y + 0.5, s.axis, s.at);
        const double perRow = std::fabs(stockview::PlaneDepth(x + 0.5, y + 1.5, s.axis, s.at) - expected);
        EXPECT_NEAR(f.DepthAt(x, y), expected, 1.5 * perRow + DepthTolerance(view)) << s.world.x << "," << s.world.z;
    }
    // Pixels beyond the window box of the block's eight corners keep the background.
    double lo[2] = {1e9, 1e9}, hi[2] = {-1e9, -1e9};
    for (int c = 0; c < 8; ++c) {
        const qxpos w = Project({(c & 1) ? 100.0 : 0.0, (c & 2) ? 100.0 : 0.0, (c & 4) ? 50.0 : 0.0});
        lo[0] = std::fmin(lo[0], w.x), lo[1] = std::fmin(lo[1], w.y);
        hi[0] = std::fmax(hi[0], w.x), hi[1] = std::fmax(hi[1], w.y);
    }
    int outside = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (x + 1 > lo[0] - 1.5 && x < hi[0] + 1.5 && y + 1 > lo[1] - 1.5 && y < hi[1] + 1.5) continue;
            ++outside;
            ASSERT_TRUE(Background(f.At(x, y))) << x << "," << y;
            ASSERT_EQ(f.DepthAt(x, y), 1.0f) << x << "," << y;
        }
    }
    EXPECT_GT(outside, 500);
    slEndDraw(view, 0);
}

TEST_F(StockView, CutPocketShowsItsFloorInTheCutColour) {
    stocktest::FacetsPtr tool = stockview::CutterBox({30, 30, 30}, {70, 70, 70});
    ASSERT_GT(slSubtBass(stock, tool, nullptr), 0);
    Camera(0, 0, 0);
    Begin();
    ASSERT_EQ(slShowBass_OLD(kBassDrawPlain, stock, view, 0, nullptr), 0);
    const Frame f = Read();
    const uint32_t floor = Lit(7, {0, 0, 1}), top = Lit(stockview::kBlockColour, {0, 0, 1});
    ASSERT_NE(floor, top);
    for (double p : {35.0, 50.0, 65.0}) {
        for (double q : {35.0, 50.0, 65.0}) {
            const int x = static_cast<int>(TopWinX(view, p)), y = static_cast<int>(TopWinY(view, q));
            EXPECT_TRUE(SameColour(f.At(x, y), floor)) << p << "," << q;
            EXPECT_NEAR(f.DepthAt(x, y), TopDepth(view, 30), DepthTolerance(view)) << p << "," << q;
        }
    }
    // Around the pocket the top face stays.
    for (double p : {10.0, 90.0}) {
        const int x = static_cast<int>(TopWinX(view, p)), y = static_cast<int>(TopWinY(view, 50));
        EXPECT_TRUE(SameColour(f.At(x, y), top)) << p;
        EXPECT_NEAR(f.DepthAt(x, y), TopDepth(view, 50), DepthTolerance(view)) << p;
    }
    slEndDraw(view, 0);
}

TEST_F(StockView, ZSectionShowsTheCapAtThePlaneAndHidesWhatLiesBeyond) {
    constexpr int kSectionColour = 5;
    struct Case {
        long side;
        double shownZ; // the surface the top view then sees
        int colour;
    };
    // Side 0 keeps the part below the plane (capped in the section colour), side 1 the part above it.
    for (const Case& c : {Case{0, 20, kSectionColour}, Case{1, 50, stockview::kBlockColour}}) {
        slSetBassViewSec(stock, 1, 603, qxpos{0, 0, 20}, c.side, kSectionColour);
        Camera(0, 0, 0);
        Begin();
        ASSERT_EQ(slShowBass_OLD(kBassDrawPlain, stock, view, 0, nullptr), 0);
        const Frame f = Read();
        const int x = static_cast<int>(TopWinX(view, 50)), y = static_cast<int>(TopWinY(view, 40));
        EXPECT_TRUE(SameColour(f.At(x, y), Lit(c.colour, {0, 0, 1}))) << c.side;
        EXPECT_NEAR(f.DepthAt(x, y), TopDepth(view, c.shownZ), DepthTolerance(view)) << c.side;
        slEndDraw(view, 0);
    }
    // A section at y = 40 keeping y > 40, seen from the front: the material before the plane is gone and
    // the cut face on the plane shows in the section colour, facing the viewer.
    slSetBassViewSec(stock, 1, 602, qxpos{0, 40, 0}, 1, kSectionColour);
    Camera(kObliqueX, 0, kObliqueZ);
    Begin();
    ASSERT_EQ(slShowBass_OLD(kBassDrawPlain, stock, view, 0, nullptr), 0);
    const Frame f = Read();
    const qxpos gone = Project({50, 20, 50}); // top face before the plane
    const int gx = int(gone.x), gy = int(gone.y);
    EXPECT_GT(f.DepthAt(gx, gy), stockview::PlaneDepth(gx + 0.5, gy + 0.5, 2, 50) + 10 * DepthTolerance(view));
    const qxpos kept = Project({50, 80, 50});
    EXPECT_TRUE(SameColour(f.At(int(kept.x), int(kept.y)), Lit(stockview::kBlockColour, {0, 0, 1}), 4));
    const qxpos cap = Project({50, 40, 25});
    const int cx = int(cap.x), cy = int(cap.y);
    EXPECT_TRUE(SameColour(f.At(cx, cy), Lit(kSectionColour, {0, -1, 0}), 4));
    const double capDepth = stockview::PlaneDepth(cx + 0.5, cy + 0.5, 1, 40);
    EXPECT_NEAR(f.DepthAt(cx, cy), capDepth, 1.5 * std::fabs(stockview::PlaneDepth(cx + 0.5, cy + 1.5, 1, 40) - capDepth) +
                                                  4 * DepthTolerance(view));
    slEndDraw(view, 0);
}

void Triangle(double z, float r, float g, float b) {
    glDisable(GL_LIGHTING);
    glColor3f(r, g, b);
    glBegin(GL_TRIANGLES);
    glVertex3d(20, 20, z);
    glVertex3d(80, 20, z);
    glVertex3d(50, 80, z);
    glEnd();
}

TEST_F(StockView, CompositedStockHidesGeometryBehindItAndNotInFront) {
    Camera(0, 0, 0);
    Begin();
    Triangle(20, 1, 0, 0);   // inside the block, below its top face
    Triangle(55, 0, 1, 0);   // above the top face: in front of the stock
    ASSERT_EQ(slShowBass_OLD(kBassDrawPlain, stock, view, 0, nullptr), 0);
    const Frame f = Read();
    const int x = static_cast<int>(TopWinX(view, 50)), y = static_cast<int>(TopWinY(view, 40));
    const uint8_t* p = f.At(x, y);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[1], 255); // the triangle in front wins
    EXPECT_EQ(p[2], 0);
    // Away from the triangles the stock shows.
    const int sx = static_cast<int>(TopWinX(view, 90)), sy = static_cast<int>(TopWinY(view, 90));
    EXPECT_TRUE(SameColour(f.At(sx, sy), Lit(stockview::kBlockColour, {0, 0, 1})));
    slEndDraw(view, 0);
}

TEST_F(StockView, GeometryBehindTheStockStaysHidden) {
    Camera(0, 0, 0);
    Begin();
    Triangle(20, 1, 0, 0);
    ASSERT_EQ(slShowBass_OLD(kBassDrawPlain, stock, view, 0, nullptr), 0);
    Triangle(30, 1, 0, 1); // drawn after the stock, still behind its top face
    const Frame f = Read();
    const int x = static_cast<int>(TopWinX(view, 50)), y = static_cast<int>(TopWinY(view, 40));
    EXPECT_TRUE(SameColour(f.At(x, y), Lit(stockview::kBlockColour, {0, 0, 1})));
    EXPECT_NEAR(f.DepthAt(x, y), TopDepth(view, 50), DepthTolerance(view));
    slEndDraw(view, 0);
}

// In a steep view a row of the image climbs several units up a cell's vertical side; the top face must still
// lie at its plane, or geometry just below the surface (a tool dipping into the stock) shows through it.
TEST_F(StockView, SteepViewKeepsTheTopFaceAtItsPlaneAndHidesWhatLiesJustBelow) {
    Camera(-10, 0, -20);
    Begin();
    Triangle(48, 1, 0, 0); // two units below the top face
    ASSERT_EQ(slShowBass_OLD(kBassDrawPlain, stock, view, 0, nullptr), 0);
    EXPECT_EQ(view->stockDrawMode, 1);
    const Frame f = Read();
    // The vertical's depth step per row is many times the top face's: the view is steep.
    const qxpos low = Project({50, 50, 0}), high = Project({50, 50, 50});
    const double verticalPerRow = std::fabs(high.z - low.z) / std::fabs(high.y - low.y);
    const uint32_t top = Lit(stockview::kBlockColour, {0, 0, 1});
    for (qxpos p : {qxpos{50, 40, 50}, qxpos{35, 28, 50}, qxpos{65, 30, 50}, qxpos{50, 65, 50}, qxpos{42, 50, 50}}) {
        const qxpos w = Project(p);
        const int x = static_cast<int>(w.x), y = static_cast<int>(w.y);
        ASSERT_TRUE(x >= 0 && x < view->width && y >= 0 && y < view->height);
        const double expected = stockview::PlaneDepth(x + 0.5, y + 0.5, 2, 50);
        const double perRow = std::fabs(stockview::PlaneDepth(x + 0.5, y + 1.5, 2, 50) - expected);
        ASSERT_GT(verticalPerRow, 10 * perRow);
        EXPECT_TRUE(SameColour(f.At(x, y), top)) << p.x << "," << p.y << " got " << int(f.At(x, y)[0]) << " "
                                                 << int(f.At(x, y)[1]) << " " << int(f.At(x, y)[2]);
        EXPECT_NEAR(f.DepthAt(x, y), expected, perRow + DepthTolerance(view)) << p.x << "," << p.y;
    }
    slEndDraw(view, 0);
}

TEST_F(StockView, OneAndEightWorkersGiveTheSameImage) {
    stocktest::FacetsPtr tool = stockview::CutterBox({10, 20, 35}, {60, 45, 70});
    ASSERT_GT(slSubtBass(stock, tool, nullptr), 0);
    Frame frames[2];
    const long workers[2] = {1, 8};
    for (int i = 0; i < 2; ++i) {
        slBassThreadPoolInit(workers[i]);
        Camera(kObliqueX, 0, kObliqueZ);
        Begin();
        ASSERT_EQ(slShowBass_OLD(kBassDrawPlain, stock, view, 0, nullptr), 0);
        frames[i] = Read();
        slEndDraw(view, 0);
    }
    EXPECT_EQ(frames[0].rgba, frames[1].rgba);
    EXPECT_EQ(frames[0].depth, frames[1].depth);
    int stockPixels = 0;
    for (std::size_t i = 0; i < frames[0].depth.size(); ++i)
        stockPixels += frames[0].depth[i] < 1.0f;
    EXPECT_GT(stockPixels, 1000);
}

TEST_F(StockView, BadArgumentsDrawNothing) {
    Camera(0, 0, 0);
    Begin();
    EXPECT_EQ(slShowBass_OLD(kBassDrawPlain, stock, nullptr, 0, nullptr), -1);
    EXPECT_EQ(slShowBass_OLD(kBassDrawPlain, stock, view, 8, nullptr), -1);
    EXPECT_EQ(slShowBass_OLD(kBassDrawPlain, stock, view, 9, nullptr), -1);
    EXPECT_EQ(slShowBass_OLD(kBassDrawPlain, stock, view, -1, nullptr), -1);
    // A comparison buffer on a view without comparison images.
    BassMdlcmpView compare{};
    compare.stock = stock;
    EXPECT_EQ(slShowBass_OLD(kBassDrawPlain | kBassDrawCompare1, stock, view, 0, &compare), -1);
    // A slot record with a missing image.
    SLviewbuf* real = view->stockBuf[0];
    SLviewbuf broken = *real;
    broken.pixelBuf2 = nullptr;
    view->stockBuf[0] = &broken;
    EXPECT_EQ(slShowBass_OLD(kBassDrawPlain, stock, view, 0, nullptr), -1);
    view->stockBuf[0] = real;
    const Frame f = Read();
    for (float d : f.depth)
        ASSERT_EQ(d, 1.0f);
    // A stock entirely outside the view.
    slPositionBass(stock, qxpos{1000, 0, 0});
    EXPECT_EQ(slShowBass_OLD(kBassDrawPlain, stock, view, 0, nullptr), -1);
    slEndDraw(view, 0);
}

TEST_F(StockView, SlotWithoutImagesUsesTheImagesDrawnLast) {
    Camera(0, 0, 0);
    Begin();
    ASSERT_EQ(slShowBass_OLD(kBassDrawPlain, stock, view, 0, nullptr), 0);
    ASSERT_EQ(view->stockBuf[5], nullptr);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    EXPECT_EQ(slShowBass_OLD(kBassDrawPlain, stock, view, 5, nullptr), 0);
    const Frame f = Read();
    const int x = static_cast<int>(TopWinX(view, 50)), y = static_cast<int>(TopWinY(view, 50));
    EXPECT_NEAR(f.DepthAt(x, y), TopDepth(view, 50), DepthTolerance(view));
    slEndDraw(view, 0);
}

// The images remembered from the slot drawn last are that view's slot: once the view's images are
// rebuilt they are the new ones, once they are freed there are none, and another view never draws
// into them (they are sized for the view they belong to).
TEST_F(StockView, ImagesDrawnLastAreTheLiveImagesOfTheSameView) {
    Camera(0, 0, 0);
    const int x = static_cast<int>(TopWinX(view, 50)), y = static_cast<int>(TopWinY(view, 50));
    struct Case {
        const char* name;
        void (*change)(SLview* view, SLview* other);
        bool drawsInOther;
        long slot;
        long result;
    } cases[] = {
        {"images rebuilt", [](SLview* v, SLview*) { ASSERT_EQ(slBuildBassViewBuf(v, 1), 0); }, false, 5, 0},
        {"images freed", [](SLview* v, SLview*) { slDestroyBassViewBuf(v); }, false, 0, -1},
        {"another view", [](SLview*, SLview*) {}, true, 5, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SLview* other = slCreateView();
        ASSERT_EQ(slBuildView(other, surface, ""), 0);
        Begin();
        ASSERT_EQ(slShowBass_OLD(kBassDrawPlain, stock, view, 0, nullptr), 0);
        c.change(view, other);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        EXPECT_EQ(slShowBass_OLD(kBassDrawPlain, stock, c.drawsInOther ? other : view, c.slot, nullptr), c.result);
        const Frame f = Read();
        if (c.result == 0)
            EXPECT_NEAR(f.DepthAt(x, y), TopDepth(view, 50), DepthTolerance(view));
        else
            EXPECT_EQ(f.DepthAt(x, y), 1.0f);
        slEndDraw(view, 0);
        slDestroyView(other);
    }
}

TEST_F(StockView, ShowBassExDrawsTheStockMovedAndRestoresItsPlacement) {
    Camera(0, 0, 0);
    Begin();
    const SLbass before = *stock;
    const qxpos shift{-40, 0, 0};
    ASSERT_EQ(slShowBassEx(kBassDrawPlain, stock, view, 0, &shift, nullptr), 0);
    EXPECT_EQ(std::memcmp(&before, stock, sizeof(SLbass)), 0);
    const Frame f = Read();
    // The block now spans x -40 .. 60: x = -20 is covered, x = 80 is not.
    const int y = static_cast<int>(TopWinY(view, 50));
    EXPECT_LT(f.DepthAt(static_cast<int>(TopWinX(view, -20)), y), 1.0f);
    EXPECT_EQ(f.DepthAt(static_cast<int>(TopWinX(view, 80)), y), 1.0f);
    EXPECT_EQ(slShowBassEx(kBassDrawPlain, nullptr, view, 0, &shift, nullptr), -1);
    slEndDraw(view, 0);
}

TEST_F(StockView, PointCompositionMatchesTheStencilComposition) {
    Camera(kObliqueX, 0, kObliqueZ);
    Frame frames[2];
    for (int i = 0; i < 2; ++i) {
        view->stencilStock = static_cast<uint8_t>(i == 0 ? 1 : 0);
        Begin();
        ASSERT_EQ(slShowBass_OLD(kBassDrawPlain, stock, view, 0, nullptr), 0);
        frames[i] = Read();
        slEndDraw(view, 0);
    }
    int differ = 0, covered = 0;
    for (std::size_t i = 0; i < frames[0].depth.size(); ++i) {
        covered += frames[0].depth[i] < 1.0f;
        differ += std::fabs(frames[0].depth[i] - frames[1].depth[i]) > 1e-4f;
    }
    EXPECT_GT(covered, 1000);
    EXPECT_LT(differ, covered / 50); // edge pixels may round apart
}

} // namespace

namespace {

// A placement that has lost its numbers (a turning matrix or a position that is not a number) draws
// nothing and leaves the stock's placement as it was; a stock whose rotation angle is not a number is
// refused.
TEST_F(StockView, PlacementWithoutFiniteNumbersDrawsNothing) {
    const double nan = std::nan("");
    const double inf = HUGE_VAL;
    tagSLm4x4s allNan{};
    for (auto& row : allNan.m)
        for (double& v : row)
            v = nan;
    tagSLm4x4s oneNan{};
    tagSLm4x4s oneInf{};
    for (int i = 0; i < 4; ++i)
        oneNan.m[i][i] = oneInf.m[i][i] = 1.0;
    oneNan.m[0][1] = nan;
    oneInf.m[1][0] = inf;
    const qxpos nanPosition{0, nan, 0};
    struct Case {
        const char* name;
        const tagSLm4x4s* matrix;
        const qxpos* position;
    };
    const Case cases[] = {
        {"matrix of NaN", &allNan, nullptr},
        {"one NaN in the matrix", &oneNan, nullptr},
        {"infinity in the matrix", &oneInf, nullptr},
        {"NaN position", nullptr, &nanPosition},
    };
    Camera(kObliqueX, 0, kObliqueZ);
    Begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const SLbass before = *stock;
        EXPECT_EQ(slShowBassEx(kBassDrawPlain, stock, view, 0, c.position, c.matrix), 0);
        EXPECT_EQ(std::memcmp(&before, stock, sizeof(SLbass)), 0);
        const Frame f = Read();
        for (float d : f.depth)
            ASSERT_EQ(d, 1.0f);
    }
    stock->dRotC = nan;
    EXPECT_EQ(slShowBass_OLD(kBassDrawPlain, stock, view, 0, nullptr), -1);
    const Frame f = Read();
    for (float d : f.depth)
        ASSERT_EQ(d, 1.0f);
    slEndDraw(view, 0);
}

} // namespace

namespace {

// X and Y sections at 40, keeping either side, each seen from a side where the cut face turns to the
// viewer: the top before the plane is gone, the top kept shows, and the cut face shows at the plane in
// the section colour with its normal out of the kept material.
TEST_F(StockView, XAndYSectionsShowTheCutFaceOfTheKeptSide) {
    constexpr int kSectionColour = 5;
    struct Case {
        long axisCode;
        int axis; // 0 X, 1 Y
        long side;
        double angleZ;
    };
    const Case cases[] = {
        {601, 0, 0, -145}, {601, 0, 1, 35}, {602, 1, 0, 145}, {602, 1, 1, kObliqueZ}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.axisCode << " side " << c.side);
        qxpos at{0, 0, 0};
        (c.axis == 0 ? at.x : at.y) = 40;
        slSetBassViewSec(stock, 1, c.axisCode, at, c.side, kSectionColour);
        Camera(kObliqueX, 0, c.angleZ);
        Begin();
        ASSERT_EQ(slShowBass_OLD(kBassDrawPlain, stock, view, 0, nullptr), 0);
        const Frame f = Read();
        // Side 0 keeps the material below the plane's coordinate, side 1 above it.
        const double keptU = c.side == 0 ? 20 : 70, goneU = c.side == 0 ? 70 : 20;
        auto point = [&](double u, double z) { return c.axis == 0 ? qxpos{u, 50, z} : qxpos{50, u, z}; };
        qxpos outward{0, 0, 0};
        (c.axis == 0 ? outward.x : outward.y) = c.side == 0 ? 1 : -1;
        // The face must turn to the viewer for the case to mean anything.
        ASSERT_LT(Project(point(40 + outward.x + outward.y, 25)).z, Project(point(40, 25)).z);
        const qxpos gone = Project(point(goneU, 50));
        const int gx = int(gone.x), gy = int(gone.y);
        const double goneTop = stockview::PlaneDepth(gx + 0.5, gy + 0.5, 2, 50);
        EXPECT_GT(f.DepthAt(gx, gy), goneTop + 10 * DepthTolerance(view));
        const qxpos kept = Project(point(keptU, 50));
        EXPECT_TRUE(SameColour(f.At(int(kept.x), int(kept.y)), Lit(stockview::kBlockColour, {0, 0, 1}), 4));
        const qxpos cap = Project(point(40, 25));
        const int cx = int(cap.x), cy = int(cap.y);
        EXPECT_TRUE(SameColour(f.At(cx, cy), Lit(kSectionColour, outward), 4));
        const double capDepth = stockview::PlaneDepth(cx + 0.5, cy + 0.5, c.axis, 40);
        const double rowStep = std::fabs(stockview::PlaneDepth(cx + 0.5, cy + 1.5, c.axis, 40) - capDepth);
        EXPECT_NEAR(f.DepthAt(cx, cy), capDepth, 1.5 * rowStep + 4 * DepthTolerance(view));
        slEndDraw(view, 0);
    }
}

} // namespace

namespace {

// Cut faces take the colour of the tool that cut them: a pocket in the middle and a slot out through
// the stock's border, cut by tools of two colours and seen obliquely, show their floors and the walls
// that face the viewer in their own tool's colour, lit by the face's normal, at the face's depth.
TEST_F(StockView, CutFacesShowTheColourOfTheToolThatCutThem) {
    constexpr int kPocketColour = 7, kSlotColour = 9;
    auto cutter = [](qxpos lo, qxpos hi, int colour) {
        stocktest::FacetsPtr box = stockview::CutterBox(lo, hi);
        for (int32_t i = 0; i < box->triCount; ++i)
            box->colors[i] = static_cast<uint8_t>(colour);
        return box;
    };
    stocktest::FacetsPtr pocket = cutter({20, 30, 30}, {40, 60, 60}, kPocketColour);
    stocktest::FacetsPtr slot = cutter({80, 20, 30}, {105, 40, 60}, kSlotColour);
    ASSERT_GT(slSubtBass(stock, pocket, nullptr), 0);
    ASSERT_GT(slSubtBass(stock, slot, nullptr), 0);
    // Steep enough for the floors to show between the pocket's and the slot's rims.
    Camera(-30, 0, kObliqueZ);
    Begin();
    ASSERT_EQ(slShowBass_OLD(kBassDrawPlain, stock, view, 0, nullptr), 0);
    const Frame f = Read();
    struct Sample {
        qxpos world;
        qxpos normal;
        int colour;
        int axis; // the face's plane
        double at;
    };
    const Sample samples[] = {
        {{30, 45, 30}, {0, 0, 1}, kPocketColour, 2, 30},  // pocket floor
        {{30, 60, 40}, {0, -1, 0}, kPocketColour, 1, 60}, // its walls facing the viewer
        {{20, 45, 40}, {1, 0, 0}, kPocketColour, 0, 20},
        {{88, 35, 30}, {0, 0, 1}, kSlotColour, 2, 30},    // slot floor
        {{97, 32, 30}, {0, 0, 1}, kSlotColour, 2, 30},    // ... in the border cells
        {{90, 40, 40}, {0, -1, 0}, kSlotColour, 1, 40},   // its walls facing the viewer
        {{80, 30, 40}, {1, 0, 0}, kSlotColour, 0, 80},
        {{60, 50, 50}, {0, 0, 1}, stockview::kBlockColour, 2, 50}, // uncut top between them
    };
    ASSERT_NE(Lit(kPocketColour, {0, 0, 1}), Lit(kSlotColour, {0, 0, 1}));
    ASSERT_NE(Lit(kPocketColour, {0, 0, 1}), Lit(stockview::kBlockColour, {0, 0, 1}));
    ASSERT_NE(Lit(kSlotColour, {0, -1, 0}), Lit(kSlotColour, {0, 0, 1}));
    for (const Sample& s : samples) {
        SCOPED_TRACE(::testing::Message() << s.world.x << "," << s.world.y << "," << s.world.z);
        const qxpos w = Project(s.world);
        const int x = int(w.x), y = int(w.y);
        ASSERT_TRUE(x >= 0 && x < kWidth && y >= 0 && y < kHeight);
        const uint8_t* p = f.At(x, y);
        EXPECT_TRUE(SameColour(p, Lit(s.colour, s.normal), 4))
            << int(p[0]) << " " << int(p[1]) << " " << int(p[2]);
        const double d = stockview::PlaneDepth(x + 0.5, y + 0.5, s.axis, s.at);
        const double rowStep = std::fabs(stockview::PlaneDepth(x + 0.5, y + 1.5, s.axis, s.at) - d);
        // Columns are drawn as upright bands, so a face may also lie a row of an upright plane away.
        const double up = stockview::PlaneDepth(x + 0.5, y + 0.5, 1, s.world.y);
        const double uprightStep = std::fabs(stockview::PlaneDepth(x + 0.5, y + 1.5, 1, s.world.y) - up);
        EXPECT_NEAR(f.DepthAt(x, y), d, 1.5 * (rowStep + uprightStep) + 4 * DepthTolerance(view));
    }
    slEndDraw(view, 0);
}

} // namespace
