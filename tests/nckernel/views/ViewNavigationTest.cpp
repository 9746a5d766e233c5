// Moving a view's camera: postures and the fit, planes for the machine's kind, the switch cycle, the
// mouse drags with the kernel lock held from begin to end, key, wheel and band zooms, and the
// camera's exchange through a pack.

#include "nckernel/GuiViewNavigation.h"
#include "nckernel/coords/ViewFit.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/ViewCamera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

class ViewNavigation : public ::testing::Test {
protected:
    QxViewCtx* view = nullptr;
    int slot = -1;

    void SetUp() override {
        DestroyAllKernelViews();
        SetViewSceneSource(ViewSceneSource{}); // no scene: the fit takes a cube of 100
        GetNcMachineSettings().workTablePlane = 10;
        GetNcMachineSettings().machinePlane = 10;
        GetNcMachineSettings().lathe = 0;
        slot = CreateKernelView(false);
        view = GetKernelView(slot);
        ASSERT_NE(view, nullptr);
        SetViewSize(view, 400, 200);
        ASSERT_EQ(ResetViewTransform(view), 0);
    }
    void TearDown() override {
        DestroyAllKernelViews();
        GetNcMachineSettings().workTablePlane = 10;
    }
    double Width() const { return view->currentBox[3] - view->currentBox[0]; }
    double Height() const { return view->currentBox[4] - view->currentBox[1]; }
    // The view point of a model point (column vector through the view rotation).
    void Turn(const double p[3], double out[3]) const {
        for (int i = 0; i < 3; ++i)
            out[i] = view->rotView[i * 4] * p[0] + view->rotView[i * 4 + 1] * p[1] + view->rotView[i * 4 + 2] * p[2];
    }
};

TEST_F(ViewNavigation, PostureZeroFitsTheSceneToTheWindow) {
    // 1.2 x 100 wide before the aspect fit; the 2:1 window makes it 240 by 120.
    EXPECT_DOUBLE_EQ(Width(), 240.0);
    EXPECT_DOUBLE_EQ(Height(), 120.0);
    EXPECT_DOUBLE_EQ(view->currentBox[2], 0.0);
    EXPECT_DOUBLE_EQ(view->currentBox[5], 600.0) << "5 x the larger of size and depth";
    EXPECT_DOUBLE_EQ(view->scale[0], 400.0 / 240.0);
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(view->rotateCentre[i], 0.0) << "no scene source: the centre stays";
}

TEST_F(ViewNavigation, PostureOneTurnsModelZIntoViewY) {
    ASSERT_EQ(guiSetPlaneQxView(slot, 1), 0);
    EXPECT_EQ(view->posture, 1);
    const double z[3] = {0, 0, 1};
    double v[3];
    Turn(z, v);
    EXPECT_NEAR(v[0], 0.0, 1e-12);
    EXPECT_NEAR(v[1], 1.0, 1e-12);
    EXPECT_NEAR(v[2], 0.0, 1e-12);
}

TEST_F(ViewNavigation, PlanesFollowTheMachinePlane) {
    struct Case {
        int tablePlane;
        long requested, posture;
    } cases[] = {{-11, 0, 1}, {11, 1, 0}, {11, 6, 7}, {11, 7, 6}, {13, 0, 2}, {13, 2, 0},
                 {13, 5, 6},  {13, 6, 5}, {10, 0, 0}, {10, 5, 5}, {10, 9, 9}};
    for (const Case& c : cases) {
        GetNcMachineSettings().workTablePlane = c.tablePlane;
        ASSERT_EQ(guiSetPlaneQxView(slot, c.requested), 0);
        EXPECT_EQ(view->posture, c.posture) << c.tablePlane << " " << c.requested;
    }
    // Planes that change nothing still redraw; stored postures that do not exist are refused.
    const int redraws = view->fullRedraws;
    for (long unchanged : {4L, 10L, 13L}) {
        EXPECT_EQ(guiSetPlaneQxView(slot, unchanged), 0);
        EXPECT_EQ(view->posture, 9);
    }
    EXPECT_EQ(guiSetPlaneQxView(slot, 20), -1);
    EXPECT_EQ(guiSetPlaneQxView(slot, 120), -1);
    EXPECT_EQ(view->fullRedraws, redraws + 5);
    EXPECT_EQ(guiSetPlaneQxView(7, 0), -1) << "an empty slot";
    EXPECT_EQ(guiSetPlaneQxView(9, 0), -1);
}

