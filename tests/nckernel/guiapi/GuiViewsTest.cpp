// Main views made on a window as the host makes them (offscreen surfaces here): the view gets its GL
// view, draws the stock where its camera puts it, rebuilds its stock images on a resize and frees
// everything when it goes.
#include "FrameTestSupport.h"
#include "StockSlotFixture.h"

#include "cutsolid/slbass.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slprimitives.h"
#include "cutsolid/slrevolved.h"
#include "cutsolid/slview.h"
#include "nckernel/GuiPick.h"
#include "nckernel/GuiPreview.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/GuiViews.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/guiapi/GuiPack.h"
#include "nckernel/GuiMessages.h"
#include "nckernel/GuiPackParams.h"
#include "cutsolid/sloverlay.h"
#include "cutsolid/stock/bassext.h"
#include "cutsolid/stock/bassfeaturepick.h"
#include "nckernel/guiapi/StockCut.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/GuiViewLayers.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/coords/PickServices.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/PickDetail.h"
#include "nckernel/views/PreviewScene.h"
#include "nckernel/views/Postures.h"
#include "nckernel/views/ViewPick.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "toolform/toolstock.h"
#include "platform/GlSurface.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kMainViewWidth = 160, kMainViewHeight = 120;

using stockslots::CountMessages;

class GuiViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(kernel.paramResult, 0);
        ASSERT_EQ(kernel.initResult, 0);
        surface = platform::GlCreateOffscreenSurface(kMainViewWidth, kMainViewHeight);
        if (surface == nullptr) GTEST_SKIP() << "no offscreen GL available";
    }
    void TearDown() override {
        for (long slot = 0; slot < kKernelViewSlots; ++slot)
            guiTermQxView(slot, 0);
        FreeWorkJigList(0);
        FreeStockSlots();
        for (platform::GlSurface* s : extra)
            platform::GlDestroySurface(s);
        platform::GlDestroySurface(surface);
    }

    // A box stock of 100 x 100 x 50 with its top at Z 0 for work 0 of channel 0's set-up, on the
    // coarsest grid: the views draw and pick its flat faces alike on any.
    void LoadBoxStock() {
        GetNcChannelTable().current = 0;
        GetNcChannelTable().records[0].pathListIndex = 0;
        ASSERT_EQ(CreateWorkJigList(0), 0);
        tagWrkJigInterface record;
        ASSERT_EQ(SetDefaultWorkInterface(&record), 0);
        record.id = 0;
        ASSERT_GE(SetWorkItem(0, &record), 0);
        ASSERT_NE(GetKernelStockHooks().buildFromWork, nullptr);
        ASSERT_EQ(stockslots::BuildBoxAt(0, {0, 0, -50}, 100, 100, 50, 1), 0);
        ASSERT_NE(GetStockSlot(0), nullptr);
    }

    // The box stock with a revolved form (a frustum 40 across, 30 high) set at (10, 5, -40).
    void LoadBoxWithRevolvedForm() {
        LoadBoxStock();
        QXLstock* stock = GetStockSlot(0);
        ASSERT_NE(stock, nullptr);
        if (stock->rvl == nullptr) stock->rvl = slCreateRvl();
        ASSERT_EQ(slBuildRvl(stock->rvl, RVL_BUILD_FRUSTUM, 40, 40, 30, nullptr, 4), 0);
        ASSERT_EQ(qxlSetStockSettingPos(stock, qxpos{10, 5, -40}), 0);
    }

    // Main view 0 on the window, shaded and drawn once; null after a failure.
    QxViewCtx* DrawnShadedView() {
        const bool made = guiInitQxView(surface, surface, kMainViewWidth, kMainViewHeight, "") == 0 &&
                          guiSetActiveQxView(0) == 0 && guiSetShadeQxView(0, 1) == 0 && guiDrawQxView(0) == 0;
        EXPECT_TRUE(made);
        return made ? GetKernelView(0) : nullptr;
    }

    // The colour left in the view's frame at a model point, read back through the view's GL view;
    // false when the point falls outside the window.
    static bool PixelAt(QxViewCtx* view, qxpos at, std::vector<uint8_t>& rgb) {
        if (!slMakeCurrentView(view->slView) || SetViewProjection(view, 0x111) != 0) return false;
        const qxpos w = slGetGLScreenPoint3f(at);
        const int x = static_cast<int>(w.x), y = static_cast<int>(w.y);
        const bool inside = x >= 0 && y >= 0 && x < view->windowWidth && y < view->windowHeight;
        rgb.assign(3, 0);
        if (inside) {
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        }
        const bool read = glGetError() == GL_NO_ERROR;
        slEndDraw(view->slView, 0);
        return inside && read;
    }

    FrameKernel kernel{kFieldVorn};
    platform::GlSurface* surface = nullptr;
    std::vector<platform::GlSurface*> extra;
};

TEST_F(GuiViewsTest, AViewMadeOnAWindowDrawsTheStockInsideItsProjection) {
    LoadBoxStock();
    const long slot = guiInitQxView(surface, surface, kMainViewWidth, kMainViewHeight, "");
    ASSERT_EQ(slot, 0);
    QxViewCtx* view = GetKernelView(0);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->slView, nullptr);
    EXPECT_EQ(view->windowWidth, kMainViewWidth);
    EXPECT_EQ(view->slView->width, kMainViewWidth);
    EXPECT_EQ(view->slView->height, kMainViewHeight);
    EXPECT_EQ(view->slView->glyphsReady, 1);
    ASSERT_EQ(guiSetActiveQxView(slot), 0);
    ASSERT_EQ(guiSetShadeQxView(slot, 1), 0);
    EXPECT_EQ(view->displayMode, kViewShadedDexel);
    ASSERT_EQ(guiDrawQxView(slot), 0);

    qxpos lo, hi;
    ASSERT_EQ(slMinMaxBassInWorld(&lo, &hi, GetStockSlot(0)->bass), 0);
    const qxpos middle{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, hi.z};
    const qxpos quarter{lo.x + (hi.x - lo.x) / 4, lo.y + (hi.y - lo.y) / 4, hi.z};
    std::vector<uint8_t> inside, nearCorner, beside;
    ASSERT_TRUE(PixelAt(view, middle, inside)) << "the block's top centre is out of the window";
    ASSERT_TRUE(PixelAt(view, quarter, nearCorner));
    ASSERT_TRUE(PixelAt(view, qxpos{lo.x - 8, quarter.y, hi.z}, beside));
    const std::vector<uint8_t> background(3, 0);
    EXPECT_NE(inside, background);
    EXPECT_EQ(nearCorner, inside); // the top face is one flat, evenly lit colour
    EXPECT_EQ(beside, background);

    // Line display leaves the dexel stock out.
    ASSERT_EQ(guiSetShadeQxView(slot, 0), 0);
    EXPECT_EQ(view->displayMode, kViewWire);
    ASSERT_TRUE(PixelAt(view, middle, inside));
    EXPECT_EQ(inside, background);
}

