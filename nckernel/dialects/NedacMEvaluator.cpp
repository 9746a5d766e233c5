// NEDAC_M: no macro variables and no macro statements; an M code of exactly three digits calls the
// program of that number (or returns when it ends in 99), besides program numbers, M98 and M99,
// G10 of D offsets, the D and H words and the work slots G53-G61.

#include "nckernel/dialects/DialectChars.h"
#include "nckernel/dialects/MacroDialect.h"

#include "common/QxFormat.h"
#include "nckernel/cnc/FanucCallWords.h"
#include "nckernel/cnc/OffsetTables.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/CoordWords.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/dialects/LocalVariableDump.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/CallStack.h"
#include "nckernel/interp/DialectEvaluator.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/MacroExpression.h"
#include "nckernel/interp/MessageTexts.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextSearch.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"

#include <cmath>
#include <cwchar>

using namespace fanuccall;

namespace {

using dialectchars::IsDigit;

constexpr int kWorkSlots = 316;

struct NedacMState {
    bool pending = false; // an M word of three digits waits for its value
    CallWord designation; // the program the last three-digit M code named
};

NedacMState g_state;

NcWordSlot& Slot(wchar_t letter) {
    return GetNcWordTable().slots[NcWordSlotIndex(letter)];
}

void SetUp() {
    MacroVariableStorage& s = GetMacroVariableStorage();
    for (vardats& v : s.locals)
        v = vardats{};
    for (vardats& v : s.dialect200)
        v = vardats{};
    WorkCoordEntry* table = WorkCoordinateTable();
    for (int i = 0; i < kWorkSlots; ++i)
        table[i].name[0] = 0;
    const wchar_t* names[10] = {L"G53", L"EXOFS", L"G54", L"G55", L"G56",
                                L"G57", L"G58",   L"G59", L"G60", L"G61"};
    for (int i = 0; i < 10; ++i)
        FormatWideString(table[i].name, 16, L"%s", names[i]);
    MacroExpressionDialect& syntax = GetMacroExpressionDialect();
    InstallNumberedVariableExpressionData();
    syntax.keywords = MacroFamilyKeywords();
    GetNcProgramNaming().namingMode = 0;
    GetNcProgramNaming().sequenceMode = 0;
    SetWorkSelectionDialect({CncSelectWork, NotifyWorkCoordinateChange});
    g_state = NedacMState{};
}

// Event 6000: "M" and three digits; the digits come with the next event, as the M word's value.
wchar_t* ThreeDigitCode(wchar_t* text, NcStatementResult* result) {
    if (result != nullptr) result->code = 0;
    if (text == nullptr || result == nullptr) return text;
    if (!g_state.pending) {
        if (text[0] == L'M' && IsDigit(text[1]) && IsDigit(text[2]) && IsDigit(text[3])) g_state.pending = true;
        return text;
    }
    g_state.pending = false;
    if (!(IsDigit(text[0]) && IsDigit(text[1]) && IsDigit(text[2]))) return text;
    const int n = 100 * (text[0] - L'0') + 10 * (text[1] - L'0') + (text[2] - L'0');
    double value = n;
    if (n >= 99) {
        if (n % 100 == 99) {
            value = 99.0;
        } else {
            g_state.designation = Numbered(n);
            value = 98.0;
        }
    }
    result->value = value;
    result->integerFlag = 1;
    result->op = L'=';
    result->code = 3;
    return text + 3;
}

void SetProgramNumber(NcAddressGroup* group) {
    if (Slot(L'G').setMark != 0) return;
    const int32_t mode = GetNcRunState().RunMode;
    // The report pass follows the program numbers as a run does.
    if (mode == 1201 || mode == 1202 || GetNcRunState().reportRun != 0) {
        const wchar_t letter = group != nullptr ? group->letter : 0;
        double number = 0.0;
        if (letter >= 32 && letter <= 90 && Slot(letter).setMark != 0) number = Slot(letter).value;
        NcProgramNaming& naming = GetNcProgramNaming();
        naming.programNumber = number;
        const int depth = GetCallDepth();
        if (depth == 0) naming.startNumber = number;
        if (depth >= 0 && depth < kCallLevels) GetCallStackState().levels[depth].programNumber = number;
        const int32_t trace = GetNcInterpreterState().traceMode;
        if (trace == 2) TraceCurrentBlock();
        if (trace == 1 || trace == 2) DumpLocalMacroVariables(L"\n");
    }
    MarkCallReturnPosition();
    SuppressMotion();
}

void ReadProgramHead(const wchar_t* text) {
    if (text == nullptr) return;
    const double n = std::trunc(HeadNumberAt(text + 1));
    if (n >= 0.0) ProgramHeadNumberField() = n;
}

void CallByDesignation(NcAddressGroup* group, NcCommandDef* def) {
    if (GetNcInterpreterState().traceMode == 2) TraceCurrentBlock();
    const CallWord program = g_state.designation;
    g_state.designation = CallWord{};
    // A refused call stops the run: the program cannot go on without the called program.
    if (CallSubprogram(1, 1, CodeOf(group, def), program, WordOf(L'L')) != 0)
        GetRunControlState().stopRequest = 1;
}

void EndSubprogram() {
    if (GetCallDepth() < 1) {
        // M99 in the main program ends the run (-2510 when another program number is current).
        ReturnFromSubprogram();
        return;
    }
    if (ReturnFromSubprogram() != 0) return;
    CallLevel& level = GetCallStackState().levels[GetCallDepth()];
    const int32_t count = level.repeatCount - 1;
    if (count < 1) return;
    level.repeatCount = count;
    if (CallSubprogram(2, 0, level.code, CallWord{}, CallWord{}) != 0) GetRunControlState().stopRequest = 1;
}

// G10 D n E value: D offset n (1-1999); an E written without a decimal point counts in least input
// increments.
void DataInput() {
    const NcWordSlot& d = Slot(L'D');
    const NcWordSlot& e = Slot(L'E');
    if (d.setMark == 0 || e.setMark == 0 || !std::isfinite(d.value) || !std::isfinite(e.value)) return;
    const double n = std::trunc(d.value);
    if (!(n >= 1 && n <= 1999)) return;
    const double scale = e.decimalPoint != 0 ? 1.0 : GetNcMachineSettings().leastIncrement;
    DiameterOffsetTable().geometry[static_cast<int>(n) - 1] = e.value * scale;
    OffsetSetFlags() = 1;
}

void SelectWork(NcCommandDef* def) {
    const CoordinateState& s = GetCoordinateState();
    const double code = s.RequestedWorkCode != 0.0 ? s.RequestedWorkCode : (def ? def->value : 0.0);
    WorkIndex() = -1;
    if (std::fabs(code - 53.0) < 1e-6) WorkIndex() = 0;
    for (int g = 54; g <= 61; ++g)
        if (std::fabs(code - g) < 1e-6) WorkIndex() = g - 52;
}

} // namespace

int64_t EvaluateNedacM(uint64_t event, wchar_t* text, void* data, uint64_t, NcAddressGroup* group,
                       NcCommandDef* def, void*) {
    switch (static_cast<int32_t>(static_cast<uint32_t>(event))) {
    case 1:
        SetUp();
        return 0;
    case -1:
        g_state.pending = false;
        ResetSubprogramStack();
        return 0;
    case 6000:
        return reinterpret_cast<int64_t>(ThreeDigitCode(text, static_cast<NcStatementResult*>(data)));
    case 6010:
        SetProgramNumber(group);
        return 0;
    case 6011:
        ReadProgramHead(text);
        return 0;
    case 6021:
        CallByDesignation(group, def);
        return 0;
    case 6060:
        EndSubprogram();
        return 0;
    case 7010:
        DataInput();
        return 0;
    case 7011:
        ReadOffsetWord(group, data, LengthOffsetTable().geometry, DiameterOffsetTable().geometry);
        return 0;
    case 7013:
        WorkIndex() = 1;
        return 0;
    case 7014:
        SelectWork(def);
        return 0;
    default:
        return 0;
    }
}
