/*
 * Tests CToolListTree, which mirrors the kernel's tool lists as a tree, against a fake kernel, a
 * fake tree control and a fake host for the main window. Tests change the kernel's entries, call
 * FillTree for one list or, with -1, for all of them, and inspect the resulting nodes. Opening an
 * entry remembers its node until OnEntryChanged or a refill ends the edit, so the order of those
 * calls matters. Commands act on the selected node and end in a message to the host or a request
 * caught by the dialog opener.
 */
#include "ToolListFakes.h"

#include "simstudio/tooldlg/ToolListOpen.h"
#include "simstudio/tooldlg/ToolListTree.h"

#include <gtest/gtest.h>

#include <optional>
#include <tuple>

namespace {

using toolfake::Entry;
using toolfake::FakeTree;
using toolfake::Holder;

// The two words and batch are inputs for the command rules. Sent and posted messages are kept
// apart, so a test also sees which way a command took.
class FakePaneHost : public ToolListPaneHost {
public:
    std::uint32_t running = 0, mode = 0;
    bool batch = false;
    std::vector<std::tuple<unsigned, std::uintptr_t, std::intptr_t>> sent;
    std::vector<int> posted;
    std::uint32_t RunningJobWord() const override { return running; }
    std::uint32_t InteractionModeWord() const override { return mode; }
    bool BatchRunning() const override { return batch; }
    void SendToMainWindow(unsigned message, std::uintptr_t w, std::intptr_t l) override { sent.emplace_back(message, w, l); }
    void PostCommandToMainWindow(int command) override { posted.push_back(command); }
};

// The type number and the mill flag are set separately and must be given to match: the tests pair
// 90001 and its neighbours with mill, and the 80000s with turning.
Entry Tool(long number, long type, bool mill, std::wstring comment = L"", long colour = 0, long variant = 0) {
    Entry e;
    e.number = number;
    e.type = type;
    e.mill = mill;
    e.comment = std::move(comment);
    e.colour = colour;
    e.variant = variant;
    return e;
}
Entry Offset(char16_t letter, long number, double value) {
    Entry e;
    e.letter = letter;
    e.number = number;
    // Fills both value fields so that one helper serves D and H entries alike.
    e.d = e.h = value;
    return e;
}

class ToolListTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetToolDialogOpener([this](const ToolDialogRequest& r) {
            opened.push_back(r);
            return 1;
        });
    }
    void TearDown() override { SetToolDialogOpener(nullptr); }

    toolfake::FakeToolKernel kernel;
    FakeTree tree;
    FakePaneHost host;
    // Members are built in the order they are declared and destroyed in reverse. The pane takes
    // the three fakes above it, so it has to stay below them.
    CToolListTree pane{kernel, tree, host};
    std::vector<ToolDialogRequest> opened;
};