// The shading read back: line display 0, shaded 1; a machine-model view answers its model's shading.
TEST_F(GuiViewsTest, ShadingReadsBackAsSetAndRefusesBadOrEmptySlots) {
    const long slot = guiInitQxView(surface, surface, kMainViewWidth, kMainViewHeight, "");
    ASSERT_EQ(slot, 0);
    EXPECT_EQ(guiGetShadeQxView(slot), 0);
    ASSERT_EQ(guiSetShadeQxView(slot, 1), 0);
    EXPECT_EQ(guiGetShadeQxView(slot), 1);
    ASSERT_EQ(guiSetShadeQxView(slot, 0), 0);
    EXPECT_EQ(guiGetShadeQxView(slot), 0);

    QxViewCtx* view = GetKernelView(0);
    ASSERT_NE(view, nullptr);
    view->displayMode = kViewMachineModel;
    view->modelOptions[0] = 1;
    EXPECT_EQ(guiGetShadeQxView(slot), 1);
    view->modelOptions[0] = 0;
    EXPECT_EQ(guiGetShadeQxView(slot), 0);

    EXPECT_EQ(guiGetShadeQxView(-1), -1);
    EXPECT_EQ(guiGetShadeQxView(9), -1);
    EXPECT_EQ(guiGetShadeQxView(1), -1); // empty slot
}

// A click on the shaded stock picks it: the pick list gets a stock record (carrying slot 0) with the
// top face's point and normal; a click beside the block picks nothing.
TEST_F(GuiViewsTest, AClickOnTheShadedStockGivesAStockPickRecord) {
    LoadBoxStock();
    const long slot = 0;
    QxViewCtx* view = DrawnShadedView();
    ASSERT_NE(view, nullptr);
    qxpos lo, hi;
    ASSERT_EQ(slMinMaxBassInWorld(&lo, &hi, GetStockSlot(0)->bass), 0);
    // The view's box is centred on the origin: this corner of the block's top lies in the window.
    const qxpos top{lo.x + 30, lo.y + 25, hi.z};
    auto windowPoint = [&](qxpos at) {
        EXPECT_TRUE(slMakeCurrentView(view->slView) && SetViewProjection(view, 0x111) == 0);
        const qxpos w = slGetGLScreenPoint3f(at);
        slEndDraw(view->slView, 0);
        return std::pair<long, long>{static_cast<long>(w.x), static_cast<long>(view->windowHeight - w.y)};
    };
    ASSERT_EQ(guiInitPickQxView(0x10000), 0);
    const auto [x, y] = windowPoint(top);
    ASSERT_EQ(guiPickQxView(slot, 0x10000, x, y), 1);
    const PickRecord* record = GetKernelPickState().records;
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->kind, kPickStock);
    EXPECT_EQ(record->objectIndex, 0);
    EXPECT_NEAR(record->point.z, hi.z, 1e-3);
    const double near = 2.0 * (hi.x - lo.x) / kMainViewWidth + 2 * GetStockSlot(0)->bass->dTileSize;
    EXPECT_NEAR(record->point.x, top.x, near);
    EXPECT_NEAR(record->point.y, top.y, near);
    EXPECT_NEAR(record->normal.z, 1.0, 1e-9);
    ASSERT_EQ(guiTermPickQxView(), 0);

    ASSERT_EQ(guiInitPickQxView(0x10000), 0);
    const auto [bx, by] = windowPoint(qxpos{lo.x - 8, top.y, hi.z});
    EXPECT_EQ(guiPickQxView(slot, 0x10000, bx, by), 0);
    EXPECT_EQ(GetKernelPickState().records, nullptr);
    guiTermPickQxView();
}

