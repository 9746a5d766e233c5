// Dialog and settings-sheet bases: help routing, the navigation tree's order and clicks, the page
// remembered at closing.
#include "simstudio/support/ToolkitSession.h"

#include "simstudio/uikit/wx/QxDialog.h"

#include <wx/cshelp.h>
#include <wx/frame.h>
#include <wx/treectrl.h>

#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// Drives real dialogs and settings sheets by sending them events, and reads the outcome from
// recorded calls. The first fixture owns the parent frame and notes each help request as a pair of
// data and command; the second adds a sheet with four pages. The pages count their set-ups and
// append their id to a shared log on Cancel, so the log shows which pages heard it and in what
// order. That log belongs to the fixture and has to outlive the pages pointing to it.
class PageSpy : public CQxPropertyPage {
public:
    PageSpy(int id, const wxString& caption, std::vector<int>* log) : CQxPropertyPage(id, caption), m_log(log) {}
    void OnInitPage() override { ++inits; }
    void OnCancel() override {
        CQxPropertyPage::OnCancel();
        m_log->push_back(GetPageId());
    }
    int inits = 0;

private:
    std::vector<int>* m_log;
};

class QxDialogFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
        frame = new wxFrame(nullptr, wxID_ANY, "owner", wxDefaultPosition, wxSize(300, 200));
        frame->Show();
        // The handler captures this fixture, so TearDown has to clear it before the fixture goes
        // away.
        SetQxHtmlHelpHandler([this](unsigned long data, unsigned command) { help.emplace_back(data, command); });
    }
    void TearDown() override {
        SetQxHtmlHelpHandler(nullptr);
        // TearDown also runs after a skipped SetUp, when no frame was created.
        if (!frame) return;
        // Destroy on a top-level window only queues the deletion, which is why Settle follows.
        frame->Destroy();
        simtest::ToolkitSession::Settle();
    }
    // Sends the caption help button's event; true when the window handled it.
    static bool PressHelp(wxWindow* window) {
        wxHelpEvent event(wxEVT_HELP, window->GetId(), wxDefaultPosition, wxHelpEvent::Origin_HelpButton);
        event.SetEventObject(window);
        return window->GetEventHandler()->ProcessEvent(event);
    }
    static wxString ItemPath(wxTreeCtrl* tree, wxTreeItemId item) {
        wxString text = tree->GetItemText(item);
        // Stops below the root, so the root's text never enters a path: page a1 of category A
        // gives A/a1. For the root itself the parent is invalid and the loop does not run.
        for (wxTreeItemId parent = tree->GetItemParent(item); parent.IsOk() && parent != tree->GetRootItem();
             parent = tree->GetItemParent(parent))
            text = tree->GetItemText(parent) + "/" + text;
        return text;
    }
    // Every item of the tree in display order, as category/page paths.
    static std::vector<wxString> TreeOrder(wxTreeCtrl* tree) {
        std::vector<wxString> order;
        // The walk calls itself, so it needs a named std::function captured by reference. Each
        // level has its own cookie, because GetNextChild keeps its position there and a shared one
        // would be upset by the recursion.
        std::function<void(wxTreeItemId)> walk = [&](wxTreeItemId item) {
            wxTreeItemIdValue cookie;
            for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
                 child = tree->GetNextChild(item, cookie)) {
                // Pushing an item before walking its children puts a category ahead of its pages.
                order.push_back(ItemPath(tree, child));
                walk(child);
            }
        };
        walk(tree->GetRootItem());
        return order;
    }
    // Returns the first match in display order, or an invalid id when the path does not exist;
    // callers that need the item have to test IsOk.
    static wxTreeItemId FindItem(wxTreeCtrl* tree, const wxString& path) {
        std::function<wxTreeItemId(wxTreeItemId)> walk = [&](wxTreeItemId item) -> wxTreeItemId {
            wxTreeItemIdValue cookie;
            for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
                 child = tree->GetNextChild(item, cookie)) {
                if (ItemPath(tree, child) == path) return child;
                if (wxTreeItemId found = walk(child); found.IsOk()) return found;
            }
            return wxTreeItemId();
        };
        return walk(tree->GetRootItem());
    }

    wxFrame* frame = nullptr;
    std::vector<std::pair<unsigned long, unsigned>> help;
};

