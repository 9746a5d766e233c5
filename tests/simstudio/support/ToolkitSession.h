// One toolkit session on a private virtual X display for a whole test program: Xvfb picks a free
// display, the toolkit starts on it once (GTK cannot be started twice in a process). Tests skip when
// the server or the toolkit cannot start.
#pragma once

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/utils.h>

#include "simstudio/support/XvfbServer.h"

#include <cstdlib>

namespace simtest {

class ToolkitSession : public ::testing::Environment {
public:
    void SetUp() override {
        if (!m_server.Start()) return;
        setenv("DISPLAY", m_server.Display().c_str(), 1);
        setenv("GDK_BACKEND", "x11", 1);
        setenv("NO_AT_BRIDGE", "1", 1);
        static char name[] = "simstudio_wx_tests";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        // A GUI application object: without one the toolkit starts as a console program.
        wxApp::SetInstance(new wxApp);
        Ready() = wxEntryStart(argc, argv);
        // A failed toolkit check fails the running test instead of waiting for a dialog's answer.
        wxSetAssertHandler([](const wxString& file, int line, const wxString& func, const wxString& cond,
                              const wxString& msg) {
            ADD_FAILURE_AT(file.utf8_str(), line) << "toolkit check failed in " << func.utf8_str() << ": "
                                                  << cond.utf8_str() << " " << msg.utf8_str();
        });
    }
    void TearDown() override {
        if (Ready()) wxEntryCleanup();
        Ready() = false;
    }
    static bool& Ready() {
        static bool ready = false;
        return ready;
    }
    // Lets the toolkit handle what is queued (realising, sizes, paints).
    static void Settle() {
        for (int i = 0; i < 5; ++i)
            wxTheApp->Yield(true);
    }
    // Also what the X server answers after a while (configure notifications, frame-clock paints).
    static void SettleFor(int milliseconds) {
        for (int waited = 0; waited < milliseconds; waited += 10) {
            wxTheApp->Yield(true);
            wxMilliSleep(10);
        }
        Settle();
    }

private:
    XvfbServer m_server;
};

} // namespace simtest