// Clicks on the stock number the stock's picks in the order they were taken, so that the search of
// the cutting replay can hand each reached place back to its pick record; emptying the pick list
// drops the stock's picks, and the next click is number 1 again.
TEST_F(GuiViewsTest, StockClicksAreNumberedForTheCuttingSearch) {
    LoadBoxStock();
    QxViewCtx* view = DrawnShadedView();
    ASSERT_NE(view, nullptr);
    QXLstock* stock = GetStockSlot(0);
    qxpos lo, hi;
    ASSERT_EQ(slMinMaxBassInWorld(&lo, &hi, stock->bass), 0);
    auto click = [&](qxpos at) {
        EXPECT_TRUE(slMakeCurrentView(view->slView) && SetViewProjection(view, 0x111) == 0);
        const qxpos w = slGetGLScreenPoint3f(at);
        slEndDraw(view->slView, 0);
        return guiPickQxView(0, 0x20000, static_cast<long>(w.x), static_cast<long>(view->windowHeight - w.y));
    };
    auto numbers = [&] {
        std::vector<int32_t> out;
        if (stock->bass->pExt->pFeature != nullptr)
            for (const auto& r : stock->bass->pExt->pFeature->records)
                out.push_back(r.number);
        return out;
    };
    ASSERT_EQ(guiInitPickQxView(0x20000), 0);
    ASSERT_EQ(click(qxpos{lo.x + 30, lo.y + 25, hi.z}), 1);
    ASSERT_EQ(click(qxpos{lo.x + 36, lo.y + 30, hi.z}), 1);
    EXPECT_EQ(numbers(), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(GetKernelPickState().featureCounter, 2);

    // The replay reaches the second place only: its answer lands on the second stock pick.
    auto& records = stock->bass->pExt->pFeature->records;
    records[1].hit = 1;
    PickRecord* first = FindPickRecordByKind(0, kPickStock);
    PickRecord* second = FindPickRecordByKind(1, kPickStock);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(SearchCutFeature(stock), first) << "the first pick still waits for its move";
    EXPECT_EQ(first->detail, nullptr);
    ASSERT_NE(second->detail, nullptr);
    EXPECT_EQ(second->detail->HasData, 1);
    EXPECT_DOUBLE_EQ(second->detail->PickPoint.x, records[1].point.x);

    FreePickList();
    EXPECT_EQ(stock->bass->pExt->pFeature, nullptr);
    ASSERT_EQ(click(qxpos{lo.x + 30, lo.y + 25, hi.z}), 1);
    EXPECT_EQ(numbers(), (std::vector<int32_t>{1}));
    guiTermPickQxView();
}

// A view showing revolved forms draws the slot's revolved form at its setting position instead of its
// dexel stock: the cylinder's top shows at its axis, the box beyond its radius is not drawn.
TEST_F(GuiViewsTest, TheRevolvedDisplayDrawsTheSlotsRevolvedForm) {
    LoadBoxWithRevolvedForm();
    if (HasFatalFailure()) return;
    const long slot = 0;
    QxViewCtx* view = DrawnShadedView();
    ASSERT_NE(view, nullptr);
    std::vector<uint8_t> boxTop, rvlTop, beyond;
    const qxpos outside{10 + 30, 5, 0};
    ASSERT_TRUE(PixelAt(view, outside, boxTop));
    view->rvlStockDisplay = 1;
    ASSERT_EQ(guiDrawQxView(slot), 0);
    ASSERT_TRUE(PixelAt(view, qxpos{10, 5, -10}, rvlTop));
    ASSERT_TRUE(PixelAt(view, outside, beyond));
    const std::vector<uint8_t> background(3, 0);
    EXPECT_NE(boxTop, background) << "the dexel box is drawn there";
    EXPECT_NE(rvlTop, background);
    EXPECT_EQ(beyond, background) << "the revolved display leaves the dexel stock out";
}

// The revolved switch set through the export redraws at once: the slot's revolved form replaces the
// dexel box, and switching it off brings the box back. Bad or empty slots are refused.
TEST_F(GuiViewsTest, TheRevolvedSwitchRedrawsTheViewWithTheRevolvedForm) {
    LoadBoxWithRevolvedForm();
    if (HasFatalFailure()) return;
    QxViewCtx* view = DrawnShadedView();
    ASSERT_NE(view, nullptr);
    const qxpos outside{10 + 30, 5, 0};
    const std::vector<uint8_t> background(3, 0);
    std::vector<uint8_t> rgb;
    EXPECT_EQ(guiGetShowRvlMode(0), 0);

    ASSERT_EQ(guiSetShowRvlMode(0, 2), 0); // any non-zero value switches it on
    EXPECT_EQ(view->rvlStockDisplay, 1);
    EXPECT_EQ(guiGetShowRvlMode(0), 1);
    ASSERT_TRUE(PixelAt(view, outside, rgb));
    EXPECT_EQ(rgb, background) << "drawn again without the dexel box";
    ASSERT_TRUE(PixelAt(view, qxpos{10, 5, -10}, rgb));
    EXPECT_NE(rgb, background) << "the revolved form";

    ASSERT_EQ(guiSetShowRvlMode(0, 0), 0);
    EXPECT_EQ(guiGetShowRvlMode(0), 0);
    ASSERT_TRUE(PixelAt(view, outside, rgb));
    EXPECT_NE(rgb, background) << "the dexel box is back";

    EXPECT_EQ(guiSetShowRvlMode(9, 1), -1);
    EXPECT_EQ(guiSetShowRvlMode(-1, 1), -1);
    EXPECT_EQ(guiSetShowRvlMode(1, 1), -1); // empty slot
    EXPECT_EQ(guiGetShowRvlMode(9), 0);
    EXPECT_EQ(guiGetShowRvlMode(1), 0);
}

// The machine-model switch: bit 2 makes a machine-model view whose model bit 0 shades, without it the
// view is a stock view shaded or not by bit 0. The shading read back follows.
TEST_F(GuiViewsTest, MachineModelModeSetsTheLayerAndShading) {
    ASSERT_EQ(guiInitQxView(surface, surface, kMainViewWidth, kMainViewHeight, ""), 0);
    QxViewCtx* view = GetKernelView(0);
    ASSERT_NE(view, nullptr);
    struct Case {
        long flags;
        int32_t layer;
        int16_t modelShaded;
        long vm, shade;
    };
    const Case cases[] = {
        {5, kViewMachineModel, 1, 1, 1},
        {4, kViewMachineModel, 0, 1, 0},
        {1, kViewShadedDexel, 0, 0, 1},
        {0x24, kViewMachineModel, 0, 1, 0}, // other bits of the display word play no part
        {0, kViewWire, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        view->modelOptions[0] = 0;
        ASSERT_EQ(guiSetVmShowMode(0, c.flags), 0);
        EXPECT_EQ(view->displayMode, c.layer);
        if (c.layer == kViewMachineModel) {
            EXPECT_EQ(view->modelOptions[0], c.modelShaded);
        }
        EXPECT_EQ(guiGetVmShowMode(0), c.vm);
        EXPECT_EQ(guiGetShadeQxView(0), c.shade);
    }
    EXPECT_EQ(guiSetVmShowMode(9, 5), -1);
    EXPECT_EQ(guiSetVmShowMode(1, 5), -1);
    EXPECT_EQ(guiGetVmShowMode(9), -1);
    EXPECT_EQ(guiGetVmShowMode(-1), -1);
    EXPECT_EQ(guiGetVmShowMode(1), 0);
}

// The work shown: every work after creation; another work's id leaves this stock out of the drawing.
TEST_F(GuiViewsTest, TheShownWorkChoosesWhichStockIsDrawn) {
    LoadBoxStock();
    QxViewCtx* view = DrawnShadedView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(guiGetShowWorkID(0), -1);
    qxpos lo, hi;
    ASSERT_EQ(slMinMaxBassInWorld(&lo, &hi, GetStockSlot(0)->bass), 0);
    const qxpos middle{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, hi.z};
    const std::vector<uint8_t> background(3, 0);
    std::vector<uint8_t> rgb;

    guiSetShowWorkID(0, 1);
    EXPECT_EQ(guiGetShowWorkID(0), 1);
    ASSERT_EQ(guiDrawQxView(0), 0);
    ASSERT_TRUE(PixelAt(view, middle, rgb));
    EXPECT_EQ(rgb, background) << "work 0 is not the one shown";
    guiSetShowWorkID(0, 0);
    ASSERT_EQ(guiDrawQxView(0), 0);
    ASSERT_TRUE(PixelAt(view, middle, rgb));
    EXPECT_NE(rgb, background);
    guiSetShowWorkID(0, -1);
    EXPECT_EQ(guiGetShowWorkID(0), -1);

    guiSetShowWorkID(9, 2);
    guiSetShowWorkID(1, 2); // empty slot: nothing
    EXPECT_EQ(guiGetShowWorkID(0), -1);
    EXPECT_EQ(guiGetShowWorkID(9), -1);
    EXPECT_EQ(guiGetShowWorkID(1), -1);
}

TEST_F(GuiViewsTest, AResizeRebuildsTheStockImagesAtTheNewSize) {
    LoadBoxStock();
    const long slot = guiInitQxView(surface, surface, kMainViewWidth, kMainViewHeight, nullptr);
    ASSERT_EQ(slot, 0);
    QxViewCtx* view = GetKernelView(0);
    ASSERT_EQ(guiSetShadeQxView(slot, 1), 0);
    ASSERT_NE(view->dexelView, nullptr);
    EXPECT_EQ(view->dexelView->width, kMainViewWidth);
    ASSERT_NE(view->dexelView->stockBuf[0], nullptr);
    EXPECT_EQ(view->dexelView->stockBuf[1], nullptr); // one slot holds a stock

    ASSERT_TRUE(platform::GlResizeSurface(surface, 100, 80));
    // With drawing held back the resize itself rebuilds the images.
    guiSetRedraw(0);
    ASSERT_EQ(guiSetSizeQxView(slot, 100, 80), 0);
    guiSetRedraw(1);
    EXPECT_EQ(view->slView->width, 100);
    EXPECT_EQ(view->slView->height, 80);
    EXPECT_EQ(view->dexelView->width, 100);
    EXPECT_EQ(view->dexelView->height, 80);
    EXPECT_EQ(view->dexelView->diagonal, static_cast<int>(std::sqrt(101.0 * 101 + 81.0 * 81)) + 1);
    ASSERT_NE(view->dexelView->stockBuf[0], nullptr);
    ASSERT_EQ(guiDrawQxView(slot), 0);
    std::vector<uint8_t> inside;
    ASSERT_TRUE(PixelAt(view, qxpos{10, 10, 0}, inside));
    EXPECT_NE(inside, std::vector<uint8_t>(3, 0));

    // Gone with the view: the sanitizer's leak check sees anything left behind.
    const int32_t live = GetKernelViewTable().live;
    EXPECT_EQ(guiTermQxView(slot, 0), 0);
    EXPECT_EQ(GetKernelView(0), nullptr);
    EXPECT_EQ(GetKernelViewTable().live, live - 1);
}

// A dump folder longer than its 259-character slot is refused and the view keeps the folder it had:
// cut to the slot it would name another folder, and the dumps would go there.
TEST_F(GuiViewsTest, AGraphicDumpFolderTooLongForItsSlotIsRefused) {
    ASSERT_EQ(guiInitQxView(surface, surface, kMainViewWidth, kMainViewHeight, ""), 0);
    QxViewCtx* view = GetKernelView(0);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->slView, nullptr);
    const std::wstring fits = L"/tmp/" + std::wstring(254, L'd');
    ASSERT_EQ(fits.size(), 259u);
    guiOpenGraphicDump(0, fits.c_str());
    EXPECT_EQ(std::wstring(view->slView->dumpFolder), fits);
    guiOpenGraphicDump(0, (fits + L"/more").c_str());
    EXPECT_EQ(std::wstring(view->slView->dumpFolder), fits);
    guiCloseGraphicDump(0);
    guiOpenGraphicDump(0, (fits + L"/more").c_str());
    EXPECT_EQ(std::wstring(view->slView->dumpFolder), L"");
    EXPECT_EQ(guiTermQxView(0, 0), 0);
}

TEST_F(GuiViewsTest, SlotsIndexesAndRefusals) {
    EXPECT_EQ(guiInitQxView(nullptr, surface, 10, 10, ""), -1);
    EXPECT_EQ(CountMessages(-9996), 0);
    for (long i = 0; i < kKernelMainViews; ++i) {
        extra.push_back(platform::GlCreateOffscreenSurface(20, 20));
        ASSERT_NE(extra.back(), nullptr);
        EXPECT_EQ(guiInitQxView(extra.back(), extra.back(), 20, 20, "abc"), i);
    }
    EXPECT_EQ(guiInitQxView(surface, surface, 20, 20, ""), -9996); // a seventh main view
    EXPECT_EQ(CountMessages(-9996), 1);
    for (long slot = kKernelMainViews; slot < kKernelViewSlots; ++slot)
        EXPECT_EQ(GetKernelView(static_cast<int>(slot)), nullptr);
    EXPECT_EQ(GetKernelViewTable().live, kKernelMainViews);

    struct Case {
        long index;
        long draw, size, active, term;
    };
    const Case cases[] = {
        {-1, -1, -1, -1, -1}, {9, -1, -1, -1, -1}, {7, 0, 0, -1, 0}, // bad, bad, empty preview slot
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(guiDrawQxView(c.index), c.draw);
        EXPECT_EQ(guiSetSizeQxView(c.index, 30, 30), c.size);
        EXPECT_EQ(guiSetActiveQxView(c.index), c.active);
        EXPECT_EQ(guiTermQxView(c.index, 1), c.term);
    }

    ASSERT_EQ(guiSetActiveQxView(2), 0);
    EXPECT_EQ(guiTermQxView(4, 0), 0);
    EXPECT_EQ(GetKernelViewTable().active, 2); // another view still exists
    const std::string longFormat(40, 'p');
    EXPECT_EQ(guiInitQxView(surface, surface, 20, 20, longFormat.c_str()), 4); // the freed slot again
    EXPECT_EQ(std::string(GetKernelView(4)->pixelFormat), longFormat.substr(0, 31));
    EXPECT_EQ(std::string(GetKernelView(0)->pixelFormat), "abc");
    for (long slot = 0; slot < kKernelMainViews; ++slot)
        EXPECT_EQ(guiTermQxView(slot, 0), 0);
    EXPECT_EQ(GetKernelViewTable().live, 0);
    EXPECT_EQ(GetKernelViewTable().active, -1);
}

// A new text size, with rebuild asked for, rebuilds the glyph lists of every main view (and drops
// their axis tripod, which holds glyphs); a preview, the same size again or no rebuild leaves them.
TEST_F(GuiViewsTest, ANewTextSizeRebuildsTheGlyphsOfTheMainViews) {
    ASSERT_EQ(guiInitQxView(surface, surface, kMainViewWidth, kMainViewHeight, ""), 0);
    ASSERT_EQ(guiInitQxView(surface, surface, kMainViewWidth, kMainViewHeight, ""), 1);
    const long preview = guiInitPreview(surface, surface, kPreviewScene, kMainViewWidth, kMainViewHeight, "");
    ASSERT_EQ(preview, 6);
    QxViewCtx* views[3] = {GetKernelView(0), GetKernelView(1), GetKernelView(6)};
    for (QxViewCtx* view : views) {
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->slView, nullptr);
        ASSERT_EQ(view->slView->glyphsReady, 1) << "a new view builds its glyphs";
    }
    // Marks the glyphs as gone and gives each view a tripod list: a rebuild restores the one and
    // drops the other.
    auto forget = [&] {
        for (QxViewCtx* view : views) {
            ASSERT_TRUE(slMakeCurrentView(view->slView));
            slBuildCustomGLAxisList(view->slView);
            slEndDraw(view->slView, 0);
            ASSERT_NE(view->slView->customAxisList, 0u);
            view->slView->glyphsReady = 0;
        }
    };
    struct Case {
        int32_t text;
        int16_t rebuild;
        bool rebuilt;
    };
    const Case cases[] = {
        {16, 0, false}, // stored without a rebuild
        {16, 1, false}, // the size it already has
        {0, 1, false},  // no size given
        {20, 1, true},
        {14, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.text) + " rebuild " + std::to_string(c.rebuild));
        forget();
        tagGUIPackParams pack{};
        pack.lValue[8] = c.text;
        EXPECT_EQ(guiSetViewShowSize(&pack, c.rebuild), 0);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(views[i]->slView->glyphsReady, c.rebuilt ? 1 : 0) << "main view " << i;
            EXPECT_EQ(views[i]->slView->customAxisList == 0, c.rebuilt) << "main view " << i;
        }
        EXPECT_EQ(views[2]->slView->glyphsReady, 0) << "the preview keeps its glyphs";
    }
    tagGUIPackParams out{};
    ASSERT_EQ(guiGetViewShowSize(&out), 0);
    EXPECT_EQ(out.lValue[8], 14);

    // The settings group rebuilds as well.
    forget();
    tagGUIPackParams pack{};
    pack.lValue[8] = 18;
    EXPECT_EQ(guiSetSimSetting(21, &pack, 0), 0);
    EXPECT_EQ(views[0]->slView->glyphsReady, 1);
    EXPECT_EQ(views[1]->slView->glyphsReady, 1);
    guiTermPreview(preview, kPreviewScene);
    ResetGuiSettings();
}

