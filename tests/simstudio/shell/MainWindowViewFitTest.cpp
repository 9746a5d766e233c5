// The main window's views once the start-up's projects are in, on a virtual X display over the real
// kernel: a view that takes no plane from the last run is fitted to the works the project brought.
#include "simstudio/support/ToolkitSession.h"
#include "RecordingHost.h"
#include "ShellTestSupport.h"
#include "ViewKernelSession.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/workactions/WorkJigExtents.h"
#include "simstudio/shell/wx/ChildFrame.h"
#include "simstudio/shell/wx/MainFrameWnd.h"
#include "simstudio/shell/wx/SimstudioView.h"

#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/glcanvas.h>

#include <cstdio>

namespace main_window_view_fit_test {

using simtest::ToolkitSession;

class MainWindowViewFit : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
        if (!wxGLCanvas::IsDisplaySupported(CSimstudioView::GlAttributes())) GTEST_SKIP() << "no GL visual";
        configPath = wxFileName::CreateTempFileName("mainwnd-fit");
        previousConfig = wxConfigBase::Set(new wxFileConfig("mainwnd", "", configPath, "", wxCONFIG_USE_LOCAL_FILE));
        ASSERT_EQ(simtest::StartViewKernel(kFieldVorn), 0);
        kernelStarted = true;
        ClearSceneExtent();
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
        ClearSceneExtent();
        if (kernelStarted) simtest::StopViewKernel();
        if (previousConfig) {
            delete wxConfigBase::Set(previousConfig);
            std::remove(configPath.utf8_str());
        }
    }
    QxViewCtx* FirstKernelView() const {
        if (window->ViewFrames().Entries().empty()) return nullptr;
        return GetKernelView(static_cast<int>(window->ViewFrames().Entries()[0].frame->ViewIndex()));
    }

    FakeKernel kernel;
    RecordingHost batchKernel;
    CapturedOutput out;
    CMainFrame frame{kernel, batchKernel, out};
    CMainFrameWnd::Options options;
    CMainFrameWnd* window = nullptr;
    bool kernelStarted = false;
    wxString configPath;
    wxConfigBase* previousConfig = nullptr;
};

// The first view is made with the window, before any project; the project's works (here a scene
// box away from the origin) come later. At the end of the start-up a first run, which has no saved
// view placements, finds the view centred on the works and sized to them.
TEST_F(MainWindowViewFit, AtTheEndOfTheStartUpTheFirstViewShowsTheProjectsWorks) {
    window->OpenNewView(); // as the program's start does
    ToolkitSession::Settle();
    QxViewCtx* view = FirstKernelView();
    ASSERT_NE(view, nullptr);
    const double lo[3] = {200, 100, 0}, hi[3] = {500, 160, 40};
    WidenSceneExtent(lo, hi);
    ASSERT_TRUE(window->SavedPlacements().empty());
    window->ApplySavedPlacements();
    ToolkitSession::Settle();
    ASSERT_EQ(FirstKernelView(), view);
    EXPECT_NEAR(view->rotateCentre[0], 350.0, 1e-6);
    EXPECT_NEAR(view->rotateCentre[1], 130.0, 1e-6);
    EXPECT_NEAR(view->rotateCentre[2], 20.0, 1e-6);
    // The picture's width holds the works' 300 with the fit's margin.
    EXPECT_GT(view->currentBox[3] - view->currentBox[0], 300.0);
}

} // namespace main_window_view_fit_test
