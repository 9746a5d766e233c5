// Picking jigs and chucks in a kernel view: the ray at the pick point against each item's placed
// facets, the nearest item naming the pick, on an offscreen GL context.
#include "nckernel/coords/ChannelState.h"
#include "nckernel/views/ViewPick.h"
#include "nckernel/workactions/WorkJigPick.h"

#include "WorkJigViewFixture.h"

namespace {

class WorkJigPick : public WorkJigViewFixture {
protected:
    void SetUp() override { SetUpView(2, 1); }
    tagWrkJigItem* Item(tagWrkJigItem*& list, const wchar_t* name, double x, double y, double z) {
        return AddBox(list, name, x, y, z);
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

// An item is hit where it stands on the machine: its position moved into machine coordinates.
TEST_F(WorkJigPick, ItemsAreHitAtTheirPositionInMachineCoordinates) {
    Item(wud->jigs, L"jig", 0, 0, 0);
    double& shift = GetCoordinateState().MachineOriginShift[0];
    const double kept = shift;
    shift = 30;
    EXPECT_EQ(PickAt(50, 50), 0);
    EXPECT_EQ(PickAt(80, 50), 1);
    shift = kept;
    EXPECT_EQ(PickAt(50, 50), 1);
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