// The fine display switch is stored per view as given; bad indexes and empty slots are refused.
TEST_F(GuiViewsTest, FineDisplaySwitchIsStoredPerView) {
    ASSERT_EQ(guiInitQxView(surface, surface, kMainViewWidth, kMainViewHeight, ""), 0);
    QxViewCtx* view = GetKernelView(0);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->fineDisplay, 0);
    EXPECT_EQ(guiSetShowFine(0, 3), 0);
    EXPECT_EQ(view->fineDisplay, 3);
    EXPECT_EQ(guiSetShowFine(0, 0), 0);
    EXPECT_EQ(view->fineDisplay, 0);
    for (const long index : {-1L, 1L, 7L, static_cast<long>(kKernelViewSlots)}) // bad or empty
        EXPECT_EQ(guiSetShowFine(index, 1), -1) << index;
    EXPECT_EQ(view->fineDisplay, 0);
}

// The tool-use display value keeps only its high byte of the low word.
TEST_F(GuiViewsTest, ToolUseDisplayKeepsItsHighByte) {
    ASSERT_EQ(guiInitQxView(surface, surface, kMainViewWidth, kMainViewHeight, ""), 0);
    QxViewCtx* view = GetKernelView(0);
    ASSERT_NE(view, nullptr);
    const struct {
        long value;
        int32_t stored;
    } cases[] = {{0x1234, 0x1200}, {0xff, 0}, {0x7ff00, 0xff00}, {-1, 0xff00}, {0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(guiSetShowTUD(0, c.value), 0) << c.value;
        EXPECT_EQ(view->toolUseDisplay, c.stored) << c.value;
    }
    view->toolUseDisplay = 0x300;
    for (const long index : {-1L, 1L, 7L, static_cast<long>(kKernelViewSlots)}) // bad or empty
        EXPECT_EQ(guiSetShowTUD(index, 0x500), -1) << index;
    EXPECT_EQ(view->toolUseDisplay, 0x300);
}

// The solid type of a view starts at 0 and is stored as given; bad and empty slots are refused.
TEST_F(GuiViewsTest, SolidTypeIsStoredPerView) {
    ASSERT_EQ(guiInitQxView(surface, surface, kMainViewWidth, kMainViewHeight, ""), 0);
    QxViewCtx* view = GetKernelView(0);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->solidType, 0);
    for (const long type : {1L, 2L, 0L}) {
        EXPECT_EQ(guiSetSolidTypeView(0, type), 0) << type;
        EXPECT_EQ(view->solidType, type);
    }
    view->solidType = 2;
    for (const long index : {-1L, 1L, 7L, static_cast<long>(kKernelViewSlots)}) // bad or empty
        EXPECT_EQ(guiSetSolidTypeView(index, 1), -1) << index;
    EXPECT_EQ(view->solidType, 2);
}

