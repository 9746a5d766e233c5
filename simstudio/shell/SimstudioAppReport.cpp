/*
 * Sends three run results as one fixed-size block through a descriptor, within a time limit.
 * WriteExitReport gets the bytes from ExitReportBytes, then alternates non-blocking writes with
 * poll until all are out, an error ends the loop or the deadline passes. The SIGPIPE action and
 * the descriptor's flags are changed meanwhile and put back after the loop.
 */
#include "simstudio/shell/SimstudioAppReport.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {
constexpr std::size_t kReportBytes = 512;
}

std::string ExitReportBytes(long errors, long warnings, long batchState) {
    // Three 64-bit numbers and two commas take at most 62 characters, so the text is not cut.
    char text[96];
    const int n = std::snprintf(text, sizeof text, "%ld,%ld,%ld", errors, warnings, batchState);
    std::string bytes(kReportBytes, '\0');
    // For "0,2,1" the characters land at offsets 0, 2, 4, 6 and 8.
    for (int i = 0; i < n && 2 * static_cast<std::size_t>(i) + 1 < kReportBytes; ++i)
        bytes[2 * static_cast<std::size_t>(i)] = text[i]; // ASCII: the high byte stays zero
    return bytes;
}

bool WriteExitReport(int fd, long errors, long warnings, long batchState, int limitMs) {
    if (fd < 0) return false;
    const std::string bytes = ExitReportBytes(errors, warnings, batchState);
    // A reader that went away must not kill the program at its very end.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction old {};
    ::sigaction(SIGPIPE, &ignore, &old);
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);

    // One deadline covers all rounds, so a slow reader taking small pieces cannot stretch the
    // wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + sent, bytes.size() - sent);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{fd, POLLOUT, 0};
        ::poll(&p, 1, static_cast<int>(left.count()));
    }
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags);
    ::sigaction(SIGPIPE, &old, nullptr);
    return sent == bytes.size();
}
