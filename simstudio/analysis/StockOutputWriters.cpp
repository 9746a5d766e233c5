#include "simstudio/analysis/StockOutputWriters.h"

#include "common/QxFilePath.h"
#include "platform/FileSystem.h"

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <cwctype>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A name beside the target that no other process of this user picks at the same time; it keeps the
// target's extension, since the kernel may read the kind of file from it. Within `limit` characters
// (0: any length) the target's stem is shortened to make room; empty when even that does not fit.
std::wstring PartialPath(const wchar_t* path, std::size_t limit) {
    const std::wstring suffix = L".part" + std::to_wstring(static_cast<long>(getpid())) + L"_" +
                                std::to_wstring(platform::CurrentThreadNumber());
    CQxFilePath fp;
    fp.SetPath(path);
    const std::wstring partial = fp.InsertSuffix(suffix.c_str());
    if (limit == 0 || partial.size() <= limit) return partial;
    const std::size_t excess = partial.size() - limit;
    const std::wstring name = fp.GetFileName(), extension = fp.GetExtension();
    const std::size_t stem = name.size() - extension.size();
    if (stem <= excess) return {};
    CQxFilePath shorter;
    shorter.SetPath(fp.ReplaceFileName((name.substr(0, stem - excess) + extension).c_str()).c_str());
    return shorter.InsertSuffix(suffix.c_str());
}

} // namespace

std::wstring ReplacedFile(const std::wstring& path) {
    const std::string native = platform::NativePath(path);
    struct stat info {};
    if (::lstat(native.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char* resolved = ::realpath(native.c_str(), nullptr);
    if (!resolved) return path;
    const std::wstring file = platform::WideFromNative(resolved);
    std::free(resolved);
    return file;
}

bool IsReplaceableTarget(const std::wstring& path) {
    const std::wstring target = ReplacedFile(path);
    struct stat info {};
    return ::stat(platform::NativePath(target).c_str(), &info) != 0 || platform::IsWritableFile(target);
}

long WriteBesideAndRename(const wchar_t* path, const std::function<long(const wchar_t*)>& write,
                          std::size_t pathLimit) {
    if (!path || !*path) return -1;
    // The writer would cut the path and write another file.
    if (pathLimit != 0 && std::wcslen(path) > pathLimit) return -1;
    const std::wstring target = ReplacedFile(path);
    struct stat former {};
    const bool exists = ::stat(platform::NativePath(target).c_str(), &former) == 0;
    // The rename would take the place of a pipe or device, or of a file marked read-only.
    if (exists && !IsReplaceableTarget(target)) return -1;
    const std::wstring partial = PartialPath(target.c_str(), pathLimit);
    // No room for a name beside the target: it is written in place.
    if (partial.empty()) return pathLimit != 0 && target.size() > pathLimit ? -1 : write(target.c_str());
    long status = write(partial.c_str());
    const std::string nativePartial = platform::NativePath(partial);
    if (status == 0 && exists && ::chmod(nativePartial.c_str(), former.st_mode & 07777) != 0) status = -1;
    if (status == 0 && std::rename(nativePartial.c_str(), platform::NativePath(target).c_str()) != 0)
        status = -1;
    if (status != 0) platform::RemoveFile(partial);
    return status;
}

long WriteMovingAside(const wchar_t* path, const std::function<long(const wchar_t*)>& write,
                      std::size_t pathLimit) {
    if (!path || !*path) return -1;
    if (pathLimit != 0 && std::wcslen(path) > pathLimit) return -1;
    const std::wstring target = ReplacedFile(path);
    if (pathLimit != 0 && target.size() > pathLimit) return -1;
    const std::string native = platform::NativePath(target);
    struct stat former {};
    const bool exists = ::stat(native.c_str(), &former) == 0;
    if (exists && !IsReplaceableTarget(target)) return -1;
    // Nothing at all there, not even a link that leads nowhere: what a failing write leaves is its own.
    struct stat entry {};
    const bool nothing = ::lstat(native.c_str(), &entry) != 0;
    const std::wstring aside = exists ? PartialPath(target.c_str(), 0) : std::wstring();
    const std::string nativeAside = platform::NativePath(aside);
    if (exists && std::rename(native.c_str(), nativeAside.c_str()) != 0) return -1;
    const long status = write(target.c_str());
    if (status == 0) {
        // The new file takes the mode of the one it replaces (the content is written either way).
        if (exists) {
            (void)::chmod(native.c_str(), former.st_mode & 07777);
            platform::RemoveFile(aside);
        }
        return status;
    }
    if (exists || nothing) platform::RemoveFile(target);
    if (exists) std::rename(nativeAside.c_str(), native.c_str());
    return status;
}

long CSaveWrk::Save(long stockId, const wchar_t* path) {
    const long status = WriteMovingAside(
        path, [&](const wchar_t* file) { return Write(stockId, file); }, kStockWriterPathMax);
    if (m_showMessages && status != 0) m_host.ShowMessageDialog();
    return status;
}

long CSaveWrk::Write(long stockId, const wchar_t* path) {
    if (m_host.IsBatchMode()) return m_host.guiFileSaveWrkForBatch(stockId, 0, path);
    return m_host.guiFileSaveWrk(stockId, -1, path);
}

long CSaveStl::Write(long stockId, const wchar_t* path) {
    return m_host.guiFileSaveWrkToStl(stockId, path);
}

long CSaveDxf::Write(long stockId, const wchar_t* path) {
    return m_host.guiFileSaveWrkToDxf(stockId, path);
}

std::unique_ptr<CSaveWrk> MakeStockWriter(int outputType, IStockOutputHost& host, int showMessages) {
    switch (outputType) {
    case kStockOutputWrk:
        return std::make_unique<CSaveWrk>(host, showMessages);
    case kStockOutputStl:
        return std::make_unique<CSaveStl>(host, showMessages);
    case kStockOutputDxf:
        return std::make_unique<CSaveDxf>(host, showMessages);
    default:
        return nullptr;
    }
}

int StockOutputTypeOfPath(const std::wstring& path) {
    CQxFilePath fp;
    fp.SetPath(path.c_str());
    std::wstring ext = fp.GetExtension();
    for (wchar_t& c : ext)
        c = static_cast<wchar_t>(std::towlower(c));
    if (ext == L".stl") return kStockOutputStl;
    if (ext == L".dxf") return kStockOutputDxf;
    return kStockOutputWrk;
}
