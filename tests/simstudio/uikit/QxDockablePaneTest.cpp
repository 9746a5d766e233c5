// Dockable pane base: bands under the tool bar, splitter hits and drags with their limits, ratios
// kept in the settings store with the docking manager's state, visibility and help ids.
#include "simstudio/support/ToolkitSession.h"

#include "simstudio/uikit/wx/QxDockablePane.h"

#include <wx/aui/framemanager.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/frame.h>

#include <cstdio>

namespace {

// Builds panes of a known size, drives them with synthetic mouse events and compares bands and
// ratios with pixels worked out by hand. A pane shares its height among up to three clients: tool
// bar and splitters come off first, and the ratios are fractions of the rest. Each test has its
// own settings store in a temporary file, used by SaveState, LoadState and the tests' direct
// writes. The docking test puts its pane under a docking manager on the frame; the others use a
// holder panel.
class PaneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
        frame = new wxFrame(nullptr, wxID_ANY, "panes", wxDefaultPosition, wxSize(500, 400));
        // A holder keeps the frame from stretching the pane over its whole client area.
        holder = new wxPanel(frame);
        // wxFrame stretches a child only when it is the single one, so this second panel is what
        // makes the holder work.
        new wxPanel(frame);
        frame->Show();
        configPath = wxFileName::CreateTempFileName("qxpane");
        // Set returns the store that was active before; it is kept so that TearDown can put it
        // back.
        previous = wxConfigBase::Set(new wxFileConfig("uikit", "", configPath, "", wxCONFIG_USE_LOCAL_FILE));
    }
    void TearDown() override {
        if (!frame) return;
        // Deleting the file store writes out pending changes, so the file may be removed only
        // after this; the other way round it could be created again.
        delete wxConfigBase::Set(previous);
        std::remove(configPath.utf8_str());
        frame->Destroy();
        simtest::ToolkitSession::Settle();
    }
    // A 200 x 300 pane with the given layout, clients and an optional 24-pixel tool bar.
    CQxDockablePane* MakePane(wxWindow* parent, int flags, int clients, bool toolBar, int id = 300) {
        auto* pane = new CQxDockablePane;
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(pane->Create("pane", parent, wxSize(200, 300), id, 0, flags));
        pane->SetSize(0, 0, 200, 300);
        wxWindow* bar = nullptr;
        if (toolBar) {
            // Created before the clients, so that it is the first child when a test looks at the
            // child list.
            bar = new wxWindow(pane, wxID_ANY);
            bar->SetMinSize(wxSize(200, 24));
        }
        wxWindow* c[3] = {nullptr, nullptr, nullptr};
        for (int i = 0; i < clients; ++i)
            c[i] = new wxWindow(pane, wxID_ANY);
        pane->SetToolBar(bar);
        pane->SetClients(c[0], c[1], c[2]);
        // Runs last, as the bands depend on the size, the tool bar and the clients set above.
        // Clients not asked for are passed as null.
        pane->AdjustLayout();
        return pane;
    }
    // Tells whether the pane handled the event. The splitters lie across the whole width, so x is
    // fixed and y alone decides.
    static bool Mouse(CQxDockablePane* pane, wxEventType type, int y) {
        wxMouseEvent event(type);
        event.SetEventObject(pane);
        event.m_x = 50;
        event.m_y = y;
        return pane->GetEventHandler()->ProcessEvent(event);
    }
    // The start has to lie on a splitter, otherwise the press is not handled and the check fails.
    // The end may lie outside the pane.
    static void Drag(CQxDockablePane* pane, int from, int to) {
        EXPECT_TRUE(Mouse(pane, wxEVT_LEFT_DOWN, from));
        Mouse(pane, wxEVT_MOTION, to);
        Mouse(pane, wxEVT_LEFT_UP, to);
    }
    static void Store(const wxString& key, const wxString& ratio1, const wxString& ratio2) {
        wxConfigBase* config = wxConfigBase::Get();
        config->Write("/" + key + "/Ratio1", ratio1);
        config->Write("/" + key + "/Ratio2", ratio2);
    }

    wxFrame* frame = nullptr;
    wxPanel* holder = nullptr;
    wxString configPath;
    wxConfigBase* previous = nullptr;
};

