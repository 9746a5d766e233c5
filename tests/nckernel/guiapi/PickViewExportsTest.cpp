// Picking in a kernel view through the export: refused calls and their messages, the conditions
// under which the pick pass runs, the before-pick routine of the element picks, and the re-centring
// pick that keeps the picked point in its place. A box jig under the view is what the pass hits.

#include "nckernel/GuiPick.h"
#include "cutsolid/slview.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/GuiViewLayers.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/views/ViewDraw.h"
#include "nckernel/workactions/MachineModelMotion.h"
#include "nckernel/workactions/WorkJigViewFixture.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>

namespace {

const NcMessageNode* LastPickViewMessage(long code) {
    const NcMessageNode* found = nullptr;
    const long total = GetMessageTotalCount();
    for (long serial = 1; serial <= total + 64; ++serial)
        if (const NcMessageNode* m = FindMessageBySerial(serial); m != nullptr && m->msg.code == code) found = m;
    return found;
}

class PickViewExports : public WorkJigViewFixture {
protected:
    int slot = -1;
    uint32_t savedEdition = 0;
    int32_t savedRedraws = 0;

    void SetUp() override {
        FreeMessageList();
        ASSERT_EQ(InitMessageList(), 0);
        savedEdition = GetNcKernelSettings().productMode;
        GetNcKernelSettings().productMode = kEditionVorn;
        InstallViewLayers();
        savedRedraws = GetMachineAnimationState().redrawCounter;
        GetMachineAnimationState().redrawCounter = 1;
        SetUpView(kShadedStock, 1);
        if (!surface || HasFatalFailure()) return;
        slot = FindSlot(view);
        ASSERT_GE(slot, 0);
        view->slView = slCreateView();
        ASSERT_NE(view->slView, nullptr);
        ASSERT_EQ(slBuildView(view->slView, surface, nullptr), 0);
        // A 20 x 20 x 10 jig centred on the origin, its top at z 0.
        AddBox(wud->jigs, L"jig", 0, 0, 0);
        ResetPickState();
    }
    void TearDown() override {
        guiTermPickQxView();
        MotionFileBackFlag() = 0;
        if (view && view->slView) view->slView = slDestroyView(view->slView);
        if (surface) platform::GlMakeCurrent(context);
        WorkJigViewFixture::TearDown();
        FreeViewLayers();
        GetNcKernelSettings().productMode = savedEdition;
        GetMachineAnimationState().redrawCounter = savedRedraws;
        FreeMessageList();
    }
    static int FindSlot(const QxViewCtx* v) {
        for (int i = 0; i < kKernelViewSlots; ++i)
            if (GetKernelView(i) == v) return i;
        return -1;
    }
    // Where a model point appears in the view's window, GL window coordinates (y up).
    tagSLintpos WindowPointOf(const qxpos& p) {
        EXPECT_TRUE(platform::GlMakeCurrent(context));
        EXPECT_EQ(SetViewProjection(view, 0x111), 0);
        return slGetGLScreenPoint2i(p);
    }
    static constexpr int32_t kShadedStock = 256;
};

TEST_F(PickViewExports, BadCallsAreRefusedWithTheirSites) {
    struct Case {
        const char* what;
        long index, flags, site;
    };
    const Case cases[] = {
        {"index over 8", 9, 0x10000, 0x1000168},
        {"negative index", -1, 0x10000, 0x1000168},
        {"empty slot", 5, 0x10000, 0x2000168},
        {"no target bit", -2, 0x100 | 0xFF | 0x4000000, 0x3000168},
    };
    ASSERT_EQ(guiInitPickQxView(0x10000), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreeMessageList();
        ASSERT_EQ(InitMessageList(), 0);
        view->pickPoint[0] = view->pickPoint[1] = 7;
        const long index = c.index == -2 ? slot : c.index;
        EXPECT_EQ(guiPickQxView(index, c.flags, 50, 50), -1);
        const NcMessageNode* m = LastPickViewMessage(-3906);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->msg.origin, c.site);
        ASSERT_NE(m->msg.cause, nullptr);
        EXPECT_EQ(m->msg.cause->related, -9999);
        EXPECT_EQ(view->pickPoint[0], 7) << "a refused pick stores no pick point";
        EXPECT_EQ(GetKernelPickState().count, 0);
    }
}

