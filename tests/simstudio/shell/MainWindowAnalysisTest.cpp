// The main window's analysis commands on a virtual X display: the modeless cutting graph is single
// and holds interaction-mode bit 0x1 while open, and the animation slider on the simulation bar
// moves with the slower and faster commands and hands its position to the kernel.
#include "simstudio/support/ToolkitSession.h"
#include "RecordingHost.h"
#include "ShellTestSupport.h"
#include "ViewKernelSession.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "simstudio/analysis/ToolBarSliderButton.h"
#include "simstudio/analysis/wx/CutGraphDlg.h"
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

class SliderKernel : public FakeKernel {
public:
    long guiSetAnimSlider(long step) override {
        steps.push_back(step);
        return step >= 0 && step <= 4 ? 0 : -1;
    }
    std::vector<long> steps;
};

class MainWindowAnalysis : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
        if (!wxGLCanvas::IsDisplaySupported(CSimstudioView::GlAttributes())) GTEST_SKIP() << "no GL visual";
        configPath = wxFileName::CreateTempFileName("mainwnd-analysis");
        previousConfig = wxConfigBase::Set(new wxFileConfig("mainwnd", "", configPath, "", wxCONFIG_USE_LOCAL_FILE));
        ASSERT_EQ(simtest::StartViewKernel(kFieldVorn), 0);
        kernelStarted = true;
        kernel.paramU[41] = 1; // the graph runs modeless
        window = new CMainFrameWnd(frame, options);
        ASSERT_TRUE(window->Created());
        window->Show();
        ToolkitSession::SettleFor(50);
    }
    void TearDown() override {
        if (window) {
            window->Destroy();
            ToolkitSession::Settle();
        }
        if (kernelStarted) simtest::StopViewKernel();
        if (!configPath.empty()) {
            delete wxConfigBase::Set(previousConfig);
            std::remove(configPath.utf8_str());
        }
    }

    SliderKernel kernel;
    RecordingHost batchKernel;
    CapturedOutput out;
    CMainFrame frame{kernel, batchKernel, out};
    CMainFrameWnd::Options options;
    CMainFrameWnd* window = nullptr;
    bool kernelStarted = false;
    wxString configPath;
    wxConfigBase* previousConfig = nullptr;
};

TEST_F(MainWindowAnalysis, TheModelessGraphIsSingleAndHoldsItsModeBit) {
    EXPECT_TRUE(window->OnCutGraphCommand(CMainFrameWnd::kCmdCutGraph));
    CGraph* graph = window->CutGraph();
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(frame.ModeFlags() & 0x1u, 0x1u);
    window->OnCutGraphCommand(CMainFrameWnd::kCmdCutGraph);
    EXPECT_EQ(window->CutGraph(), graph);
    window->RefreshCutGraph(true);
    graph->CloseWindow();
    ToolkitSession::Settle();
    EXPECT_EQ(window->CutGraph(), nullptr);
    EXPECT_EQ(frame.ModeFlags() & 0x1u, 0u);
}

TEST_F(MainWindowAnalysis, CommandsFollowTheirEnableRules) {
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
    frame.LineColorModeRef() = 4;
    EXPECT_TRUE(state(CMainFrameWnd::kCmdFeedDistribution).second);
}

TEST_F(MainWindowAnalysis, AnOpenGraphGoesWithTheWindow) {
    window->OnCutGraphCommand(CMainFrameWnd::kCmdCutGraph);
    ASSERT_NE(window->CutGraph(), nullptr);
    window->Destroy();
    window = nullptr;
    ToolkitSession::Settle();
    EXPECT_EQ(frame.ModeFlags() & 0x1u, 0u);
}

TEST_F(MainWindowAnalysis, TheSpeedSliderFollowsTheSlowerAndFasterCommands) {
    ToolkitSession::Settle();
    const int start = CToolBarSliderButton::GetCurrentValue();
    ASSERT_GE(start, 0); // the simulation bar carries the slider
    kernel.steps.clear();
    const int up = start < 4 ? start + 1 : start;
    window->OnCutGraphCommand(CMainFrameWnd::kCmdAnimationFaster);
    EXPECT_EQ(CToolBarSliderButton::GetCurrentValue(), up);
    EXPECT_EQ(frame.AnimationSlider(), up);
    window->OnCutGraphCommand(CMainFrameWnd::kCmdAnimationSlower);
    EXPECT_EQ(CToolBarSliderButton::GetCurrentValue(), up - 1);
    EXPECT_EQ(frame.AnimationSlider(), up - 1);
    EXPECT_EQ(kernel.steps, (std::vector<long>{up, up - 1}));
}

} // namespace main_window_analysis_test
