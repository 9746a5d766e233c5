// The main window's analysis commands on a virtual X display: the modeless cutting graph is single
// and holds interaction-mode bit 0x1 while open, and the animation slider on the simulation bar
// moves with the slower and faster commands and hands its position to the kernel.
#include "MainWindowFixture.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "simstudio/analysis/ToolBarSliderButton.h"
#include "simstudio/analysis/wx/CutGraphDlg.h"
#include "simstudio/analysis/wx/DxfAdjustDlg.h"
#include "simstudio/analysis/wx/DxfDisplayDlg.h"
#include "simstudio/analysis/wx/HoleCheckDlg.h"
#include "simstudio/shell/wx/MainFrameWnd.h"
#include "simstudio/shell/wx/SimstudioView.h"

#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/glcanvas.h>

#include <cstdio>
#include <utility>

namespace main_window_analysis_test {

using simtest::ToolkitSession;

// Keeps the slider positions the frame sends down, in order, so a test can compare the whole
// sequence. The fixture holds it as `kernel`; the tests act on `window` and then read the outcome
// from `frame`, `kernel` or the window's own pointers.
class SliderKernel : public FakeKernel {
public:
    long guiSetAnimSlider(long step) override {
        steps.push_back(step);
        // Positions 0 to 4 are accepted and anything else gets -1. The step is stored before this
        // check, so a refused one such as 5 would still show up in `steps`.
        return step >= 0 && step <= 4 ? 0 : -1;
    }
    std::vector<long> steps;
};

class MainWindowAnalysis : public simtest::MainWindowFixture<SliderKernel> {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // A skip or fatal assertion in the base SetUp returns only from that function, so without
        // this test a window would be opened with no display or kernel.
        if (Unready()) return;
        kernel.paramU[41] = 1; // the graph runs modeless
        ASSERT_TRUE(Open()->Created());
    }
};

TEST_F(MainWindowAnalysis, TheModelessGraphIsSingleAndHoldsItsModeBit) {
    EXPECT_TRUE(window->OnCutGraphCommand(CMainFrameWnd::kCmdCutGraph));
    CGraph* graph = window->CutGraph();
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(frame.ModeFlags() & 0x1u, 0x1u);
    // The second command must find the open graph and keep it; a new one would show as a different
    // pointer.
    window->OnCutGraphCommand(CMainFrameWnd::kCmdCutGraph);
    EXPECT_EQ(window->CutGraph(), graph);
    window->RefreshCutGraph(true);
    graph->CloseWindow();
    // Pending events run before the window is asked again. `graph` is not used after its close.
    ToolkitSession::Settle();
    EXPECT_EQ(window->CutGraph(), nullptr);
    EXPECT_EQ(frame.ModeFlags() & 0x1u, 0u);
}

TEST_F(MainWindowAnalysis, CommandsFollowTheirEnableRules) {
    // Sends the window a made-up update event, as the toolkit does for menus and bars, and returns
    // the pair enabled, checked. The tests below read `first` for one and `second` for the other.
    const auto state = [this](int command) {
        wxUpdateUIEvent event(command);
        window->GetEventHandler()->ProcessEvent(event);
        return std::pair<bool, bool>{event.GetEnabled(), event.GetChecked()};
    };
    // No load calculation, no feed in the run, an edition without the safe monitor.
    EXPECT_FALSE(state(CMainFrameWnd::kCmdCutGraph).first);
    EXPECT_FALSE(state(CMainFrameWnd::kCmdFeedDistribution).first);
    EXPECT_FALSE(state(CMainFrameWnd::kCmdLDistribution).second);
    EXPECT_FALSE(state(CMainFrameWnd::kCmdSafeMonitorReplay).first);
    EXPECT_TRUE(state(CMainFrameWnd::kCmdAnimationFaster).first);
    // Line colour mode 4 is what puts the check mark on the feed distribution command; the next
    // event reads the mode afresh.
    frame.LineColorModeRef() = 4;
    EXPECT_TRUE(state(CMainFrameWnd::kCmdFeedDistribution).second);
}

