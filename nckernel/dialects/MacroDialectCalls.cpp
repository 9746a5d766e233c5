// Calls of the macro-dialect members where they depart from the Fanuc-like form: Meldas names the
// called program by L (or A) and counts with P, and returns to an H sequence; Nedac's M98 may start
// the called program at an N sequence; the program number blocks.

#include "nckernel/dialects/MacroDialect.h"
#include "nckernel/dialects/WrittenAxisWord.h"

#include "nckernel/cnc/FanucCallWords.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/CallArguments.h"
#include "nckernel/interp/CallStack.h"
#include "nckernel/interp/MacroArguments.h"
#include "nckernel/interp/MessageTexts.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcTextSearch.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/NcAddressTable.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace fanuccall;

namespace {

bool IsMeldas(MacroMember m) {
    return m == MacroMember::MeldasM || m == MacroMember::MeldasM2A;
}

NcWordSlot& Slot(wchar_t letter) {
    return GetNcWordTable().slots[NcWordSlotIndex(letter)];
}

void TraceAtLevelTwo() {
    if (GetNcInterpreterState().traceMode == 2) TraceCurrentBlock();
}

// A refused call stops the run: the program cannot go on without the called program.
bool Called(long status) {
    if (status == 0) return true;
    GetRunControlState().stopRequest = 1;
    return false;
}

// The program a Meldas call names: the L word, else the A word; absent when neither is written.
CallWord MeldasDesignation() {
    if (Slot(L'L').setMark != 0) return WordOf(L'L');
    return WordOf(L'A');
}

// MELDAS_M2A's own argument assignment: the first word of each letter in the map, scaled unless
// written with a decimal point; no I, J, K groups.
void AssignMeldasCallArguments(const MacroArgumentEntry map[26]) {
    MacroVariableStorage& vars = GetMacroVariableStorage();
    for (CallArgument& a : vars.CallArgumentArray)
        a = CallArgument{};
    for (int l = 0; l < 26; ++l) {
        const int32_t cell = map[l].variable;
        if (cell <= 0 || cell >= kLocalVariableCount) continue;
        const wchar_t letter = static_cast<wchar_t>(L'A' + l);
        for (const NcWordSlot* w = &Slot(letter); w != nullptr; w = w->next) {
            if (w->setMark == 0 || w->orderIndex < 0) continue;
            CallArgument& a = vars.CallArgumentArray[cell];
            a.value.state = 1;
            a.value.value = w->decimalPoint != 0 ? w->value : w->value * map[l].scale;
            a.orderIndex = w->orderIndex;
            break;
        }
    }
    for (int i = 0; i < kLocalVariableCount; ++i)
        if (vars.CallArgumentArray[i].value.state != 0) vars.locals[i] = vars.CallArgumentArray[i].value;
}

} // namespace

void MacroDialect::CallMacroG65(NcAddressGroup* group, NcCommandDef* def) {
    if (!IsMeldas(Member)) {
        CNCFanucBase::CallMacroG65(group, def);
        return;
    }
    const CallWord designation = MeldasDesignation();
    if (!designation.present) return;
    TraceAtLevelTwo();
    SuppressMotion();
    if (!Called(CallSubprogram(1, 1, CodeOf(group, def), designation, WordOf(L'P')))) return;
    if (Member == MacroMember::MeldasM2A)
        AssignMeldasCallArguments(GetMacroArguments().assignment);
    else
        AssignCallArguments(GetMacroArguments().assignment);
    // The return takes this copy back; each repetition starts from it.
    SaveLocalVariables();
}

