// The keep file: the project to reopen at the next start, 544 bytes: a magic text, the project's
// folder and its file name, each in a zero-padded field.
#pragma once

#include <string>

namespace KeepFile {
constexpr std::size_t kSize = 544;
constexpr std::size_t kFolderOffset = 23;
constexpr std::size_t kNameOffset = 283;
constexpr std::size_t kFieldSize = 260;
extern const char kMagic[23]; // 22 characters and the zero

// Writes the file for `projectPath` (folder with its trailing separator, and name, as the file
// system's bytes: UTF-8, or the bytes of a name that is not) beside `keepPath` and renames it over;
// 0 written, 1 skipped (a field would not fit), -1 failed.
int Write(const std::wstring& keepPath, const std::wstring& projectPath);
// The project path of a sound keep file; empty when it is missing, not 544 bytes, lacks the magic
// text, holds a field without its terminator or a name ending in a path separator.
std::wstring Read(const std::wstring& keepPath);
} // namespace KeepFile
