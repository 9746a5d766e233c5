// The evaluators of the Fanuc-style family: one switch over the event code, shared by every member;
// the member's data says which events it answers.

#include "nckernel/cnc/OspVariables.h"
#include "nckernel/dialects/DialectChars.h"
#include "nckernel/dialects/FanucDialect.h"

#include "nckernel/interp/DialectEvaluator.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/interp/NcInterpState.h"

namespace {

using dialectchars::IsCapital;

bool Handles(const FanucDialect& d, uint32_t group) {
    return (d.Data.events & group) != 0;
}

// Most positions the block step offers cannot start a statement: answer those without the dialect.
template <FanucMember member> bool CannotStartStatement(const wchar_t* text, uint64_t wordOpen) {
    if (text == nullptr) return true;
    if constexpr (member == FanucMember::Meldas500l)
        if (IsSpindleValueForm(text, static_cast<int>(wordOpen))) return false;
    const wchar_t c0 = text[0];
    if constexpr (member == FanucMember::Fanuc7m)
        return c0 != L'R' && !((c0 == L'+' || c0 == L'-') && text[1] == L'R');
    return c0 != L'#' && c0 != L'[' && !(IsCapital(c0) && IsCapital(text[1]));
}

// The member objects, built on first use and kept for the life of the process.
FanucDialect* g_members[kFanucMemberCount] = {};

FanucDialect& Member(FanucMember member) {
    FanucDialect*& slot = g_members[static_cast<int>(member)];
    if (slot == nullptr) slot = &GetFanucDialect(member);
    return *slot;
}

// The events the user interface raises on its own thread: they take the kernel lock (recursive, so
// a caller that holds it already is not held up) and never run beside a block step.
bool IsInterfaceEvent(int32_t code) {
    return code == 7005 || code == 7016 || (code >= 7021 && code <= 7025);
}

int64_t RunFanucEvent(FanucMember member, uint64_t event, wchar_t* text, void* data, uint64_t index,
                      NcAddressGroup* group, NcCommandDef* def);

// Kept out of line: the members' entries stay small enough to need no stack frame on their quick path.
[[gnu::noinline]] int64_t DispatchFanucEvent(FanucMember member, uint64_t event, wchar_t* text, void* data,
                                             uint64_t index, NcAddressGroup* group, NcCommandDef* def) {
    if (!IsInterfaceEvent(static_cast<int32_t>(static_cast<uint32_t>(event))))
        return RunFanucEvent(member, event, text, data, index, group, def);
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    return RunFanucEvent(member, event, text, data, index, group, def);
}

int64_t RunFanucEvent(FanucMember member, uint64_t event, wchar_t* text, void* data, uint64_t index,
                      NcAddressGroup* group, NcCommandDef* def) {
    // The event is the low 32 bits, signed (the reset is -1).
    const int32_t code = static_cast<int32_t>(static_cast<uint32_t>(event));
    FanucDialect& d = Member(member);
    switch (code) {
    case 1:
        d.InitDialect();
        return 0;
    case 0:
        d.TermDialect();
        return 0;
    case -1:
        d.ResetDialect();
        return 0;
    case 3:
    case 7005:
        // A number no table holds reads vacant, never what the caller's record held before.
        if (data != nullptr) d.GetVariable(InitMacroVarValue(static_cast<vardats*>(data)), static_cast<long>(index));
        return 0;
    case 6000:
        return reinterpret_cast<int64_t>(
            d.ParseStatement(text, static_cast<NcStatementResult*>(data), static_cast<int>(index)));
    case 6002:
        if (Handles(d, kEvBlockDone)) {
            d.PrepareBlock();
        } else {
            // The endless-loop guard counts jumps since the last motion.
            if (GetBlockStepState().motionPresent) d.JumpsSinceMotion = 0;
            d.FinishWaitingReturn();
        }
        return 0;
    case 6010:
        d.SetProgramNumber(group, def);
        return 0;
    case 6011:
        d.ReadProgramNumber(text);
        return 0;
    case 6020:
        if (Handles(d, kEvCalls)) d.CallMacroG65(group, def);
        return 0;
    case 6021:
        d.CallSubprogramM98(group, def);
        return 0;
    case 6022:
        if (Handles(d, kEvCalls)) d.StartModalCallG66(group, def);
        return 0;
    case 6023:
        if (Handles(d, kEvCalls)) d.CallModalMacroAfterMove();
        return 0;
    case 6024:
        if (Handles(d, kEvBlockModal)) d.StartModalCallG661(group, def);
        return 0;
    case 6025:
        if (Handles(d, kEvBlockModal)) d.CallModalMacroEachBlock();
        return 0;
    case 6026:
        if (Handles(d, kEvCalls)) d.CancelModalCall();
        return 0;
    case 6060:
        d.EndSubprogram(group, def);
        return 0;
    case 6062:
        if (Handles(d, kEvExtended)) d.CallMacroByCode(group, def);
        return 0;
    case 6090:
        return Handles(d, kEvCycleData) ? reinterpret_cast<int64_t>(d.GetCycleData()) : 0;
    case 7001:
        if (Handles(d, kEvCalls)) d.EndBlock();
        return 0;
    case 7010:
        if (Handles(d, kEvCalls)) d.ProgrammableDataInput(group, def);
        return 0;
    case 7011:
        d.GetOffsetValue(group, def, data);
        return 0;
    case 7013:
        if (Handles(d, kEvWork)) d.ResetWorkSelection();
        return 0;
    case 7014:
        if (Handles(d, kEvWork)) d.SelectWork(group, def);
        return 0;
    case 7015:
        if (Handles(d, kEvLength)) d.SuppressLengthOffsetWord();
        return 0;
    case 7020:
        if (Handles(d, kEvCalls)) d.CollectBlockVariables(text);
        return 0;
    case 7016:
        // The members that offer hole details say so in the caller's short.
        if (Handles(d, kEvHoleDetail) && text != nullptr) *reinterpret_cast<int16_t*>(text) = 1;
        return 0;
    default:
        break;
    }
    // Macro program calls by code and the face calls.
    const bool callp = (code >= 6030 && code <= 6059) || (code >= 6140 && code <= 6149);
    const bool face = code >= 6067 && code <= 6072;
    if (callp && Handles(d, kEvCalls) && (code < 6140 || Handles(d, kEvExtended))) {
        d.CallNumberedMacro(code, group, def);
    } else if (face && Handles(d, kEvExtended)) {
        d.CallNumberedMacro(code, group, def);
    }
    return 0;
}

// No statement can start at text: the member exists (before the first set-up the dispatch builds
// it), reads no parameter input and the position's characters start nothing of its language.
template <FanucMember member> bool QuietPosition(const wchar_t* text, int letterPending) {
    const FanucDialect* d = g_members[static_cast<int>(member)];
    return d != nullptr && d->ParameterInputMode == 0 && CannotStartStatement<member>(text, letterPending);
}

// The block step offers most positions of every block as a statement start (event 6000): the
// member's entry answers those that cannot start one before anything else runs. The block step
// asks QuietPosition itself first, where it is registered.
template <FanucMember member>
int64_t EvaluateMember(uint64_t event, wchar_t* text, void* data, uint64_t index, NcAddressGroup* group,
                       NcCommandDef* def) {
    const uint32_t code = static_cast<uint32_t>(event);
    FanucDialect* d = g_members[static_cast<int>(member)];
    if (code == 6000) {
        if (QuietPosition<member>(text, static_cast<int>(index))) {
            if (data != nullptr) static_cast<NcStatementResult*>(data)->code = 0;
            return reinterpret_cast<int64_t>(text);
        }
    } else if (code == 6002 && d != nullptr && !Handles(*d, kEvBlockDone)) {
        // Every block ends with this event: the endless-loop guard counts jumps since the last motion.
        if (GetBlockStepState().motionPresent) d->JumpsSinceMotion = 0;
        d->FinishWaitingReturn();
        return 0;
    }
    return DispatchFanucEvent(member, event, text, data, index, group, def);
}

} // namespace

