// Program numbers of the Fanuc-like controllers and the trace of the local variables.

#include "nckernel/cnc/CNCFanucBase.h"

#include "nckernel/cnc/FanucCallWords.h"

#include "nckernel/dialects/LocalVariableDump.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/MessageTexts.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcTextSearch.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/motion/NumberParsers.h"
#include "nckernel/nctext/NcMessageList.h"

#include <cwchar>
#include <string>

namespace {

// Under M98H a program word counts only at the start of its block: before its letter the block may
// hold nothing but optional-skip marks ("/" with an optional digit 1-9) and comments.
bool StartsTheBlock(wchar_t letter) {
    const NcTextBuffer& b = GetNcTextBuffer();
    if (b.currentBlockPos < 0 || b.currentBlockPos >= b.textEnd) return true;
    const wchar_t* p = b.Data() + b.currentBlockPos;
    const wchar_t* end = b.Data() + b.textEnd;
    int collected = 0;
    bool afterSlash = false;
    for (; p < end && *p != letter && !IsBlockEnd(*p) && collected < 255; ++p) {
        if (*p == L'(') {
            while (p < end && *p != L')' && !IsBlockEnd(*p))
                ++p;
            if (p >= end || IsBlockEnd(*p)) break;
            continue;
        }
        ++collected;
        if (*p == L'/') {
            afterSlash = true;
            continue;
        }
        if (afterSlash && *p >= L'1' && *p <= L'9') {
            afterSlash = false;
            continue;
        }
        return false;
    }
    return true;
}

} // namespace

double fanuccall::HeadNumberAt(const wchar_t* text) {
    const wchar_t*& cursor = BlockWordCursor();
    const wchar_t* kept = cursor;
    const double number = ParseNumberAt(text);
    cursor = kept;
    return number;
}

bool CNCFanucBase::HasM98hMode() const {
    return M98H != 0 && (CallForm.countedProgramWord || CallForm.series16m);
}

void CNCFanucBase::SetProgramNumber(NcAddressGroup* group, NcCommandDef*) {
    const int32_t mode = GetNcRunState().RunMode;
    // The report pass follows the program numbers as a run does.
    if (mode == 1201 || mode == 1202 || GetNcRunState().reportRun != 0) {
        double number = 0.0;
        const wchar_t letter = group != nullptr ? group->letter : 0;
        // An O word after other words of the block is no program number.
        if (HasM98hMode() && letter != 0 &&
            GetNcMachineSettings().programNumberLetters.find(letter) != std::wstring::npos &&
            !StartsTheBlock(letter))
            return;
        if (letter >= 32 && letter <= 90) {
            const NcWordSlot& w = GetNcWordTable().slots[NcWordSlotIndex(letter)];
            if (w.setMark != 0) number = w.value;
        }
        SetCurrentProgramNumber(number);
    }
    MarkCallReturnPosition();
    GetBlockStepState().motionPresent = 1;
}

void CNCFanucBase::SetCurrentProgramNumber(double number) {
    NcProgramNaming& naming = GetNcProgramNaming();
    naming.programNumber = number;
    const int depth = GetCallDepth();
    if (depth == 0) naming.startNumber = number;
    const int32_t trace = GetNcInterpreterState().traceMode;
    if (trace == 2) TraceCurrentBlock();
    if (depth >= 0 && depth < kCallLevels) GetCallStackState().levels[depth].programNumber = number;
    if (trace == 1 || trace == 2) TraceLocalVariables();
}

void CNCFanucBase::ReadProgramNumber(const wchar_t* text) {
    if (text == nullptr) return;
    // An address after a letter is part of another word (the text buffer starts with a guard).
    if (text[-1] > L'9') return;
    const wchar_t next = text[1];
    if ((next >= L'0' && next <= L'9') || next == L'+' || next == L'-')
        ProgramHeadNumberField() = fanuccall::HeadNumberAt(text + 1);
}

void CNCFanucBase::EndBlock() {
    TraceCurrentBlock();
}

void CNCFanucBase::TraceLocalVariables() {
    switch (LocalDumpForm) {
    case 1:
        DumpLocalMacroVariables(L"\n");
        return;
    case 2:
        DumpLocalMacroVariablesPrefixed();
        return;
    default:
        DumpLocalMacroVariables();
        return;
    }
}
