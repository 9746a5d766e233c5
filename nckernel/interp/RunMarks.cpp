/*
 * Decides at a block's end whether the run pauses, using control characters written over line
 * feeds of the program text and one pending step request. PlaceNextBlockStopMark and the two step
 * setters arm a stop; CheckStopMarks tests the end character later, first for stop marks and the
 * break block number, then for the step request. What is armed lives in two file-level variables:
 * a new step request replaces the old one, while a standing placed mark blocks another.
 */
#include "nckernel/interp/RunMarks.h"

#include "nckernel/coords/BreakMarks.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/interp/CallStack.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/ProgramLabels.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/nctext/NcMessageList.h"

#include <algorithm>

namespace {

MacroDebugStep g_step;
int64_t g_placedMark = -1;

// Returns the position of the first block end or NUL from p on, so a caller must look at the
// character before overwriting it. Reaching the end of the used text gives -1, and a negative p
// comes back negative.
int64_t BlockEndFrom(int64_t p) {
    const NcTextBuffer& b = GetNcTextBuffer();
    const int64_t limit = std::min<int64_t>(b.textEnd, b.Capacity());
    while (p >= 0 && p < limit && b.text[static_cast<size_t>(p)] != 0 &&
           !IsBlockEnd(b.text[static_cast<size_t>(p)]))
        ++p;
    return p < limit ? p : -1;
}

constexpr int32_t kHeidenhainController = 25;

// Heidenhain label and program calls live on the dialect's own stack, which has no loops.
bool OwnCallLevels() {
    return GetControllerSelection().controllerId == kHeidenhainController;
}

int32_t StepCallLevel() {
    return OwnCallLevels() ? HeidenhainCallDepth() : GetCallDepth();
}

int32_t LoopCount(int32_t level) {
    if (OwnCallLevels() || level < 0 || level >= kCallLevels) return 0;
    return GetCallStackState().levels[level].doCount;
}

// Rule of the step request at one block end; true when it stops the run.
bool StepRequestStops(wchar_t mark) {
    MacroDebugStep& s = g_step;
    if (s.mode == 0) return false;
    const int32_t level = StepCallLevel();
    bool stop = false;
    if (mark == kCallBlockMark) {
        // A call block's mark also ends the request one level below the target, for step over and
        // step out alike: with target 2, the return to level 1 stops here.
        stop = (s.mode == 1 && level == s.target) || level == s.target - 1;
    } else if (mark == kLoopBlockMark && s.mode == 2) {
        // Step out of a loop waits for the count to drop by one: if 2 was stored at the request,
        // the run stops at a loop mark where the level's count reads 1.
        const int32_t target = level >= 0 && level < kCallLevels ? s.loopTargets[level] : 0;
        stop = target - 1 == LoopCount(level);
    }
    // Step over also stops at ordinary block ends, but just on the target level, so the blocks of
    // a macro called from there run through.
    if (!stop && !(mark == kLoopBlockMark && s.mode == 2)) stop = s.mode == 1 && level == s.target;
    // A Heidenhain return goes straight to the block after the call, past the call block's mark:
    // the first block end below the target level is where the step out ends.
    if (!stop && s.mode == 2 && OwnCallLevels()) stop = level < s.target;
    // One request gives one stop.
    if (stop) s.mode = 0;
    return stop;
}

} // namespace

void ResetStop() {
    RestoreBlockSeparators();
}

void RestoreBreakPoint() {
    RestoreBreakMarks();
}

void ResetDumstop() {
    NcTextBuffer& b = GetNcTextBuffer();
    const int64_t end = std::min<int64_t>(b.textEnd, b.Capacity());
    for (int64_t p = 1; p < end; ++p) {
        wchar_t& c = b.text[static_cast<size_t>(p)];
        if (c == kCallBlockMark || c == kLoopBlockMark) c = 0x0A;
    }
}

MacroDebugStep& GetMacroDebugStep() {
    return g_step;
}

void SetMacroDebugStepOver() {
    g_step.mode = 1;
    g_step.target = StepCallLevel();
}

