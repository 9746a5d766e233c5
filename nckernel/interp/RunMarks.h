#pragma once

// Stop marks of the continuous run and the macro debugger's step requests: the marks written over
// block ends in the program text, the stop after the next block, the step-over and step-out rule,
// and the position messages that close a run.

#include "nckernel/nckernel_export.h"

#include <cstdint>

inline constexpr wchar_t kStopMark = 0x01;
inline constexpr wchar_t kCallBlockMark = 0x02;
inline constexpr wchar_t kLoopBlockMark = 0x03;

// Replaces every mark of the main text by a line feed; the stop marks are remembered.
NCKERNEL_API void ResetStop();
// Writes the remembered stop marks back.
NCKERNEL_API void RestoreBreakPoint();
// Replaces every call-block and loop-block mark of the whole text (macro libraries included).
NCKERNEL_API void ResetDumstop();

// The macro debugger's step request: mode 0 none, 1 step over, 2 step out; the call level it aims
// at and, per level, the loop count step out waits for.
struct MacroDebugStep {
    int32_t mode = 0;
    int32_t target = 0;
    int32_t loopTargets[33] = {};
};
MacroDebugStep& GetMacroDebugStep();
// Step over: stop at the next block of the current call level.
void SetMacroDebugStepOver();
// Step out: stop when the current call (or loop) has ended. 0 when there is nothing to leave.
int SetMacroDebugStepOut();

// With the block-stop switch of the standard break point on, writes a stop mark behind the block
// after the one about to run (unless one is placed). The position, or -1.
int64_t PlaceNextBlockStopMark();
// The position of the mark PlaceNextBlockStopMark wrote, -1 when none stands.
int64_t GetNextBlockStopMark();
void ForgetNextBlockStopMark();

// The stop rules of the marks for the block whose end character sits at end: a stop mark (the
// placed one goes again), the break-point block number, and the step request at call-block and
// loop-block marks (which become line feeds). True when the run stops.
bool CheckStopMarks(int64_t end, int32_t currentBlockNumber);

// With the extents setting on, posts the run's minimum and maximum corner (9021, 9022) and gives
// each posted message the corner as its position.
void PostPendingPositionMessages();
