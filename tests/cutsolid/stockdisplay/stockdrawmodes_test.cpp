// Drawing modes of the stock display: a view whose stock axis is tilted in the window (rendered turned
// and turned back), the incremental redraw, picking and the transparent fill.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include <unistd.h>

#include "cutsolid/stock/stockfixtures.h"
#include "stockviewfixture.h"

namespace {

using stockview::Frame;
using stockview::kHeight;
using stockview::kWidth;
using stockview::StockView;

TEST_F(StockView, TiltedStockAxisIsRenderedTurnedAndTurnedBack) {
    view->rotationOrder = '2';
    Camera(-60, 25, -35);
    Begin();
    // The stock's Z axis leans in the window.
    const qxpos base = Project({0, 0, 0}), up = Project({0, 0, 50});
    ASSERT_GT(std::fabs(up.x - base.x), 3.0);
    ASSERT_EQ(slShowBass_OLD(kBassDrawPlain, stock, view, 0, nullptr), 0);
    const Frame f = Read();
    // The large images took the turned render.
    const auto* turned = reinterpret_cast<const float*>(view->stockBuf[0]->squareBuf2);
    int rendered = 0;
    for (int i = 0; i < view->diagonal * view->diagonal; ++i)
        rendered += turned[i] > 0.0f && turned[i] < 1.0f;
    EXPECT_GT(rendered, 500);
    for (qxpos p : {qxpos{50, 50, 50}, qxpos{30, 65, 50}, qxpos{70, 35, 50}}) {
        const qxpos w = Project(p);
        const int x = int(w.x), y = int(w.y);
        ASSERT_TRUE(x > 0 && x < kWidth && y > 0 && y < kHeight);
        EXPECT_TRUE(SameColour(f.At(x, y), Lit(stockview::kBlockColour, {0, 0, 1}), 4)) << p.x << "," << p.y;
        // Nearest-pixel turning back moves a pixel by up to one pixel in x and y.
        const double d = stockview::PlaneDepth(x + 0.5, y + 0.5, 2, 50);
        const double slope = std::fabs(stockview::PlaneDepth(x + 0.5, y + 1.5, 2, 50) - d) +
                             std::fabs(stockview::PlaneDepth(x + 1.5, y + 0.5, 2, 50) - d);
        EXPECT_NEAR(f.DepthAt(x, y), d, 2.5 * slope + 1e-4) << p.x << "," << p.y;
    }
    // Pixels beyond the window box of the block's corners keep the background depth.
    double lo[2] = {1e9, 1e9}, hi[2] = {-1e9, -1e9};
    for (int c = 0; c < 8; ++c) {
        const qxpos w = Project({(c & 1) ? 100.0 : 0.0, (c & 2) ? 100.0 : 0.0, (c & 4) ? 50.0 : 0.0});
        lo[0] = std::fmin(lo[0], w.x), lo[1] = std::fmin(lo[1], w.y);
        hi[0] = std::fmax(hi[0], w.x), hi[1] = std::fmax(hi[1], w.y);
    }
    int outside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (x + 1 < lo[0] - 2 || x > hi[0] + 2 || y + 1 < lo[1] - 2 || y > hi[1] + 2) {
                ++outside;
                ASSERT_EQ(f.DepthAt(x, y), 1.0f) << x << "," << y;
            }
    EXPECT_GT(outside, 100);
    slEndDraw(view, 0);
}

TEST_F(StockView, IncrementalRedrawRendersOnlyTheColumnsOverChangedCells) {
    Camera(0, 0, 0);
    Begin();
    ASSERT_EQ(slShowBass_OLD(kBassDrawPlain, stock, view, 0, nullptr), 0);
    // Two pockets; the changed cells are then narrowed to the first one only.
    stocktest::FacetsPtr first = stockview::CutterBox({10, 40, 30}, {30, 60, 60});
    stocktest::FacetsPtr second = stockview::CutterBox({70, 40, 30}, {90, 60, 60});
    ASSERT_GT(slSubtBass(stock, first, nullptr), 0);
    ASSERT_GT(slSubtBass(stock, second, nullptr), 0);
    SLbassExt* e = stock->pExt;
    const double cells = e->dInvTileSize;
    e->nChgMinX = static_cast<int32_t>((10 - stock->BassOriginInWorld.x) * cells);
    e->nChgMaxX = static_cast<int32_t>((30 - stock->BassOriginInWorld.x) * cells);
    e->nChgMinY = static_cast<int32_t>((40 - stock->BassOriginInWorld.y) * cells);
    e->nChgMaxY = static_cast<int32_t>((60 - stock->BassOriginInWorld.y) * cells);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ASSERT_EQ(slShowBass_OLD(kBassDrawIncremental | 0x8, stock, view, 0, nullptr), 0);
    EXPECT_EQ(e->nChgMinX, -1);
    const Frame f = Read();
    const qxpos inFirst = Project({20, 50, 30}), inSecond = Project({80, 50, 30});
    EXPECT_NEAR(f.DepthAt(int(inFirst.x), int(inFirst.y)), inFirst.z, 1e-3);
    // The second pocket lies outside the redrawn columns: the previous image shows the top face.
    const qxpos topSecond = Project({80, 50, 50});
    EXPECT_NEAR(f.DepthAt(int(inSecond.x), int(inSecond.y)), topSecond.z, 1e-3);
    slEndDraw(view, 0);
}

TEST_F(StockView, PickReportsTheCellUnderThePointAndDrawsNothing) {
    Camera(0, 0, 0);
    Begin();
    ASSERT_EQ(slShowBass_OLD(kBassDrawPlain, stock, view, 0, nullptr), 0);
    EXPECT_EQ(view->stockDrawMode, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const qxpos at = Project({40, 60, 50});
    view->pickPoint[0] = int(at.x);
    view->pickPoint[1] = int(at.y);
    SLbassExt* e = stock->pExt;
    ASSERT_EQ(slShowBass_OLD(kBassDrawPick | 0x1, stock, view, 0, nullptr), 0);
    ASSERT_EQ(e->bPickHit, 1);
    // The plan view maps image rows and columns to cells to within a pixel.
    const double cells = e->dInvTileSize, perPixel = cells * view->boxWidth / view->width;
    EXPECT_NEAR(e->nPickTileX, (40 - stock->BassOriginInWorld.x) * cells, 1.5 * perPixel + 1);
    EXPECT_NEAR(e->nPickTileY, (60 - stock->BassOriginInWorld.y) * cells, 1.5 * perPixel + 1);
    EXPECT_NEAR(e->nPickLevel * e->dZStep + stock->BassOriginInWorld.z, 50.0, 0.01);
    const Frame f = Read();
    for (float d : f.depth)
        ASSERT_EQ(d, 1.0f);
    // A pick beside the stock meets nothing.
    const qxpos beside = Project({-8, 50, 50});
    view->pickPoint[0] = int(beside.x);
    view->pickPoint[1] = int(beside.y);
    ASSERT_EQ(slShowBass_OLD(kBassDrawPick | 0x1, stock, view, 0, nullptr), 0);
    EXPECT_EQ(e->bPickHit, 0);
    slEndDraw(view, 0);
}

// The self-contained pick: a click on the top face reports its tile, level and point in the two
// texts; a click beside the block answers -510 and leaves the texts as they were.
TEST_F(StockView, PickProcessReportsThePointUnderTheCursor) {
    Camera(0, 0, 0);
    Begin();
    // A pick reads the view as last drawn.
    ASSERT_EQ(slShowBass_OLD(kBassDrawPlain, stock, view, 0, nullptr), 0);
    const qxpos at = Project({40, 60, 50});
    view->pickPoint[0] = int(at.x);
    view->pickPoint[1] = int(at.y);
    wchar_t text1[128] = L"old", text2[128] = L"old";
    int tileX = -1, tileY = -1;
    ASSERT_EQ(slBassPickProcess(view, stock, text1, 128, text2, 128, &tileX, &tileY, 0x1), 0);
    SLbassExt* e = stock->pExt;
    EXPECT_EQ(tileX, e->nPickTileX);
    EXPECT_EQ(tileY, e->nPickTileY);
    EXPECT_EQ(view->pickPoint[0], int(at.x)) << "the stored cursor is kept";
    wchar_t want1[128];
    std::swprintf(want1, 128, L"X_TileNo %4d:\tY_TileNo %4d:\tGetZ %10d:\r\n\t", tileX, tileY, e->nPickLevel);
    EXPECT_STREQ(text1, want1);
    qxpos point{}, normal{};
    ASSERT_EQ(slBassPickGetCoord(stock, &point, &normal), 0);
    EXPECT_NEAR(point.z, 50.0, 0.01);
    EXPECT_NEAR(normal.z, 1.0, 1e-9);
    wchar_t want2[128];
    std::swprintf(want2, 128, L"X: %10.4lf    Y: %10.4lf    Z: %10.4lf \r\n Result: 0\r\n", point.x, point.y, point.z);
    EXPECT_STREQ(text2, want2);
    // The picked cell's corner lies within a pixel and a tile of the clicked point.
    const double near = 1.5 * view->boxWidth / view->width + 2 * stock->dTileSize;
    EXPECT_NEAR(point.x, 40, near);
    EXPECT_NEAR(point.y, 60, near);

    const qxpos beside = Project({-8, 50, 50});
    view->pickPoint[0] = int(beside.x);
    view->pickPoint[1] = int(beside.y);
    wchar_t keep1[128] = L"keep", keep2[128] = L"keep";
    EXPECT_EQ(slBassPickProcess(view, stock, keep1, 128, keep2, 128, &tileX, &tileY, 0x1), -510);
    EXPECT_STREQ(keep1, L"keep");
    EXPECT_STREQ(keep2, L"keep");
    slEndDraw(view, 0);
}

// A point too far out for the fixed-size point text (a stock whose machine matrix takes it far away)
// is cut to the caller's size, not left unterminated and read past its end.
TEST_F(StockView, PickPointTextTooLongIsCutToFit) {
    Camera(0, 0, 0);
    Begin();
    ASSERT_EQ(slShowBass_OLD(kBassDrawPlain, stock, view, 0, nullptr), 0);
    const qxpos at = Project({40, 60, 50});
    view->pickPoint[0] = int(at.x);
    view->pickPoint[1] = int(at.y);
    // The display draws an unturned stock at its world origin; only the reported point moves.
    stock->mMc.m[3][0] = 1e150;
    wchar_t text1[128] = L"old";
    std::vector<wchar_t> text2(400, L'?');
    int tileX = -1, tileY = -1;
    ASSERT_EQ(slBassPickProcess(view, stock, text1, 128, text2.data(), text2.size(), &tileX, &tileY, 0x1), 0);
    const size_t len = std::wcslen(text2.data());
    EXPECT_GT(len, 100u);
    EXPECT_LT(len, 160u);
    EXPECT_EQ(std::wstring(text2.data(), 3), L"X: ");
    slEndDraw(view, 0);
}

TEST_F(StockView, TransparentFillCarriesAlpha180) {
    Camera(0, 0, 0);
    Begin();
    for (long flags : {kBassDrawPlain, kBassDrawPlain | kBassDrawAlpha}) {
        ASSERT_EQ(slShowBass_OLD(flags, stock, view, 0, nullptr), 0);
        const auto* rgba = reinterpret_cast<const uint8_t*>(view->stockBuf[0]->pixelBuf1);
        EXPECT_EQ(rgba[3], (flags & kBassDrawAlpha) ? 180 : 255);
    }
    slEndDraw(view, 0);
}

} // namespace

namespace {

double TopX(const SLview* v, double x) {
    return (x - v->rotateCentre[0] - v->boxLeft) / v->boxWidth * v->width;
}
double TopY(const SLview* v, double y) {
    return (y - v->rotateCentre[1] - v->boxBottom) / v->boxHeight * v->height;
}

TEST_F(StockView, TurnedStockIsDrawnTurnedAndRestored) {
    slSetViewAngle(view, 0, 0, 0);
    slSetViewRange(view, 130, 150, 60, -70, -10, -10);
    Begin();
    // A quarter of a right angle and more about Z through the world origin: (x, y) -> (x c - y s, x s + y c).
    const double a = std::numbers::pi / 6, c = std::cos(a), s = std::sin(a);
    tagSLm4x4s turn{};
    turn.m[0][0] = c, turn.m[0][1] = s;
    turn.m[1][0] = -s, turn.m[1][1] = c;
    turn.m[2][2] = 1, turn.m[3][3] = 1;
    const SLbass before = *stock;
    ASSERT_EQ(slShowBassEx(kBassDrawPlain, stock, view, 0, nullptr, &turn), 0);
    EXPECT_EQ(std::memcmp(&before, stock, sizeof(SLbass)), 0);
    const Frame f = Read();
    struct Probe {
        double x, y;
        bool covered;
    };
    const double z50 = (view->boxFar / 2 - (50 - view->rotateCentre[2])) / view->boxFar;
    // Turned block points: (50, 50) -> (18.3, 68.3); (-30, 60) and (20, 110) lie in the turned block
    // only, (95, 10) and (80, 80) in the unturned one only.
    for (const Probe& p : {Probe{18.3, 68.3, true}, Probe{-30, 60, true}, Probe{20, 110, true},
                           Probe{95, 10, false}, Probe{80, 80, false}}) {
        const int x = int(TopX(view, p.x)), y = int(TopY(view, p.y));
        ASSERT_TRUE(x >= 0 && x < kWidth && y >= 0 && y < kHeight) << p.x << "," << p.y;
        if (p.covered) {
            EXPECT_NEAR(f.DepthAt(x, y), z50, 1e-3) << p.x << "," << p.y;
            EXPECT_TRUE(SameColour(f.At(x, y), Lit(stockview::kBlockColour, {0, 0, 1}))) << p.x << "," << p.y;
        } else {
            EXPECT_EQ(f.DepthAt(x, y), 1.0f) << p.x << "," << p.y;
        }
    }
    slEndDraw(view, 0);
    // Seen obliquely, the turned block's top face lies at its height.
    slSetViewAngle(view, -60, 0, -35);
    slSetViewRange(view, 130, 150, 60, -70, -10, -10);
    Begin();
    ASSERT_EQ(slShowBassEx(kBassDrawPlain, stock, view, 0, nullptr, &turn), 0);
    const Frame g = Read();
    for (qxpos p : {qxpos{18.3, 68.3, 50}, qxpos{-10, 70, 50}, qxpos{40, 60, 50}}) {
        const qxpos w = Project(p);
        const int x = int(w.x), y = int(w.y);
        const double d = stockview::PlaneDepth(x + 0.5, y + 0.5, 2, 50);
        const double perRow = std::fabs(stockview::PlaneDepth(x + 0.5, y + 1.5, 2, 50) - d);
        EXPECT_NEAR(g.DepthAt(x, y), d, 1.5 * perRow + 1e-4) << p.x << "," << p.y;
        EXPECT_TRUE(SameColour(g.At(x, y), Lit(stockview::kBlockColour, {0, 0, 1}), 4)) << p.x << "," << p.y;
    }
    slEndDraw(view, 0);
}

} // namespace

namespace {

TEST_F(StockView, ComparisonDrawColoursByTheEventsBands) {
    view->buildMdlCmpBuf = 1;
    slSetViewAngle(view, 0, 0, 0);
    slSetViewRange(view, 110, 110, 60, -40, -10, -10);
    Begin();
    ASSERT_NE(view->mdlCmpBuf[0], nullptr);
    // The design stock reaches beyond the drawn one: the scan covers both grids.
    SLbass* design = slCreateBass();
    ASSERT_EQ(slDbgBuildBassBox(design, 100, 100, 50, 1, qxpos{-30, 0, 0}), 0);
    // Band 1 on the top events of the cells with x below the middle.
    SLbassExt* e = stock->pExt;
    const int32_t middle = static_cast<int32_t>((50 - stock->BassOriginInWorld.x) * e->dInvTileSize);
    for (int32_t y = 0; y < e->nTileCntY; ++y)
        for (int32_t x = 0; x < middle; ++x)
            for (BassBarList* list : {&e->pBoards->xBoards[BassTileNo(*e, x, y)], &e->pBoards->yBoards[BassTileNo(*e, x, y)]})
                for (BassBar& b : *list)
                    b.attrL = b.attrU = 0x01;
    BassMdlcmpView compare{};
    compare.stock = design;
    compare.boxMin = {-10, -10, -10};
    compare.boxMax = {110, 110, 60};
    compare.thresholdCount[0] = 1;
    compare.threshold1[0] = 0.1;
    compare.bandColour[0] = {1, 0, 0};
    ASSERT_EQ(slShowBass_OLD(kBassDrawPlain | kBassDrawCompare1, stock, view, 0, &compare), 0);
    const Frame f = Read();
    tagfloatpos red{1, 0, 0}, grey{210 / 255.0f, 210 / 255.0f, 210 / 255.0f};
    qxpos up{0, 0, 1};
    const auto banded = static_cast<uint32_t>(slBassCompGlColor(&red, &up));
    const auto plain = static_cast<uint32_t>(slBassCompGlColor(&grey, &up));
    ASSERT_NE(banded, plain);
    const int y = int(TopY(view, 50));
    EXPECT_TRUE(SameColour(f.At(int(TopX(view, 20)), y), banded));
    EXPECT_TRUE(SameColour(f.At(int(TopX(view, 80)), y), plain));
    EXPECT_EQ(f.DepthAt(int(TopX(view, -20)), y), 1.0f); // the design stock itself is not drawn
    // Without its band flag the band shows the default colour.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ASSERT_EQ(slShowBass_OLD(kBassDrawPlain | kBassDrawCompare2, stock, view, 0, &compare), 0);
    const Frame g = Read();
    EXPECT_TRUE(SameColour(g.At(int(TopX(view, 20)), y), plain));
    // A comparison buffer without its stock draws nothing.
    compare.stock = nullptr;
    EXPECT_EQ(slShowBass_OLD(kBassDrawPlain | kBassDrawCompare1, stock, view, 0, &compare), -1);
    slDestroyBass(design);
    slEndDraw(view, 0);
}

TEST_F(StockView, DiagnosticsFolderReceivesTheBufferDumps) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("stockdump_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::wstring name = (folder / "").wstring();
    slSetViewDump(view, name.data());
    Camera(0, 0, 0);
    Begin();
    ASSERT_EQ(slShowBass_OLD(kBassDrawPlain, stock, view, 0, nullptr), 0);
    for (const char* file : {"StencilBuf_init.txt", "DepthBuf_init.txt", "ColorBuf_init.txt", "Status_Kiv.txt",
                             "StencilBuf_afterDepth.txt", "DepthBuf_afterDepth.txt", "DepthBuf_afterCol.txt",
                             "ColorBuf_afterCol.txt"})
        EXPECT_TRUE(fs::exists(folder / file)) << file;
    // After the depth pass the stencil holds 0 where the stock won and 1 elsewhere, rows from the top.
    std::ifstream stencil(folder / "StencilBuf_afterDepth.txt");
    std::string line;
    int rows = 0, zeros = 0, ones = 0;
    while (std::getline(stencil, line)) {
        ++rows;
        for (char ch : line) {
            zeros += ch == '0';
            ones += ch == '1';
        }
    }
    EXPECT_GT(rows, 10);
    EXPECT_GT(zeros, 100);
    EXPECT_GT(ones, 0);
    std::ifstream state(folder / "Status_Kiv.txt");
    std::getline(state, line);
    EXPECT_EQ(line, "------ Matrix/ViewPort ------");
    slEndDraw(view, 0);
    fs::remove_all(folder);
}

// Dump names are formed in a path of 260 characters: a name that does not fit behind a long folder
// prefix is skipped, rather than written under a cut-off name or read past the end of its path.
TEST_F(StockView, DumpsThatDoNotFitTheirPathAreSkipped) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("stockdumplong_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // 240 characters before the names: names of up to 19 characters fit, longer ones do not.
    std::wstring prefix = (folder / "").wstring();
    ASSERT_LT(prefix.size(), 200u);
    prefix.append(240 - prefix.size(), L'a');
    slSetViewDump(view, prefix.data());
    Camera(0, 0, 0);
    Begin();
    ASSERT_EQ(slShowBass_OLD(kBassDrawPlain, stock, view, 0, nullptr), 0);
    slEndDraw(view, 0);
    std::vector<std::string> written;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        written.push_back(entry.path().filename().string().substr(240 - (folder / "").string().size()));
    std::sort(written.begin(), written.end());
    const std::vector<std::string> fitting = {"ColorBuf_init.txt", "DepthBuf_init.txt", "Status_Kiv.txt",
                                              "StencilBuf_init.txt"};
    EXPECT_EQ(written, fitting);
    fs::remove_all(folder);
}

} // namespace

namespace {

// The view covers only part of the block: the image is clipped to the window and the scan walk trimmed
// to the columns inside it, and what is seen still lies at the right depth.
TEST_F(StockView, StockPartlyOutsideTheViewIsClippedAndStillRightInside) {
    const std::array<double, 3> cameras[] = {{0, 0, 0}, {-60, 0, -35}};
    for (const std::array<double, 3>& angles : cameras) {
        slSetViewAngle(view, angles[0], angles[1], angles[2]);
        slSetViewRange(view, 90, 70, 55, 50, 30, 45); // a window over the block's right part
        Begin();
        ASSERT_EQ(slShowBass_OLD(kBassDrawPlain, stock, view, 0, nullptr), 0);
        const Frame f = Read();
        int checked = 0;
        for (qxpos p : {qxpos{60, 40, 50}, qxpos{75, 55, 50}, qxpos{85, 60, 50}, qxpos{55, 65, 50}}) {
            const qxpos w = Project(p);
            const int x = int(w.x), y = int(w.y);
            if (x < 1 || x >= kWidth - 1 || y < 1 || y >= kHeight - 1) continue;
            ++checked;
            const double d = stockview::PlaneDepth(x + 0.5, y + 0.5, 2, 50);
            const double perRow = std::fabs(stockview::PlaneDepth(x + 0.5, y + 1.5, 2, 50) - d);
            EXPECT_NEAR(f.DepthAt(x, y), d, 1.5 * perRow + 2e-4) << p.x << "," << p.y << " " << angles[0];
            EXPECT_TRUE(SameColour(f.At(x, y), Lit(stockview::kBlockColour, {0, 0, 1}), 4)) << p.x << "," << p.y;
        }
        EXPECT_GE(checked, 3);
        slEndDraw(view, 0);
    }
}

} // namespace

namespace {

// Seen from below, the walk takes each edge list's runs upward and the bottom face shows.
TEST_F(StockView, ViewFromBelowShowsTheBottomFace) {
    Camera(-120, 0, -35);
    Begin();
    ASSERT_EQ(slShowBass_OLD(kBassDrawPlain, stock, view, 0, nullptr), 0);
    const Frame f = Read();
    const qxpos up = Project({50, 50, 50}), down = Project({50, 50, 0});
    ASSERT_GT(up.z, down.z); // the bottom is nearer
    ASSERT_NE(Lit(stockview::kBlockColour, {0, 0, -1}), Lit(stockview::kBlockColour, {0, 0, 1}));
    for (qxpos p : {qxpos{50, 50, 0}, qxpos{25, 70, 0}, qxpos{75, 30, 0}}) {
        const qxpos w = Project(p);
        const int x = int(w.x), y = int(w.y);
        ASSERT_TRUE(x > 0 && x < kWidth && y > 0 && y < kHeight);
        const double d = stockview::PlaneDepth(x + 0.5, y + 0.5, 2, 0);
        const double perRow = std::fabs(stockview::PlaneDepth(x + 0.5, y + 1.5, 2, 0) - d);
        EXPECT_NEAR(f.DepthAt(x, y), d, 1.5 * perRow + 2e-4) << p.x << "," << p.y;
        EXPECT_TRUE(SameColour(f.At(x, y), Lit(stockview::kBlockColour, {0, 0, -1}), 4)) << p.x << "," << p.y;
    }
    slEndDraw(view, 0);
}

} // namespace

namespace {

// The scan direction follows the camera's own composition of its angles, also where the order code's
// direction formula leaves an angle out.
TEST_F(StockView, CameraWithAllThreeAnglesScansInItsViewDirection) {
    struct Angles {
        int order;
        double x, y, z;
    };
    for (const Angles& a : {Angles{'0', -60, 20, -35}, Angles{'1', -50, 15, 30}, Angles{'5', -70, -25, 40}}) {
        view->rotationOrder = a.order;
        Camera(a.x, a.y, a.z);
        Begin();
        ASSERT_EQ(slShowBass_OLD(kBassDrawPlain, stock, view, 0, nullptr), 0);
        const Frame f = Read();
        for (qxpos p : {qxpos{50, 50, 50}, qxpos{30, 65, 50}, qxpos{70, 35, 50}}) {
            const qxpos w = Project(p);
            const int x = int(w.x), y = int(w.y);
            ASSERT_TRUE(x > 0 && x < kWidth && y > 0 && y < kHeight);
            const double d = stockview::PlaneDepth(x + 0.5, y + 0.5, 2, 50);
            const double slope = std::fabs(stockview::PlaneDepth(x + 0.5, y + 1.5, 2, 50) - d) +
                                 std::fabs(stockview::PlaneDepth(x + 1.5, y + 0.5, 2, 50) - d);
            EXPECT_NEAR(f.DepthAt(x, y), d, 2.5 * slope + 1e-4) << char(a.order) << " " << p.x << "," << p.y;
        }
        slEndDraw(view, 0);
    }
}

} // namespace

namespace {

// A camera that has lost its numbers (an angle or a range that is not a number) gives no stock image
// and leaves the frame as it was, instead of sizing the image from garbage.
TEST_F(StockView, CameraWithoutFiniteNumbersDrawsNothing) {
    const double nan = std::nan("");
    const double inf = HUGE_VAL;
    struct Case {
        std::array<double, 3> angles;
        std::array<double, 6> range;
    };
    const Case cases[] = {
        {{nan, 0, 0}, {110, 110, 60, -10, -10, -10}},
        {{-60, 0, nan}, {110, 110, 60, -10, -10, -10}},
        {{0, 0, 0}, {nan, 110, 60, -10, -10, -10}},
        {{-60, 25, -35}, {110, 110, inf, -10, -10, -10}},
    };
    for (const Case& c : cases) {
        slSetViewAngle(view, c.angles[0], c.angles[1], c.angles[2]);
        slSetViewRange(view, c.range[0], c.range[1], c.range[2], c.range[3], c.range[4], c.range[5]);
        Begin();
        EXPECT_EQ(slShowBass_OLD(kBassDrawPlain, stock, view, 0, nullptr), -1) << c.angles[0] << " " << c.range[0];
        const Frame f = Read();
        for (float d : f.depth)
            ASSERT_EQ(d, 1.0f);
        slEndDraw(view, 0);
    }
}

} // namespace

namespace {

// The view of the fixture over an empty stock, for the tests that build a long bar in it.
struct StockBarView : StockView {
    StockBarView() { withBlock = false; }
};

// Zoomed in obliquely on the middle of a long bar, the far ends of the bar's box lie in front of the
// near plane, so the nearest depth of the box is negative; the stock must still be composited.
TEST_F(StockBarView, ZoomedObliqueViewOfALongBarStillShowsIt) {
    ASSERT_EQ(slDbgBuildBassBox(stock, 600, 20, 50, stockview::kBlockColour, qxpos{0, 0, 0}), 0);
    for (const double half : {30.0, 10.0, 3.0}) {
        for (const uint8_t stencil : {uint8_t{1}, uint8_t{0}}) {
            view->stencilStock = stencil;
            slSetViewAngle(view, -60, 0, -35);
            slSetViewRange(view, 300 + half, 10 + half, 50, 300 - half, 10 - half, 0);
            Begin();
            ASSERT_EQ(slShowBass_OLD(kBassDrawPlain, stock, view, 0, nullptr), 0);
            const Frame f = Read();
            const qxpos w = Project(qxpos{300, 10, 50});
            const int x = int(w.x), y = int(w.y);
            ASSERT_TRUE(x >= 1 && x < view->width - 1 && y >= 1 && y < view->height - 1) << w.x << " " << w.y;
            const double d = stockview::PlaneDepth(x + 0.5, y + 0.5, 2, 50);
            const double perRow = std::fabs(stockview::PlaneDepth(x + 0.5, y + 1.5, 2, 50) - d);
            EXPECT_NEAR(f.DepthAt(x, y), d, 1.5 * perRow + 2e-4) << half << " stencil " << int(stencil);
            EXPECT_TRUE(SameColour(f.At(x, y), Lit(stockview::kBlockColour, {0, 0, 1}), 4))
                << half << " stencil " << int(stencil);
            slEndDraw(view, 0);
        }
    }
}

} // namespace

namespace {

// Looking straight down, closely, onto the middle of a bar more than a thousand cells long: the scan
// walks along the bar with hardly any drift across it, and the draw must finish and show the top. Closer
// still (near a million pixels per cell) the bar's box lies billions of pixels out, beyond what the
// row arithmetic may hold in integers; there the window is finer than GL's own float precision at the
// bar's coordinates, so only a clean draw is asked for.
TEST_F(StockBarView, CloseViewStraightDownOntoALongBarShowsItsTopFace) {
    ASSERT_EQ(slDbgBuildBassBox(stock, 6000, 20, 50, stockview::kBlockColour, qxpos{0, 0, 0}), 0);
    for (const double angle : {0.0, 90.0}) {
        for (const double half : {1e-2, 4e-5}) {
            slSetViewAngle(view, 0, 0, angle);
            slSetViewRange(view, 3000 + half, 10 + half, 50 + half, 3000 - half, 10 - half, 50 - half);
            Begin();
            ASSERT_EQ(slShowBass_OLD(kBassDrawPlain, stock, view, 0, nullptr), 0) << angle << " " << half;
            if (half > 1e-3) {
                const Frame f = Read();
                const int x = view->width / 2, y = view->height / 2;
                EXPECT_LT(f.DepthAt(x, y), 1.0f) << angle;
                EXPECT_TRUE(SameColour(f.At(x, y), Lit(stockview::kBlockColour, {0, 0, 1}), 4)) << angle;
            }
            slEndDraw(view, 0);
        }
    }
}

} // namespace

namespace {

// An incremental redraw after a cut must give the picture a full redraw of the cut stock gives, pixel for
// pixel: every pixel a cut can change lies over the changed cells, and those columns are rendered afresh.
// Each cut is drawn incrementally, then fully, from the front, from below at the back, tilted, and close up
// (cell mode).
TEST_F(StockView, IncrementalRedrawAfterEachCutMatchesAFullRedraw) {
    struct Case {
        const char* name;
        std::array<double, 3> angles;
        bool close; // cells larger than pixels, with the mode choice
    };
    const Case cases[] = {
        {"top", {0, 0, 0}, false},         {"front left", {-60, 0, -35}, false},
        {"tilted", {-60, 25, -35}, false}, {"below back right", {-120, 0, 145}, false},
        {"close", {-60, 0, -35}, true},
    };
    // A through hole, then the block's left end cut off: where material was, the background must show
    // again. The close view gets a notch in its front top edge, then everything left of it cut off.
    using Cut = std::array<qxpos, 2>;
    const std::vector<Cut> farCuts = {{qxpos{60, 20, -5}, qxpos{80, 40, 60}},
                                      {qxpos{-5, -5, -5}, qxpos{15, 105, 60}}};
    const std::vector<Cut> closeCuts = {{qxpos{49, -5, 48.5}, qxpos{51, 1, 60}},
                                        {qxpos{-5, -5, -5}, qxpos{48, 105, 60}}};
    const int32_t order = view->rotationOrder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's block is still whole for the first case.
        if (&c != &cases[0])
            ASSERT_EQ(stockview::BlockFile::ReadInto(stock), 0);
        view->rotationOrder = c.name == std::string("tilted") ? '2' : order;
        slSetViewAngle(view, c.angles[0], c.angles[1], c.angles[2]);
        if (c.close)
            slSetViewRange(view, 52, 2, 51, 48, -2, 47);
        else
            slSetViewRange(view, 110, 110, 60, -10, -10, -10);
        const long choose = c.close ? kBassDrawChooseMode : 0;
        Begin();
        ASSERT_EQ(slShowBass_OLD(kBassDrawPlain | choose, stock, view, 0, nullptr), 0);
        ASSERT_EQ(view->stockDrawMode, c.close ? kBassCellMode : kBassColumnMode);
        const std::vector<Cut>& cuts = c.close ? closeCuts : farCuts;
        for (std::size_t k = 0; k < cuts.size(); ++k) {
            SCOPED_TRACE(k);
            stocktest::FacetsPtr tool = stockview::CutterBox(cuts[k][0], cuts[k][1]);
            ASSERT_GT(slSubtBass(stock, tool, nullptr), 0);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            ASSERT_EQ(slShowBass_OLD(kBassDrawIncremental | 0x8 | choose, stock, view, 0, nullptr), 0);
            const Frame incremental = Read();
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            ASSERT_EQ(slShowBass_OLD(kBassDrawPlain | choose, stock, view, 0, nullptr), 0);
            const Frame full = Read();
            int differing = 0, firstX = -1, firstY = -1;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    if (incremental.DepthAt(x, y) != full.DepthAt(x, y) ||
                        std::memcmp(incremental.At(x, y), full.At(x, y), 4) != 0) {
                        if (differing++ == 0) firstX = x, firstY = y;
                    }
            EXPECT_EQ(differing, 0) << "first at " << firstX << "," << firstY;
        }
        // Seen from straight above, the background shows through the hole.
        if (c.angles == std::array<double, 3>{0, 0, 0}) {
            const Frame f = Read();
            const qxpos w = Project({70, 30, 50});
            EXPECT_EQ(f.DepthAt(int(w.x), int(w.y)), 1.0f);
            EXPECT_TRUE(Background(f.At(int(w.x), int(w.y))));
        }
        slEndDraw(view, 0);
    }
}

} // namespace

