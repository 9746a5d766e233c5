// The ruler exports: settings read and written by slot group, the switch, the first steps from the
// work, the conversion into the ruler's frame and the view turned along the ruler.
#include "nckernel/GuiRuler.h"

#include "nckernel/GuiPackParams.h"
#include "nckernel/guiapi/GuiViewLayers.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/motion/RulerDrawing.h"
#include "nckernel/workactions/WorkJigExtents.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "nckernel/workactions/WorkModels.h"

#include "nckernel/support/NcKernelTestSupport.h"
#include "nckernel/support/OffscreenKernelView.h"
#include "nckernel/support/RulerInk.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

// Ruler state, standard point, machine settings and layer switches are shared globals reached
// through accessors, so a value set by one test would reach the next. The fixture resets them on
// both sides of a test.
class GuiRulerTest : public NcKernelTest, protected OffscreenKernelView {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ResetRuler();
    }
    void TearDown() override {
        ResetRuler();
        // ResetRuler leaves lathe and productMode alone, so the tests that write them rely on
        // these two lines to put them back.
        GetNcMachineSettings().lathe = 0;
        GetNcKernelSettings().productMode = 0;
        for (int s = 0; s < kWudCount; ++s)
            FreeWorkJigList(s);
        CloseView();
        NcKernelTest::TearDown();
    }
    // The accessors hand out references, so these assignments change the shared state itself.
    // Table-driven tests also call this before a row, so that the following guiInitRuler counts as
    // a first switch-on again.
    static void ResetRuler() {
        GetRulerState() = RulerState{};
        for (double& v : StdPoint())
            v = 0.0;
        GetNcMachineSettings().workTablePlane = 10;
        GetViewLayerSwitches().ruler = 0;
    }
    // Work 0 of set-up 0 as a box `width` long in X.
    static void BoxWork(double width) {
        // The ASSERT macros return from this helper only, so a caller has to look at
        // HasFatalFailure() before going on. It can be called repeatedly without freeing the list:
        // CreateWorkJigList(0) is expected to return 0 each time.
        GetNcKernelSettings().productMode = 0x04;
        InstallKernelStockHooks(0);
        ASSERT_EQ(CreateWorkJigList(0), 0);
        tagWrkJigInterface r;
        r.id = 0;
        // The defaults go in first; filling them after param[0] is set could overwrite the width.
        SetDefaultWorkInterface(&r);
        r.param[0] = width;
        ASSERT_EQ(SetWorkItem(0, &r), 0);
        tagWrkJigItem* work = FindWorkJigItem(kKindWork, 0);
        ASSERT_NE(work, nullptr);
        // The facets are loaded before the extents are measured. The closing check proves that the
        // work really measures `width` in X, so a wrong step later points to the ruler and not to
        // the box.
        ASSERT_EQ(LoadWorkModelFacets(&work->shape, 0, 0), 0);
        double min[3] = {}, max[3] = {};
        GetWorkJigItemMinMax(0, min, max, qxpos{0, 0, 0});
        ASSERT_NEAR(max[0] - min[0], width, 1e-9);
    }
};

// A pack whose ruler slots all hold values unlike the start values.
tagGUIPackParams RulerPackOfOtherValues() {
    tagGUIPackParams pack{};
    for (int i = 0; i < 4; ++i) {
        pack.lValue[8 + i] = 7 + i;
        // Colours travel as float bit patterns in integer slots: 0.25, 0.5, 0.75 and 1.0 here. An
        // ordinary conversion would store 0, 0, 0 and 1.
        pack.lValue[40 + i] = std::bit_cast<int32_t>(0.25f * static_cast<float>(i + 1));
    }
    // Slots 0 to 3 belong to the steps group, while slot 4 is the angle and goes with the
    // placement.
    for (int i = 0; i < 5; ++i)
        pack.dValue[i] = 3.5 + i;
    // Slots 0 to 2 are the origin (20, 21, 22). The direction is deliberately not of unit length,
    // so the ruler has to normalise it.
    for (int i = 0; i < 6; ++i)
        pack.dValueEx[i] = i == 3 ? 1.0 : 20.0 + i; // direction (1, 24, 25)
    return pack;
}

