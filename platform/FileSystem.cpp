#include "platform/FileSystem.h"

#include "platform/Utf8.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

namespace {

bool IsNotFoundErrno(int e) {
    return e == ENOENT || e == ENOTDIR || e == ENAMETOOLONG;
}

// Reads everything from one descriptor into another; false on a read or write error.
bool CopyDescriptor(int in, int out) {
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
            if (w < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            done += w;
        }
    }
}

std::string ParentOf(const std::string& native) {
    auto slash = native.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return native.substr(0, slash);
}

} // namespace

std::string NativePath(const std::wstring& path) {
    std::string out;
    out.reserve(path.size());
    for (wchar_t w : path) {
        if (w == L'\\')
            out += '/';
        else
            AppendFileNameChar(out, w);
    }
    return out;
}

std::wstring WideFromNative(const std::string& native) {
    return WideFromFileName(native);
}

bool IsSpecialFile(const std::wstring& path) {
    struct stat st;
    if (path.empty() || ::stat(NativePath(path).c_str(), &st) != 0) return false;
    return !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

PathStatus QueryPath(const std::wstring& path) {
    if (path.empty()) return PathStatus::Missing;
    struct stat st;
    if (::lstat(NativePath(path).c_str(), &st) == 0) return PathStatus::Exists;
    return IsNotFoundErrno(errno) ? PathStatus::Missing : PathStatus::Error;
}

bool PathExists(const std::wstring& path) {
    return QueryPath(path) == PathStatus::Exists;
}

bool IsDirectory(const std::wstring& path) {
    struct stat st;
    if (path.empty() || ::lstat(NativePath(path).c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode);
}

std::uint64_t FileSize(const std::wstring& path) {
    struct stat st;
    if (path.empty() || ::stat(NativePath(path).c_str(), &st) != 0) return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

bool IsWritableFile(const std::wstring& path) {
    struct stat st;
    if (path.empty() || ::stat(NativePath(path).c_str(), &st) != 0) return false;
    return S_ISREG(st.st_mode) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

namespace {

// Where a chain of links that ends at no file points: the last name in it; empty for a loop or a
// chain that cannot be read.
std::string DanglingLinkTarget(std::string path) {
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0) return path;
        if (!S_ISLNK(st.st_mode)) return {};
        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= link.size()) return {};
        link.resize(static_cast<std::size_t>(n));
        path = link.front() == '/' ? link : ParentOf(path) + "/" + link;
    }
    return {};
}

mode_t CreationMode() {
    // The umask is read, not set and restored: another thread may be creating files meanwhile.
    mode_t mask = 022;
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[128];
        unsigned value = 0;
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "Umask: %o", &value) == 1) {
                mask = static_cast<mode_t>(value);
                break;
            }
        std::fclose(status);
    }
    return 0666 & ~mask;
}

} // namespace

ReplacingFile::~ReplacingFile() {
    Discard();
}

bool ReplacingFile::Open(const std::wstring& to, int newMode) {
    return OpenNative(NativePath(to), newMode);
}

bool ReplacingFile::OpenNative(const std::string& to, int newMode) {
    Discard();
    if (to.empty()) return false;
    std::string target = to;

    // Replace what a link points at, not the link.
    struct stat targetStat;
    bool targetExists = ::lstat(target.c_str(), &targetStat) == 0;
    if (targetExists && S_ISLNK(targetStat.st_mode)) {
        if (char* resolved = ::realpath(target.c_str(), nullptr)) {
            target = resolved;
            std::free(resolved);
        } else {
            // A link to a file not made yet: the file is made where the link points, and the link
            // stays (renaming over it would put a plain file in its place).
            target = DanglingLinkTarget(target);
            if (target.empty()) return false;
        }
        targetExists = ::stat(target.c_str(), &targetStat) == 0;
    }
    if (targetExists && (!S_ISREG(targetStat.st_mode) || ::access(target.c_str(), W_OK) != 0)) return false;

    std::string sibling = ParentOf(target) + "/.qxf-copy-XXXXXX";
    m_fd = ::mkstemp(sibling.data());
    if (m_fd >= 0) {
        ::fcntl(m_fd, F_SETFD, FD_CLOEXEC);
        // Moved, not copied: a copy that failed for want of memory left the made sibling behind.
        m_sibling = std::move(sibling);
        m_mode = targetExists   ? targetStat.st_mode & 07777
                 : newMode >= 0 ? static_cast<mode_t>(newMode) & 0777
                                : CreationMode();
    } else {
        // The folder takes no new entries, but the file itself may be writable: write in place. Only
        // then: where the sibling failed for another reason (a full disk, a quota, a name too long),
        // truncating the target first would lose it when the write fails too.
        if (errno != EACCES && errno != EPERM) return false;
        m_fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (m_fd < 0) return false;
    }
    m_target = std::move(target);
    return true;
}

bool ReplacingFile::Commit(bool durable) {
    if (m_fd < 0) return false;
    bool ok = true;
    if (!m_sibling.empty()) ok = ::fchmod(m_fd, m_mode) == 0 && (!durable || ::fsync(m_fd) == 0);
    ok = ::close(m_fd) == 0 && ok;
    m_fd = -1;
    if (!m_sibling.empty()) {
        ok = ok && ::rename(m_sibling.c_str(), m_target.c_str()) == 0;
        if (!ok) ::unlink(m_sibling.c_str());
    }
    m_sibling.clear();
    m_target.clear();
    return ok;
}

