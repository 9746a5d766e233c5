// The subprogram call M98 in its forms (counted program word, M98H), the macro calls by a registered
// code and the macro programs called by number (T, B, S, M codes, CALLP90nn, face calls).

#include "nckernel/cnc/CNCFanucBase.h"

#include "nckernel/cnc/FanucCallWords.h"

#include "common/QxFormat.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/CallArguments.h"
#include "nckernel/interp/CallCommands.h"
#include "nckernel/interp/MacroArguments.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcTextSearch.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/MachineSwitches.h"
#include "nckernel/machinedef/NcAddressTable.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <string>

using namespace fanuccall;

namespace {

constexpr int kMgeSwitch = 8;
constexpr int kSqcSwitch = 57;
constexpr double kNoProgram = -999999.999999;

NcWordSlot& Slot(wchar_t letter) {
    return GetNcWordTable().slots[NcWordSlotIndex(letter)];
}

void AssignArguments(bool alternative, int activeModalCalls) {
    const MacroArgumentEntry* map = GetMacroArguments().assignment;
    if (alternative)
        AssignCallArgumentsAlt(map, activeModalCalls);
    else
        AssignCallArguments(map);
}

void StopRun() {
    GetRunControlState().stopRequest = 1;
}

// The repeat count of a counted program word: its digits before the last four (at least 1); the
// program is the last four digits. A negative word names no program and is passed whole, so that
// the call reports it rather than running the program of its last four digits.
void SplitCountedProgramWord(CallWord& program, CallWord& repeat, bool tenThousands) {
    const long p = static_cast<long>(std::trunc(program.value));
    long count = 1;
    if (tenThousands) {
        if (p >= 10000) {
            count = p / 10000;
            program.value = static_cast<double>(p - 10000 * count);
        }
    } else {
        wchar_t text[32];
        FormatWideString(text, 32, L"%ld", p);
        const size_t length = std::wcslen(text);
        if (p >= 0 && length > 4) {
            program.value = static_cast<double>(std::wcstol(text + length - 4, nullptr, 10));
            count = std::max(1L, p / 10000);
        }
    }
    repeat = Numbered(static_cast<double>(count));
}

} // namespace

bool CNCFanucBase::CallAllowed(const CallCode& code) const {
    return GetCallDepth() == 0 || IsMacroCallActive(code) == 1;
}

void CNCFanucBase::RunOrdinaryDefinition(NcCommandDef* def, bool every, bool suppressWhenNone) {
    bool found = false;
    for (NcCommandDef* d = def != nullptr ? def->next : nullptr; d != nullptr; d = d->next) {
        if (d->value != def->value) continue;
        d->blockMark = 3;
        found = true;
        if (!every) return;
    }
    if (!found && suppressWhenNone) SuppressMotion();
}

void CNCFanucBase::CallSubprogramM98(NcAddressGroup* group, NcCommandDef* def) {
    if (HasM98hMode()) {
        CallSubprogramM98H(group, def);
        return;
    }
    const bool split = CallForm.countedProgramWord && def != nullptr &&
                       (def->FindOption(L"l3p4") || def->FindOption(L"l4p4"));
    const bool tenThousands = CallForm.tenThousandsProgramWord;
    const bool sameProgram = machineSwitches[kSqcSwitch] != 0;
    const double current = GetNcProgramNaming().programNumber;
    // The addresses M98 reads; anything but a capital letter stands for the usual one.
    const auto letter = [](wchar_t c, wchar_t usual) { return c >= L'A' && c <= L'Z' ? c : usual; };
    const wchar_t programLetter = letter(M98ProgramLetter, L'P');
    const wchar_t repeatLetter = letter(M98RepeatLetter, L'L');
    const wchar_t sequenceLetter = letter(M98SequenceLetter, L'Q');
    CallWord program = WordOf(programLetter);
    CallWord repeat = WordOf(repeatLetter);
    if (program.present && !FitsLong(program.value)) {
        // A number no counter can hold is out of range, never truncated.
        PostWithBlock(-2525, MessageSite);
        StopRun();
        return;
    }
    if (split || tenThousands) {
        if (program.present) {
            SplitCountedProgramWord(program, repeat, tenThousands);
            if (split) Slot(programLetter).value = program.value;
        } else if (split)
            repeat = Numbered(1.0);
        if (split) {
            // The count is the block's repeat word from here on.
            NcWordSlot& l = Slot(repeatLetter);
            if (l.setMark == 0) NoteSetSlot(&l);
            l.setMark = 1;
            l.value = repeat.value;
        }
    }
    // With the same-program switch a call without a program word calls the running program, and a
    // Q word names the sequence it starts at.
    if (!program.present && sameProgram) program = Numbered(current);
    const CallWord sequence = sameProgram ? WordOf(sequenceLetter) : CallWord{};
    if (sequence.present && !FitsLong(sequence.value)) {
        PostWithBlock(-2525, MessageSite);
        StopRun();
        return;
    }
    if (CallSubprogram(0, 1, CodeOf(group, def), program, repeat) != 0) {
        StopRun();
        return;
    }
    if (sequence.present) {
        if (!JumpToSequence(std::trunc(sequence.value), MessageSite)) return;
        GetCallStackState().levels[GetCallDepth() - 1].startSequence = sequence;
        if (std::fabs(program.value - current) > 1e-10) SetCurrentProgramNumber(program.value);
    }
    SaveLocalVariables();
}

