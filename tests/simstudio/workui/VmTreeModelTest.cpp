// Filling, searching and editing the machine-model component tree over a fake model and tree.
#include "simstudio/workui/VmTreeModel.h"

#include "VmFakes.h"

#include <gtest/gtest.h>

using namespace vmfake;

namespace {

using Lines = std::vector<std::string>;

// A mill: a plain base, a work table with three used stations (of ten) and a tool column whose
// spindle carries one station with a tool and its holder.
void BuildMill(FakeVmKernel& k) {
    // Arguments are id, name and parent id, with 0 for the machine itself. Work, Jig, Fixture and
    // Tool T1 also get parent 0, yet they are no top-level items in the expected trees: the top
    // level follows the group entries, and these ids are reached through the stations below.
    k.Add(1, L"base", 0);
    k.Add(2, L"Table", 0);
    k.Add(3, L"Column", 0);
    k.Add(4, L"Head", 3);
    k.Add(5, L"Spindle", 4);
    k.Add(1000, L"Tool T1", 0);
    k.Add(1001, L"Holder", 1000);
    k.Add(1002, L"Work", 0);
    k.Add(1003, L"Jig", 0);
    k.Add(1004, L"Fixture", 0);
    k.comps[5].stations = {{1000}};
    k.comps[2].stations.resize(10);
    // Station indexes start at zero while the item texts count from one, so entry 9 shows as
    // "Station 10". The seven entries left empty produce no item.
    k.comps[2].stations[0] = {1002};
    k.comps[2].stations[1] = {1004};
    k.comps[2].stations[9] = {1003};
    // Each pair is a component id and its group, and the group picks the images. As the expected
    // trees show, group 0 gives 3 for a plain component, 4 for one with stations and 5 for what a
    // station carries; group 1 gives 6, 7 and 8 in the same way, and -1 gives base image 1.
    k.groups = {{1, -1}, {2, 1}, {3, 0}};
}

// The model is built from the kernel and the tree, so both must stay declared above it. SetUp
// fills the kernel after the model has been constructed, which works because the model reads the
// components when FillTree runs.
class VmTreeModelTest : public ::testing::Test {
protected:
    void SetUp() override { BuildMill(kernel); }
    FakeVmKernel kernel;
    FakeTree tree;
    VmTreeModel model{kernel, tree};
};

TEST_F(VmTreeModelTest, WholeModelIsSortedWithImagesByGroupAndStations) {
    model.FillTree(0);
    // A line is the text, the component id in brackets and the image, indented two spaces per
    // level. A station item carries the id of the component it holds, so 1002 stands on both
    // "Station 1" and "Work".
    const Lines expected = {
        "Mill [0] 0",
        "  base [1] 1",
        "  Column [3] 3",
        "    Head [4] 3",
        "      Spindle [5] 4",
        "        Tool T1 [1000] 5",
        "          Holder [1001] 5",
        "  Table [2] 7",
        "    Station 1 [1002] 8",
        "      Work [1002] 8",
        "    Station 10 [1003] 8",
        "      Jig [1003] 8",
        "    Station 2 [1004] 8",
        "      Fixture [1004] 8",
    };
    EXPECT_EQ(tree.Lines(), expected);
    EXPECT_TRUE(tree.items[tree.Find(2)].expanded);
    EXPECT_TRUE(tree.items[tree.FirstChild(tree.Find(2))].expanded) << "a station item is expanded";
}

TEST_F(VmTreeModelTest, MessageItemsAndEmptyNames) {
    const struct {
        const char* what;
        bool loaded;
        long component;
        std::string only;
    } cases[] = {{"no model", false, 0, "Unload VirtualMachine [0] 0"},
                 {"unknown component", true, 77, "No Component [0] 0"}};
    // Each case gets its own tree but shares the kernel, so the loaded flag is set before every
    // fill. The message item replaces the whole tree and uses id 0 and image 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeTree t;
        VmTreeModel m(kernel, t);
        kernel.loaded = c.loaded;
        m.FillTree(c.component);
        EXPECT_EQ(t.Lines(), Lines{c.only});
    }
    kernel.loaded = true;
    // Two fallbacks are set up here: an empty machine name becomes "RootComponent", while a
    // component whose name cannot be read keeps an empty text and therefore sorts ahead of
    // "Column".
    kernel.machineName.clear();
    kernel.comps[1].nameFails = true;
    FakeTree t;
    VmTreeModel m(kernel, t);
    // Hiding stations also drops what they carry, so Tool T1 and Holder vanish. Spindle and Table
    // still keep the station images 4 and 7.
    m.SetShowStations(false);
    m.FillTree(0);
    const Lines expected = {"RootComponent [0] 0", "   [1] 1",     "  Column [3] 3", "    Head [4] 3",
                            "      Spindle [5] 4", "  Table [2] 7"};
    EXPECT_EQ(t.Lines(), expected);
}

TEST_F(VmTreeModelTest, GroupEntryWithoutComponentEndsTheMachinesList) {
    // A work group that has no component yet: listed, but the machine's entries are not looked
    // up again beneath it, and the walk over the entries ends there.
    kernel.groups = {{1, -1}, {3, 0}, {0, 1}, {2, 1}};
    // Table is missing because its entry {2, 1} comes after {0, 1}; base and Column come before it
    // and are listed with their branches. The entry without a component takes image 6, the plain
    // one of group 1, and sorts first through its empty text.
    model.FillTree(0);
    const Lines expected = {"Mill [0] 0",         "   [0] 6",      "  base [1] 1",
                            "  Column [3] 3",     "    Head [4] 3", "      Spindle [5] 4",
                            "        Tool T1 [1000] 5", "          Holder [1001] 5"};
    EXPECT_EQ(tree.Lines(), expected);
}

