// Program numbers of the Fanuc-like controllers and the trace of the local variables.

#include "nckernel/cnc/CNCFanucBase.h"

#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/MessageTexts.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcTextSearch.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/nctext/NcMessageList.h"

#include <cwchar>
#include <string>

void CNCFanucBase::SetProgramNumber(NcAddressGroup* group, NcCommandDef*) {
    const int32_t mode = GetNcRunState().RunMode;
    if (mode == 1201 || mode == 1202) {
        double number = 0.0;
        const wchar_t letter = group != nullptr ? group->letter : 0;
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
        ProgramHeadNumberField() = std::wcstod(text + 1, nullptr);
}

void CNCFanucBase::EndBlock() {
    TraceCurrentBlock();
}

void CNCFanucBase::TraceLocalVariables() {
    if (GetNcRunState().RunMode == 1205) return;
    std::wstring line;
    auto start = [&] { line.assign(3 + static_cast<size_t>(std::max(0, GetCallDepth())), L' '); };
    start();
    for (long n = 1; n <= 33; ++n) {
        vardats v;
        GetVariable(&v, n);
        wchar_t item[64];
        if (v.state != 0)
            std::swprintf(item, 64, L"#%2ld=%1.3lf", n, v.value);
        else
            std::swprintf(item, 64, L"#%2ld=null", n);
        std::wstring text(item);
        const bool seventh = n % 7 == 0;
        if (!seventh) text.resize(16, L' ');
        line += text;
        if (seventh || n == 33) {
            line += n == 33 ? L"\n\n" : L"\n";
            PostNcMessage(0, 0, 29, 0, line);
            start();
        }
    }
}
