// Window overlays of a kernel view: model points projected into the window and back, the 2-D pixel
// bracket, point markers, the current tool's control-point mark and the tool layer's sweep choice.

#include "nckernel/views/ViewOverlay.h"
#include "nckernel/GuiMessages.h"
#include "nckernel/nctext/NcMessageList.h"
#include "cutsolid/sloverlay.h"
#include "cutsolid/slview.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/GuiViewLayers.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/NcCommandTable.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/PointMarker.h"
#include "nckernel/views/PreviewScene.h"
#include "nckernel/views/ViewCamera.h"
#include "nckernel/views/ViewContext.h"
#include "nckernel/views/ViewDraw.h"
#include "nckernel/workactions/MachineModelMotion.h"
#include "nckernel/views/ViewPick.h"
#include "nckernel/support/OffscreenKernelView.h"
#include "toolform/toolform.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

namespace {

class ViewOverlay : public ::testing::Test, protected OffscreenKernelView {
protected:
    void SetUp() override {
        OpenView();
        if (!surface || HasFatalFailure()) return;
        UseCentredBox();
    }
    void TearDown() override { CloseView(); }

    static std::vector<uint8_t> Pixels() { return WindowPixels(); }
    static std::vector<int> At(const std::vector<uint8_t>& rgb, int x, int y) { return PixelAt(rgb, x, y); }
    static int Lit(const std::vector<uint8_t>& rgb) {
        int n = 0;
        for (size_t i = 0; i + 2 < rgb.size(); i += 3)
            if (rgb[i] > 40 || rgb[i + 1] > 40 || rgb[i + 2] > 40) ++n;
        return n;
    }
};

TEST_F(ViewOverlay, ProjectionOfAHandWorkedPointAndBackThroughTheDepthBuffer) {
    // (30, 30, 50): x and y half-way to the right and top edges; z 50 of the 100 to the near plane.
    const ViewWindowPoint up = ProjectToWindow(view, {30, 30, 50});
    EXPECT_NEAR(up.x, 75.0, 1e-5);
    EXPECT_NEAR(up.y, 75.0, 1e-5);
    EXPECT_NEAR(up.depth, 0.25, 1e-5);
    const ViewWindowPoint down = ProjectToWindow2(view, {30, 30, 50});
    EXPECT_NEAR(down.x, 75.0, 1e-5);
    EXPECT_NEAR(down.y, 25.0, 1e-5);
    EXPECT_NEAR(down.depth, 0.25, 1e-5);
    // The top edge of the viewport.
    EXPECT_NEAR(ProjectToWindow(view, {0, 60, 0}).y, 100.0, 1e-5);
    EXPECT_NEAR(ProjectToWindow2(view, {0, 60, 0}).y, 0.0, 1e-5);

    // A plane at z = 50 fills the depth buffer; the pixel the point went to comes back to it.
    glEnable(GL_DEPTH_TEST);
    glBegin(GL_QUADS);
    glVertex3d(-70, -70, 50);
    glVertex3d(70, -70, 50);
    glVertex3d(70, 70, 50);
    glVertex3d(-70, 70, 50);
    glEnd();
    glFinish();
    glDisable(GL_DEPTH_TEST);
    const qxpos back = UnprojectWindowPoint(75, 25);
    EXPECT_NEAR(back.x, 30.0, 1e-4);
    EXPECT_NEAR(back.y, 30.0, 1e-4);
    EXPECT_NEAR(back.z, 50.0, 1e-3);
    const qxpos corner = UnprojectWindowPoint(0, 100);
    EXPECT_NEAR(corner.x, -60.0, 1e-4);
    EXPECT_NEAR(corner.y, -60.0, 1e-4);
}

// With no context current the conversions have no camera and no viewport to read: the window point
// is the origin, not one turned over a viewport height left behind by an earlier call.
TEST_F(ViewOverlay, ProjectionWithoutAContextIsTheOrigin) {
    ASSERT_NEAR(ProjectToWindow2(view, {30, 30, 50}).y, 25.0, 1e-5);
    platform::GlReleaseCurrent();
    for (const ViewWindowPoint w : {ProjectToWindow(nullptr, {30, 30, 50}), ProjectToWindow2(nullptr, {30, 30, 50})}) {
        EXPECT_EQ(w.x, 0.0);
        EXPECT_EQ(w.y, 0.0);
        EXPECT_EQ(w.depth, 0.0);
    }
    const qxpos back = UnprojectWindowPoint(75, 25);
    EXPECT_EQ(back.x, 0.0);
    EXPECT_EQ(back.y, 0.0);
    EXPECT_EQ(back.z, 0.0);
    ASSERT_TRUE(platform::GlMakeCurrent(context));
}

TEST_F(ViewOverlay, TheTwoDimensionalBracketWorksInPixelsAndPutsTheCameraBack) {
    GLdouble before[16], after[16];
    glGetDoublev(GL_PROJECTION_MATRIX, before);
    ASSERT_EQ(BeginViewOverlay2D(), 0);
    glColor3f(1, 0, 0);
    glPointSize(1);
    glBegin(GL_POINTS);
    glVertex2f(10.5f, 90.5f);
    glEnd();
    EXPECT_EQ(EndViewOverlay2D(), 0);
    glGetDoublev(GL_PROJECTION_MATRIX, after);
    for (int i = 0; i < 16; ++i)
        EXPECT_DOUBLE_EQ(after[i], before[i]);
    const std::vector<uint8_t> rgb = Pixels();
    EXPECT_EQ(At(rgb, 10, 90), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(Lit(rgb), 1);
    // Model points still land where the camera puts them.
    EXPECT_NEAR(ProjectToWindow(view, {30, 30, 50}).x, 75.0, 1e-5);

    // An empty viewport: nothing entered, the projection stack untouched.
    GLint depth0 = 0, depth1 = 0;
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth0);
    glViewport(0, 0, 0, 0);
    EXPECT_EQ(BeginViewOverlay2D(), -1);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth1);
    EXPECT_EQ(depth1, depth0);
    EndViewOverlay2DIfActive(false);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth1);
    EXPECT_EQ(depth1, depth0);
}

