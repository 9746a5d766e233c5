// File-name services: new extension or name beside a path, folder and name, extension, quoting.
#include "cutsolid/slutil.h"

#include "cutsolid/geometry/pathparts.h"

using cutsolid::CopyTruncated;
using cutsolid::PathParts;

long slChangeFileExtent(const wchar_t* path, wchar_t* result, const wchar_t* extension)
{
    if (!path || !result || !extension) return -1;
    PathParts p;
    if (!p.SetPath(path)) return -1;
    return CopyTruncated(p.ReplaceExtension(extension), result, SL_PATH_LENGTH) ? 0 : -1;
}

long slChangeFileName(const wchar_t* path, wchar_t* result, unsigned long long capacity, const wchar_t* name)
{
    if (!path || !result || !name) return -1;
    PathParts p;
    if (!p.SetPath(path)) return -1;
    return CopyTruncated(p.ReplaceFileName(name), result, capacity) ? 0 : -1;
}

long slGetFileName(const wchar_t* path, wchar_t* folder, unsigned long long folderCapacity, wchar_t* name,
                   unsigned long long nameCapacity)
{
    if (!path || !folder || !name) return -1;
    PathParts p;
    if (!p.SetPath(path)) return -1;
    std::wstring parent = p.GetParentPath();
    if (parent.empty() || !PathParts::IsSeparator(parent.back())) parent += L'\\';
    if (!CopyTruncated(parent, folder, folderCapacity)) return -1;
    return CopyTruncated(p.GetFileName(), name, nameCapacity) ? 0 : -1;
}

long slGetExtentName(const wchar_t* path, wchar_t* result, unsigned long long capacity)
{
    if (!path || !result) return -1;
    PathParts p;
    if (!p.SetPath(path)) return 0; // an empty path has no extension; the result is left as it was
    return CopyTruncated(p.GetExtensionNoDot(), result, capacity) ? 0 : -1;
}

long slMakePathForWrite(wchar_t* result, unsigned long long capacity, const wchar_t* path)
{
    if (!path || !result) return -1;
    PathParts p;
    if (!p.SetPath(path)) return -1;
    return CopyTruncated(L"\"" + p.Path() + L"\"", result, capacity) ? 0 : -1;
}
