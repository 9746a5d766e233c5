// The kernel's DXF display: files and their layers, placement matrices, layer boxes over lines, arcs
// and circles, circle centres, the load export's failures and the project record.
#include "nckernel/GuiDxfDisplay.h"
#include "nckernel/Dxf3View.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/dxf/DxfDisplay.h"
#include "nckernel/guiapi/GuiViewLayers.h"
#include "nckernel/machinedef/MachineSettings.h"

#include "cutsolid/slgeometry.h"
#include "cutsolid/slwireframe.h"

#include "nckernel/support/DxfTestText.h"
#include "nckernel/support/KernelLockWait.h"
#include "nckernel/support/NcKernelTestSupport.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>

namespace {

using dxftext::Arc;
using dxftext::Circle;
using dxftext::ColourCircle;
using dxftext::Dxf;
using dxftext::Line;

class DxfDisplayTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        dxftext::ClearDxfDisplay();
        GetViewLayerSwitches().dxf = 1;
        // Layer EDGE: two lines; layer HOLES: two circles about one centre, one elsewhere and the upper
        // half of a circle, nothing straight.
        m_drawing = WriteFile("plate.dxf", Dxf({"0", "EDGE", "HOLES"},
                                               Line("EDGE", 0, 0, 100, 0) + Line("EDGE", 100, 0, 100, 50) +
                                                   Circle("HOLES", 20, 20, 5) + Circle("HOLES", 20, 20, 3) +
                                                   Circle("HOLES", 80, 30, 5) + Arc("HOLES", 50, 60, 10, 0, 180)));
    }
    void TearDown() override {
        guiFreeDxfDisplay();
        GetViewLayerSwitches().dxf = 0;
        NcKernelTest::TearDown();
    }
    int LayerNamed(const wchar_t* name) const {
        const auto& layers = GetDxfDisplay().layers;
        for (size_t i = 0; i < layers.size(); ++i)
            if (layers[i].name == name) return static_cast<int>(i);
        return -1;
    }
    std::wstring m_drawing;
};

TEST_F(DxfDisplayTest, LayersOfAFileWithShapesAreLoadedOnce) {
    ASSERT_EQ(guiLoadDxfDisplay(m_drawing.c_str(), 0), 0);
    // Layer "0" holds nothing and is left out unless asked for.
    EXPECT_EQ(GetDxfDisplay().layers.size(), 2u);
    EXPECT_EQ(guiLoadDxfDisplay(m_drawing.c_str(), 0), 0);
    EXPECT_EQ(GetDxfDisplay().layers.size(), 2u) << "a loaded path adds nothing";
    auto pack = std::make_unique<tagGUIPackParams>();
    ASSERT_EQ(guiGetLayerShapeCount(LayerNamed(L"HOLES"), pack.get()), 0);
    EXPECT_EQ(pack->lValue[0], 7);
    EXPECT_EQ(PackIntSlot(*pack, 0), 0); // lines
    EXPECT_EQ(PackIntSlot(*pack, 1), 1); // arcs
    EXPECT_EQ(PackIntSlot(*pack, 2), 3); // circles
    EXPECT_EQ(guiGetLayerShapeCount(5, pack.get()), -1);
    EXPECT_EQ(guiGetDxfCircleCenterCount(LayerNamed(L"HOLES")), 2);
    EXPECT_EQ(guiGetDxfCircleCenterCount(LayerNamed(L"EDGE")), 0);

    const std::wstring withEmpty = WriteFile("empty.dxf", Dxf({"0", "A"}, Line("A", 0, 0, 1, 1)));
    ASSERT_EQ(guiLoadDxfDisplay(withEmpty.c_str(), 1), 0);
    EXPECT_EQ(GetDxfDisplay().layers.size(), 4u);
    EXPECT_EQ(GetDxfDisplay().layers[3].code, 1) << "the second file's layers carry its index";
}

