// Tool bars and status bar: buttons from the tool-bar resources, their state under the program's key
// names (saving replaces the old key, a missing key changes nothing, a damaged one falls back to the
// resource), pane records by index and clicks that reach the owner only from enabled panes.
#include "simstudio/support/ToolkitSession.h"

#include "simstudio/uikit/wx/QxStatusBarEx.h"
#include "simstudio/uikit/wx/QxToolBarEx.h"
#include "simstudiores/ToolBarsMenus.h"

#include <wx/dcclient.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/frame.h>

#include <cstdio>
#include <vector>

namespace {

// Gives each test a real frame and an empty configuration file of its own. Saved bar states thus
// neither leak between tests nor touch the user's settings.
class BarsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
        frame = new wxFrame(nullptr, wxID_ANY, "bars", wxDefaultPosition, wxSize(700, 300));
        // The frame collects pane clicks by pane id, which lets a test see whether a click went to
        // it or to an owner set on the bar.
        frame->Bind(EVT_QXSTATUS_PANECLICK, [this](wxCommandEvent& e) { clicks.push_back(e.GetId()); });
        frame->Show();
        configPath = wxFileName::CreateTempFileName("qxbars");
        // Set returns the configuration that was active before. It is kept so that TearDown can
        // put it back.
        previous = wxConfigBase::Set(new wxFileConfig("uikit", "", configPath, "", wxCONFIG_USE_LOCAL_FILE));
    }
    void TearDown() override {
        if (!frame) return;
        // Set hands back the test's own configuration, which is then deleted. A wxFileConfig
        // writes its changes on destruction, so the file may be removed only after this line.
        delete wxConfigBase::Set(previous);
        std::remove(configPath.utf8_str());
        frame->Destroy();
        simtest::ToolkitSession::Settle();
    }
    // Uses the resource number as the window id too, so the state keys in the tests carry that
    // same number. The frame owns the bar.
    CQxToolBarEx* MakeBar(std::uint32_t resource) {
        auto* bar = new CQxToolBarEx;
        EXPECT_TRUE(bar->Create(frame, static_cast<int>(resource)));
        EXPECT_TRUE(bar->LoadToolBar(resource));
        return bar;
    }
    static std::vector<int> Resource(std::uint32_t id) {
        const auto buttons = simstudiores::LoadToolBar(id);
        return {buttons.begin(), buttons.end()};
    }
    // Builds a status bar with one pane for each id. The size event and the settling give the
    // panes their final rectangles, without which CentreOf could aim at the wrong place.
    CQxStatusBarEx* MakeStatusBar(std::vector<std::uint32_t> ids) {
        auto* bar = new CQxStatusBarEx;
        EXPECT_TRUE(bar->Create(frame, 59393));
        EXPECT_TRUE(bar->SetIndicators(ids.data(), static_cast<int>(ids.size())));
        frame->SetStatusBar(bar);
        frame->SendSizeEvent();
        simtest::ToolkitSession::Settle();
        return bar;
    }
    // Gives a point well inside the pane, in the bar's own coordinates, for use as a click
    // position.
    static wxPoint CentreOf(CQxStatusBarEx* bar, int pane) {
        wxRect rect;
        EXPECT_TRUE(bar->GetFieldRect(pane, rect));
        return {rect.x + rect.width / 2, rect.y + rect.height / 2};
    }

    wxFrame* frame = nullptr;
    wxString configPath;
    wxConfigBase* previous = nullptr;
    std::vector<int> clicks;
};

TEST_F(BarsFixture, ToolBarHoldsTheResourceButtonsAsTextButtons) {
    CQxToolBarEx* bar = MakeBar(477);
    EXPECT_EQ(bar->ButtonCommands(), Resource(477));
    EXPECT_EQ(bar->ResourceId(), 477u);
    // The button of 32832 is labelled with its tip.
    EXPECT_EQ(bar->GetToolLabel(32832), wxString::FromUTF8(simstudiores::CommandTip(32832)));
    auto* none = new CQxToolBarEx;
    ASSERT_TRUE(none->Create(frame, 4711));
    // An id without a tool-bar resource is refused, and the bar stays empty but usable.
    EXPECT_FALSE(none->LoadToolBar(4711));
    EXPECT_EQ(none->GetToolCount(), 0u);
}

