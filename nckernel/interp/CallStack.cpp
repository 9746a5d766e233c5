#include "nckernel/interp/CallStack.h"

#include "common/QxFormat.h"

#include "nckernel/cnc/CNC.h"
#include "nckernel/cnc/CNCFanucBase.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/LookAhead.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcProgramIndex.h"
#include "nckernel/interp/NcProgramLoad.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcTextSearch.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/interp/RunMarks.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/MachineSwitches.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/WorkRecorder.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <memory>

namespace {

std::unique_ptr<CallStackState> g_stack = std::make_unique<CallStackState>();

constexpr long kPlaceCall = 219;
constexpr long kPlaceCallAlt = 220;
constexpr long kPlaceReturn = 221;
constexpr long kPlaceEndLoop = 222;

long Origin(long place, long index) {
    return place | index << 24;
}

// The place a return without a caller names. The Fanuc-family and macro-dialect controllers leave
// that message to the return itself, and it carries their place as all their other messages do; a
// controller object knows its own, the evaluators' places are those of their rows.
long MainLevelReturnPlace() {
    if (const auto* fanuc = dynamic_cast<const CNCFanucBase*>(GetActiveCnc())) return fanuc->MessageSite;
    switch (GetControllerSelection().controllerId) {
    case 1:  // FANUC_CNC
    case 26: // ASAHI8450_CNC, FANUC_CNC's evaluator with its custom call
    case 27: // FANUC30i
        return 29;
    case 2: // FANUC_16M, FANUC_18M
        return 26;
    case 3: // FANUC_7M
        return 27;
    case 4: // FANUC_0M
        return 28;
    case 5: // FANUC_T
        return 31;
    case 6: // FANUC_CNCEX
        return 30;
    case 7: // SEICOS_T
        return 41;
    case 8: // MELDAS_M
        return 35;
    case 9: // MELDAS_M2A
        return 36;
    case 10: // MELDAS500L
        return 34;
    case 22: // YASNAC
        return 45;
    case 23: // NEDAC
        return 38;
    case 24: // NEDAC_M
        return 39;
    default:
        return kPlaceReturn;
    }
}

// Attaches the current block's text to the next message.
void AttachBlock() {
    SetMessageWord(GetNcTextBuffer().currentBlockPos);
}

NcInterpreterState& Interp() {
    return GetNcInterpreterState();
}

void SetCallDepth(int depth) {
    Interp().callDepth = depth;
    GetNcProgramNaming().callDepth = depth; // the message list stamps messages with it
}

void StopRun() {
    GetRunControlState().stopRequest = 1;
}

int64_t BlockEndAt(int64_t start) {
    const NcTextBuffer& b = GetNcTextBuffer();
    int64_t p = start;
    while (p < b.textEnd && b.text[static_cast<size_t>(p)] != 0 &&
           !IsBlockEnd(b.text[static_cast<size_t>(p)]))
        ++p;
    return p;
}

void CopyText(wchar_t* dst, size_t size, const wchar_t* src) {
    std::wcsncpy(dst, src, size - 1);
    dst[size - 1] = 0;
}

void ClearCallStop() {
    NcExecutionPosition& exec = GetNcExecutionPosition();
    exec.callStopPending = false;
    exec.callStopPos = -1;
}

bool SameCode(const CallCode& a, const CallCode& b) {
    return a.letter == b.letter && std::fabs(a.value - b.value) <= 1e-10;
}

// The machine file's GMP switch: a G code may call inside a call by an M code and the reverse.
bool MixedCallsSwitch() {
    return machineSwitches[3] != 0;
}

bool CodeOnStack(const CallCode& code) {
    const int depth = GetCallDepth();
    for (int k = 0; k < depth; ++k)
        if (SameCode(g_stack->levels[k].code, code)) return true;
    return false;
}

const NcProgramEntry* FindProgram(bool byName, double number, const wchar_t* name) {
    for (const NcProgramEntry& e : GetNcProgramList()) {
        if (!e.valid) continue;
        if (byName ? e.name == name : std::fabs(e.number - number) <= 1e-4) return &e;
    }
    return nullptr;
}

// The shared part of both calls once the program is known. place: origin place of the messages.
long EnterProgram(int depth, bool alt, const NcProgramEntry& entry) {
    CallStackState& s = *g_stack;
    CallLevel& level = s.levels[depth];
    const long place = alt ? kPlaceCallAlt : kPlaceCall;
    // The limits come before the locals are saved: a refused call leaves them as they were.
    const NcMachineSettings& m = GetNcMachineSettings();
    if (depth >= std::min(s.totalLimit, m.callNestLimit) || depth >= kCallLevels - 1) {
        AttachBlock();
        PostNcMessage(-2010, 0, Origin(place, 5), 0);
        return -1;
    }
    NcInterpreterState& in = Interp();
    MacroVariableStorage& vars = GetMacroVariableStorage();
    if (!alt && level.kind == 0 && in.subprogramNesting >= m.callWarningDepth) {
        AttachBlock();
        PostNcMessage(-2012, 0, Origin(place, 6), 0);
        return -1;
    }
    if (!alt && level.kind != 0 && in.macroNesting >= m.callWarningMargin) {
        AttachBlock();
        PostNcMessage(-2014, 0, Origin(place, 7), 0);
        return -1;
    }
    if (level.kind != 0 && in.localSaveCount < kCallLevels) {
        std::copy(std::begin(vars.locals), std::end(vars.locals), vars.savedLocals[in.localSaveCount]);
        ++in.localSaveCount;
        std::fill(std::begin(vars.locals), std::end(vars.locals), vardats{});
    }
    NcTextBuffer& b = GetNcTextBuffer();
    if (alt) {
        level.returnPosition = b.currentBlockPos;
    } else {
        level.showFlag = static_cast<int16_t>(entry.show);
        if (level.showFlag == 0 && !s.hidden.set) {
            s.hidden.set = 1;
            s.hidden.level = depth;
            s.hidden.runMode = GetNcRunState().RunMode;
            s.hidden.flags = s.hidden.runMode == 1202 ? 1 : 0;
            // The single-block step's hide request (guiGetMacroHideSingle) learns of the call.
            if (s.hidden.flags & 1) GetGuiSimSettings().macroHideSingle |= 0x01;
            // A single block that enters a hidden library runs on to the return: the editor keeps
            // showing the calling block meanwhile.
            if (s.hidden.flags & 1) {
                NcExecutionPosition& exec = GetNcExecutionPosition();
                exec.callStopPending = true;
                exec.callStopPos = level.callingBlockPosition;
            }
        }
        if (level.returnPending) RetreatToPreviousBlock();
        const int64_t end = BlockEndAt(b.blockStart);
        if (end < b.textEnd && b.text[static_cast<size_t>(end)] == 0x0A)
            b.text[static_cast<size_t>(end)] = 0x02;
        level.returnPosition = b.blockStart;
    }
    SetTextCursor(entry.headPos);
    NcProgramNaming& naming = GetNcProgramNaming();
    SetCallDepth(depth + 1);
    // The alternative entry counts its macro call too, so that the return leaves the count in step.
    if (level.kind == 0)
        ++in.subprogramNesting;
    else
        ++in.macroNesting;
    CallLevel& next = s.levels[depth + 1];
    next.programNumber = entry.number;
    CopyText(next.programName, 64, entry.name.c_str());
    next.doCount = 0;
    naming.programNumber = entry.number;
    naming.programName = entry.name;
    return 0;
}

// The macro recorder's call or return record, made with the calling or returning block as the
// current block although the cursor has already moved on.
void RecordCallAt(int64_t blockPosition, bool isCall) {
    CNC* cnc = GetActiveCnc();
    if (cnc == nullptr || !cnc->Recorder.RecordingEnabled) return;
    NcTextBuffer& b = GetNcTextBuffer();
    const int64_t moved = b.currentBlockPos;
    b.currentBlockPos = blockPosition;
    cnc->Recorder.RecordCall(isCall);
    b.currentBlockPos = moved;
}

long Call(int kind, int callFlags, const CallCode& code, const CallWord& program, const CallWord& repeat,
          bool alt) {
    CallStackState& s = *g_stack;
    const int depth = GetCallDepth();
    CallLevel& level = s.levels[depth];
    const long place = alt ? kPlaceCallAlt : kPlaceCall;
    if (!IsProgramIndexCurrent()) {
        const long status = BuildProgramIndex();
        if (status != 0) {
            // The status goes as the cause, with what the index build saved about it (the
            // duplicate program names): -1052's own text takes no detail.
            PostNcMessage(-1052, status, Origin(place, 1), 0);
            return -1;
        }
    }
    const bool byName = GetNcProgramNaming().namingMode != 0;
    if (alt || kind != 2) {
        // A count no 32-bit counter holds (or NaN) is refused before it is converted, and so is a count
        // below 1. The refusal names the block, so a caller that stops the run stops it with an alarm.
        const bool fits = !repeat.present || (repeat.value >= -2147483648.0 && repeat.value <= 2147483647.0);
        if (fits)
            level.repeatCount = repeat.present && repeat.value != 0 ? static_cast<int32_t>(repeat.value) : 1;
        if (!fits || level.repeatCount <= 0) {
            AttachBlock();
            PostNcMessage(-2525, 0, Origin(place, 8), 0);
            return -1;
        }
        const NcTextBuffer& b = GetNcTextBuffer();
        const int64_t start = b.currentBlockPos;
        const int64_t end = BlockEndAt(start);
        const size_t n = static_cast<size_t>(std::min<int64_t>(end - start, 511));
        std::wmemcpy(level.callingBlock, b.Data() + start, n);
        level.callingBlock[n] = 0;
        level.callingBlockPosition = start;
        level.kind = static_cast<int16_t>(alt ? 1 : kind);
        level.code = code;
        level.nestedCodeCalls = (callFlags & 1) ? 1 : 0;
        level.modalKind = static_cast<int16_t>(callFlags & 6);
        level.reserved = 0.0;
        level.startSequence = CallWord{};
        level.programWord = program;
        if (byName && code.flags == 4 && program.name[0] == 0)
            FormatWideString(level.programWord.name, 64, L"%0.lf", program.value);
        if (byName && level.programWord.name[0] != 0)
            CopyText(level.programNameCopy, 64, level.programWord.name);
        level.callReturnMark = GetNcTextBuffer().callReturnMark;
        if (!program.present) {
            StopRun();
            AttachBlock();
            PostNcMessage(-2511, 0, Origin(place, byName ? 3 : 2), 0);
            return -1;
        }
    }
    const CallWord& word = level.programWord;
    const NcProgramEntry* entry = FindProgram(byName, word.value, word.name);
    if (entry == nullptr) {
        StopRun();
        wchar_t suffix[80];
        if (byName)
            FormatWideString(suffix, 80, L":%s", word.name);
        else
            FormatWideString(suffix, 80, L":%.0lf", word.value);
        SetMessageWordText(std::wstring(level.callingBlock) + suffix);
        PostNcMessage(-2512, 0, Origin(place, 4), 0);
        return -1;
    }
    const int64_t calling = GetNcTextBuffer().currentBlockPos;
    const long entered = EnterProgram(depth, alt, *entry);
    if (entered == 0) RecordCallAt(calling, true);
    return entered;
}

} // namespace

