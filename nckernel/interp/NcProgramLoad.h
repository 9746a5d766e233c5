#pragma once

// Loading program files into the program text buffer, appending the macro libraries, and the
// position queries the rest of the kernel makes on the buffer.

#include <cstdint>
#include <string>

// Loads the file (an empty path loads the empty program). 0, -5, -9003, -1050 (text cut short for
// lack of room; the shortened program stays loaded) or a CheckProgramFile status.
long LoadNcProgram(const std::wstring& path);

// Stores the path as the kernel's program path, loads it and puts the cursor at the program start.
long OpenProgramForRun(const std::wstring& path);

// 0, -5 when the file is not a regular file or cannot be opened, -9003 when it holds a NUL
// character.
long CheckProgramFile(const std::wstring& path);
// What LoadNcProgram would refuse the path with before it touches the text buffer: 0 when the load
// can go ahead (an empty path too). A refusal records the path and origin as the load does.
long CheckProgramLoad(const std::wstring& path);

// Appends the MACLIB libraries behind the main text. 0, -5, -9003 or -1050.
long LoadMacroLibrary();

// Show flag of the library holding pos; 1 outside the libraries or before they were appended.
uint16_t GetLibraryShowFlag(int64_t pos);

// The block whose effect is being produced, and its character index in the program text.
int64_t GetExecTextPosition();
int64_t GetExecTextLine();

// Appends a program file behind the program text (0 also for an empty path, -5, -9003, -1050).
long LoadProgramText(const std::wstring& path);