TEST_F(ViewOverlay, PointMarkersByKind) {
    // Kind 102: point at (x, y), label "Z" 10 pixels left and below.
    const PointMarkerRow* row = PointMarkerTable();
    int rows = 0;
    const PointMarkerRow* z = nullptr;
    for (; row->kind != -1; ++row, ++rows)
        if (row->kind == 102) z = row;
    EXPECT_EQ(rows, kPointMarkerRows);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(std::wstring(z->label), L"Z");
    EXPECT_EQ(z->dx, -10);
    EXPECT_EQ(z->dy, -10);

    GetGuiSimSettings().pointSize = 1.0;
    ASSERT_EQ(BeginViewOverlay2D(), 0);
    DrawPointMarker(view, 20, 30, 102, 0x0000FF);   // red
    DrawPointMarker(nullptr, 40, 30, 73, 0xFF0000); // blue, no view: the point only
    DrawPointMarker(view, 60, 30, 0, 0xFFFFFF);     // unknown kind
    DrawPointMarker(nullptr, 80, 30, 17, 0xFFFFFF); // a triangle needs a view
    DrawPointMarker(view, 50, 60, 17, 0x00FF00);    // green triangle, apex at (50, 60)
    EndViewOverlay2D();
    const std::vector<uint8_t> rgb = Pixels();
    EXPECT_EQ(At(rgb, 20, 30), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(At(rgb, 40, 30), (std::vector<int>{0, 0, 255}));
    EXPECT_EQ(At(rgb, 60, 30), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(At(rgb, 80, 30), (std::vector<int>{0, 0, 0}));
    // The triangle rises 8 pixels over a base 14 wide: inside near its base, nothing below the apex.
    EXPECT_EQ(At(rgb, 50, 66), (std::vector<int>{0, 255, 0}));
    EXPECT_EQ(At(rgb, 45, 67), (std::vector<int>{0, 255, 0}));
    EXPECT_EQ(At(rgb, 50, 57), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(At(rgb, 50, 70), (std::vector<int>{0, 0, 0}));
    GetGuiSimSettings().pointSize = 2.0;
}

TEST_F(ViewOverlay, ToolPointMarkSitsAtTheToolsControlPoint) {
    NcChannelTable& channels = GetNcChannelTable();
    const int savedCurrent = channels.current;
    channels.current = 0;
    ToolChannelRecord* record = GetToolChannel(CurrentToolChannel());
    ASSERT_NE(record, nullptr);
    const ToolStationRecord saved = record->current;
    NcMachineSettings& machine = GetNcMachineSettings();
    const NcMachineSettings savedMachine = machine;
    machine.workTablePlane = 10;
    machine.lathe = 1; // X offsets are diameters
    ChannelState& state = CurrentChannelState();
    const ChannelState savedState = state;
    state.ResetTransforms();
    state.toolPosition[0] = -30;
    state.toolPosition[1] = 12;

    tagToolList tool;
    tool.cutterxyz[0] = 24; // a diameter: 12 from the tool position
    tool.cutterxyz[1] = 6;
    record->current.tool = &tool;
    record->current.number = -1;
    DrawToolPointMark(view);
    EXPECT_EQ(Lit(Pixels()), 0) << "no current tool";

    record->current.number = 3;
    DrawToolPointMark(view);
    // (-18, 18) in model units: pixel (35, 65).
    const std::vector<uint8_t> rgb = Pixels();
    EXPECT_EQ(At(rgb, 35, 65), (std::vector<int>{255, 255, 0}));
    EXPECT_EQ(At(rgb, 50, 50), (std::vector<int>{0, 0, 0}));
    EXPECT_GE(Lit(rgb), 1);
    EXPECT_LE(Lit(rgb), 16) << "a point of size 3";

    // A lathe in radius mode gives its X offsets as radii: the mark sits 12 from the tool position.
    glClear(GL_COLOR_BUFFER_BIT);
    machine.lathe = 2;
    tool.cutterxyz[0] = 12;
    DrawToolPointMark(view);
    const std::vector<uint8_t> radius = Pixels();
    EXPECT_EQ(At(radius, 35, 65), (std::vector<int>{255, 255, 0})) << "(-30 + 12, 12 + 6)";
    EXPECT_EQ(At(radius, 30, 65), (std::vector<int>{0, 0, 0})) << "not halved to (-24, 18)";

    record->current = saved;
    state = savedState;
    machine = savedMachine;
    channels.current = savedCurrent;
}

// Orange (1, 0.5, 0) at or next to pixel (x, y).
bool OrangeNear(const std::vector<uint8_t>& rgb, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const std::vector<int> c = OffscreenKernelView::PixelAt(rgb, x + dx, y + dy);
            if (c[0] > 200 && c[1] > 100 && c[1] < 160 && c[2] < 40) return true;
        }
    return false;
}

TEST_F(ViewOverlay, UserPointsAreMarkedAtTheirWorkPositionsWithTheirNumberedNames) {
    GuiSimSettings& settings = GetGuiSimSettings();
    const GuiSimSettings savedSettings = settings;
    NcMachineSettings& machine = GetNcMachineSettings();
    const NcMachineSettings savedMachine = machine;
    machine.workTablePlane = 10;
    machine.lathe = 0;
    CoordinateState& cs = GetCoordinateState();
    const CoordinateState savedCs = cs;
    for (int k = 0; k < 3; ++k)
        cs.WorkOffset[k] = cs.OriginShift[k] = cs.LocalOffset[k] = cs.MachineOriginShift[k] = 0.0;

    settings.userPointCount = 3;
    const double points[3][3] = {{12, -18, 0}, {-24, 24, 0}, {-36, -36, 0}};
    const wchar_t* names[3] = {L"P%d", L"Q%d", L""};
    for (int i = 0; i < 3; ++i) {
        std::copy_n(points[i], 3, settings.userPoints[i]);
        std::wcscpy(settings.userPointNames[i], names[i]);
        settings.userPointOn[i] = i == 1 ? 0 : 1;
    }
    settings.userPointShow = 0;
    DrawPointMarks(view);
    EXPECT_EQ(Lit(Pixels()), 0) << "the list switched off";

    settings.userPointShow = 1;
    DrawPointMarks(view);
    std::vector<uint8_t> rgb = Pixels();
    // (12, -18): pixel (60, 35); the second point is off; the third has no name.
    EXPECT_TRUE(OrangeNear(rgb, 60, 35));
    EXPECT_FALSE(OrangeNear(rgb, 30, 70)) << "a point switched off";
    EXPECT_TRUE(OrangeNear(rgb, 20, 20));

    // Work positions: moved by the work origin; X a diameter on a lathe.
    glClear(GL_COLOR_BUFFER_BIT);
    cs.WorkOffset[0] = 6;
    cs.LocalOffset[1] = 6;
    machine.lathe = 1;
    settings.userPoints[0][0] = 24;
    DrawPointMarks(view);
    rgb = Pixels();
    EXPECT_TRUE(OrangeNear(rgb, 65, 40)) << "(12 + 6, -18 + 6)";
    EXPECT_FALSE(OrangeNear(rgb, 60, 35));

    // A lathe in radius mode: X is a radius and is taken as it is.
    glClear(GL_COLOR_BUFFER_BIT);
    machine.lathe = 2;
    settings.userPoints[0][0] = 12;
    DrawPointMarks(view);
    rgb = Pixels();
    EXPECT_TRUE(OrangeNear(rgb, 65, 40)) << "(12 + 6, -18 + 6)";
    EXPECT_FALSE(OrangeNear(rgb, 60, 40)) << "not halved to (6 + 6, -18 + 6)";

    DrawPointMarks(nullptr);
    settings = savedSettings;
    machine = savedMachine;
    cs = savedCs;
}

TEST_F(ViewOverlay, TheShownMessagesPositionIsMarkedInTheViewsItsMaskNames) {
    FreeMessageList();
    ASSERT_EQ(InitMessageList(), 0);
    const long serial = PostNcMessage(-2500, 0, 0, 1, 1, L"x");
    ASSERT_GT(serial, 0);
    const double at[3] = {-30, 30, 0}; // pixel (25, 75)
    for (const long mask : {-33L, 32L}) {
        ASSERT_EQ(SetMessagePosition(serial, at, mask), 0);
        ASSERT_EQ(guiSetShowMessPos(0), 0);
        glClear(GL_COLOR_BUFFER_BIT);
        DrawPointMarks(view);
        const std::vector<uint8_t> rgb = Pixels();
        // A wire view: a mask of every view but the machine model's marks it, one of the model's not.
        EXPECT_EQ(OrangeNear(rgb, 25, 75), mask == -33L) << mask;
    }
    guiSetShowMessPos(-1);
    glClear(GL_COLOR_BUFFER_BIT);
    DrawPointMarks(view);
    EXPECT_EQ(Lit(Pixels()), 0) << "the marker switched off";
    FreeMessageList();
}

TEST_F(ViewOverlay, ToolLayerLeavesTheLineDrawingStateBehind) {
    uint16_t& bits = GetGuiSimSettings().toolShow;
    const uint16_t saved = bits;
    for (uint16_t style : {uint16_t{0x08}, uint16_t{0x20}}) {
        bits = static_cast<uint16_t>(0x07 | style);
        glEnable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        DrawToolPass(view, kDrawFrame);
        GLint mode[2] = {};
        glGetIntegerv(GL_POLYGON_MODE, mode);
        EXPECT_EQ(mode[0], GL_LINE) << style;
        EXPECT_FALSE(glIsEnabled(GL_LIGHTING)) << style;
        EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST)) << style;
        GLboolean depthWrites = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
        EXPECT_EQ(depthWrites, GL_TRUE) << style;
        if (style == 0x20) {
            // The translucent drawing switches its blending and culling off again.
            EXPECT_FALSE(glIsEnabled(GL_BLEND));
            EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
            EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL));
        }
    }
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    bits = saved;
}

