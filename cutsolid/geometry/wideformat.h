// Formatting with the Windows wide printf rules ("%s" and "%c" take wide arguments) on glibc.
#pragma once

#include <cstdarg>
#include <string>

namespace cutsolid {

// The format rewritten for glibc's wide printf: %s/%c/%ls -> %ls/%lc, %hs/%S -> %s, %I64 -> %ll.
std::wstring TranslateWindowsFormat(const wchar_t* format);

// The whole formatted text, however long.
std::wstring FormatWindowsWide(const wchar_t* format, va_list args);

} // namespace cutsolid
