// Wide text helpers of the library: file-system paths from wide path texts, and bounded copies into
// callers' buffers. UTF-8 conversions are platform's (platform/Utf8.h).
#pragma once

#include <filesystem>
#include <string>

namespace cutsolid {

// A file-system path from a wide path text; "\" separators are taken as "/". Null gives an empty path.
std::filesystem::path WideToPath(const wchar_t* path);

// Copies text into a caller buffer of capacity characters, truncating; false when nothing fits.
bool CopyTruncated(const std::wstring& text, wchar_t* out, unsigned long long capacity);

} // namespace cutsolid
