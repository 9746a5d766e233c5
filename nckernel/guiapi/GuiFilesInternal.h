#pragma once

// What the file exports share.

#include <cstddef>
#include <string>

inline constexpr size_t kPathChars = 259;

// True when the path fits a 260-character path slot with its terminator.
bool FitsPathSlot(const std::wstring& path);

// The master machine-model file of the project (kind 7 is derived from it).
std::wstring& ProjectMasterMsf();

// Writes the interpreter's main program text in code page 932 through a temporary sibling that
// replaces the file only once it is complete: 0, -4 when it cannot be written.
long WriteProgramTextFile(const std::wstring& path);

// Posts the message of a file export with the path as its argument text.
void PostFileMessage(long code, long cause, long origin, const std::wstring& path);
