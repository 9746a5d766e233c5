// The DXF layers in a kernel view: the drawing pass through the view's display lists (colours, show
// flags, placements, the dashed current layer, three-view planes), the pick of single shapes with
// the points, length, radius and centre they report, and the adjust preview. Drawn on an offscreen
// context and read back.

#include "nckernel/views/DxfViewDraw.h"

#include "nckernel/GuiDxfAdjust.h"
#include "nckernel/GuiDxfDisplay.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/GuiPick.h"
#include "nckernel/coords/PickServices.h"
#include "nckernel/views/PickDetail.h"
#include "nckernel/dxf/DxfAdjust.h"
#include "nckernel/dxf/DxfDisplay.h"
#include "nckernel/dxf/DxfShapes.h"
#include "nckernel/guiapi/GuiViewLayers.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/PickDetail.h"
#include "nckernel/views/ViewDraw.h"
#include "nckernel/views/ViewPick.h"

#include "cutsolid/slgeometry.h"
#include "cutsolid/slview.h"
#include "nckernel/workactions/MachineModelMotion.h"
#include "nckernel/support/DxfTestText.h"
#include "nckernel/support/NcKernelTestSupport.h"
#include "nckernel/support/OffscreenKernelView.h"

#include <GL/gl.h>

#include <cmath>
#include <memory>

namespace {

using dxftext::Arc;
using dxftext::Circle;
using dxftext::Dxf;
using dxftext::Line;

constexpr double kPi = 3.14159265358979323846;

class DxfViewDraw : public NcKernelTest, protected OffscreenKernelView {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        dxftext::ClearDxfDisplay();
        ResetPickState();
        GetDxfAdjustInfo() = DxfAdjustInfo{};
        OpenView();
        if (!surface || HasFatalFailure()) return;
        UseCentredBox();
    }
    void TearDown() override {
        // The picks here stop before the pass accepts its candidates: hand them to the hover record
        // so that no later test finds them.
        AcceptPickCandidate(true);
        FreePickList();
        ResetPickState();
        GetDxfAdjustInfo() = DxfAdjustInfo{};
        guiFreeDxfDisplay();
        GetDxfDisplaySettings() = DxfDisplaySettings{};
        GetViewLayerSwitches().dxf = 0;
        CloseView();
        NcKernelTest::TearDown();
    }
    void Load(const char* name, const std::string& text) {
        ASSERT_EQ(guiLoadDxfDisplay(WriteFile(name, text).c_str(), 0), 0);
    }
    // Layer 0 "A": a line along x through the origin; layer 1 "B": a line along y.
    void LoadCross() {
        Load("cross.dxf", Dxf({"A", "B"}, Line("A", -50, 0, 50, 0) + Line("B", 0, -50, 0, 50)));
        SetColour(0, 255, 0, 0);
        SetColour(1, 0, 255, 0);
    }
    static void SetColour(int layer, uint8_t r, uint8_t g, uint8_t b) {
        qxDxfLayerInfo info = GetDxfDisplay().layers[static_cast<size_t>(layer)];
        info.color[0] = r, info.color[1] = g, info.color[2] = b;
        ASSERT_TRUE(ApplyDxfLayerInfo(layer, info));
    }
    static void Place(int layer, double x, double y, uint8_t show = 1) {
        qxDxfLayerInfo info = GetDxfDisplay().layers[static_cast<size_t>(layer)];
        info.posX = x, info.posY = y, info.show = show;
        ASSERT_TRUE(ApplyDxfLayerInfo(layer, info));
    }
    void Frame() {
        glClear(GL_COLOR_BUFFER_BIT);
        DrawDxfDisplayLayer(view, static_cast<long>(kDrawFrame));
    }
    // Window pixel of a model point of the centred box (1.2 units a pixel), y from the bottom.
    static int Px(double v) { return static_cast<int>(std::lround((v + 60) / 1.2)); }
    // The lit pixels of row y between x0 and x1 that are of the colour.
    static int CountRow(const std::vector<uint8_t>& rgb, int y, int x0, int x1, const std::vector<int>& colour) {
        int n = 0;
        for (int x = x0; x <= x1; ++x)
            n += PixelAt(rgb, x, y) == colour ? 1 : 0;
        return n;
    }
    static bool ColourNear(const std::vector<uint8_t>& rgb, int x, int y, const std::vector<int>& colour, int reach = 1) {
        for (int dx = -reach; dx <= reach; ++dx)
            for (int dy = -reach; dy <= reach; ++dy)
                if (PixelAt(rgb, x + dx, y + dy) == colour) return true;
        return false;
    }
    // One pick pass of the DXF layer at window point (x, y), y from the top; the pick's result.
    int PickAt(int x, int y) {
        view->pickPoint[0] = x;
        view->pickPoint[1] = y;
        EXPECT_EQ(BeginViewPick(view), 0);
        DrawDxfDisplayLayer(view, 0x10000);
        return PickDxfDisplayLayer(view);
    }
    static const PickRecord* Candidate() { return GetKernelPickState().candidates; }

