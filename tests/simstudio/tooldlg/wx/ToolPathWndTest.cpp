// The tool-path pane's window over a faked kernel: its tree mirrors the model, a click on a check
// box reaches the kernel and the tree shows the new checks, and the tool-bar button switches the
// list mode.
#include "simstudio/support/ToolkitSession.h"
#include "simstudio/tooldlg/ToolPathFakes.h"

#include "simstudio/tooldlg/wx/ToolPathWnd.h"

#include <wx/frame.h>
#include <wx/toolbar.h>

namespace {

using namespace toolpathfake;
using namespace tool_path;

// The program's one toolkit session is set up by the catalogue's test file beside this one.

class ToolPathWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
        // The kernel is filled before the pane is created, since the tests read the tree without
        // filling it themselves. Tool 3 is the second entry here but child 2 of the tools group,
        // as another item stands ahead of the tools.
        kernel.sets = {{{u'T', 1, 90001, u""}, {u'T', 3, 90002, u"rough"}}};
        kernel.coords = {{2, L"G54"}};
        frame = new wxFrame(nullptr, wxID_ANY, "owner", wxDefaultPosition, wxSize(400, 600));
        // The pane becomes a child of the frame and is deleted with it, so TearDown destroys only
        // the frame.
        pane = new CToolPathWnd(kernel, host);
        ASSERT_TRUE(pane->Create(frame, "Tool path"));
        frame->Show();
    }
    void TearDown() override {
        if (!frame) return;
        frame->Destroy();
        simtest::ToolkitSession::Settle();
    }
    // The state is the number of the check image, which is what the tests compare with the kImage
    // constants.
    int State(const ToolPathRef& ref) { return pane->Tree()->GetItemState(pane->ItemOf(ref)); }

    FakeToolPathKernel kernel;
    FakeToolPathHost host;
    wxFrame* frame = nullptr;
    CToolPathWnd* pane = nullptr;
};

TEST_F(ToolPathWndTest, TheTreeHoldsTheModelsItemsWithTheFirstRootOpen) {
    wxTreeCtrl* tree = pane->Tree();
    const wxTreeItemId root = pane->ItemOf({0});
    ASSERT_TRUE(root.IsOk());
    EXPECT_EQ(tree->GetItemText(root), "TUD 1");
    EXPECT_TRUE(tree->IsExpanded(root));
    // The false counts direct children only, so the items inside the groups do not add to the
    // number.
    EXPECT_EQ(tree->GetChildrenCount(root, false), static_cast<std::size_t>(kGroupCount));
    EXPECT_EQ(tree->GetItemText(pane->ItemOf({0, kTools, 2})), "3 K90002 (rough)");
    EXPECT_EQ(tree->GetItemText(pane->ItemOf({0, kCoords, 0})), "");
    EXPECT_EQ(tree->GetItemText(pane->ItemOf({0, kCoords, 1})), "G54");
    EXPECT_FALSE(pane->ItemOf({1}).IsOk());
    EXPECT_EQ(State({0, kTools, 2}), CToolPathWnd::kImageChecked);
}

TEST_F(ToolPathWndTest, ACheckBoxClickReachesTheKernelAndTheTreeShowsIt) {
    pane->OnCheckBoxClick(pane->ItemOf({0, kTools, 2}));
    // The kernel is told the tool's number 3, not its position 2 in the tree.
    EXPECT_EQ(kernel.postures.back(), (PostureCall{0, {3}, 1}));
    EXPECT_EQ(State({0, kTools, 2}), CToolPathWnd::kImageUnchecked);
    // Unchecking one tool also unchecks its group and the root above it, while the neighbouring
    // group of coordinates keeps its check.
    EXPECT_EQ(State({0, kTools}), CToolPathWnd::kImageUnchecked);
    EXPECT_EQ(State({0}), CToolPathWnd::kImageUnchecked);
    EXPECT_EQ(State({0, kCoords}), CToolPathWnd::kImageChecked);
    EXPECT_EQ(pane->Tree()->GetSelection(), pane->ItemOf({0, kTools, 2}));
    EXPECT_EQ(host.redraws, 1);
}

TEST_F(ToolPathWndTest, CollapsingARootSurvivesARefill) {
    pane->Tree()->Collapse(pane->ItemOf({0}));
    pane->Tree()->Expand(pane->ItemOf({0, kMotion}));
    // Items are looked up again after the refill, because ids taken before it may belong to
    // deleted items.
    pane->FillTree(-1);
    EXPECT_FALSE(pane->Tree()->IsExpanded(pane->ItemOf({0})));
    // Read from the model, as the group lies inside a collapsed root.
    EXPECT_TRUE(pane->Model().Roots()[0].children[kMotion].expanded);
}

TEST_F(ToolPathWndTest, TheViewsPostureSetsChecksEnablingAndCaption) {
    // Tool 1 is the one listed, so its check goes and tool 3, at index 2, keeps its own.
    kernel.lists[0] = {1};
    kernel.viewKind = 0x20;
    pane->SyncPostureChecks(1);
    EXPECT_EQ(State({0, kTools, 1}), CToolPathWnd::kImageUnchecked);
    EXPECT_EQ(State({0, kTools, 2}), CToolPathWnd::kImageChecked);
    EXPECT_FALSE(pane->Tree()->IsEnabled());
    // The caption counts views from one: index 1 shows as 2.
    EXPECT_TRUE(pane->CaptionText().EndsWith("  View: 2"));
    kernel.viewKind = 0;
    pane->SyncPostureChecks(-1);
    EXPECT_TRUE(pane->Tree()->IsEnabled());
}

TEST_F(ToolPathWndTest, TheToolBarButtonSwitchesToTheUsedOnlyList) {
    // Only tool 3 is named as used. Tool 1 drops out, so tool 3 moves up from child 2 to child 1
    // behind the leading item.
    kernel.run[1] = {3};
    kernel.run[2] = {2};
    wxCommandEvent click(wxEVT_TOOL, CToolPathWnd::kCmdListMode);
    click.SetEventObject(pane->ToolBar());
    pane->ToolBar()->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(pane->Model().ListMode(), kListUsed);
    const wxTreeItemId tools = pane->ItemOf({0, kTools});
    EXPECT_EQ(pane->Tree()->GetChildrenCount(tools, false), 2u);
    EXPECT_EQ(pane->Tree()->GetItemText(pane->ItemOf({0, kTools, 1})), "3 K90002 (rough)");
    EXPECT_EQ(pane->Tree()->GetChildrenCount(pane->ItemOf({0, kCoords}), false), 1u);
    // The button takes its state from update events, which normally wait for idle time; this call
    // sends them now.
    pane->ToolBar()->UpdateWindowUI();
    EXPECT_TRUE(pane->ToolBar()->GetToolState(CToolPathWnd::kCmdListMode));
}

} // namespace