TEST_F(ToolListTreeTest, ListNodeShowsToolsHoldersAndOffsetsInKernelOrder) {
    // Stored out of order: tool 3 before 1, H before D and, further down, holder 2 before 0. The
    // node must still list tools 1 and 3, holders 0 and 2, then D, H and P. The tool numbered -2
    // gets no line.
    kernel.entries[0] = {Tool(3, 90001, true, L"rough", 5), Tool(1, 80000, false, L"", 7, 2),
                         Tool(-2, 90002, true, L"named"), Offset(u'H', 1, 10.0), Offset(u'D', 4, 2.5)};
    Entry p;
    p.letter = u'P';
    p.number = 2;
    p.px = 1.5f;
    p.pz = -2.0f;
    p.pr = 0.25f;
    p.pnumber = 7;
    kernel.entries[0].push_back(p);
    kernel.holders[0] = {{2, 100002, L"long"}, {0, 100001, L""}};
    pane.FillTree(-1);

    ASSERT_EQ(tree.RootTexts(), std::vector<std::wstring>{L"TUD 1"});
    ToolTreeItem node = pane.ListNode(0);
    ASSERT_NE(node, nullptr);
    // A list node carries 0, while its entries carry the bit of their kind; that is what tells the
    // two apart.
    EXPECT_EQ(tree.Data(node), 0u);
    EXPECT_EQ(static_cast<FakeTree::Node*>(node)->picture, 122 * 30 + 0);
    const std::vector<std::wstring> expected = {
        L"1 " + ToolText(20023),
        L"3 " + ToolText(20010) + L" (rough)",
        L"0 " + ToolText(20035),
        L"2 " + ToolText(20013) + L" (long)",
        L"4 " + ToolText(20090) + L" (2.5000)",
        L"1 " + ToolText(20091) + L" (10.0000)",
        L"2 " + ToolText(20198) + L" (X:1.5000, Z:-2.0000, R:0.2500, [7])",
    };
    EXPECT_EQ(FakeTree::ChildTexts(node), expected);
    // The expected picture is row * 30 + column. Turning tool 1 has colour 7, type 80000 and
    // variant 2, so 7 * 30 + 17 + 2 = 229; mill 3 with colour 5 gives 5 * 30 + 0 = 150.
    struct Cell {
        std::uint32_t data;
        int picture;
    } const cells[] = {{0x02000000, 7 * 30 + 17 + 0 + 2}, {0x01000000, 5 * 30 + 0}, {0x04000000, 120 * 30 + 0},
                       {0x04000000, 120 * 30 + 1},      {0x08000000, 121 * 30 + 0}, {0x10000000, 121 * 30 + 1},
                       {0x20000000, 121 * 30 + 2}};
    for (std::size_t i = 0; i < std::size(cells); ++i) {
        FakeTree::Node* child = FakeTree::Child(node, i);
        ASSERT_NE(child, nullptr) << i;
        EXPECT_EQ(child->data, cells[i].data) << i;
        EXPECT_EQ(child->picture, cells[i].picture) << i;
    }
    EXPECT_TRUE(tree.lockedWhileInserting);
    // Each lock taken during filling has been released again.
    EXPECT_EQ(tree.locks, 0);
}

TEST_F(ToolListTreeTest, ToolPicturesNeedARowAndColumnOfTheGrid) {
    // Cut colour 124 lies below the grid; an unknown type has no column: neither gets a picture.
    kernel.entries[0] = {Tool(1, 90017, true, L"", 119), Tool(2, 90001, true, L"", 124), Tool(3, 12345, true),
                         Tool(4, 80111, false, L"", 3, 0)};
    pane.FillTree(-1);
    ToolTreeItem node = pane.ListNode(0);
    // Milling types count their column from 90001, so 90017 is column 16 and the index is 119 * 30
    // + 16 = 3586.
    EXPECT_EQ(FakeTree::Child(node, 0)->picture, 119 * 30 + 16);
    EXPECT_EQ(FakeTree::Child(node, 1)->picture, -1);
    EXPECT_EQ(FakeTree::Child(node, 2)->picture, -1);
    // An unknown type has no name either, which leaves the number and the blank after it.
    EXPECT_EQ(FakeTree::Child(node, 2)->text, L"3 ");
    // The last column of a row: 17 + 12 = 29, so 3 * 30 + 29 = 119. One column more would already
    // be the next row's first picture.
    EXPECT_EQ(FakeTree::Child(node, 3)->picture, 3 * 30 + 17 + 12);
}

TEST_F(ToolListTreeTest, ShapeIsReadForTheEntrysOwnType) {
    kernel.entries[0] = {Tool(1, 90012, true), Tool(2, 80011, false, L"", 0, 1), Tool(3, 90003, true)};
    pane.FillTree(-1);
    // One shape read per entry, each with that entry's type. A type carried over from the entry
    // before would show up in this list.
    EXPECT_EQ(kernel.shapeTypes, (std::vector<long>{90012, 80011, 90003}));
    // Both user outlines were read into a buffer, which starts zeroed.
    EXPECT_EQ(kernel.outlineSeen, (std::vector<double>{0.0, 0.0}));
}