// Block inserts and polylines show on their layer: the circles of an inserted block count as
// centres where the insert places them.
TEST_F(DxfDisplayTest, InsertedBlocksAndPolylinesBelongToTheirLayer) {
    const std::string text =
        "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nP\n0\nENDTAB\n0\nENDSEC\n"
        "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nHOLE\n0\nCIRCLE\n8\n0\n40\n2\n0\nENDBLK\n0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n"
        "0\nINSERT\n8\nP\n2\nHOLE\n10\n10\n20\n5\n0\nINSERT\n8\nP\n2\nHOLE\n10\n30\n20\n5\n"
        "0\nLWPOLYLINE\n8\nP\n90\n2\n10\n0\n20\n0\n10\n40\n20\n0\n"
        "0\nENDSEC\n0\nEOF\n";
    ASSERT_EQ(guiLoadDxfDisplay(WriteFile("blocks.dxf", text).c_str(), 0), 0);
    const int p = LayerNamed(L"P");
    ASSERT_GE(p, 0);
    auto pack = std::make_unique<tagGUIPackParams>();
    ASSERT_EQ(guiGetLayerShapeCount(p, pack.get()), 0);
    const int32_t counts[7] = {0, 0, 0, 1, 0, 0, 2}; // lines, arcs, circles, light-weight polylines, ... inserts
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(PackIntSlot(*pack, i), counts[i]) << i;
    std::vector<qxpos> centres;
    ASSERT_EQ(GetDxfCircleCenters(p, centres), 2);
    EXPECT_NEAR(centres[0].x, 10, 1e-12);
    EXPECT_NEAR(centres[1].x, 30, 1e-12);
    EXPECT_NEAR(centres[1].y, 5, 1e-12);
    qxpos min{}, max{};
    ASSERT_TRUE(GetDxfLayerBox(p, min, max));
    EXPECT_NEAR(min.x, 0, 1e-12);
    EXPECT_NEAR(max.x, 40, 1e-12);
    // The polyline along y 0 and the circles' tops at y 7.
    EXPECT_NEAR(min.y, 0, 1e-12);
    EXPECT_NEAR(max.y, 7, 0.01);
}

// The box of a layer of circles and an arc comes from their outline points, which lie on the shapes
// and never stray more than 0.01 from them: it reaches the arc's top, not just its end points, and
// the circles' extent, each within 0.01 inside.
TEST_F(DxfDisplayTest, LayerBoxReachesTheArcsAndCircles) {
    ASSERT_EQ(guiLoadDxfDisplay(m_drawing.c_str(), 0), 0);
    const int holes = LayerNamed(L"HOLES");
    qxpos min{}, max{};
    ASSERT_TRUE(GetDxfLayerBox(holes, min, max));
    // slack: how far the reference extreme itself may lie inside the true one.
    const auto inside = [](double got, double extreme, double direction, double slack = 1e-9) {
        EXPECT_LE((extreme - got) * direction, 0.01) << got;
        EXPECT_GE((extreme - got) * direction, -slack) << got;
    };
    inside(min.x, 15, -1);
    inside(min.y, 15, -1);
    inside(max.x, 85, 1);
    inside(max.y, 70, 1);

    // Under a turned placement the box still holds every point of the shapes and touches them.
    auto& layer = GetDxfDisplay().layers[static_cast<size_t>(holes)];
    layer.rotX = 30, layer.rotY = 10, layer.rotZ = 45, layer.posX = 7;
    guiBuildDxfLayerMc(holes);
    ASSERT_TRUE(GetDxfLayerBox(holes, min, max));
    tagSLm4x4s p;
    ASSERT_TRUE(GetDxfDisplay().GetLayerPlacement(holes, p));
    qxpos lo{1e9, 1e9, 1e9}, hi{-1e9, -1e9, -1e9};
    const auto sample = [&](double cx, double cy, double r, double a, double b) {
        for (int k = 0; k <= 7200; ++k) {
            const double t = (a + (b - a) * k / 7200.0) * M_PI / 180.0;
            const qxpos q = slMultiM4x4(qxpos{cx + r * std::cos(t), cy + r * std::sin(t), 0}, &p);
            lo = {std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z)};
            hi = {std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z)};
        }
    };
    sample(20, 20, 5, 0, 360);
    sample(80, 30, 5, 0, 360);
    sample(50, 60, 10, 0, 180);
    // The sampled extremes miss the true ones by less than 1e-5.
    for (auto [got, want] : {std::pair{min.x, lo.x}, {min.y, lo.y}, {min.z, lo.z}})
        inside(got, want, -1, 1e-5);
    for (auto [got, want] : {std::pair{max.x, hi.x}, {max.y, hi.y}, {max.z, hi.z}})
        inside(got, want, 1, 1e-5);
}

