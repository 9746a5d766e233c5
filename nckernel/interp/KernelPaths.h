#pragma once

// The files and folders the kernel works with, kept by kind and index, each with its folder.

#include <cstddef>
#include <string>

// Store flags of SetKernelPath.
inline constexpr int kPathStore = 0x01;        // the text is the path
inline constexpr int kPathSlot = 0x02;         // store the path slot (empty unless 0x01)
inline constexpr int kPathDeriveFolder = 0x10; // the folder is the text in front of its file name
inline constexpr int kPathFolderSlot = 0x20;   // store the folder slot (empty unless 0x10)

// An index outside the kind's range, or an unknown kind, changes nothing.
void SetKernelPath(int kind, int index, const std::wstring& text, int flags);

// The path: 0 when not empty, -1 when empty, invalid, or (for the buffer form) longer than the
// buffer holds; the buffer then receives an empty text.
long GetKernelPath(int kind, int index, std::wstring& path);
long GetKernelPath(int kind, int index, wchar_t* buffer, size_t capacity);
// The path, empty when none or the kind or index is not valid.
std::wstring GetKernelPath(int kind, int index);
long GetKernelFolder(int kind, int index, std::wstring& folder);
long GetKernelFolder(int kind, int index, wchar_t* buffer, size_t capacity);

// Clears the table but kind 4, kind 10 and index 1 of kind 18.
void ResetKernelPaths();
// Empties every slot (kernel start and tests).
void ClearKernelPathTable();