CallStackState& GetCallStackState() {
    return *g_stack;
}

int32_t GetCallDepth() {
    return GetNcInterpreterState().callDepth;
}

void ResetCallLevels() {
    CallStackState& s = *g_stack;
    for (CallLevel& l : s.levels)
        l = CallLevel{};
    s.hidden = HiddenCallMark{};
    ClearCallStop();
    GetNcProgramNaming().callDepth = 0;
}

long CallSubprogram(int kind, int callFlags, const CallCode& code, const CallWord& program,
                    const CallWord& repeat) {
    return Call(kind, callFlags, code, program, repeat, false);
}

long CallSubprogramAlt(int, int callFlags, const CallCode& code, const CallWord& program,
                       const CallWord& repeat) {
    return Call(1, callFlags, code, program, repeat, true);
}

long ReturnFromSubprogram() {
    CallStackState& s = *g_stack;
    NcProgramNaming& naming = GetNcProgramNaming();
    const int depth = GetCallDepth();
    if (depth < 1) {
        // No caller to return to: whatever text follows is not the main program's.
        StopRun();
        NoteMainProgramEnd();
        const bool start = naming.namingMode != 0
                               ? naming.programName == naming.startName
                               : std::fabs(naming.programNumber - naming.startNumber) <= 1e-4 ||
                                     naming.startNumber == -999999.999999;
        if (start) return 0;
        AttachBlock();
        PostNcMessage(-2510, 0, MainLevelReturnPlace(), 0);
        return -1;
    }
    const int k = depth - 1;
    CallLevel& level = s.levels[k];
    {
        const wchar_t letter = naming.pnumAddress.empty() ? L' ' : naming.pnumAddress[0];
        wchar_t number[32] = {};
        if (naming.namingMode == 0) std::swprintf(number, 32, L"%.0lf", naming.programNumber);
        const std::wstring left =
            std::wstring(1, letter) + (naming.namingMode != 0 ? naming.programName : number);
        TriggerWorkRecordSubprogramEnd(left, depth, level.returnPosition - 1);
    }
    NcInterpreterState& in = Interp();
    MacroVariableStorage& vars = GetMacroVariableStorage();
    SetCallDepth(k);
    if (level.kind != 0) {
        if (in.macroNesting > 0) --in.macroNesting;
        if (in.localSaveCount > 0) {
            --in.localSaveCount;
            std::copy(std::begin(vars.savedLocals[in.localSaveCount]),
                      std::end(vars.savedLocals[in.localSaveCount]), vars.locals);
        }
    } else if (in.subprogramNesting > 0) {
        --in.subprogramNesting;
    }
    naming.programNumber = level.programNumber;
    naming.programName = level.programName;
    GetNcTextBuffer().callReturnMark = level.callReturnMark;
    const int64_t returning = GetNcTextBuffer().currentBlockPos;
    SetTextCursor(level.returnPosition);
    RecordCallAt(returning, false);
    return 0;
}

