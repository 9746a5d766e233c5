// The component picker's logic over a fake model and tree.
#include "simstudio/workui/VmCompSelectModel.h"

#include "VmFakes.h"

#include <gtest/gtest.h>

#include <set>

using namespace vmfake;

namespace {

// These tests run the component picker on an in-memory machine model, a plain tree and a set that
// stands in for the tick boxes. SetUp builds six components of the machine's own plus a tool and a
// work attached at stations; Open then fills the tree through the shared tree model. The tests
// read the result back from the tree's order, its caret and the ticked set, and Ok turns that
// state into the chosen id, text or list of ids.
class FakeChecks : public VmTreeChecks {
public:
    std::set<VmTreeItem> checked;
    bool IsChecked(VmTreeItem item) const override { return checked.count(item) != 0; }
    void SetChecked(VmTreeItem item, bool on) override {
        if (on)
            checked.insert(item);
        else
            checked.erase(item);
    }
};

class VmCompSelectModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // base(1); Column(3) > Head(4) > Spindle(5) carrying a tool; Table(2) > Pallet(7) with a work.
        kernel.Add(1, L"base", 0);
        kernel.Add(2, L"Table", 0);
        kernel.Add(3, L"Column", 0);
        kernel.Add(4, L"Head", 3);
        kernel.Add(5, L"Spindle", 4);
        kernel.Add(7, L"Pallet", 2);
        kernel.Add(1000, L"Tool", 0);
        kernel.Add(1002, L"Work", 0);
        // The tool and the work hang at stations, not in a children list, so they are reachable
        // only through the station calls.
        kernel.comps[5].stations = {{1000}};
        kernel.comps[7].stations = {{1002}};
        // Components added with parent 0 are in no children list; these entries of component and
        // kind are what makes 1, 2 and 3 reachable.
        kernel.groups = {{1, -1}, {2, 1}, {3, 0}};
    }
    std::vector<long> Ids(const std::vector<VmTreeItem>& items) const {
        std::vector<long> ids;
        for (VmTreeItem i : items)
            ids.push_back(tree.ItemData(i));
        return ids;
    }
    FakeVmKernel kernel;
    FakeTree tree;
    FakeChecks checks;
    VmTreeModel treeModel{kernel, tree};
    VmCompSelectModel model{treeModel, tree, checks};
};

TEST_F(VmCompSelectModelTest, ListsOnlyTheModelsOwnComponents) {
    model.SetStart(-5, 3);
    EXPECT_EQ(model.m_rootId, 0);
    EXPECT_EQ(model.m_chosenId, 0);
    model.Open();
    // Ids 1000 and 1002 must be absent, and Column with its branch comes before Table although the
    // group entries name 2 before 3.
    EXPECT_EQ(Ids(model.PreOrder()), (std::vector<long>{1, 3, 4, 5, 2, 7}));
    ASSERT_NE(tree.caret, 0u);
    EXPECT_EQ(tree.ItemData(tree.caret), 1) << "the first top-level component";
}

TEST_F(VmCompSelectModelTest, SubtreeOfTheRootWithTheInitialSelection) {
    model.SetStart(5, 3);
    model.Open();
    EXPECT_EQ(Ids(model.PreOrder()), (std::vector<long>{3, 4, 5}));
    EXPECT_EQ(tree.ItemData(tree.caret), 5);
    model.Ok();
    EXPECT_EQ(model.m_chosenId, 5);
    EXPECT_EQ(model.m_chosenText, L"Spindle");
}

TEST_F(VmCompSelectModelTest, MultipleChoiceTicksAndCollectsInTreeOrder) {
    model.m_multiple = 1;
    model.m_ticked = {3, 7};
    model.Open();
    std::set<long> ticked;
    for (VmTreeItem i : checks.checked)
        ticked.insert(tree.ItemData(i));
    EXPECT_EQ(ticked, (std::set<long>{3, 7}));

    checks.SetChecked(tree.Find(3), false);
    checks.SetChecked(tree.Find(5), true);
    model.Ok();
    // Tree order puts 5 under Column ahead of 7 under Table; 3 was unticked after Open, so it
    // drops out.
    EXPECT_EQ(model.m_ticked, (std::vector<std::int32_t>{5, 7}));

    checks.checked.clear();
    model.Ok();
    EXPECT_TRUE(model.m_ticked.empty());
}

TEST_F(VmCompSelectModelTest, OkWithoutSelectionAndTheOkButton) {
    model.Open();
    // Writing the field directly clears the selection without running the tree's selection
    // callback.
    tree.caret = 0;
    model.Ok();
    EXPECT_EQ(model.m_chosenId, 0);
    EXPECT_TRUE(model.m_chosenText.empty());
    EXPECT_FALSE(VmCompSelectModel::OkEnabled(0));
    EXPECT_TRUE(VmCompSelectModel::OkEnabled(4));
}

} // namespace