TEST_F(MainWindowAnalysis, AnOpenGraphGoesWithTheWindow) {
    window->OnCutGraphCommand(CMainFrameWnd::kCmdCutGraph);
    ASSERT_NE(window->CutGraph(), nullptr);
    window->Destroy();
    // The fixture's CloseWindow returns at once on null, so teardown does not destroy the window
    // twice. `frame` is a fixture member and outlives the window, so its flags can still be read.
    window = nullptr;
    ToolkitSession::Settle();
    EXPECT_EQ(frame.ModeFlags() & 0x1u, 0u);
}

TEST_F(MainWindowAnalysis, TheSpeedSliderFollowsTheSlowerAndFasterCommands) {
    ToolkitSession::Settle();
    const int start = CToolBarSliderButton::GetCurrentValue();
    ASSERT_GE(start, 0); // the simulation bar carries the slider
    // Drops whatever was sent while the window opened, leaving just the two commands below to be
    // compared.
    kernel.steps.clear();
    // The slider stops at 4. From 2 the commands give 3 and then 2; from 4 they give 4 and then 3,
    // and the kernel is still expected to receive the unchanged 4.
    const int up = start < 4 ? start + 1 : start;
    window->OnCutGraphCommand(CMainFrameWnd::kCmdAnimationFaster);
    EXPECT_EQ(CToolBarSliderButton::GetCurrentValue(), up);
    EXPECT_EQ(frame.AnimationSlider(), up);
    window->OnCutGraphCommand(CMainFrameWnd::kCmdAnimationSlower);
    EXPECT_EQ(CToolBarSliderButton::GetCurrentValue(), up - 1);
    EXPECT_EQ(frame.AnimationSlider(), up - 1);
    EXPECT_EQ(kernel.steps, (std::vector<long>{up, up - 1}));
}

TEST_F(MainWindowAnalysis, TheDxfDisplayIsSingleHoldsItsBitAndItsAdjustmentEndsWithThePickMode) {
    window->OpenDxfDisplay();
    CDxfDisplay* dialog = window->DxfDisplayWindow();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(frame.ModeFlags() & 0x20000u, 0x20000u);
    window->OpenDxfDisplay();
    EXPECT_EQ(window->DxfDisplayWindow(), dialog);
    // Opening the adjustment hides the display dialog and sets the pick mode; the next step
    // depends on both.
    dialog->OpenPlacementTool(false);
    ASSERT_NE(dialog->AdjustDialog(), nullptr);
    EXPECT_EQ(frame.PickMode(), 0x1000000u);
    EXPECT_FALSE(dialog->IsShown());
    // Leaving the DXF point pick mode closes the adjustment and brings the dialog back.
    frame.SetPickMode(0, true);
    // Checked before any events are processed, so the adjustment has to end inside SetPickMode
    // itself.
    EXPECT_EQ(dialog->AdjustDialog(), nullptr);
    EXPECT_TRUE(dialog->IsShown());
    ToolkitSession::Settle();
    EXPECT_TRUE(dialog->CloseDialog());
    EXPECT_EQ(window->DxfDisplayWindow(), nullptr);
    EXPECT_EQ(frame.ModeFlags() & 0x20000u, 0u);
    ToolkitSession::Settle();
}

TEST_F(MainWindowAnalysis, TheHoleCheckIsSingleAndHoldsItsBit) {
    window->OpenHoleCheck();
    CHoleComp* check = window->HoleCheckWindow();
    ASSERT_NE(check, nullptr);
    // This is a bit of the mode flags; the DXF pick mode has the same value but is read through
    // PickMode.
    EXPECT_EQ(frame.ModeFlags() & 0x1000000u, 0x1000000u);
    window->OpenHoleCheck();
    EXPECT_EQ(window->HoleCheckWindow(), check);
    check->CloseCheck();
    // The pointer and the bit must both be cleared when CloseCheck returns, before Settle runs.
    EXPECT_EQ(window->HoleCheckWindow(), nullptr);
    EXPECT_EQ(frame.ModeFlags() & 0x1000000u, 0u);
    ToolkitSession::Settle();
}

} // namespace main_window_analysis_test