    const std::vector<int> kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlack{0, 0, 0};
};

TEST_F(DxfViewDraw, ShownLayersDrawInTheirColoursUnderTheirPlacementThroughTheViewsLists) {
    if (!surface) return;
    LoadCross();
    Place(1, 0, 0, 0);
    Frame();
    auto rgb = WindowPixels();
    EXPECT_EQ(PixelAt(rgb, Px(30), Px(0)), kRed);
    EXPECT_EQ(PixelAt(rgb, Px(0), Px(30)), kBlack) << "a hidden layer is not drawn";
    EXPECT_EQ(PixelAt(rgb, Px(-55), Px(0)), kBlack) << "the line ends at -50";
    const qxDxfDisplayList& lists = view->dxfLists;
    ASSERT_NE(lists.first, 0);
    EXPECT_EQ(lists.count, 2);
    EXPECT_EQ(lists.rebuild, 0);
    EXPECT_EQ(glIsList(static_cast<GLuint>(lists.first + 1)), GL_TRUE);

    // The placement and the colour apply around the compiled list: no rebuild is needed for them.
    const int32_t first = lists.first;
    Place(0, 0, 12);
    Place(1, 0, 0, 1);
    guiBuildMcDxfDisplay({-24, 0, 0}, {0, 0, 0});
    Frame();
    rgb = WindowPixels();
    EXPECT_EQ(lists.first, first);
    EXPECT_EQ(PixelAt(rgb, Px(10), Px(12)), kRed);
    EXPECT_EQ(PixelAt(rgb, Px(10), Px(0)), kBlack);
    EXPECT_EQ(PixelAt(rgb, Px(30), Px(12)), kBlack) << "the line ends at 50 - 24";
    EXPECT_EQ(PixelAt(rgb, Px(-24), Px(30)), kGreen) << "the display translation moves every layer";
    EXPECT_EQ(PixelAt(rgb, Px(0), Px(30)), kBlack);
    guiBuildMcDxfDisplay({0, 0, 0}, {0, 0, 0});

    // A further drawing marks the lists stale; the next frame compiles a block for all three layers.
    Load("more.dxf", Dxf({"C"}, Line("C", -50, -30, 50, -30)));
    EXPECT_EQ(lists.rebuild, 1);
    SetColour(2, 0, 0, 255);
    Frame();
    rgb = WindowPixels();
    EXPECT_EQ(lists.count, 3);
    EXPECT_EQ(lists.rebuild, 0);
    EXPECT_EQ(PixelAt(rgb, Px(30), Px(-30)), (std::vector<int>{0, 0, 255}));
    EXPECT_EQ(PixelAt(rgb, Px(30), Px(12)), kRed);
}

TEST_F(DxfViewDraw, TheCurrentLayerIsDashedAndNothingDrawsWithoutAFile) {
    if (!surface) return;
    Frame();
    EXPECT_EQ(view->dxfLists.first, 0) << "no lists without a drawing";
    LoadCross();
    Frame();
    const int solid = CountRow(WindowPixels(), Px(0), Px(-40), Px(40), kRed);
    EXPECT_GE(solid, 60);
    guiSetDxfCurrentLayer(0);
    Frame();
    const int dashed = CountRow(WindowPixels(), Px(0), Px(-40), Px(40), kRed);
    EXPECT_GT(dashed, solid / 4);
    EXPECT_LT(dashed, solid * 3 / 4) << "the current layer is drawn dashed";
    guiSetDxfCurrentLayer(-1);
}

