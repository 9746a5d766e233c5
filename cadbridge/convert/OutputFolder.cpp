/*
 * Builds the per-user cache path, creates output files in it and clears out old ones.
 * PrepareOutputFolder makes each level and then checks the last one; its result is the folder
 * argument the other two functions take. CreateUniqueOutput cleans the stem and lets the C library
 * pick a free name. No state is kept between calls, so several processes can share the folder.
 */
#include "cadbridge/convert/OutputFolder.h"

#include "platform/FileSystem.h"

#include <cerrno>
#include <string_view>
#include <cstdlib>
#include <ctime>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cadbridge {
namespace {

constexpr std::size_t kMaxStemBytes = 64;
constexpr const char* kSubfolders[] = {"simstudio", "cadbridge"};

bool MakeFolder(const std::string& path) {
    // EEXIST also covers a plain file or a link of that name, so success here does not prove a
    // folder; IsPrivateFolder settles that for the last level.
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

// The output folder itself must be ours alone: not a link to somewhere else, not shared.
bool IsPrivateFolder(const std::string& path) {
    struct stat info {};
    // lstat reports a link itself instead of its target, so a link fails the S_ISDIR test below.
    if (::lstat(path.c_str(), &info) != 0) return false;
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) return false;
    // Mode 0755 & 077 leaves 055 and is tightened to 0700; mode 0700 leaves 0 and needs no chmod.
    if ((info.st_mode & 077) != 0 && ::chmod(path.c_str(), 0700) != 0) return false;
    return true;
}

std::string OutputStem(const std::string& stem) {
    std::string out;
    for (std::size_t i = 0; i < stem.size() && i < kMaxStemBytes; ++i) {
        const auto c = static_cast<unsigned char>(stem[i]);
        out += (c < 0x20 || c == 0x7F) ? '_' : static_cast<char>(c);
    }
    // Do not end in the middle of a UTF-8 sequence.
    if (stem.size() > kMaxStemBytes) {
        // With 63 ASCII bytes and then a two-byte character, out[63] is a lead byte (0xC0 or
        // above), so the result shrinks to 63 bytes. A multi-byte character that ends exactly at
        // the limit is dropped as well.
        std::size_t cut = out.size();
        while (cut > 0 && (static_cast<unsigned char>(out[cut - 1]) & 0xC0) == 0x80)
            --cut;
        if (cut > 0 && static_cast<unsigned char>(out[cut - 1]) >= 0xC0) out.resize(cut - 1);
    }
    return out.empty() ? std::string("model") : out;
}

} // namespace

bool PrepareOutputFolder(std::string& folder) {
    std::string path = platform::UserBaseFolder("XDG_CACHE_HOME", "/.cache");
    // The search starts at 1 to skip the root slash: "/home/u/.cache" gives "/home", then
    // "/home/u". Results are ignored because existing parents may refuse mkdir for other reasons;
    // the call on the full path decides.
    if (path.empty()) return false;
    // The base may be missing on a fresh account; create it as the XDG rules ask (0700).
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        MakeFolder(path.substr(0, slash));
    }
    if (!MakeFolder(path)) return false;
    for (const char* sub : kSubfolders) {
        path += '/';
        path += sub;
        if (!MakeFolder(path)) return false;
    }
    if (!IsPrivateFolder(path)) return false;
    folder = std::move(path);
    return true;
}

int CreateUniqueOutput(const std::string& folder, const std::string& stem, std::string& path) {
    static constexpr char kSuffix[] = ".stl";
    std::string name = folder + '/' + OutputStem(stem) + "-XXXXXX" + kSuffix;
    // mkostemps replaces the six X in place, so name holds the real path afterwards. The length
    // passed is 4: ".stl" without its terminating NUL.
    const int fd = ::mkostemps(name.data(), sizeof kSuffix - 1, O_CLOEXEC);
    if (fd < 0) return -1;
    path = std::move(name);
    return fd;
}

void RemoveStaleOutputs(const std::string& folder, std::chrono::seconds maxAge) {
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (dirFd < 0) return;
    // From here the stream owns dirFd and closedir releases it; only when fdopendir fails must it
    // be closed by hand. The descriptor stays usable for the calls relative to it below.
    DIR* dir = ::fdopendir(dirFd);
    if (dir == nullptr) {
        ::close(dirFd);
        return;
    }
    const std::time_t limit = std::time(nullptr) - static_cast<std::time_t>(maxAge.count());
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        // A file named just ".stl" has no stem and is left alone.
        if (name.size() <= 4 || name.substr(name.size() - 4) != ".stl") continue;
        struct stat info {};
        if (::fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || info.st_mtime >= limit) continue;
        ::unlinkat(dirFd, entry->d_name, 0); // another process may have removed it first
    }
    ::closedir(dir);
}

} // namespace cadbridge