TEST(ViewToolPass, SweepAndVisibilityFollowTheToolDisplayBits) {
    uint16_t& bits = GetGuiSimSettings().toolShow;
    const uint16_t saved = bits;
    struct Case {
        uint16_t bits;
        int visible, order;
    };
    const Case cases[] = {
        {0x01 | 0x08, 1, 1},         // solid: first sweep
        {0x02 | 0x10, 1, 0},         // wire: second sweep
        {0x04 | 0x20, 1, 0},         // translucent: second sweep
        {0x01 | 0x08 | 0x10, 1, 1},  // solid wins
        {0x07, 1, -1},               // no drawing style: not drawn at all
        {0x08 | 0x10, 0, 1},         // no part shown: skipped
    };
    for (const Case& c : cases) {
        bits = c.bits;
        EXPECT_EQ(ToolPassVisible(nullptr), c.visible) << c.bits;
        EXPECT_EQ(ToolPassOrder(nullptr), c.order) << c.bits;
    }
    bits = saved;

    // The main table's tool layer (second row in every edition) carries these operations.
    const uint32_t edition = GetNcKernelSettings().productMode;
    for (uint32_t mode : {kEditionVorn, kEditionTool}) {
        GetNcKernelSettings().productMode = mode;
        InstallViewLayers();
        const ViewLayerTable table = GetMainViewLayers();
        ASSERT_GE(table.count, 2);
        EXPECT_EQ(table.entries[1].draw, &DrawToolPass);
        EXPECT_EQ(table.entries[1].passTest, &ToolPassOrder);
        EXPECT_EQ(table.entries[1].visibleTest, &ToolPassVisible);
    }
    FreeViewLayers();
    GetNcKernelSettings().productMode = edition;
}

} // namespace

