#include "nckernel/workactions/ProcessScratch.h"

#include "platform/FileSystem.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

namespace {

struct ScratchFolder {
    pid_t owner;
    std::wstring base;
    std::wstring folder;
};

std::mutex g_mutex;
// Never destroyed: the exit handler may run after static destructors.
std::vector<ScratchFolder>& Folders() {
    static auto* folders = new std::vector<ScratchFolder>;
    return *folders;
}

// A forked child inherits the list and the handler; it removes only the folders it made itself.
void RemoveOwnFolders() {
    std::lock_guard lock(g_mutex);
    const pid_t self = ::getpid();
    std::vector<ScratchFolder>& folders = Folders();
    for (const ScratchFolder& f : folders) {
        std::error_code ec;
        if (f.owner == self) std::filesystem::remove_all(platform::NativePath(f.folder), ec);
    }
    std::erase_if(folders, [self](const ScratchFolder& f) { return f.owner == self; });
}

bool IsOwnFolder(const std::wstring& folder) {
    struct stat st {};
    return ::lstat(platform::NativePath(folder).c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid();
}

} // namespace

std::wstring ProcessScratchFolder(const std::wstring& base) {
    if (base.empty()) return base;
    std::wstring parent = base;
    if (parent.back() != L'/' && parent.back() != L'\\') parent += L'/';
    std::lock_guard lock(g_mutex);
    const pid_t self = ::getpid();
    std::vector<ScratchFolder>& folders = Folders();
    for (const ScratchFolder& f : folders)
        if (f.owner == self && f.base == parent && IsOwnFolder(f.folder)) return f.folder;
    std::erase_if(folders, [&](const ScratchFolder& f) { return f.owner == self && f.base == parent; });
    // mkdtemp makes the folder with mode 0700 and never takes an existing name.
    std::string pattern = platform::NativePath(parent) + "_qx" + std::to_string(self) + "_XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) return parent;
    static const bool registered = std::atexit(RemoveOwnFolders) == 0;
    (void)registered;
    ScratchFolder made{self, parent, platform::WideFromNative(pattern) + L"/"};
    folders.push_back(made);
    return made.folder;
}