namespace {

// Picking in views other than the plan view: the pick column is found through the scan origin, and in a
// tilted view through the image's turn, so the cell and level reported are those under the point.
TEST_F(StockView, PickInObliqueTiltedAndBelowViewsReportsTheCellUnderThePoint) {
    struct Case {
        const char* name;
        char order;
        std::array<double, 3> angles;
        qxpos point; // on the top or bottom face
    };
    const Case cases[] = {
        {"oblique", '0', {-60, 0, -35}, {40, 60, 50}},
        {"oblique back", '0', {-60, 0, 145}, {70, 25, 50}},
        {"tilted", '2', {-60, 25, -35}, {30, 65, 50}},
        {"below", '0', {-120, 0, -35}, {60, 40, 0}},
    };
    SLbassExt* e = stock->pExt;
    const int32_t order = view->rotationOrder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->rotationOrder = c.order == '0' ? order : c.order;
        Camera(c.angles[0], c.angles[1], c.angles[2]);
        Begin();
        ASSERT_EQ(slShowBass_OLD(kBassDrawPlain, stock, view, 0, nullptr), 0);
        const qxpos at = Project(c.point);
        view->pickPoint[0] = int(at.x);
        view->pickPoint[1] = int(at.y);
        ASSERT_EQ(slShowBass_OLD(kBassDrawPick | 0x1, stock, view, 0, nullptr), 0);
        ASSERT_EQ(e->bPickHit, 1);
        // The reported cell, at the reported level, lies under the picked pixel.
        const double size = stock->dTileSize;
        const qxpos met = Project({stock->BassOriginInWorld.x + (e->nPickTileX + 0.5) * size,
                                   stock->BassOriginInWorld.y + (e->nPickTileY + 0.5) * size,
                                   e->nPickLevel * e->dZStep + stock->BassOriginInWorld.z});
        // Within the pixel, give or take one for the cell's size and the turn back of a tilted image.
        EXPECT_NEAR(met.x, int(at.x) + 0.5, 1.5);
        EXPECT_NEAR(met.y, int(at.y) + 0.5, 1.5);
        EXPECT_NEAR(e->nPickLevel * e->dZStep + stock->BassOriginInWorld.z, c.point.z, 0.01);
        slEndDraw(view, 0);
    }
}

} // namespace

namespace {

// A run redraw with no cut since the last draw has no changed cells: it renders no column and still
// composites the kept images, so the stock stays in the frame as it was drawn, in the direct view and in
// a tilted one.
TEST_F(StockView, IncrementalRedrawWithoutChangedCellsShowsTheKeptImage) {
    const int32_t order = view->rotationOrder;
    for (char tilted : {'0', '2'}) {
        SCOPED_TRACE(tilted);
        view->rotationOrder = tilted == '2' ? '2' : order;
        Camera(-60, tilted == '2' ? 25 : 0, -35);
        Begin();
        ASSERT_EQ(slShowBass_OLD(kBassDrawPlain, stock, view, 0, nullptr), 0);
        const Frame full = Read();
        ASSERT_EQ(stock->pExt->nChgMinX, -1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        EXPECT_EQ(slShowBass_OLD(kBassDrawIncremental | 0x8, stock, view, 0, nullptr), 0);
        const Frame again = Read();
        EXPECT_TRUE(again.depth == full.depth);
        EXPECT_TRUE(again.rgba == full.rgba);
        slEndDraw(view, 0);
    }
}

} // namespace