// The message marker and the user points of setting group 9 are drawn over the scene as orange
// points: the marker where its view mask takes the view, a user point while the points are shown and
// it is on.
TEST_F(GuiViewsTest, MessageMarkerAndUserPointsAreDrawnOverTheScene) {
    ASSERT_EQ(guiSetViewBackColor(1, L"0:0:0"), 0);
    ASSERT_EQ(guiInitQxView(surface, surface, kMainViewWidth, kMainViewHeight, ""), 0);
    QxViewCtx* view = GetKernelView(0);
    ASSERT_NE(view, nullptr);
    const auto orange = [](const std::vector<uint8_t>& rgb) {
        return rgb.size() == 3 && rgb[0] == 255 && rgb[1] >= 126 && rgb[1] <= 129 && rgb[2] == 0;
    };
    const qxpos messagePoint{-20, 15, 0}, userPoint{30, -25, 0}, hiddenPoint{-30, -30, 0};
    std::vector<uint8_t> rgb;

    guiResetMessage(0);
    const long serial = guiSetMessageStr(L"minimum");
    ASSERT_GT(serial, 0);
    const double at[3] = {messagePoint.x, messagePoint.y, messagePoint.z};
    SetMessagePosition(serial, at, -33); // every view but a machine-model one
    tagGUIPackParams points{};
    points.lValue[0] = 2;
    points.lValue[8] = 1;
    points.bFlag[0] = 1;
    points.bFlag[1] = 0;
    const qxpos given[2] = {userPoint, hiddenPoint};
    for (int i = 0; i < 2; ++i) {
        points.dValueEx[3 * i] = given[i].x;
        points.dValueEx[3 * i + 1] = given[i].y;
        points.dValueEx[3 * i + 2] = given[i].z;
    }
    SetPackTextAt(points, 0, L"%s%n"); // a name is no format for the C runtime
    SetPackTextAt(points, 1, L"P%d");
    ASSERT_EQ(guiSetSimSetting(9, &points, 0), 0);

    ASSERT_EQ(guiDrawQxView(0), 0);
    ASSERT_TRUE(PixelAt(view, messagePoint, rgb));
    EXPECT_FALSE(orange(rgb)) << "the marker is off until a message is shown";
    ASSERT_TRUE(PixelAt(view, userPoint, rgb));
    EXPECT_TRUE(orange(rgb));
    ASSERT_TRUE(PixelAt(view, hiddenPoint, rgb));
    EXPECT_FALSE(orange(rgb)) << "a point switched off";

    ASSERT_EQ(guiSetShowMessPos(0), 0);
    ASSERT_EQ(guiDrawQxView(0), 0);
    ASSERT_TRUE(PixelAt(view, messagePoint, rgb));
    EXPECT_TRUE(orange(rgb));

    // Machine-model views only: not this wire view. Points not shown: none drawn.
    SetMessagePosition(serial, at, 32);
    ASSERT_EQ(guiSetShowMessPos(0), 0);
    points.lValue[8] = 0;
    ASSERT_EQ(guiSetSimSetting(9, &points, 0), 0);
    ASSERT_EQ(guiDrawQxView(0), 0);
    ASSERT_TRUE(PixelAt(view, messagePoint, rgb));
    EXPECT_FALSE(orange(rgb));
    ASSERT_TRUE(PixelAt(view, userPoint, rgb));
    EXPECT_FALSE(orange(rgb));

    guiSetShowMessPos(-1);
    guiResetMessage(0);
    ResetGuiSettings();
}