TEST_F(GuiRulerTest, InfoHoldsTheStartValuesAndANullPackIsLeftAlone) {
    EXPECT_EQ(guiGetRulerInfo(nullptr), 0);
    EXPECT_EQ(guiSetRulerInfo(nullptr), 0);
    // The pack starts with values unlike the expected ones, so a slot that guiGetRulerInfo failed
    // to write would show up.
    tagGUIPackParams pack = RulerPackOfOtherValues();
    ASSERT_EQ(guiGetRulerInfo(&pack), 0);
    const int32_t switches[4] = {1, 1, 0, 0};
    const float colour[4] = {0, 1, 0, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pack.lValue[8 + i], switches[i]);
        EXPECT_EQ(std::bit_cast<float>(pack.lValue[40 + i]), colour[i]);
    }
    const double values[5] = {10, 50, 10, 30, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(pack.dValue[i], values[i]) << i;
    const double placement[6] = {0, 0, 0, 0, 0, 1};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(pack.dValueEx[i], placement[i]) << i;
    EXPECT_EQ(pack.lValue[7], 0); // outside the ruler's slots
}

// Each bit of bFlag[0] takes its own slot group and no other; bits above the low byte take nothing.
TEST_F(GuiRulerTest, SetTakesOnlyTheGroupsOfTheFlag) {
    struct Case {
        int16_t flag;
        bool switches, steps, placement, colour;
    };
    // The last two rows probe the high byte: 0x100 alone takes nothing, and 0x10a is 0x100 + 8 +
    // 2, so only colour and steps are taken.
    const Case cases[] = {
        {0, false, false, false, false},     {1, true, false, false, false},
        {2, false, true, false, false},      {4, false, false, true, false},
        {8, false, false, false, true},      {15, true, true, true, true},
        {0x100, false, false, false, false}, {0x10a, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        ResetRuler();
        const tagGUIPackParams fresh{};
        // Holds the values after a reset, which are what a group must still show when its bit is
        // clear.
        tagGUIPackParams start = fresh;
        ASSERT_EQ(guiGetRulerInfo(&start), 0);
        tagGUIPackParams in = RulerPackOfOtherValues();
        in.bFlag[0] = c.flag;
        ASSERT_EQ(guiSetRulerInfo(&in), 0);
        tagGUIPackParams out = fresh;
        ASSERT_EQ(guiGetRulerInfo(&out), 0);
        // For each group the expected values come from the pack sent in if its bit is set,
        // otherwise from the start values.
        const tagGUIPackParams& sw = c.switches ? in : start;
        const tagGUIPackParams& st = c.steps ? in : start;
        const tagGUIPackParams& pl = c.placement ? in : start;
        const tagGUIPackParams& co = c.colour ? in : start;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(out.lValue[8 + i], sw.lValue[8 + i]);
            EXPECT_EQ(out.lValue[40 + i], co.lValue[40 + i]);
            EXPECT_EQ(out.dValue[i], st.dValue[i]);
        }
        // Checked apart from the loop above because this slot follows bit 4 and not bit 2,
        // although it lies next to the steps.
        EXPECT_EQ(out.dValue[4], pl.dValue[4]);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(out.dValueEx[i], pl.dValueEx[i]);
        // The matrix follows the placement: its normal row is the unit direction.
        const double n[3] = {1 / std::sqrt(1 + 24.0 * 24 + 25 * 25), 24 / std::sqrt(1 + 24.0 * 24 + 25 * 25),
                             25 / std::sqrt(1 + 24.0 * 24 + 25 * 25)};
        // The direction (1, 24, 25) has length sqrt(1202), about 34.67, giving a normal of roughly
        // (0.029, 0.692, 0.721). Without the placement bit the row stays (0, 0, 1).
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(GetRulerState().matrix.m[2][i], c.placement ? n[i] : (i == 2 ? 1.0 : 0.0), 1e-12);
    }
}