void SaveLocalVariables() {
    NcInterpreterState& in = Interp();
    MacroVariableStorage& vars = GetMacroVariableStorage();
    if (in.argumentSaveCount >= kCallLevels) return;
    std::copy(std::begin(vars.CallArgumentArray), std::end(vars.CallArgumentArray),
              vars.savedArguments[in.argumentSaveCount]);
    ++in.argumentSaveCount;
}

void RestoreLocalVariables() {
    NcInterpreterState& in = Interp();
    MacroVariableStorage& vars = GetMacroVariableStorage();
    if (in.argumentSaveCount <= 0) return;
    --in.argumentSaveCount;
    std::copy(std::begin(vars.savedArguments[in.argumentSaveCount]),
              std::end(vars.savedArguments[in.argumentSaveCount]), vars.CallArgumentArray);
}

void RecordDoLoop(double identifier) {
    CallLevel& level = g_stack->levels[GetCallDepth()];
    if (level.doCount >= kDoEntries) return;
    const NcTextBuffer& b = GetNcTextBuffer();
    // The WHILE block is the one before the cursor's block.
    int64_t s = b.blockStart - 1;
    if (s < 1) s = 1;
    while (s > 1 && !IsBlockEnd(b.text[static_cast<size_t>(s - 1)]))
        --s;
    DoLoopEntry& e = level.doTable[level.doCount];
    e.loopStart = s;
    e.bodyStart = BlockEndAt(s) + 1;
    e.identifier = identifier;
}

