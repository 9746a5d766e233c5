#pragma once

// The interpreter's modal and block state that a reset puts back to its start, and the macro-variable
// storage built when the library loads.

#include "nckernel/cnc/vardats.h"
#include "nckernel/interp/CallStack.h"

#include <cstdint>
#include <string>

inline constexpr int kLocalVariableCount = 257;
inline constexpr int kNonVolatileCount = 4000;

// A call argument: the value and the order index of the word that set it.
struct CallArgument {
    vardats value;
    int32_t orderIndex = 0;
};

struct DialectVariableSet {
    int32_t counters[2] = {};
    int16_t flags[2] = {};
    vardats variables[kLocalVariableCount];
};

// The call-level locals and their save area live with the call stack.
struct MacroVariableStorage {
    vardats dialect200[200];
    vardats nonVolatile[kNonVolatileCount];
    vardats dialect300[300];
    DialectVariableSet blockSets[7][7];
    CallArgument CallArgumentArray[kLocalVariableCount];
    CallArgument savedArguments[kCallLevels][kLocalVariableCount];
    bool clearNonVolatileOnInit = false; // guiSetInitNonvolvars
};

struct NcInterpreterState {
    std::wstring followUpBlock; // GeneratedBlockBuffer, at most 128 characters
    std::wstring runningProgram, startProgram;
    int64_t recorderBlockId = -1, arcRecordId = -1;
    // Plane, radius compensation, feed per revolution and trace mode are the block step's
    // (NcInterpState); the reset sets them there.
    int32_t lengthCompCode[2] = {1520, 1520};
    int32_t drillAxis = 58;
    int32_t selectedTool = -1, previousTool = -1, mountedTool = 0, indexHeadCompTool = -1;
    double workSelection[4] = {-1.0, -1.0, -1.0, -1.0};
    double workOffsetValue = 0.0;
    double maxFeed = 0.0, minFeed = 999999.999999;
    double cycleRapidFeed = 120000.0;
    bool turnMill = false;
    int32_t grooveOffsetMode = 1630;
    int32_t rotationPlane = 255;
    double standardPoint[3] = {};
    double ospZxcForm[4] = {};
    int32_t toolAngleSelection = 0;
    int32_t lastMotionCode = 5030;
    // Counters and flag of the dialects, and the macro debugger's step state.
    int32_t argumentSaveCount = 0;
    int32_t dialectCounters[4] = {};
    uint8_t dialectFlag = 0;
    int32_t debuggerStep = 0, debuggerStepMode = 0;
};

NcInterpreterState& GetNcInterpreterState();
MacroVariableStorage& GetMacroVariableStorage();

void ResetInterpreterState();
// The dialects' part of the subprogram stack reset: their counters, per-block variable sets and the
// debugger's step state (ResetSubprogramStack calls it).
void ResetDialectCallState();
// Empties the non-volatile variables when guiSetInitNonvolvars asked for it.
void ClearNonVolatileVariables();
void ClearDncWordTable();
