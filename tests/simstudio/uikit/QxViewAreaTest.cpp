// The view area that holds the views side by side: tiling geometry, the stacking that hides covered
// windows, maximise / minimise with the normal rectangle kept, closing without stale entries, the
// Ctrl+F6 / Ctrl+F4 keys and the window-list dialog.
#include "simstudio/support/ToolkitSession.h"

#include "simstudio/uikit/wx/QxViewArea.h"
#include "simstudio/uikit/wx/QxWindowsManagerDialog.h"

#include <wx/frame.h>
#include <wx/weakref.h>

#include <numeric>

namespace {

using simtest::ToolkitSession;

// A child with a content window that counts its activations and can refuse to close.
class TestChild : public CQxAreaChild {
public:
    TestChild(CQxViewArea* area, const wxString& title, bool maximized = false) : CQxAreaChild(area, title, maximized) {
        SetContent(new wxWindow(this, wxID_ANY));
        Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
            (event.GetActive() ? activated : deactivated)++;
            event.Skip();
        });
        Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
            ++closeRequests;
            if (refuseClose && event.CanVeto())
                event.Veto();
            else
                event.Skip();
        });
    }
    int activated = 0, deactivated = 0, closeRequests = 0;
    bool refuseClose = false;
};

class ViewAreaTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
        frame = new wxFrame(nullptr, wxID_ANY, "area", wxDefaultPosition, wxSize(640, 480));
        area = new CQxViewArea(frame);
        frame->Show();
        ToolkitSession::Settle();
        area->SetSize(0, 0, kWidth, kHeight);
    }
    void TearDown() override {
        if (!frame) return;
        frame->Destroy();
        ToolkitSession::Settle();
    }
    TestChild* Add(const wxString& title) {
        auto* child = new TestChild(area, title);
        return child;
    }
    // Three children placed side by side in thirds, "c" the last one made (active).
    void ThreeInThirds() {
        a = Add("a");
        b = Add("b");
        c = Add("c");
        a->SetNormalRect(wxRect(0, 0, 200, kHeight));
        b->SetNormalRect(wxRect(200, 0, 200, kHeight));
        c->SetNormalRect(wxRect(400, 0, 200, kHeight));
    }
    static constexpr int kWidth = 600, kHeight = 400;
    wxFrame* frame = nullptr;
    CQxViewArea* area = nullptr;
    TestChild *a = nullptr, *b = nullptr, *c = nullptr;
};

// Tiles cover the area exactly once: no overlap and no gap.
void ExpectCoverExactly(const std::vector<wxRect>& rects, int width, int height) {
    long sum = 0;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        EXPECT_GE(rects[i].x, 0);
        EXPECT_GE(rects[i].y, 0);
        EXPECT_LE(rects[i].GetRight(), width - 1);
        EXPECT_LE(rects[i].GetBottom(), height - 1);
        sum += static_cast<long>(rects[i].width) * rects[i].height;
        for (std::size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_FALSE(rects[i].Intersects(rects[j])) << i << " and " << j;
    }
    EXPECT_EQ(sum, static_cast<long>(width) * height);
}

