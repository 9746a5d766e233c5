// Macro and subprogram calls of the Fanuc-like language: G65, M98, the modal calls G66 and G66.1
// with their cancel G67, and the return M99. The call stack does the calling; this decides which
// call each command makes, with which words, and what the arguments become.

#include "nckernel/cnc/CNCFanucBase.h"

#include "nckernel/cnc/FanucCallWords.h"

#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/CallArguments.h"
#include "nckernel/interp/MacroArguments.h"
#include "nckernel/interp/MessageTexts.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcTextSearch.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/nctext/NcMessageList.h"

#include <algorithm>
#include <cmath>

namespace fanuccall {

NcWordSlot* BlockSlot(wchar_t letter) {
    NcWordSlot& s = GetNcWordTable().slots[NcWordSlotIndex(letter)];
    return s.setMark != 0 ? &s : nullptr;
}

CallWord WordOf(wchar_t letter) {
    CallWord w;
    if (const NcWordSlot* s = BlockSlot(letter)) {
        w.present = 1;
        w.value = s->value;
    }
    return w;
}

CallWord Numbered(double number) {
    CallWord w;
    w.present = 1;
    w.value = number;
    return w;
}

CallCode CodeOf(NcAddressGroup* group, NcCommandDef* def) {
    CallCode c;
    c.letter = group != nullptr ? group->letter : L'G';
    c.value = def != nullptr ? def->value : 0.0;
    return c;
}

bool FitsLong(double v) {
    return std::isfinite(v) && std::fabs(v) < 2147483647.0;
}

void PostWithBlock(long code, long site) {
    SetMessageWord(GetNcTextBuffer().currentBlockPos);
    PostNcMessage(code, 0, site, 0);
}

void SuppressMotion() {
    GetBlockStepState().motionPresent = 1;
}

// Jumps to sequence N value from the block after the cursor; -2516 and a stop when it is missing.
bool JumpToSequence(double value, long site) {
    if (SeekAddressWord(L'N', value, L"") >= 0) {
        FindOpenDoLoop();
        return true;
    }
    PostWithBlock(-2516, site);
    GetRunControlState().stopRequest = 1;
    return false;
}

} // namespace fanuccall

namespace {

using namespace fanuccall;

void TraceAtLevelTwo() {
    if (GetNcInterpreterState().traceMode == 2) TraceCurrentBlock();
}

// A refused call stops the run: the program cannot go on without the called program.
bool Called(long status) {
    if (status == 0) return true;
    GetRunControlState().stopRequest = 1;
    return false;
}

// With a modal call active a word at the stored position is an argument too: the held block's first
// word reaches the each-block macro.
void AssignArguments(int activeModalCalls) {
    AssignCallArgumentsAlt(GetMacroArguments().assignment, activeModalCalls);
}

// Blocks of the modal macro itself call nothing: the level that called it carries the call's kind.
bool InsideModalCall(int kind) {
    const int depth = GetCallDepth();
    return depth > 0 && (GetCallStackState().levels[depth - 1].modalKind & kind) != 0;
}

} // namespace

void CNCFanucBase::CallMacroSimple(int flags, const CallCode& word, const CallWord& program) {
    TraceAtLevelTwo();
    // The block's axis words are the macro's arguments: its modal motion must not run them.
    SuppressMotion();
    if (!Called(CallSubprogram(1, flags, word, program, WordOf(L'L')))) return;
    // The older controls take the first word of a letter. Every form keeps a copy of the arguments:
    // the return takes one back, and each repetition starts from it.
    if (CallForm.plainArguments)
        AssignCallArguments(GetMacroArguments().assignment);
    else
        AssignArguments(ActiveModalCallCount());
    SaveLocalVariables();
}

void CNCFanucBase::CallMacroG65(NcAddressGroup* group, NcCommandDef* def) {
    CallMacroSimple(1, CodeOf(group, def), WordOf(L'P'));
}

int CNCFanucBase::ActiveModalCallCount() const {
    return static_cast<int>(std::min<size_t>(5, AfterMoveCalls.size() + EachBlockCalls.size()));
}

int CNCFanucBase::CountModalCalls(int level) const {
    return static_cast<int>(std::count_if(AfterMoveCalls.begin(), AfterMoveCalls.end(),
                                          [level](const ModalCall& c) { return c.level == level; }));
}

int CNCFanucBase::WaitingModalCalls(int level) const {
    return static_cast<int>(
        std::count_if(AfterMoveCalls.begin(), AfterMoveCalls.end(),
                      [level](const ModalCall& c) { return c.level == level && !c.running; }));
}