int64_t FanucCncEvaluator(uint64_t e, wchar_t* t, void* d, uint64_t i, NcAddressGroup* g, NcCommandDef* c,
                          void*) {
    return EvaluateMember<FanucMember::Cnc>(e, t, d, i, g, c);
}
int64_t Fanuc30iEvaluator(uint64_t e, wchar_t* t, void* d, uint64_t i, NcAddressGroup* g, NcCommandDef* c,
                          void*) {
    return EvaluateMember<FanucMember::Fanuc30i>(e, t, d, i, g, c);
}
int64_t FanucCncExEvaluator(uint64_t e, wchar_t* t, void* d, uint64_t i, NcAddressGroup* g, NcCommandDef* c,
                            void*) {
    return EvaluateMember<FanucMember::CncEx>(e, t, d, i, g, c);
}
int64_t Fanuc16mEvaluator(uint64_t e, wchar_t* t, void* d, uint64_t i, NcAddressGroup* g, NcCommandDef* c,
                          void*) {
    return EvaluateMember<FanucMember::Fanuc16m>(e, t, d, i, g, c);
}
int64_t Fanuc7mEvaluator(uint64_t e, wchar_t* t, void* d, uint64_t i, NcAddressGroup* g, NcCommandDef* c,
                         void*) {
    return EvaluateMember<FanucMember::Fanuc7m>(e, t, d, i, g, c);
}
int64_t Fanuc0mEvaluator(uint64_t e, wchar_t* t, void* d, uint64_t i, NcAddressGroup* g, NcCommandDef* c,
                         void*) {
    return EvaluateMember<FanucMember::Fanuc0m>(e, t, d, i, g, c);
}
int64_t FanucTEvaluator(uint64_t e, wchar_t* t, void* d, uint64_t i, NcAddressGroup* g, NcCommandDef* c,
                        void*) {
    return EvaluateMember<FanucMember::FanucT>(e, t, d, i, g, c);
}
int64_t Meldas500lEvaluator(uint64_t e, wchar_t* t, void* d, uint64_t i, NcAddressGroup* g, NcCommandDef* c,
                            void*) {
    return EvaluateMember<FanucMember::Meldas500l>(e, t, d, i, g, c);
}

namespace {

// ASAHI8450_CNC passes statements to FANUC_CNC unchanged, so it shares that member's test.
const bool g_filtersRegistered = [] {
    RegisterStatementFilter(FanucCncEvaluator, QuietPosition<FanucMember::Cnc>);
    RegisterStatementFilter(Asahi8450Evaluator, QuietPosition<FanucMember::Cnc>);
    RegisterStatementFilter(Fanuc30iEvaluator, QuietPosition<FanucMember::Fanuc30i>);
    RegisterStatementFilter(FanucCncExEvaluator, QuietPosition<FanucMember::CncEx>);
    RegisterStatementFilter(Fanuc16mEvaluator, QuietPosition<FanucMember::Fanuc16m>);
    RegisterStatementFilter(Fanuc7mEvaluator, QuietPosition<FanucMember::Fanuc7m>);
    RegisterStatementFilter(Fanuc0mEvaluator, QuietPosition<FanucMember::Fanuc0m>);
    RegisterStatementFilter(FanucTEvaluator, QuietPosition<FanucMember::FanucT>);
    RegisterStatementFilter(Meldas500lEvaluator, QuietPosition<FanucMember::Meldas500l>);
    return true;
}();

} // namespace
