/*
 * Turns wide path texts into file-system paths through the platform layer's NativePath, and copies
 * text into caller buffers, cutting it to leave room for the terminator.
 */
#include "cutsolid/geometry/widetext.h"

#include <cwchar>

#include "platform/FileSystem.h"

namespace cutsolid {

std::filesystem::path WideToPath(const wchar_t* path) {
    return std::filesystem::path(platform::NativePath(path ? path : L""));
}

bool CopyTruncated(const std::wstring& text, wchar_t* out, unsigned long long capacity) {
    if (!out || capacity == 0) return false;
    const size_t n = text.size() < capacity ? text.size() : size_t(capacity - 1);
    std::wmemmove(out, text.data(), n);
    out[n] = 0;
    return true;
}

} // namespace cutsolid
