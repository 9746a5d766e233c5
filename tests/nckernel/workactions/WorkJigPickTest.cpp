// Picking jigs and chucks in a kernel view: the ray at the pick point against each item's placed
// facets, the nearest item naming the pick, on an offscreen GL context.
#include "cutsolid/slfacets.h"
#include "cutsolid/slprimitives.h"
#include "nckernel/coords/PickServices.h"
#include "nckernel/coords/ViewFit.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/PickDetail.h"
#include "nckernel/views/ViewCamera.h"
#include "nckernel/views/ViewPick.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "nckernel/workactions/WorkJigPick.h"
#include "platform/GlSurface.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace {

class WorkJigPick : public ::testing::Test {
protected:
    platform::GlSurface* surface = nullptr;
    platform::GlContext* context = nullptr;
    QxViewCtx* view = nullptr;
    tagWUD* wud = nullptr;

    void SetUp() override {
        surface = platform::GlCreateOffscreenSurface(100, 100);
        if (!surface) GTEST_SKIP() << "no offscreen GL available";
        context = platform::GlCreateContext(surface);
        ASSERT_NE(context, nullptr);
        ASSERT_TRUE(platform::GlMakeCurrent(context));
        DestroyAllKernelViews();
        SetViewSceneSource(ViewSceneSource{});
        view = GetKernelView(CreateKernelView(false));
        view->displayMode = 2; // shaded: a new view draws outlines, which are not picked
        SetViewSize(view, 100, 100);
        ASSERT_EQ(ResetViewTransform(view), 0);
        ASSERT_EQ(SetViewProjection(view, 0x111), 0);
        GetNcChannelTable().current = 0;
        GetNcChannelTable().records[0].pathListIndex = 1;
        ASSERT_EQ(CreateWorkJigList(1), 0);
        wud = GetWorkJigList(1);
    }
    void TearDown() override {
        if (!surface) return;
        FreeWorkJigList(1);
        GetNcChannelTable().records[0].pathListIndex = 0;
        KernelPickState& state = GetKernelPickState();
        while (state.candidates) {
            PickRecord* next = state.candidates->next;
            FreePickRecord(state.candidates);
            state.candidates = next;
        }
        DestroyAllKernelViews();
        platform::GlDeleteContext(context);
        platform::GlDestroySurface(surface);
    }
    // A 20 x 20 x 10 box centred on (x, y) whose top is at z.
    tagWrkJigItem* Item(tagWrkJigItem*& list, const wchar_t* name, double x, double y, double z) {
        auto* item = new tagWrkJigItem;
        std::wcsncpy(item->name, name, 63);
        item->shape.facets = slBoxFacets(20, 20, 10);
        qxpos lo, hi;
        slGetMinMaxFacets(&lo, &hi, item->shape.facets);
        item->pos = {x - (lo.x + hi.x) / 2, y - (lo.y + hi.y) / 2, z - hi.z};
        item->next = list;
        list = item;
        return item;
    }
    int PickAt(int x, int y) {
        view->pickPoint[0] = x;
        view->pickPoint[1] = y;
        EXPECT_EQ(BeginWorkJigPick(view), 0);
        return PickJigsAndChucks(view);
    }
};

TEST_F(WorkJigPick, TheNearestJigOrChuckUnderThePointerIsPicked) {
    Item(wud->jigs, L"low jig", 0, 0, 0);
    Item(wud->chucks, L"high chuck", 5, 0, 30);
    Item(wud->jigs, L"far jig", 40, 40, 0);
    ASSERT_EQ(PickAt(50, 50), 1);
    EXPECT_EQ(view->pickKind, 1);
    ASSERT_NE(GetKernelPickState().candidates, nullptr);
    EXPECT_STREQ(GetKernelPickState().candidates->text, L"high chuck") << "the nearer of the two under the pointer";
    EXPECT_EQ(GetKernelPickState().candidates->kind, 1024);
    // Left of the chuck only the low jig is under the pointer.
    ASSERT_EQ(PickAt(43, 50), 1);
    EXPECT_STREQ(GetKernelPickState().candidates->text, L"low jig");
    EXPECT_EQ(PickAt(2, 98), 0);
    EXPECT_EQ(view->pickKind, 0);
}

TEST_F(WorkJigPick, OutlineViewsAndItemsWithoutFacetsAreNotPicked) {
    tagWrkJigItem* jig = Item(wud->jigs, L"jig", 0, 0, 0);
    view->displayMode = 1; // outlines
    EXPECT_FALSE(IsWorkJigPickable(view));
    EXPECT_EQ(BeginWorkJigPick(view), 1);
    view->displayMode = 2;
    slDestroyFacets(jig->shape.facets);
    jig->shape.facets = nullptr;
    EXPECT_EQ(PickAt(50, 50), 0);
}

} // namespace
