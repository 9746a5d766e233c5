// The main window over the real kernel's views on a virtual X display, for the window tests: a
// private configuration file, the kernel started in one edition and the frame over a test kernel;
// undone in reverse order. Tests open the window themselves (`Open`) or in their own SetUp.
#pragma once

#include "simstudio/support/ToolkitSession.h"
#include "RecordingHost.h"
#include "ShellTestSupport.h"
#include "ViewKernelSession.h"
#include "simstudio/shell/wx/MainFrameWnd.h"
#include "simstudio/shell/wx/SimstudioView.h"

#include <gtest/gtest.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/glcanvas.h>

#include <cstdint>
#include <cstdio>

namespace simtest {

template <class Kernel>
class MainWindowFixture : public ::testing::Test {
protected:
    // A derived SetUp calls this first and stops when `Unready()`.
    void SetUp() override {
        if (!ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
        if (!wxGLCanvas::IsDisplaySupported(CSimstudioView::GlAttributes())) GTEST_SKIP() << "no GL visual";
        configPath = wxFileName::CreateTempFileName("mainwnd");
        previousConfig = wxConfigBase::Set(new wxFileConfig("mainwnd", "", configPath, "", wxCONFIG_USE_LOCAL_FILE));
        ASSERT_EQ(StartViewKernel(kFieldVorn), 0);
        kernelStarted = true;
    }
    void TearDown() override {
        CloseWindow();
        if (kernelStarted) StopViewKernel();
        kernelStarted = false;
        if (!configPath.empty()) {
            delete wxConfigBase::Set(previousConfig);
            std::remove(configPath.utf8_str());
            configPath.clear();
        }
    }
    bool Unready() const { return IsSkipped() || HasFatalFailure(); }
    CMainFrameWnd* Open(std::uint32_t batchWord = 0) {
        frame.SetBatchWord(batchWord);
        window = new CMainFrameWnd(frame, options);
        EXPECT_TRUE(window->Created());
        window->Show();
        ToolkitSession::SettleFor(50);
        return window;
    }
    void CloseWindow() {
        if (window == nullptr) return;
        window->Destroy();
        window = nullptr;
        ToolkitSession::Settle();
    }

    Kernel kernel;
    RecordingHost batchKernel;
    CapturedOutput out;
    CMainFrame frame{kernel, batchKernel, out};
    CMainFrameWnd::Options options;
    CMainFrameWnd* window = nullptr;
    bool kernelStarted = false;
    wxString configPath;
    wxConfigBase* previousConfig = nullptr;
};

} // namespace simtest
