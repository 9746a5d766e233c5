#include "nckernel/interp/DialectHooks.h"

#include "nckernel/cnc/CNC.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/KernelHelpers.h"
#include "nckernel/interp/MacroArguments.h"
#include "nckernel/machinedef/MachineSwitches.h"

namespace {

constexpr int kErrChkArcMotSwitch = 52;
double g_programHeadNumber = -999999.999999;

DialectEvaluator Evaluator() {
    return GetControllerSelection().installedEvaluator;
}

// Sends a signed event the way the evaluators receive it: its 32 bits, zero-extended.
int64_t Send(int32_t event, wchar_t* text = nullptr, void* item = nullptr, uint64_t index = 0,
             NcAddressGroup* group = nullptr, NcCommandDef* def = nullptr, void* enumerator = nullptr) {
    return Evaluator()(static_cast<uint64_t>(static_cast<uint32_t>(event)), text, item, index, group, def,
                       enumerator);
}

// The live controller object, or null; creates the holder on first use.
CNC* LiveObject() {
    EnsureControllerHolder();
    CNC* cnc = GetActiveCnc();
    return cnc != nullptr && cnc->Valid != 0 ? cnc : nullptr;
}

// Filled while the program starts, by the evaluators' own translation units; a plain array so
// that registering needs no constructed object.
struct StatementFilterEntry {
    DialectEvaluator evaluator;
    StatementStartFilter filter;
};
constexpr int kMaxStatementFilters = 32;
StatementFilterEntry g_statementFilters[kMaxStatementFilters] = {};
int g_statementFilterCount = 0;

} // namespace

double& ProgramHeadNumberField() {
    return g_programHeadNumber;
}

void CncInitDialect() {
    // Only the dialects whose set-up asks for it offset zero moves in absolute mode.
    GetPositionOffsetState().actsOnZeroMoves = false;
    if (Evaluator() != nullptr) {
        Send(1);
    } else if (CNC* cnc = LiveObject()) {
        cnc->InitDialect();
    }
}

void CncTermDialect() {
    if (Evaluator() != nullptr) {
        Send(0);
    } else if (CNC* cnc = LiveObject()) {
        cnc->TermDialect();
    }
    CMacroArguments& args = GetMacroArguments();
    args.Configure(0);
    args.letterScales.clear();
}

void CncResetDialect() {
    if (Evaluator() != nullptr) {
        Send(-1);
    } else if (CNC* cnc = LiveObject()) {
        cnc->ResetDialect();
        cnc->ClearMacroContext();
    }
}

bool CncEnablesHoleDetail() {
    if (Evaluator() != nullptr) {
        // The dialect answers in a short handed over as the event's text.
        int16_t answer = 0;
        Send(7016, reinterpret_cast<wchar_t*>(&answer));
        return answer == 1;
    }
    CNC* cnc = LiveObject();
    return cnc != nullptr && cnc->EnableHoleDetail();
}

void CncPrepareBlock() {
    if (Evaluator() != nullptr)
        Send(6002);
    else if (CNC* cnc = LiveObject())
        cnc->PrepareBlock();
}

wchar_t* CncParseStatement(wchar_t* text, NcStatementResult* result, int letterPending) {
    if (Evaluator() != nullptr)
        return reinterpret_cast<wchar_t*>(Send(6000, text, result, static_cast<uint64_t>(letterPending)));
    if (CNC* cnc = LiveObject()) return cnc->ParseStatement(text, result, letterPending);
    return nullptr;
}

void CncEndBlock() {
    if (Evaluator() != nullptr)
        Send(7001);
    else if (CNC* cnc = LiveObject())
        cnc->EndBlock();
}

void CncReadVariable(vardats* value, long number) {
    if (Evaluator() != nullptr)
        Send(3, nullptr, value, static_cast<uint64_t>(number));
    else if (CNC* cnc = LiveObject())
        cnc->GetVariable(value, number);
}

void CncMacroVarEvent(int32_t event, void* enumerator) {
    if (Evaluator() != nullptr) Send(event, nullptr, nullptr, 0, nullptr, nullptr, enumerator);
}

void CncResetMacroStackVars(const wchar_t* blockText) {
    if (Evaluator() != nullptr)
        Send(7020, const_cast<wchar_t*>(blockText));
    else if (CNC* cnc = LiveObject())
        cnc->CollectBlockVariables(blockText);
}

void CncEndSubprogram(NcAddressGroup* group, NcCommandDef* def) {
    if (Evaluator() != nullptr) {
        Send(6060, nullptr, nullptr, 0, group, def);
    } else if (CNC* cnc = LiveObject()) {
        cnc->EndSubprogram(group, def);
        cnc->AfterEndSubprogram();
    }
}

void CncCallByGM(NcAddressGroup* group, NcCommandDef* def) {
    if (Evaluator() != nullptr)
        Send(6062, nullptr, nullptr, 0, group, def);
    else if (CNC* cnc = LiveObject())
        cnc->CallMacroByCode(group, def);
}

