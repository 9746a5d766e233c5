#include "simstudio/shell/SimstudioAppLock.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

std::string CRunNumberLock::LockName(const std::string& edition, int run, long version) {
    char name[64];
    std::snprintf(name, sizeof name, run == 0 ? "%s0%07ld" : "%s1%07ld", edition.c_str(), version);
    return name;
}

namespace {
// The descriptor holding the lock, or -1 when another process holds it or the file cannot be opened.
int TryLock(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}
} // namespace

int CRunNumberLock::Take(const std::string& folder, const std::string& edition, long version,
                         bool allowSecond) {
    Release();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (int run = 0; run < (allowSecond ? 2 : 1); ++run) {
        const int fd = TryLock(folder + LockName(edition, run, version));
        if (fd >= 0) {
            m_fd = fd;
            m_run = run;
            return run;
        }
    }
    return -1;
}

void CRunNumberLock::Release() {
    if (m_fd >= 0) ::close(m_fd); // closing the descriptor drops the lock; the file stays
    m_fd = -1;
    m_run = -1;
}

std::string RunLockFolder(const char* runtimeDir, const std::string& fallback) {
    if (runtimeDir && runtimeDir[0] == '/') return std::string(runtimeDir) + "/simstudio/";
    return fallback;
}