long BeginDoLoop(double identifier) {
    CallLevel& level = g_stack->levels[GetCallDepth()];
    for (int i = 0; i < level.doCount; ++i) {
        if (level.doTable[i].identifier == identifier) {
            AttachBlock();
            PostNcMessage(-2522, 0, kPlaceReturn, 0);
            return -1;
        }
    }
    if (level.doCount >= kDoOpenMax) {
        AttachBlock();
        PostNcMessage(-2505, 0, kPlaceReturn, 0);
        return -1;
    }
    NcTextBuffer& b = GetNcTextBuffer();
    DoLoopEntry& e = level.doTable[level.doCount];
    const int64_t end = BlockEndAt(b.blockStart);
    if (end < b.textEnd && b.text[static_cast<size_t>(end)] == 0x0A) b.text[static_cast<size_t>(end)] = 0x03;
    e.loopEnd = b.blockStart - 1;
    SetTextCursor(e.bodyStart);
    ++level.doCount;
    return 0;
}

long EndDoLoop(double identifier) {
    CallLevel& level = g_stack->levels[GetCallDepth()];
    if (level.doCount <= 0) {
        AttachBlock();
        PostNcMessage(-2521, 0, Origin(kPlaceEndLoop, 1), 0);
        return -1;
    }
    const DoLoopEntry e = level.doTable[--level.doCount];
    if (e.identifier != identifier) {
        AttachBlock();
        PostNcMessage(-2521, 0, Origin(kPlaceEndLoop, 2), 0);
        return -1;
    }
    SetTextCursor(e.loopStart);
    return 0;
}