// Outside a run activation only moves the active index; during a run the newly active view is drawn.
TEST_F(GuiViewsTest, ActivationDuringARunDrawsTheNewView) {
    LoadBoxStock();
    extra.push_back(platform::GlCreateOffscreenSurface(kMainViewWidth, kMainViewHeight));
    ASSERT_NE(extra.back(), nullptr);
    ASSERT_EQ(guiInitQxView(surface, surface, kMainViewWidth, kMainViewHeight, ""), 0);
    ASSERT_EQ(guiInitQxView(extra.back(), extra.back(), kMainViewWidth, kMainViewHeight, ""), 1);
    QxViewCtx* second = GetKernelView(1);
    // Shaded without a redraw, and its frame painted red.
    guiSetRedraw(0);
    ASSERT_EQ(guiSetShadeQxView(1, 1), 0);
    guiSetRedraw(1);
    const auto paintRed = [&] {
        ASSERT_EQ(slMakeCurrentView(second->slView), 1);
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        slEndDraw(second->slView, 0);
    };
    const std::vector<uint8_t> red{255, 0, 0};
    const qxpos onTop{10, 10, 0};
    std::vector<uint8_t> seen;
    struct Case {
        int32_t runMode;
        bool drawn;
    };
    for (const Case c : {Case{0, false}, Case{1202, true}, Case{1201, true}}) {
        SCOPED_TRACE(c.runMode);
        ASSERT_EQ(guiSetActiveQxView(0), 0);
        paintRed();
        GetNcRunState().RunMode = c.runMode;
        EXPECT_EQ(guiSetActiveQxView(1), 0);
        EXPECT_EQ(GetKernelViewTable().active, 1);
        ASSERT_TRUE(PixelAt(second, onTop, seen));
        if (c.drawn) {
            EXPECT_NE(seen, red);
            EXPECT_NE(seen, std::vector<uint8_t>(3, 0));
        } else {
            EXPECT_EQ(seen, red);
        }
        // Activating the view already active draws nothing.
        paintRed();
        EXPECT_EQ(guiSetActiveQxView(1), 0);
        ASSERT_TRUE(PixelAt(second, onTop, seen));
        EXPECT_EQ(seen, red);
    }
    GetNcRunState().RunMode = 0;
}