bool CNCFanucBase::RegisterModalCall(std::vector<ModalCall>& calls, int16_t type, const CallCode& code,
                                     const CallWord* namedProgram, const CallWord* namedRepeat) {
    const bool afterMove = &calls == &AfterMoveCalls;
    if (afterMove && calls.empty()) ModalCallLevel = ModalCallTopLevel = 0;
    const int16_t level = afterMove ? static_cast<int16_t>(ModalCallLevel) : 0;
    const int count = afterMove ? CountModalCalls(level) : static_cast<int>(calls.size());
    if (count >= kModalCallsMax) {
        PostWithBlock(-2029, SiteWithIndex(1));
        return false;
    }
    const CallWord program = namedProgram != nullptr ? *namedProgram : WordOf(L'P');
    for (const ModalCall& c : calls)
        if (c.level == level && program.present && c.program.present &&
            std::fabs(c.program.value - program.value) <= 1e-10) {
            PostWithBlock(-2031, MessageSite);
            return false;
        }
    ModalCall call;
    call.level = level;
    // Registered inside a running modal macro of the level: the call belongs to a new level.
    if (afterMove && WaitingModalCalls(level) < count) {
        if (ModalCallTopLevel >= kModalLevelsMax - 1) {
            PostWithBlock(-2029, SiteWithIndex(2));
            return false;
        }
        ModalCallLevel = ++ModalCallTopLevel;
        call.level = static_cast<int16_t>(ModalCallLevel);
    }
    call.program = program;
    call.repeat = namedRepeat != nullptr ? *namedRepeat : WordOf(L'L');
    call.code = code;
    call.type = type;
    // The arguments are the words of this block: stage them through the local table and keep them.
    MacroVariableStorage& vars = GetMacroVariableStorage();
    std::vector<vardats> saved(std::begin(vars.locals), std::end(vars.locals));
    std::fill(std::begin(vars.locals), std::end(vars.locals), vardats{});
    if (CallForm.plainArguments)
        AssignCallArguments(GetMacroArguments().assignment);
    else
        AssignArguments(ActiveModalCallCount());
    std::copy(std::begin(vars.locals), std::end(vars.locals), call.arguments);
    std::copy(saved.begin(), saved.end(), vars.locals);
    calls.push_back(call);
    return true;
}

bool CNCFanucBase::RunModalCall(const ModalCall& call, int flags) {
    if (!Called(CallSubprogram(1, flags, call.code, call.program, call.repeat))) return false;
    MacroVariableStorage& vars = GetMacroVariableStorage();
    std::copy(std::begin(call.arguments), std::end(call.arguments), vars.locals);
    // Staged as the call's arguments too, so that each repetition of the macro starts from them.
    for (int i = 0; i < kLocalVariableCount; ++i)
        vars.CallArgumentArray[i] = CallArgument{call.arguments[i], 0};
    SaveLocalVariables();
    return true;
}

void CNCFanucBase::CallMacroModal(int flags, const CallCode& word, const CallWord& program) {
    TraceAtLevelTwo();
    RegisterModalCall(AfterMoveCalls, static_cast<int16_t>(flags), word, &program);
    // Nothing is called now: the block's axis words are the arguments of the later calls.
    SuppressMotion();
}

void CNCFanucBase::StartModalCallG66(NcAddressGroup* group, NcCommandDef* def) {
    CallMacroModal(5, CodeOf(group, def), WordOf(L'P'));
}

void CNCFanucBase::SyncEachBlockHold() {
    BlockHoldState& hold = GetBlockHoldState();
    hold.flag = EachBlockCalls.empty() ? 0 : 1;
    hold.target = static_cast<int32_t>(EachBlockCalls.size());
    hold.reached = EachBlockCalls.empty() ? 0 : EachBlockCallIndex;
}

void CNCFanucBase::CallMacroBlockModal(int flags, const CallCode& word, const CallWord& program) {
    TraceAtLevelTwo();
    SuppressMotion();
    if (!RegisterModalCall(EachBlockCalls, static_cast<int16_t>(flags), word, &program)) return;
    // The macro runs for this block at once; its M99 makes the registration wait for blocks.
    EachBlockCallIndex = static_cast<int32_t>(EachBlockCalls.size()) - 1;
    SyncEachBlockHold();
    if (!RunModalCall(EachBlockCalls.back(), flags)) {
        EachBlockCallIndex = static_cast<int32_t>(EachBlockCalls.size());
        SyncEachBlockHold();
    }
}

void CNCFanucBase::StartModalCallG661(NcAddressGroup* group, NcCommandDef* def) {
    CallMacroBlockModal(3, CodeOf(group, def), WordOf(L'P'));
}