TEST_F(DxfViewDraw, ThreeViewPlanesDrawTheirLayersUnderTheirOwnMatrices) {
    if (!surface) return;
    LoadCross();
    // The display translation does not apply to the planes.
    guiBuildMcDxfDisplay({0, 40, 0}, {0, 0, 0});
    GetDxfDisplaySettings().mode = 2;
    CQxDxf& d = GetDxfDisplay();
    d.threeView = std::make_unique<qxDxf3ViewDraw>();
    qxDxfPlaneDraw& top = d.threeView->planes[qxDxf3ViewDraw::kTop];
    top.layer = 0;
    top.show = 1;
    slM4x4pTransn(&top.placement, 0, -20, 0);
    top.translation = {0, 0, 0};
    // Plane 2 shows layer B moved 30 along x by its offset; plane 3 is shown without a layer.
    qxDxfPlaneDraw& right = d.threeView->planes[qxDxf3ViewDraw::kRight];
    right.layer = 1;
    right.show = 1;
    right.translation = {30, 0, 0};
    BuildDxf3ViewPlaneMatrix(qxDxf3ViewDraw::kRight);
    d.threeView->planes[qxDxf3ViewDraw::kBack].show = 1;
    InvalidateDxfDisplayLists();
    Frame();
    auto rgb = WindowPixels();
    EXPECT_EQ(PixelAt(rgb, Px(10), Px(-20)), kRed);
    EXPECT_EQ(PixelAt(rgb, Px(10), Px(20)), kBlack);
    EXPECT_EQ(PixelAt(rgb, Px(30), Px(35)), kGreen);
    EXPECT_EQ(PixelAt(rgb, Px(0), Px(35)), kBlack);
    EXPECT_GE(view->dxfLists.count, qxDxf3ViewDraw::kPlaneCount) << "planes 0 to 4 have their lists";

    // Hidden, the plane is left out.
    right.show = 0;
    Frame();
    rgb = WindowPixels();
    EXPECT_EQ(PixelAt(rgb, Px(30), Px(35)), kBlack);
    EXPECT_EQ(PixelAt(rgb, Px(10), Px(-20)), kRed);
}

TEST_F(DxfViewDraw, APickedLineReportsItsEndsLengthAndThePointUnderTheMouse) {
    if (!surface) return;
    LoadCross();
    Place(0, 0, 6);
    // Y 6 lies 5 pixels above the middle; x pixel 75 is X 30.
    ASSERT_EQ(PickAt(75, 45), 1);
    const PickedElementRecord& scene = GetPickedElementRecord();
    EXPECT_EQ(scene.filled, 1);
    EXPECT_NEAR(scene.snap[0], 0, 1e-9) << "the mid point";
    EXPECT_NEAR(scene.snap[1], 6, 1e-9);
    const PickRecord* r = Candidate();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->kind, kDxfPickLine);
    EXPECT_EQ(r->elementCode, 2);
    EXPECT_EQ(r->dxfLayer, 0);
    EXPECT_EQ(r->dxfShape, 1);
    EXPECT_NEAR(r->length, 100, 1e-9);
    EXPECT_NEAR(r->segmentStart.x, -50, 1e-9);
    EXPECT_NEAR(r->segmentStart.y, 6, 1e-9);
    EXPECT_NEAR(r->segmentEnd.x, 50, 1e-9);
    ASSERT_EQ(r->count, 2);
    ASSERT_EQ(r->points.size(), 6u);
    EXPECT_NEAR(r->points[4], 6, 1e-9) << "the points under the layer's placement";
    EXPECT_NEAR(r->point.x, 30, 1.2);
    EXPECT_NEAR(r->point.y, 6, 1e-9);
    EXPECT_LT(r->depth, 1.0) << "the candidate can win against the far plane";

    // The picked point follows the mouse beyond the line's end: it is not clamped.
    FreePickList();
    ResetPickState();
    ASSERT_EQ(PickAt(93, 45), 1);
    ASSERT_NE(Candidate(), nullptr);
    EXPECT_GT(Candidate()->point.x, 50.5);

    // Away from every shape nothing is hit.
    FreePickList();
    EXPECT_EQ(PickAt(20, 80), 0);
}

