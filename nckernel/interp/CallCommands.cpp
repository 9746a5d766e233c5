#include "nckernel/interp/CallCommands.h"

#include "common/QxFormat.h"

#include "nckernel/cnc/CNC.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/LookAhead.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/NcCommandTable.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// The guard of every call and return command: quiet on blocks from the look-ahead stack and on
// the kernel's own text. The look-ahead made the call when it read the block: its copy on the stack
// calls nothing, and the words of an argument-taking call stay its arguments, no move of the block,
// where the call took them (a modal call by code of some controllers leaves them a move).
bool Ignored(const NcCommandDef* def, bool macroCall = false) {
    NcInterpState& s = GetNcInterpState();
    if (s.lookAheadNodeActive) {
        if (macroCall) s.callMetDuringLookAhead = 1;
        const LookAheadNode* node = GetLookAheadState().current;
        if (def != nullptr && def->argumentFlag != 0 && node != nullptr && node->callHeldMotion != 0)
            GetBlockStepState().motionPresent = 1;
        return true;
    }
    return GetNcRunState().RunMode == 1203;
}

// A call made while its block is read ahead: its copy on the stack holds the block's motion as
// the call did.
void NoteCallReadAhead() {
    if (GetNcRunState().RunMode != 1204) return;
    if (LookAheadNode* node = FindStackedBlock(GetRunControlState().currentBlockNumber))
        node->callHeldMotion = GetBlockStepState().motionPresent;
}

// Runs a call that Ignored let through.
template <class Call> int Called(Call call) {
    call();
    NoteCallReadAhead();
    return 1;
}

using CncCall = void (CNC::*)(NcAddressGroup*, NcCommandDef*);

// The installed evaluator receives the event; otherwise the live controller object's operation runs.
int Dispatch(int event, CncCall operation, NcAddressGroup* group, NcCommandDef* def, bool macroCall = false) {
    if (Ignored(def, macroCall)) return 0;
    return Called([&] {
        if (DialectEvaluator evaluator = GetControllerSelection().installedEvaluator) {
            evaluator(static_cast<uint64_t>(event), nullptr, nullptr, 0, group, def, nullptr);
            return;
        }
        CNC* cnc = GetActiveCnc();
        if (cnc != nullptr && cnc->Valid != 0) (cnc->*operation)(group, def);
    });
}

} // namespace

int OnCmd_CALL_SUBPRO_G65(NcAddressGroup* g, NcCommandDef* d) {
    return Dispatch(6020, &CNC::CallMacroG65, g, d, true);
}
int OnCmd_CALL_SUBPRO_M98(NcAddressGroup* g, NcCommandDef* d) {
    return Dispatch(6021, &CNC::CallSubprogramM98, g, d);
}
int OnCmd_CALL_MODAL_G66(NcAddressGroup* g, NcCommandDef* d) {
    return Dispatch(6022, &CNC::StartModalCallG66, g, d);
}
int OnCmd_CALL_MODAL_G661(NcAddressGroup* g, NcCommandDef* d) {
    return Dispatch(6024, &CNC::StartModalCallG661, g, d);
}
int OnCmd_CALL_CANCEL_G67(NcAddressGroup* g, NcCommandDef* d) {
    if (Ignored(d)) return 0;
    return Called([&] {
        if (DialectEvaluator evaluator = GetControllerSelection().installedEvaluator) {
            evaluator(6026, nullptr, nullptr, 0, g, d, nullptr);
            return;
        }
        CNC* cnc = GetActiveCnc();
        if (cnc != nullptr && cnc->Valid != 0) cnc->CancelModalCall();
    });
}
int OnCmd_MODALCALL2BYGM(NcAddressGroup* g, NcCommandDef* d) {
    return Dispatch(6063, &CNC::StartModalCallByCode, g, d);
}
int OnCmd_CALLBYT(NcAddressGroup* g, NcCommandDef* d) {
    return Dispatch(6073, &CNC::CallMacroByT, g, d);
}
int OnCmd_END_SUBPRO_M99(NcAddressGroup* g, NcCommandDef* d) {
    if (Ignored(d)) return 0;
    CncEndSubprogram(g, d);
    return 1;
}
int OnCmd_CALLBYGM(NcAddressGroup* g, NcCommandDef* d) {
    if (Ignored(d)) return 0;
    return Called([&] { CncCallByGM(g, d); });
}