TEST_F(ViewNavigation, DefaultPlanesByMachineKind) {
    NcMachineSettings& s = GetNcMachineSettings();
    EXPECT_EQ(guiGetDefaultPlaneQxView(1), 3);
    EXPECT_EQ(guiGetDefaultPlaneQxView(6), -1);
    s.lathe = 1;
    s.machinePlane = 18;
    EXPECT_EQ(guiGetDefaultPlaneQxView(2), 2);
    s.machinePlane = 17;
    EXPECT_EQ(guiGetDefaultPlaneQxView(0), 7);
    EXPECT_EQ(guiGetLatheMchPlane(), 7);
    s.machinePlane = 10;
    EXPECT_EQ(guiGetLatheMchPlane(), 1);
    // A radius-mode lathe takes the lathe tables as well.
    s.lathe = 2;
    s.machinePlane = 17;
    EXPECT_EQ(guiGetDefaultPlaneQxView(0), 7);
    EXPECT_EQ(guiGetDefaultPlaneQxView(3), 6);
    s.machinePlane = 10;
    EXPECT_EQ(guiGetDefaultPlaneQxView(0), 1);
    s.lathe = 0;
}

TEST_F(ViewNavigation, SwitchCycleWithoutStoredPostures) {
    for (long expected : {0L, 1L, 2L, 3L, 5L, 6L, 7L, 8L, 0L})
        EXPECT_EQ(guiSwitchQxView(slot, 0), expected);
    EXPECT_EQ(view->posture, 0);
    view->switchCode = -1;
    EXPECT_EQ(guiSwitchQxView(slot, 1), 8) << "backwards from a new view";
    EXPECT_EQ(guiSwitchQxView(slot, 1), 7);
    view->switchCode = 0;
    EXPECT_EQ(guiSwitchQxView(slot, 1), 8) << "before the first entry, with no stored posture";
    view->switchCode = 114;
    EXPECT_EQ(guiSwitchQxView(slot, 0), -1);
}

TEST_F(ViewNavigation, RotateDragHoldsTheLockAndNormalisesAtItsEnd) {
    SetViewSize(view, 450, 300);
    CKernelStateLock& lock = GetKernelStateLock();
    ASSERT_EQ(guiRotateQxView(slot, 1, 0, 0), 0);
    EXPECT_TRUE(lock.IsHeldByCaller());
    EXPECT_EQ(MouseOperationMode(), 8);
    ASSERT_EQ(guiRotateQxView(slot, 0, 1, 0), 0);
    EXPECT_DOUBLE_EQ(view->angle[2], 1.0) << "450 pixels make 450 degrees";
    EXPECT_EQ(guiRotateQxView(slot, 0, 0, 0), -1) << "less than a pixel";
    ASSERT_EQ(guiRotateQxView(slot, 0, 369, 0), 0);
    EXPECT_DOUBLE_EQ(view->angle[2], 370.0) << "not normalised while dragging";
    ASSERT_EQ(guiRotateQxView(slot, 2, 0, 0), 0);
    EXPECT_DOUBLE_EQ(view->angle[2], 10.0);
    EXPECT_EQ(view->moved, 1);
    EXPECT_EQ(MouseOperationMode(), 0);
    EXPECT_FALSE(lock.IsHeldByCaller()) << "the end releases what the begin took";
    // The view rotation follows the angles: Z by 10 degrees.
    const double x[3] = {1, 0, 0};
    double v[3];
    Turn(x, v);
    EXPECT_NEAR(v[0], std::cos(10 * M_PI / 180), 1e-12);
    EXPECT_NEAR(v[1], std::sin(10 * M_PI / 180), 1e-12);

    EXPECT_DOUBLE_EQ(NormaliseViewAngle(359.99999999999), 0.0);
    EXPECT_DOUBLE_EQ(NormaliseViewAngle(-30.0), 330.0);
    EXPECT_EQ(guiRotateQxView(8, 1, 0, 0), -1);
    EXPECT_FALSE(lock.IsHeldByCaller()) << "a refused begin takes no lock";
}