void CncCallMacroProgram(int32_t code, NcAddressGroup* group, NcCommandDef* def) {
    if (Evaluator() != nullptr)
        Send(code, nullptr, nullptr, 0, group, def);
    else if (CNC* cnc = LiveObject())
        cnc->CallNumberedMacro(code, group, def);
}

void CncBlockEvent6025() {
    if (Evaluator() != nullptr)
        Send(6025);
    else if (CNC* cnc = LiveObject())
        cnc->CallModalMacroEachBlock();
}

void CncModalCallAfterMove() {
    if (Evaluator() != nullptr)
        Send(6023);
    else if (CNC* cnc = LiveObject())
        cnc->CallModalMacroAfterMove();
}

void CncParseProgramHead(wchar_t* text) {
    g_programHeadNumber = -999999.999999;
    if (Evaluator() != nullptr)
        Send(6011, text);
    else if (CNC* cnc = LiveObject())
        cnc->ReadProgramNumber(text);
}

bool CncReadsProgramHeads() {
    const DialectEvaluator e = Evaluator();
    if (e == nullptr) return LiveObject() != nullptr;
    for (DialectEvaluator reader : {FanucCncEvaluator, Fanuc16mEvaluator, Fanuc7mEvaluator, Fanuc0mEvaluator,
                                    FanucTEvaluator, FanucCncExEvaluator, Fanuc30iEvaluator,
                                    Meldas500lEvaluator, Asahi8450Evaluator, EvaluateMeldasM,
                                    EvaluateMeldasM2A, EvaluateNedac, EvaluateYasnac, EvaluateNedacM})
        if (e == reader) return true;
    return false;
}

bool CncConfirmsNamedHeads() {
    const DialectEvaluator e = Evaluator();
    if (e != nullptr) return e == MacturnEvaluator || e == EvaluateMultus || e == EvaluateMultusL;
    CNC* cnc = LiveObject();
    return cnc != nullptr && cnc->IsOspFamily();
}

void CncSelectWork(NcAddressGroup* group, NcCommandDef* def) {
    if (Evaluator() != nullptr)
        Send(7014, nullptr, nullptr, 0, group, def);
    else if (CNC* cnc = LiveObject())
        cnc->SelectWork(group, def);
}

void NotifyWorkCoordinateChange(NcAddressGroup* group, NcCommandDef* def) {
    if (Evaluator() != nullptr)
        Send(7013, nullptr, nullptr, 0, group, def);
    else if (CNC* cnc = LiveObject())
        cnc->ResetWorkSelection();
}

void CncSuppressLengthOffsetWord(NcAddressGroup* group, NcCommandDef* def) {
    if (Evaluator() != nullptr)
        Send(7015, nullptr, nullptr, 0, group, def);
    else if (CNC* cnc = LiveObject())
        cnc->SuppressLengthOffsetWord();
}

void CncSetCutterDiameterOffset(NcAddressGroup* group, NcCommandDef* def, void* result) {
    if (Evaluator() != nullptr)
        Send(7011, nullptr, result, 0, group, def);
    else if (CNC* cnc = LiveObject())
        cnc->GetOffsetValue(group, def, result);
}

void** CncGetCycleData() {
    if (Evaluator() != nullptr) return reinterpret_cast<void**>(Send(6090));
    if (CNC* cnc = LiveObject()) return cnc->GetCycleData();
    return nullptr;
}

void* CncCycleCancelData() {
    if (Evaluator() != nullptr) return reinterpret_cast<void*>(Send(6027));
    if (CNC* cnc = LiveObject()) return cnc->GetCycleCancelData();
    return nullptr;
}

bool CncAllowsCompStart() {
    if (Evaluator() != nullptr) return true;
    CNC* cnc = LiveObject();
    if (cnc == nullptr || machineSwitches[kErrChkArcMotSwitch] != 1) return true;
    return cnc->AllowsCompStart();
}

bool CncSequenceMode() {
    if (Evaluator() != nullptr) {
        const int32_t id = GetControllerSelection().controllerId;
        return id >= 14 && id <= 17;
    }
    EnsureControllerHolder();
    CNC* cnc = GetActiveCnc();
    return cnc != nullptr && cnc->IsOspFamily();
}

void RegisterStatementFilter(DialectEvaluator evaluator, StatementStartFilter filter) {
    for (int i = 0; i < g_statementFilterCount; ++i) {
        if (g_statementFilters[i].evaluator == evaluator) {
            g_statementFilters[i].filter = filter;
            return;
        }
    }
    if (g_statementFilterCount < kMaxStatementFilters)
        g_statementFilters[g_statementFilterCount++] = {evaluator, filter};
}

StatementStartFilter FindStatementFilter(DialectEvaluator evaluator) {
    if (evaluator == nullptr) return nullptr;
    for (int i = 0; i < g_statementFilterCount; ++i)
        if (g_statementFilters[i].evaluator == evaluator) return g_statementFilters[i].filter;
    return nullptr;
}