TEST_F(DxfViewDraw, PicksOfTheSecondLayerAndOfAHiddenLayer) {
    if (!surface) return;
    LoadCross();
    // Pick names run over the layer records: the vertical line is layer 1, its first shape.
    ASSERT_EQ(PickAt(50, 25), 1);
    ASSERT_NE(Candidate(), nullptr);
    EXPECT_EQ(Candidate()->dxfLayer, 1);
    EXPECT_EQ(Candidate()->kind, kDxfPickLine);
    ResetPickState();
    Place(1, 0, 0, 0);
    EXPECT_EQ(PickAt(50, 25), 0) << "a hidden layer cannot be picked";
}

// A 6 x 6 unit box over the 100 pixels (0.06 units a pixel), so that the outline points of a circle
// of radius 2 lie over three pixels apart.
class DxfViewPickOutline : public DxfViewDraw {
protected:
    void SetUp() override {
        DxfViewDraw::SetUp();
        if (!surface || HasFatalFailure()) return;
        const double box[6] = {-3, -3, -100, 3, 3, 100};
        std::copy(box, box + 6, view->currentBox);
        ASSERT_EQ(SetViewProjection(view, 0x111), 0);
    }
};

TEST_F(DxfViewPickOutline, ACircleNearItsSeamUsesTheWrapAroundNeighbour) {
    if (!surface) return;
    Load("circle.dxf", Dxf({"H"}, Circle("H", 0, 0, 2)));
    // The outline starts at (2, 0), window (83.3, 50); the mouse is one pixel below it.
    ASSERT_EQ(PickAt(83, 51), 1);
    const PickRecord* r = Candidate();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->kind, kDxfPickCircle);
    EXPECT_NEAR(r->radius, 2, 1e-12);
    EXPECT_NEAR(r->length, 4 * kPi, 1e-9);
    EXPECT_NEAR(r->centre.x, 0, 1e-12);
    // The segment from the last distinct outline point (below the seam) to the first.
    EXPECT_LT(r->segmentStart.y, -0.1);
    EXPECT_NEAR(r->segmentEnd.x, 2, 1e-9);
    EXPECT_NEAR(r->segmentEnd.y, 0, 1e-9);
    EXPECT_LT(r->point.y, 0) << "the picked point lies on the mouse's side of the seam";
    EXPECT_NEAR(std::hypot(r->point.x, r->point.y), 2, 0.01);
    const PickedElementRecord& scene = GetPickedElementRecord();
    EXPECT_NEAR(scene.snap[0], 0, 1e-12) << "a circle's mid point is its centre";
    EXPECT_NEAR(scene.radius, 2, 1e-12);

    // Above the seam the segment runs from the first point on.
    ResetPickState();
    ASSERT_EQ(PickAt(83, 49), 1);
    ASSERT_NE(Candidate(), nullptr);
    EXPECT_NEAR(Candidate()->segmentStart.y, 0, 1e-9);
    EXPECT_GT(Candidate()->segmentEnd.y, 0.1);
    EXPECT_GT(Candidate()->point.y, 0);
}

TEST_F(DxfViewPickOutline, AnArcKeepsItsEndsAndUsesItsFirstSegmentAtItsStart) {
    if (!surface) return;
    Load("arc.dxf", Dxf({"H"}, Arc("H", 0, 0, 2, 0, 90)));
    // Below the arc's first point: the arc does not wrap, its first segment is taken.
    ASSERT_EQ(PickAt(83, 51), 1);
    const PickRecord* r = Candidate();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->kind, kDxfPickArc);
    EXPECT_NEAR(r->segmentStart.x, 2, 1e-9);
    EXPECT_NEAR(r->segmentEnd.y, 2, 1e-9) << "an arc reports its first and last point";
    EXPECT_NEAR(r->segmentEnd.x, 0, 1e-9);
    EXPECT_GT(r->point.y, 0);
    EXPECT_NEAR(r->radius, 2, 1e-12);
    EXPECT_NEAR(r->length, kPi, 0.01) << "an arc's length is that of its outline";
    const PickedElementRecord& scene = GetPickedElementRecord();
    const double middle = std::hypot(scene.snap[0], scene.snap[1]);
    EXPECT_NEAR(middle, 2, 0.01);
    EXPECT_NEAR(scene.snap[0], scene.snap[1], 0.05) << "the middle of a quarter arc lies at 45 degrees";
}