// The dump folder set on a view reaches its stock display: each draw writes the images and the GL
// state there until the dump is closed.
TEST_F(GuiViewsTest, GraphicDumpWritesIntoTheFolderUntilClosed) {
    TempFolder folder;
    LoadBoxStock();
    ASSERT_EQ(guiInitQxView(surface, surface, kMainViewWidth, kMainViewHeight, ""), 0);
    ASSERT_EQ(guiSetShadeQxView(0, 1), 0);
    const std::filesystem::path status = folder.path / "Status_Kiv.txt";
    EXPECT_FALSE(std::filesystem::exists(status));
    guiOpenGraphicDump(9, (folder.path.wstring() + L"/").c_str()); // a bad index changes nothing
    guiOpenGraphicDump(3, (folder.path.wstring() + L"/").c_str()); // nor does an empty slot
    guiOpenGraphicDump(0, (folder.path.wstring() + L"/").c_str());
    ASSERT_EQ(guiDrawQxView(0), 0);
    EXPECT_TRUE(std::filesystem::exists(status));
    EXPECT_TRUE(std::filesystem::exists(folder.path / "DepthBuf_init.txt"));

    std::filesystem::remove(status);
    guiCloseGraphicDump(0);
    ASSERT_EQ(guiDrawQxView(0), 0);
    EXPECT_FALSE(std::filesystem::exists(status));
}