TEST_F(QxDialogFixture, HelpButtonOpensTheTopicOfTheHelpIdAndIsSwallowed) {
    auto* dialog = new CQxDialog(4711, frame);
    ASSERT_TRUE(dialog->Create(4711, frame, "dialog"));
    EXPECT_EQ(dialog->GetParentWindow(), frame);
    EXPECT_TRUE(PressHelp(dialog));
    ASSERT_EQ(help.size(), 1u);
    // The topic number is the help id plus 0x20000, here 131072 + 4711 = 135783. An id of 0 below
    // is passed on without that offset.
    EXPECT_EQ(help[0].first, 0x20000ul + 4711);
    EXPECT_EQ(help[0].second, 15u);
    // A help id of 0 still swallows the click, with data 0.
    dialog->SetHelpId(0);
    EXPECT_TRUE(PressHelp(dialog));
    ASSERT_EQ(help.size(), 2u);
    EXPECT_EQ(help[1].first, 0ul);
    dialog->Destroy();
}

class QxSheetFixture : public QxDialogFixture {
protected:
    // Category A with pages 11, 12; category B with page 21; then a late page 13 of A.
    void Build(int startPageId) {
        sheet = new CQxPropertySheet(startPageId);
        ASSERT_TRUE(sheet->Create(frame, "settings", 200));
        auto* a = sheet->AddCategory("A");
        pages.push_back(new PageSpy(11, "a1", &cancelLog));
        sheet->AddPageToCategory(a, pages.back());
        pages.push_back(new PageSpy(12, "a2", &cancelLog));
        sheet->AddPageToCategory(a, pages.back());
        auto* b = sheet->AddCategory("B");
        pages.push_back(new PageSpy(21, "b1", &cancelLog));
        sheet->AddPageToCategory(b, pages.back());
        pages.push_back(new PageSpy(13, "a3", &cancelLog));
        sheet->AddPageToCategory(a, pages.back());
        sheet->InitDialog();
        sheet->Show();
        simtest::ToolkitSession::Settle();
    }
    void TearDown() override {
        // The sheet goes before the base class destroys the frame that is its parent. Tests that
        // never call Build leave it null.
        if (sheet) sheet->Destroy();
        QxDialogFixture::TearDown();
    }
    void Click(const wxString& path) {
        wxTreeItemId item = FindItem(sheet->GetNavigationTree(), path);
        ASSERT_TRUE(item.IsOk()) << path;
        // Selecting the item by code raises the tree's selection event, which stands in for a
        // mouse click.
        sheet->GetNavigationTree()->SelectItem(item);
        simtest::ToolkitSession::Settle();
    }
    // Sends the button event straight to the sheet, so no button with this id has to be found
    // first.
    void PressButton(int id) {
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(sheet);
        sheet->GetEventHandler()->ProcessEvent(event);
    }

    CQxPropertySheet* sheet = nullptr;
    // Non-owning, in the order of adding: index 3 is a3, although the tree shows it third.
    std::vector<PageSpy*> pages;
    std::vector<int> cancelLog;
};

TEST_F(QxSheetFixture, TreeKeepsTheOrderOfAddingWithEveryCategoryExpanded) {
    Build(0);
    wxTreeCtrl* tree = sheet->GetNavigationTree();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetId(), kQxSheetTreeId);
    const std::vector<wxString> expected{"A", "A/a1", "A/a2", "A/a3", "B", "B/b1"};
    EXPECT_EQ(TreeOrder(tree), expected);
    EXPECT_TRUE(tree->IsExpanded(FindItem(tree, "A")));
    EXPECT_TRUE(tree->IsExpanded(FindItem(tree, "B")));
    // Start page 0: the first page is shown.
    ASSERT_NE(sheet->GetActivePage(), nullptr);
    EXPECT_EQ(sheet->GetActivePage()->GetPageId(), 11);
    // This is the remembered id, not the id of the page on show: it starts as the constructor
    // argument and stays 0 here while page 11 is visible.
    EXPECT_EQ(sheet->GetActivePageId(), 0);
    EXPECT_GT(sheet->GetNavigationHeight(), 0);
}

