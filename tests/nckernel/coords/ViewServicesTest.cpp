/*
 * Checks where a view is centred when it is fitted, and what resetting the pick state clears. The
 * view tests replace the real model, item and scene measurements with fake boxes, so each expected
 * centre is the midpoint of a box computed by hand. The fixture builds two work and jig lists, the
 * tests steer the fakes through file globals, and one helper runs the fit and returns the
 * resulting centre. The pick test fills the shared kernel pick state directly, resets it and
 * inspects what is left.
 */
#include "nckernel/coords/PickServices.h"
#include "nckernel/coords/ViewFit.h"
#include "nckernel/workactions/WorkJigItems.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Item boxes: the item's position plus or minus its id in every axis; id 99 cannot be measured.
long FakeItemBox(const tagWrkJigItem* item, double min[3], double max[3]) {
    // Fails before writing min or max, so a caller that ignores the result would read unset
    // corners.
    if (item->id == 99) return -1;
    const double p[3] = {item->pos.x, item->pos.y, item->pos.z};
    for (int i = 0; i < 3; ++i) {
        min[i] = p[i] - item->id;
        max[i] = p[i] + item->id;
    }
    return 0;
}

int g_modelSlot = -1;
long g_worldResult = 0;
// -1 takes in the items of every set-up; another value limits the fit to the list in that slot.
int g_setup = -1;

// The slot widens the box evenly on both sides, so the centre is 5, 10, 15 for any slot. The box
// is filled even when the result reports failure, so a kept centre proves that the result was
// checked.
long FakeWorld(int slot, double min[3], double max[3]) {
    for (int i = 0; i < 3; ++i) {
        min[i] = -slot;
        max[i] = 10.0 * (i + 1) + slot;
    }
    return g_worldResult;
}

bool FakeScene(double min[3], double max[3]) {
    for (int i = 0; i < 3; ++i) {
        min[i] = 100;
        max[i] = 300;
    }
    return true;
}

class ViewFitTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Lists left in any slot would enlarge the box of all set-ups, so every slot is emptied
        // first.
        for (int slot = 0; slot < kWudCount; ++slot)
            FreeWorkJigList(slot);
        ASSERT_EQ(CreateWorkJigList(1), 0);
        ASSERT_EQ(CreateWorkJigList(2), 0);
        AddItem(1, false, 1, {0, 0, 0});
        AddItem(1, true, 2, {10, 0, 0});
        AddItem(2, false, 3, {0, 20, -30});
        g_modelSlot = -1;
        g_worldResult = 0;
        g_setup = -1;
        // The lambdas and FakeWorld read the globals at call time, so a test can change them
        // between two fits without installing the source again.
        SetViewSceneSource(
            {[] { return g_modelSlot; }, FakeWorld, FakeItemBox, FakeScene, [] { return g_setup; }});
    }
    void TearDown() override {
        SetViewSceneSource({});
        FreeWorkJigList(1);
        FreeWorkJigList(2);
    }
    // Puts the new item at the head of the works or jigs list. The item stays linked there and is
    // not deleted here.
    static void AddItem(int slot, bool jig, int32_t id, qxpos pos) {
        tagWUD* wud = GetWorkJigList(slot);
        auto* item = new tagWrkJigItem;
        item->id = id;
        item->pos = pos;
        tagWrkJigItem*& head = jig ? wud->jigs : wud->works;
        item->next = head;
        head = item;
    }
    static ViewFitTarget Fit(uint32_t flags, int32_t stock, int32_t item) {
        // The centre starts at -7 on each axis, which no box in these tests has as its midpoint,
        // so reading -7 back means the fit left it alone.
        ViewFitTarget view{flags, stock, item, {-7, -7, -7}};
        ViewFitCentre(view);
        return view;
    }
};

void ExpectCentre(const ViewFitTarget& v, double x, double y, double z) {
    EXPECT_DOUBLE_EQ(v.centre[0], x);
    EXPECT_DOUBLE_EQ(v.centre[1], y);
    EXPECT_DOUBLE_EQ(v.centre[2], z);
}

