#pragma once

// The interpreter's modal and block state that a reset puts back to its start, and the macro-variable
// storage built when the library loads.

#include "nckernel/cnc/vardats.h"

#include <cstdint>
#include <string>

inline constexpr int kLocalVariableCount = 257;
inline constexpr int kCallLevels = 33;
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

struct MacroVariableStorage {
    vardats locals[kLocalVariableCount];
    vardats dialect200[200];
    vardats nonVolatile[kNonVolatileCount];
    vardats dialect300[300];
    DialectVariableSet blockSets[7][7];
    vardats savedLocals[kCallLevels][kLocalVariableCount];
    CallArgument CallArgumentArray[kLocalVariableCount];
    CallArgument savedArguments[kCallLevels][kLocalVariableCount];
    bool clearNonVolatileOnInit = false; // guiSetInitNonvolvars
};

struct CallLevelRecord {
    std::wstring programName;
    int64_t returnPosition = -1;
    int32_t repeatCount = 0;
    int16_t show = 1;
};

struct NcInterpreterState {
    std::wstring followUpBlock; // GeneratedBlockBuffer, at most 128 characters
    std::wstring runningProgram, startProgram;
    int64_t recorderBlockId = -1, arcRecordId = -1;
    int32_t radiusCompCode = 1441;
    int32_t lengthCompCode[2] = {1520, 1520};
    int32_t plane = 10;
    int32_t drillAxis = 58;
    bool feedPerRevolution = false;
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
    int32_t traceMode = 0;
    // Call stack counters.
    int32_t callDepth = 0, localSaveCount = 0, argumentSaveCount = 0;
    int32_t subprogramNesting = 0, macroNesting = 0;
    int32_t dialectCounters[4] = {};
    uint8_t dialectFlag = 0;
    CallLevelRecord callLevels[kCallLevels];
    // Thread cutting: set around each thread cut, its lead (thread feed), the spindle angle the cut
    // starts at, and the phase a following thread move would continue from.
    int16_t threadCuttingActive = 0;
    double threadLead = 0.0, threadShiftAngle = 0.0, threadPhaseAngle = 0.0;
};

NcInterpreterState& GetNcInterpreterState();
MacroVariableStorage& GetMacroVariableStorage();

void ResetInterpreterState();
void ResetSubprogramStack();
// Empties the non-volatile variables when guiSetInitNonvolvars asked for it.
void ClearNonVolatileVariables();
void ClearDncWordTable();
