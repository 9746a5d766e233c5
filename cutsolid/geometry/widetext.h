// Conversions between wide text and the narrow forms the file system and byte files need.
#pragma once

#include <filesystem>
#include <string>

namespace cutsolid {

// UTF-8 form of a wide text (characters outside Unicode become U+FFFD).
std::string WideToUtf8(const std::wstring& text);

// A file-system path from a wide path text; "\" separators are taken as "/".
std::filesystem::path WideToPath(const wchar_t* path);

} // namespace cutsolid

namespace cutsolid {

// Wide text of UTF-8 bytes (malformed sequences become U+FFFD).
std::wstring Utf8ToWide(const std::string& bytes);

// Copies text into a caller buffer of capacity characters, truncating; false when nothing fits.
bool CopyTruncated(const std::wstring& text, wchar_t* out, unsigned long long capacity);

} // namespace cutsolid