// The display colours reach a view made after they were set and every view when they change: the
// frame clears to the background, and the origin mark takes the colour that reads against it.
TEST_F(GuiViewsTest, DisplayColoursBecomeTheViewsBackgroundAndMarkColour) {
    ASSERT_EQ(guiSetViewBackColor(1, L"255:255:255"), 0);
    ASSERT_EQ(guiInitQxView(surface, surface, kMainViewWidth, kMainViewHeight, ""), 0);
    QxViewCtx* view = GetKernelView(0);
    EXPECT_EQ(view->contrastColour, 0u); // black against white
    EXPECT_EQ(view->axisMarks[0]->axisColour[0][0], 0);
    EXPECT_EQ(view->axisMarks[0]->axisColour[2][2], 0);
    ASSERT_EQ(guiDrawQxView(0), 0);
    std::vector<uint8_t> seen;
    ASSERT_TRUE(PixelAt(view, qxpos{0, 0, 0}, seen));
    EXPECT_EQ(seen, (std::vector<uint8_t>{255, 255, 255}));

    struct Case {
        const char* name;
        int16_t words[10];
        uint32_t contrast;
    };
    const Case cases[] = {
        {"plain dark red", {0, 128, 0, 0, 0, 0, 0, 0, 0, 0}, 0xFFFF7F},
        {"gradient from (200, 100, 0)", {2, 9, 9, 9, 200, 100, 0, 0, 0, 0}, ~(200u | 150u << 8 | 100u << 16) & 0xFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tagGUIPackParams pack{};
        std::copy_n(c.words, 10, pack.bFlag);
        ASSERT_EQ(guiSetSimSetting(7, &pack, 0), 0);
        EXPECT_EQ(view->backgroundMode, c.words[0]);
        EXPECT_EQ(view->clearRgb[0], static_cast<uint16_t>(c.words[1]));
        EXPECT_EQ(view->contrastColour, c.contrast);
        EXPECT_EQ(view->axisMarks[0]->axisColour[1][0], c.contrast & 0xFF);
        EXPECT_EQ(view->axisMarks[0]->axisColour[1][2], c.contrast >> 16);
        ASSERT_EQ(guiDrawQxView(0), 0);
        ASSERT_TRUE(PixelAt(view, qxpos{0, 0, 0}, seen));
        EXPECT_EQ(seen, (std::vector<uint8_t>{static_cast<uint8_t>(c.words[1]), static_cast<uint8_t>(c.words[2]),
                                              static_cast<uint8_t>(c.words[3])}));
    }
    ResetGuiSettings();
}

// Forget 1 drops the last-view posture of a main slot; forget 0, or a preview slot, keeps them.
TEST_F(GuiViewsTest, TermWithForgetDropsTheLastViewOfItsMainSlot) {
    ASSERT_EQ(guiInitQxView(surface, surface, 20, 20, ""), 0);
    ASSERT_EQ(guiInitQxView(surface, surface, 20, 20, ""), 1);
    for (long record = 100; record <= 105; ++record)
        ASSERT_EQ(SaveViewInfo(GetKernelView(0), record, L"last", 0), 0);
    EXPECT_EQ(guiTermQxView(1, 0), 0);
    EXPECT_NE(GetPostureRecord(101), nullptr);
    EXPECT_EQ(guiTermQxView(6, 1), 0); // a preview slot has no last view
    EXPECT_EQ(guiTermQxView(0, 1), 0);
    EXPECT_EQ(GetPostureRecord(100), nullptr);
    EXPECT_EQ(guiTermQxView(3, 1), 0); // an empty main slot still forgets its last view
    EXPECT_EQ(GetPostureRecord(103), nullptr);
    for (long record : {101, 102, 104, 105}) {
        EXPECT_NE(GetPostureRecord(static_cast<int>(record)), nullptr) << record;
        DeletePostureRecord(static_cast<int>(record));
    }
}

// A print draws the view once into the printer's surface at the print size and leaves the view's
// own window, size and switches as they were. A plain print (flag bit 0) plots the tool path alone:
// no work, no tool, no axes, arrows, markings, radius or projection display, no DXF drawing.
TEST_F(GuiViewsTest, PrintDrawsTheStockIntoThePrinterSurfaceAndRestoresTheView) {
    LoadBoxStock();
    ASSERT_EQ(guiSetViewBackColor(1, L"0:0:64"), 0);
    ASSERT_EQ(guiInitQxView(surface, surface, kMainViewWidth, kMainViewHeight, ""), 0);
    QxViewCtx* view = GetKernelView(0);
    guiSetRedraw(0);
    ASSERT_EQ(guiSetShadeQxView(0, 1), 0);
    guiSetRedraw(1);
    platform::GlSurface* printer = platform::GlCreateOffscreenSurface(80, 60);
    ASSERT_NE(printer, nullptr);
    extra.push_back(printer);

    EXPECT_EQ(guiPrintQxView(9, printer, 0, 80, 60), -1);
    EXPECT_EQ(guiPrintQxView(0, nullptr, 0, 80, 60), -1);
    EXPECT_EQ(CountMessages(-3905), 2);
    EXPECT_EQ(guiPrintQxView(2, printer, 0, 80, 60), -1); // an empty slot, no message
    EXPECT_EQ(CountMessages(-3905), 2);

    GetViewLayerSwitches().dxf = 1;
    view->toolPathShow = 0x20;
    GuiSimSettings& sim = GetGuiSimSettings();
    sim.toolShow = 0x3F;
    sim.axisShow = sim.arrowShow = sim.markingShow = sim.projectionShow = 1;
    sim.radiusShow = 2;
    SLview* shown = view->slView;
    for (long flags : {0L, 1L}) {
        SCOPED_TRACE(flags);
        ASSERT_EQ(guiPrintQxView(0, printer, flags, 80, 60), 0);
        EXPECT_EQ(view->slView, shown);
        EXPECT_EQ(view->windowWidth, kMainViewWidth);
        EXPECT_EQ(view->windowHeight, kMainViewHeight);
        EXPECT_EQ(view->dexelView->width, kMainViewWidth);
        EXPECT_EQ(GetViewLayerSwitches().dxf, 1);
        EXPECT_EQ(view->toolPathShow, 0x20);
        EXPECT_EQ(GetViewLayerSwitches().work, 1);
        EXPECT_EQ(sim.toolShow, 0x3F);
        EXPECT_EQ(sim.axisShow + sim.arrowShow + sim.markingShow + sim.projectionShow, 4);
        EXPECT_EQ(sim.radiusShow, 2);

        platform::GlContext* reader = platform::GlCreateContext(printer);
        ASSERT_NE(reader, nullptr);
        ASSERT_TRUE(platform::GlMakeCurrent(reader));
        // The block (0 to 100 in X and Y) fills the upper right of a view centred on the origin; the
        // lower left is background.
        uint8_t block[3] = {}, empty[3] = {};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(60, 45, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, block);
        glReadPixels(10, 8, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, empty);
        platform::GlDeleteContext(reader);
        EXPECT_EQ(std::vector<uint8_t>(empty, empty + 3), (std::vector<uint8_t>{0, 0, 64}));
        if (flags == 0)
            EXPECT_NE(std::vector<uint8_t>(block, block + 3), (std::vector<uint8_t>{0, 0, 64}));
        else
            EXPECT_EQ(std::vector<uint8_t>(block, block + 3), (std::vector<uint8_t>{0, 0, 64}))
                << "the plain print leaves the work out";
    }
    GetViewLayerSwitches().dxf = 0;
    ResetGuiSettings();
}

// A plain print (flag bit 0) of a black-and-white plot clears to white; a print that is not plain, or
// a plot in colour, keeps the view's background. The plot-out values go in and out of a pack as set.
TEST_F(GuiViewsTest, ABlackAndWhitePlainPrintIsOnWhite) {
    ASSERT_EQ(guiSetViewBackColor(1, L"0:0:64"), 0);
    ASSERT_EQ(guiInitQxView(surface, surface, kMainViewWidth, kMainViewHeight, ""), 0);
    platform::GlSurface* printer = platform::GlCreateOffscreenSurface(80, 60);
    ASSERT_NE(printer, nullptr);
    extra.push_back(printer);

    tagGUIPackParams pack{};
    guiGetPlotOutSetting(&pack);
    const tagGUIPackParams kept = pack;
    guiGetPlotOutSetting(nullptr);
    guiSetPlotOutSetting(nullptr);
    struct Case {
        int16_t black;
        long flags;
        std::vector<uint8_t> ground;
    };
    const Case cases[] = {{1, 1, {255, 255, 255}}, {1, 0, {0, 0, 64}}, {0, 1, {0, 0, 64}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "black " << c.black << " flags " << c.flags);
        tagGUIPackParams set{};
        set.lValue[8] = 3;
        set.bFlag[0] = c.black;
        guiSetPlotOutSetting(&set);
        tagGUIPackParams got{};
        guiGetPlotOutSetting(&got);
        EXPECT_EQ(got.lValue[8], 3);
        EXPECT_EQ(got.bFlag[0], c.black);
        ASSERT_EQ(guiPrintQxView(0, printer, c.flags, 80, 60), 0);
        platform::GlContext* reader = platform::GlCreateContext(printer);
        ASSERT_NE(reader, nullptr);
        ASSERT_TRUE(platform::GlMakeCurrent(reader));
        uint8_t ground[3] = {};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(10, 8, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, ground);
        platform::GlDeleteContext(reader);
        EXPECT_EQ(std::vector<uint8_t>(ground, ground + 3), c.ground);
    }
    guiSetPlotOutSetting(const_cast<tagGUIPackParams*>(&kept));
    ResetGuiSettings();
}

} // namespace
