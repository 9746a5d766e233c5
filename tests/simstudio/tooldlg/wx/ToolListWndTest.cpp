// The tool-list pane's window over a scripted kernel: the toolkit's tree holds what the logic filled,
// keeps a list's open state over a refill, and a notification rewrites the edited entry.
#include "../ToolListFakes.h"
#include "simstudio/support/ToolkitSession.h"

#include "simstudio/tooldlg/ToolListOpen.h"
#include "simstudio/tooldlg/wx/ToolListWnd.h"

#include <wx/frame.h>
#include <wx/treectrl.h>

namespace {

// The program's toolkit session is started by the catalogue's tests of this program.
#ifndef REQUIRE_TOOLKIT
#define REQUIRE_TOOLKIT()                                                                                    \
    if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no virtual display"
#endif

// Reports that no job or batch is running and drops the messages meant for the main window, so the
// pane can be tested without one.
class QuietHost : public ToolListPaneHost {
public:
    std::uint32_t RunningJobWord() const override { return 0; }
    std::uint32_t InteractionModeWord() const override { return 0; }
    bool BatchRunning() const override { return false; }
    void SendToMainWindow(unsigned, std::uintptr_t, std::intptr_t) override {}
    void PostCommandToMainWindow(int) override {}
};

// Lists the texts of the direct children in display order; deeper levels are not visited. The
// cookie carries the position from one call to the next, and an invalid id ends the loop, so a
// node without children gives an empty vector.
std::vector<std::wstring> Children(wxTreeCtrl* tree, const wxTreeItemId& parent) {
    std::vector<std::wstring> out;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId id = tree->GetFirstChild(parent, cookie); id.IsOk(); id = tree->GetNextChild(parent, cookie))
        out.push_back(tree->GetItemText(id).ToStdWstring());
    return out;
}

TEST(ToolListWnd, TreeShowsTheListsAndKeepsTheirStateOverARefill) {
    REQUIRE_TOOLKIT();
    toolfake::FakeToolKernel kernel;
    kernel.lists = 2;
    toolfake::Entry tool;
    tool.number = 4;
    tool.type = 90001;
    // Only the second list gets a tool; the first stays empty but must still have its node in the
    // tree.
    kernel.entries[1] = {tool};
    QuietHost host;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "tools");
    // The pane becomes a child of the frame in Create, so destroying the frame at the end deletes
    // it too.
    auto* pane = new CToolListWnd(kernel, host);
    ASSERT_TRUE(pane->Create(frame, "Tools"));
    wxTreeCtrl* tree = pane->Tree();
    const wxTreeItemId root = tree->GetRootItem();
    EXPECT_EQ(Children(tree, root), (std::vector<std::wstring>{L"TUD 1", L"TUD 2"}));
    const wxTreeItemId second(pane->Model().ListNode(1));
    EXPECT_EQ(Children(tree, second), std::vector<std::wstring>{L"4 " + ToolText(20010)});
    // Opened before the refill, since the later check is about keeping this state.
    tree->Expand(second);

    kernel.entries[1][0].comment = L"new";
    pane->FillTree(1);
    // The node is asked for again after the refill, because the id taken before it may no longer
    // be valid.
    const wxTreeItemId again(pane->Model().ListNode(1));
    EXPECT_EQ(Children(tree, root), (std::vector<std::wstring>{L"TUD 1", L"TUD 2"}));
    EXPECT_TRUE(tree->IsExpanded(again));
    EXPECT_EQ(Children(tree, again), std::vector<std::wstring>{L"4 " + ToolText(20010) + L" (new)"});

    // Double-click opens the entry; the dialog's notification rewrites it.
    int opens = 0;
    // Filled by the opener and used after the opener is gone: it is the handle through which a
    // dialog reports back to this pane.
    void* notify = nullptr;
    SetToolDialogOpener([&](const ToolDialogRequest& r) {
        ++opens;
        EXPECT_EQ(r.number, 4);
        EXPECT_EQ(r.list, 1);
        notify = r.notify;
        return 1;
    });
    wxTreeItemIdValue cookie;
    const wxTreeItemId entry = tree->GetFirstChild(again, cookie);
    pane->Model().OpenItemDialog(entry.GetID(), static_cast<wxWindow*>(pane));
    // Removed straight after the call, because the lambda refers to locals of this test.
    SetToolDialogOpener(nullptr);
    EXPECT_EQ(opens, 1);
    kernel.entries[1][0].comment = L"edited";
    // Points into the entries vector, so the list must not grow or be replaced while the
    // notification reads it.
    kernel.current = &kernel.entries[1][0];
    // The frame is a window but not a tool-list pane, so the notice is refused; the handle from
    // the request is accepted.
    EXPECT_FALSE(NotifyToolEntryChanged(static_cast<wxWindow*>(frame), 1, 0x01000000));
    EXPECT_TRUE(NotifyToolEntryChanged(notify, 1, 0x01000000));
    // The id fetched before the notice is still good here: the entry's text is changed in place
    // and the tree is not rebuilt.
    EXPECT_EQ(tree->GetItemText(entry).ToStdWstring(), L"4 " + ToolText(20010) + L" (edited)");
    frame->Destroy();
}

} // namespace