TEST_F(QxSheetFixture, AnEntryWithoutCategoryIsRefused) {
    auto* bad = new CQxPropertySheet(0);
    ASSERT_TRUE(bad->Create(frame, "bad"));
    bad->AddPageToCategory(nullptr, new PageSpy(2, "lost", &cancelLog));
    // AddPageToCategory takes the null category without complaint; the refusal comes when the
    // sheet is set up. Calling OnInitSheet directly lets the exception reach the test without
    // passing through event dispatch.
    EXPECT_THROW(bad->OnInitSheet(), std::invalid_argument);
    bad->Destroy();
}

TEST_F(QxSheetFixture, StartPageIdChoosesThePageAndUnknownIdKeepsTheFirst) {
    Build(21);
    EXPECT_EQ(sheet->GetActivePage()->GetPageId(), 21);
    EXPECT_EQ(sheet->GetActivePageId(), 21);
    sheet->Destroy();
    // Cleared so that neither TearDown nor the second Build works with the destroyed sheet; the
    // page pointers are dropped for the same reason.
    sheet = nullptr;
    pages.clear();
    Build(99);
    EXPECT_EQ(sheet->GetActivePage()->GetPageId(), 11);
}

TEST_F(QxSheetFixture, CancelRecordsThePageActiveAtClosingOnce) {
    Build(0);
    Click("B/b1");
    Click("A/a2");
    EXPECT_EQ(sheet->GetActivePage()->GetPageId(), 12);
    PressButton(wxID_CANCEL);
    // Every shown page heard Cancel, in the order first shown; only the active page was recorded.
    EXPECT_EQ(cancelLog, (std::vector<int>{11, 21, 12}));
    EXPECT_EQ(sheet->GetActivePageId(), 12);
    EXPECT_TRUE(sheet->IsActivePageNoted());
    // Pages are built once, when first shown; a3 was never shown.
    EXPECT_EQ(pages[0]->inits, 1);
    EXPECT_EQ(pages[3]->inits, 0);
}

TEST_F(QxSheetFixture, ClickOnACategoryOpensItsFirstPageAndKeepsItsExpansion) {
    Build(0);
    wxTreeCtrl* tree = sheet->GetNavigationTree();
    // Expanded category B: its first page, B stays expanded.
    Click("B");
    EXPECT_EQ(sheet->GetActivePage()->GetPageId(), 21);
    EXPECT_TRUE(tree->IsExpanded(FindItem(tree, "B")));
    // Collapsed category A: its first page, A collapsed again.
    tree->Collapse(FindItem(tree, "A"));
    // Page 21 is still active at this point, so page 11 afterwards can only come from this click.
    Click("A");
    EXPECT_EQ(sheet->GetActivePage()->GetPageId(), 11);
    EXPECT_FALSE(tree->IsExpanded(FindItem(tree, "A")));
}

TEST_F(QxSheetFixture, HelpButtonUsesTheActivePageAndFallsThroughWithoutOne) {
    Build(0);
    Click("A/a3");
    EXPECT_TRUE(PressHelp(sheet));
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help[0].first, 0x20000ul + 13);
    EXPECT_EQ(help[0].second, 15u);

    auto* empty = new CQxPropertySheet(0);
    ASSERT_TRUE(empty->Create(frame, "empty"));
    empty->InitDialog();
    // Without an active page the event stays unhandled and no help request is recorded.
    EXPECT_FALSE(PressHelp(empty));
    EXPECT_EQ(help.size(), 1u);
    empty->Destroy();
}

} // namespace