TEST_F(BarsFixture, KeyNamesCarryTheIndexAndTheExtraIdInHexadecimal) {
    CQxToolBarEx* bar = MakeBar(654);
    // An index of -1 puts the control's own id in the key, and an extra id of -1 adds nothing.
    // Otherwise the index is written in decimal and the extra id in hexadecimal right after it: 12
    // and 255 give 12ff, while 654 with 0x1A gives 6541a.
    EXPECT_EQ(bar->StateKey("", -1, -1), "QxToolBars/QxToolBar-654");
    EXPECT_EQ(bar->StateKey("", 12, 255), "QxToolBars/QxToolBar-12ff");
    EXPECT_EQ(bar->StateKey("Workspace/", -1, 0x1A), "Workspace/QxToolBar-6541a");
    CQxStatusBarEx* status = MakeStatusBar({0, 106});
    EXPECT_EQ(status->StateKey("", -1, -1), "QxStatusBars/QxStatusBar-59393");
    EXPECT_EQ(status->StateKey("", 3, 16), "QxStatusBars/QxStatusBar-310");
}

TEST_F(BarsFixture, SavingReplacesTheOldKeyAndLoadingRestoresTheButtons) {
    CQxToolBarEx* bar = MakeBar(129);
    wxConfigBase* config = wxConfigBase::Get();
    // A value of an earlier save that the program no longer writes must not survive.
    config->Write("/QxToolBars/QxToolBar-129/Stale", 1);
    bar->SetName("Standard");
    ASSERT_EQ(bar->SaveState(), 1);
    // The stale entry disappears because saving drops the old group before it writes, instead of
    // overwriting single values.
    EXPECT_FALSE(config->HasEntry("/QxToolBars/QxToolBar-129/Stale"));
    wxString name, buttons;
    EXPECT_TRUE(config->Read("/QxToolBars/QxToolBar-129/Name", &name));
    EXPECT_EQ(name, "Standard");
    EXPECT_TRUE(config->Read("/QxToolBars/QxToolBar-129/Buttons", &buttons));
    EXPECT_TRUE(buttons.StartsWith("32804,32806,0,"));

    // The user took buttons away; a later load gives the saved set back.
    config->Write("/QxToolBars/QxToolBar-129/Buttons", "32807,0,32805");
    ASSERT_EQ(bar->LoadState(), 1);
    // Loading rebuilds the bar from the stored list, in its order and with the 0 entry kept.
    // Saving again must yield exactly the same text.
    EXPECT_EQ(bar->ButtonCommands(), (std::vector<int>{32807, 0, 32805}));
    ASSERT_EQ(bar->SaveState(), 1);
    EXPECT_TRUE(config->Read("/QxToolBars/QxToolBar-129/Buttons", &buttons));
    EXPECT_EQ(buttons, "32807,0,32805");

    EXPECT_EQ(bar->RemoveStateFromRegistry(), 1);
    EXPECT_FALSE(config->HasGroup("/QxToolBars/QxToolBar-129"));
    // The second removal finds no group left and reports that with 0.
    EXPECT_EQ(bar->RemoveStateFromRegistry(), 0);
}

TEST_F(BarsFixture, MissingOrDamagedStateLeavesTheResourceButtons) {
    CQxToolBarEx* bar = MakeBar(550);
    EXPECT_EQ(bar->LoadState(), 0); // no key
    EXPECT_EQ(bar->ButtonCommands(), Resource(550));
    wxConfigBase* config = wxConfigBase::Get();
    config->Write("/QxToolBars/QxToolBar-550/Name", "Work view"); // a key without "Buttons"
    // A group that exists but has no button list counts as no saved state, the same as a missing
    // group.
    EXPECT_EQ(bar->LoadState(), 0);
    EXPECT_EQ(bar->ButtonCommands(), Resource(550));
    // The first entry reads as a number, yet one bad entry discards the whole list, so the bar
    // never ends up with part of a damaged set.
    config->Write("/QxToolBars/QxToolBar-550/Buttons", "33213,rubbish,70000");
    bar->LoadState();
    EXPECT_EQ(bar->ButtonCommands(), Resource(550));
}

TEST_F(BarsFixture, APaneToolBarIsNotListedAndAsksItsOwner) {
    auto* pane = new wxPanel(frame);
    auto* bar = new CQxDockableToolBar;
    ASSERT_TRUE(bar->Create(pane, 2262));
    ASSERT_TRUE(bar->LoadToolBar(2262));
    EXPECT_FALSE(bar->AllowShowOnList());
    EXPECT_TRUE(CQxToolBarEx().AllowShowOnList());
    // No owner has been set yet, so the bar falls back to its parent.
    EXPECT_EQ(bar->Owner(), pane);
    int frameAsked = 0, paneAsked = 0;
    // The two handlers give opposite answers for the same command, so the button's state shows
    // which window decided it.
    frame->Bind(wxEVT_UPDATE_UI, [&](wxUpdateUIEvent& e) { ++frameAsked; e.Enable(true); }, 33090);
    pane->Bind(wxEVT_UPDATE_UI, [&](wxUpdateUIEvent& e) { ++paneAsked; e.Enable(false); }, 33090);
    bar->SetOwner(pane);
    bar->SetRouteCommandsViaFrame(false);
    bar->UpdateCommandStates();
    EXPECT_EQ(paneAsked, 1);
    EXPECT_FALSE(bar->GetToolEnabled(33090));
    bar->SetRouteCommandsViaFrame(true);
    bar->UpdateCommandStates();
    // The frame may be asked more than once, so the count is only checked as a lower bound, and
    // the enabled button proves whose answer was used.
    EXPECT_GE(frameAsked, 1);
    EXPECT_TRUE(bar->GetToolEnabled(33090));
}

