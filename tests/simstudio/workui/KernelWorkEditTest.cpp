// The stock editing logic on the kernel's own work edit: a 100 x 60 x 30 box stock on the drilling
// mill's set-up, read back through the program's wiring of the exports.
#include "WorkUiFakes.h"
#include "nckernel/cycles/DrillTestKernel.h"

#include "cutsolid/slfacets.h"
#include "cutsolid/slprimitives.h"
#include "nckernel/GuiWorkEdit.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/StockSlots.h"
#include "simstudio/workui/NcWorkEditCalls.h"

#include <cwchar>

namespace {

// Checks the stock editor's model on a real box stock of 100 x 60 x 30 that the fixture builds in
// the kernel's first stock slot. The set-up makes the facets, hands them to the kernel as a work
// shape, and the tests then open the model with Init and read sizes, centres and edit state from
// it. Tear-down ends the work edit before the stock slots are freed and finally puts back the
// edition name that the set-up replaced.
class KernelWorkEdit : public DrillKernelTest {
protected:
    void SetUp() override {
        DrillKernelTest::SetUp();
        // The work copy is read back only from a file that this edition wrote.
        std::wcscpy(m_mode, GetEnvironmentInfo().modeName);
        std::wcscpy(GetEnvironmentInfo().modeName, L"Vorn");
        FreeStockSlots();
        // The primitive's origin is a setting that applies to the box made after it. With z at -30
        // and a height of 30 the stock has its top at 0; the origin is then set back so that later
        // primitives are not shifted.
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
        guiTermWorkEdit();
        FreeStockSlots();
        std::wcscpy(GetEnvironmentInfo().modeName, m_mode);
        DrillKernelTest::TearDown();
    }
    wchar_t m_mode[16] = {};
    NcWorkEditCalls kernel;
    std::vector<std::string> log;
    workfake::FakeEditView view{log};
};

TEST_F(KernelWorkEdit, GridShowsTheKernelsBox) {
    WorkEditModel model(kernel, view, work_mode::kSolid, 3);
    ASSERT_TRUE(model.Init());
    EXPECT_EQ(model.ShapeKind(), kWorkShapeBox);
    EXPECT_FALSE(model.Lathe());
    model.FinishInit();
    const auto& grid = model.Grid();
    ASSERT_TRUE(grid[0] && grid[1]);
    // The second group holds the lengths and the first one the position: -50 and -30 are the
    // negated halves of 100 and 60.
    EXPECT_EQ(grid[1]->properties[0].value, L"100.0");
    EXPECT_EQ(grid[1]->properties[1].value, L"60.0");
    EXPECT_EQ(grid[1]->properties[2].value, L"30.0");
    EXPECT_EQ(grid[0]->properties[0].value, L"-50.0");
    EXPECT_EQ(grid[0]->properties[1].value, L"-30.0");
    EXPECT_EQ(view.messages, 0);
}

TEST_F(KernelWorkEdit, PointButtonTakesTheStocksTopAndBottomCentres) {
    WorkEditModel model(kernel, view, work_mode::kSolid, 2);
    ASSERT_TRUE(model.Init());
    // The centre lies at half the lengths, 100 / 2 = 50 and 60 / 2 = 30. Top and bottom differ in
    // z alone, 0 and -30.
    EXPECT_EQ(model.PickedPointTexts(kWorkEditTopCentre, 0, std::nullopt),
              (std::array<std::wstring, 3>{L"50.00", L"30.00", L"0.00"}));
    EXPECT_EQ(model.PickedPointTexts(kWorkEditBottomCentre, 0, std::nullopt),
              (std::array<std::wstring, 3>{L"50.00", L"30.00", L"-30.00"}));
}

TEST_F(KernelWorkEdit, ColourStepMarksTheEditAndCancelRestoresIt) {
    WorkEditModel model(kernel, view, work_mode::kSolid, 3);
    ASSERT_TRUE(model.Init());
    model.FinishInit();
    // Apply takes the kind of edit and the colour from the view, so both are set before the call.
    view.kind = work_edit_kind::kColor;
    view.colour = 5;
    model.Apply();
    EXPECT_EQ(view.messages, 0);
    EXPECT_TRUE(model.Modified());
    // Cancelling a modified edit may ask a question; the reply is queued beforehand because the
    // fake view answers from this list.
    view.answers = {WorkEditAnswer::kNo};
    EXPECT_TRUE(model.Cancel());
    EXPECT_EQ(view.messages, 0);
    model.Destroyed();
    EXPECT_EQ(view.messages, 0);
}

} // namespace
