// Drawing works, jigs and chucks in a kernel view on an offscreen GL context: the colour a pixel
// under an item gets, the stock hook a work goes through, and the work layer of the view table.
#include "cutsolid/slgeometry.h"
#include "cutsolid/slview.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/GuiViewLayers.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/views/ViewDraw.h"
#include "nckernel/views/ViewPick.h"
#include "nckernel/workactions/JigInterference.h"
#include "nckernel/workactions/WorkJigDraw.h"
#include "nckernel/workactions/WorkJigPick.h"

#include "StockHookRecorder.h"
#include "WorkJigViewFixture.h"

#include <GL/gl.h>

#include <cmath>
#include <vector>

namespace {

// Draws set-up items into a view on a GL surface and reads back the pixel under a chosen world
// point, so its colour tells which item, or which of an item's facets, was drawn. The colour
// checks depend on the order clear, draw, read. Stock hooks are replaced by recorders that note
// their call, so for them the evidence is the call list plus a pixel left black. Hook table,
// hidden-works switch, contact states and kernel settings are shared beyond one test, so they have
// to be put back afterwards.
struct DrawnPixel {
    int r, g, b;
};

class WorkJigDraw : public WorkJigViewFixture {
protected:
    // Holds the process-wide hook table while a test installs its own; it is only filled when a
    // surface exists.
    KernelStockHooks keptHooks;