TEST_F(VmTreeModelTest, OneComponentsSubtreeAndNoRootItem) {
    // A fill that starts at a component applies no group offset: Head, Spindle and Tool T1 get 0,
    // 1 and 2 here instead of 3, 4 and 5.
    model.FillTree(4);
    const Lines sub = {"Head [4] 0", "  Spindle [5] 1", "    Tool T1 [1000] 2", "      Holder [1001] 2"};
    EXPECT_EQ(tree.Lines(), sub);

    FakeTree t;
    VmTreeModel m(kernel, t);
    m.SetShowRoot(false);
    m.SetShowStations(false);
    m.FillTree(0);
    const Lines roots = {"base [1] 1", "Column [3] 3", "  Head [4] 3", "    Spindle [5] 4", "Table [2] 7"};
    EXPECT_EQ(t.Lines(), roots);
    EXPECT_EQ(t.Find(0), 0u) << "no item carries the machine";
}

TEST_F(VmTreeModelTest, SelectingPrefersTheLastItemInDisplayOrder) {
    model.FillTree(0);
    // Id 1002 is on a station item and on the component below it, and the lower one must win. Id
    // 999 is unknown and runs right after 0, so the caret is already on Mill at that point.
    const struct {
        long id;
        std::string text;
    } cases[] = {{1002, "Work"}, {1003, "Jig"}, {5, "Spindle"}, {0, "Mill"}, {999, "Mill"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        model.SelectComponent(c.id);
        ASSERT_NE(tree.caret, 0u);
        EXPECT_EQ(Narrow(tree.ItemText(tree.caret)), c.text);
    }
}

TEST_F(VmTreeModelTest, AddingTakesThePlainImageOfTheParentsGroup) {
    model.FillTree(0);
    // The new item takes the group's plain image, not the one its parent shows: Table shows 7 but
    // its child gets 6, and Spindle shows 4 but its child gets 3.
    const struct {
        long parent;
        int image;
    } cases[] = {{0, 1}, {2, 6}, {5, 3}, {1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parent);
        model.SelectComponent(c.parent);
        const long id = model.AddComponent();
        ASSERT_GT(id, 0);
        EXPECT_EQ(kernel.calls.back(), "add " + std::to_string(c.parent));
        const VmTreeItem item = tree.Find(id);
        ASSERT_NE(item, 0u);
        // The caret stays on the parent after an add, so it can be compared with the new item's
        // parent.
        EXPECT_EQ(tree.items[item].parent, tree.caret);
        EXPECT_EQ(tree.items[item].image, c.image);
    }
    // The machine's own new child sorts in after Column, case aside.
    const VmTreeItem root = tree.Find(0);
    EXPECT_EQ(Narrow(tree.ItemText(tree.NextSibling(tree.FirstChild(root)))), "Column");
    EXPECT_EQ(Narrow(tree.ItemText(tree.FirstChild(root))), "base");
    EXPECT_EQ(Narrow(tree.ItemText(tree.NextSibling(tree.NextSibling(tree.FirstChild(root))))),
              "Component 50");

    const std::size_t before = tree.items.size();
    // A negative kernel result is handed back unchanged and no item is inserted.
    kernel.addResult = -22005;
    EXPECT_EQ(model.AddComponent(), -22005);
    EXPECT_EQ(tree.items.size(), before);
}

TEST_F(VmTreeModelTest, CopiedBranchKeepsItsItemsAndSortsIn) {
    model.FillTree(0);
    const VmTreeItem head = tree.Find(4), root = tree.Find(0);
    // The value differs from Head's normal image 3, so the check at the end shows that the
    // selected image is copied separately.
    tree.items[head].selectedImage = 9;
    const VmTreeItem copy = model.CopyBranch(head, root);
    // Deleting Column takes the original Head branch with it. What remains under the root is the
    // copy, sorted between base and Table with its ids and images intact.
    tree.DeleteItem(tree.Find(3));
    const Lines expected = {"Mill [0] 0",
                            "  base [1] 1",
                            "  Head [4] 3",
                            "    Spindle [5] 4",
                            "      Tool T1 [1000] 5",
                            "        Holder [1001] 5",
                            "  Table [2] 7",
                            "    Station 1 [1002] 8",
                            "      Work [1002] 8",
                            "    Station 10 [1003] 8",
                            "      Jig [1003] 8",
                            "    Station 2 [1004] 8",
                            "      Fixture [1004] 8"};
    EXPECT_EQ(tree.Lines(), expected);
    EXPECT_EQ(tree.items[copy].selectedImage, 9);
}

TEST(VmTreeText, PlainSortIgnoresCase) {
    EXPECT_TRUE(VmTreeTextLess(L"base", L"Column"));
    EXPECT_TRUE(VmTreeTextLess(L"Station 10", L"Station 2"));
    // Texts that differ in case alone count as equal, so neither is less than the other.
    EXPECT_FALSE(VmTreeTextLess(L"ABC", L"abc"));
    EXPECT_TRUE(VmTreeTextLess(L"ab", L"abc"));
}

} // namespace