namespace {

// A view made on an offscreen window, with its own GL view bound to it.
class ViewOnWindow : public ::testing::Test {
protected:
    void SetUp() override {
        surface = platform::GlCreateOffscreenSurface(100, 100);
        if (!surface) GTEST_SKIP() << "no offscreen GL available";
        view = CreateViewContext(surface, surface, 100, 100, "");
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->slView, nullptr);
        const double box[6] = {-60, -60, -100, 60, 60, 100};
        std::copy(box, box + 6, view->currentBox);
        view->displayMode = 0x2; // no layer of the main table draws in it
        slSetBackgroundColor(view->slView, 0, 0, 0);
    }
    void TearDown() override {
        if (view) DestroyViewContext(view);
        if (surface) platform::GlDestroySurface(surface);
    }
    // The front buffer, read through the view's GL context.
    std::vector<uint8_t> Front() {
        std::vector<uint8_t> rgb(100 * 100 * 3);
        if (!slMakeCurrentView(view->slView)) return {};
        glReadBuffer(GL_FRONT);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 100, 100, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        glReadBuffer(GL_BACK);
        slEndDraw(view->slView, 0);
        return rgb;
    }
    // A white pixel at GL pixel (x, y) or next to it (lines through whole coordinates fall on
    // either side).
    static bool White(const std::vector<uint8_t>& rgb, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const uint8_t* p = rgb.data() + (static_cast<size_t>(y + dy) * 100 + x + dx) * 3;
                if (p[0] > 200 && p[1] > 200 && p[2] > 200) return true;
            }
        return false;
    }
    static int Lit(const std::vector<uint8_t>& rgb) {
        int n = 0;
        for (size_t i = 0; i + 2 < rgb.size(); i += 3)
            if (rgb[i] > 40 || rgb[i + 1] > 40 || rgb[i + 2] > 40) ++n;
        return n;
    }
    platform::GlSurface* surface = nullptr;
    QxViewCtx* view = nullptr;
};