TEST_F(ViewNavigation, ZoomsByDragKeyAndWheel) {
    const double width = Width();
    ASSERT_EQ(guiZoomQxView(slot, 1, 0), 0);
    ASSERT_EQ(guiZoomQxView(slot, 0, 100), 0);
    EXPECT_NEAR(Width(), width / 0.3, 1e-9) << "the factor never drops below 0.3";
    ASSERT_EQ(guiZoomQxView(slot, 0, -100), 0);
    EXPECT_NEAR(Width(), width / 0.3 / 2, 1e-9);
    EXPECT_EQ(guiZoomQxView(slot, 0, 0), -1);
    ASSERT_EQ(guiZoomQxView(slot, 2, 0), 0);
    EXPECT_FALSE(GetKernelStateLock().IsHeldByCaller());

    ASSERT_EQ(guiZoomKeyQxView(slot, 20), 0);
    EXPECT_NEAR(Width(), width / 0.3 / 4, 1e-9) << "step 20 doubles the picture";
    ASSERT_EQ(guiZoomKeyQxView(slot, 0), 0);
    EXPECT_NEAR(Width(), width, 1e-9) << "step 0 fits again";

    // The wheel keeps the scene point under the pointer where it is.
    const long px = 100, py = 50;
    auto SceneX = [&] { return view->currentBox[0] + px / 400.0 * Width(); };
    auto SceneY = [&] { return view->currentBox[1] + (200.0 - py) / 200.0 * Height(); };
    const double sx = SceneX(), sy = SceneY();
    ASSERT_EQ(guiZoomWheelQxView(slot, px, py, 1.5), 0);
    EXPECT_NEAR(Width(), width * 0.5, 1e-9);
    EXPECT_NEAR(SceneX(), sx, 1e-9);
    EXPECT_NEAR(SceneY(), sy, 1e-9);
}