TEST(QxTileRects, RowsColumnsAndGrids) {
    struct Case {
        int n;
        wxOrientation orientation;
        std::vector<wxRect> expected;
    };
    const Case cases[] = {
        {1, wxVERTICAL, {{0, 0, 601, 400}}},
        {2, wxVERTICAL, {{0, 0, 300, 400}, {300, 0, 301, 400}}},
        {3, wxVERTICAL, {{0, 0, 200, 400}, {200, 0, 200, 400}, {400, 0, 201, 400}}},
        {2, wxHORIZONTAL, {{0, 0, 601, 200}, {0, 200, 601, 200}}},
        // Four in a 2 x 2 grid, down each column first.
        {4, wxVERTICAL, {{0, 0, 300, 200}, {0, 200, 300, 200}, {300, 0, 301, 200}, {300, 200, 301, 200}}},
        // Five: two columns, the remainder (one) goes to the last column.
        {5,
         wxVERTICAL,
         {{0, 0, 300, 200}, {0, 200, 300, 200}, {300, 0, 301, 133}, {300, 133, 301, 133}, {300, 266, 301, 134}}},
        {5,
         wxHORIZONTAL,
         {{0, 0, 300, 200}, {300, 0, 301, 200}, {0, 200, 200, 200}, {200, 200, 200, 200}, {400, 200, 201, 200}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.n << (k.orientation == wxVERTICAL ? " vertical" : " horizontal"));
        const std::vector<wxRect> rects = QxTileRects(k.n, 601, 400, k.orientation);
        EXPECT_EQ(rects, k.expected);
        ExpectCoverExactly(rects, 601, 400);
    }
    for (int n = 1; n <= 6; ++n)
        for (const wxOrientation o : {wxVERTICAL, wxHORIZONTAL}) {
            SCOPED_TRACE(n);
            const std::vector<wxRect> rects = QxTileRects(n, 577, 391, o);
            EXPECT_EQ(rects.size(), static_cast<std::size_t>(n));
            ExpectCoverExactly(rects, 577, 391);
        }
    EXPECT_TRUE(QxTileRects(0, 600, 400, wxVERTICAL).empty());
}

TEST_F(ViewAreaTest, NewChildrenStackOnTopAndTakeActivation) {
    a = Add("a");
    EXPECT_EQ(area->GetActiveChild(), a);
    EXPECT_EQ(a->GetRect(), wxRect(0, 0, kWidth, kHeight)); // a new child fills the area
    b = Add("b");
    EXPECT_EQ(area->GetActiveChild(), b);
    EXPECT_EQ(a->deactivated, 1);
    EXPECT_EQ(area->Children(), (std::vector<CQxAreaChild*>{b, a}));
    EXPECT_EQ(area->ChildrenInJoinOrder(), (std::vector<CQxAreaChild*>{a, b}));
    // b covers a completely, so a's window is hidden rather than left to paint through b.
    EXPECT_FALSE(a->IsShown());
    EXPECT_TRUE(b->IsShown());
    a->Activate();
    EXPECT_EQ(area->GetActiveChild(), a);
    EXPECT_EQ(a->activated, 1);
    EXPECT_EQ(b->deactivated, 1);
    EXPECT_TRUE(a->IsShown());
    EXPECT_FALSE(b->IsShown());
    // Activating the active child again sends nothing.
    a->Activate();
    EXPECT_EQ(a->activated, 1);
}

TEST_F(ViewAreaTest, SideBySideChildrenAllShowAndPartlyCoveredOnesStay) {
    ThreeInThirds();
    for (TestChild* child : {a, b, c})
        EXPECT_TRUE(child->IsShown());
    EXPECT_EQ(b->GetRect(), wxRect(200, 0, 200, kHeight));
    EXPECT_EQ(b->GetContent()->GetSize(), wxSize(200, kHeight));
    // c grown over b only partly: b stays shown; over b entirely: b is hidden.
    c->SetNormalRect(wxRect(300, 0, 300, kHeight));
    EXPECT_TRUE(b->IsShown());
    c->SetNormalRect(wxRect(150, 0, 450, kHeight));
    EXPECT_FALSE(b->IsShown());
    EXPECT_TRUE(a->IsShown());
    b->Activate(); // on top again, b shows and covers a part of c
    EXPECT_TRUE(b->IsShown());
    EXPECT_TRUE(c->IsShown());
}

TEST_F(ViewAreaTest, MaximisedChildCoversTheAreaAndKeepsItsNormalRect) {
    ThreeInThirds();
    b->Maximize();
    EXPECT_TRUE(b->IsMaximized());
    EXPECT_EQ(area->GetActiveChild(), b);
    EXPECT_EQ(b->GetRect(), wxRect(0, 0, kWidth, kHeight));
    EXPECT_EQ(b->GetNormalRect(), wxRect(200, 0, 200, kHeight));
    EXPECT_FALSE(a->IsShown());
    EXPECT_FALSE(c->IsShown());
    // A new place for the normal state is kept, not applied, while maximised.
    b->SetNormalRect(wxRect(210, 10, 180, 300));
    EXPECT_EQ(b->GetRect(), wxRect(0, 0, kWidth, kHeight));

    // In the maximised mode the next active child takes the maximised state.
    c->Activate();
    EXPECT_TRUE(c->IsMaximized());
    EXPECT_FALSE(b->IsMaximized());
    EXPECT_EQ(c->GetRect(), wxRect(0, 0, kWidth, kHeight));
    EXPECT_EQ(b->GetRect(), wxRect(210, 10, 180, 300));
    EXPECT_FALSE(b->IsShown());

    c->Restore();
    EXPECT_FALSE(c->IsMaximized());
    EXPECT_EQ(c->GetRect(), wxRect(400, 0, 200, kHeight));
    for (TestChild* child : {a, b, c})
        EXPECT_TRUE(child->IsShown());

    // The area's new size reaches the maximised child.
    a->Maximize();
    area->SetSize(0, 0, 500, 300);
    EXPECT_EQ(a->GetRect(), wxRect(0, 0, 500, 300));
}

TEST_F(ViewAreaTest, MinimisedChildBecomesAStripAndComesBackToItsPlace) {
    ThreeInThirds();
    a->Iconize();
    c->Iconize();
    EXPECT_TRUE(a->IsIconized());
    EXPECT_EQ(a->GetRect(), area->StripRect(0));
    EXPECT_EQ(c->GetRect(), area->StripRect(1)); // strips in join order, left to right
    EXPECT_EQ(area->StripRect(1), wxRect(CQxViewArea::kStripWidth, kHeight - CQxViewArea::kStripHeight,
                                         CQxViewArea::kStripWidth, CQxViewArea::kStripHeight));
    EXPECT_FALSE(a->GetContent()->IsShown());
    EXPECT_EQ(a->GetNormalRect(), wxRect(0, 0, 200, kHeight));
    // Tiling leaves the strips' row free and arranges only b.
    area->Tile(wxVERTICAL);
    EXPECT_EQ(b->GetRect(), wxRect(0, 0, kWidth, kHeight - CQxViewArea::kStripHeight));
    EXPECT_TRUE(a->IsShown());
    // A click on the strip restores the child to its normal place and activates it.
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetEventObject(a);
    a->GetEventHandler()->ProcessEvent(click);
    EXPECT_FALSE(a->IsIconized());
    EXPECT_EQ(area->GetActiveChild(), a);
    EXPECT_EQ(a->GetRect(), wxRect(0, 0, 200, kHeight));
    EXPECT_TRUE(a->GetContent()->IsShown());
    // c's strip moves to the first place.
    EXPECT_EQ(c->GetRect(), area->StripRect(0));
}

TEST_F(ViewAreaTest, CascadeOffsetsEachChildWithTheActiveOnTop) {
    ThreeInThirds();
    b->Activate();
    area->Cascade();
    const int d = CQxViewArea::kCascadeStep;
    const wxSize size(kWidth - 2 * d, kHeight - 2 * d);
    // Stacking b (top), c, a: a at the origin, b furthest in.
    EXPECT_EQ(a->GetRect(), wxRect(wxPoint(0, 0), size));
    EXPECT_EQ(c->GetRect(), wxRect(wxPoint(d, d), size));
    EXPECT_EQ(b->GetRect(), wxRect(wxPoint(2 * d, 2 * d), size));
    for (TestChild* child : {a, b, c})
        EXPECT_TRUE(child->IsShown());
    EXPECT_EQ(area->GetActiveChild(), b);
}

TEST_F(ViewAreaTest, ClosedChildLeavesTheListAtOnceAndItsWindowGoes) {
    ThreeInThirds();
    wxWeakRef<CQxAreaChild> gone(c);
    c->Maximize();
    EXPECT_TRUE(c->Close());
    // No stale entry: the list and the active child no longer name it, even before the idle time.
    EXPECT_EQ(area->ChildrenInJoinOrder(), (std::vector<CQxAreaChild*>{a, b}));
    EXPECT_EQ(area->GetActiveChild(), b);
    EXPECT_EQ(b->activated, 1);
    EXPECT_TRUE(b->IsMaximized()); // the maximised state goes to the next child
    ToolkitSession::Settle();
    EXPECT_FALSE(gone);

    // A child that refuses stays; a forced close cannot be refused.
    a->refuseClose = true;
    EXPECT_FALSE(a->Close());
    EXPECT_EQ(area->Children().size(), 2u);
    EXPECT_TRUE(a->Close(true));
    EXPECT_EQ(area->Children(), (std::vector<CQxAreaChild*>{b}));
    // A child destroyed without a close also leaves.
    b->Destroy();
    EXPECT_TRUE(area->Children().empty());
    EXPECT_EQ(area->GetActiveChild(), nullptr);
}

TEST_F(ViewAreaTest, ControlF6CyclesAndControlF4ClosesTheActiveChild) {
    ThreeInThirds(); // c active
    const auto press = [this](int key, int modifiers) {
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.m_keyCode = key;
        event.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
        event.m_shiftDown = (modifiers & wxMOD_SHIFT) != 0;
        event.SetEventObject(area);
        area->GetEventHandler()->ProcessEvent(event);
        return area->GetActiveChild();
    };
    EXPECT_EQ(press(WXK_F6, wxMOD_CONTROL), a); // wraps round in join order
    EXPECT_EQ(press(WXK_F6, wxMOD_CONTROL), b);
    EXPECT_EQ(press(WXK_F6, wxMOD_CONTROL | wxMOD_SHIFT), a);
    EXPECT_EQ(press(WXK_F6, wxMOD_CONTROL | wxMOD_SHIFT), c);
    EXPECT_EQ(press(WXK_F6, 0), c); // plain F6 is not the area's
    EXPECT_FALSE(area->HandleKey(WXK_F6, wxMOD_ALT));
    EXPECT_EQ(press(WXK_F4, wxMOD_CONTROL), a); // c closed, the child below it is active
    EXPECT_EQ(c->closeRequests, 1);
    EXPECT_EQ(area->Children().size(), 2u);
}

TEST_F(ViewAreaTest, WindowsDialogListsActivatesTilesAndCloses) {
    ThreeInThirds();
    b->Activate();
    {
        CQxWindowsManagerDialog dialog(frame, area);
        ASSERT_EQ(dialog.Listed(), (std::vector<CQxAreaChild*>{a, b, c}));
        EXPECT_EQ(dialog.Selected(), (std::vector<CQxAreaChild*>{b})); // the active one
        EXPECT_FALSE(dialog.FindWindow(CQxWindowsManagerDialog::kIdHelp)->IsShown());
        EXPECT_TRUE(dialog.FindWindow(CQxWindowsManagerDialog::kIdActivate)->IsEnabled());

        // Tile vertically with a and c selected: b is minimised out of the way, a and c side by side.
        dialog.Select({0, 2});
        EXPECT_FALSE(dialog.FindWindow(CQxWindowsManagerDialog::kIdActivate)->IsEnabled());
        wxCommandEvent tile(wxEVT_BUTTON, CQxWindowsManagerDialog::kIdTileVertically);
        tile.SetEventObject(&dialog);
        dialog.GetEventHandler()->ProcessEvent(tile);
        EXPECT_TRUE(b->IsIconized());
        const int h = kHeight - CQxViewArea::kStripHeight;
        // The active one of the two (c above a in the stack) takes the first column.
        EXPECT_EQ(c->GetRect(), wxRect(0, 0, 300, h));
        EXPECT_EQ(a->GetRect(), wxRect(300, 0, 300, h));

        // Minimise a; activate b from the list (restored and on top).
        dialog.Select({0});
        dialog.MinimizeSelected();
        EXPECT_TRUE(a->IsIconized());
        dialog.Select({1});
        dialog.ActivateSelected();
        EXPECT_FALSE(b->IsIconized());
        EXPECT_EQ(area->GetActiveChild(), b);

        // Close a and c: the list keeps only b.
        dialog.Select({0, 2});
        dialog.CloseSelected();
        EXPECT_EQ(dialog.Listed(), (std::vector<CQxAreaChild*>{b}));
        EXPECT_EQ(area->Children(), (std::vector<CQxAreaChild*>{b}));
    }
    CQxWindowsManagerDialog withHelp(frame, area, true);
    EXPECT_TRUE(withHelp.FindWindow(CQxWindowsManagerDialog::kIdHelp)->IsShown());
}

} // namespace