TEST(DxfPickInterpolation, ThePointFollowsTheWindowDistanceAndFallsBackToTheStart) {
    struct Case {
        const char* what;
        int mouse[2];
        double s0[2], s1[2];
        double expectedX;
    };
    const Case cases[] = {
        {"halfway", {5, 0}, {0, 0}, {10, 0}, 5},
        {"beyond the end", {15, 0}, {0, 0}, {10, 0}, 15},
        {"distance, not projection", {0, 5}, {0, 0}, {10, 0}, 5},
        {"segment shorter than 1e-10", {7, 7}, {3, 3}, {3, 3 + 1e-11}, 0},
    };
    const qxpos p0{0, 0, 0}, p1{10, 20, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qxpos p = InterpolatePickPoint(c.mouse, c.s0, c.s1, p0, p1);
        EXPECT_NEAR(p.x, c.expectedX, 1e-12);
        EXPECT_NEAR(p.y, 2 * c.expectedX, 1e-12);
    }
}

TEST_F(DxfViewDraw, ThreeViewPicksNameThePlaneAndReportItsLayer) {
    if (!surface) return;
    LoadCross();
    GetDxfDisplaySettings().mode = 2;
    CQxDxf& d = GetDxfDisplay();
    d.threeView = std::make_unique<qxDxf3ViewDraw>();
    // Plane 2 shows layer 1 (the vertical line) at x 30.
    qxDxfPlaneDraw& plane = d.threeView->planes[qxDxf3ViewDraw::kRight];
    plane.layer = 1;
    plane.show = 1;
    slM4x4pTransn(&plane.placement, 30, 0, 0);
    EXPECT_EQ(d.GetViewLayer(3), 1);
    EXPECT_EQ(d.GetViewLayer(6), -1);
    // The display translation moves neither the drawn plane nor what its pick reports.
    guiBuildMcDxfDisplay({0, 40, 0}, {0, 0, 0});
    ASSERT_EQ(PickAt(Px(30), 25), 1);
    ASSERT_NE(Candidate(), nullptr);
    EXPECT_EQ(Candidate()->dxfLayer, 1);
    EXPECT_NEAR(Candidate()->segmentStart.x, 30, 1e-9);
    EXPECT_NEAR(Candidate()->segmentStart.y, -50, 1e-9);
    EXPECT_NEAR(Candidate()->point.x, 30, 1e-9);
    EXPECT_NEAR(Candidate()->point.y, 30, 1.2) << "the point under the mouse";
}

TEST_F(DxfViewDraw, TheAdjustPreviewDrawsOnlyTheAdjustLayerMovedWithALineAndMarker) {
    if (!surface) return;
    LoadCross();
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(DrawDxfAdjustPreview(view), 0);
    EXPECT_EQ(CountRow(WindowPixels(), Px(0), 0, 99, kRed), 0) << "nothing before a start point";

    DxfAdjustInfo& a = GetDxfAdjustInfo();
    a.layer = 0;
    ApplyDxfAdjustInfo({-30, 0, 0}, true);
    ApplyDxfAdjustInfo({-30, 24, 0}, false);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(DrawDxfAdjustPreview(view), 0);
    const auto rgb = WindowPixels();
    EXPECT_TRUE(ColourNear(rgb, Px(30), Px(24), kRed)) << "layer A moved by the adjust translation";
    EXPECT_FALSE(ColourNear(rgb, Px(30), Px(0), kRed));
    EXPECT_FALSE(ColourNear(rgb, Px(0), Px(-30), kGreen, 2)) << "the other layers are left out";
    // In the pick overlay's line colour (white until a kernel start makes it yellow).
    const uint8_t* line = GetPickOverlayColours().line;
    EXPECT_TRUE(ColourNear(rgb, Px(-30), Px(10), (std::vector<int>{line[0], line[1], line[2]})))
        << "the line start to end";
    // The marker: a magenta triangle with its apex on the end point, 8 pixels deep.
    bool marker = false;
    for (int dy = -9; dy <= 9 && !marker; ++dy)
        marker = ColourNear(rgb, Px(-30), Px(24) + dy, (std::vector<int>{255, 0, 255}), 3);
    EXPECT_TRUE(marker);
}