namespace {

int CallByNumber(NcAddressGroup* g, NcCommandDef* d, int32_t code) {
    if (Ignored(d)) return 0;
    return Called([&] { CncCallMacroProgram(code, g, d); });
}

} // namespace

// Each handler sends its keyword's code, whichever row a shared definition was built from.
#define SIM_CALL_HANDLER(name)                                                                               \
    int OnCmd_##name(NcAddressGroup* g, NcCommandDef* d) {                                                   \
        static const int32_t code = NcCommandTable[FindCommandRow(L## #name)].code;                          \
        return CallByNumber(g, d, code);                                                                     \
    }
SIM_CALL_HANDLERS(SIM_CALL_HANDLER)
#undef SIM_CALL_HANDLER

int BlockCallCommand() {
#define SIM_CALL_HANDLER(name) OnCmd_##name,
    static const NcCommandHandler calls[] = {OnCmd_CALL_SUBPRO_G65, OnCmd_CALL_SUBPRO_M98,
                                             OnCmd_CALL_MODAL_G66,  OnCmd_CALL_MODAL_G661,
                                             OnCmd_CALL_CANCEL_G67, OnCmd_MODALCALL2BYGM,
                                             OnCmd_CALLBYT,         OnCmd_END_SUBPRO_M99,
                                             OnCmd_CALLBYGM,        SIM_CALL_HANDLERS(SIM_CALL_HANDLER)};
#undef SIM_CALL_HANDLER
    int found = 0;
    for (NcAddressGroup* g = GetNcAddressTable().groups; g != nullptr; g = g->next)
        for (NcCommandDef* d = g->definitions; d != nullptr; d = d->next)
            if (d->blockMark != 0 && d->handler != nullptr &&
                std::find(std::begin(calls), std::end(calls), d->handler) != std::end(calls))
                found = std::max(found, d->argumentFlag != 0 ? 2 : 1);
    // A dialect statement that calls or returns (MACTURN CALL, MODIN, MODOUT, RTS) leaves the
    // command to run after its block's words; the words of a macro call are its arguments.
    const NcCommandHandler hook = GetBlockStepState().postBlockHook;
    if (hook != nullptr && std::find(std::begin(calls), std::end(calls), hook) != std::end(calls)) {
        const bool arguments =
            hook == OnCmd_CALL_SUBPRO_G65 || hook == OnCmd_CALL_MODAL_G66 || hook == OnCmd_CALL_MODAL_G661;
        found = std::max(found, arguments ? 2 : 1);
    }
    return found;
}

// The code table is the machine settings' rows that the machine file's CALLBYGM and CALLBYG_BAND
// lines write, the rows the Siemens and Heidenhain calls by code read as well.
bool AddCallCodeBand(wchar_t letter, int32_t first, int32_t last, wchar_t programLetter, int32_t number) {
    if (last < first || last - first >= 1000) return false;
    std::vector<GmCallEntry>& rows = GetNcMachineSettings().gmCalls;
    for (int32_t c = first; c <= last; ++c) {
        if (rows.size() >= static_cast<size_t>(kGmCallMax)) return false;
        wchar_t program[64];
        FormatWideString(program, 64, L"%c%4ld", static_cast<wint_t>(programLetter),
                         static_cast<long>(number + (c - first)));
        rows.push_back({letter, static_cast<double>(c), program});
    }
    return true;
}

void ClearCallCodes() {
    GetNcMachineSettings().gmCalls.clear();
}

int FindCodeValue(wchar_t letter, double value) {
    const std::vector<GmCallEntry>& rows = GetNcMachineSettings().gmCalls;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].letter == letter && rows[i].number == value) return static_cast<int>(i);
    return -1;
}

const CallCodeEntry* GetCallCode(int index) {
    const std::vector<GmCallEntry>& rows = GetNcMachineSettings().gmCalls;
    if (index < 0 || static_cast<size_t>(index) >= rows.size()) return nullptr;
    // The callers copy what they need at once.
    thread_local CallCodeEntry entry;
    const GmCallEntry& row = rows[static_cast<size_t>(index)];
    entry = CallCodeEntry{};
    entry.letter = row.letter;
    entry.value = row.number;
    row.program.copy(entry.program, std::min<size_t>(row.program.size(), 63));
    return &entry;
}