void CNCFanucBase::SetModalCallBLetters(bool on) {
    CMacroArguments& args = GetMacroArguments();
    const std::pair<wchar_t, int32_t> letters[3] = {{L'G', 10}, {L'L', 12}, {L'P', 16}};
    for (const auto& [letter, variable] : letters) {
        if (on)
            args.assignment[letter - L'A'] = MacroArgumentEntry{variable, 1.0};
        else
            args.RestoreLetterValue(letter - L'A');
    }
}

void CNCFanucBase::CancelModalCall() {
    // The cancel's block moves nothing of its own.
    SuppressMotion();
    if (!EachBlockCalls.empty()) {
        EachBlockCalls.pop_back();
        EachBlockCallIndex = static_cast<int32_t>(EachBlockCalls.size());
        SyncEachBlockHold();
        return;
    }
    if (AfterMoveCalls.empty()) return;
    // The level's last registration goes; the others wait for moves again.
    const int level = ModalCallLevel;
    for (auto it = AfterMoveCalls.rbegin(); it != AfterMoveCalls.rend(); ++it)
        if (it->level == level) {
            AfterMoveCalls.erase(std::next(it).base());
            break;
        }
    for (ModalCall& c : AfterMoveCalls)
        if (c.level == level) c.running = false;
    if (CountModalCalls(level) == 0 && level > 0) ModalCallLevel = --ModalCallTopLevel;
}

void CNCFanucBase::CallModalMacroAfterMove() {
    if (AfterMoveCalls.empty()) return;
    // A level whose calls all run gives the move to the level below.
    if (WaitingModalCalls(ModalCallLevel) == 0 && ModalCallLevel > 0) --ModalCallLevel;
    // The level's latest waiting registration runs.
    for (auto it = AfterMoveCalls.rbegin(); it != AfterMoveCalls.rend(); ++it) {
        if (it->level != ModalCallLevel || it->running) continue;
        it->running = true;
        const ModalCall& call = *it;
        const int depth = GetCallDepth();
        if (!RunModalCall(call, 4)) {
            it->running = false;
        } else if (depth >= 0 && depth < kCallLevels && WaitingReturns[depth].waiting) {
            // The block's M99 is made when this macro comes back.
            WaitingReturns[depth].called = true;
        }
        return;
    }
}

void CNCFanucBase::AdvanceModalCalls() {
    if (AfterMoveCalls.empty()) return;
    // The level's registration taken last (the lowest running one) waits again.
    for (ModalCall& c : AfterMoveCalls)
        if (c.level == ModalCallLevel && c.running) {
            c.running = false;
            break;
        }
    if (ModalCallLevel < ModalCallTopLevel) ++ModalCallLevel;
}

void CNCFanucBase::CallModalMacroEachBlock() {
    if (EachBlockCalls.empty() || EachBlockCallIndex < 1) return;
    const int32_t entry =
        std::min<int32_t>(EachBlockCallIndex, static_cast<int32_t>(EachBlockCalls.size())) - 1;
    const ModalCall& call = EachBlockCalls[static_cast<size_t>(entry)];
    const int depth = GetCallDepth();
    if (!Called(CallSubprogram(1, 3, call.code, call.program, call.repeat))) return;
    // The held block's M99 is made when this macro comes back.
    if (depth >= 0 && depth < kCallLevels && WaitingReturns[depth].waiting) WaitingReturns[depth].called = true;
    EachBlockCallIndex = entry;
    SyncEachBlockHold();
    // The held block's words are the macro's arguments, with most controls its G, L and P words as
    // #10, #12 and #16.
    if (CallForm.blockModalLetters) SetModalCallBLetters(true);
    AssignArguments(ActiveModalCallCount());
    if (CallForm.blockModalLetters) SetModalCallBLetters(false);
    SaveLocalVariables();
}

CNCFanucBase::ReturnWords CNCFanucBase::ReadReturnWords() const {
    ReturnWords w;
    w.p = WordOf(L'P');
    w.l = WordOf(L'L');
    w.h = WordOf(L'H');
    if (CallForm.returnSequenceLetter != 0) w.sequence = WordOf(CallForm.returnSequenceLetter);
    return w;
}

bool CNCFanucBase::AfterMoveCallWaits() const {
    if (AfterMoveCalls.empty()) return false;
    return WaitingModalCalls(ModalCallLevel) > 0 ||
           (ModalCallLevel > 0 && WaitingModalCalls(ModalCallLevel - 1) > 0);
}

// Whether the block being run is held for an each-block call: the newest registration is ready (not
// running for this level), so its macro is called with this block's words.
bool CNCFanucBase::EachBlockCallWaits() const {
    return !EachBlockCalls.empty() && EachBlockCallIndex >= static_cast<int32_t>(EachBlockCalls.size());
}