TEST_F(ToolListTreeTest, ListWithoutHoldersOrOffsetsShowsOnlyItsTools) {
    kernel.entries[0] = {Tool(5, 90001, true), Tool(6, 90002, true)};
    pane.FillTree(-1);
    // Empty groups leave no placeholder line behind.
    EXPECT_EQ(FakeTree::ChildTexts(pane.ListNode(0)),
              (std::vector<std::wstring>{L"5 " + ToolText(20010), L"6 " + ToolText(20011)}));
}

TEST_F(ToolListTreeTest, RefillingOneListKeepsTheOthersTheirOrderAndTheirState) {
    kernel.lists = 3;
    for (long i = 0; i < 3; ++i)
        kernel.entries[i] = {Tool(i + 1, 90001, true)};
    pane.FillTree(-1);
    // Kept to compare addresses later: refilling list 1 must leave the nodes of lists 0 and 2 in
    // place, not build equal ones.
    ToolTreeItem first = pane.ListNode(0), third = pane.ListNode(2);
    tree.SetExpanded(first, true);
    tree.SetExpanded(pane.ListNode(1), true);

    kernel.entries[1].push_back(Tool(9, 90002, true));
    pane.FillTree(1);
    // The refilled node has to go back between its neighbours and not to the end of the tree.
    EXPECT_EQ(tree.RootTexts(), (std::vector<std::wstring>{L"TUD 1", L"TUD 2", L"TUD 3"}));
    EXPECT_EQ(pane.ListNode(0), first);
    EXPECT_EQ(pane.ListNode(2), third);
    EXPECT_TRUE(tree.IsExpanded(first));
    // The expanded state of list 1 has to be carried over its refill, while list 2, never
    // expanded, stays closed.
    EXPECT_TRUE(tree.IsExpanded(pane.ListNode(1)));
    EXPECT_FALSE(tree.IsExpanded(third));
    EXPECT_EQ(FakeTree::ChildTexts(pane.ListNode(1)).size(), 2u);

    // The first list refilled alone goes back to the top.
    pane.FillTree(0);
    EXPECT_EQ(tree.RootTexts(), (std::vector<std::wstring>{L"TUD 1", L"TUD 2", L"TUD 3"}));
}

TEST_F(ToolListTreeTest, AListTheKernelNoLongerHasLosesItsNode) {
    kernel.lists = 2;
    pane.FillTree(-1);
    ASSERT_NE(pane.ListNode(1), nullptr);
    kernel.lists = 1;
    // Refilling a list that the kernel no longer has removes its node, and ListNode then gives
    // null.
    pane.FillTree(1);
    EXPECT_EQ(pane.ListNode(1), nullptr);
    EXPECT_EQ(tree.RootTexts(), std::vector<std::wstring>{L"TUD 1"});
    pane.FillTree(40); // outside the slots: nothing happens
    EXPECT_EQ(tree.RootTexts(), std::vector<std::wstring>{L"TUD 1"});
}

