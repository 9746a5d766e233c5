// Hooks 4 and 7 draw a slot's dexel stock into a headless kernel view: the frame shows the block
// where the camera puts it, and a run frame redraws only what the last cut changed.
#include <GL/gl.h>

#include <cmath>
#include <utility>
#include <vector>

#include "cutsolid/slcolor.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slview.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/ViewDraw.h"
#include "nckernel/views/ViewPick.h"
#include "platform/GlSurface.h"
#include "StockViewDrawFixture.h"

namespace {

using stockslots::DrawnFrame;

class StockSlotDrawTest : public stockslots::StockViewDrawTest {
protected:
    void SetUp() override {
        StockViewDrawTest::SetUp();
        if (HasFatalFailure()) return;
        view.rotateCentre[2] = -25;
        view.angle[0] = -60;
        view.angle[2] = -35;
        ASSERT_EQ(BuildBox(0, 100, 100, 50, 1), 0);
    }
};

TEST_F(StockSlotDrawTest, SlotHookDrawsTheBlockWhereTheCameraPutsIt) {
    const DrawStockHookFn hook = GetKernelStockHooks().drawSlot;
    ASSERT_NE(hook, nullptr);
    qxpos lo, hi;
    ASSERT_EQ(slMinMaxBassInWorld(&lo, &hi, GetStockSlot(0)->bass), 0);
    probes = {{{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, hi.z}, {}}, {{hi.x + 20, hi.y + 20, hi.z + 20}, {}}};
    const DrawnFrame f = Draw(hook, static_cast<long>(kDrawFrame));
    const qxpos centre = probes[0].second;
    EXPECT_LT(f.DepthAt(int(centre.x), int(centre.y)), 1.0f);
    EXPECT_NEAR(f.DepthAt(int(centre.x), int(centre.y)), centre.z, 0.01);
    const qxpos beside = probes[1].second;
    EXPECT_EQ(f.DepthAt(int(beside.x), int(beside.y)), 1.0f);
    // The drawing leaves the state the views expect after the stock.
    EXPECT_EQ(hook(0, nullptr, 0), -1);
    EXPECT_EQ(hook(3, &view, static_cast<long>(kDrawFrame)), 0); // an empty slot draws nothing
}

TEST_F(StockSlotDrawTest, RunFrameRedrawsTheChangedCellsAsAFullDrawWould) {
    const KernelStockHooks& hooks = GetKernelStockHooks();
    ASSERT_NE(hooks.drawRunFrame, nullptr);
    qxpos lo, hi;
    ASSERT_EQ(slMinMaxBassInWorld(&lo, &hi, GetStockSlot(0)->bass), 0);
    const qxpos a{lo.x + 30, lo.y + 30, hi.z - 20}, b{lo.x + 60, lo.y + 60, hi.z + 10};
    probes = {{{(a.x + b.x) / 2, (a.y + b.y) / 2, hi.z}, {}}};
    const DrawnFrame before = Draw(hooks.drawSlot, static_cast<long>(kDrawFrame));
    tagfacets* tool = slBoxFacets(b.x - a.x, b.y - a.y, b.z - a.z);
    tagSLm4x4s place;
    slM4x4pReset(&place);
    slM4x4pTransn(&place, a.x, a.y, a.z);
    ASSERT_GT(slSubtBass(GetStockSlot(0)->bass, tool, &place), 0);
    slDestroyFacets(tool);
    const DrawnFrame run = Draw(hooks.drawRunFrame, static_cast<long>(kDrawFrame | kDrawDuringRun));
    const DrawnFrame full = Draw(hooks.drawSlot, static_cast<long>(kDrawFrame));
    // Where the top face was, the view now looks into the pocket.
    const qxpos top = probes[0].second;
    EXPECT_NEAR(before.DepthAt(int(top.x), int(top.y)), top.z, 0.01);
    EXPECT_GT(run.DepthAt(int(top.x), int(top.y)), top.z + 0.01);
    EXPECT_EQ(run.depth, full.depth);
    EXPECT_EQ(run.rgba, full.rgba);
}

// The fine display switch lets a zoomed-in view draw its stock cell by cell; an ordinary view, a
// zoomed-out fine view and a run redraw keep column mode.
TEST_F(StockSlotDrawTest, FineViewZoomedInDrawsTheStockCellByCell) {
    const KernelStockHooks& hooks = GetKernelStockHooks();
    qxpos lo, hi;
    ASSERT_EQ(slMinMaxBassInWorld(&lo, &hi, GetStockSlot(0)->bass), 0);
    probes = {{{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, hi.z}, {}}};
    // The camera turns about the top face's centre, so that a small view box looks at it.
    view.rotateCentre[0] = probes[0].first.x, view.rotateCentre[1] = probes[0].first.y;
    view.rotateCentre[2] = probes[0].first.z;
    constexpr int32_t kColumns = 1, kCells = 2; // the stock draw modes the dexel view records
    struct Case {
        int16_t fine;
        double halfWidth; // of the view box, in model units
        bool run;
        int32_t mode;
    };
    for (const Case& c : {Case{0, 2, false, kColumns}, Case{1, 2, false, kCells}, Case{1, 80, false, kColumns},
                          Case{1, 2, true, kColumns}}) {
        const double box[6] = {-c.halfWidth, -0.75 * c.halfWidth, -400, c.halfWidth, 0.75 * c.halfWidth, 400};
        std::copy(box, box + 6, view.currentBox);
        view.fineDisplay = c.fine;
        const DrawnFrame f = c.run ? Draw(hooks.drawRunFrame, static_cast<long>(kDrawFrame | kDrawDuringRun))
                                   : Draw(hooks.drawSlot, static_cast<long>(kDrawFrame));
        ASSERT_NE(view.dexelView, nullptr);
        EXPECT_EQ(view.dexelView->stockDrawMode, c.mode) << c.fine << " " << c.halfWidth << " " << c.run;
        // Either way the top face shows where the camera puts it.
        const qxpos top = probes[0].second;
        EXPECT_NEAR(f.DepthAt(int(top.x), int(top.y)), top.z, 0.01) << c.fine << " " << c.halfWidth << " " << c.run;
    }
}

} // namespace
