// One toolkit session on a private Xvfb display for the program's window tests; a test skips when the
// server cannot start. A test program registers it once as a global test environment.
#pragma once

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace uikit_test {

// Xvfb picks a free display and writes its number to a pipe (-displayfd).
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

// GTK cannot be started twice in a process: one session for the whole program.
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
        wxApp::SetInstance(new wxApp);
        Ready() = wxEntryStart(argc, argv);
    }
    void TearDown() override {
        if (Ready()) wxEntryCleanup();
        Ready() = false;
    }
    static bool& Ready() {
        static bool ready = false;
        return ready;
    }

private:
    XvfbServer m_server;
};

inline void Settle() {
    for (int i = 0; i < 5; ++i)
        wxTheApp->Yield(true);
}

} // namespace uikit_test