TEST_F(PickViewExports, AHitOnTheJigBecomesTheOnePickedRecord) {
    ASSERT_EQ(guiInitPickQxView(0x10000), 0);
    ASSERT_EQ(guiPickQxView(slot, 0x10000 | 0x4000000 | 0x8, 55, 45), 1);
    EXPECT_EQ(view->pickPoint[0], 55);
    EXPECT_EQ(view->pickPoint[1], 45);
    EXPECT_EQ(view->pickFlags, 0x10000) << "only target and hover bits are kept";
    const KernelPickState& s = GetKernelPickState();
    ASSERT_EQ(s.count, 1);
    const PickRecord& r = *s.records;
    EXPECT_EQ(r.kind, 1024);
    EXPECT_STREQ(r.text, L"jig");
    // 120 units over 100 pixels: 5 pixels right and up of the centre.
    EXPECT_NEAR(r.point.x, 6.0, 0.7);
    EXPECT_NEAR(r.point.y, 6.0, 0.7);
    EXPECT_NEAR(r.point.z, 0.0, 1e-6) << "on the jig's top face";
    EXPECT_NEAR(r.normal.z, 1.0, 1e-6);
    EXPECT_EQ(LastPickViewMessage(-3906), nullptr);
    ASSERT_NE(LastPickViewMessage(9151), nullptr) << "the picked point is reported";

    // Beside the jig nothing is picked, and the single pick starts from an empty list.
    EXPECT_EQ(guiPickQxView(slot, 0x10000, 3, 97), 0);
    EXPECT_EQ(s.count, 0);
    EXPECT_EQ(LastPickViewMessage(-3906), nullptr);
}

TEST_F(PickViewExports, AHoverKeepsThePickListAndTakesNoPick) {
    ASSERT_EQ(guiInitPickQxView(0x10000), 0);
    ASSERT_EQ(guiPickQxView(slot, 0x10000, 50, 50), 1);
    ASSERT_EQ(GetKernelPickState().count, 1);
    // The before-pick routine would empty the single pick's list; a hover does not run it.
    EXPECT_EQ(guiPickQxView(slot, 0x10100, 3, 97), 0);
    EXPECT_EQ(view->pickFlags, 0x10100);
    EXPECT_EQ(GetKernelPickState().count, 1);
    EXPECT_EQ(guiPickQxView(slot, 0x10000, 3, 97), 0);
    EXPECT_EQ(GetKernelPickState().count, 0);
}

TEST_F(PickViewExports, HoveredOutlineIsGivenInWindowPixels) {
    long count = 7;
    EXPECT_EQ(guiGetPickHoverElmScreenPos(&count), nullptr);
    EXPECT_EQ(count, 0);
    ASSERT_EQ(guiInitPickQxView(0x10000), 0);
    guiPickQxView(slot, 0x10100, 50, 50);
    // The hovered record of a tool-path line, made by hand so that its points are known.
    KernelPickState& s = GetKernelPickState();
    delete s.hover;
    s.hover = new PickRecord;
    s.hover->kind = 0x10002;
    s.hover->count = 3;
    s.hover->points = {-10, -10, 0, 10, -10, 0, 10, 10, -5};
    const double* outline = guiGetPickHoverElmScreenPos(&count);
    ASSERT_NE(outline, nullptr);
    ASSERT_EQ(count, 6);
    const std::vector<double> got(outline, outline + count);
    for (int i = 0; i < 3; ++i) {
        const qxpos p{s.hover->points[3 * i], s.hover->points[3 * i + 1], s.hover->points[3 * i + 2]};
        const tagSLintpos w = WindowPointOf(p);
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_NEAR(got[2 * i], w.x, 1.0) << i;
        EXPECT_NEAR(got[2 * i + 1], viewport[3] - w.y, 1.0) << i; // y from the top
    }
    EXPECT_GT(got[2], got[0] + 10) << "the points are apart in the window";
    // A hover without an outline gives none.
    s.hover->points.clear();
    EXPECT_EQ(guiGetPickHoverElmScreenPos(&count), nullptr);
    EXPECT_EQ(count, 0);
}

