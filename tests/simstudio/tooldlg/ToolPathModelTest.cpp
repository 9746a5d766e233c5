// The tool-path pane's tree over a faked kernel: what it lists per tool data set and list mode, what
// a click on a check box tells the kernel, and how the view's hide lists set the checks.

#include "ToolPathFakes.h"

#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

#include <gtest/gtest.h>

namespace {

using namespace toolpathfake;
using namespace tool_path;
using Ints = std::vector<std::int32_t>;

// Expected texts come from the string table by id, so the tests hold whatever wording the table
// has.
std::wstring Str(std::uint32_t id) {
    return platform::WideFromUtf8(simstudiores::LoadString(id));
}

std::vector<std::wstring> Texts(const ToolPathItem& item) {
    std::vector<std::wstring> texts;
    for (const ToolPathItem& child : item.children)
        texts.push_back(child.text);
    return texts;
}

// Covers the direct children only, in list order, so a whole group can be compared with one
// literal.
std::vector<bool> Checks(const ToolPathItem& item) {
    std::vector<bool> checks;
    for (const ToolPathItem& child : item.children)
        checks.push_back(child.checked);
    return checks;
}

class ToolPathModelTest : public ::testing::Test {
protected:
    // Runs after the model has been constructed over the still empty kernel, so a test sees this
    // data only once it calls FillTree. Set 0 mixes entries that must be listed with two that must
    // be left out.
    void SetUp() override {
        kernel.sets = {{{u'T', 1, 90001, u""},
                        {u'T', 3, 90002, u"rough"},
                        {u'T', -2, 90001, u""}, // named, not numbered
                        {u'D', 3, 0, u""}},
                       {{u'T', 7, 90010, u""}}};
        kernel.coords = {{0, Str(kCoordNameText)}, {2, L"G54"}, {3, L"G55"}};
    }
    // Goes through at(), so a missing root throws and fails the test rather than reading past the
    // vector. The tests fetch items anew after each click or refill instead of holding references.
    const ToolPathItem& Root(int i = 0) { return model.Roots().at(static_cast<std::size_t>(i)); }
    const ToolPathItem& Group(int g, int root = 0) {
        return Root(root).children.at(static_cast<std::size_t>(g));
    }