// The pass as the views run it: the DXF row of the main table draws the layers in a frame and picks
// them in a pick, the picked shape becoming the pick list's record.
TEST_F(DxfViewDraw, TheMainTablesDxfRowDrawsAndPicksTheLayers) {
    if (!surface) return;
    const uint32_t edition = GetNcKernelSettings().productMode;
    GetNcKernelSettings().productMode = kEditionVorn;
    InstallViewLayers();
    LoadCross();
    view->displayMode = kViewWire;
    GetViewLayerSwitches().dxf = 0;
    glClear(GL_COLOR_BUFFER_BIT);
    DrawViewScene(view, kDrawFrame);
    EXPECT_NE(PixelAt(WindowPixels(), Px(30), Px(0)), kRed) << "the switch is off";
    GetViewLayerSwitches().dxf = 1;
    glClear(GL_COLOR_BUFFER_BIT);
    DrawViewScene(view, kDrawFrame);
    EXPECT_EQ(PixelAt(WindowPixels(), Px(30), Px(0)), kRed);

    ASSERT_EQ(guiInitPickQxView(0x10000), 0);
    view->pickPoint[0] = Px(30);
    view->pickPoint[1] = 50;
    EXPECT_EQ(DrawViewScene(view, 0x10000), 1);
    const KernelPickState& s = GetKernelPickState();
    ASSERT_EQ(s.count, 1);
    EXPECT_EQ(s.records->kind, kDxfPickLine);
    EXPECT_EQ(s.records->dxfLayer, 0);
    guiTermPickQxView();
    FreeViewLayers();
    GetNcKernelSettings().productMode = edition;
}

// The adjust as the dialog drives it: a click on a circle in the adjust pick mode gives its centre as
// the start point and its layer as the one to move; once an end point is set every frame previews the
// move.
TEST_F(DxfViewDraw, AnAdjustPickOnACircleStartsAtItsCentreAndTheFramesPreviewTheMove) {
    if (!surface) return;
    const uint32_t edition = GetNcKernelSettings().productMode;
    GetNcKernelSettings().productMode = kEditionVorn;
    InstallViewLayers();
    Load("holes.dxf", Dxf({"A", "H"}, Line("A", -50, -40, 50, -40) + Circle("H", 20, 20, 10)));
    SetColour(1, 255, 0, 0);
    view->displayMode = kViewWire;
    GetViewLayerSwitches().dxf = 1;
    ASSERT_EQ(guiInitPickQxView(0x1000000), 0);
    // The circle's right-hand point (30, 20).
    view->pickPoint[0] = Px(30);
    view->pickPoint[1] = 99 - Px(20);
    ASSERT_EQ(DrawViewScene(view, 0x1000000), 1);
    auto pack = std::make_unique<tagGUIPackParams>();
    pack->bFlag[0] = 0;
    ASSERT_EQ(guiGetDxfAdjustInfo(pack.get()), 0);
    EXPECT_NEAR(pack->dValueEx[0], 20, 1e-9);
    EXPECT_NEAR(pack->dValueEx[1], 20, 1e-9);
    EXPECT_EQ(PackIntSlot(*pack, 0), 1);
    EXPECT_TRUE(GetDxfAdjustInfo().startSet);
    EXPECT_EQ(GetDxfAdjustInfo().layer, 1);

    pack->bFlag[0] = 1;
    pack->dValueEx[0] = 20, pack->dValueEx[1] = 44, pack->dValueEx[2] = 0;
    ASSERT_EQ(guiSetDxfAdjustInfo(pack.get()), 0);
    glClear(GL_COLOR_BUFFER_BIT);
    DrawViewScene(view, kDrawFrame);
    const auto rgb = WindowPixels();
    EXPECT_TRUE(ColourNear(rgb, Px(30), Px(20), kRed)) << "the layer where it is";
    EXPECT_TRUE(ColourNear(rgb, Px(30), Px(44), kRed)) << "and where the move takes it";
    guiTermPickQxView();
    FreeViewLayers();
    GetNcKernelSettings().productMode = edition;
}