TEST_F(DxfDisplayTest, PlacementTurnsAboutXThenYThenZThenMoves) {
    const double r[3] = {0, 0, 90};
    const tagSLm4x4s m = BuildPlacementMatrix(qxpos{1, 2, 3}, r);
    const qxpos q = slMultiM4x4(qxpos{1, 0, 0}, &m);
    // A quarter turn about Z takes X onto -Y or +Y; the shift follows the turn.
    EXPECT_NEAR(std::fabs(q.y - 2), 1, 1e-12);
    EXPECT_NEAR(q.x, 1, 1e-12);
    EXPECT_NEAR(q.z, 3, 1e-12);
    const struct {
        int type;
        double x, y, z;
    } cases[] = {{1, 90, 0, 0}, {2, 90, 0, 90}, {5, 0, -90, 0}, {6, 0, 0, -90}, {7, 0, -90, -90},
                 {0, 0, 0, 0},  {3, 0, 0, 0},   {4, 0, 0, 0},   {8, 0, 0, 0}};
    for (const auto& c : cases) {
        SetDxfBaseRotation(c.type);
        const double* b = GetDxfDisplay().baseRotation;
        EXPECT_EQ(b[0], c.x) << c.type;
        EXPECT_EQ(b[1], c.y) << c.type;
        EXPECT_EQ(b[2], c.z) << c.type;
    }
    SetDxfBaseRotation(0);
}

TEST_F(DxfDisplayTest, FailedLoadsPostTheirCodeAndTheFileLimitHolds) {
    const std::wstring missing = m_drawing + L".none";
    EXPECT_EQ(guiLoadDxfDisplay(missing.c_str(), 0), -1);
    const NcMessageNode* m = GetLastPostedMessage();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->msg.code, -3914);
    EXPECT_EQ(std::wstring(m->msg.word), missing);
    ASSERT_NE(m->msg.cause, nullptr);
    EXPECT_LT(m->msg.cause->related, 0);
    EXPECT_EQ(guiLoadDxfDisplay(nullptr, 0), -1);
    EXPECT_EQ(GetDxfDisplay().Load(nullptr, false), -2);

    for (int i = 0; i < 8; ++i) {
        const std::wstring p = WriteFile("f" + std::to_string(i) + ".dxf", Dxf({"L"}, Line("L", 0, 0, i + 1, 0)));
        ASSERT_EQ(guiLoadDxfDisplay(p.c_str(), 0), 0) << i;
    }
    const std::wstring ninth = WriteFile("f9.dxf", Dxf({"L"}, Line("L", 0, 0, 1, 0)));
    EXPECT_EQ(GetDxfDisplay().Load(ninth.c_str(), false), -12);
    EXPECT_EQ(GetDxfDisplay().files.size(), 8u);
}

TEST_F(DxfDisplayTest, UnloadingAFileDropsItsLayersAndAStaleCurrentLayer) {
    const std::wstring first = WriteFile("a.dxf", Dxf({"A"}, Line("A", 0, 0, 1, 0)));
    ASSERT_EQ(guiLoadDxfDisplay(first.c_str(), 0), 0);
    ASSERT_EQ(guiLoadDxfDisplay(m_drawing.c_str(), 0), 0);
    ASSERT_EQ(GetDxfDisplay().layers.size(), 3u);
    guiSetDxfCurrentLayer(2);
    EXPECT_EQ(GetDxfDisplay().currentLayer, 2);
    guiSetDxfCurrentLayer(9);
    EXPECT_EQ(GetDxfDisplay().currentLayer, -1);
    guiSetDxfCurrentLayer(2);
    EXPECT_EQ(guiUnloadDxfDisplay(first.c_str()), 0);
    ASSERT_EQ(GetDxfDisplay().layers.size(), 2u);
    EXPECT_EQ(GetDxfDisplay().layers[0].name, L"EDGE");
    EXPECT_EQ(GetDxfDisplay().layers[0].code, 0);
    EXPECT_EQ(GetDxfDisplay().currentLayer, -1);
}