TEST_F(ViewOnWindow, RubberBandIsDrawnByInversionAndErasedByDrawingItAgain) {
    // Clear the front buffer: a frame drawn and shown.
    ASSERT_TRUE(slMakeCurrentView(view->slView));
    glDrawBuffer(GL_FRONT);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDrawBuffer(GL_BACK);
    slEndDraw(view->slView, 0);
    ASSERT_EQ(Lit(Front()), 0);

    // Pressed at window pixel (20, 20) (y downwards), dragged to (60, 50).
    view->bandStart[0] = view->bandCorner[0] = 20;
    view->bandStart[1] = view->bandCorner[1] = 100 - 20;
    EXPECT_EQ(DrawViewRubberBand(view, 60, 50), 0);
    EXPECT_EQ(view->bandCorner[0], 60);
    EXPECT_EQ(view->bandCorner[1], 50);
    EXPECT_EQ(view->slView->glCurrent, 0) << "the context is released";
    std::vector<uint8_t> rgb = Front();
    // The rectangle's sides in GL rows 50 to 80 and columns 20 to 60; its inside stays dark.
    EXPECT_TRUE(White(rgb, 40, 50));
    EXPECT_TRUE(White(rgb, 40, 80));
    EXPECT_TRUE(White(rgb, 20, 65));
    EXPECT_TRUE(White(rgb, 60, 65));
    EXPECT_FALSE(White(rgb, 40, 65));
    EXPECT_NEAR(Lit(rgb), 2 * (40 + 30), 6) << "the outline alone";

    // Moving on erases the old rectangle; (-1, -1) only erases.
    EXPECT_EQ(DrawViewRubberBand(view, 30, 40), 0);
    rgb = Front();
    EXPECT_FALSE(White(rgb, 60, 65));
    EXPECT_TRUE(White(rgb, 30, 70));
    EXPECT_EQ(DrawViewRubberBand(view, -1, -1), 0);
    EXPECT_EQ(Lit(Front()), 0);
    EXPECT_EQ(view->bandCorner[0], 30) << "the corner stays where the last rectangle was";
}