    void SetUp() override {
        SetUpView(0x100, 2); // shaded stock
        // TearDown repeats this condition: after an early return keptHooks is still default-made,
        // and writing it back would wipe the installed hooks.
        if (!surface) return;
        wud->works = FreeWorkJigItems(wud->works); // the default work would draw too
        keptHooks = GetKernelStockHooks();
        // With an empty table a work is drawn from its own facets, so a test that wants a hook has
        // to install it.
        GetKernelStockHooks() = KernelStockHooks{};
        StockHookCalls().clear();
    }
    void TearDown() override {
        if (surface) {
            GetKernelStockHooks() = keptHooks;
            // HiddenWorksLeaveTheJigsDrawn ends with the switch at 1 and relies on this line to
            // clear it.
            WorkDrawingHidden() = 0;
            ResetBlockMachineModelStatus();
        }
        WorkJigViewFixture::TearDown();
    }
    // A box as AddBox makes it, with an id and a colour.
    tagWrkJigItem* AddItem(tagWrkJigItem*& list, int32_t id, const wchar_t* name, double x, double y, double z,
                           uint16_t r, uint16_t g, uint16_t b) {
        // The list keeps ownership; the returned pointer serves only to change the item and is
        // dead once the list is freed.
        tagWrkJigItem* item = AddBox(list, name, x, y, z);
        item->id = id;
        item->red = r;
        item->green = g;
        item->blue = b;
        return item;
    }
    // Depth is cleared along with colour, because an item redrawn at the same height would
    // otherwise be tested against depths from the previous frame.
    static void ClearFrame() {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // The colour drawn where the world point lands in the window.
    static DrawnPixel PixelAt(double x, double y, double z) {
        // Both the projected point and glReadPixels count from the lower left, so y needs no flip.
        // The casts drop the fraction: x = 50.7 reads column 50.
        const qxpos w = slGetGLScreenPoint3f(qxpos{x, y, z});
        // The zeros matter if GL refuses the read: the buffer is then left alone and the pixel
        // counts as black.
        unsigned char rgba[4] = {};
        glReadPixels(static_cast<int>(w.x), static_cast<int>(w.y), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return {rgba[0], rgba[1], rgba[2]};
    }
    // Shading may darken a pure 255 channel, so anything above 40 will do, while the other two
    // must stay under 10: (120, 0, 0) passes, (120, 15, 0) does not.
    static bool Reddish(const DrawnPixel& p) {
        return p.r > 40 && p.g < 10 && p.b < 10;
    }
    static bool Bluish(const DrawnPixel& p) {
        return p.b > 40 && p.r < 10 && p.g < 10;
    }
    // Exact zeros are right here because ClearFrame clears to black and nothing drawn over the
    // point means no change at all.
    static bool Blank(const DrawnPixel& p) {
        return p.r == 0 && p.g == 0 && p.b == 0;
    }
};

TEST_F(WorkJigDraw, TouchedJigsAndChucksAreRedUntilTheNextBlockAndWorksKeepTheirColour) {
    const struct {
        int kind, part;
    } cases[] = {{kKindJig, 0}, {kKindJig, 1}, {kKindJig, 2}, {kKindChuck, 0}, {kKindChuck, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.part);
        // A reference to the list head, so adding and freeing below change the set-up itself and
        // not a local copy.
        tagWrkJigItem*& list = c.kind == kKindJig ? wud->jigs : wud->chucks;
        AddItem(list, 5, L"blue item", 0, 0, 0, 0, 0, 255);
        ClearFrame();
        DrawJigsAndChucks(view);
        EXPECT_TRUE(Bluish(PixelAt(0, 0, 0)));
        // The state is looked up by kind, id and part, and the value 2 in a single part is enough
        // to turn the whole item red. The pointer is written again after the next draw.
        int16_t* state = JigContactState(c.kind, 5, c.part);
        ASSERT_NE(state, nullptr);
        *state = 2;
        ClearFrame();
        DrawJigsAndChucks(view);
        EXPECT_TRUE(Reddish(PixelAt(0, 0, 0)));
        // Another item's contact does not colour this one.
        *state = 0;
        *JigContactState(c.kind, 6, c.part) = 2;
        ClearFrame();
        DrawJigsAndChucks(view);
        EXPECT_TRUE(Bluish(PixelAt(0, 0, 0)));
        ResetBlockMachineModelStatus();
        // The next case adds another item with id 5 at the same place, so the list has to be empty
        // by then.
        list = FreeWorkJigItems(list);
    }
    // A work is drawn in its own colour whatever the jig of its id touched.
    tagWrkJigItem* work = AddItem(wud->works, 5, L"work", 0, 0, 0, 0, 0, 255);
    *JigContactState(kKindJig, 5, 0) = 2;
    ClearFrame();
    EXPECT_EQ(DrawWorkJigItemFacets(2, view, kKindWork, work), 0);
    EXPECT_TRUE(Bluish(PixelAt(0, 0, 0)));
    // The limits are exclusive: an id equal to the maximum has no state, nor has a negative one.
    // Code that writes through the pointer must allow for null.
    EXPECT_EQ(JigContactState(kKindJig, kMaxJigId, 0), nullptr);
    EXPECT_EQ(JigContactState(kKindChuck, kMaxChuckId, 0), nullptr);
    EXPECT_EQ(JigContactState(kKindChuck, -1, 1), nullptr);
}

TEST_F(WorkJigDraw, ItemsArePlacedAtTheirPositionAndDrawnFromTheirRevolvedViewWhileTheSpindleTurns) {
    tagWrkJigItem* jig = AddItem(wud->jigs, 1, L"jig", 0, 0, 0, 0, 0, 255);
    // Present from the start although the spindle stands still; its size differs from the bar's so
    // that later one point can tell the two apart.
    jig->shape.turnFacets = slBoxFacets(20, 20, 10);
    ClearFrame();
    DrawJigsAndChucks(view);
    EXPECT_TRUE(Bluish(PixelAt(0, 0, 0)));
    // A long bar, then the same turned a quarter about Z around its position.
    jig->pos = {5, 0, -10};
    // The item holds the only pointer to its old facets, so they are destroyed before it is
    // overwritten.
    slDestroyFacets(jig->shape.facets);
    jig->shape.facets = slBoxFacets(40, 4, 10);
    qxpos lo, hi;
    slGetMinMaxFacets(&lo, &hi, jig->shape.facets);
    // A point in the item's own coordinates, halfway across the bar and 30 along it. For a bar
    // starting at the origin it is (30, 2), and a quarter turn carries it about 30 away in Y, well
    // off a bar only 4 wide.
    const qxpos onBar{lo.x + 30, lo.y + 2, hi.z};
    tagSLm4x4s quarter;
    slM4x4pRotZ(&quarter, 90);
    const qxpos turned = slMultiM4x4(onBar, &quarter);
    ASSERT_GT(std::fabs(turned.y - onBar.y), 20);
    ClearFrame();
    DrawJigsAndChucks(view);
    EXPECT_TRUE(Bluish(PixelAt(onBar.x + 5, onBar.y, 0)));
    EXPECT_TRUE(Blank(PixelAt(turned.x + 5, turned.y, 0)));
    // Null means unturned. The turn comes before the move to the position: the point is expected
    // at turned.x + 5, whereas a turn applied after the move would have carried the 5 into Y.
    jig->rotMatrix = new tagSLm4x4s(quarter);
    ClearFrame();
    DrawJigsAndChucks(view);
    EXPECT_TRUE(Blank(PixelAt(onBar.x + 5, onBar.y, 0)));
    EXPECT_TRUE(Bluish(PixelAt(turned.x + 5, turned.y, 0)));
    // While the spindle turns the revolved-view facets are drawn, without them the main ones.
    wud->spindleState = 1;
    delete jig->rotMatrix;
    jig->rotMatrix = nullptr;
    qxpos revolvedLo, revolvedHi;
    slGetMinMaxFacets(&revolvedLo, &revolvedHi, jig->shape.turnFacets);
    // The middle of the 20 x 20 box, moved by the position's 5. With both shapes starting at the
    // origin this is (15, 10), off the 4 wide bar, while the bar point at x = 35 lies past the
    // box's end at 25.
    const qxpos inRevolved{5 + revolvedLo.x + 10, revolvedLo.y + 10, 0};
    ClearFrame();
    DrawJigsAndChucks(view);
    EXPECT_TRUE(Bluish(PixelAt(inRevolved.x, inRevolved.y, 0))) << "the 20 x 20 revolved-view box";
    EXPECT_TRUE(Blank(PixelAt(onBar.x + 5, onBar.y, 0)));
    slDestroyFacets(jig->shape.turnFacets);
    // Null is what selects the main facets again while the spindle turns, so destroying the facets
    // alone would not do.
    jig->shape.turnFacets = nullptr;
    ClearFrame();
    DrawJigsAndChucks(view);
    EXPECT_TRUE(Blank(PixelAt(inRevolved.x, inRevolved.y, 0)));
    EXPECT_TRUE(Bluish(PixelAt(onBar.x + 5, onBar.y, 0)));
    slDestroyFacets(jig->shape.facets);
    jig->shape.facets = nullptr;
    // Neither set of facets is left, and the call answers -1 where a drawn item gives 0. A null
    // view or item gets the same answer.
    EXPECT_EQ(DrawWorkJigItemFacets(2, view, kKindJig, jig), -1);
    EXPECT_EQ(DrawWorkJigItemFacets(2, nullptr, kKindJig, jig), -1);
    EXPECT_EQ(DrawWorkJigItemFacets(2, view, kKindJig, nullptr), -1);
}

// Items are drawn where they stand on the machine: the position moved into machine coordinates.
TEST_F(WorkJigDraw, ItemsStandAtTheirPositionInMachineCoordinates) {
    AddItem(wud->jigs, 1, L"jig", 0, 0, 0, 0, 0, 255);
    double& shift = GetCoordinateState().MachineOriginShift[0];
    const double kept = shift;
    // The jig's own position stays 0, so a shift of 30 alone must move it to x = 30 and leave the
    // origin black.
    shift = 30;
    ClearFrame();
    DrawJigsAndChucks(view);
    // Put back before the checks, as the coordinate state is shared with other code.
    shift = kept;
    EXPECT_TRUE(Bluish(PixelAt(30, 0, 0)));
    EXPECT_TRUE(Blank(PixelAt(0, 0, 0)));
}

TEST_F(WorkJigDraw, EachWorkGoesThroughTheFirstInstalledHookThatSuitsTheView) {
    AddItem(wud->works, 3, L"three", 0, 0, 0, 0, 0, 255);
    AddItem(wud->works, 1, L"one", 0, 0, 0, 0, 0, 255);
    KernelStockHooks& hooks = GetKernelStockHooks();
    const struct {
        // Which hooks are installed for the row. Reading the rows together gives the order of
        // choice: on a run redraw the run frame, then the section, then the slot hook.
        bool slot, contour, section, runFrame;
        int32_t displayMode;
        long flags;
        int expected; // hook index, -1 the work's own facets
    } cases[] = {
        {true, true, true, true, 0x101, 0, 5},             // outline view: the display solid
        {true, false, true, true, 0x101, 0, -1},           // ... and nothing else stands in for it
        {true, true, true, true, 0x100, 0x10000, 4},       // picking: the stock
        {false, true, true, true, 0x100, 0x10000, -1},
        {true, true, true, true, 0x104, 0x40000000, 7},    // run redraw
        {true, true, true, false, 0x104, 0x40000000, 6},   // no run-frame hook: the section
        {true, true, false, false, 0x104, 0x40000000, 4},
        {true, true, true, true, 0x102, 0, 6},             // section display
        {true, true, true, true, 0x100, 0, 4},
        {false, true, true, true, 0x100, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.displayMode << " " << c.flags << " " << c.expected);
        // The template number is what the recorder reports as the hook, and it is the number used
        // in the expected column.
        hooks.drawSlot = c.slot ? RecordStockHook<4> : nullptr;
        hooks.drawContour = c.contour ? RecordStockHook<5> : nullptr;
        hooks.drawDragMesh = c.section ? RecordStockHook<6> : nullptr;
        hooks.drawRunFrame = c.runFrame ? RecordStockHook<7> : nullptr;
        view->displayMode = c.displayMode;
        StockHookCalls().clear();
        ClearFrame();
        DrawWorkItems(view, c.flags);
        if (c.expected < 0) {
            EXPECT_TRUE(StockHookCalls().empty());
            // The picking rows carry 0x10000, which falls inside this mask, so no colour is
            // demanded of them; 0x40000000 lies outside it.
            if ((c.flags & 0x3FF0000) == 0) {
                EXPECT_FALSE(Blank(PixelAt(0, 0, 0)));
            }
            continue;
        }
        // Two works give one call each. A wrong count ends the test here, before the entries are
        // indexed.
        ASSERT_EQ(StockHookCalls().size(), 2u);
        for (const StockHookCall& call : StockHookCalls()) {
            EXPECT_EQ(call.hook, c.expected);
            EXPECT_EQ(call.flags, c.flags);
        }
        // The works were added as 3, then 1, but are drawn in id order.
        EXPECT_EQ(StockHookCalls()[0].item, 1);
        EXPECT_EQ(StockHookCalls()[1].item, 3);
        EXPECT_TRUE(Blank(PixelAt(0, 0, 0))) << "the hook draws, not the kernel";
    }
    // A view that shows one work draws that one only.
    hooks.drawSlot = RecordStockHook<4>;
    view->displayMode = 0x100;
    view->shownWork = 3;
    StockHookCalls().clear();
    DrawWorkItems(view, 0);
    ASSERT_EQ(StockHookCalls().size(), 1u);
    EXPECT_EQ(StockHookCalls()[0].item, 3);
    // A view that shows no stocks draws the work's own facets.
    view->stockShown = 0;
    StockHookCalls().clear();
    ClearFrame();
    DrawWorkItems(view, 0);
    EXPECT_TRUE(StockHookCalls().empty());
    EXPECT_FALSE(Blank(PixelAt(0, 0, 0)));
    view->stockShown = 1;
}

TEST_F(WorkJigDraw, HiddenWorksLeaveTheJigsDrawn) {
    AddItem(wud->works, 0, L"work", 0, 0, 0, 0, 0, 255);
    // Set 40 away from the work, so each item has a point of its own to look at.
    AddItem(wud->jigs, 0, L"jig", 40, 0, 0, 255, 0, 0);
    EXPECT_TRUE(IsWorkDrawEnabled());
    ClearFrame();
    DrawWorkAndJigLayer(view, 0);
    EXPECT_TRUE(Bluish(PixelAt(0, 0, 0)));
    EXPECT_TRUE(Reddish(PixelAt(40, 0, 0)));
    WorkDrawingHidden() = 1;
    EXPECT_FALSE(IsWorkDrawEnabled());
    ClearFrame();
    DrawWorkAndJigLayer(view, 0);
    EXPECT_TRUE(Blank(PixelAt(0, 0, 0)));
    EXPECT_TRUE(Reddish(PixelAt(40, 0, 0)));
}

TEST_F(WorkJigDraw, WorkLayerOfTheViewTableDrawsAndPicksTheSetUp) {
    // The layer table depends on this mode, so restoring it at the end also takes another
    // InstallViewLayers.
    const uint32_t edition = GetNcKernelSettings().productMode;
    for (const uint32_t mode : {kEditionVorn, kEditionTool}) {
        SCOPED_TRACE(mode);
        GetNcKernelSettings().productMode = mode;
        InstallViewLayers();
        // Fetched again after each install, since the entries differ between the two modes.
        const ViewLayerTable table = GetMainViewLayers();
        ASSERT_GE(table.count, 1);
        const ViewLayerEntry& work = table.entries[0];
        EXPECT_EQ(work.draw, DrawWorkAndJigLayer);
        ASSERT_NE(work.passTest, nullptr);
        view->displayMode = 1;
        EXPECT_EQ(work.passTest(view), 0) << "outlines in the second sweep";
        view->displayMode = 0x100;
        EXPECT_EQ(work.passTest(view), 1);
        const bool dexel = mode == kEditionVorn;
        EXPECT_EQ(work.pickBegin != nullptr, dexel);
        EXPECT_EQ(work.pickEnd != nullptr, dexel);
        EXPECT_EQ(work.visibleTest != nullptr, dexel);
        // In the other mode visibleTest is null, so it may only be called here.
        if (dexel) {
            WorkDrawingHidden() = 1;
            EXPECT_EQ(work.visibleTest(view), 0);
            WorkDrawingHidden() = 0;
            EXPECT_EQ(work.visibleTest(view), 1);
        }
    }
    // A pick walk of the dexel table names the jig under the pointer.
    GetNcKernelSettings().productMode = kEditionVorn;
    InstallViewLayers();
    AddItem(wud->jigs, 2, L"vice", 0, 0, 0, 0, 0, 255);
    view->pickPoint[0] = 50;
    view->pickPoint[1] = 50;
    // The flag turns the draw into a pick walk, and the result is read from the view and the
    // shared pick state instead of from pixels.
    EXPECT_EQ(DrawViewScene(view, 0x10000), 1) << "the candidate is accepted";
    EXPECT_EQ(view->pickKind, 1);
    const KernelPickState& picks = GetKernelPickState();
    ASSERT_NE(picks.last, nullptr);
    EXPECT_STREQ(picks.last->text, L"vice");
    EXPECT_EQ(picks.last->kind, 1024);
    // 1.0 is the far end of GL's default depth range, so a smaller value means a surface was hit.
    EXPECT_LT(picks.last->depth, 1.0);
    EXPECT_NEAR(picks.last->point.z, 0, 1e-3) << "the top of the jig";
    GetNcKernelSettings().productMode = edition;
    InstallViewLayers();
}

} // namespace