// A click through the pick export on a view with its own GL view: the DXF shape under the pointer
// becomes the one picked record, and a hover leaves the pick list alone.
TEST_F(DxfViewDraw, ThePickExportPicksTheShapeUnderThePointer) {
    if (!surface) return;
    const uint32_t edition = GetNcKernelSettings().productMode;
    GetNcKernelSettings().productMode = kEditionVorn;
    InstallViewLayers();
    const int32_t redraws = GetMachineAnimationState().redrawCounter;
    GetMachineAnimationState().redrawCounter = 1;
    view->slView = slCreateView();
    ASSERT_NE(view->slView, nullptr);
    ASSERT_EQ(slBuildView(view->slView, surface, nullptr), 0);
    int slot = -1;
    for (int i = 0; i < kKernelMainViews; ++i)
        if (GetKernelView(i) == view) slot = i;
    ASSERT_GE(slot, 0);
    LoadCross();
    view->displayMode = kViewWire;
    GetViewLayerSwitches().dxf = 1;
    ASSERT_EQ(guiInitPickQxView(0x10000), 0);
    // Hovering over the vertical line (layer B) takes nothing.
    EXPECT_EQ(guiPickQxView(slot, 0x10000 | 0x100, Px(0), 20), 0);
    EXPECT_EQ(GetKernelPickState().count, 0);
    ASSERT_NE(GetKernelPickState().hover, nullptr);
    EXPECT_EQ(GetKernelPickState().hover->dxfLayer, 1);
    ASSERT_EQ(guiPickQxView(slot, 0x10000, Px(0), 20), 1);
    const KernelPickState& s = GetKernelPickState();
    ASSERT_EQ(s.count, 1);
    EXPECT_EQ(s.records->kind, kDxfPickLine);
    EXPECT_EQ(s.records->dxfLayer, 1);
    EXPECT_NEAR(s.records->point.x, 0, 1e-9);
    EXPECT_NEAR(s.records->point.y, (99 - 20) * 1.2 - 60, 1.5);
    guiTermPickQxView();
    ASSERT_TRUE(platform::GlMakeCurrent(context));
    view->slView = slDestroyView(view->slView);
    GetMachineAnimationState().redrawCounter = redraws;
    FreeViewLayers();
    GetNcKernelSettings().productMode = edition;
}

TEST(DxfAdjustPickMode, TheAdjustModeStartsWithoutPointsAndInstallsThePreview) {
    GetDxfAdjustInfo().startSet = true;
    GetDxfAdjustInfo().layer = 3;
    ASSERT_EQ(guiInitPickQxView(0x1000000), 0);
    EXPECT_EQ(PickAfterDrawHook(), &DrawDxfAdjustPreview);
    EXPECT_EQ(PickBeforeDrawHook(), nullptr);
    EXPECT_FALSE(GetDxfAdjustInfo().startSet);
    EXPECT_EQ(GetDxfAdjustInfo().layer, -1);
    // The measurement comes first when both are asked for, and leaves the adjust points alone.
    GetDxfAdjustInfo().startSet = true;
    ASSERT_EQ(guiInitPickQxView(0x1000000 | 0x100000), 0);
    EXPECT_NE(PickAfterDrawHook(), &DrawDxfAdjustPreview);
    EXPECT_TRUE(GetDxfAdjustInfo().startSet);
    guiTermPickQxView();
    GetDxfAdjustInfo() = DxfAdjustInfo{};
}

} // namespace