void MacroDialect::CallSubprogramM98(NcAddressGroup* group, NcCommandDef* def) {
    TraceAtLevelTwo();
    const CallCode code = CodeOf(group, def);
    const double current = GetNcProgramNaming().programNumber;
    if (Member == MacroMember::Yasnac) {
        if (Called(CallSubprogram(0, 1, code, WordOf(L'P'), WordOf(L'L')))) SaveLocalVariables();
        return;
    }
    if (Member == MacroMember::Nedac || Member == MacroMember::SeicosT) {
        CallWord program = WordOf(L'P');
        if (M98N && !program.present) program = Numbered(current);
        if (!Called(CallSubprogram(0, 1, code, program, WordOf(L'L')))) return;
        if (M98N) {
            Slot(L'P').setMark = 0;
            // The called program may be this one: the N word of the calling block is no target.
            const CallWord sequence = WordOf(L'N');
            if (sequence.present) {
                const int64_t at = FindAddressWord(L'N', std::trunc(sequence.value), L"", true);
                if (at < 0) {
                    PostWithBlock(-2516, Place);
                    GetRunControlState().stopRequest = 1;
                    return;
                }
                SetTextCursor(at);
                FindOpenDoLoop();
            }
        }
        SaveLocalVariables();
        return;
    }
    // Meldas: A, else L, names the program (the running one when neither is written), P counts and
    // H names the sequence every pass starts at.
    CallWord designation = Numbered(current);
    for (wchar_t letter : {L'A', L'L'}) {
        NcWordSlot& w = Slot(letter);
        if (w.setMark == 0) continue;
        designation = Numbered(letter == L'A' ? WrittenAWordValue(w) : w.value);
        w.setMark = 0;
        break;
    }
    const CallWord sequence = WordOf(L'H');
    if (sequence.present && !FitsLong(sequence.value)) {
        PostWithBlock(-2516, Place | (2L << 24));
        GetRunControlState().stopRequest = 1;
        return;
    }
    const int kind = Member == MacroMember::MeldasM2A ? 0 : 1;
    if (!Called(CallSubprogram(kind, 1, code, designation, WordOf(L'P')))) return;
    if (sequence.present) {
        if (!JumpToSequence(std::trunc(sequence.value), Place | (2L << 24))) return;
        GetCallStackState().levels[GetCallDepth() - 1].startSequence = sequence;
    }
    // The call assigns no arguments: the copy each pass starts from must not be an earlier call's.
    ClearCallArguments();
    SaveLocalVariables();
}

void MacroDialect::StartModalCallG66(NcAddressGroup* group, NcCommandDef* def) {
    if (!IsMeldas(Member)) {
        CNCFanucBase::StartModalCallG66(group, def);
        return;
    }
    const CallWord designation = MeldasDesignation();
    if (!designation.present) return;
    RegisterDesignatedModalCall(5, group, def, designation);
}

bool MacroDialect::RegisterDesignatedModalCall(int16_t kind, NcAddressGroup* group, NcCommandDef* def,
                                               const CallWord& designation) {
    const CallWord count = WordOf(L'P');
    const bool registered = RegisterModalCall(AfterMoveCalls, kind, CodeOf(group, def), &designation, &count);
    if (registered && Member == MacroMember::MeldasM2A) {
        // The replays take the arguments as its macro call does (no I, J, K groups): stage them
        // again through the local table, which keeps the caller's values.
        MacroVariableStorage& vars = GetMacroVariableStorage();
        std::vector<vardats> saved(std::begin(vars.locals), std::end(vars.locals));
        std::fill(std::begin(vars.locals), std::end(vars.locals), vardats{});
        AssignMeldasCallArguments(GetMacroArguments().assignment);
        std::copy(std::begin(vars.locals), std::end(vars.locals), AfterMoveCalls.back().arguments);
        std::copy(saved.begin(), saved.end(), vars.locals);
    }
    SuppressMotion();
    return registered;
}

// SEICOS_T: inside a call a code calls when the running call allows nested calls, or the machine's
// mixed-call switch is on and the running call was made by a word of another letter; it does not
// look for the code among the calls on the stack.
bool MacroDialect::CallAllowed(const CallCode& code) const {
    if (Member != MacroMember::SeicosT) return CNCFanucBase::CallAllowed(code);
    return GetCallDepth() == 0 || IsCallNestable(code) == 1;
}

