#pragma once

// The call stack of subprogram and macro calls (33 levels), the open DO loops of each level, the
// saved call-level locals and local macro variables, and the marks that execution and the macro
// debugger use. The dialects decide what a statement means; this keeps the state it changes.

#include "nckernel/interp/InterpreterState.h"

#include <cstdint>

inline constexpr int kDoEntries = 6;
inline constexpr int kDoOpenMax = 5;

// An address word of the calling block (program P word, repeat L word).
struct CallWord {
    int16_t present = 0;
    double value = 0.0;
    wchar_t name[64] = {};
};

// The call record of a word of the block being run: presence, value and its text (a program name).
CallWord BlockCallWord(wchar_t letter);

struct CallCode {
    double value = 0.0;
    wchar_t letter = 0;
    int16_t flags = 0; // 4: the program is named by its number
};

struct DoLoopEntry {
    int64_t loopStart = -1; // the WHILE block
    int64_t bodyStart = -1;
    int64_t loopEnd = -1;
    double identifier = 0.0;
};

struct CallLevel {
    int16_t kind = 0; // 0 subprogram call, otherwise a macro call
    int32_t repeatCount = 1;
    double reserved = 0.0;
    CallWord programWord;
    // The sequence a call started the called program at; each repetition starts there again.
    CallWord startSequence;
    wchar_t callingBlock[512] = {};
    wchar_t programNameCopy[64] = {};
    int64_t returnPosition = -1;
    int64_t callingBlockPosition = -1;
    int64_t callReturnMark = -1;
    DoLoopEntry doTable[kDoEntries];
    int32_t doCount = 0;
    double programNumber = 0.0;
    wchar_t programName[64] = {};
    CallCode code;
    int16_t nestedCodeCalls = 0;
    int16_t modalKind = 0;
    int16_t returnPending = 0;
    int16_t moveSeen = 0;
    int16_t showFlag = 1;
};

struct HiddenCallMark {
    int16_t set = 0;
    int16_t flags = 0; // 1: made in single block
    int32_t level = 0;
    int32_t runMode = 0;
};

// The levels of the stack; the depth, the nesting counts, the save counts and the saved variables
// are the interpreter state's (NcInterpreterState, MacroVariableStorage). The nesting limits are the
// machine file's (CALLNESTLIMIT: the depth, and with a warning depth the subprogram nesting and the
// rest for macro nesting); calls by G and M codes inside each other follow its GMP switch.
struct CallStackState {
    CallLevel levels[kCallLevels];
    // A bound on the depth below the machine file's, for a caller that narrows it.
    int32_t totalLimit = kCallLevels - 1;
    HiddenCallMark hidden;
};

CallStackState& GetCallStackState();
int32_t GetCallDepth();

// Empties the levels and the hidden-call mark (part of ResetSubprogramStack).
void ResetCallLevels();

// kind 0 subprogram, 1 macro, 2 repeat the call of the current level. 0 or -1.
long CallSubprogram(int kind, int callFlags, const CallCode& code, const CallWord& program,
                    const CallWord& repeat);
// The OSP and Tosnuc variant: always a macro call, only the total depth is checked.
long CallSubprogramAlt(int ignored, int callFlags, const CallCode& code, const CallWord& program,
                       const CallWord& repeat);
long ReturnFromSubprogram();

void SaveLocalVariables();
void RestoreLocalVariables();

void RecordDoLoop(double identifier);
long BeginDoLoop(double identifier);
long EndDoLoop(double identifier);
void FindOpenDoLoop();

int IsMacroCallActive(const CallCode& code);
// The stack seen from a call by code.
struct CallRecord {
    // 0 when the code is on the stack or at depth 0; else the innermost call's nested-code-calls word.
    static int IsActiveOnStack(const CallCode& code);
    // 0 when the code is on the stack or at depth 0; else 1.
    static int IsActiveOnStack2(const CallCode& code);
};
int IsCallNestable(const CallCode& code);
// 1 when a call made in single block from a hidden library has returned to its depth.
int TakeHiddenCallMark();
