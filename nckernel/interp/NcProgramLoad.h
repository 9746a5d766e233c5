#pragma once

// Loading program files into the program text buffer, appending the macro libraries, and the
// position queries the rest of the kernel makes on the buffer.

#include <cstdint>
#include <string>
#include <vector>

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

class CQxFile;

// Program files are read in binary, with the text-mode line ends undone by the readers: in text
// mode the first 0x1A byte would end the read, and a save would lose what followed it. Such a byte
// (U+001A) ends the text only as the end-of-file mark of old files, with nothing but
// further marks, blanks and line ends after it; anywhere else it is a character of the text.
// Opens the file so (false when it does not exist or cannot be opened).
bool OpenProgramFile(CQxFile& file, const std::wstring& path);
// The rest of a file opened so as lines: CR LF or LF ends a line, a CR alone stays; an end-of-file
// mark and what follows it are dropped; bytes 0x01 to 0x03 come as their stand-ins.
std::vector<std::wstring> ReadProgramLines(CQxFile& file);
// Bytes 0x01 to 0x03 of a file would be block ends in the buffer (0x01 a break point too): the
// readers take them as the control pictures U+2401 to U+2403, which code page 932 never yields, and
// the program writers give the bytes back, so that a load and a save leave the file as it was.
constexpr wchar_t kReservedCharStandIn = 0x2400;
inline bool IsReservedTextChar(wchar_t c) { return c >= 0x0001 && c <= 0x0003; }
inline bool IsReservedCharStandIn(wchar_t c) { return c >= kReservedCharStandIn + 1 && c <= kReservedCharStandIn + 3; }
// The bytes again in text that is about to be written as a program file.
void RestoreReservedChars(std::wstring& text);

// Program text read in binary in [from, to): CR LF pairs become LF in place, bytes 0x01 to 0x03
// their stand-ins, and an end-of-file mark ends the text. The new end.
int64_t FinishProgramText(wchar_t* text, int64_t from, int64_t to);

// Appends the MACLIB libraries behind the main text. 0, -5, -9003 or -1050.
long LoadMacroLibrary();

// Show flag of the library holding pos; 1 outside the libraries or before they were appended.
uint16_t GetLibraryShowFlag(int64_t pos);

// The block whose effect is being produced, and its character index in the program text.
int64_t GetExecTextPosition();
int64_t GetExecTextLine();

// Appends a program file behind the program text (0 also for an empty path, -5, -9003, -1050).
long LoadProgramText(const std::wstring& path);