TEST_F(ViewOnWindow, AFrameKeepsEachChannelsToolPointInWindowPixels) {
    int32_t& redraws = GetMachineAnimationState().redrawCounter;
    const int32_t saved = redraws;
    redraws = 1;
    NcChannelTable& channels = GetNcChannelTable();
    const int32_t savedCount = channels.count;
    channels.count = 0;
    double* p0 = GetChannelState(ChannelStateIndexOf(0)).toolPosition;
    const double kept0[3] = {p0[0], p0[1], p0[2]};
    p0[0] = 30, p0[1] = 30, p0[2] = 50;
    view->toolPoints[1][0] = -7;

    EXPECT_EQ(DrawView(view, kDrawFrame), 0);
    EXPECT_EQ(view->slView->glCurrent, 0);
    EXPECT_NEAR(view->toolPoints[0][0], 75.0, 1e-5);
    EXPECT_NEAR(view->toolPoints[0][1], 25.0, 1e-5);
    EXPECT_NEAR(view->toolPoints[0][2], 0.25, 1e-5);
    EXPECT_EQ(view->toolPoints[1][0], -7) << "only the channels up to the last one";

    // Projecting makes the released view current again and leaves it current.
    const ViewWindowPoint w = ProjectToWindow(view, {30, 30, 50});
    EXPECT_EQ(view->slView->glCurrent, 1);
    EXPECT_NEAR(w.x, 75.0, 1e-5);
    EXPECT_NEAR(w.y, 75.0, 1e-5);
    slEndDraw(view->slView, 0);

    // A pick leaves the last frame's positions.
    p0[0] = 0;
    view->pickPoint[0] = view->pickPoint[1] = 50;
    DrawView(view, 0x10000);
    EXPECT_NEAR(view->toolPoints[0][0], 75.0, 1e-5);

    std::copy(kept0, kept0 + 3, p0);
    channels.count = savedCount;
    redraws = saved;
}