void ReplacingFile::Discard() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    if (!m_sibling.empty()) ::unlink(m_sibling.c_str());
    m_sibling.clear();
    m_target.clear();
}

bool CopyFileReplace(const std::wstring& from, const std::wstring& to, bool durable) {
    if (from.empty() || to.empty()) return false;
    // Not blocking, and only a regular file: a pipe would hold the open until a writer came, and a
    // device would put its endless or empty output in the target's place.
    UniqueFd in(::open(NativePath(from).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (in.get() < 0) return false;
    struct stat sourceStat;
    if (::fstat(in.get(), &sourceStat) != 0 || !S_ISREG(sourceStat.st_mode) ||
        ::fcntl(in.get(), F_SETFL, 0) != 0)
        return false;
    // A new target takes the source's permissions, so that a private file copied to the temporary
    // folder stays private.
    const int mode = static_cast<int>(sourceStat.st_mode & 0777);
    ReplacingFile out;
    if (!out.Open(to, mode)) return false;
    if (!CopyDescriptor(in.get(), out.get())) return false;
    return out.Commit(durable);
}

bool RemoveFile(const std::wstring& path) {
    if (path.empty()) return false;
    return ::unlink(NativePath(path).c_str()) == 0;
}

bool CreateFolders(const std::wstring& path) {
    if (path.empty()) return false;
    std::error_code ec;
    std::filesystem::path native(NativePath(path));
    std::filesystem::create_directories(native, ec);
    return std::filesystem::is_directory(native, ec);
}

bool PrivateFolderIn(const std::wstring& parent, std::wstring& folder) {
    if (parent.empty()) return false;
    std::string dir = NativePath(parent);
    if (dir.back() != '/') dir += '/';
    dir += "simstudio-" + std::to_string(::geteuid());
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
    // lstat: a link planted under the name is refused, not followed. In a sticky folder nobody else
    // can swap the checked entry afterwards.
    struct stat st;
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
    if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0) return false;
    folder = WideFromNative(dir + '/');
    return true;
}

bool GetTempFolder(std::wstring& folder) {
    const char* env = std::getenv("TMPDIR");
    if (!env || !*env) return PrivateFolderIn(L"/tmp", folder);
    std::string dir = env;
    struct stat st;
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    // A named folder that others may write to (TMPDIR=/tmp) is as shared as the default one.
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0 || st.st_uid != ::geteuid())
        return PrivateFolderIn(WideFromNative(dir), folder);
    if (dir.back() != '/') dir += '/';
    folder = WideFromNative(dir);
    return true;
}

namespace {
bool IsAbsolutePath(const char* path) {
    return path != nullptr && path[0] == '/';
}
std::string WithoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path == "/" ? std::string() : path;
}
} // namespace

std::string BaseFolderFrom(const char* value, const char* home, const char* homeSuffix) {
    if (IsAbsolutePath(value)) {
        const std::string base = WithoutTrailingSlashes(value);
        return base.empty() ? std::string("/") : base;
    }
    if (!IsAbsolutePath(home)) return {};
    return WithoutTrailingSlashes(home) + homeSuffix;
}

std::string UserBaseFolder(const char* variable, const char* homeSuffix) {
    const char* value = variable ? std::getenv(variable) : nullptr;
    if (const char* home = std::getenv("HOME"); IsAbsolutePath(value) || IsAbsolutePath(home))
        return BaseFolderFrom(value, home, homeSuffix);
    std::string buffer(16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found) return {};
    return BaseFolderFrom(nullptr, found->pw_dir, homeSuffix);
}

bool GetAvailableSpace(const std::wstring& path, std::uint64_t& bytes) {
    std::error_code ec;
    const std::filesystem::space_info info = std::filesystem::space(NativePath(path), ec);
    if (ec) return false;
    bytes = info.available;
    return true;
}

std::wstring ExecutableFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || !exe.has_parent_path()) return L"";
    std::string folder = exe.parent_path().string();
    if (folder.empty() || folder.back() != '/') folder += '/';
    return WideFromNative(folder);
}

bool GetLastWriteTime(const std::wstring& path, std::tm& localTime) {
    struct stat st;
    if (path.empty() || ::stat(NativePath(path).c_str(), &st) != 0) return false;
    time_t t = st.st_mtime;
    return ::localtime_r(&t, &localTime) != nullptr;
}

unsigned CurrentThreadNumber() {
    return static_cast<unsigned>(::syscall(SYS_gettid)) % 100000u;
}

int OpenPrivateForWrite(const std::wstring& path) {
    // Not blocking: a pipe planted under the name must not hang the open before it can be refused.
    const int fd =
        ::open(NativePath(path).c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    struct stat st {};
    const bool own =
        ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink == 1;
    if (!own || ::ftruncate(fd, 0) != 0 || ::fcntl(fd, F_SETFL, 0) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

UniqueFd::~UniqueFd() {
    if (m_fd >= 0) ::close(m_fd);
}

bool WriteAll(int fd, const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

long long ReadUpTo(int fd, void* data, std::size_t size) {
    auto* p = static_cast<unsigned char*>(data);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, p + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<long long>(got);
}

} // namespace platform
