// The ruler placed at picked points (kept relative to the standard point) and drawn back there.
#include "nckernel/motion/RulerDrawing.h"

#include "cutsolid/slview.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/GuiRuler.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/PickServices.h"
#include "nckernel/guiapi/GuiViewLayers.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/support/OffscreenKernelView.h"
#include "nckernel/support/RulerInk.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

class RulerDrawingTest : public ::testing::Test, protected OffscreenKernelView {
protected:
    void SetUp() override {
        GetRulerState() = RulerState{};
        for (double& v : StdPoint())
            v = 0.0;
        GetNcMachineSettings().workTablePlane = 10;
    }
    void TearDown() override {
        GetRulerState() = RulerState{};
        for (double& v : StdPoint())
            v = 0.0;
        CloseView();
    }
    // The mean pixel column and row of the green ink of one ruler frame.
    bool GreenCentre(double& cx, double& cy) { return RulerInkCentre(view, 1, cx, cy) > 0; }
};

TEST_F(RulerDrawingTest, PickIsStoredRelativeToTheStandardPoint) {
    StdPoint()[0] = 10, StdPoint()[1] = -5, StdPoint()[2] = 2;
    double start[3] = {30, 20, 4};
    double direction[3] = {0, 0, 1};
    GetRulerState().angle = 90;
    ASSERT_EQ(PlaceRulerAtPicks(start, direction), 0);
    EXPECT_EQ(GetRulerState().start[0], 20);
    EXPECT_EQ(GetRulerState().start[1], 25);
    EXPECT_EQ(GetRulerState().start[2], 2);
    EXPECT_EQ(start[0], 20);
    // Turned a quarter about Z: the ruler's x axis is world Y.
    EXPECT_NEAR(GetRulerState().matrix.m[0][1], 1, 1e-12);
    EXPECT_NEAR(GetRulerState().matrix.m[1][0], -1, 1e-12);
    EXPECT_NEAR(GetRulerState().matrix.m[2][2], 1, 1e-12);
    // A start point alone leaves the direction and the matrix.
    const tagSLm4x4s before = GetRulerState().matrix;
    double only[3] = {1, 1, 1};
    GetRulerState().angle = 0;
    ASSERT_EQ(PlaceRulerAtPicks(only, nullptr), 0);
    EXPECT_EQ(GetRulerState().start[0], -9);
    EXPECT_EQ(GetRulerState().direction[2], 1);
    EXPECT_EQ(std::memcmp(&before, &GetRulerState().matrix, sizeof before), 0);
    EXPECT_EQ(PlaceRulerAtPicks(nullptr, nullptr), 0);
    EXPECT_EQ(GetRulerState().start[0], -9);
}

// The ruler placed from the last pick: a point moves only the origin, an edge also sets the direction.
TEST_F(RulerDrawingTest, PlacedFromThePick) {
    FreePickList();
    tagGUIPackParams pack{};
    EXPECT_EQ(guiPickedRuler(nullptr), 0);
    EXPECT_EQ(guiPickedRuler(&pack), 0);
    EXPECT_EQ(pack.lValue[6], 0);
    StdPoint()[2] = 1;
    auto* point = new PickRecord;
    point->kind = 2;
    point->point = {3, 4, 5};
    point->segmentEnd = {1, 0, 0};
    AppendPickRecord(point);
    ASSERT_EQ(guiPickedRuler(&pack), 0);
    EXPECT_EQ(pack.lValue[6], 1);
    EXPECT_EQ(pack.dValueEx[2], 4);
    EXPECT_EQ(GetRulerState().start[2], 4);
    EXPECT_EQ(GetRulerState().direction[0], 0);
    FreePickList();
    auto* edge = new PickRecord;
    edge->kind = 4;
    edge->point = {3, 4, 5};
    edge->segmentEnd = {0, 1, 0};
    AppendPickRecord(edge);
    ASSERT_EQ(guiPickedRuler(&pack), 0);
    EXPECT_EQ(pack.lValue[6], 2);
    EXPECT_EQ(pack.dValueEx[4], 1);
    EXPECT_EQ(GetRulerState().direction[1], 1);
    // The ruler's plane faces Y: its normal row is world Y.
    EXPECT_NEAR(GetRulerState().matrix.m[2][1], 1, 1e-12);
    FreePickList();
}

// A tilted work table: the picks are taken into the table's coordinates and drawn back out of them.
TEST_F(RulerDrawingTest, TiltedTableRoundTrip) {
    GetNcMachineSettings().workTablePlane = 11;
    ChannelState& k = CurrentChannelState();
    const ChannelState saved = k;
    // Shift by (5, 0, 0): the pick (15, 0, 0) lies at 10 in the table's coordinates.
    for (int i = 0; i < 16; ++i)
        k.programTransform[i] = i % 5 == 0 ? 1.0 : 0.0;
    k.programTransform[3] = 5;
    double start[3] = {15, 0, 0};
    ASSERT_EQ(PlaceRulerAtPicks(start, nullptr), 0);
    EXPECT_NEAR(GetRulerState().start[0], 10, 1e-12);
    k = saved;
    GetNcMachineSettings().workTablePlane = 10;
}

// Drawn at the picked point: moving the pick by 24 units moves the ruler by 20 pixels.
TEST_F(RulerDrawingTest, DrawnBackAtThePick) {
    OpenView();
    if (!surface || HasFatalFailure()) return;
    RulerState& r = GetRulerState();
    r.fine = 2, r.major = 4, r.fineAngle = 30, r.majorAngle = 45;
    r.kinds[0] = r.kinds[1] = r.kinds[2] = r.kinds[3] = 0;
    StdPoint()[0] = 7;
    DrawRuler(nullptr, 0);
    double a[3] = {-12, 0, 0};
    ASSERT_EQ(PlaceRulerAtPicks(a, nullptr), 0);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_TRUE(GreenCentre(x0, y0));
    double b[3] = {12, 0, 0};
    ASSERT_EQ(PlaceRulerAtPicks(b, nullptr), 0);
    ASSERT_TRUE(GreenCentre(x1, y1));
    EXPECT_NEAR(x1 - x0, 20, 1.5);
    EXPECT_NEAR(y1 - y0, 0, 1.0);
    // On a work table shifted by (5, 0, 0) the same pick is stored in the table's coordinates and
    // still drawn where it was picked.
    GetNcMachineSettings().workTablePlane = 11;
    ChannelState& k = CurrentChannelState();
    const ChannelState saved = k;
    k.programTransform[3] = 5;
    double c[3] = {12, 0, 0};
    ASSERT_EQ(PlaceRulerAtPicks(c, nullptr), 0);
    EXPECT_NEAR(GetRulerState().start[0], 0, 1e-12);
    double x2 = 0, y2 = 0;
    ASSERT_TRUE(GreenCentre(x2, y2));
    k = saved;
    GetNcMachineSettings().workTablePlane = 10;
    EXPECT_NEAR(x2, x1, 0.5);
    EXPECT_NEAR(y2, y1, 0.5);
    // The ruler is the main view's ruler layer.
    GetNcKernelSettings().productMode = 0x20;
    InstallViewLayers();
    const ViewLayerTable table = GetMainViewLayers();
    bool found = false;
    for (int i = 0; i < table.count; ++i)
        found = found || table.entries[i].draw == &DrawRuler;
    FreeViewLayers();
    GetNcKernelSettings().productMode = 0;
    EXPECT_TRUE(found);
}

} // namespace