// The wheel's box becomes (2 - factor) times as wide: a factor of 2 left a box of no width, which
// refuses every frame, and a larger one a box turned round, which mirrors the picture. Such factors,
// and factors that are not finite, change nothing.
TEST_F(ViewNavigation, AWheelFactorThatLeavesNoBoxIsRefused) {
    double before[6], home[6];
    std::copy(view->currentBox, view->currentBox + 6, before);
    std::copy(view->homeBox, view->homeBox + 6, home);
    for (const double factor : {2.0, 3.0, 1e300, std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(factor);
        EXPECT_EQ(guiZoomWheelQxView(slot, 100, 50, factor), -1);
        for (int i = 0; i < 6; ++i) {
            EXPECT_DOUBLE_EQ(view->currentBox[i], before[i]) << i;
            EXPECT_DOUBLE_EQ(view->homeBox[i], home[i]) << i;
        }
    }
    ASSERT_EQ(guiZoomWheelQxView(slot, 100, 50, 1.99), 0);
    EXPECT_GT(Width(), 0.0);
}

TEST_F(ViewNavigation, PansByDragAndKey) {
    const double x0 = view->currentBox[0], y0 = view->currentBox[1];
    ASSERT_EQ(guiScrollQxView(slot, 1, 0, 0), 0);
    EXPECT_EQ(MouseOperationMode(), 4);
    ASSERT_EQ(guiScrollQxView(slot, 0, 40, 20), 0);
    EXPECT_NEAR(view->currentBox[0], x0 - 40 / view->scale[0], 1e-9) << "the scene follows the pointer";
    EXPECT_NEAR(view->currentBox[1], y0 + 20 / view->scale[1], 1e-9);
    ASSERT_EQ(guiScrollQxView(slot, 3, 0, 0), 0);

    const double x1 = view->currentBox[0], y1 = view->currentBox[1];
    ASSERT_EQ(guiScrollKeyQxView(slot, 1, 5), 0);
    EXPECT_NEAR(view->currentBox[0], x1 - 0.1 * Width(), 1e-9) << "a tenth of the window";
    EXPECT_DOUBLE_EQ(view->currentBox[1], y1) << "steps y ignored beside steps x";
    EXPECT_EQ(guiScrollKeyQxView(slot, 0, 0), -1);
}

TEST_F(ViewNavigation, RubberBandZoomsToItsRectangle) {
    ASSERT_EQ(guiBeginRubberBandQxView(slot, 100, 50), 0);
    EXPECT_EQ(guiDrawRubberBandQxView(slot, 100, 50), -1) << "the corner on the start point";
    ASSERT_EQ(guiDrawRubberBandQxView(slot, 110, 100), 0);
    ASSERT_EQ(guiEndRubberBandQxView(slot), 0);
    EXPECT_EQ(view->bandOn, 0);
    const double box[6] = {view->currentBox[0], view->currentBox[1], view->currentBox[2],
                           view->currentBox[3], view->currentBox[4], view->currentBox[5]};
    EXPECT_EQ(guiAreaZoomQxView(slot, 0, 0), 0);
    EXPECT_EQ(box[0], view->currentBox[0]) << "10 pixels wide: ignored";

    ASSERT_EQ(guiBeginRubberBandQxView(slot, 100, 50), 0);
    ASSERT_EQ(guiDrawRubberBandQxView(slot, 300, 150), 0);
    ASSERT_EQ(guiEndRubberBandQxView(slot), 0);
    ASSERT_EQ(guiAreaZoomQxView(slot, 0, 0), 0);
    const double w = box[3] - box[0];
    EXPECT_NEAR(view->currentBox[0], box[0] + 100 / 400.0 * w, 1e-9);
    EXPECT_NEAR(view->currentBox[3], box[0] + 300 / 400.0 * w, 1e-9);
    EXPECT_NEAR(view->homeBox[0], view->currentBox[0], 1e-9);
    EXPECT_EQ(MouseOperationMode(), 0);
}

TEST_F(ViewNavigation, CameraExchangeThroughAPack) {
    ASSERT_EQ(guiSetPlaneQxView(slot, 3), 0);
    tagGUIPackParams pack{};
    ASSERT_EQ(guiDbgGetPstInfo(slot, &pack), 0);
    EXPECT_EQ(pack.lValue[8], 48);
    EXPECT_EQ(pack.lValue[2], 10);
    EXPECT_DOUBLE_EQ(pack.dValue[0], -30.0);
    EXPECT_DOUBLE_EQ(pack.dValue[2], -45.0);

    const int other = CreateKernelView(false);
    QxViewCtx* second = GetKernelView(other);
    SetViewSize(second, 400, 200);
    ASSERT_EQ(guiDbgSetPstInfo(other, &pack, 0), 0);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(second->rotView[i], view->rotView[i], 1e-12);
    for (int i : {0, 1, 3, 4})
        EXPECT_NEAR(second->currentBox[i], view->currentBox[i], 1e-9);
    EXPECT_EQ(guiDbgGetPstInfo(slot, nullptr), -1);
}

} // namespace

// An angle far outside a turn (a key step or a camera pack from outside) comes to rest within one turn
// as well; one that is not a number at all comes to rest at 0.
TEST_F(ViewNavigation, HugeAndNonFiniteAnglesComeToRestWithinATurn) {
    struct Case {
        double in, out;
    };
    const Case cases[] = {{370.0, 10.0},   {-370.0, 350.0}, {720.0, 0.0},       {-360.0, 0.0},
                          {36030.0, 30.0}, {-1e-20, 0.0},   {HUGE_VAL, 0.0},    {-HUGE_VAL, 0.0},
                          {NAN, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_NEAR(NormaliseViewAngle(c.in), c.out, 1e-9);
    }
    for (const double huge : {1e20, -1e300}) {
        const double a = NormaliseViewAngle(huge);
        EXPECT_GE(a, 0.0);
        EXPECT_LT(a, 360.0);
        EXPECT_NEAR(a, std::fmod(std::fmod(huge, 360.0) + 360.0, 360.0), 1e-6);
    }
    // Through the key rotation of mode 48: X takes the first step.
    ASSERT_EQ(view->rotationOrder, 48);
    ASSERT_EQ(guiRotateKeyQxView(slot, 1e20, 0.0), 0);
    EXPECT_GE(view->angle[0], 0.0);
    EXPECT_LT(view->angle[0], 360.0);
}