TEST_F(ViewOnWindow, AFrameDrawsTheLabelledMarksOverTheScene) {
    int32_t& redraws = GetMachineAnimationState().redrawCounter;
    const int32_t savedRedraws = redraws;
    redraws = 1;
    GuiSimSettings& settings = GetGuiSimSettings();
    const GuiSimSettings savedSettings = settings;
    const NcMachineSettings savedMachine = GetNcMachineSettings();
    GetNcMachineSettings().workTablePlane = 10;
    GetNcMachineSettings().lathe = 0;
    CoordinateState& cs = GetCoordinateState();
    const CoordinateState savedCs = cs;
    for (int k = 0; k < 3; ++k)
        cs.WorkOffset[k] = cs.OriginShift[k] = cs.LocalOffset[k] = cs.MachineOriginShift[k] = 0.0;
    settings.axisShow = 0;
    settings.userPointCount = 2;
    settings.userPointShow = 1;
    const double points[2][3] = {{30, 0, 0}, {-30, -30, 0}}; // pixels (75, 50) and (25, 25)
    const wchar_t* names[2] = {L"P%d", L""};
    for (int i = 0; i < 2; ++i) {
        std::copy_n(points[i], 3, settings.userPoints[i]);
        std::wcscpy(settings.userPointNames[i], names[i]);
        settings.userPointOn[i] = 1;
    }
    ASSERT_EQ(DrawView(view, kDrawFrame), 0);
    const std::vector<uint8_t> rgb = Front();
    const auto at = [&rgb](int x, int y) {
        const uint8_t* p = rgb.data() + (static_cast<size_t>(y) * 100 + x) * 3;
        return std::vector<int>{p[0], p[1], p[2]};
    };
    const auto orangeNear = [&at](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const std::vector<int> c = at(x + dx, y + dy);
                if (c[0] > 200 && c[1] > 100 && c[1] < 160 && c[2] < 40) return true;
            }
        return false;
    };
    const auto litAbove = [&at](int x, int y) {
        int n = 0;
        for (int row = y + 5; row <= y + 16; ++row)
            for (int col = x; col < x + 24; ++col) {
                const std::vector<int> c = at(col, row);
                n += c[0] > 40 || c[1] > 40 || c[2] > 40 ? 1 : 0;
            }
        return n;
    };
    EXPECT_TRUE(orangeNear(75, 50));
    EXPECT_GT(litAbove(75, 50), 0) << "the label P1, five pixels above its point";
    EXPECT_TRUE(orangeNear(25, 25));
    EXPECT_EQ(litAbove(25, 25), 0) << "no name, no label";
    settings = savedSettings;
    GetNcMachineSettings() = savedMachine;
    cs = savedCs;
    redraws = savedRedraws;
}

TEST_F(ViewOnWindow, TheRotationCentreIsMarkedOnlyWhileTheViewIsTurned) {
    int32_t& redraws = GetMachineAnimationState().redrawCounter;
    const int32_t saved = redraws;
    redraws = 1;
    view->rotateCentre[0] = 30; // window pixel (75, 50)
    EXPECT_EQ(DrawView(view, kDrawFrame), 0);
    EXPECT_EQ(Lit(Front()), 0);
    MouseOperationMode() = 8;
    EXPECT_EQ(DrawView(view, kDrawFrame), 0);
    const std::vector<uint8_t> rgb = Front();
    EXPECT_GT(Lit(rgb), 20);
    bool atCentre = false;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const uint8_t* p = rgb.data() + (static_cast<size_t>(50 + dy) * 100 + 75 + dx) * 3;
            atCentre = atCentre || p[0] > 40 || p[1] > 40 || p[2] > 40;
        }
    EXPECT_TRUE(atCentre) << "the mark starts at the rotation centre";
    MouseOperationMode() = 0;
    redraws = saved;
}

TEST_F(ViewOnWindow, OriginMarkWithCoordinateMarksAndAtTheEndOfAPreviewWalk) {
    int32_t& redraws = GetMachineAnimationState().redrawCounter;
    const int32_t saved = redraws;
    redraws = 1;
    int16_t& marks = GetGuiSimSettings().axisShow;
    const int16_t savedMarks = marks;
    InstallSpecialViewLayers();
    // The mark's X axis runs right from the window's centre.
    const auto nearOrigin = [this] {
        const std::vector<uint8_t> rgb = Front();
        int n = 0;
        for (int y = 45; y <= 55; ++y)
            for (int x = 50; x <= 70; ++x) {
                const uint8_t* p = rgb.data() + (static_cast<size_t>(y) * 100 + x) * 3;
                if (p[0] > 40 || p[1] > 40 || p[2] > 40) ++n;
            }
        return n;
    };
    marks = 1;
    EXPECT_EQ(DrawView(view, kDrawFrame), 0);
    EXPECT_GT(nearOrigin(), 5) << "main view with coordinate marks";
    view->displayMode = kViewMachineModel;
    EXPECT_EQ(DrawView(view, kDrawFrame), 0);
    EXPECT_EQ(nearOrigin(), 0) << "a view of the machine model only";
    marks = 0;
    view->displayMode = 0x2;
    EXPECT_EQ(DrawView(view, kDrawFrame), 0);
    EXPECT_EQ(nearOrigin(), 0);

    view->previewKind = 0;
    view->displayMode = kPreviewPlain;
    EXPECT_EQ(DrawView(view, kDrawFrame), 0);
    EXPECT_GT(nearOrigin(), 5) << "every preview walk ends with it";
    view->displayMode = kPreviewCycleChart;
    EXPECT_EQ(DrawView(view, kDrawFrame), 0);
    EXPECT_EQ(nearOrigin(), 0) << "but not the charts'";
    view->previewKind = -1;
    view->displayMode = 0x2;
    FreeViewLayers();
    marks = savedMarks;
    redraws = saved;
}