void MacroDialect::CallNumberedMacro(int code, NcAddressGroup* group, NcCommandDef* def) {
    if (IsMeldas(Member) && code >= 6040 && code <= 6049) {
        CallByCode(group, def, Numbered(9000.0 + (code - 6030)));
        return;
    }
    // MELDAS_M2A assigns the arguments of the M codes with arguments its own way.
    if (Member == MacroMember::MeldasM2A && code >= 6050 && code <= 6057) {
        const CallCode key = CodeOf(group, def);
        if (!CallAllowed(key)) return;
        TraceAtLevelTwo();
        SuppressMotion();
        if (!Called(CallSubprogram(1, 0, key, Numbered(9000.0 + (code - 6030)), WordOf(L'L')))) return;
        AssignMeldasCallArguments(GetMacroArguments().assignment);
        SaveLocalVariables();
        return;
    }
    // SEICOS_T: CALLP9028 and CALLP9029 bound to a word of another letter than B or S call as the M
    // codes with arguments do.
    if (Member == MacroMember::SeicosT && (code == 6058 || code == 6059) && group != nullptr &&
        group->letter != (code == 6058 ? L'B' : L'S')) {
        const CallCode key = CodeOf(group, def);
        if (!CallAllowed(key)) return;
        TraceAtLevelTwo();
        SuppressMotion();
        if (!Called(CallSubprogram(1, 0, key, Numbered(9000.0 + (code - 6030)), WordOf(L'L')))) return;
        AssignCallArgumentsAlt(GetMacroArguments().assignment, ActiveModalCallCount());
        SaveLocalVariables();
        return;
    }
    const int depth = GetCallDepth();
    CNCFanucBase::CallNumberedMacro(code, group, def);
    // Nedac and SEICOS_T: the T, B and S programs take the rest of their block; its other commands
    // do not run.
    const bool valueCall = code == 6030 || code == 6058 || code == 6059;
    const bool nedacLike = Member == MacroMember::Nedac || Member == MacroMember::SeicosT;
    if (!nedacLike || !valueCall || GetCallDepth() <= depth) return;
    for (NcAddressGroup* g = GetNcAddressTable().groups; g != nullptr; g = g->next)
        for (NcCommandDef* d = g->definitions; d != nullptr; d = d->next)
            if (d->blockMark == 1) d->blockMark = 0;
    SuppressMotion();
}

// A G code bound to a fixed program: a modal registration when its definition's first option is
// "-", else a macro call; inside the code's own macro the code runs as the next definition of it.
void MacroDialect::CallByCode(NcAddressGroup* group, NcCommandDef* def, const CallWord& designation) {
    const CallCode code = CodeOf(group, def);
    if (!CallAllowed(code)) {
        RunOrdinaryDefinition(def, false, true);
        return;
    }
    if (def != nullptr && def->FindOption(L"-") == 1) {
        RegisterDesignatedModalCall(4, group, def, designation);
        return;
    }
    TraceAtLevelTwo();
    SuppressMotion();
    if (!Called(CallSubprogram(1, 0, code, designation, WordOf(L'P')))) return;
    if (Member == MacroMember::MeldasM2A)
        AssignMeldasCallArguments(GetMacroArguments().assignment);
    else
        AssignCallArguments(GetMacroArguments().assignment);
    SaveLocalVariables();
}

void MacroDialect::CallMacroByCode(NcAddressGroup* group, NcCommandDef* def) {
    // Only Yasnac binds G and M codes to programs through the code-value table.
    if (Member == MacroMember::Yasnac) CNCFanucBase::CallMacroByCode(group, def);
}

void MacroDialect::SetProgramNumber(NcAddressGroup* group, NcCommandDef* def) {
    // Meldas: a block with a G word holds no program number.
    if (IsMeldas(Member) && Slot(L'G').setMark != 0) return;
    CNCFanucBase::SetProgramNumber(group, def);
}

void MacroDialect::ReadProgramNumber(const wchar_t* text) {
    if (text == nullptr) return;
    // Meldas: a program head starts its line.
    if (IsMeldas(Member) && text != GetNcTextBuffer().Data() && text[-1] != 0 && !IsBlockEnd(text[-1])) return;
    CNCFanucBase::ReadProgramNumber(text);
}
