// Macro and subprogram calls of the Fanuc-like language: G65, M98, the modal calls G66 and G66.1
// with their cancel G67, and the return M99. The call stack does the calling; this decides which
// call each command makes, with which words, and what the arguments become.

#include "nckernel/cnc/CNCFanucBase.h"

#include "nckernel/cnc/FanucCallWords.h"

#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/CallArguments.h"
#include "nckernel/interp/MacroArguments.h"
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
    SetMessageWord(GetNcTextBuffer().blockStart);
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

// A refused call stops the run: the program cannot go on without the called program.
bool Called(long status) {
    if (status == 0) return true;
    GetRunControlState().stopRequest = 1;
    return false;
}

void AssignArguments() {
    AssignCallArgumentsAlt(GetMacroArguments().assignment, 0);
}

// Blocks of the modal macro itself call nothing: the level that called it carries the call's kind.
bool InsideModalCall(int kind) {
    const int depth = GetCallDepth();
    return depth > 0 && (GetCallStackState().levels[depth - 1].modalKind & kind) != 0;
}

} // namespace

void CNCFanucBase::CallMacroG65(NcAddressGroup* group, NcCommandDef* def) {
    // The block's axis words are the macro's arguments: its modal motion must not run them.
    SuppressMotion();
    if (!Called(CallSubprogram(1, 1, CodeOf(group, def), WordOf(L'P'), WordOf(L'L')))) return;
    if (CallForm.plainArguments) {
        // The older controls take the first word of a letter and keep no copy of the locals.
        AssignCallArguments(GetMacroArguments().assignment);
        return;
    }
    AssignArguments();
    SaveLocalVariables();
}

bool CNCFanucBase::RegisterModalCall(std::vector<ModalCall>& calls, int16_t type, NcAddressGroup* group,
                                     NcCommandDef* def) {
    if (static_cast<int>(calls.size()) >= kModalCallsMax) {
        PostWithBlock(-2029, MessageSite);
        return false;
    }
    const CallWord program = WordOf(L'P');
    for (const ModalCall& c : calls)
        if (program.present && c.program.present && std::fabs(c.program.value - program.value) <= 1e-10) {
            PostWithBlock(-2031, MessageSite);
            return false;
        }
    ModalCall call;
    call.program = program;
    call.code = CodeOf(group, def);
    call.type = type;
    // The arguments are the words of this block: stage them through the local table and keep them.
    MacroVariableStorage& vars = GetMacroVariableStorage();
    std::vector<vardats> saved(std::begin(vars.locals), std::end(vars.locals));
    std::fill(std::begin(vars.locals), std::end(vars.locals), vardats{});
    AssignArguments();
    std::copy(std::begin(vars.locals), std::end(vars.locals), call.arguments);
    std::copy(saved.begin(), saved.end(), vars.locals);
    calls.push_back(call);
    return true;
}

void CNCFanucBase::RunModalCall(const ModalCall& call, int flags) {
    if (!Called(CallSubprogram(1, flags, call.code, call.program, CallWord{}))) return;
    MacroVariableStorage& vars = GetMacroVariableStorage();
    std::copy(std::begin(call.arguments), std::end(call.arguments), vars.locals);
    SaveLocalVariables();
}

void CNCFanucBase::StartModalCallG66(NcAddressGroup* group, NcCommandDef* def) {
    RegisterModalCall(AfterMoveCalls, 5, group, def);
}

void CNCFanucBase::StartModalCallG661(NcAddressGroup* group, NcCommandDef* def) {
    if (!RegisterModalCall(EachBlockCalls, 3, group, def)) return;
    RunModalCall(EachBlockCalls.back(), 3);
}

void CNCFanucBase::CancelModalCall() {
    if (!EachBlockCalls.empty())
        EachBlockCalls.pop_back();
    else if (!AfterMoveCalls.empty())
        AfterMoveCalls.pop_back();
}

void CNCFanucBase::CallModalMacroAfterMove() {
    if (AfterMoveCalls.empty() || InsideModalCall(4)) return;
    RunModalCall(AfterMoveCalls.back(), 4);
}

void CNCFanucBase::CallModalMacroEachBlock() {
    if (EachBlockCalls.empty() || InsideModalCall(2)) return;
    RunModalCall(EachBlockCalls.back(), 3);
}

void CNCFanucBase::EndSubprogram(NcAddressGroup*, NcCommandDef*) {
    const CallWord sequence = WordOf(L'P');
    const CallWord repeat = WordOf(L'L');
    if (GetCallDepth() < 1) {
        // M99 in the main program: the run ends here (-2510 when it is not the start program).
        ReturnFromSubprogram();
        return;
    }
    if (ReturnFromSubprogram() != 0) return;
    CallLevel& level = GetCallStackState().levels[GetCallDepth()];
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
        if (sequence.present) {
            if (!CountLoopJump()) return;
            JumpToSequence(std::trunc(sequence.value), MessageSite);
        }
        return;
    }
    level.repeatCount = count;
    if (!Called(CallSubprogram(2, 0, level.code, CallWord{}, CallWord{}))) return;
    if (!CountLoopJump()) return;
}