// The M98H form: the program word may be L or A (repeat P), and H (or Q) names the sequence number at
// which the called program starts; without a program word the current program is called.
void CNCFanucBase::CallSubprogramM98H(NcAddressGroup* group, NcCommandDef* def) {
    const bool m16 = CallForm.series16m;
    const std::wstring& programLetters = GetNcMachineSettings().programNumberLetters;
    CallWord program, repeat;
    CallCode code = CodeOf(group, def);
    if (Slot(L'L').setMark != 0 && programLetters.find(L'L') != std::wstring::npos) {
        program = WordOf(L'L');
        repeat = WordOf(L'P');
        code.flags = kProgramFromLOrA;
    } else if (Slot(L'A').setMark != 0) {
        program = WordOf(L'A');
        repeat = WordOf(L'P');
        code.flags = kProgramFromLOrA;
    } else {
        program = WordOf(L'P');
        repeat = WordOf(L'L');
    }
    const CallWord sequence = (!m16 && Slot(L'Q').setMark != 0) ? WordOf(L'Q') : WordOf(L'H');
    if (program.present && !FitsLong(program.value)) {
        PostWithBlock(-2525, MessageSite);
        StopRun();
        return;
    }
    const double current = GetNcProgramNaming().programNumber;
    const bool other = program.present && (m16 || std::fabs(program.value - current) > 1e-10);
    const CallWord called = other ? program : Numbered(current);
    const bool entered = CallSubprogram(0, 1, code, called, repeat) == 0;
    if (!entered && !m16) {
        StopRun();
        return;
    }
    if (sequence.present) {
        if (!FitsLong(sequence.value) || SeekAddressWord(L'N', std::trunc(sequence.value), L"") < 0) {
            PostWithBlock(-2516, MessageSite);
            StopRun();
            return;
        }
        FindOpenDoLoop();
        if (entered) GetCallStackState().levels[GetCallDepth() - 1].startSequence = sequence;
        if (other) SetCurrentProgramNumber(program.value);
    }
    SaveLocalVariables();
}

void CNCFanucBase::CallByCodeWord(NcAddressGroup* group, NcCommandDef* def, const CallWord& program) {
    const CallCode code = CodeOf(group, def);
    const bool simple = CallForm.plainArguments;
    if (!CallAllowed(code)) {
        if (CallForm.fallbackEvery)
            SuppressMotion();
        else
            RunOrdinaryDefinition(def, false, true);
        return;
    }
    if (def != nullptr && def->FindOption(L"-") == 1) {
        // The registration names the program of the code, not the block's P word.
        if (simple || machineSwitches[kMgeSwitch] != 0)
            CallMacroModal(4, code, program);
        else
            CallMacroBlockModal(2, code, program);
        return;
    }
    SuppressMotion();
    // A refused call (nesting limit, repeat count) stops the run, as every other call does.
    if (CallSubprogram(1, 0, code, program, WordOf(L'L')) != 0) {
        StopRun();
        return;
    }
    AssignArguments(!simple, ActiveModalCallCount());
    SaveLocalVariables();
}

