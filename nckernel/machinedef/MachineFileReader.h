#pragma once

// Reading a machine definition file: the axis pass, the reset of the machine defaults, the definition
// pass and the finishing steps.

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int kMachineLineLength = 255;
inline constexpr int kMachineItemCount = 128;

struct NcMachineFileReader {
    std::wstring path;   // the file last handed to LoadMachineFile (for the error-line report)
    std::wstring folder; // folder of the machine file
    int32_t lineCounter = 0;
    int32_t generation = 0;
    bool errorLineArmed = false;
    // The line being read: its text (cut to 255 characters) and its items.
    std::wstring lineText;
    std::vector<std::wstring> items;
    // The offending text and origin of the last failure, for the message the caller posts.
    std::wstring offendingText;
    long offendingOrigin = 0;
    // Flags of the rest of the kernel that decide the two axis writes after a read.
    bool writeChannelPositions = false;
    bool keepAxisOffsets = true;
};

NcMachineFileReader& GetNcMachineFileReader();

// Item i of the current line, or an empty text.
const wchar_t* MachineItem(int i);
int MachineItemCount();

// Splits a line into the reader's items ("#" comments, quotes); the item count.
int SplitMachineLine(const std::wstring& line);

// Reads the machine file: 0 or a negative code; the line counter names a failing line, the generation
// counts successful reads from 100 and is 0 after a failure.
long LoadMachineFile(const wchar_t* path);
void ClearMachineFile();
void ResetMachineDefaults();
// On (the default), the reset between the passes leaves the works' stocks to the reset that finishes
// the read, which builds them from the file's values; off, both resets build them.
bool& MachineReadDefersWorkStocks();
// The definition pass over the file's lines (cut to 255 characters). 0 or an error code.
long ReadMachineDefinitionLines(const std::vector<std::wstring>& lines);
void FinishMachineFile();

// Posts a message about a machine-file value: the word as offending text, origin place/0.
void ReportMachineFileMessage(long code, const wchar_t* word, long place);

// The setting of a keyword line: 0 done, 1 a command definition follows, or an error code.
long ApplyMachineKeyword(int itemCount, const wchar_t* lineText, int row);
// Settings that command lines apply before their definition: 0 the line ends, 1 go on, or an error.
long ApplyCommandLineSetting(int itemCount, int row);