TEST_F(BarsFixture, PaneRecordsByIndexAndTheStretchPane) {
    CQxStatusBarEx* bar = MakeStatusBar({0, 106, 102});
    EXPECT_EQ(bar->GetPaneInfo(-1), nullptr);
    EXPECT_EQ(bar->GetPaneInfo(3), nullptr);
    ASSERT_NE(bar->GetPaneInfo(2), nullptr);
    EXPECT_EQ(bar->GetPaneInfo(2)->id, 102u);
    // No stretch pane: index 255 is just out of range.
    EXPECT_EQ(bar->GetPaneInfo(255), nullptr);
    // Once pane 1 has the stretch style, index 255 becomes another name for it and yields the very
    // same record.
    bar->SetPaneInfo(1, 106, CQxStatusBarEx::SBPS_STRETCH, 0);
    EXPECT_EQ(bar->GetPaneInfo(255), bar->GetPaneInfo(1));
    EXPECT_EQ(bar->CommandToIndex(102), 2);
    EXPECT_EQ(bar->CommandToIndex(4711), -1);
    // A bar that was never created has no panes and must answer queries without failing.
    CQxStatusBarEx empty;
    EXPECT_EQ(empty.GetPaneInfo(0), nullptr);
    EXPECT_FALSE(empty.SetIndicators(nullptr, 0));
}

TEST_F(BarsFixture, OnlyEnabledPanesReportClicksToTheOwner) {
    CQxStatusBarEx* bar = MakeStatusBar({0, 106, 103, 104});
    // Panes are enabled by index but remembered by id, so index 2 becomes 103. Repeated and
    // out-of-range indexes leave the list unchanged.
    bar->EnablePaneClick(2);
    bar->EnablePaneClick(2); // given once only
    bar->EnablePaneClick(9); // no such pane
    bar->EnablePaneClick(-1);
    EXPECT_EQ(bar->ClickablePanes(), (std::vector<std::uint32_t>{103}));
    bar->HandleLeftUp(CentreOf(bar, 3)); // never enabled
    bar->HandleLeftUp(CentreOf(bar, 2));
    // Settling delivers clicks that were only posted. Pane 3 was clicked as well, so a missing 104
    // shows that its click was dropped.
    simtest::ToolkitSession::Settle();
    EXPECT_EQ(clicks, (std::vector<int>{103}));
    // The click goes to the owner when the bar has one.
    auto* owner = new wxPanel(frame);
    std::vector<int> ownerClicks;
    owner->Bind(EVT_QXSTATUS_PANECLICK, [&](wxCommandEvent& e) { ownerClicks.push_back(e.GetId()); });
    bar->SetOwner(owner);
    bar->HandleLeftUp(CentreOf(bar, 2));
    simtest::ToolkitSession::Settle();
    EXPECT_EQ(ownerClicks, (std::vector<int>{103}));
    // The count stays at 1, so a click sent to the owner does not reach the frame too.
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_EQ(WM_QXSTATUS_PANECLICK, 3034u);
}

TEST_F(BarsFixture, FittedTextSetsPaneOneToTheTextWidth) {
    CQxStatusBarEx* bar = MakeStatusBar({0, 106, 102});
    bar->SetPaneInfo(1, 106, CQxStatusBarEx::SBPS_STRETCH, 0);
    const wxString text = "Loading the project";
    ASSERT_TRUE(SetStatusPaneTextFit(bar, text));
    wxClientDC dc(bar);
    // The text must be measured in the bar's own font, or the width would not match the pane's,
    // which is compared without any margin.
    dc.SetFont(bar->GetFont());
    EXPECT_EQ(bar->GetPaneInfo(1)->width, dc.GetTextExtent(text).GetWidth());
    EXPECT_EQ(bar->GetStatusText(1), text);
    EXPECT_FALSE(SetStatusPaneTextFit(nullptr, text));
}

} // namespace