void FindOpenDoLoop() {
    const int depth = GetCallDepth();
    CallLevel& level = g_stack->levels[depth];
    NcTextBuffer& b = GetNcTextBuffer();
    const int64_t start = b.blockStart;
    const int open = level.doCount;
    bool removed = false;
    for (int i = 0; i < open; ++i) {
        const DoLoopEntry& e = level.doTable[i];
        if (!(e.loopStart <= start && start < e.loopEnd) && level.doCount > 0) {
            --level.doCount;
            removed = true;
        }
    }
    // A step out of the loop the jump left ends after the jump's target block, as it would at the
    // loop's own end: that block gets the loop-block mark.
    const MacroDebugStep& step = GetMacroDebugStep();
    if (!removed || step.mode != 2 || step.loopTargets[depth] <= 0) return;
    const LookAheadState& la = GetLookAheadState();
    const int64_t end = la.stack != nullptr && la.tracedEnd >= 0 ? la.tracedEnd : b.execBlockEnd;
    if (end >= 0 && end < b.textEnd && b.text[static_cast<size_t>(end)] == 0x0A)
        b.text[static_cast<size_t>(end)] = 0x03;
}

int IsMacroCallActive(const CallCode& code) {
    const int depth = GetCallDepth();
    if (depth == 0 || CodeOnStack(code)) return 0;
    const CallLevel& inner = g_stack->levels[depth - 1];
    if (inner.nestedCodeCalls) return 1;
    if (MixedCallsSwitch() && ((code.letter == L'G') != (inner.code.letter == L'G'))) return 1;
    return 0;
}

int CallRecord::IsActiveOnStack(const CallCode& code) {
    const int depth = GetCallDepth();
    if (depth == 0 || CodeOnStack(code)) return 0;
    return g_stack->levels[depth - 1].nestedCodeCalls;
}

int CallRecord::IsActiveOnStack2(const CallCode& code) {
    return GetCallDepth() == 0 || CodeOnStack(code) ? 0 : 1;
}

int IsCallNestable(const CallCode& code) {
    const int depth = GetCallDepth();
    if (depth == 0) return 0;
    const CallLevel& inner = g_stack->levels[depth - 1];
    if (inner.nestedCodeCalls) return 1;
    return MixedCallsSwitch() && inner.code.letter != code.letter ? 1 : 0;
}

int TakeHiddenCallMark() {
    HiddenCallMark& h = g_stack->hidden;
    if (!h.set) return 0;
    const bool returned = h.level == GetCallDepth();
    if (!returned) return 0;
    const int result = (h.flags & 1) ? 1 : 0;
    h = HiddenCallMark{};
    ClearCallStop();
    return result;
}

CallWord BlockCallWord(wchar_t letter) {
    CallWord w;
    const NcWordSlot& s = GetNcWordTable().slots[NcWordSlotIndex(letter)];
    if (s.setMark == 0) return w;
    w.present = 1;
    w.value = s.value;
    std::wcsncpy(w.name, s.text, 63);
    w.name[63] = 0;
    return w;
}
