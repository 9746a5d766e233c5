// The work edit's colour step on a milling stock (a dexel model without a revolved form) of the
// drilling mill's set-up, and the temporary copy it writes first.

#include "DrillTestKernel.h"

#include "cutsolid/slfacets.h"
#include "cutsolid/slprimitives.h"
#include "nckernel/GuiWorkEdit.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/workactions/WorkEdit.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "platform/FileSystem.h"
#include "toolform/toolstock.h"

#include <filesystem>

namespace {

class WorkEditColourTest : public DrillKernelTest {
protected:
    void SetUp() override {
        DrillKernelTest::SetUp();
        slSetPrimitiveAttr(0, 0, -30, 0);
        tagfacets* box = slBoxFacets(100, 60, 30);
        slSetPrimitiveAttr(0, 0, 0, 0);
        WorkShapeRecord shape;
        shape.shapeCode = 1;
        shape.precisionLevel = 4;
        shape.facets = box;
        ASSERT_EQ(GetKernelStockHooks().buildFromWork(0, &shape), 0);
        slDestroyFacets(box);
    }
    void TearDown() override {
        guiDeleteTmpWrkWorkEdit();
        FreeStockSlots();
        DrillKernelTest::TearDown();
    }
    static bool TmpCopyExists() {
        return std::filesystem::exists(platform::NativePath(GetTmpWorkEditFileName()));
    }
};

TEST_F(WorkEditColourTest, MillingStockTakesTheColour) {
    ASSERT_NE(GetStockSlot(0), nullptr);
    ASSERT_NE(GetStockSlot(0)->bass, nullptr);
    ASSERT_EQ(GetStockSlot(0)->rvl, nullptr);
    EXPECT_EQ(guiWorkEdit(4, 0, 5, nullptr, nullptr), 0);
    EXPECT_TRUE(TmpCopyExists());
    // The copy stays the first one: a second step writes none.
    EXPECT_EQ(guiWorkEdit(4, 0, 6, nullptr, nullptr), 0);
    EXPECT_EQ(guiSaveTmpWrkWorkEdit(0), -1) << "a copy is already kept";
    guiDeleteTmpWrkWorkEdit();
    EXPECT_FALSE(TmpCopyExists());
}

TEST_F(WorkEditColourTest, NegativeColourCodeChangesNothing) {
    EXPECT_EQ(guiWorkEdit(4, 0, -137, nullptr, nullptr), 0);
    EXPECT_FALSE(TmpCopyExists());
    EXPECT_EQ(guiSaveTmpWrkWorkEdit(0), 0) << "no copy was taken";
}

} // namespace
