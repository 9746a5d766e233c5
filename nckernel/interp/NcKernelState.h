#pragma once

// Kernel-wide interpreter state read by the program text store and the message list: the machine
// definition's text settings, the run state, the execution position, program naming and the
// kernel's paths. One instance each; the kernel's state lock serialises every access.

#include "nckernel/interp/KernelPaths.h"

#include <cstdint>
#include <string>

inline constexpr int kDncWordCount = 40;
inline constexpr int kDncWordTextMax = 128;

// One DNCWORD / DNCWORD_REGEX entry of the machine definition.
struct DncWordEntry {
    int64_t inUse = 0; // > 0 when in use
    uint8_t regex = 0;
    wchar_t find[kDncWordTextMax + 1] = {};
    wchar_t replace[kDncWordTextMax + 1] = {};
};

struct DncWordTable {
    DncWordEntry entries[kDncWordCount];
    int count = 0;
    bool applyToMaclib = false; // APPLY_DNCWORD names MACLIB
    bool InUse() const { return count > 0 && entries[0].inUse > 0; }
};

// Character conversion: from[i] becomes to[i]; ends at the first 0 in either string.
struct CharConversionTable {
    wchar_t from[17] = {};
    wchar_t to[17] = {};
    bool IsEmpty() const { return from[0] == 0 || to[0] == 0; }
};

// CONTINUED_BLOCK: a line that begins with the character continues the block before it.
struct ContinuedBlockSetting {
    uint16_t on = 0;
    wchar_t character = 0;
};

struct NcRunState {
    int32_t silentEvaluation = 0;
    int16_t reportRun = 0;
    int32_t RunMode = 0; // 1201 continuous, 1202 single block
    int32_t speedMode = 0; // 3 and above: fast modes
    int32_t newError = 0;
    // Set to end the totals pre-run of a reset (run mode 1205); the pre-run clears it.
    int16_t PreRunAbort = 0;
};

// Where execution stands: a pending call-level stop, a look-ahead block, or the current block.
struct NcExecutionPosition {
    bool callStopPending = false;
    int64_t callStopPos = -1;
    bool lookAheadNonEmpty = false;
    int64_t execBlockPos = -1;
};

struct NcProgramNaming {
    std::wstring pnumAddress; // first character is the program-number address letter
    int namingMode = 0;       // 0 programs by number, otherwise by label
    double programNumber = 0.0;
    std::wstring programName;
    std::wstring sequenceText;
    long toolNumber = -1;
    long motionRecord = -1;
    long callDepth = 0;
    int64_t outerReturnPos = -1;
    int numberDecimals = 0; // decimals of program numbers in names
    int sequenceMode = 0;   // 0 sequence words by number, 1 by label
    double startNumber = -999999.999999;
    std::wstring startName; // at most 63 characters
};

// Start-up switches and settings the message list and the store read.
struct NcKernelSettings {
    uint32_t simFlags17 = 0; // settings group 17; bit 4 protects the loaded NC file
    uint32_t messFlags24 =
        0; // settings group 24: 1 info off, 2 warnings off, 4/8/16 stamp tool/program/sequence
    bool batchMode = false;
    bool noWarning = false;
    bool autoExe = false;
    long batchPrompt = 0;
    long stdBreakPoint = 0;
    bool batchCommLog = false;
    bool mdbgTrace = false;  // the macro debugger's trace is on (level above 0)
    long mdbgTraceLevel = 0; // 1-4; messages go to the part trace below level 3
    wchar_t editionLetter = L'V';
    long runNumber = 0; // written by guiSetRunNo, read by workers: through Get/SetKernelRunNumber
    std::wstring workFolder;    // folder of the motion file and the work file
    std::wstring appDataFolder; // where the stop keeps the last log and output text
    std::wstring ncProgramPath; // SetKernelPath kind 5
    std::wstring workFile;      // the kernel's scratch work file
    std::wstring motionFilePath;
    long breakBlockNumber = -1;
    uint16_t optionalSkipOn = 0;          // optional block skip
    uint16_t optionalSkipSwitch[10] = {}; // switch of each skip level 1-9 (index 0 for a bare '/')
    wchar_t commentOpen = L'(';
    wchar_t commentClose = L')';
    uint32_t productMode = 0; // bits 0x10 and 0x20 choose between behaviours
    // Start option: every cutting move warns of a missing sequence number, feed or spindle speed.
    bool cuttingConditionWarnings = false;
    // Start option: tool length compensation and the lathe offsets stay off whatever the program says.
    bool NoToolOffsetsOption = false;
    // Start option: a continuous run reports its simulation time as an information message.
    bool timeContinuousRuns = false;
    // Start option: the block look-ahead writes a trace line for each block it stacks and reads.
    bool lookAheadTrace = false;
};

DncWordTable& GetDncWordTable();
CharConversionTable& GetCharConversionTable();
ContinuedBlockSetting& GetContinuedBlockSetting();
NcRunState& GetNcRunState();
NcExecutionPosition& GetNcExecutionPosition();
NcProgramNaming& GetNcProgramNaming();
NcKernelSettings& GetNcKernelSettings();

// The run number of this program instance (atomic: the host sets it, workers name files with it).
long GetKernelRunNumber();
void SetKernelRunNumber(long runNumber);

// DNCWORD (regex 0) / DNCWORD_REGEX (regex 1): texts are cut to 128 characters; -1007 for a 41st entry.
long AddDncWord(const std::wstring& find, const std::wstring& replace, bool regex);
// CONTINUED_BLOCK: stores the character and turns the switch on.
void SetContinuedBlock(wchar_t character);

// The kernel's work file (created from the work folder and the run number when not set), in this
// process's own folder inside the folder it names.
std::wstring GetKernelWorkFile();

// Resets every kernel-wide setting above to its start-up value (kernel start and tests).
void ResetNcKernelState();

// The tool-path record search: finds (and highlights) the first motion record made from the text
// at the position (counted from the first program character). 1 found, 0 not.
using ToolPathSearchFn = long (*)(int64_t textPosition);
void SetToolPathSearch(ToolPathSearchFn fn);
long SearchToolPathRecords(int64_t textPosition);