TEST_F(PaneFixture, ThreeClientsAreStackedUnderTheToolBarWithFourPixelSplitters) {
    CQxDockablePane* pane = MakePane(holder, CQxDockablePane::kThreeClients, 3, true);
    EXPECT_DOUBLE_EQ(pane->GetRatio1(), 0.3);
    EXPECT_DOUBLE_EQ(pane->GetRatio2(), 0.3);
    ASSERT_EQ(pane->GetToolBarHeight(), 24);
    // Available 300 - 24 - 8 = 268; each ratio 0.3 gives 80 pixels.
    EXPECT_EQ(pane->GetBand(1), wxRect(0, 24, 200, 80));
    // Band 2 starts at 24 + 80 + 4 = 108 and band 3 at 108 + 80 + 4 = 192. Band 3 takes the
    // remaining 300 - 192 = 108 pixels and so absorbs what rounding 80.4 down to 80 left over.
    EXPECT_EQ(pane->GetBand(2), wxRect(0, 108, 200, 80));
    EXPECT_EQ(pane->GetBand(3), wxRect(0, 192, 200, 108));
    // Clients sit one pixel inside their bands at top and bottom.
    wxWindowList& children = pane->GetChildren();
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(children[0]->GetRect(), wxRect(0, 0, 200, 24));
    EXPECT_EQ(children[1]->GetRect(), wxRect(0, 25, 200, 78));
    EXPECT_EQ(children[3]->GetRect(), wxRect(0, 193, 200, 106));
    EXPECT_GT(pane->GetMinimumBandHeight(), 4);
}

TEST_F(PaneFixture, OneClientFillsThePaneAndIncompleteLayoutsAreLeftAlone) {
    CQxDockablePane* one = MakePane(holder, 0, 1, false);
    // The one-pixel inset also holds for a single client: 300 - 2 = 298.
    EXPECT_EQ(one->GetChildren()[0]->GetRect(), wxRect(0, 1, 200, 298));
    // Two clients declared, one present: nothing is placed.
    CQxDockablePane* two = MakePane(holder, CQxDockablePane::kTwoClients, 1, false);
    EXPECT_EQ(two->GetBand(1), wxRect());
}

