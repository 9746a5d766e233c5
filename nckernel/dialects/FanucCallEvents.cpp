// Calls that differ between the members: the M98 forms, the macro program calls by code (CALLP90nn)
// with their fallback to an ordinary definition, the call by G or M code and the face calls.

#include "nckernel/dialects/FanucDialect.h"

#include "common/QxFormat.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/CallArguments.h"
#include "nckernel/interp/CallCommands.h"
#include "nckernel/interp/CallStack.h"
#include "nckernel/interp/MacroArguments.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextSearch.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/MachineSwitches.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/nctext/NcMessageList.h"

#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

constexpr int kMgeSwitch = 8;
constexpr double kNoProgram = -999999.999999;

NcWordSlot& Slot(wchar_t letter) {
    return GetNcWordTable().slots[NcWordSlotIndex(letter)];
}

CallWord WordOf(wchar_t letter) {
    CallWord w;
    const NcWordSlot& s = Slot(letter);
    if (s.setMark != 0) {
        w.present = 1;
        w.value = s.value;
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

// A word value usable as a 32-bit count or program number.
bool FitsLong(double v) {
    return std::isfinite(v) && std::fabs(v) < 2147483647.0;
}

void SuppressMotion() {
    GetBlockStepState().motionPresent = 1;
}

void AssignArguments(bool alternative) {
    const MacroArgumentEntry* map = GetMacroArguments().assignment;
    if (alternative)
        AssignCallArgumentsAlt(map, 0);
    else
        AssignCallArguments(map);
}

void StoreCommonValue(long number, double value) {
    vardats& cell = GetMacroVariableStorage().dialect200[number - 100];
    cell.state = 1;
    cell.value = value;
}

} // namespace

bool FanucDialect::CallAllowed(const CallCode& code) const {
    return GetCallDepth() == 0 || IsMacroCallActive(code) == 1;
}

void FanucDialect::RunOrdinaryDefinition(NcCommandDef* def, bool every, bool suppressWhenNone) {
    bool found = false;
    for (NcCommandDef* d = def != nullptr ? def->next : nullptr; d != nullptr; d = d->next) {
        if (d->value != def->value) continue;
        d->blockMark = 3;
        found = true;
        if (!every) return;
    }
    if (!found && suppressWhenNone) SuppressMotion();
}

void FanucDialect::CallSubprogramM98(NcAddressGroup* group, NcCommandDef* def) {
    const bool old0m = Data.member == FanucMember::Fanuc0m;
    const bool counted = Data.member == FanucMember::Cnc || Data.member == FanucMember::Fanuc30i ||
                         Data.member == FanucMember::CncEx;
    const bool split =
        counted && M98H == 0 && def != nullptr && (def->FindOption(L"l3p4") || def->FindOption(L"l4p4"));
    if (Data.member == FanucMember::Fanuc7m) {
        if (group != nullptr && group->letter == L'G') {
            // G80-G89 select a canned cycle; G80 runs program 8000.
            const double c = def != nullptr ? def->value - 80.0 : -1.0;
            if (!(c >= 0.0 && c <= 9.0)) return;
            SevenMCycle = static_cast<int>(c);
            if (SevenMCycle == 0) CallSubprogram(0, 1, CodeOf(group, def), Numbered(8000.0), Numbered(1.0));
            return;
        }
        // Programs numbered by L in hundreds.
        if (group == nullptr || group->letter != L'L') return;
        const NcWordSlot& l = Slot(L'L');
        if (l.setMark == 0 || !FitsLong(l.value)) return;
        const long n = static_cast<long>(std::trunc(l.value));
        long program = n * 100, repeat = 1;
        if (n >= 100) {
            if (n % 100 == 0) return;
            repeat = n % 100;
            program = n - repeat;
        }
        CallSubprogram(0, 1, CodeOf(group, def), Numbered(static_cast<double>(program)),
                       Numbered(static_cast<double>(repeat)));
        return;
    }
    if (Data.member == FanucMember::Meldas500l) {
        // A macro-style call (new locals) of P or of the current program, starting at N = H.
        const CallWord program =
            Slot(L'P').setMark != 0 ? WordOf(L'P') : Numbered(GetNcProgramNaming().programNumber);
        const CallWord sequence = WordOf(L'H');
        const bool called = CallSubprogram(1, 1, CodeOf(group, def), program, WordOf(L'L')) == 0;
        if (called && sequence.present &&
            (!FitsLong(sequence.value) || SeekAddressWord(L'N', std::trunc(sequence.value), L"") < 0)) {
            SetMessageWord(GetNcTextBuffer().blockStart);
            PostNcMessage(-2516, 0, MessageSite | (2L << 24), 0);
        }
        SaveLocalVariables();
        return;
    }
    if (M98H != 0 && (counted || Data.member == FanucMember::Fanuc16m)) {
        CallSubprogramM98H(group, def);
        return;
    }
    if (!split && !old0m) {
        CNCFanucBase::CallSubprogramM98(group, def);
        return;
    }
    CallWord program = WordOf(L'P');
    CallWord repeat = WordOf(L'L');
    if (program.present) {
        if (!FitsLong(program.value)) {
            // A number no counter can hold is out of range, never truncated.
            SetMessageWord(GetNcTextBuffer().blockStart);
            PostNcMessage(-2525, 0, MessageSite, 0);
            GetRunControlState().stopRequest = 1;
            return;
        }
        const long p = static_cast<long>(std::trunc(program.value));
        long count = 1;
        if (old0m) {
            if (p >= 10000) {
                count = p / 10000;
                program.value = static_cast<double>(p - 10000 * count);
            }
        } else {
            wchar_t text[32];
            FormatWideString(text, 32, L"%ld", p);
            const size_t length = std::wcslen(text);
            if (length > 4) {
                program.value = static_cast<double>(std::wcstol(text + length - 4, nullptr, 10));
                count = std::max(1L, p / 10000);
            }
        }
        repeat = Numbered(static_cast<double>(count));
    } else if (!old0m) {
        repeat = Numbered(1.0);
    }
    if (!old0m) {
        NcWordSlot& l = Slot(L'L');
        if (l.setMark == 0) NoteSetSlot(&l);
        l.setMark = 1;
        l.value = repeat.value;
    }
    if (CallSubprogram(0, 1, CodeOf(group, def), program, repeat) != 0) GetRunControlState().stopRequest = 1;
    SaveLocalVariables();
}

void FanucDialect::CallMacroG65(NcAddressGroup* group, NcCommandDef* def) {
    const bool older = Data.member == FanucMember::Fanuc0m || Data.member == FanucMember::Meldas500l;
    if (!older) {
        CNCFanucBase::CallMacroG65(group, def);
        return;
    }
    // The older controls take the first word of a letter and keep no argument copy.
    if (CallSubprogram(1, 1, CodeOf(group, def), WordOf(L'P'), WordOf(L'L')) == 0)
        AssignArguments(false);
    else
        GetRunControlState().stopRequest = 1;
    SuppressMotion();
}

// The M98H form: the program word may be L or A (repeat P), and H or Q names the sequence number at
// which the called program starts; without a program word the current program is called.
void FanucDialect::CallSubprogramM98H(NcAddressGroup* group, NcCommandDef* def) {
    const bool m16 = Data.member == FanucMember::Fanuc16m;
    const std::wstring& programLetters = GetNcMachineSettings().programNumberLetters;
    CallWord program, repeat;
    if (Slot(L'L').setMark != 0 && programLetters.find(L'L') != std::wstring::npos) {
        program = WordOf(L'L');
        repeat = WordOf(L'P');
    } else if (Slot(L'A').setMark != 0) {
        program = WordOf(L'A');
        repeat = WordOf(L'P');
    } else {
        program = WordOf(L'P');
        repeat = WordOf(L'L');
    }
    const CallWord sequence = (!m16 && Slot(L'Q').setMark != 0) ? WordOf(L'Q') : WordOf(L'H');
    if (program.present && !FitsLong(program.value)) {
        SetMessageWord(GetNcTextBuffer().blockStart);
        PostNcMessage(-2525, 0, MessageSite, 0);
        GetRunControlState().stopRequest = 1;
        return;
    }
    const double current = GetNcProgramNaming().programNumber;
    const bool other = program.present && (m16 || std::fabs(program.value - current) > 1e-10);
    const CallWord called = other ? program : Numbered(current);
    if (CallSubprogram(0, 1, CodeOf(group, def), called, repeat) != 0 && !m16) {
        GetRunControlState().stopRequest = 1;
        return;
    }
    if (sequence.present) {
        if (!FitsLong(sequence.value) || SeekAddressWord(L'N', std::trunc(sequence.value), L"") < 0) {
            SetMessageWord(GetNcTextBuffer().blockStart);
            PostNcMessage(-2516, 0, MessageSite, 0);
            GetRunControlState().stopRequest = 1;
            return;
        }
        FindOpenDoLoop();
        if (other) SetCurrentProgramNumber(program.value);
    }
    SaveLocalVariables();
}

void FanucDialect::CallByCodeWord(NcAddressGroup* group, NcCommandDef* def, const CallWord& program) {
    const CallCode code = CodeOf(group, def);
    const bool fanucFamily = Data.member == FanucMember::Cnc || Data.member == FanucMember::Fanuc30i ||
                             Data.member == FanucMember::CncEx || Data.member == FanucMember::FanucT;
    if (!CallAllowed(code)) {
        if (fanucFamily || Data.member == FanucMember::Meldas500l)
            RunOrdinaryDefinition(def, false, true);
        else
            SuppressMotion();
        return;
    }
    const bool simple = Data.member == FanucMember::Fanuc0m || Data.member == FanucMember::Meldas500l;
    if (def != nullptr && def->FindOption(L"-") == 1) {
        const bool afterMove = simple || machineSwitches[kMgeSwitch] != 0;
        if (afterMove)
            RegisterModalCall(AfterMoveCalls, 4, group, def);
        else if (RegisterModalCall(EachBlockCalls, 2, group, def))
            RunModalCall(EachBlockCalls.back(), 2);
        // The registration names the program of the code, not the block's P word.
        std::vector<ModalCall>& calls = afterMove ? AfterMoveCalls : EachBlockCalls;
        if (!calls.empty()) calls.back().program = program;
        SuppressMotion();
        return;
    }
    if (CallSubprogram(1, 0, code, program, WordOf(L'L')) == 0) AssignArguments(!simple);
    if (!simple) SaveLocalVariables();
    SuppressMotion();
}

void FanucDialect::CallMacroByCode(NcAddressGroup* group, NcCommandDef* def) {
    if (group == nullptr || def == nullptr) return;
    const bool byM = Data.member == FanucMember::Fanuc30i && group->letter == L'M';
    if (group->letter != L'G' && !byM) return;
    const CallCode code = CodeOf(group, def);
    if (GetCallDepth() != 0 && IsMacroCallActive(code) == 0) return;
    const int entry = FindCodeValue(group->letter, def->value);
    double number = kNoProgram;
    if (const CallCodeEntry* e = GetCallCode(entry)) {
        const wchar_t* p = e->program;
        while (*p != 0 && !(std::iswdigit(*p) || *p == L'-' || *p == L'+' || *p == L'.'))
            ++p;
        number = std::wcstod(p, nullptr);
    }
    if (CallSubprogram(1, 0, code, Numbered(number), CallWord{}) == 0) AssignArguments(true);
    SuppressMotion();
}

void FanucDialect::CallNumberedMacro(int event, NcAddressGroup* group, NcCommandDef* def) {
    if (event >= 6067 && event <= 6072) {
        // Face calls: the definition's first option word names the program.
        const double number = def != nullptr ? std::wcstod(def->options[0], nullptr) : 0.0;
        if (std::fabs(number) > 1e-10) CallByCodeWord(group, def, Numbered(number));
        return;
    }
    const int n = event >= 6140 ? event - 6140 + 40 : event - 6030;
    const CallWord program = Numbered(9000.0 + n);
    const CallCode code = CodeOf(group, def);
    const wchar_t letter = group != nullptr ? group->letter : 0;
    const bool meldas = Data.member == FanucMember::Meldas500l;
    const bool save = Data.member != FanucMember::Fanuc0m && !meldas;
    const bool fallbackEvery = Data.member == FanucMember::Fanuc16m || Data.member == FanucMember::Fanuc0m;
    const auto fallback = [&] {
        if (meldas) return;
        RunOrdinaryDefinition(def, fallbackEvery, !fallbackEvery);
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
    } else if (n == 28 && (letter == L'B' || meldas)) {
        valueVariable = 146;
        valueLetter = L'B';
    } else if (n == 29 && (letter == L'S' || meldas)) {
        valueVariable = 147;
        valueLetter = L'S';
    }
    const bool allowed = CallAllowed(code);
    if (valueVariable != 0) {
        if (!allowed) return;
        NcWordSlot& word = Slot(valueLetter);
        CallSubprogram(0, 0, code, program, WordOf(L'L'));
        if (word.setMark != 0) StoreCommonValue(valueVariable, word.value);
        word.setMark = 0;
        if (save) SaveLocalVariables();
        if (!meldas) clearLater(false);
        return;
    }
    if (n >= 1 && n <= 9) {
        if (!allowed) {
            fallback();
            return;
        }
        CallSubprogram(0, 0, code, program, WordOf(L'L'));
        Slot(L'M').setMark = 0;
        if (save) SaveLocalVariables();
        if (Data.member == FanucMember::FanucT) clearLater(true);
        return;
    }
    if (n >= 10 && n <= 19) {
        CallByCodeWord(group, def, program);
        if (Data.member == FanucMember::FanucT) clearLater(true);
        return;
    }
    if (!allowed) {
        fallback();
        return;
    }
    if (CallSubprogram(1, 0, code, program, WordOf(L'L')) == 0)
        AssignArguments(save || Data.member == FanucMember::FanucT);
    if (save) SaveLocalVariables();
    SuppressMotion();
    if (Data.member == FanucMember::FanucT) clearLater(true);
}

void FanucDialect::PrepareBlock() {
    CNCFanucBase::PrepareBlock();
    if (Data.member != FanucMember::Fanuc7m) return;
    if (SevenMCycle > 0 && !InsideCycleProgram) {
        bool axis = false;
        for (wchar_t letter : {L'X', L'Y', L'Z', L'A', L'B', L'C', L'U', L'V', L'W'})
            axis = axis || Slot(letter).setMark != 0;
        if (axis) {
            CallCode code;
            code.letter = L'G';
            CallSubprogram(0, 0, code, Numbered(8000.0 + 100.0 * SevenMCycle), Numbered(1.0));
        }
    }
    if (CycleProgramReturned) {
        InsideCycleProgram = false;
        CycleProgramReturned = false;
    }
}

void FanucDialect::SetProgramNumber(NcAddressGroup* group, NcCommandDef* def) {
    if (Data.member != FanucMember::Fanuc7m) {
        CNCFanucBase::SetProgramNumber(group, def);
        return;
    }
    // 7M numbers programs by L in hundreds; other L values are repeat counts.
    if (group == nullptr || group->letter != L'L') return;
    const NcWordSlot& w = Slot(L'L');
    if (w.setMark == 0 || !FitsLong(w.value)) return;
    const long n = static_cast<long>(std::trunc(w.value));
    if (n < 100 || n % 100 != 0) return;
    const int32_t mode = GetNcRunState().RunMode;
    if (mode == 1201 || mode == 1202) {
        NcProgramNaming& naming = GetNcProgramNaming();
        naming.programNumber = w.value;
        const int depth = GetCallDepth();
        if (depth == 0) naming.startNumber = w.value;
        if (depth >= 0 && depth < kCallLevels) GetCallStackState().levels[depth].programNumber = w.value;
    }
    MarkCallReturnPosition();
    if (n >= 8100 && n <= 8900) InsideCycleProgram = true;
}

void FanucDialect::ReadProgramNumber(const wchar_t* text) {
    if (Data.member != FanucMember::Fanuc7m) {
        CNCFanucBase::ReadProgramNumber(text);
        return;
    }
    if (text == nullptr) return;
    const double n = std::wcstod(text + 1, nullptr);
    if (n >= 100 && std::fmod(n, 100.0) == 0.0) ProgramHeadNumberField() = n;
}

void FanucDialect::EndSubprogram(NcAddressGroup* group, NcCommandDef* def) {
    const bool inCycle = InsideCycleProgram;
    CNCFanucBase::EndSubprogram(group, def);
    if (Data.member == FanucMember::Fanuc7m && inCycle) CycleProgramReturned = true;
}