// The first switch-on takes the steps from the width of work 0; later ones keep them.
TEST_F(GuiRulerTest, FirstSwitchOnChoosesTheStepsFromTheWork) {
    struct Case {
        double width, major, minor;
    };
    // The minor step is a fifth of the major one in these rows. Width 7 gives 1 and 0.2, width 10
    // already gives 5 and 1, and from 999 to 5000 the steps no longer grow.
    const Case cases[] = {{7, 1, 0.2}, {10, 5, 1}, {70, 10, 2}, {300, 50, 10}, {999, 100, 20}, {5000, 100, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        ResetRuler();
        BoxWork(c.width);
        if (HasFatalFailure()) return;
        ASSERT_EQ(guiInitRuler(), 0);
        EXPECT_EQ(GetRulerState().major, c.major);
        EXPECT_DOUBLE_EQ(GetRulerState().fine, c.minor);
        EXPECT_EQ(GetViewLayerSwitches().ruler, 1);
        EXPECT_EQ(GetRulerState().direction[2], 1); // not a lathe: the plane stays XY
        // Switched off and on again, with other steps set since: they stay.
        EXPECT_EQ(guiTermRuler(), 0);
        EXPECT_EQ(GetViewLayerSwitches().ruler, 0);
        // No row of the table has a major step of 3, so choosing the steps afresh at the second
        // switch-on could not go unnoticed.
        GetRulerState().major = 3;
        ASSERT_EQ(guiInitRuler(), 0);
        EXPECT_EQ(GetRulerState().major, 3);
        EXPECT_EQ(GetViewLayerSwitches().ruler, 1);
    }
}

TEST_F(GuiRulerTest, FirstSwitchOnInLatheDiameterModeFacesY) {
    struct Case {
        int32_t lathe;
        double ny;
    };
    // Only lathe value 1 turns the ruler to face Y; value 2 leaves the Y component at 0. The
    // setting is written before guiInitRuler because the plane is chosen during that call. No work
    // is loaded here, and the call still returns 0.
    for (const Case c : {Case{1, 1.0}, Case{2, 0.0}}) {
        SCOPED_TRACE(c.lathe);
        ResetRuler();
        GetNcMachineSettings().lathe = c.lathe;
        ASSERT_EQ(guiInitRuler(), 0);
        EXPECT_EQ(GetRulerState().direction[1], c.ny);
        // The matrix has to be rebuilt along with the direction, otherwise drawing and conversion
        // would use the old plane.
        EXPECT_NEAR(GetRulerState().matrix.m[2][1], c.ny, 1e-12);
    }
}

// The ruler's draw layer reads the switch that on and off set.
TEST_F(GuiRulerTest, TheDrawLayerFollowsTheSwitch) {
    GetNcKernelSettings().productMode = 0x20;
    InstallViewLayers();
    const ViewLayerTable table = GetMainViewLayers();
    const int16_t* enabled = nullptr;
    // The entry is found by its draw function, not its position, so the order of the layers may
    // change. `enabled` points at the switch itself, which lets the later checks see its current
    // value without another search.
    for (int i = 0; i < table.count; ++i)
        if (table.entries[i].draw == &DrawRuler) enabled = table.entries[i].enabled;
    ASSERT_NE(enabled, nullptr);
    EXPECT_EQ(*enabled, 0);
    ASSERT_EQ(guiInitRuler(), 0);
    EXPECT_EQ(*enabled, 1);
    ASSERT_EQ(guiTermRuler(), 0);
    EXPECT_EQ(*enabled, 0);
    FreeViewLayers();
}

TEST_F(GuiRulerTest, PointsAreTakenIntoTheRulersFrame) {
    EXPECT_EQ(guiConvertPosRuler(nullptr), 0);
    struct Case {
        double angle, direction[3];
        qxpos in, out;
    };
    // The origin stays at zero, so only rotation is tested. An angle of 90 about Z takes (1, 0, 0)
    // to (0, 1, 0). A direction of length 5 must not scale the point, and with the direction along
    // Y the point (0, 0, 1) comes out as that normal.
    const Case cases[] = {
        {0, {0, 0, 1}, {1, 2, 3}, {1, 2, 3}},
        {90, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {90, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
        {0, {0, 0, 5}, {0, 0, 2}, {0, 0, 2}},
        {0, {0, 1, 0}, {0, 0, 1}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        tagGUIPackParams pack{};
        // Bit 4 alone takes angle, origin and direction together, so each row replaces the whole
        // placement and needs no reset in between.
        pack.bFlag[0] = 4;
        pack.dValue[4] = c.angle;
        for (int i = 0; i < 3; ++i)
            pack.dValueEx[3 + i] = c.direction[i];
        ASSERT_EQ(guiSetRulerInfo(&pack), 0);
        qxpos p = c.in;
        ASSERT_EQ(guiConvertPosRuler(&p), 0);
        EXPECT_NEAR(p.x, c.out.x, 1e-12);
        EXPECT_NEAR(p.y, c.out.y, 1e-12);
        EXPECT_NEAR(p.z, c.out.z, 1e-12);
    }
}

TEST_F(GuiRulerTest, StraightViewLooksAlongTheDirection) {
    OpenView();
    // Without a surface there is nothing to test against, and the test ends without failing.
    if (!surface || HasFatalFailure()) return;
    int index = -1;
    // guiStraightViewRuler takes a slot number, not a view, so the slot holding the opened view is
    // looked up.
    for (int slot = 0; slot <= 8; ++slot)
        if (GetKernelView(slot) == view) index = slot;
    ASSERT_GE(index, 0);
    // A lathe whose plane is neither 10 nor 18 looks from posture 8 (rotation order 50, Y at -90).
    struct Case {
        int32_t lathe, plane;
        double direction[3];
        int32_t posture, order;
        double ax, ay, az;
    };
    // With lathe 0, plane 17 still gives posture 3; the plane matters only in the lathe rows,
    // where 10 and 18 give posture 3 and 17 gives posture 8. Opposite directions give different
    // angles: +Z turns X by -90, -Z by 90.
    const Case cases[] = {
        {0, 17, {0, 0, 1}, 3, 48, -90, 0, 0},  {0, 17, {0, 0, -1}, 3, 48, 90, 0, 0},
        {0, 17, {1, 0, 0}, 3, 48, 0, 0, -180}, {0, 17, {0, -1, 0}, 3, 48, 0, 0, 0},
        {0, 17, {0, 1, 0}, 3, 48, 0, 0, -180}, {1, 10, {0, 0, 1}, 3, 48, -90, 0, 0},
        {1, 18, {0, 0, 1}, 3, 48, -90, 0, 0},  {1, 17, {0, 1, 0}, 8, 50, 90, -90, -90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.lathe << " " << c.plane << " " << c.direction[0] << " "
                                          << c.direction[1] << " " << c.direction[2]);
        GetNcMachineSettings().lathe = c.lathe;
        GetNcMachineSettings().machinePlane = c.plane;
        // Cleared for each row, since most rows expect the same posture and a leftover value would
        // hide a call that did nothing.
        view->posture = 0;
        view->resetPending[1] = 0;
        // Written straight into the state, without guiSetRulerInfo, so the test itself does not
        // rebuild the matrix.
        GetRulerState().direction[0] = c.direction[0];
        GetRulerState().direction[1] = c.direction[1];
        GetRulerState().direction[2] = c.direction[2];
        ASSERT_EQ(guiStraightViewRuler(index), 0);
        EXPECT_EQ(view->posture, c.posture);
        EXPECT_EQ(view->rotationOrder, c.order);
        EXPECT_NEAR(view->angle[0], c.ax, 1e-9);
        EXPECT_NEAR(view->angle[1], c.ay, 1e-9);
        EXPECT_NEAR(view->angle[2], c.az, 1e-9);
        EXPECT_EQ(view->resetPending[1], 1);
    }
    GetNcMachineSettings().lathe = 0;
    // TearDown does not restore machinePlane, so it is done here.
    GetNcMachineSettings().machinePlane = 10;
    // An empty slot, and a slot outside the table, leave the view alone.
    view->posture = 0;
    // The neighbouring slot serves as the empty one; for index 8 the next would fall outside the
    // table, so 7 is used. The return value is 0 in these cases too, which leaves the posture as
    // the evidence.
    EXPECT_EQ(guiStraightViewRuler(index == 8 ? 7 : index + 1), 0);
    EXPECT_EQ(guiStraightViewRuler(-1), 0);
    EXPECT_EQ(guiStraightViewRuler(99), 0);
    EXPECT_EQ(view->posture, 0);
}

// The drawn ruler moves with the origin set through the pack and takes the pack's colour.
TEST_F(GuiRulerTest, DrawnWhereAndHowTheSettingsSay) {
    OpenView();
    if (!surface || HasFatalFailure()) return;
    tagGUIPackParams pack{};
    // The colour bit is left out, so the ruler keeps its green start colour and the ink is sought
    // in channel 1. The switch slots are taken as zeros.
    pack.bFlag[0] = 1 | 2 | 4;
    pack.dValue[0] = 2, pack.dValue[1] = 4, pack.dValue[2] = 30, pack.dValue[3] = 45;
    pack.dValueEx[0] = -12, pack.dValueEx[5] = 1;
    ASSERT_EQ(guiSetRulerInfo(&pack), 0);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_GT(RulerInkCentre(view, 1, x0, y0), 0);
    pack.bFlag[0] = 4;
    pack.dValueEx[0] = 12;
    ASSERT_EQ(guiSetRulerInfo(&pack), 0);
    ASSERT_GT(RulerInkCentre(view, 1, x1, y1), 0);
    // The origin moved 24 units along X, from -12 to 12, which this view shows as a shift of about
    // 20. The figure therefore depends on the scale of the opened view.
    EXPECT_NEAR(x1 - x0, 20, 1.5);
    EXPECT_NEAR(y1 - y0, 0, 1.0);
    // Red now: no green ink left, red ink where the green was.
    pack.bFlag[0] = 8;
    const float red[4] = {1, 0, 0, 0};
    for (int i = 0; i < 4; ++i)
        pack.lValue[40 + i] = std::bit_cast<int32_t>(red[i]);
    ASSERT_EQ(guiSetRulerInfo(&pack), 0);
    double x2 = 0, y2 = 0;
    EXPECT_EQ(RulerInkCentre(view, 1, x2, y2), 0);
    ASSERT_GT(RulerInkCentre(view, 0, x2, y2), 0);
    // Flag 8 takes the colour only, so the red ink must lie where the green ink was after the
    // move.
    EXPECT_NEAR(x2, x1, 0.5);
    EXPECT_NEAR(y2, y1, 0.5);
}

} // namespace
