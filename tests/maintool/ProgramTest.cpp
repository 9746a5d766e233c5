// The program file itself: what it does where it cannot show its dialog.
#include <gtest/gtest.h>

#include <cstdlib>

#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Starts the built program at MAINTOOL_PATH as a child process with a hand-made environment,
// gathers its stderr through a pipe and its exit code through waitpid, and returns both in one
// struct. The test passes an environment that names no display and expects a plain message and
// exit code 1.
struct ProgramRun {
    // Stays -1 when the pipe or the spawn fails or a signal ends the child, which no exit code
    // from 0 to 255 can equal.
    int status = -1;
    std::string err;
};

// Runs the program with only the given environment, its stderr captured.
ProgramRun RunProgram(std::vector<std::string> environment) {
    ProgramRun run;
    int fds[2];
    if (::pipe(fds) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> env;
    for (std::string& e : environment)
        env.push_back(e.data());
    env.push_back(nullptr);
    char path[] = MAINTOOL_PATH;
    char* argv[] = {path, nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, path, &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    char buffer[4096];
    // The parent's write end must be closed by now, or read would never return 0. Reading before
    // waitpid keeps a child with much output from blocking on a full pipe.
    for (ssize_t n; spawned == 0 && (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        run.err.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    if (spawned == 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
    return run;
}

TEST(MaintoolProgram, WithoutADisplayItSaysSoAndEnds) {
    std::vector<std::string> env{"HOME=/nonexistent", "ASAN_OPTIONS=detect_leaks=0"};
    if (const char* tmp = std::getenv("TMPDIR")) env.push_back(std::string("TMPDIR=") + tmp);
    const ProgramRun run = RunProgram(env);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("maintool: the display cannot be opened"), std::string::npos) << run.err;
}

} // namespace
