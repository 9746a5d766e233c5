// The measurement exports move elements, options and results between the parameter pack and the
// kernel's measurement; the measurement pick mode draws the measurement marks after each frame.

#include "MeasureStockFixture.h"

#include "nckernel/GuiMeasure.h"
#include "nckernel/GuiPick.h"
#include "nckernel/coords/PickServices.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/views/DxfViewDraw.h"
#include "nckernel/views/HoleViews.h"
#include "nckernel/views/Measure.h"
#include "nckernel/views/PickDetail.h"
#include "nckernel/views/PickedElements.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/ViewDraw.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace stockslots;

namespace {

// Points and vectors take three consecutive slots of dValueEx. For two elements, 0 and 3 hold the
// point and vector of element 1, 6 and 9 those of element 2, and 12 and 15 the end points of the
// result. The thickness calls use the same slots differently: 0 is the direction going in and the
// start point coming out, 3 the far point, 6 the direction used.
void SetMeasurePackPoint(tagGUIPackParams& pack, int first, double x, double y, double z) {
    pack.dValueEx[first] = x;
    pack.dValueEx[first + 1] = y;
    pack.dValueEx[first + 2] = z;
}

// The slot index goes into the message because a failure is reported at these lines and not at the
// caller's.
void ExpectMeasurePackPoint(const tagGUIPackParams& pack, int first, double x, double y, double z, double tol = 1e-9) {
    EXPECT_NEAR(pack.dValueEx[first], x, tol) << "dValueEx[" << first << "]";
    EXPECT_NEAR(pack.dValueEx[first + 1], y, tol) << "dValueEx[" << first + 1 << "]";
    EXPECT_NEAR(pack.dValueEx[first + 2], z, tol) << "dValueEx[" << first + 2 << "]";
}

// Stands in for a mouse pick on the stock. The list is emptied first so that this record is the
// only one, and the appended record is left to the list: the test does not delete it.
void PickStockForMeasure(const qxpos& point, const qxpos& normal) {
    FreePickList();
    auto* r = new PickRecord;
    r->kind = kPickStock;
    r->point = point;
    r->normal = normal;
    AppendPickRecord(r);
}

// Clears every byte, padding included, so that two packs can be compared with memcmp.
std::unique_ptr<tagGUIPackParams> NewMeasurePack() {
    auto pack = std::make_unique<tagGUIPackParams>();
    std::memset(pack.get(), 0, sizeof(tagGUIPackParams));
    return pack;
}

// The measurement state, the pick list and the after-draw hook are shared by the whole kernel, so
// they are cleared around each test.
class MeasureExports : public ::testing::Test {
protected:
    void SetUp() override {
        ClearMeasureState();
        FreePickList();
        // The standard point is interpreter state that another test may have moved. The expected
        // coordinates here assume it is zero.
        double* sp = GetNcInterpreterState().standardPoint;
        sp[0] = sp[1] = sp[2] = 0.0;
    }
    void TearDown() override {
        // Ending the pick mode also takes its after-draw routine out of the hook.
        guiTermPickQxView();
        ClearMeasureState();
    }
};

TEST_F(MeasureExports, TwoElementInitTakesKindsElementsAndSelector) {
    auto pack = NewMeasurePack();
    PackIntSlot(*pack, 0) = 1;
    PackIntSlot(*pack, 1) = 2;
    SetMeasurePackPoint(*pack, 0, 1, 2, 3);
    SetMeasurePackPoint(*pack, 3, 1, 0, 0);
    SetMeasurePackPoint(*pack, 6, 4, 5, 6);
    SetMeasurePackPoint(*pack, 9, 0, 0, 1);
    // The selector runs opposite to the index: bFlag[0] 1 makes element 1 current, stored as
    // CurrentElement 0, and bFlag[0] 0 makes element 2 current, stored as 1.
    pack->bFlag[0] = 1;
    EXPECT_EQ(guiInitMeasureTwoElm(pack.get()), 0);
    const MeasureState& s = GetMeasureState();
    EXPECT_EQ(s.Type, 1);
    EXPECT_EQ(s.CurrentElement, 0);
    EXPECT_EQ(s.Element1.Kind, 1);
    EXPECT_EQ(s.Element2.Kind, 2);
    EXPECT_EQ(s.Element1.Point.z, 3.0);
    EXPECT_EQ(s.Element1.Vector.x, 1.0);
    EXPECT_EQ(s.Element2.Point.y, 5.0);
    EXPECT_EQ(s.Element2.Vector.z, 1.0);
    pack->bFlag[0] = 0;
    EXPECT_EQ(guiInitMeasureTwoElm(pack.get()), 0);
    EXPECT_EQ(GetMeasureState().CurrentElement, 1);
    // A null pack returns 0, the same as success, so callers cannot tell the two apart by the
    // result.
    EXPECT_EQ(guiInitMeasureTwoElm(nullptr), 0);
}

TEST_F(MeasureExports, MeasuringAgainWritesTheResultIntoThePack) {
    // A point and a plane: the distance with both end points.
    auto pack = NewMeasurePack();
    // Kind 0 is a point, 1 a line and 2 a plane. The point (20, 20, 0) lies 5 above the plane z =
    // -5, so its foot on the plane is (20, 20, -5).
    PackIntSlot(*pack, 0) = 0;
    PackIntSlot(*pack, 1) = 2;
    SetMeasurePackPoint(*pack, 0, 20, 20, 0);
    SetMeasurePackPoint(*pack, 6, 0, 0, -5);
    SetMeasurePackPoint(*pack, 9, 0, 0, 1);
    ASSERT_EQ(guiInitMeasureTwoElm(pack.get()), 0);
    // bFlag[1] measures the elements already in place, so no pick is needed.
    pack->bFlag[1] = 1;
    EXPECT_EQ(guiPickMeasureTwoElm(pack.get()), 1);
    EXPECT_NEAR(pack->dValue[0], 5.0, 1e-12);
    // On return bFlag[0] tells the kind of result, 0 for a distance and 1 for an angle. It
    // overwrites the element selector, so a caller has to set the selector again before the next
    // call.
    EXPECT_EQ(pack->bFlag[0], 0);
    ExpectMeasurePackPoint(*pack, 12, 20, 20, 0);
    ExpectMeasurePackPoint(*pack, 15, 20, 20, -5);
    ExpectMeasurePackPoint(*pack, 6, 0, 0, -5); // the current element, element 2, written back

    // Two planes at an angle: bFlag[0] 1, the result point slots stay as they were.
    auto angle = NewMeasurePack();
    PackIntSlot(*angle, 0) = 2;
    PackIntSlot(*angle, 1) = 2;
    // One normal points along Z and the other along Y, which gives the 90 degrees.
    SetMeasurePackPoint(*angle, 3, 0, 0, 1);
    SetMeasurePackPoint(*angle, 9, 0, 1, 0);
    // Marker values: an angle has no end points, so these must come back unchanged.
    SetMeasurePackPoint(*angle, 12, 7, 7, 7);
    angle->bFlag[1] = 1;
    EXPECT_EQ(guiPickMeasureTwoElm(angle.get()), 1);
    EXPECT_NEAR(angle->dValue[0], 90.0, 1e-12);
    EXPECT_EQ(angle->bFlag[0], 1);
    ExpectMeasurePackPoint(*angle, 12, 7, 7, 7);

    // A line without direction: 2.
    auto none = NewMeasurePack();
    // Element 2 is a line through (5, 5, 5) whose vector slots stay zero, so there is no direction
    // to measure along.
    PackIntSlot(*none, 1) = 1;
    SetMeasurePackPoint(*none, 6, 5, 5, 5);
    none->bFlag[1] = 1;
    EXPECT_EQ(guiPickMeasureTwoElm(none.get()), 2);
    ExpectMeasurePackPoint(*none, 6, 5, 5, 5);
    EXPECT_EQ(guiPickMeasureTwoElm(nullptr), 0);
}

TEST_F(MeasureExports, PicksEachElementAndLeavesThePackAloneWithoutAPick) {
    auto pack = NewMeasurePack();
    pack->bFlag[0] = 1; // element 1, both points
    ASSERT_EQ(guiInitMeasureTwoElm(pack.get()), 0);
    ASSERT_EQ(guiInitPickQxView(0x100000), 0);

    // Nothing picked: the pack stays byte for byte as the caller set it.
    SetMeasurePackPoint(*pack, 12, 3, 3, 3);
    // Gives the result slot a value that is not zero, so that a call which cleared it would show
    // up in the comparison.
    pack->dValue[0] = 42;
    auto before = NewMeasurePack();
    std::memcpy(before.get(), pack.get(), sizeof(tagGUIPackParams));
    EXPECT_EQ(guiPickMeasureTwoElm(pack.get()), 0);
    EXPECT_EQ(std::memcmp(before.get(), pack.get(), sizeof(tagGUIPackParams)), 0);

    // For a point element both the picked point and the surface normal come back in the pack.
    PickStockForMeasure({1, 0, 0}, {0, 0, 1});
    EXPECT_EQ(guiPickMeasureTwoElm(pack.get()), 1);
    ExpectMeasurePackPoint(*pack, 0, 1, 0, 0);
    ExpectMeasurePackPoint(*pack, 3, 0, 0, 1);

    pack->bFlag[0] = 0; // element 2 is current
    PickStockForMeasure({4, 4, 0}, {0, 0, 1});
    EXPECT_EQ(guiPickMeasureTwoElm(pack.get()), 1);
    // From (1, 0, 0) to (4, 4, 0) is 3 in X and 4 in Y, so 5.
    EXPECT_NEAR(pack->dValue[0], 5.0, 1e-12);
    EXPECT_EQ(pack->bFlag[0], 0);
    ExpectMeasurePackPoint(*pack, 6, 4, 4, 0);
    ExpectMeasurePackPoint(*pack, 12, 1, 0, 0);
    ExpectMeasurePackPoint(*pack, 15, 4, 4, 0);
}

TEST_F(MeasureExports, SwitchingTheElementDropsAHalfBuiltLine) {
    auto pack = NewMeasurePack();
    PackIntSlot(*pack, 0) = 1;
    PackIntSlot(*pack, 1) = 1;
    pack->bFlag[0] = 1;
    ASSERT_EQ(guiInitMeasureTwoElm(pack.get()), 0);
    // A line can be built from two picked planes. The first only raises PlanePickCount, and the
    // call returns 0 because there is nothing to measure yet.
    PickStockForMeasure({0, 0, -5}, {0, 0, 1});
    EXPECT_EQ(guiPickMeasureTwoElm(pack.get()), 0);
    EXPECT_EQ(GetMeasureState().PlanePickCount, 1);
    // The same element again: the next plane completes the line.
    pack->bFlag[0] = 1;
    PickStockForMeasure({0, 45, -2}, {0, 1, 0});
    EXPECT_EQ(guiPickMeasureTwoElm(pack.get()), 1);
    // The planes z = -5 and y = 45 meet in a line parallel to X, here given by its point at x = 0.
    ExpectMeasurePackPoint(*pack, 0, 0, 45, -5);

    // A first plane for element 2, then the selector goes back to element 1: the count restarts, so
    // the next plane is a first plane again.
    pack->bFlag[0] = 0;
    PickStockForMeasure({0, 0, -5}, {0, 0, 1});
    EXPECT_EQ(guiPickMeasureTwoElm(pack.get()), 0);
    EXPECT_EQ(GetMeasureState().PlanePickCount, 1);
    pack->bFlag[0] = 1;
    // The same plane that completed the line above. Had the count survived the switch of elements,
    // this call would return 1.
    PickStockForMeasure({0, 45, -2}, {0, 1, 0});
    EXPECT_EQ(guiPickMeasureTwoElm(pack.get()), 0);
    EXPECT_EQ(GetMeasureState().PlanePickCount, 1);
    EXPECT_EQ(GetMeasureState().CurrentElement, 0);
}

TEST_F(MeasureExports, ThicknessPacksAndNullPacks) {
    EXPECT_EQ(guiInitMeasureThick(nullptr), 0);
    // Unlike the two-element call, which returns 0 for a null pack, this one returns -1.
    EXPECT_EQ(guiPickMeasureThick(nullptr), -1);
    auto pack = NewMeasurePack();
    pack->bFlag[0] = 1;
    pack->bFlag[1] = 1;
    // The flag for a kept direction is set, so the init takes this vector as the direction of
    // element 1.
    SetMeasurePackPoint(*pack, 0, 0, 0, -1);
    // Marks left from an earlier measurement, which the init has to clear.
    GetMeasureState().Marks1 = 0x7;
    EXPECT_EQ(guiInitMeasureThick(pack.get()), 0);
    const MeasureState& s = GetMeasureState();
    EXPECT_EQ(s.Type, 2);
    EXPECT_EQ(s.UseNormal, 1);
    EXPECT_EQ(s.KeepDirection, 1);
    EXPECT_EQ(s.Element1.Vector.z, -1.0);
    EXPECT_EQ(s.Marks1, 0);

    // No stock pick: 0 and the pack as it was.
    auto before = NewMeasurePack();
    std::memcpy(before.get(), pack.get(), sizeof(tagGUIPackParams));
    EXPECT_EQ(guiPickMeasureThick(pack.get()), 0);
    EXPECT_EQ(std::memcmp(before.get(), pack.get(), sizeof(tagGUIPackParams)), 0);
}

using MeasureThicknessExports = MeasureStockTest;

TEST_F(MeasureThicknessExports, ThroughTheWallFromThePickedPoint) {
    auto pack = NewMeasurePack();
    ASSERT_EQ(guiInitMeasureThick(pack.get()), 0);
    // The normal points up out of the stock, so the measurement runs against it, along -Z, and
    // leaves the box at z = -50.
    PickStockForMeasure({30, 40, 0}, {0, 0, 1});
    // Without a kept direction the pack's direction is not read.
    SetMeasurePackPoint(*pack, 0, 1, 0, 0);
    EXPECT_EQ(guiPickMeasureThick(pack.get()), 1);
    ExpectMeasurePackPoint(*pack, 0, 30, 40, 0);
    ExpectMeasurePackPoint(*pack, 3, 30, 40, -50, 0.05);
    ExpectMeasurePackPoint(*pack, 6, 0, 0, -1);

    // The user's direction, measured again from the same point: across the box in X.
    SetMeasurePackPoint(*pack, 0, -1, 0, 0);
    pack->bFlag[1] = 1;
    // bFlag[2] measures again from the stored point of element 1. The pick list is emptied below
    // so that the point cannot come from a pick.
    pack->bFlag[2] = 1;
    FreePickList();
    SetMeasurePackPoint(*pack, 3, 0, 0, 0);
    GetMeasureState().Element1.Point = {30, 40, -10};
    EXPECT_EQ(guiPickMeasureThick(pack.get()), 1);
    ExpectMeasurePackPoint(*pack, 0, 30, 40, -10);
    // From x = 30 along -X the far side is reached at x = 0. The 0.05 allows for the stock's own
    // accuracy.
    ExpectMeasurePackPoint(*pack, 3, 0, 40, -10, 0.05);
    ExpectMeasurePackPoint(*pack, 6, -1, 0, 0);

    // A kept zero direction.
    SetMeasurePackPoint(*pack, 0, 0, 0, 0);
    // Result 2 again means that there is no direction to measure along.
    EXPECT_EQ(guiPickMeasureThick(pack.get()), 2);
}

int g_measureHookFrames = 0;
// Counts its calls in a global, so a test has to reset the counter before drawing.
long CountMeasureHookFrames(QxViewCtx*) {
    ++g_measureHookFrames;
    return 0;
}

// Each pick mode installs its own after-draw routine: the element pick draws the picked elements,
// the measurement its marks, the hole pick its line, the DXF adjust its preview, re-centring none.
TEST_F(MeasureExports, EachPickModeInstallsItsOwnAfterDrawRoutine) {
    struct Case {
        long mode;
        PickAfterDrawFn routine;
    };
    for (const Case c : {Case{0x100000, DrawMeasureMarks}, {0x10000, DrawPickedElements},
                         {0x40000, DrawPickedElements}, {0x200000, DrawPickedElements},
                         {0x80000, nullptr}, {0x180000, nullptr}, {0x1000000, DrawDxfAdjustPreview},
                         {0x400000, DrawPickedHoleLine}}) {
        // Puts a foreign routine in the hook first, so the modes expecting none prove that they
        // clear it and do not just leave it alone.
        PickAfterDrawHook() = CountMeasureHookFrames;
        ASSERT_EQ(guiInitPickQxView(c.mode), 0) << std::hex << c.mode;
        EXPECT_EQ(PickAfterDrawHook(), c.routine) << std::hex << c.mode;
    }
    ASSERT_EQ(guiInitPickQxView(0x100000), 0);
    EXPECT_EQ(guiTermPickQxView(), 0);
    EXPECT_EQ(PickAfterDrawHook(), nullptr);
    ASSERT_EQ(guiInitPickQxView(0x100000), 0);
    // An unknown mode is refused, and the routine of the mode that was active goes as well.
    EXPECT_EQ(guiInitPickQxView(0x4), -1);
    EXPECT_EQ(PickAfterDrawHook(), nullptr);
}

TEST_F(MeasureExports, TheHookRunsAfterEveryFrameButNotForAPick) {
    QxViewCtx view;
    PickAfterDrawHook() = CountMeasureHookFrames;
    g_measureHookFrames = 0;
    EXPECT_EQ(DrawViewScene(&view, 0x80000000u), 0);
    EXPECT_EQ(DrawViewScene(&view, 0x40000000u), 0);
    // The same value that starts the measurement pick. Drawing with it must not reach the hook, so
    // the count stays at the two frames above.
    DrawViewScene(&view, 0x100000);
    EXPECT_EQ(g_measureHookFrames, 2);
    PickAfterDrawHook() = nullptr;
    // An empty hook is allowed: the frame still draws and returns 0.
    EXPECT_EQ(DrawViewScene(&view, 0x80000000u), 0);
    EXPECT_EQ(g_measureHookFrames, 2);
}

} // namespace