TEST_F(ToolListTreeTest, FirstVisibleEntryStaysFirstVisibleOrItsListNodeTakesItsPlace) {
    kernel.lists = 2;
    kernel.entries[1] = {Tool(3, 90001, true), Tool(8, 90001, true)};
    kernel.holders[1] = {{3, 100001, L""}};
    pane.FillTree(-1);
    tree.ScrollToTop(FakeTree::Child(pane.ListNode(1), 1)); // tool 8

    // The new tool 5 lands between 3 and 8, so tool 8 moves from child 1 to child 2. Restoring by
    // position would put tool 5 on top.
    kernel.entries[1].push_back(Tool(5, 90003, true));
    pane.FillTree(-1);
    ASSERT_NE(tree.top, nullptr);
    EXPECT_EQ(tree.top->text, L"8 " + ToolText(20010));

    // The holder numbered as a tool is told apart by its kind.
    tree.ScrollToTop(FakeTree::Child(pane.ListNode(1), 3));
    // Child 3 is holder 3, which shares its number with tool 3. Only the kind in the node's data
    // separates them.
    ASSERT_EQ(tree.top->data, 0x04000000u);
    pane.FillTree(1);
    EXPECT_EQ(tree.top->data, 0x04000000u);
    EXPECT_EQ(EntryNumberOfText(tree.top->text), 3);

    tree.ScrollToTop(FakeTree::Child(pane.ListNode(1), 2)); // tool 8
    // Removes tool 8, the entry at the top of the view. With no match left, the list's own node
    // becomes the first visible one.
    kernel.entries[1].erase(kernel.entries[1].begin() + 1);
    pane.FillTree(1);
    EXPECT_EQ(tree.top, pane.ListNode(1));
}

TEST_F(ToolListTreeTest, NamedToolsDoNotAppear) {
    kernel.entries[0] = {Tool(-2, 90001, true, L"T$A"), Tool(-2, 80000, false, L"T$B")};
    pane.FillTree(-1);
    EXPECT_TRUE(FakeTree::ChildTexts(pane.ListNode(0)).empty());
}

// Follows one edit from start to end: OpenItemDialog remembers the node, the kernel's current
// entry supplies the new content, and OnEntryChanged rewrites just that node and forgets it.
TEST_F(ToolListTreeTest, OpeningAnEntryAsksForItsDialogAndTheNotificationRewritesIt) {
    kernel.lists = 2;
    kernel.entries[1] = {Tool(12, 90001, true, L"old"), Offset(u'D', 4, 1.0)};
    kernel.holders[1] = {{7, 100001, L""}};
    pane.FillTree(-1);
    ToolTreeItem node = pane.ListNode(1);
    int window = 0;

    struct Case {
        // Child 0 is the tool, child 1 the holder and child 2 the D entry, the order in which
        // FillTree lists the groups.
        std::size_t child;
        ToolDialogKind kind;
        long number;
    } const cases[] = {{0, ToolDialogKind::kMill, 12}, {1, ToolDialogKind::kHolder, 7}, {2, ToolDialogKind::kOffsetD, 4}};
    for (const Case& c : cases) {
        opened.clear();
        pane.OpenItemDialog(FakeTree::Child(node, c.child), &window);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].kind, c.kind);
        EXPECT_EQ(opened[0].list, 1);
        EXPECT_EQ(opened[0].number, c.number);
        EXPECT_EQ(opened[0].mode, 0);
        EXPECT_FALSE(opened[0].create);
        EXPECT_EQ(opened[0].parent, &window);
        EXPECT_EQ(opened[0].notify, &window);
        EXPECT_EQ(pane.EditedItem(), FakeTree::Child(node, c.child));
    }

    // The tool dialog leaves the kernel on the changed tool.
    pane.OpenItemDialog(FakeTree::Child(node, 0), &window);
    kernel.entries[1][0].comment = L"new";
    kernel.entries[1][0].colour = 2;
    // The notification carries only a kind, so the entry to display is taken from the kernel's
    // current position.
    kernel.current = &kernel.entries[1][0];
    pane.OnEntryChanged(0x01000000);
    EXPECT_EQ(FakeTree::Child(node, 0)->text, L"12 " + ToolText(20010) + L" (new)");
    // The picture is renewed with the text: colour 2 gives 2 * 30 + 0 = 60.
    EXPECT_EQ(FakeTree::Child(node, 0)->picture, 2 * 30 + 0);
    EXPECT_EQ(pane.EditedItem(), nullptr);
    // Without an edited item a notification changes nothing.
    kernel.entries[1][0].comment = L"later";
    pane.OnEntryChanged(0x01000000);
    EXPECT_EQ(FakeTree::Child(node, 0)->text, L"12 " + ToolText(20010) + L" (new)");

    // An attachment notification only ends the edit.
    pane.OpenItemDialog(FakeTree::Child(node, 2), &window);
    pane.OnEntryChanged(0x40000000);
    EXPECT_EQ(pane.EditedItem(), nullptr);
    EXPECT_EQ(FakeTree::Child(node, 2)->text, L"4 " + ToolText(20090) + L" (1.0000)");
}

