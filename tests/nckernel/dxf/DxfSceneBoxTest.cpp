// The DXF drawings and the box the main views are fitted to: a load grows the kernel's scene box by
// the layers shown and fits the main views anew; the interpreter's reset grows it and leaves the
// views as they are.
#include "nckernel/GuiDxfDisplay.h"
#include "nckernel/coords/ViewFit.h"
#include "nckernel/dxf/DxfDisplay.h"
#include "nckernel/guiapi/GuiViewLayers.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/ViewCamera.h"
#include "nckernel/workactions/WorkJigExtents.h"

#include "nckernel/support/DxfTestText.h"
#include "nckernel/support/NcKernelTestSupport.h"

#include <array>

namespace {

using dxftext::Dxf;
using dxftext::Line;

using SceneCorners = std::array<double, 6>; // minimum x, y, z, maximum x, y, z

class DxfSceneBox : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        dxftext::ClearDxfDisplay();
        GetViewLayerSwitches().dxf = 1;
        ClearSceneExtent();
        DestroyAllKernelViews();
        GetNcMachineSettings().workTablePlane = 10;
        GetNcMachineSettings().lathe = 0;
        ViewSceneSource source;
        source.sceneBox = GetSceneExtent; // as the kernel start installs it
        SetViewSceneSource(source);
    }
    void TearDown() override {
        DestroyAllKernelViews();
        SetViewSceneSource({});
        guiFreeDxfDisplay();
        GetViewLayerSwitches().dxf = 0;
        ClearSceneExtent();
        NcKernelTest::TearDown();
    }
    // The stock's box: 100 x 100 x 50 from the origin.
    static void SetStockBox() {
        const double lo[3] = {0, 0, 0}, hi[3] = {100, 100, 50};
        WidenSceneExtent(lo, hi);
    }
    static SceneCorners Scene() {
        SceneCorners c{};
        EXPECT_TRUE(GetSceneExtent(c.data(), c.data() + 3));
        return c;
    }
    // A main view in plan on a square window, fitted to the scene as it is now.
    static QxViewCtx* PlanView(bool machineModel = false) {
        QxViewCtx* v = GetKernelView(CreateKernelView(false));
        EXPECT_NE(v, nullptr);
        if (v == nullptr) return nullptr;
        if (machineModel) v->displayMode |= kViewMachineModel;
        SetViewSize(v, 100, 100);
        v->posture = 0;
        EXPECT_EQ(ResetViewTransform(v), 0);
        return v;
    }
    static double Width(const QxViewCtx* v) { return v->currentBox[3] - v->currentBox[0]; }
    std::wstring Drawing(const char* name, double x0, double y0, double x1, double y1) {
        return WriteFile(name, Dxf({"0", "EDGE"}, Line("EDGE", x0, y0, x1, y1)));
    }
};

TEST_F(DxfSceneBox, LoadBeyondTheStockGrowsTheBoxAndRefitsMainViews) {
    SetStockBox();
    QxViewCtx* plan = PlanView();
    QxViewCtx* machine = PlanView(true);
    ASSERT_TRUE(plan && machine);
    EXPECT_NEAR(Width(plan), 120.0, 1e-9) << "fitted to the stock";
    const double machineWidth = Width(machine);

    ASSERT_EQ(guiLoadDxfDisplay(Drawing("far.dxf", -40, 20, 400, 60).c_str(), 0), 0);
    EXPECT_EQ(Scene(), (SceneCorners{-40, 0, 0, 400, 100, 50})) << "only lowered or raised, never shrunk";
    // 1.2 times the scene's 440 in x, about the middle of the grown box.
    EXPECT_NEAR(Width(plan), 528.0, 1e-9);
    EXPECT_NEAR(plan->rotateCentre[0], 180.0, 1e-9);
    EXPECT_NEAR(Width(machine), machineWidth, 1e-9) << "a machine-model view keeps its fit";
}

