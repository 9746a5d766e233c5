// The touch search of a skip move: the flat end mill of radius 5 moving along X at Y10 from X0 to
// X100 meets a 20 x 20 x 10 box jig placed at X40 after 35 of its 100 (its side touches the box's
// face), the nearest of several items wins, and a move that misses everything keeps 1.

#include "../guiapi/StockSlotFixture.h"

#include "cutsolid/slgeometry.h"
#include "nckernel/motion/SkipTouch.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/workactions/WorkJigItems.h"

namespace {

constexpr const char* kSkipFlat10 = "T1 FLAT 10 50 20\r\n";

class SkipTouchTest : public stockslots::StockSlotTest {
protected:
    void SetUp() override {
        StockSlotTest::SetUp();
        // Outside the dexel editions: the works are tested by their own facets too.
        SetEdition(0x4, L"TOOL");
        ASSERT_EQ(CreateWorkJigList(0), 0);
        MountTool(kSkipFlat10, 1);
        GetToolSelectionState().ToolNumber = 1;
        slSetPrimitiveAttr(0, 0, 0, 0);
        box_ = slBoxFacets(20, 20, 10);
        ASSERT_NE(box_, nullptr);
    }
    void TearDown() override {
        tagWUD* wud = GetWorkJigList(0);
        wud->jigs = wud->chucks = nullptr; // the items are the test's own
        GetKernelMachineModel().slot = -1;
        slDestroyFacets(box_);
        FreeWorkJigList(0);
        StockSlotTest::TearDown();
    }
    // A jig (or chuck) item of the box at x, linked at the head of the chain.
    tagWrkJigItem& AddItem(tagWrkJigItem*& chain, double x) {
        items_.emplace_back(std::make_unique<tagWrkJigItem>());
        tagWrkJigItem& item = *items_.back();
        item.pos = qxpos{x, 0, 0};
        item.shape.facets = box_;
        item.next = chain;
        chain = &item;
        return item;
    }
    static double Fraction(bool withModel = false) {
        double f = -1;
        EXPECT_EQ(FindSkipTouchFraction(qxpos{0, 10, 5}, qxpos{100, 10, 5}, &f, withModel), 0);
        return f;
    }

    tagfacets* box_ = nullptr;
    std::vector<std::unique_ptr<tagWrkJigItem>> items_;
};

TEST_F(SkipTouchTest, FractionOfTheNearestItem) {
    tagWUD* wud = GetWorkJigList(0);
    EXPECT_DOUBLE_EQ(Fraction(), 1.0); // nothing to touch
    AddItem(wud->jigs, 60);
    EXPECT_NEAR(Fraction(), 0.55, 1e-9);
    AddItem(wud->chucks, 40);
    EXPECT_NEAR(Fraction(), 0.35, 1e-9);
    // Behind the move's end or beside it: no touch.
    double f = -1;
    EXPECT_EQ(FindSkipTouchFraction(qxpos{0, 50, 5}, qxpos{100, 50, 5}, &f, false), 0);
    EXPECT_DOUBLE_EQ(f, 1.0);
    EXPECT_EQ(FindSkipTouchFraction(qxpos{0, 10, 5}, qxpos{30, 10, 5}, &f, false), 0);
    EXPECT_DOUBLE_EQ(f, 1.0);
    EXPECT_EQ(FindSkipTouchFraction(qxpos{}, qxpos{}, nullptr, false), -1);
}

// On the machine model carrying the tools, an item placed there is tested by its model facets at
// its position plus the model offset; without the flag its own facets at its own position.
TEST_F(SkipTouchTest, ItemsOnTheMachineModel) {
    tagWrkJigItem& jig = AddItem(GetWorkJigList(0)->jigs, 40);
    jig.vmstl = 1;
    jig.vmstlFacets = box_;
    jig.vmdiff[0] = 10;
    GetKernelMachineModel().slot = 0;
    EXPECT_NEAR(Fraction(true), 0.45, 1e-9);
    EXPECT_NEAR(Fraction(false), 0.35, 1e-9);
}

// No tool mounted: the facet test gives 0 and -7012; a tool that is no mill leaves the result.
TEST_F(SkipTouchTest, NoToolGivesZero) {
    AddItem(GetWorkJigList(0)->jigs, 40);
    tagSLm4x4s place{};
    slM4x4pTransn(&place, 40, 0, 0);
    double f = 0.7;
    EXPECT_EQ(SkipTouchFractionOfFacets(box_, qxpos{0, 10, 5}, qxpos{100, 10, 5}, place, &f), 0);
    EXPECT_NEAR(f, 0.35, 1e-9);
    EXPECT_EQ(SkipTouchFractionOfFacets(nullptr, qxpos{0, 10, 5}, qxpos{100, 10, 5}, place, &f), 0);
    EXPECT_EQ(SkipTouchFractionOfFacets(box_, qxpos{0, 10, 5}, qxpos{100, 10, 5}, place, nullptr), 0);
    GetToolSelectionState().ToolNumber = 0;
    EXPECT_EQ(SkipTouchFractionOfFacets(box_, qxpos{0, 10, 5}, qxpos{100, 10, 5}, place, &f), -7012);
    EXPECT_EQ(f, 0.0);
    EXPECT_EQ(Fraction(), 0.0);
}

} // namespace
