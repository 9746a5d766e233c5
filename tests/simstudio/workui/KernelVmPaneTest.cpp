// The machine-model pane's logic on the kernel's own model of the three-axis sample mill, through the
// program's wiring of the exports.
#include "VmFakes.h"

#include "nckernel/GuiMachineModel.h"
#include "nckernel/support/NcKernelTestSupport.h"
#include "simstudio/workui/NcVmModelCalls.h"
#include "simstudio/workui/VmErrCheckModel.h"
#include "simstudio/workui/VmPaneModel.h"
#include "simstudio/workui/VmPropertyModel.h"

#include <gtest/gtest.h>

namespace {

using namespace vmfake;

// Joins the machine pane's parts, the component tree, the property grid and the axis and error
// lists, on the kernel's loaded sample mill. A selection runs from the tree through the pane to
// the kernel's current component and the grid, while an edit in the grid runs back to the kernel.
// The fixture loads the mill, builds the grid's groups and connects the tree's selection callback
// before a test starts. Results are read from the kernel's exports as well as from the fake tree
// and the grid.
const std::wstring kMill = std::wstring(L"" SIM_SAMPLES_DIR) + L"/machines/vertical_mill_3axis.msfx";

// One host serves both the pane and the property grid. It reports a loaded model with no job,
// batch or special mode active and turns down every dialog it is asked to run. Messages to the
// pane are stored, not delivered, so a test must look in posted for them.
class KernelHost : public VmPaneHost, public VmPropertyHost {
public:
    std::uint32_t RunningJobWord() const override { return 0; }
    std::uint32_t InteractionModeWord() const override { return 0; }
    bool BatchRunning() const override { return false; }
    void ChangeModeFlags(std::uint32_t, std::uint32_t) override {}
    long RenderOptionWord() const override { return 0; }
    void SetRenderOptionWord(long) override {}
    void ShowMessageDialog() override {}
    void RedrawViews() override {}
    void InvalidateMainWindow() override {}
    void PostToPane(unsigned message, long wParam) override { posted.push_back({message, wParam}); }
    void RefreshMessagePane() override {}
    void StartMachineFileEditor() override {}
    bool RunBatchAdd(VmBatchAddChoice&) override { return false; }
    bool RunSetSpecList() override { return false; }
    bool RunMachineCoord() override { return false; }
    bool RunCollisionDetail() override { return false; }
    bool MoveAxisOpen() const override { return false; }
    void ActivateMoveAxis() override {}
    bool CreateMoveAxis() override { return false; }
    void DestroyMoveAxis() override {}
    void SendToParent(unsigned) override {}
    bool ModelLoaded() const override { return true; }
    std::vector<std::pair<unsigned, long>> posted;
};

class KernelVmPane : public NcKernelTest {
protected:
    // The grid's groups are built before the pane is told that a model is loaded, so there are
    // rows to fill. The callback does the work of the tree control's notification: it passes the
    // item's data, a component id, to the pane.
    void SetUp() override {
        NcKernelTest::SetUp();
        ASSERT_GE(guiVmLoad(kMill.c_str()), 0);
        grid.BuildMachineGroups();
        grid.BuildComponentGroup();
        grid.BuildOffsetGroup();
        grid.BuildPositionGroup();
        pane.SetModelLoaded(true);
        tree.onSelect = [this](VmTreeItem item) { pane.OnTreeSelChanged(tree.ItemData(item)); };
    }
    void TearDown() override {
        guiVmUnload();
        NcKernelTest::TearDown();
    }
    NcVmModelCalls kernel;
    FakeTree tree;
    KernelHost host;
    // Declaration order matters from here on: the tree model, the grid and the pane are
    // constructed with references to the members above them.
    VmTreeModel treeModel{kernel, tree};
    VmPropertyModel grid{kernel, host, {L"View", L"All", L"Collision check"}};
    VmPaneModel pane{kernel, host, treeModel, tree, grid};
};

TEST_F(KernelVmPane, TreeGridAndAxesOfTheSampleMill) {
    pane.RebuildTree();
    ASSERT_FALSE(tree.Lines().empty());
    EXPECT_EQ(tree.Lines().front(), "Vertical mill 3 axis [0] 0");
    // The head hangs under the column and carries the spindle.
    const VmTreeItem head = tree.Find(4);
    // Find gives 0 when no item carries the id, so this must hold before the parent and child of
    // the item are asked for.
    ASSERT_NE(head, 0u);
    EXPECT_EQ(tree.ItemData(tree.ParentOf(head)), 3);
    EXPECT_EQ(tree.ItemData(tree.FirstChild(head)), 5);
    EXPECT_EQ(grid.Items()[grid.Find(101)].text, L"Vertical mill 3 axis");

    // One call has to change three places: the tree selection, the kernel's current component and
    // the component the grid shows.
    pane.SelectComponent(2);
    EXPECT_EQ(guiGetCurVmCompID(), 2);
    EXPECT_EQ(grid.CurrentComponent(), 2);
    EXPECT_EQ(grid.Items()[grid.Find(4)].text, L"Table");
    EXPECT_EQ(grid.Items()[grid.Find(8)].real, -75.0);
    EXPECT_TRUE(grid.Items()[grid.SetSpecGroup()].shown) << "the table carries the work's set-spec point";

    pane.FillAxisCombo();
    ASSERT_EQ(pane.AxisEntries().size(), 3u);
    EXPECT_EQ(pane.AxisEntries()[0].text, L"1:X");
    EXPECT_EQ(pane.AxisEntries()[2].text, L"3:Z");
}

TEST_F(KernelVmPane, RenameReachesTheModelAndAddedComponentsAreNamed) {
    pane.RebuildTree();
    pane.SelectComponent(1);
    // The text is placed in the grid item first, as typing would do, and ApplyItemChange then
    // sends it on. The name is read from the kernel to prove that it arrived.
    grid.Items()[grid.Find(4)].text = L"Machine bed";
    EXPECT_EQ(grid.ApplyItemChange(grid.Find(4)), 0);
    wchar_t name[256] = {};
    ASSERT_EQ(guiGetVmCompName(1, name), 0);
    EXPECT_EQ(std::wstring(name), L"Machine bed");

    pane.OnAddComponent();
    ASSERT_FALSE(host.posted.empty());
    // The id of the new component comes to the test as the parameter of the last message posted to
    // the pane. The list is checked for being non-empty first, since back() on an empty vector is
    // undefined.
    const long id = host.posted.back().second;
    ASSERT_GT(id, 0);
    EXPECT_EQ(tree.ItemData(tree.ParentOf(tree.Find(id))), 1) << "under the selected base";
    EXPECT_EQ(guiDeleteVmComp(id), 0);
}

TEST_F(KernelVmPane, ErrorListReadsTheKernelsCheck) {
    VmErrCheckTexts texts;
    VmErrCheckModel list(kernel, texts, 0xFF, 0xFF0000);
    list.Open(VmErrCheckModel::kCheckFirst);
    ASSERT_EQ(list.SummaryRowCount(), 4);
    EXPECT_EQ(list.SummaryCell(0, 1).text, L"Vertical mill 3 axis");
    EXPECT_EQ(list.SummaryCell(1, 1).text, L"3");
    EXPECT_EQ(list.SummaryCell(2, 1).text, L"5");
    EXPECT_FALSE(list.SummaryCell(2, 1).bold);
    // The message count is compared with the kernel's own count, so the test does not depend on
    // how many messages the mill produces.
    EXPECT_EQ(list.MessageRowCount(), guiGetVmErrListCount(0));
}

} // namespace