TEST_F(PaneFixture, SplitterHitZoneIsFivePixelsAndPressesBesideGoToTheFramework) {
    CQxDockablePane* pane = MakePane(holder, CQxDockablePane::kThreeClients, 3, true);
    // Band 1 ends at 104: splitter 1 is hit from 105 to 109; band 2 ends at 188: 189 to 193.
    const struct {
        int y;
        int hit;
    } cases[] = {{104, 0}, {105, 1}, {109, 1}, {110, 0}, {188, 0}, {189, 2}, {193, 2}, {194, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(pane->SplitterHitTest(c.y), c.hit) << c.y;
    // Over a splitter the cursor is the vertical stretch; elsewhere the framework decides.
    for (const int y : {107, 191, 150}) {
        wxSetCursorEvent cursor(50, y);
        cursor.SetEventObject(pane);
        pane->GetEventHandler()->ProcessEvent(cursor);
        // 107 and 191 lie on splitters and 150 in the middle of band 2, where the handler must
        // leave the cursor unset.
        EXPECT_EQ(cursor.HasCursor(), y != 150) << y;
    }
    EXPECT_FALSE(Mouse(pane, wxEVT_LEFT_DOWN, 110));
    EXPECT_FALSE(Mouse(pane, wxEVT_LEFT_UP, 110));
    EXPECT_DOUBLE_EQ(pane->GetRatio1(), 0.3);
}

TEST_F(PaneFixture, DraggingSplitterOneOfThreeClientsKeepsClientThreeInPlace) {
    CQxDockablePane* pane = MakePane(holder, CQxDockablePane::kThreeClients, 3, true);
    EXPECT_TRUE(Mouse(pane, wxEVT_LEFT_DOWN, 107));
    EXPECT_TRUE(Mouse(pane, wxEVT_MOTION, 150));
    // The track bar is two pixels high and starts one pixel above the mouse.
    EXPECT_EQ(pane->GetTrackRect(), wxRect(0, 149, 200, 2));
    EXPECT_TRUE(Mouse(pane, wxEVT_LEFT_UP, 150));
    EXPECT_TRUE(pane->GetTrackRect().IsEmpty());
    // The new end of band 1 is the mouse position itself, wherever the splitter was gripped: 150 -
    // 24 = 126 pixels. Band 2 then runs from 154 to its old end at 188, which leaves 34. As 126 +
    // 34 equals the former 80 + 80, band 3 stays put.
    EXPECT_DOUBLE_EQ(pane->GetRatio1(), 126.0 / 268);
    EXPECT_DOUBLE_EQ(pane->GetRatio2(), 34.0 / 268);
    // One pixel of tolerance, because the ratio is turned back into whole pixels.
    EXPECT_NEAR(pane->GetBand(1).GetBottom() + 1, 150, 1);
    EXPECT_NEAR(pane->GetBand(3).GetTop(), 192, 1);
    EXPECT_FALSE(pane->HasCapture());
}

TEST_F(PaneFixture, SplittersStopAtTheMinimumBandHeight) {
    CQxDockablePane* pane = MakePane(holder, CQxDockablePane::kThreeClients, 3, true);
    const int minimum = pane->GetMinimumBandHeight();
    // Up against the tool bar.
    Drag(pane, 107, 0);
    // The tool bar bounds the drag: band 1 keeps the minimum height although the mouse went to 0.
    EXPECT_DOUBLE_EQ(pane->GetRatio1(), minimum / 268.0);
    // Down against splitter 2 (band 2 still ends at 188).
    CQxDockablePane* other = MakePane(holder, CQxDockablePane::kThreeClients, 3, true);
    Drag(other, 107, 299);
    // Band 1 can end no lower than 188 less the minimum for band 2 and the 4-pixel splitter;
    // taking off the 24 of the tool bar gives its height.
    EXPECT_DOUBLE_EQ(other->GetRatio1(), (188 - minimum - 4 - 24) / 268.0);
    // Splitter 2 down against the bottom edge.
    CQxDockablePane* third = MakePane(holder, CQxDockablePane::kThreeClients, 3, true);
    Drag(third, 191, 299);
    // The same limit from the bottom edge at 300; band 2 starts at 108, so its height is counted
    // from there.
    EXPECT_DOUBLE_EQ(third->GetRatio2(), (300 - minimum - 4 - 108) / 268.0);
    // Two clients: splitter 1 against the bottom; ratio 2 takes the rest.
    CQxDockablePane* two = MakePane(holder, CQxDockablePane::kTwoClients, 2, false);
    // GetBottom is the last row inside the band, so 1 is added to get its end. Gripping 3 pixels
    // further down lands inside the hit zone.
    const int bottom1 = two->GetBand(1).GetBottom() + 1;
    Drag(two, bottom1 + 3, 1000);
    // Without a tool bar and with one splitter the shared height is 300 - 4 = 296.
    EXPECT_DOUBLE_EQ(two->GetRatio1(), (300 - minimum - 4) / 296.0);
    EXPECT_DOUBLE_EQ(two->GetRatio2(), 1.0 - two->GetRatio1());
}

TEST_F(PaneFixture, RatiosAreSavedAsTextAndLoadedBack) {
    CQxDockablePane* pane = MakePane(holder, CQxDockablePane::kThreeClients, 3, false);
    pane->SetRatios(0.25, 0.5);
    // An empty section selects QxDockablePanes, and -1 as index selects the pane id. In the next
    // key the index 7 is followed by the second number in hexadecimal, 1f, with nothing between
    // them.
    EXPECT_EQ(pane->StateKey("", -1, -1), "QxDockablePanes/QxDockablePane-300");
    EXPECT_EQ(pane->StateKey("Prof/", 7, 0x1f), "Prof/QxDockablePane-71f");
    EXPECT_EQ(pane->SaveState(), 1);
    wxString text;
    ASSERT_TRUE(wxConfigBase::Get()->Read("/QxDockablePanes/QxDockablePane-300/Ratio1", &text));
    EXPECT_EQ(text, "0.250000");
    // Made with the same id 300 and therefore the same key, which is how it finds the values saved
    // by the first pane.
    CQxDockablePane* other = MakePane(holder, CQxDockablePane::kThreeClients, 3, false);
    EXPECT_EQ(other->LoadState(), 1);
    EXPECT_DOUBLE_EQ(other->GetRatio1(), 0.25);
    EXPECT_DOUBLE_EQ(other->GetRatio2(), 0.5);
    // A pane without stored values keeps its ratios and reports it.
    CQxDockablePane* unknown = MakePane(holder, CQxDockablePane::kTwoClients, 2, false, 301);
    unknown->SetRatios(0.8, 0.2);
    EXPECT_EQ(unknown->LoadState(), 0);
    EXPECT_DOUBLE_EQ(unknown->GetRatio1(), 0.8);
}

// With two clients only ratio 1 counts: outside the open range from 0 to 1, or as close to 0 as
// 1e-11, it becomes 0.5, and ratio 2 is the remainder, so 0.7 with 0.9 gives 0.3. With three
// clients a bad value falls back to 0.3 by itself, but 0.6 + 0.5 exceeds 1 and resets both. A
// single client gets 1 and 0 whatever is stored.
TEST_F(PaneFixture, StoredRatiosOutOfRangeFallBackToTheLayoutDefaults) {
    const struct {
        int flags;
        const char* stored1;
        const char* stored2;
        double ratio1;
        double ratio2;
    } cases[] = {
        {CQxDockablePane::kTwoClients, "0", "0.2", 0.5, 0.5},
        {CQxDockablePane::kTwoClients, "0.00000000001", "0", 0.5, 0.5},
        {CQxDockablePane::kTwoClients, "-0.2", "0", 0.5, 0.5},
        {CQxDockablePane::kTwoClients, "1.5", "0", 0.5, 0.5},
        {CQxDockablePane::kTwoClients, "abc", "0", 0.5, 0.5},
        {CQxDockablePane::kTwoClients, "0.7", "0.9", 0.7, 0.3},
        // A damaged file's "nan" is no share of the height either.
        {CQxDockablePane::kTwoClients, "nan", "0", 0.5, 0.5},
        {CQxDockablePane::kThreeClients, "0.2", "nan", 0.2, 0.3},
        {CQxDockablePane::kThreeClients, "0.6", "0.5", 0.3, 0.3},
        {CQxDockablePane::kThreeClients, "0", "0.2", 0.3, 0.2},
        {CQxDockablePane::kThreeClients, "0.4", "2", 0.4, 0.3},
        {0, "0.4", "0.4", 1.0, 0.0},
    };
    for (const auto& c : cases) {
        // The client count has to match the flags, as an incomplete layout is not placed; the
        // mapping relies on kTwoClients being 1.
        CQxDockablePane* pane = MakePane(holder, c.flags, c.flags == 0 ? 1 : c.flags == 1 ? 2 : 3, false, 310);
        Store("QxDockablePanes/QxDockablePane-310", c.stored1, c.stored2);
        // The result reports that stored values were found, not that they were usable.
        EXPECT_EQ(pane->LoadState(), 1);
        EXPECT_NEAR(pane->GetRatio1(), c.ratio1, 1e-12) << c.stored1 << " " << c.stored2;
        EXPECT_NEAR(pane->GetRatio2(), c.ratio2, 1e-12) << c.stored1 << " " << c.stored2;
        pane->Destroy();
    }
}

TEST_F(PaneFixture, DockingStateTravelsWithTheRatiosAndDecidesVisibility) {
    wxAuiManager manager(frame);
    // The parent is the frame here, since the docking manager arranges children of the window it
    // manages.
    CQxDockablePane* pane = MakePane(frame, CQxDockablePane::kTwoClients, 2, false, 320);
    manager.AddPane(pane, wxAuiPaneInfo().Name("watch").Caption("Watch").Left().BestSize(200, 300));
    manager.Update();
    simtest::ToolkitSession::Settle();
    EXPECT_TRUE(pane->IsVisible());
    EXPECT_EQ(pane->SaveState(), 1);
    manager.GetPane(pane).Hide();
    manager.Update();
    EXPECT_FALSE(pane->IsVisible());
    EXPECT_EQ(pane->LoadState(), 1);
    // The state was saved while the pane was shown, so loading it undoes the Hide above.
    EXPECT_TRUE(manager.GetPane(pane).IsShown());
    EXPECT_TRUE(pane->IsVisible());
    // Loading the docking state must leave the entry tied to the same window.
    EXPECT_EQ(manager.GetPane(pane).window, pane);
    // Stretching a docked pane changes its depth by the difference (the dock keeps a third of the
    // frame at most, so it is narrowed here).
    const int width = pane->GetSize().GetWidth();
    const wxSize change = pane->StretchPane(width - 40, false);
    // Docked, the result is the change in size; for a floating pane below it is the frame's new
    // size. The second argument picks the height when true and the width when false, and a target
    // of 0 changes nothing.
    EXPECT_EQ(change, wxSize(-40, 0));
    simtest::ToolkitSession::Settle();
    EXPECT_EQ(pane->GetSize().GetWidth(), width - 40);
    EXPECT_EQ(pane->StretchPane(0, false), wxSize(0, 0));
    // A floating pane is as visible as its frame, and stretching resizes the frame.
    manager.GetPane(pane).Float().FloatingSize(220, 320);
    manager.Update();
    simtest::ToolkitSession::Settle();
    wxWindow* floating = pane->GetParent();
    ASSERT_NE(floating, frame);
    EXPECT_TRUE(pane->IsVisible());
    EXPECT_EQ(pane->StretchPane(260, true), wxSize(floating->GetSize().GetWidth(), 260));
    EXPECT_EQ(floating->GetSize().GetHeight(), 260);
    // Only the floating frame is hidden, so IsVisible has to look beyond the pane itself.
    floating->Hide();
    EXPECT_FALSE(pane->IsVisible());
    // The manager hooks into the frame's event handling and has to let go before TearDown destroys
    // the frame.
    manager.UnInit();
}

TEST_F(PaneFixture, HelpIdsComeFromThePaneIdOrAreZero) {
    CQxDockablePane* pane = MakePane(holder, 0, 1, false, 500);
    // Pane topics are the id plus 0x10000, here 65536 + 500 = 66036; a pane made with wxID_ANY
    // reports 0 without the offset.
    EXPECT_EQ(pane->HelpHitTest(wxPoint(10, 10)), 0x10000 + 500);
    CQxDockablePane* anonymous = MakePane(holder, 0, 1, false, wxID_ANY);
    EXPECT_EQ(anonymous->HelpHitTest(wxPoint(10, 10)), 0);
}

} // namespace
