#include "maintool/FileCleanup.h"

#include "platform/FileSystem.h"
#include "platform/Utf8.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The file finder of the settings folder matches names without regard to ASCII case.
bool HasMofExtension(const std::string& name) {
    static const char kExtension[] = ".mof";
    const std::size_t n = sizeof kExtension - 1;
    if (name.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        char c = name[name.size() - n + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kExtension[i]) return false;
    }
    return true;
}

// What the finder counts as a folder: a folder, or a link to one.
bool IsFolderEntry(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return false;
    if (S_ISDIR(st.st_mode)) return true;
    if (S_ISLNK(st.st_mode) && ::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    return false;
}

// Every motion record file of the folder, collected before any is removed.
std::vector<std::string> CollectMofFiles(const std::string& folder) {
    std::vector<std::string> found;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) return found;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || !HasMofExtension(name)) continue;
        const std::string path = folder + name;
        if (!IsFolderEntry(path)) found.push_back(path);
    }
    ::closedir(dir);
    return found;
}

} // namespace

FileCleanResult ExecuteFileCleanup(const std::wstring& folder, const FileCleanChoice& choice,
                                   const std::function<bool()>& isMainProgramClosed) {
    FileCleanResult result;
    if (!isMainProgramClosed()) {
        result.outcome = PageOutcome::kMainProgramRunning;
        return result;
    }
    const std::string native = platform::NativePath(folder);
    bool done = false;
    if (choice.keepFile) {
        const std::string path = native + "keep.mlxx";
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0) {
            // Found but not removable (a folder of that name, no right): the error ends the execution.
            const int error = S_ISDIR(st.st_mode) ? EISDIR : (::unlink(path.c_str()) == 0 ? 0 : errno);
            if (error != 0) {
                result.outcome = PageOutcome::kFileError;
                result.failedPath = platform::WideFromNative(path);
                result.reason = platform::WideFromUtf8(std::strerror(error));
                return result;
            }
        }
        done = true;
    }
    if (choice.mofFiles) {
        for (const std::string& path : CollectMofFiles(native))
            ::unlink(path.c_str());
        done = true;
    }
    result.outcome = done ? PageOutcome::kDone : PageOutcome::kNothingChosen;
    return result;
}