// The loading job loads on a worker under the kernel lock: dropping files meanwhile must wait for it.
TEST_F(DxfDisplayTest, DroppingFilesWaitsForTheKernelLock) {
    const struct {
        const char* name;
        std::function<void(const std::wstring&)> drop;
    } cases[] = {
        {"guiUnloadDxfDisplay", [](const std::wstring& path) { guiUnloadDxfDisplay(path.c_str()); }},
        {"guiAllUnloadDxfDisplay", [](const std::wstring&) { guiAllUnloadDxfDisplay(); }},
        {"guiFreeDxfDisplay", [](const std::wstring&) { guiFreeDxfDisplay(); }},
        {"guiApplyPrjInterface",
         [](const std::wstring&) {
             guiSetDxfPrjInterface(qxDxfInterface{});
             guiApplyPrjInterface();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(guiLoadDxfDisplay(m_drawing.c_str(), 0), 0);
        ASSERT_EQ(GetDxfDisplay().files.size(), 1u);
        ExpectWaitsForKernelLock([&] { c.drop(m_drawing); },
                                 "the files changed while the loader held the kernel lock",
                                 [] { EXPECT_EQ(GetDxfDisplay().files.size(), 1u); });
        EXPECT_TRUE(GetDxfDisplay().files.empty());
    }
}

// Queries and changes of the loaded layers index the vectors that a load on the worker grows: they
// wait for the kernel lock as well.
TEST_F(DxfDisplayTest, LayerQueriesWaitForTheKernelLock) {
    ASSERT_EQ(guiLoadDxfDisplay(m_drawing.c_str(), 0), 0);
    const int holes = LayerNamed(L"HOLES");
    ASSERT_GE(holes, 0);
    tagGUIPackParams pack{};
    qxDxfInterface record;
    const struct {
        const char* name;
        std::function<void()> call;
    } exports[] = {
        {"guiGetDxfDisplaySetting", [&] { guiGetDxfDisplaySetting(2, &pack); }},
        {"guiBuildDxfLayerMc", [&] { guiBuildDxfLayerMc(holes); }},
        {"guiSetDxfCurrentLayer", [&] { guiSetDxfCurrentLayer(holes); }},
        {"guiGetLayerShapeCount", [&] { guiGetLayerShapeCount(holes, &pack); }},
        {"guiGetDxfCircleCenterCount", [&] { guiGetDxfCircleCenterCount(holes); }},
        {"guiGetDxfPrjInterface", [&] { guiGetDxfPrjInterface(record); }},
        {"guiSetBaseCircleDxfDisplay", [&] { guiSetBaseCircleDxfDisplay(holes, 6, 256); }},
        {"guiCheckBaseCircleDxfDisplay", [&] { guiCheckBaseCircleDxfDisplay(holes, 1); }},
    };
    for (const auto& e : exports) {
        SCOPED_TRACE(e.name);
        ExpectWaitsForKernelLock(e.call, "the export ran while the loader held the kernel lock");
    }
    EXPECT_EQ(GetDxfDisplay().currentLayer, holes);
    EXPECT_EQ(record.fileNames, std::vector<std::wstring>{m_drawing});
}

// The project record carries the files and the layers' placement; applying it reloads both, only
// while the display is switched on.
TEST_F(DxfDisplayTest, ProjectRecordRoundTrip) {
    ASSERT_EQ(guiLoadDxfDisplay(m_drawing.c_str(), 0), 0);
    GetDxfDisplay().layers[1].posY = 12.5;
    GetDxfDisplay().layers[1].color[0] = 9;
    guiBuildDxfLayerMc(1);
    guiSetDxfDisplayLineWidth(3);
    guiBuildMcDxfDisplay(qxpos{1, 2, 3}, qxpos{0, 0, 30});
    qxDxfInterface record;
    guiGetDxfPrjInterface(record);
    ASSERT_EQ(record.fileNames.size(), 1u);
    ASSERT_EQ(record.layers.size(), 2u);
    EXPECT_EQ(record.layers[1].posY, 12.5);
    EXPECT_EQ(record.lineWidth, 3);

    guiFreeDxfDisplay();
    guiSetDxfDisplayLineWidth(1);
    guiSetDxfPrjInterface(record);
    GetViewLayerSwitches().dxf = 0;
    EXPECT_EQ(guiApplyPrjInterface(), 0);
    EXPECT_TRUE(GetDxfDisplay().layers.empty());
    EXPECT_EQ(guiGetDxfDisplayLineWidth(), 1) << "switched off: nothing applied";

    GetViewLayerSwitches().dxf = 1;
    EXPECT_EQ(guiApplyPrjInterface(), 0);
    ASSERT_EQ(GetDxfDisplay().layers.size(), 2u);
    EXPECT_EQ(GetDxfDisplay().layers[1].posY, 12.5);
    EXPECT_EQ(GetDxfDisplay().layers[1].color[0], 9);
    EXPECT_EQ(guiGetDxfDisplayLineWidth(), 3);
    EXPECT_EQ(guiGetDxfDisplayRot().z, 30);

    // A file that is gone: -1, and the placement is still applied.
    record.fileNames.push_back(m_drawing + L".gone");
    guiSetDxfPrjInterface(record);
    EXPECT_EQ(guiApplyPrjInterface(), -1);
    EXPECT_EQ(GetDxfDisplay().files.size(), 1u);
    EXPECT_EQ(guiGetDxfDisplayTrans().z, 3);
}

TEST_F(DxfDisplayTest, StandardColourFromText) {
    guiSetDxfStdColor(L"10:20:30");
    qxDxfStdSettingParam p;
    guiGetDxfStdSetting(&p);
    EXPECT_EQ(p.r, 10);
    EXPECT_EQ(p.b, 30);
    guiSetDxfStdColor(L"1:2");
    guiGetDxfStdSetting(&p);
    EXPECT_EQ(p.r, 10) << "fewer than three fields change nothing";
    guiSetDxfStdColor(nullptr);
    guiGetDxfStdSetting(&p);
    EXPECT_EQ(p.g, 255);
    p.lineWidth = 7;
    guiSetDxfStdSetting(&p);
    guiGetDxfStdSetting(&p);
    EXPECT_EQ(p.lineWidth, 2);
}

// Three-view mode: a top layer with one base circle (and one of another colour), a side layer with
// one, and a layer with two, which no plane can take.
class Dxf3ViewTest : public DxfDisplayTest {
protected:
    void SetUp() override {
        DxfDisplayTest::SetUp();
        m_views = WriteFile("views.dxf", Dxf({"TOP", "SIDE", "TWO"},
                                             ColourCircle("TOP", 50, 50, 5, 1) + ColourCircle("TOP", 20, 20, 5, 3) +
                                                 ColourCircle("SIDE", 10, 5, 5, 1) + Line("SIDE", 10, 5, 40, 5) +
                                                 ColourCircle("TWO", 0, 0, 5, 1) + ColourCircle("TWO", 9, 0, 5, 1)));
        ASSERT_EQ(guiLoadDxfDisplay(m_views.c_str(), 0), 0);
        top = LayerNamed(L"TOP"), side = LayerNamed(L"SIDE"), two = LayerNamed(L"TWO");
        ASSERT_GE(top, 0);
    }
    static void SetMode(int32_t mode) {
        auto pack = std::make_unique<tagGUIPackParams>();
        PackIntSlot(*pack, 0) = mode;
        guiSetDxfDisplaySetting(5, pack.get());
    }
    std::wstring m_views;
    int top = -1, side = -1, two = -1;
};

TEST_F(Dxf3ViewTest, BaseCircleChoosesTheTopPlaneOrFails) {
    int32_t layer = 0, colour = 0;
    double diameter = 0;
    guiGetBaseCircleDxfDisplay(layer, diameter, colour);
    EXPECT_EQ(layer, -1);
    EXPECT_DOUBLE_EQ(diameter, 0.5);
    EXPECT_EQ(colour, 1);
    EXPECT_EQ(guiGetDxf3ViewDraw(), nullptr);

    EXPECT_EQ(guiSetBaseCircleDxfDisplay(-1, 10, 1), -1);
    // Two circles of the diameter and colour: no base circle.
    EXPECT_EQ(guiSetBaseCircleDxfDisplay(two, 10, 1), -1410);
    ASSERT_NE(GetLastPostedMessage(), nullptr);
    EXPECT_EQ(GetLastPostedMessage()->msg.code, -1410);
    EXPECT_EQ(guiGetDxfSet3Face(), 0);
    EXPECT_EQ(guiGetDxf3ViewDraw(), nullptr);
    // Another diameter or colour finds none.
    EXPECT_EQ(guiSetBaseCircleDxfDisplay(top, 10.1, 1), -1410);
    EXPECT_EQ(guiSetBaseCircleDxfDisplay(side, 10, 3), -1410);

    ASSERT_EQ(guiSetBaseCircleDxfDisplay(top, 10, 1), 0);
    EXPECT_EQ(guiGetDxfSet3Face(), 1);
    const qxDxf3ViewDraw* view = guiGetDxf3ViewDraw();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->planes[0].layer, top);
    EXPECT_EQ(view->planes[0].show, 1);
    EXPECT_EQ(view->GetPlane(top), 0);
    EXPECT_EQ(view->GetPlane(side), -1);
    EXPECT_EQ(view->GetPlane(-1), -1);
    guiGetBaseCircleDxfDisplay(layer, diameter, colour);
    EXPECT_EQ(layer, top);
    EXPECT_DOUBLE_EQ(diameter, 10);
    EXPECT_EQ(colour, 1);

    guiInitDxf3View();
    EXPECT_EQ(guiGetDxf3ViewDraw(), nullptr);
}

TEST_F(Dxf3ViewTest, SidePlaneTurnsItsLayerIntoTheSideAboutItsBaseCircle) {
    EXPECT_EQ(guiCheckBaseCircleDxfDisplay(side, 2), -1); // no three-view drawing yet
    ASSERT_EQ(guiSetBaseCircleDxfDisplay(top, 10, 1), 0);
    EXPECT_EQ(guiCheckBaseCircleDxfDisplay(top, 2), -1); // the top plane's layer
    EXPECT_EQ(guiCheckBaseCircleDxfDisplay(two, 2), -1);
    struct Case {
        int plane;
        double rotation[3];
        int flatAxis; // the axis that the drawing's plane is turned onto
    };
    const Case cases[] = {{1, {90, 0, 0}, 1}, {2, {0, 90, 0}, 0}, {3, {-90, 0, 0}, 1}, {4, {0, -90, 0}, 0}};
    for (const Case& c : cases) {
        ASSERT_EQ(guiCheckBaseCircleDxfDisplay(side, c.plane), 0) << c.plane;
        const qxDxfPlaneDraw& plane = guiGetDxf3ViewDraw()->planes[c.plane];
        EXPECT_EQ(plane.layer, side);
        for (int i = 0; i < 3; ++i)
            EXPECT_DOUBLE_EQ(plane.rotation[i], c.rotation[i]) << c.plane;
        // No work: every face lies at zero. The base circle's centre goes to the origin and the drawing
        // stands on the side face.
        const qxpos centre = slMultiM4x4(qxpos{10, 5, 0}, &plane.placement);
        EXPECT_NEAR(std::hypot(centre.x, std::hypot(centre.y, centre.z)), 0, 1e-9) << c.plane;
        const qxpos other = slMultiM4x4(qxpos{13, 9, 0}, &plane.placement);
        const double onFace = c.flatAxis == 0 ? other.x : other.y;
        EXPECT_NEAR(onFace, 0, 1e-9) << c.plane;
        EXPECT_NEAR(std::hypot(other.x, std::hypot(other.y, other.z)), 5, 1e-9) << c.plane;
        guiGetDxf3ViewDraw()->planes[c.plane].layer = -1;
    }
}

TEST_F(Dxf3ViewTest, ThreeViewModePlacesLayersByTheirPlanes) {
    ASSERT_EQ(guiSetBaseCircleDxfDisplay(top, 10, 1), 0);
    ASSERT_EQ(guiCheckBaseCircleDxfDisplay(side, 2), 0);
    qxpos t{}, r{};
    EXPECT_EQ(guiGetDxf3ViewTransRot(side, t, r), 0); // ordinary mode
    SetMode(2);
    EXPECT_EQ(guiGetDxf3ViewTransRot(side, t, r), 0); // the plane is hidden
    qxDxf3ViewDraw* view = guiGetDxf3ViewDraw();
    view->planes[2].show = 1;
    ASSERT_EQ(guiGetDxf3ViewTransRot(side, t, r), 1);
    EXPECT_DOUBLE_EQ(r.y, 90);
    // The user's offset moves the plane after its placement.
    view->planes[2].translation = {0, 0, 7};
    guiBuildDxf3ViewLayerMc(2);
    qxpos moved{};
    ASSERT_EQ(guiGetDxf3ViewTransRot(side, moved, r), 1);
    EXPECT_NEAR(moved.x - t.x, 0, 1e-12);
    EXPECT_NEAR(moved.z - t.z, 7, 1e-12);

    // Layers are placed by their plane; a layer on no plane has no placement.
    tagSLm4x4s m{};
    ASSERT_TRUE(GetDxfDisplay().GetLayerMatrix(side, m));
    EXPECT_NEAR(m.m[3][2], moved.z, 1e-12);
    EXPECT_FALSE(GetDxfDisplay().GetLayerMatrix(two, m));
    qxpos min{}, max{};
    EXPECT_FALSE(GetDxfLayerBox(two, min, max));
    EXPECT_TRUE(GetDxfLayerBox(side, min, max));

    // Unloading an unrelated file keeps the drawing; the file a plane shows takes it away.
    ASSERT_EQ(guiLoadDxfDisplay(m_drawing.c_str(), 0), 0);
    guiUnloadDxfDisplay(m_drawing.c_str());
    EXPECT_NE(guiGetDxf3ViewDraw(), nullptr);
    guiUnloadDxfDisplay(m_views.c_str());
    EXPECT_EQ(guiGetDxf3ViewDraw(), nullptr);
    SetMode(0);
}

// Removing a file before the one the planes show moves that file's layers down: the planes move with
// them and keep showing, placing and offering for the hole check the same layers.
TEST_F(Dxf3ViewTest, PlanesKeepTheirLayersWhenAnEarlierFileIsRemoved) {
    guiUnloadDxfDisplay(m_views.c_str());
    ASSERT_EQ(guiLoadDxfDisplay(m_drawing.c_str(), 0), 0);
    ASSERT_EQ(guiLoadDxfDisplay(m_views.c_str(), 0), 0);
    ASSERT_GT(LayerNamed(L"TOP"), 0);
    ASSERT_EQ(guiSetBaseCircleDxfDisplay(LayerNamed(L"TOP"), 10, 1), 0);
    ASSERT_EQ(guiCheckBaseCircleDxfDisplay(LayerNamed(L"SIDE"), 2), 0);
    SetMode(2);
    tagSLm4x4s before{};
    ASSERT_TRUE(GetDxfDisplay().GetLayerMatrix(LayerNamed(L"SIDE"), before));
    std::vector<qxpos> topCentres, sideCentres;
    ASSERT_EQ(GetDxfCircleCenters(LayerNamed(L"TOP"), topCentres), 2);
    ASSERT_EQ(GetDxfCircleCenters(LayerNamed(L"SIDE"), sideCentres), 1);

    guiUnloadDxfDisplay(m_drawing.c_str());
    const qxDxf3ViewDraw* view = guiGetDxf3ViewDraw();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->planes[0].layer, LayerNamed(L"TOP"));
    EXPECT_EQ(view->planes[2].layer, LayerNamed(L"SIDE"));
    EXPECT_EQ(view->planes[1].layer, -1);
    tagSLm4x4s after{};
    ASSERT_TRUE(GetDxfDisplay().GetLayerMatrix(LayerNamed(L"SIDE"), after));
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    std::vector<qxpos> centres;
    ASSERT_EQ(GetDxfCircleCenters(LayerNamed(L"TOP"), centres), 2);
    EXPECT_EQ(std::memcmp(centres.data(), topCentres.data(), 2 * sizeof(qxpos)), 0);
    centres.clear();
    ASSERT_EQ(GetDxfCircleCenters(LayerNamed(L"SIDE"), centres), 1);
    EXPECT_EQ(std::memcmp(centres.data(), sideCentres.data(), sizeof(qxpos)), 0);
    SetMode(0);
}