int SetMacroDebugStepOut() {
    const int32_t depth =
        OwnCallLevels() ? std::max(0, HeidenhainCallDepth()) : std::clamp<int32_t>(GetCallDepth(), 0, kCallLevels - 1);
    // Target and loop count are stored before the test below. When 0 is returned the mode is left
    // alone, so no step out is armed.
    g_step.target = depth;
    const int32_t marker = LoopCount(depth);
    // The Heidenhain depth has no upper clamp, so the index is checked here.
    if (depth < kCallLevels) g_step.loopTargets[depth] = marker;
    if (depth == 0 && marker == 0) return 0;
    g_step.mode = 2;
    return 1;
}

int64_t PlaceNextBlockStopMark() {
    if (GetGuiSimSettings().blockStop == 0 || g_placedMark >= 0) return -1;
    NcTextBuffer& b = GetNcTextBuffer();
    // With the text "G0", "G1", "M5" on three lines and G0 about to run, currentEnd is 2 and
    // nextEnd is 5: the mark lands behind G1, and M5 has not run when the stop comes.
    const int64_t currentEnd = BlockEndFrom(b.execBlockStart);
    if (currentEnd < 0) return -1;
    const int64_t nextEnd = BlockEndFrom(currentEnd + 1);
    // Only a plain block end can carry the mark; the text's last block has none to spare.
    if (nextEnd < 0 || b.text[static_cast<size_t>(nextEnd)] != 0x0A) return -1;
    b.text[static_cast<size_t>(nextEnd)] = kStopMark;
    g_placedMark = nextEnd;
    FindBlockBounds();
    return nextEnd;
}

int64_t GetNextBlockStopMark() {
    return g_placedMark;
}

void ForgetNextBlockStopMark() {
    NcTextBuffer& b = GetNcTextBuffer();
    // The line feed is put back only where the mark still stands, since the text may have changed
    // meanwhile; the position is dropped in either case.
    if (g_placedMark >= 0 && g_placedMark < b.Capacity() &&
        b.text[static_cast<size_t>(g_placedMark)] == kStopMark)
        b.text[static_cast<size_t>(g_placedMark)] = 0x0A;
    g_placedMark = -1;
}

bool CheckStopMarks(int64_t end, int32_t currentBlockNumber) {
    NcTextBuffer& b = GetNcTextBuffer();
    if (end < 0 || end >= b.Capacity()) return false;
    wchar_t& c = b.text[static_cast<size_t>(end)];
    const RunControlState& rc = GetRunControlState();
    if (!rc.ignoreStopMarks) {
        if (c == kStopMark) {
            // A stop mark that was not placed by the block-stop switch stays in the text and stops
            // the run again on the next pass.
            if (end == g_placedMark) ForgetNextBlockStopMark();
            return true;
        }
        // The stop comes at the end of the block before the wanted one: break block 12 stops when
        // block 11 ends.
        if (rc.breakBlockNumber >= 0 && rc.breakBlockNumber == currentBlockNumber + 1) return true;
    }
    // The mark is copied first because c refers to the text itself and is overwritten next, while
    // the step rule still needs the old value.
    const wchar_t mark = c;
    if (mark == kCallBlockMark || mark == kLoopBlockMark) c = 0x0A;
    return StepRequestStops(mark);
}

void PostPendingPositionMessages() {
    if (!GetGuiSimSettings().showMinMax) return;
    const NcPositionState& p = GetNcPositionState();
    const struct {
        long code;
        const double* corner;
    } corners[] = {{9021, p.extentMin}, {9022, p.extentMax}};
    for (const auto& c : corners) {
        const long id = PostNcMessage(c.code, 0, 333, 33, c.corner[0], c.corner[1], c.corner[2]);
        if (id <= 0) continue;
        NcMessageNode* node = GetLastPostedMessage();
        // The last message is taken only if its serial matches the returned id; otherwise the node
        // is looked up, so the corner never lands on another message.
        if (!node || node->serial != id) node = FindMessageBySerial(id);
        if (!node) continue;
        node->msg.hasPosition = 1;
        for (int i = 0; i < 3; ++i)
            node->msg.position[i] = c.corner[i];
        node->msg.positionValue = -33;
    }
}
