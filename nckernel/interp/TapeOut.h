#pragma once

// The expanded program output: in trace modes 3 and 4 every executed block is written again as plain
// NC text with the values its statements produced. An optimisation run hands the lines to the
// optimisation window instead, which rewrites and writes them.

#include <cstdint>
#include <string>

// A word of the block that the output leaves out or matches.
struct TapeOutReplacement {
    wchar_t letter = 0;
    double value = 0.0;
    int16_t match = 0;  // 1 the value must equal, 2 any value
    int16_t remove = 0; // 1 the word is removed from the output
    int64_t length = 0; // recorded in this block: the word's place in the expanded text
    int64_t start = -1;
    int16_t linked[5] = {}; // entry numbers (1-6) removed with this one, 0 ends the list
};
inline constexpr int kTapeOutReplacementCount = 6;
TapeOutReplacement* GetTapeOutReplacements();

bool TapeOutTracing(); // trace mode 3 or 4

// The text of the block being collected.
const std::wstring& GetTapeOutText();
void ClearTapeOutText();
void AppendTapeOutChar(wchar_t c);
void AppendTapeOutString(const std::wstring& text);
void DropLastTapeOutChar();
// Where the current word begins in the collected text.
void MarkTapeOutWordStart();
// The word just read: its place recorded in the first entry that matches letter and value.
void RecordTapeOutWord(wchar_t letter, double value);

// The value as NC text (trace mode 3 with a decimal point, mode 4 in least increments).
std::wstring FormatTapeOutValue(double value);
void AppendTapeOutValue(double value);
// Removes the entries' words and writes the block (or hands it to the optimisation window).
void WriteTapeOutBlock();

// The output path the file is opened at.
std::wstring TapeOutFilePath();
// Opens the output file; -5 is posted (origin 249) when it cannot be opened. True when open.
bool OpenTapeOutFile();
void WriteTapeOutLine(const std::wstring& line);
bool IsTapeOutFileOpen();
// Closes the file: what was written replaces the target only now. False when that failed.
bool CloseTapeOutFile();