TEST_F(ToolListTreeTest, AListNodeOpensNothing) {
    pane.FillTree(-1);
    // Neither the child slot of an empty list nor the list node itself leads to a dialog or starts
    // an edit.
    pane.OpenItemDialog(FakeTree::Child(pane.ListNode(0), 0), nullptr);
    pane.OpenItemDialog(pane.ListNode(0), nullptr);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(pane.EditedItem(), nullptr);
}

TEST_F(ToolListTreeTest, RefillForgetsAnEditedItemThatWentAway) {
    kernel.entries[0] = {Tool(1, 90001, true)};
    pane.FillTree(-1);
    // Starts an edit whose node the refill below deletes. The remembered pointer has to be dropped
    // with it, or the later notification would write to a node that is gone.
    pane.OpenItemDialog(FakeTree::Child(pane.ListNode(0), 0), nullptr);
    pane.FillTree(0);
    EXPECT_EQ(pane.EditedItem(), nullptr);
    kernel.current = &kernel.entries[0][0];
    pane.OnEntryChanged(0x01000000); // must not touch the deleted item
}

TEST_F(ToolListTreeTest, CommandRulesFollowTheJobWordsTheBatchAndTheMachine) {
    // In both words a bit in the upper half, such as 0x10000 or 0x80000000, disables the commands,
    // while 0xFFFF in the lower half doesn't. A running batch disables them too. A mountAllowed of
    // 0 affects mounting, 33131, alone.
    struct Case {
        std::uint32_t running, mode;
        bool batch;
        int mountAllowed;
        bool mount, others;
    } const cases[] = {
        {0, 0, false, 1, true, true},         {0, 0, false, 0, false, true},
        {0x10000, 0, false, 1, false, false}, {0xFFFF, 0, false, 1, true, true},
        {0, 0x80000000, false, 1, false, false}, {0, 0xFFFF, false, 1, true, true},
        {0, 0, true, 1, false, false},
    };
    for (const Case& c : cases) {
        host.running = c.running;
        host.mode = c.mode;
        host.batch = c.batch;
        pane.SetMountAllowed(c.mountAllowed);
        EXPECT_EQ(pane.CommandEnabled(33131), c.mount) << std::hex << c.running << " " << c.mode;
        EXPECT_EQ(pane.CommandEnabled(32827), c.others) << std::hex << c.running << " " << c.mode;
        EXPECT_EQ(pane.CommandEnabled(33222), c.others) << std::hex << c.running << " " << c.mode;
    }
}

