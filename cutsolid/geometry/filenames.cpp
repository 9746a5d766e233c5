// File-name services: new extension or name beside a path, folder and name, extension, quoting.
#include "cutsolid/slutil.h"

#include "common/QxFilePath.h"
#include "cutsolid/geometry/widetext.h"

using cutsolid::CopyTruncated;

namespace {

// The parent folder ending in one separator: a "\" is added unless it already ends in one.
std::wstring FolderWithSeparator(const CQxFilePath& path) {
    std::wstring folder = path.GetParentPath();
    if (folder.empty() || (folder.back() != L'\\' && folder.back() != L'/')) folder += L'\\';
    return folder;
}

} // namespace

long slChangeFileExtent(const wchar_t* path, wchar_t* result, const wchar_t* extension) {
    if (!path || !result || !extension) return -1;
    CQxFilePath p;
    if (!p.SetPath(path)) return -1;
    return CopyTruncated(p.ReplaceExtension(extension), result, SL_PATH_LENGTH) ? 0 : -1;
}

long slChangeFileName(const wchar_t* path, wchar_t* result, unsigned long long capacity,
                      const wchar_t* name) {
    if (!path || !result || !name) return -1;
    CQxFilePath p;
    if (!p.SetPath(path)) return -1;
    return CopyTruncated(FolderWithSeparator(p) + name, result, capacity) ? 0 : -1;
}

long slGetFileName(const wchar_t* path, wchar_t* folder, unsigned long long folderCapacity, wchar_t* name,
                   unsigned long long nameCapacity) {
    if (!path || !folder || !name) return -1;
    CQxFilePath p;
    if (!p.SetPath(path)) return -1;
    if (!CopyTruncated(FolderWithSeparator(p), folder, folderCapacity)) return -1;
    return CopyTruncated(p.GetFileName(), name, nameCapacity) ? 0 : -1;
}

long slGetExtentName(const wchar_t* path, wchar_t* result, unsigned long long capacity) {
    if (!path || !result) return -1;
    CQxFilePath p;
    if (!p.SetPath(path)) return 0; // an empty path has no extension; the result is left as it was
    return CopyTruncated(p.GetExtensionNoDot(), result, capacity) ? 0 : -1;
}

long slMakePathForWrite(wchar_t* result, unsigned long long capacity, const wchar_t* path) {
    if (!path || !result) return -1;
    CQxFilePath p;
    if (!p.SetPath(path)) return -1;
    return CopyTruncated(L"\"" + p.GetPath() + L"\"", result, capacity) ? 0 : -1;
}