TEST_F(DxfSceneBox, LayersWithoutShapesAreLeftOutOfTheBox) {
    // Nothing widened the box before: it becomes the drawing's own, the empty layer "0" adding no
    // origin corner.
    ASSERT_EQ(guiLoadDxfDisplay(Drawing("away.dxf", 200, 250, 300, 260).c_str(), 1), 0);
    ASSERT_EQ(GetDxfDisplay().layers.size(), 2u);
    EXPECT_EQ(Scene(), (SceneCorners{200, 250, 0, 300, 260, 0}));
}

// Coordinates that read as infinite or not a number ("1e999", "nan") place nothing: the box and the
// views fitted to it keep to the drawing's finite points instead of growing without end or losing
// every bound.
TEST_F(DxfSceneBox, PointsOutOfRangeAddNothingToTheBox) {
    SetStockBox();
    QxViewCtx* plan = PlanView();
    ASSERT_NE(plan, nullptr);
    const std::string bad = "  0\nLINE\n  8\nEDGE\n 10\n1e999\n 20\n0\n 30\n0\n 11\n150\n 21\nnan\n 31\n0\n"
                            "  0\nPOINT\n  8\nEDGE\n 10\n-1e999\n 20\n-1e999\n 30\n-1e999\n";
    const std::wstring path = WriteFile("bad.dxf", Dxf({"EDGE"}, Line("EDGE", -40, 20, 400, 60) + bad));
    ASSERT_EQ(guiLoadDxfDisplay(path.c_str(), 0), 0);
    qxpos min{}, max{};
    ASSERT_TRUE(GetDxfLayerBox(0, min, max));
    EXPECT_EQ((SceneCorners{min.x, min.y, min.z, max.x, max.y, max.z}),
              (SceneCorners{-40, 20, 0, 400, 60, 0}));
    EXPECT_EQ(Scene(), (SceneCorners{-40, 0, 0, 400, 100, 50}));
    EXPECT_NEAR(Width(plan), 528.0, 1e-9);
}

TEST_F(DxfSceneBox, DisplaySwitchedOffChangesNothing) {
    SetStockBox();
    QxViewCtx* plan = PlanView();
    ASSERT_NE(plan, nullptr);
    GetViewLayerSwitches().dxf = 0;
    ASSERT_EQ(guiLoadDxfDisplay(Drawing("far.dxf", -40, 20, 400, 60).c_str(), 0), 0);
    EXPECT_EQ(Scene(), (SceneCorners{0, 0, 0, 100, 100, 50}));
    EXPECT_NEAR(Width(plan), 120.0, 1e-9);
    RefreshDxfDisplays(true);
    EXPECT_EQ(Scene(), (SceneCorners{0, 0, 0, 100, 100, 50}));
}

TEST_F(DxfSceneBox, ResetGrowsTheBoxAndKeepsTheViews) {
    SetStockBox();
    // Loaded while the display was off: the box did not grow then.
    GetViewLayerSwitches().dxf = 0;
    ASSERT_EQ(guiLoadDxfDisplay(Drawing("low.dxf", 10, -300, 20, 0).c_str(), 0), 0);
    GetViewLayerSwitches().dxf = 1;
    QxViewCtx* plan = PlanView();
    ASSERT_NE(plan, nullptr);
    // The user zoomed in: a reset must not take that away.
    ZoomView(plan, 4.0);
    const double zoomed = Width(plan);
    ASSERT_NEAR(zoomed, 30.0, 1e-9);

    treset_sw(0);
    EXPECT_EQ(Scene(), (SceneCorners{0, -300, 0, 100, 100, 50}));
    EXPECT_NEAR(Width(plan), zoomed, 1e-9);
    // The next fit frames the drawing too: 1.2 times the 400 in y.
    ASSERT_EQ(FitViewToScene(plan), 0);
    EXPECT_NEAR(Width(plan), 480.0, 1e-9);
}

} // namespace