// Unloading every file takes away the layers the planes show: the three-view drawing goes with them
// instead of placing the next drawing's layers of the same numbers on the old planes.
TEST_F(Dxf3ViewTest, UnloadingEveryFileTakesTheDrawingAway) {
    ASSERT_EQ(guiSetBaseCircleDxfDisplay(top, 10, 1), 0);
    ASSERT_EQ(guiCheckBaseCircleDxfDisplay(side, 2), 0);
    SetMode(2);
    guiAllUnloadDxfDisplay();
    EXPECT_EQ(guiGetDxf3ViewDraw(), nullptr);
    ASSERT_EQ(guiLoadDxfDisplay(m_drawing.c_str(), 0), 0);
    std::vector<qxpos> centres;
    for (int n = 0; n < static_cast<int>(GetDxfDisplay().layers.size()); ++n) {
        tagSLm4x4s m{};
        EXPECT_FALSE(GetDxfDisplay().GetLayerMatrix(n, m)) << n;
        EXPECT_EQ(GetDxfCircleCenters(n, centres), 0) << n;
    }
    SetMode(0);
}

TEST_F(DxfDisplayTest, GravityOptionOnAZxPlaneMachine) {
    NcMachineSettings& machine = GetNcMachineSettings();
    const NcMachineSettings saved = machine;
    double* w = CurrentChannelState().programTransform;
    w[3] = 10, w[7] = 20, w[11] = 30; // the work coordinates shift by (10, 20, 30)

    // An XY-plane machine converts nothing.
    EXPECT_TRUE(guiGetDxfGravityCoord());
    qxpos p{1, 2, 3}, q{1, 2, 3};
    guiConvertWorkTablePos(&p, &q);
    EXPECT_DOUBLE_EQ(p.x, 1);
    EXPECT_DOUBLE_EQ(q.y, 2);
    guiSetDxfGravityCoord(false);
    EXPECT_FALSE(GetDxfDisplay().adjustOn);

    machine.workTablePlane = 11;
    guiSetDxfGravityCoord(true);
    EXPECT_FALSE(GetDxfDisplay().adjustOn);
    EXPECT_DOUBLE_EQ(GetDxfDisplay().baseRotation[0], 90); // a drawing of the ZX plane stands up
    guiConvertWorkTablePos(&p, nullptr);
    guiConvertWorkTablePos(nullptr, &q);
    EXPECT_DOUBLE_EQ(p.x, 11);
    EXPECT_DOUBLE_EQ(p.y, 22);
    EXPECT_DOUBLE_EQ(p.z, 33);
    EXPECT_DOUBLE_EQ(q.y, 3);
    EXPECT_DOUBLE_EQ(q.z, 2);

    // Off: the drawing follows the work coordinates instead, and positions are left alone.
    ASSERT_EQ(guiLoadDxfDisplay(m_drawing.c_str(), 0), 0);
    guiSetDxfGravityCoord(false);
    EXPECT_TRUE(GetDxfDisplay().adjustOn);
    EXPECT_DOUBLE_EQ(GetDxfDisplay().adjust.m[3][1], 20);
    EXPECT_DOUBLE_EQ(GetDxfDisplay().baseRotation[0], 0);
    qxpos min{}, max{};
    ASSERT_TRUE(GetDxfLayerBox(LayerNamed(L"EDGE"), min, max));
    EXPECT_DOUBLE_EQ(min.x, 10); // the line from X0 is shifted with the work
    p = {1, 2, 3};
    guiConvertWorkTablePos(&p, nullptr);
    EXPECT_DOUBLE_EQ(p.x, 1);

    // A diameter lathe turns by its lathe plane; no vertical view on a lathe.
    EXPECT_EQ(guiGetEnableDxfVerticalView(), 1);
    machine.lathe = 1;
    machine.machinePlane = 17;
    guiSetDxfGravityCoord(true);
    EXPECT_DOUBLE_EQ(GetDxfDisplay().baseRotation[1], -90);
    EXPECT_DOUBLE_EQ(GetDxfDisplay().baseRotation[2], -90);
    EXPECT_EQ(guiGetEnableDxfVerticalView(), 0);

    machine = saved;
    CurrentChannelState().ResetTransforms();
    guiSetDxfGravityCoord(true);
}

} // namespace

