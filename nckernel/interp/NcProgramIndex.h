#pragma once

// The program index: the program heads (O numbers or labels) found in the program text buffer,
// sorted by number or by name, and the enumeration the program text store maps onto its lines.

#include <cstdint>
#include <string>
#include <vector>

struct NcProgramEntry {
    int64_t headPos = -1; // start of the block holding the program head
    double number = -999999.999999;
    std::wstring name; // at most 63 characters
    uint16_t show = 1;
    bool valid = true;
};

// The program index (NcProgramList): sorted ascending by number, or by name in label mode.
const std::vector<NcProgramEntry>& GetNcProgramList();

// 0, the macro-library loader's status, -100 or -2025 (duplicate programs, named in the message word).
long BuildProgramIndex();
void FreeProgramIndex();

// The program index of a text held outside the buffer (a text store's own lines), laid out as the
// buffer is: text[0] a NUL guard, the blocks from 1, text[end] the terminating NUL. Heads, order and
// the duplicate rule are those of BuildProgramIndex; the SIEMENS dialect's own label and head
// lists stay those of the buffer. 0, or -2025 when a program repeats (index empty).
long IndexProgramText(const wchar_t* text, int64_t end, std::vector<NcProgramEntry>& index);

// True while the index matches the buffer's text generation.
bool IsProgramIndexCurrent();

// Start of the next block at or after pos that holds a program head, -1 when none; number and
// name receive the program identification.
int64_t FindNextProgramHead(int64_t pos, double& number, std::wstring& name);

// True when the address character at pos starts a program head of its block (only spaces, tabs
// and block-delete marks before it); number and name receive the identification.
bool IsProgramHeadAt(int64_t pos, double& number, std::wstring& name);

// The dialect's program head parser: at the address character at pos (block ending at blockEnd)
// it fills the number (or name, in label mode) and answers whether a head is there. The default
// takes the address character followed by a number, or by a label in label mode.
using ProgramHeadParser = bool (*)(const wchar_t* text, int64_t pos, int64_t blockEnd, double& number,
                                   std::wstring& name);
void SetProgramHeadParser(ProgramHeadParser parser);
// Controllers that list their programs by name although they number them (sorts the index by name).
void SetProgramIndexByName(bool byName);

// Enumeration of the index: StartProgramNameEnum, then FormatCurrentProgramName until it gives -1.
// 2 start program, 1 another program, 0 an entry with an empty name, -1 after the last entry.
void StartProgramNameEnum();
int FormatCurrentProgramName(std::wstring& name, int64_t& position);

// Display name of an entry: its label, or the address letter and number with the set decimals.
std::wstring FormatProgramDisplayName(const NcProgramEntry& entry);

// Moves the execution position to the configured start program (by number within 1e-4, or by
// name), else to the start of the text; nothing while no program is ready.
void SeekStartSequence();