    // Declared before the model, which is constructed over the kernel and the host and destroyed
    // before them.
    FakeToolPathKernel kernel;
    FakeToolPathHost host;
    CToolPathModel model{kernel, host};
};

// The coordinates from SetUp are still there: roots come from tool data sets alone.
TEST_F(ToolPathModelTest, NoToolDataGivesAnEmptyTree) {
    kernel.sets.clear();
    model.FillTree(-1);
    EXPECT_TRUE(model.Roots().empty());
}

TEST_F(ToolPathModelTest, EachSetListsItsNumberedToolsCoordinatesAndCategories) {
    model.FillTree(-1);
    ASSERT_EQ(model.Roots().size(), 2u);
    // The text counts from one and the data from zero, so set index 1 reads "TUD 2" and carries 1.
    EXPECT_EQ(Root(0).text, L"TUD 1");
    EXPECT_EQ(Root(1).text, L"TUD 2");
    EXPECT_EQ(Root(1).data, 1);
    ASSERT_EQ(Root(0).children.size(), static_cast<std::size_t>(kGroupCount));
    for (int g = 0; g < kGroupCount; ++g) {
        EXPECT_EQ(Group(g).text, Str(kGroupText[g])) << g;
        EXPECT_EQ(Group(g).data, kGroupCategory[g]) << g;
    }
    // The named tool and the D entry are not listed; the comment follows in brackets.
    EXPECT_EQ(Texts(Group(kTools)),
              (std::vector<std::wstring>{Str(kNoToolText), L"1 K90001", L"3 K90002 (rough)"}));
    EXPECT_EQ(Texts(Group(kTools, 1)), (std::vector<std::wstring>{Str(kNoToolText), L"7 K90010"}));
    EXPECT_EQ(kernel.lastFlags, 0x800000u | 0x200000Fu);
    // Coordinate 0 is named kCoordNameText by the kernel but listed as kCoordShownText.
    EXPECT_EQ(Texts(Group(kCoords)), (std::vector<std::wstring>{Str(kCoordShownText), L"G54", L"G55"}));
    EXPECT_EQ(Texts(Group(kPlanes)), (std::vector<std::wstring>{Str(33071), Str(20693), Str(33073)}));
    EXPECT_EQ(Texts(Group(kMotion)),
              (std::vector<std::wstring>{Str(20676), Str(20689), Str(20679), Str(20692)}));
    EXPECT_EQ(Texts(Group(kPathKind)), (std::vector<std::wstring>{Str(20678), Str(20681)}));
    EXPECT_EQ(Texts(Group(kDisplay)),
              (std::vector<std::wstring>{Str(20680), Str(20682), Str(20683), Str(20698)}));
    // What the items stand for.
    EXPECT_EQ(CToolPathModel::ToolItemNumber(L"3 K90002 (rough)"), 3);
    // A text without a leading number yields 0, the same value the "no tool" item has in the hide
    // lists.
    EXPECT_EQ(CToolPathModel::ToolItemNumber(L"Tool"), 0);
    // The lookup has to turn the shown text back into index 0, since the kernel knows that
    // coordinate by its other name. G55 is found by its own name.
    EXPECT_EQ(model.CoordItemIndex(Str(kCoordShownText)), 0);
    EXPECT_EQ(model.CoordItemIndex(L"G55"), 3);
}

TEST_F(ToolPathModelTest, ExpansionFirstFillOpensTheFirstRootThenRefillsKeepTheUsersChoice) {
    model.FillTree(-1);
    EXPECT_TRUE(Root(0).expanded);
    EXPECT_FALSE(Root(1).expanded);
    for (const ToolPathItem& group : Root(0).children)
        EXPECT_FALSE(group.expanded);
    // A path names the root, then the group, then the item, and a shorter path addresses the root
    // or group itself.
    model.SetExpanded({0}, false);
    model.SetExpanded({1}, true);
    model.SetExpanded({1, kCoords}, true);
    model.FillTree(-1);
    EXPECT_FALSE(Root(0).expanded);
    EXPECT_TRUE(Root(1).expanded);
    // The groups take the record of the last root: both roots' coordinate groups are open.
    EXPECT_TRUE(Group(kCoords, 0).expanded);
    EXPECT_TRUE(Group(kCoords, 1).expanded);
    EXPECT_FALSE(Group(kTools, 1).expanded);
    // One set alone is rebuilt in its place.
    kernel.sets[0].push_back({u'T', 9, 90001, u""});
    model.FillTree(0);
    ASSERT_EQ(model.Roots().size(), 2u);
    EXPECT_EQ(Root(0).data, 0);
    EXPECT_EQ(Group(kTools).children.size(), 4u);
    EXPECT_EQ(Root(1).data, 1);
}

TEST_F(ToolPathModelTest, UsedOnlyModeListsWhatTheRunUsedOrTheInitialCoordinate) {
    model.FillTree(-1);
    // Before a run: only the "no tool" item, and the initial coordinate, which joins the run's set.
    kernel.initialCoord = 3;
    // Switching the mode refills the tree by itself, as no FillTree call follows here.
    model.ToggleListMode();
    EXPECT_EQ(model.ListMode(), kListUsed);
    EXPECT_EQ(Texts(Group(kTools)), (std::vector<std::wstring>{Str(kNoToolText)}));
    EXPECT_EQ(Texts(Group(kCoords)), (std::vector<std::wstring>{L"G55"}));
    EXPECT_EQ(kernel.run[2], (std::set<long>{3}));

    // The run's coordinate set now has an entry, so the initial coordinate 3 is neither listed nor
    // written. Tool 3 drops out because the run's tool set holds only 1.
    kernel.run[1] = {1};
    kernel.run[2] = {2};
    kernel.runWrites.clear();
    model.FillTree(-1);
    EXPECT_EQ(Texts(Group(kTools)), (std::vector<std::wstring>{Str(kNoToolText), L"1 K90001"}));
    EXPECT_EQ(Texts(Group(kCoords)), (std::vector<std::wstring>{L"G54"}));
    EXPECT_TRUE(kernel.runWrites.empty());

    model.ToggleListMode();
    EXPECT_EQ(model.ListMode(), kListAll);
    EXPECT_EQ(Group(kTools).children.size(), 3u);

    // No coordinate selected yet: nothing to list, and the run's set stays as it was.
    kernel.run.clear();
    kernel.runWrites.clear();
    kernel.initialCoord = -1;
    model.ToggleListMode();
    EXPECT_TRUE(Group(kCoords).children.empty());
    EXPECT_TRUE(kernel.runWrites.empty());
}

TEST_F(ToolPathModelTest, UncheckingAToolHidesItAndCheckingTheLastShowsEverything) {
    model.FillTree(-1);
    // Item 0 is "no tool" and item 1 is tool 1, so tool 3 sits at index 2. Unchecking it also
    // clears the group and the root above it.
    model.ClickCheck({0, kTools, 2}); // tool 3
    EXPECT_FALSE(Group(kTools).checked);
    EXPECT_FALSE(Root(0).checked);
    ASSERT_EQ(kernel.postures.size(), 1u);
    EXPECT_EQ(kernel.postures.back(), (PostureCall{0, {3}, 1}));
    model.ClickCheck({0, kCoords, 1}); // G54
    // The kernel gets the coordinate's index 2, not its position 1 in the list.
    EXPECT_EQ(kernel.postures.back(), (PostureCall{0, {2}, 2}));
    // The coordinate group alone is not all visible, so the tools group's recheck keeps the filter.
    model.ClickCheck({0, kTools, 2});
    EXPECT_TRUE(Group(kTools).checked);
    // Nothing is hidden in this group any more, so its list is empty, but mode stays 0 because G54
    // is still hidden elsewhere in the root.
    EXPECT_EQ(kernel.postures.back(), (PostureCall{0, {}, 1}));
    model.ClickCheck({0, kCoords, 1});
    EXPECT_TRUE(Root(0).checked);
    // Mode 1 is sent once the click leaves the whole root checked. The type is still that of the
    // clicked group.
    EXPECT_EQ(kernel.postures.back(), (PostureCall{1, {}, 2}));
    EXPECT_EQ(host.redraws, 4);
    EXPECT_TRUE(host.sent.empty());
}

// Planes and motion each number their items from 0, while path kind goes on with 4 and 5 and
// display with 6 to 9. Hence leaf 1 of path kind is sent as 5 and leaf 3 of display as 9. The type
// is a separate bit for each group.
TEST_F(ToolPathModelTest, CategoryItemsGoToTheKernelByBitNumber) {
    model.FillTree(-1);
    const struct {
        int group, leaf;
        Ints values;
        long type;
    } cases[] = {{kPlanes, 2, {2}, 4}, {kMotion, 1, {1}, 8}, {kPathKind, 1, {5}, 16}, {kDisplay, 3, {9}, 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        kernel.postures.clear();
        model.ClickCheck({0, c.group, c.leaf});
        ASSERT_EQ(kernel.postures.size(), 1u);
        EXPECT_EQ(kernel.postures[0], (PostureCall{0, c.values, c.type}));
        // The second click restores the item, so each case begins with the whole tree checked.
        model.ClickCheck({0, c.group, c.leaf});
    }
    EXPECT_TRUE(host.sent.empty());
}

TEST_F(ToolPathModelTest, TheRapidItemTellsTheMainWindowItsState) {
    model.FillTree(-1);
    model.ClickCheck({0, kMotion, 0});
    EXPECT_EQ(kernel.postures.back(), (PostureCall{0, {0}, 8}));
    // The last parameter is the item's new state: 0 after unchecking, 1 after checking.
    EXPECT_EQ(host.sent, (std::vector<Sent>{{kMsgCategoryShown, 2, 0}}));
    model.ClickCheck({0, kMotion, 0});
    EXPECT_EQ(host.sent.back(), (Sent{kMsgCategoryShown, 2, 1}));
    EXPECT_EQ(kernel.postures.back(), (PostureCall{1, {}, 8}));
}

TEST_F(ToolPathModelTest, AGroupClickSetsItsItemsAndTellsTheKernel) {
    model.FillTree(-1);
    model.ClickCheck({0, kMotion});
    EXPECT_EQ(Checks(Group(kMotion)), (std::vector<bool>(4, false)));
    EXPECT_FALSE(Root(0).checked);
    // A group click makes two calls: first the group's own list, then an empty list under type 127
    // that carries the mode for the tree as a whole.
    ASSERT_EQ(kernel.postures.size(), 2u);
    EXPECT_EQ(kernel.postures[0], (PostureCall{0, {0, 1, 2, 3}, 8}));
    EXPECT_EQ(kernel.postures[1], (PostureCall{0, {}, 127}));
    // Clicking the group of four sends the same message four times, not once.
    EXPECT_EQ(host.sent, (std::vector<Sent>(4, Sent{kMsgCategoryShown, 2, 0})));

    kernel.postures.clear();
    model.ClickCheck({0, kTools});
    // The list holds tool numbers, with 0 for the "no tool" item.
    EXPECT_EQ(kernel.postures[0], (PostureCall{0, {0, 1, 3}, 1}));
    kernel.postures.clear();
    model.ClickCheck({0, kMotion});
    // Tools still hidden: the filter stays on with an empty motion list.
    EXPECT_EQ(kernel.postures, (std::vector<PostureCall>{{0, {}, 8}, {0, {}, 127}}));
    kernel.postures.clear();
    model.ClickCheck({0, kTools});
    EXPECT_TRUE(Root(0).checked);
    // With tools back, nothing in the root is hidden, so both calls switch to mode 1.
    EXPECT_EQ(kernel.postures, (std::vector<PostureCall>{{1, {}, 1}, {1, {}, 127}}));
}

TEST_F(ToolPathModelTest, ARootClickHidesOrShowsEverything) {
    model.FillTree(-1);
    model.ClickCheck({0});
    for (const ToolPathItem& group : Root(0).children) {
        EXPECT_FALSE(group.checked);
        for (const ToolPathItem& item : group.children)
            EXPECT_FALSE(item.checked) << item.text;
    }
    // Hiding a root sends one call per group, in group order, each with that group's complete
    // list. The coordinates go as indices 0, 2 and 3, not as positions.
    EXPECT_EQ(kernel.postures, (std::vector<PostureCall>{{0, {0, 1, 3}, 1},
                                                         {0, {0, 2, 3}, 2},
                                                         {0, {0, 1, 2}, 4},
                                                         {0, {0, 1, 2, 3}, 8},
                                                         {0, {4, 5}, 16},
                                                         {0, {6, 7, 8, 9}, 32}}));
    // The root's own message, then the rapid item's.
    EXPECT_EQ(host.sent, (std::vector<Sent>{{kMsgCategoryShown, 2, 0}}));
    kernel.postures.clear();
    model.ClickCheck({0});
    // Showing everything needs no lists, so a single call replaces the six.
    EXPECT_EQ(kernel.postures, (std::vector<PostureCall>{{1, {}, 127}}));
    EXPECT_TRUE(Group(kDisplay).children.back().checked);
    // The other root is left alone.
    EXPECT_TRUE(Root(1).checked);
}

TEST_F(ToolPathModelTest, TheViewsHideListsSetTheChecksAndTheCaption) {
    model.FillTree(-1);
    // One hide list per group, in group order. Tools and coordinates hold numbers, but the
    // category lists hold masks, unlike the bit numbers a click sends. Motion 2 and 8 are 1 << 1
    // and 1 << 3, hiding items 1 and 3, and path kind 32 is 1 << 5, hiding its second item.
    kernel.lists = {Ints{3}, Ints{2}, Ints{}, Ints{2, 8}, Ints{32}, Ints{}};
    model.SyncPostureChecks(2);
    EXPECT_EQ(model.CurrentView(), 2);
    // Views are numbered from zero and shown from one, so view 2 reads "View: 3".
    EXPECT_EQ(model.Caption(), Str(210) + L"  View: 3");
    for (int root = 0; root < 2; ++root) {
        SCOPED_TRACE(root);
        EXPECT_FALSE(Root(root).checked);
        // The second set has only tool 7, which is not in the list, yet its tools group is
        // unchecked too: a list with entries clears the group in both roots.
        EXPECT_FALSE(Group(kTools, root).checked);
        EXPECT_EQ(Checks(Group(kCoords, root)), (std::vector<bool>{true, false, true}));
        EXPECT_TRUE(Group(kPlanes, root).checked);
        EXPECT_EQ(Checks(Group(kMotion, root)), (std::vector<bool>{true, false, true, false}));
        EXPECT_FALSE(Group(kMotion, root).checked);
        EXPECT_EQ(Checks(Group(kPathKind, root)), (std::vector<bool>{true, false}));
        EXPECT_TRUE(Group(kDisplay, root).checked);
    }
    EXPECT_EQ(Checks(Group(kTools)), (std::vector<bool>{true, true, false}));
    // Another view with nothing hidden: all checked, remembered for a refresh with -1.
    kernel.lists = {};
    model.SyncPostureChecks(0);
    EXPECT_TRUE(Root(0).checked);
    EXPECT_TRUE(Group(kMotion).children[1].checked);
    // -1 stands for the view last synchronised, here 0, so the caption keeps "View: 1".
    model.ApplyPostureToChecks(-1);
    EXPECT_EQ(model.Caption(), Str(210) + L"  View: 1");
}

// The cases vary one bit at a time: flag 0x40 is needed, flag 0x20 alone is not enough, and kind
// 0x20 disables the tree where kind 0x10 does not.
TEST_F(ToolPathModelTest, TheTreeIsEnabledByTheViewsFlagsAndKind) {
    model.FillTree(-1);
    const struct {
        long flags, kind;
        bool enabled;
    } cases[] = {{0x60, 0, true}, {0x40, 0, true}, {0x20, 0, false}, {0x60, 0x20, false}, {0x60, 0x10, true}};
    for (const auto& c : cases) {
        kernel.showFlags = c.flags;
        kernel.viewKind = c.kind;
        model.SyncPostureChecks(0);
        EXPECT_EQ(model.TreeEnabled(), c.enabled) << c.flags << " " << c.kind;
    }
    // The rapid item follows the view's flag 0x20 even where the lists do not say so.
    kernel.showFlags = 0x40;
    kernel.viewKind = 0;
    kernel.lists = {};
    model.SyncPostureChecks(0);
    EXPECT_TRUE(Group(kMotion).children[0].checked);
    // List 3 belongs to the motion group, and 1 is the mask 1 << 0, its first item. The root loses
    // its check along with it.
    kernel.lists[3] = {1};
    model.SyncPostureChecks(0);
    EXPECT_FALSE(Group(kMotion).children[0].checked);
    EXPECT_FALSE(Root(0).checked);
    // Without an active view the tree is disabled.
    kernel.postureResult = -1;
    kernel.showFlags = 0x60;
    model.SyncPostureChecks(0);
    EXPECT_FALSE(model.TreeEnabled());
}

} // namespace
