// The first line of a project file: writing it and recognising the forms a load accepts.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

class CQxFile;

// Builds the header line (with its LF) for the version and the optional stamp, dated now.
bool FormatProjectHeader(std::wstring& header, int32_t major, int32_t minor, const std::wstring* stamp);
// The same for a given local time; a null time leaves out the weekday and dates from the epoch.
bool FormatProjectHeaderAt(std::wstring& header, int32_t major, int32_t minor, const std::wstring* stamp,
                           const std::tm* local);
// Reads line 1 of an open file and classifies it (major -1 for an unknown form); false when no line
// can be read. Any out-pointer may be null.
bool ReadProjectHeader(CQxFile& file, int32_t* major, int32_t* minor, bool* oldFormat);
// Opens the file in code page 932 and reads its header; false when it cannot be opened.
bool ReadProjectVersion(const wchar_t* path, int32_t* major);
