// The tool-path pane on the kernel's own hide lists and work coordinates, through the program's
// wiring of the exports: what a click stores is what the checks read back.

#include "simstudio/tooldlg/ToolPathFakes.h"

#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/views/KernelView.h"
#include "simstudio/tooldlg/NcToolPathCalls.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace {

using namespace tool_path;

// Clicks on the model's tree change the hide lists and the show flag of a real kernel view, and
// the tests look at both sides. A click goes from the model through the calls object into the
// active view; syncing goes the other way and sets the checks from the view. The views and the
// work coordinate table are global, so they are reset before and after each test.
class ToolPathKernelTest : public ::testing::Test {
protected:
    void SetUp() override {
        DestroyAllKernelViews();
        slot = CreateKernelView(false);
        GetKernelViewTable().active = slot;
        ResetWorkCoordinateTable();
        // Rows 0 and 2 get names and row 1 stays empty, so a coordinate's place in the tree
        // differs from its index in the table.
        std::wcscpy(WorkCoordinateTable()[0].name, L"G53");
        std::wcscpy(WorkCoordinateTable()[2].name, L"G54");
    }
    void TearDown() override {
        DestroyAllKernelViews();
        ResetWorkCoordinateTable();
    }
    // A tree of one set, whatever tool data the kernel holds.
    void FillOneSet() {
        model.FillTree(0);
        ASSERT_EQ(model.Roots().size(), 1u);
    }
    const ToolPathItem& Group(int g) { return model.Roots()[0].children[static_cast<std::size_t>(g)]; }

    int slot = -1;
    NcToolPathCalls calls;
    toolpathfake::FakeToolPathHost host;
    // Holds references to calls and host, so it must be declared after them.
    CToolPathModel model{calls, host};
};

TEST_F(ToolPathKernelTest, CategoryItemsHiddenByAClickReadBackUnchecked) {
    FillOneSet();
    // A click names the root, the group and the item within the group.
    model.ClickCheck({0, kMotion, 2});
    model.ClickCheck({0, kDisplay, 1});
    const QxViewCtx* view = GetKernelView(slot);
    // The lists hold the items' own codes and not their positions: item 2 of the motion group is
    // stored as 4, item 1 of the display group as 128.
    EXPECT_EQ(view->hideLists[3], (std::vector<std::int32_t>{4}));
    EXPECT_EQ(view->hideLists[5], (std::vector<std::int32_t>{128}));
    // Read back from scratch: only the clicked items are unchecked.
    model.FillTree(-1);
    model.FillTree(0);
    // Filling the tree alone does not settle the checks; this call takes them from the view's
    // lists.
    model.SyncPostureChecks(0);
    const std::vector<bool> motion = {true, true, false, true}, display = {true, false, true, true};
    for (std::size_t i = 0; i < motion.size(); ++i) {
        EXPECT_EQ(Group(kMotion).children[i].checked, motion[i]) << i;
        EXPECT_EQ(Group(kDisplay).children[i].checked, display[i]) << i;
    }
    EXPECT_TRUE(Group(kPlanes).checked);
    // One hidden item below is enough to uncheck the root, while an untouched group stays checked.
    EXPECT_FALSE(model.Roots()[0].checked);
}

TEST_F(ToolPathKernelTest, WorkCoordinatesAreListedAndHiddenByTheirIndex) {
    FillOneSet();
    ASSERT_EQ(Group(kCoords).children.size(), 2u);
    EXPECT_EQ(Group(kCoords).children[1].text, L"G54");
    model.ClickCheck({0, kCoords, 1});
    // The second child is G54, whose table index is 2, so 2 is stored and not the position 1.
    EXPECT_EQ(GetKernelView(slot)->hideLists[1], (std::vector<std::int32_t>{2}));
    model.ClickCheck({0, kCoords, 1});
    // The second click undoes the first. With nothing hidden any more the filter is switched off
    // as well.
    EXPECT_EQ(GetKernelView(slot)->filterOn, 0);
    for (const auto& list : GetKernelView(slot)->hideLists)
        EXPECT_TRUE(list.empty());
}

TEST_F(ToolPathKernelTest, TheRapidItemFollowsTheViewsShowFlag) {
    FillOneSet();
    model.ClickCheck({0, kMotion, 0});
    // This item is kept as a bit of the view's show flags, so that bit is checked here instead of
    // a hide list.
    EXPECT_EQ(GetKernelView(slot)->toolPathShow & kToolPathShowKind1, 0);
    model.SyncPostureChecks(0);
    EXPECT_FALSE(Group(kMotion).children[0].checked);
    model.ClickCheck({0, kMotion, 0});
    EXPECT_NE(GetKernelView(slot)->toolPathShow & kToolPathShowKind1, 0);
}

} // namespace