TEST_F(ToolListTreeTest, MountSendsTheSelectedToolToTheMainWindow) {
    kernel.lists = 2;
    kernel.entries[1] = {Tool(6, 80000, false), Offset(u'H', 2, 1)};
    kernel.holders[1] = {{1, 100001, L""}};
    pane.FillTree(-1);
    ToolTreeItem node = pane.ListNode(1);
    tree.selected = FakeTree::Child(node, 0);
    pane.RunCommand(33131, nullptr);
    ASSERT_EQ(host.sent.size(), 1u);
    // The message carries the list index and the tool number: list 1, tool 6.
    EXPECT_EQ(host.sent[0], std::make_tuple(11043u, std::uintptr_t{1}, std::intptr_t{6}));

    // Child 1 is holder 1 and child 2 is H 2.
    for (std::size_t other : {1u, 2u}) {
        tree.selected = FakeTree::Child(node, other);
        pane.RunCommand(33131, nullptr);
    }
    tree.selected = static_cast<FakeTree::Node*>(node);
    pane.RunCommand(33131, nullptr);
    EXPECT_EQ(host.sent.size(), 1u) << "holders, offsets and list nodes are not mounted";

    // While bit 0 of the running-job word is set the commands do nothing.
    host.running = 1;
    tree.selected = FakeTree::Child(node, 0);
    pane.RunCommand(33131, nullptr);
    pane.RunCommand(32827, nullptr);
    pane.RunCommand(33222, nullptr);
    EXPECT_EQ(host.sent.size(), 1u);
    EXPECT_TRUE(host.posted.empty());
    EXPECT_TRUE(opened.empty());

    host.running = 0;
    // This command is passed on to the main window by posting, whereas 33222 is handled in the
    // pane and opens the dialog of the selected entry, still tool 6.
    pane.RunCommand(32827, nullptr);
    EXPECT_EQ(host.posted, std::vector<int>{32827});
    pane.RunCommand(33222, nullptr);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].kind, ToolDialogKind::kTurn);
    EXPECT_EQ(opened[0].number, 6);
}

// Mounting is offered for both tool kinds. Holders and offsets get a menu without it, and empty
// space or a list node gets none.
TEST_F(ToolListTreeTest, ContextMenuOffersMountingOnlyForTools) {
    kernel.entries[0] = {Tool(1, 90001, true), Tool(2, 80000, false), Offset(u'P', 1, 0)};
    kernel.holders[0] = {{0, 100001, L""}};
    pane.FillTree(-1);
    ToolTreeItem node = pane.ListNode(0);
    EXPECT_EQ(pane.ContextMenuFor(nullptr), ToolPaneMenu::kNone);
    EXPECT_EQ(pane.ContextMenuFor(node), ToolPaneMenu::kNone);
    EXPECT_EQ(pane.ContextMenuFor(FakeTree::Child(node, 0)), ToolPaneMenu::kEntry);
    EXPECT_EQ(pane.ContextMenuFor(FakeTree::Child(node, 1)), ToolPaneMenu::kEntry);
    EXPECT_EQ(pane.ContextMenuFor(FakeTree::Child(node, 2)), ToolPaneMenu::kEntryNoMount);
    EXPECT_EQ(pane.ContextMenuFor(FakeTree::Child(node, 3)), ToolPaneMenu::kEntryNoMount);
}

TEST(ToolListTexts, NumbersAndEntryNumbers) {
    EXPECT_EQ(ToolLengthText(2.5, 4), L"2.5000");
    // Rounds to zero at four decimals and loses its minus sign. The next value, -0.00005, is
    // rounded away from zero to -0.0001 and keeps it.
    EXPECT_EQ(ToolLengthText(-0.00004, 4), L"0.0000");
    EXPECT_EQ(ToolLengthText(-0.00005, 4), L"-0.0001");
    EXPECT_EQ(ToolLengthText(-1.25, 2), L"-1.25");
    EXPECT_EQ(EntryNumberOfText(L"12 Flat end mill (a b)"), 12);
    EXPECT_EQ(EntryNumberOfText(L"-2 x"), -2);
    // Text without a leading number gives 0, which is also the number of a holder, so 0 can't be
    // taken as a sign of failure.
    EXPECT_EQ(EntryNumberOfText(L"text"), 0);
    // List indices start at 0 while the names count from 1.
    EXPECT_EQ(ToolListName(11), L"TUD 12");
    // The grid has rows 0 to 123 and columns 0 to 29, so the highest index is 3719. Values outside
    // give -1, since column 30 would otherwise run into the next row's first picture.
    EXPECT_EQ(ToolPictureIndex(123, 29), 123 * 30 + 29);
    EXPECT_EQ(ToolPictureIndex(124, 0), -1);
    EXPECT_EQ(ToolPictureIndex(0, 30), -1);
    EXPECT_EQ(ToolPictureIndex(-1, 0), -1);
}

} // namespace