TEST(PointMarkerLabels, RowsWithACodeTakeTheMachineDefinitionsWord) {
    NcAddressTable& table = GetNcAddressTable();
    NcAddressGroup* savedGroups = table.groups;
    const auto labelOf = [](int32_t kind) {
        for (const PointMarkerRow* row = PointMarkerTable(); row->kind != -1; ++row)
            if (row->kind == kind) return std::wstring(row->label);
        return std::wstring(L"?");
    };
    const int drill = FindCommandRow(L"MC_CYCLE81");
    const int axis = FindCommandRow(L"X_AXIS");
    ASSERT_GE(drill, 0);
    ASSERT_GE(axis, 0);
    // The label is the word as the file writes it, letter off: leading zeros and decimals stay.
    const struct {
        const wchar_t* word;
        const wchar_t* label;
    } cases[] = {
        {L"G81.5", L"81.5"},
        {L"G081", L"081"},
        {L"G0000000000000000081", L"000000000000000"}, // 15 characters at most
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.word, c.word + std::wcslen(c.word)));
        NcAddressGroup g;
        g.letter = L'G';
        table.groups = &g;
        // The file defines the drilling cycle 81 and G98 for an unrelated command, as the reader does.
        ASSERT_EQ(AddCommandDefinition(drill, L'G', c.word, L"", nullptr), 0);
        ASSERT_EQ(AddCommandDefinition(axis, L'G', L"G98", L"", nullptr), 0);
        RelabelPointMarkers();
        EXPECT_EQ(labelOf(29), c.label);
        EXPECT_EQ(labelOf(30), L"82") << "a code the file does not define keeps its label";
        EXPECT_EQ(labelOf(72), L"H");
        for (NcCommandDef* d = g.definitions; d != nullptr;) {
            NcCommandDef* next = d->next;
            delete d;
            d = next;
        }
    }
    // Another machine file without the command: the row's own label again.
    table.groups = nullptr;
    RelabelPointMarkers();
    EXPECT_EQ(labelOf(29), L"81");
    table.groups = savedGroups;
    RelabelPointMarkers();
}

// The origin triad of a main view stands in the machine's working plane: off the XY table its axes
// are the plane matrix's, whatever programmed rotation is in force; on the XY table it is square.
TEST_F(ViewOnWindow, TheOriginTriadTakesThePlaneMatrixOffTheXYTable) {
    ASSERT_NE(view->axisMarks[0], nullptr);
    NcChannelTable& channels = GetNcChannelTable();
    const int savedCurrent = channels.current;
    channels.current = 0;
    NcMachineSettings& machine = GetNcMachineSettings();
    const NcMachineSettings savedMachine = machine;
    ChannelState& state = CurrentChannelState();
    const ChannelState savedState = state;
    state.ResetTransforms();
    // The ZX table's plane matrix (its A angle of -90, as the channel reset builds it), and a
    // programmed rotation of 30 degrees about Z. The triad's rows are the plane matrix's columns.
    RotationXMatrix4(state.angleMatrix, -std::acos(-1.0) / 2);
    RotationZMatrix4(state.programTransform, std::acos(-1.0) / 6);
    const struct Case {
        int32_t plane;
        double rows[3][3]; // the triad's X, Y, Z directions
    } cases[] = {
        {11, {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}},
        {10, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plane);
        machine.workTablePlane = c.plane;
        ASSERT_TRUE(slMakeCurrentView(view->slView));
        DrawViewAxisTriad(view);
        slEndDraw(view->slView, 0);
        const tagSLm4x4s& m = view->axisMarks[0]->matrix;
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(m.m[r][k], c.rows[r][k], 1e-12) << r << " " << k;
    }
    state = savedState;
    machine = savedMachine;
    channels.current = savedCurrent;
}

} // namespace