void CNCFanucBase::EndSubprogram(NcAddressGroup*, NcCommandDef*) {
    const int depth = GetCallDepth();
    // A move of this block may still make an after-move call, and a held block calls the each-block
    // macro: the macro runs first, then this return is made (at the end of the block when nothing
    // was called).
    if (depth >= 0 && depth < kCallLevels && !WaitingReturns[depth].waiting &&
        (AfterMoveCallWaits() || EachBlockCallWaits())) {
        WaitingReturns[depth] = WaitingReturn{true, false, ReadReturnWords()};
        return;
    }
    ReturnWith(ReadReturnWords());
}

void CNCFanucBase::FinishWaitingReturn() {
    const int depth = GetCallDepth();
    if (depth < 0 || depth >= kCallLevels) return;
    const WaitingReturn& w = WaitingReturns[depth];
    if (w.waiting && !w.called) MakeWaitingReturn(depth);
}

void CNCFanucBase::MakeWaitingReturn(int depth) {
    const ReturnWords words = WaitingReturns[depth].words;
    WaitingReturns[depth] = WaitingReturn{};
    ReturnWith(words);
}

void CNCFanucBase::ReturnWith(const ReturnWords& words) {
    if (GetCallDepth() < 1) {
        // M99 in the main program: the run ends here (-2510 when it is not the start program).
        ReturnFromSubprogram();
        return;
    }
    const bool afterMoveMacro = InsideModalCall(4);
    const bool eachBlockMacro = InsideModalCall(2);
    // An after-move macro's next run, and its next repetition, start from the locals it returns
    // with, not from the registering block's words again.
    const ModalCall* afterMoveCall = nullptr;
    if (afterMoveMacro)
        for (ModalCall& c : AfterMoveCalls)
            if (c.level == ModalCallLevel && c.running) {
                const MacroVariableStorage& vars = GetMacroVariableStorage();
                std::copy(std::begin(vars.locals), std::end(vars.locals), c.arguments);
                afterMoveCall = &c;
                break;
            }
    if (ReturnFromSubprogram() != 0) return;
    const int depth = GetCallDepth();
    CallLevel& level = GetCallStackState().levels[depth];
    // After an M98H call whose program came from L or A, P is the count and H the return sequence.
    const bool countInP = HasM98hMode() && (level.code.flags & kProgramFromLOrA) != 0;
    const CallWord sequence = countInP ? words.h : words.sequence;
    const CallWord repeat = CallForm.returnTakesCount ? (countInP ? words.p : words.l) : CallWord{};
    // A repeat word beyond what a counter holds (or NaN) takes the range alarm, never a conversion.
    if (repeat.present && !(std::fabs(repeat.value) < 2147483647.0)) {
        PostWithBlock(-2525, MessageSite);
        GetRunControlState().stopRequest = 1;
        return;
    }
    const int32_t count =
        repeat.present ? static_cast<int32_t>(std::trunc(repeat.value)) : level.repeatCount - 1;
    if (count <= 0) {
        RestoreLocalVariables();
        if (afterMoveMacro) AdvanceModalCalls();
        if (eachBlockMacro && !EachBlockCalls.empty()) {
            EachBlockCallIndex =
                std::min<int32_t>(EachBlockCallIndex + 1, static_cast<int32_t>(EachBlockCalls.size()));
            SyncEachBlockHold();
        }
        if (sequence.present) {
            if (!CountLoopJump()) return;
            if (!JumpToSequence(std::trunc(sequence.value), SiteWithIndex(4))) return;
        }
        // The M99 of the block whose move called this macro is made now.
        if (WaitingReturns[depth].waiting && WaitingReturns[depth].called) MakeWaitingReturn(depth);
        return;
    }
    level.repeatCount = count;
    if (!Called(CallSubprogram(2, 0, level.code, CallWord{}, CallWord{}))) return;
    // A call that started its program at a sequence starts each repetition there.
    if (level.startSequence.present &&
        !JumpToSequence(std::trunc(level.startSequence.value), SiteWithIndex(3)))
        return;
    // The repeat entered the macro with cleared locals: each repetition starts from the call's
    // arguments again (an after-move macro from the locals its last run returned with), and keeps
    // them for the next one.
    if (level.kind != 0) {
        RestoreLocalVariables();
        if (afterMoveCall) {
            MacroVariableStorage& vars = GetMacroVariableStorage();
            for (int i = 0; i < kLocalVariableCount; ++i)
                vars.CallArgumentArray[i] = CallArgument{afterMoveCall->arguments[i], 0};
        }
        StoreCallArguments();
        SaveLocalVariables();
    }
    if (!CountLoopJump()) return;
}