TEST_F(ViewFitTest, MachineModelViewTakesTheModelsWorldBoxOrKeepsItsCentre) {
    g_modelSlot = 2; // box (-2,-2,-2) to (12, 22, 32)
    ExpectCentre(Fit(kViewShowsMachineModel, -1, -1), 5, 10, 15);
    g_worldResult = -21003; // the slot holds no model
    ExpectCentre(Fit(kViewShowsMachineModel, -1, -1), -7, -7, -7);
    g_worldResult = 0;
    g_modelSlot = -1; // no machine model: not the items, not the scene
    ExpectCentre(Fit(kViewShowsMachineModel | kViewShowsStockItems, 0, -1), -7, -7, -7);
}

TEST_F(ViewFitTest, ItemViewsTakeTheItemsOfTheSetupOrTheNamedItem) {
    // Every item of all set-ups: x -3..12, y -2..23, z -33..2.
    ExpectCentre(Fit(0, -1, -1), 4.5, 10.5, -15.5);
    g_setup = 1; // works and jigs of set-up 1 only: x -1..12, y -2..2, z -2..2
    ExpectCentre(Fit(0, -1, -1), 5.5, 0, 0);
    g_setup = -1;
    ExpectCentre(Fit(0, -1, 3), 0, 20, -30);  // one item: its own box
    ExpectCentre(Fit(0, -1, 2), 10, 0, 0);    // a jig is an item too
    ExpectCentre(Fit(0, -1, 42), -7, -7, -7); // no such item
    g_setup = 2;
    ExpectCentre(Fit(0, -1, 2), -7, -7, -7); // the item is in another set-up
}

TEST_F(ViewFitTest, AnItemBoxThatCannotBeReadKeepsTheCentre) {
    AddItem(2, true, 99, {0, 0, 0});
    ExpectCentre(Fit(0, -1, -1), -7, -7, -7);
    ExpectCentre(Fit(0, -1, 3), 0, 20, -30); // the other items still measure
}

// With stock -1 the items are used unless hidden. With a stock number they are used only if
// kViewShowsStockItems is set, and that flag outweighs kViewHidesItems. Otherwise the scene box,
// 100 to 300, gives 200.
TEST_F(ViewFitTest, FlagsChooseBetweenItemsAndTheScene) {
    struct Case {
        uint32_t flags;
        int32_t stock;
        bool items;
    } cases[] = {
        {0, -1, true},
        {kViewHidesItems, -1, false},
        {kViewShowsStockItems | kViewHidesItems, 0, true},
        {kViewHidesItems, 0, false},
        {0, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << " stock " << c.stock);
        const ViewFitTarget v = Fit(c.flags, c.stock, -1);
        if (c.items)
            ExpectCentre(v, 4.5, 10.5, -15.5);
        else
            ExpectCentre(v, 200, 200, 200);
    }
}

TEST(PickStateTest, ResetClearsThePickAndFreesTheRecordsKeepingTheLowAttributeByte) {
    KernelPickState& p = GetKernelPickState();
    // A stack variable: the reset may only null the pointers to it, never free them.
    int marker = 0;
    p.count = 3;
    p.first = &marker;
    p.second = &marker;
    p.mode = 0x44;
    p.attributes = 0xABCD;
    for (int k = 0; k < 2; ++k) {
        auto* r = new PickRecord;
        r->kind = k;
        r->points.assign(6, 1.0);
        AppendPickRecord(r);
    }
    ASSERT_NE(p.records, nullptr);
    EXPECT_EQ(p.records->kind, 0); // in the order they were added
    EXPECT_EQ(p.last->kind, 1);
    ResetPickState();
    EXPECT_EQ(p.count, 0);
    EXPECT_EQ(p.first, nullptr);
    EXPECT_EQ(p.second, nullptr);
    EXPECT_EQ(p.mode, 0u);
    EXPECT_EQ(p.records, nullptr); // freed: the leak check would report them otherwise
    EXPECT_EQ(p.attributes, 0xCDu);
}

} // namespace