TEST_F(PickViewExports, ThePassRunsOnlyWhenThePickMayBeMade) {
    struct Case {
        const char* what;
        long init;  // targets set up before the pick, 0: none
        long flags; // of the pick
        int32_t displayMode;
        int16_t revolved, readingBack;
        long result;
    };
    const Case cases[] = {
        {"element pick", 0x10000, 0x10000, kShadedStock, 0, 0, 1},
        {"no pick set up", 0, 0x10000, kShadedStock, 0, 0, 0},
        {"motion file read back", 0x10000, 0x10000, kShadedStock, 0, 1, 0},
        {"measurement on the shaded stock", 0x100000, 0x100000, kShadedStock, 0, 0, 1},
        {"measurement without a pick set up", 0, 0x100000, kShadedStock, 0, 0, 1},
        {"element pick in another display", 0x10000, 0x10000, kShadedStock | 2, 0, 0, 1},
        {"measurement in another display", 0x100000, 0x100000, kShadedStock | 2, 0, 0, 0},
        {"measurement on revolved stocks", 0x100000, 0x100000, kShadedStock, 1, 0, 0},
        {"measurement while read back", 0x100000, 0x100000, kShadedStock, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.init != 0)
            ASSERT_EQ(guiInitPickQxView(c.init), 0);
        else
            guiTermPickQxView();
        view->displayMode = c.displayMode;
        view->rvlStockDisplay = c.revolved;
        MotionFileBackFlag() = c.readingBack;
        EXPECT_EQ(guiPickQxView(slot, c.flags, 50, 50), c.result);
        EXPECT_EQ(GetKernelPickState().count, c.result);
        EXPECT_EQ(view->pickPoint[0], 50) << "the pick point is stored either way";
        MotionFileBackFlag() = 0;
        FreePickList();
    }
}

TEST_F(PickViewExports, AFailedPassIsPostedWithItsResult) {
    ASSERT_EQ(guiInitPickQxView(0x10000), 0);
    SLview* gl = view->slView;
    view->slView = nullptr; // no GL view to pick in
    EXPECT_EQ(guiPickQxView(slot, 0x10000, 50, 50), -9997);
    view->slView = gl;
    const NcMessageNode* m = LastPickViewMessage(-3906);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->msg.origin, 0x5000168);
    ASSERT_NE(m->msg.cause, nullptr);
    EXPECT_EQ(m->msg.cause->related, -9997);

    // A preview runs its pass whatever the pick state; a main view without a pick set up does not.
    guiTermPickQxView();
    const int preview = CreateKernelView(true);
    ASSERT_GE(preview, kKernelMainViews);
    SetViewSize(GetKernelView(preview), 100, 100);
    EXPECT_EQ(guiPickQxView(preview, 0x10000, 50, 50), -9997);
    DestroyKernelView(preview);
    view->slView = nullptr;
    EXPECT_EQ(guiPickQxView(slot, 0x10000, 50, 50), 0);
    view->slView = gl;
}

// The picked point becomes the rotation centre and stays where it was picked, in a plan view and in
// a turned one (where the box moves along the turned axes).
TEST_F(PickViewExports, ARecentringPickKeepsThePointInPlace) {
    for (int32_t posture : {0, 3}) {
        SCOPED_TRACE(posture);
        view->posture = posture;
        ASSERT_EQ(ResetViewTransform(view), 0);
        view->rotateCentre[0] = -4;
        view->rotateCentre[1] = 3;
        view->rotateCentre[2] = -2;
        ZoomView(view, 1.0);
        // Picked where a point of the jig's top appears, off the rotation centre.
        const tagSLintpos target = WindowPointOf({8, -7, 0});
        const int x = target.x, y = 100 - target.y;
        ASSERT_TRUE(x > 10 && x < 90 && y > 10 && y < 90 && (std::abs(x - 50) > 3 || std::abs(y - 50) > 3))
            << x << " " << y;
        ASSERT_EQ(guiInitPickQxView(0x80000), 0);
        ASSERT_EQ(guiPickQxView(slot, 0x80000, x, y), 1);
        ASSERT_EQ(GetKernelPickState().count, 1);
        const qxpos p = GetKernelPickState().records->point;
        EXPECT_NEAR(p.z, 0.0, 1e-6);
        EXPECT_DOUBLE_EQ(view->rotateCentre[0], p.x);
        EXPECT_DOUBLE_EQ(view->rotateCentre[1], p.y);
        EXPECT_DOUBLE_EQ(view->rotateCentre[2], p.z);
        const tagSLintpos at = WindowPointOf(p);
        EXPECT_NEAR(at.x, x, 1);
        EXPECT_NEAR(at.y, 100 - y, 1);
    }
    // Without a hit nothing moves.
    const double centre[3] = {view->rotateCentre[0], view->rotateCentre[1], view->rotateCentre[2]};
    const double box0 = view->currentBox[0];
    ASSERT_EQ(guiInitPickQxView(0x80000), 0);
    EXPECT_EQ(guiPickQxView(slot, 0x80000, 2, 2), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(view->rotateCentre[i], centre[i]);
    EXPECT_EQ(view->currentBox[0], box0);
}

} // namespace
