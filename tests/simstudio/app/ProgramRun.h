// Runs the program in a child process on a scratch folder, as a user starts it: its data folder
// root/data, runtime folder root/run, HOME and current folder root, its output and errors captured.
#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace programrun {

inline std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Started {
    int status = -1;
    std::string out, err, report;
    bool aliveAtSignal = false; // still running when the SIGTERM of `termAfterMs` came
};

// Runs the program in `folder.root` with `args`; `reportFd`, when not -1, is a pipe's write end placed
// at that descriptor.
// With termAfterMs the program gets SIGTERM once that time has passed and, when readyText is given,
// once its output holds readyText readyCount times (a loaded machine may need far longer than the
// time given for the start-up; at most two minutes are waited).
template <class Folder>
Started RunProgram(const Folder& folder, const std::vector<std::string>& args, int reportFd = -1,
                   const char* dataHome = nullptr, const char* display = nullptr, int termAfterMs = -1,
                   const std::string& readyText = {}, std::size_t readyCount = 0) {
    namespace fs = std::filesystem;
    const fs::path& root = folder.root;
    const std::string dataFolder = (root / "data").string(), runFolder = (root / "run").string();
    const fs::path outPath = root / "out.txt", errPath = root / "err.txt";
    int pipeFds[2] = {-1, -1};
    if (reportFd >= 0 && ::pipe(pipeFds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("XDG_DATA_HOME", dataHome ? dataHome : dataFolder.c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", runFolder.c_str(), 1);
        ::setenv("HOME", root.c_str(), 1);
        // The program runs without a display unless the caller names one.
        ::unsetenv("WAYLAND_DISPLAY");
        if (display) {
            ::setenv("DISPLAY", display, 1);
            // As the toolkit tests run it: X11 and no accessibility bus.
            ::setenv("GDK_BACKEND", "x11", 1);
            ::setenv("NO_AT_BRIDGE", "1", 1);
            // LeakSanitizer's stop-the-world tracer can crash on the GL driver's and the toolkit's
            // threads at exit, which fails the run without a leak; the window's leaks are checked
            // in process by the main window tests.
            std::string asan = ::getenv("ASAN_OPTIONS") ? ::getenv("ASAN_OPTIONS") : "";
            ::setenv("ASAN_OPTIONS", (asan.empty() ? asan : asan + ":").append("detect_leaks=0").c_str(), 1);
        } else {
            ::unsetenv("DISPLAY");
        }
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, 1);
        ::dup2(err, 2);
        if (reportFd >= 0) {
            ::close(pipeFds[0]);
            if (pipeFds[1] != reportFd) {
                ::dup2(pipeFds[1], reportFd);
                ::close(pipeFds[1]);
            }
        }
        std::vector<char*> argv{const_cast<char*>(SIMSTUDIO_EXE)};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::chdir(root.c_str());
        ::execv(SIMSTUDIO_EXE, argv.data());
        ::_exit(127);
    }
    Started result;
    if (reportFd >= 0) {
        ::close(pipeFds[1]);
        char buffer[1024];
        ssize_t n;
        while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
            result.report.append(buffer, static_cast<std::size_t>(n));
        ::close(pipeFds[0]);
    }
    int status = 0;
    bool ended = false;
    if (termAfterMs >= 0) {
        const auto ready = [&] {
            if (readyText.empty()) return true;
            const std::string out = FileText(outPath);
            std::size_t n = 0;
            for (std::size_t at = out.find(readyText); at != std::string::npos; at = out.find(readyText, at + 1))
                ++n;
            return n >= readyCount;
        };
        constexpr int kStepMs = 100, kLimitMs = 120000;
        for (int waited = 0; waited < kLimitMs; waited += kStepMs) {
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                ended = true;
                break;
            }
            if (waited >= termAfterMs && ready()) break;
            ::usleep(kStepMs * 1000);
        }
        if (!ended) ended = ::waitpid(pid, &status, WNOHANG) == pid;
        result.aliveAtSignal = !ended;
        if (!ended) ::kill(pid, SIGTERM);
    }
    if (!ended) ::waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = FileText(outPath);
    result.err = FileText(errPath);
    return result;
}

} // namespace programrun