void CNCFanucBase::CallMacroByCode(NcAddressGroup* group, NcCommandDef* def) {
    if (group == nullptr || def == nullptr) return;
    const bool byM = CallForm.callsByM && group->letter == L'M';
    if (group->letter != L'G' && !byM) return;
    const CallCode code = CodeOf(group, def);
    if (GetCallDepth() != 0 && IsMacroCallActive(code) == 0) return;
    // The program is the number in the code's entry of the call table.
    double number = kNoProgram;
    if (const CallCodeEntry* e = GetCallCode(FindCodeValue(group->letter, def->value))) {
        const wchar_t* p = e->program;
        while (*p != 0 && !(std::iswdigit(*p) || *p == L'-' || *p == L'+' || *p == L'.'))
            ++p;
        number = std::wcstod(p, nullptr);
    }
    SuppressMotion();
    if (CallSubprogram(1, 0, code, Numbered(number), CallWord{}) != 0) {
        StopRun();
        return;
    }
    AssignArguments(true, ActiveModalCallCount());
    // The return takes a copy of the arguments back: without one of its own it took the caller's.
    SaveLocalVariables();
}

void CNCFanucBase::CallNumberedMacro(int event, NcAddressGroup* group, NcCommandDef* def) {
    if (event >= 6067 && event <= 6072) {
        // Face calls: the definition's first option word names the program.
        const double number = def != nullptr ? std::wcstod(def->options[0], nullptr) : 0.0;
        if (std::fabs(number) > 1e-10) CallByCodeWord(group, def, Numbered(number));
        return;
    }
    const bool byNumber = (event >= 6030 && event <= 6059) || (event >= 6140 && event <= 6149);
    if (!byNumber) return;
    const int n = event >= 6140 ? event - 6140 + 40 : event - 6030;
    const CallWord program = Numbered(9000.0 + n);
    const CallCode code = CodeOf(group, def);
    const wchar_t letter = group != nullptr ? group->letter : 0;
    const bool byValue = CallForm.valueCallsByNumber;
    const bool alternative = !CallForm.plainArguments;
    const auto fallback = [&] {
        if (byValue) return;
        RunOrdinaryDefinition(def, CallForm.fallbackEvery, !CallForm.fallbackEvery);
    };
    const auto clearLater = [def](bool sameValue) {
        for (NcCommandDef* d = def != nullptr ? def->next : nullptr; d != nullptr; d = d->next)
            if (!sameValue || d->value == def->value) d->blockMark = 0;
    };
    // T, B and S codes hand their value to the macro in a common variable.
    long valueVariable = 0;
    wchar_t valueLetter = 0;
    if (n == 0) {
        valueVariable = 149;
        valueLetter = L'T';
    } else if (n == 28 && (letter == L'B' || byValue)) {
        valueVariable = 146;
        valueLetter = L'B';
    } else if (n == 29 && (letter == L'S' || byValue)) {
        valueVariable = 147;
        valueLetter = L'S';
    }
    const bool allowed = CallAllowed(code);
    if (valueVariable != 0) {
        if (!allowed) return;
        NcWordSlot& word = Slot(valueLetter);
        if (CallSubprogram(0, 0, code, program, WordOf(L'L')) != 0) {
            StopRun();
            return;
        }
        if (word.setMark != 0) {
            vardats value;
            value.state = 1;
            value.value = word.value;
            SetCommonVariable(&value, valueVariable);
        }
        word.setMark = 0;
        // Every call keeps a copy of the arguments for its return to take back, though these
        // calls pass none: without it the return took the caller's copy.
        SaveLocalVariables();
        if (!byValue) clearLater(false);
        return;
    }
    if (n >= 1 && n <= 9) {
        if (!allowed) {
            fallback();
            return;
        }
        if (CallSubprogram(0, 0, code, program, WordOf(L'L')) != 0) {
            StopRun();
            return;
        }
        Slot(L'M').setMark = 0;
        SaveLocalVariables();
        if (CallForm.clearsLaterDefinitions) clearLater(true);
        return;
    }
    if (n >= 10 && n <= 19) {
        CallByCodeWord(group, def, program);
        if (CallForm.clearsLaterDefinitions) clearLater(true);
        return;
    }
    if (!allowed) {
        fallback();
        return;
    }
    SuppressMotion();
    // A refused call leaves no copy of the arguments behind; a macro call keeps one in every form.
    if (CallSubprogram(1, 0, code, program, WordOf(L'L')) != 0) {
        StopRun();
        if (CallForm.clearsLaterDefinitions) clearLater(true);
        return;
    }
    AssignArguments(alternative, ActiveModalCallCount());
    SaveLocalVariables();
    if (CallForm.clearsLaterDefinitions) clearLater(true);
}
