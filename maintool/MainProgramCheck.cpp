#include "maintool/MainProgramCheck.h"

#include "maintool/UtilityApp.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsProcessId(const char* name) {
    if (*name == '\0') return false;
    for (const char* p = name; *p; ++p)
        if (*p < '0' || *p > '9') return false;
    return true;
}

std::string ProgramBaseName(const std::string& processFolder) {
    char target[4096];
    const ssize_t n = ::readlink((processFolder + "/exe").c_str(), target, sizeof target - 1);
    if (n <= 0) return "<unknown>";
    target[n] = '\0';
    const std::string path(target, static_cast<std::size_t>(n));
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool AnyMainProgramProcess(const std::string& procRoot) {
    DIR* dir = ::opendir(procRoot.c_str());
    if (dir == nullptr) return false;
    bool found = false;
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsProcessId(entry->d_name)) continue;
        if (IsMainProgramName(ProgramBaseName(procRoot + "/" + entry->d_name))) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// A run lock's name: the edition word, the run digit, the version in seven digits.
bool IsRunLockName(const std::string& name) {
    for (const char* word : {"SOLID", "TIRSO", "TOOL", "TURN", "Kiv", "Vorn"}) {
        const std::string w = word;
        if (name.size() != w.size() + 8 || name.compare(0, w.size(), w) != 0) continue;
        if (name[w.size()] != '0' && name[w.size()] != '1') return false;
        for (std::size_t i = w.size() + 1; i < name.size(); ++i)
            if (name[i] < '0' || name[i] > '9') return false;
        return true;
    }
    return false;
}

// The lock is only tried, never waited for, and let go at once; the file is never created.
bool IsLockHeld(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool held = false;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd); // drops the shared lock when it was taken
    return held;
}

bool AnyRunLockHeld(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return false;
    bool held = false;
    while (const dirent* entry = ::readdir(dir)) {
        if (IsRunLockName(entry->d_name) && IsLockHeld(folder + entry->d_name)) {
            held = true;
            break;
        }
    }
    ::closedir(dir);
    return held;
}

} // namespace

MainProgramProbe MainProgramProbeFromEnvironment() {
    MainProgramProbe probe;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/')
        probe.lockFolders.push_back(std::string(runtime) + "/simstudio/");
    const std::string base = BaseSettingsFolder(UtilityEnvironment::FromProcess());
    if (!base.empty()) probe.lockFolders.push_back(base);
    return probe;
}

bool IsMainProgramName(const std::string& baseName) {
    return baseName.find("simstudio") != std::string::npos;
}

bool IsMainProgramClosed(const MainProgramProbe& probe) {
    if (AnyMainProgramProcess(probe.procRoot)) return false;
    for (const std::string& folder : probe.lockFolders)
        if (AnyRunLockHeld(folder)) return false;
    return true;
}

bool IsMainProgramClosed() {
    return IsMainProgramClosed(MainProgramProbeFromEnvironment());
}
