// Calls only some members make: the M98 forms of FANUC_7M and MELDAS500L, the 7M canned cycles as
// programs, and 7M program numbers.

#include "nckernel/dialects/FanucDialect.h"

#include "nckernel/cnc/FanucCallWords.h"

#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/CallArguments.h"
#include "nckernel/interp/CallStack.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextSearch.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/NcAddressTable.h"

#include <cmath>
#include <cwchar>

using namespace fanuccall;

namespace {

NcWordSlot& Slot(wchar_t letter) {
    return GetNcWordTable().slots[NcWordSlotIndex(letter)];
}

} // namespace

void FanucDialect::CallSubprogramM98(NcAddressGroup* group, NcCommandDef* def) {
    if (Data.member == FanucMember::Fanuc7m) {
        if (group != nullptr && group->letter == L'G') {
            // G80-G89 select a canned cycle; G80 runs program 8000.
            const double c = def != nullptr ? def->value - 80.0 : -1.0;
            if (!(c >= 0.0 && c <= 9.0)) return;
            SevenMCycle = static_cast<int>(c);
            // A refused call stops the run, as the other call forms do.
            if (SevenMCycle == 0 &&
                CallSubprogram(0, 1, CodeOf(group, def), Numbered(8000.0), Numbered(1.0)) != 0)
                GetRunControlState().stopRequest = 1;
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
        // A refused call (nesting limit) stops the run, as the other call forms do.
        if (CallSubprogram(0, 1, CodeOf(group, def), Numbered(static_cast<double>(program)),
                           Numbered(static_cast<double>(repeat))) != 0)
            GetRunControlState().stopRequest = 1;
        return;
    }
    if (Data.member == FanucMember::Meldas500l) {
        // A macro-style call (new locals) of P or of the current program, starting at N = H.
        const CallWord program =
            Slot(L'P').setMark != 0 ? WordOf(L'P') : Numbered(GetNcProgramNaming().programNumber);
        const CallWord sequence = WordOf(L'H');
        // A refused call, or a start sequence the called program lacks, stops the run.
        if (CallSubprogram(1, 1, CodeOf(group, def), program, WordOf(L'L')) != 0) {
            GetRunControlState().stopRequest = 1;
            return;
        }
        if (sequence.present) {
            if (!FitsLong(sequence.value) || SeekAddressWord(L'N', std::trunc(sequence.value), L"") < 0) {
                PostWithBlock(-2516, MessageSite | (2L << 24));
                GetRunControlState().stopRequest = 1;
            } else {
                GetCallStackState().levels[GetCallDepth() - 1].startSequence = sequence;
            }
        }
        ClearCallArguments();
        SaveLocalVariables();
        return;
    }
    CNCFanucBase::CallSubprogramM98(group, def);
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
            if (CallSubprogram(0, 0, code, Numbered(8000.0 + 100.0 * SevenMCycle), Numbered(1.0)) != 0)
                GetRunControlState().stopRequest = 1;
        }
    }
    if (CycleProgramReturned) {
        InsideCycleProgram = false;
        CycleProgramReturned = false;
    }
}

void FanucDialect::SetProgramNumber(NcAddressGroup* group, NcCommandDef* def) {
    // MELDAS500L: a block with a G word holds no program number.
    if (Data.member == FanucMember::Meldas500l && Slot(L'G').setMark != 0) return;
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
    // The report pass follows the program numbers as a run does.
    if (mode == 1201 || mode == 1202 || GetNcRunState().reportRun != 0) {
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
    // MELDAS500L: a program head starts its line.
    if (Data.member == FanucMember::Meldas500l && text != nullptr && text != GetNcTextBuffer().Data() &&
        !IsBlockEnd(text[-1]))
        return;
    if (Data.member != FanucMember::Fanuc7m) {
        CNCFanucBase::ReadProgramNumber(text);
        return;
    }
    if (text == nullptr) return;
    const double n = HeadNumberAt(text + 1);
    if (n >= 100 && std::fmod(n, 100.0) == 0.0) ProgramHeadNumberField() = n;
}

void FanucDialect::EndSubprogram(NcAddressGroup* group, NcCommandDef* def) {
    const bool inCycle = InsideCycleProgram;
    CNCFanucBase::EndSubprogram(group, def);
    if (Data.member == FanucMember::Fanuc7m && inCycle) CycleProgramReturned = true;
}
