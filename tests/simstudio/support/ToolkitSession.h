// One toolkit session on a private virtual X display for a whole test program: Xvfb picks a free
// display, the toolkit starts on it once (GTK cannot be started twice in a process). Tests skip when
// the server or the toolkit cannot start.
#pragma once

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace simtest {

class XvfbServer {
public:
    bool Start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        const std::string fd = std::to_string(fds[1]);
        m_pid = fork();
        if (m_pid == 0) {
            // The server goes with this program, also when a test crashes.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            close(fds[0]);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (m_pid < 0) {
            close(fds[0]);
            return false;
        }
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c;
        while (poll(&p, 1, 5000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty()) return false;
        m_display = ":" + number;
        return true;
    }
    ~XvfbServer() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    const std::string& Display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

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
