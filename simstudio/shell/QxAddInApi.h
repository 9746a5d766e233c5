// The entry points an add-in library ("Qx*64U.so") exports with C linkage, and their types. The
// program binds them by name after loading the library; an add-in built against this header serves
// the file types of its QXADDINGetType mask.
#pragma once

#include "cutsolid/sltypes.h"

#include <cstdint>

extern "C" {
// Mask of the served type bits (0x001 .. 0x800).
typedef std::uint16_t (*QXADDINGetTypeProc)();
// Writes the description of one type into the buffer (its size in characters); non-zero when written.
typedef std::int32_t (*QXADDINGetDescriptionProc)(std::int32_t type, wchar_t* buffer, std::int32_t size);
typedef void (*QXADDINSetMilvoxVersionProc)(std::int32_t version);
// The edition name of the running product.
typedef void (*QXADDINSetMilvoxWatchProc)(const wchar_t* edition);
// The product mode; zero when the add-in refuses to work in it.
typedef std::int32_t (*QXADDINEnableMilvoxWatchProc)(std::int32_t productMode);
typedef void (*QXADDINShowAdvancedProc)(std::int32_t type);
// The compiler version the add-in was built with; its first two decimal digits must match the program's.
typedef std::int32_t (*QXADDINGetVisualCVersionProc)();
// Converts a file; non-zero when it produced files, which QXADDINGetFilePath and QXADDINLoadNextFile walk.
typedef std::int32_t (*QXADDINLoadFileProc)(std::int32_t type, const wchar_t* path);
typedef const wchar_t* (*QXADDINGetFilePathProc)();
typedef std::int32_t (*QXADDINLoadNextFileProc)();
// Takes a save job; non-zero when accepted. The command dialogue follows.
typedef std::int32_t (*QXADDINSaveFileProc)(std::int32_t type, const wchar_t* path);
// The next command code; negative ends the dialogue.
typedef std::int32_t (*QXADDINSaveCommandProc)();
typedef void (*QXADDINDoneCommandProc)(std::int32_t code);
typedef void (*QXADDINSetPosProc)(std::int32_t code, std::int32_t index, qxpos point);
typedef qxpos (*QXADDINGetPosProc)(std::int32_t code, std::int32_t index);
}

// The version the program hands every add-in, and the compiler version whose first two digits an
// add-in must share.
inline constexpr std::int32_t kAddInHostVersion = 2025;
inline constexpr std::int32_t kAddInCompilerVersion = 1944;
