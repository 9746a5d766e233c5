/*
 * Decides which simulated controller is in force and keeps the choice in one shared state. A table
 * row goes to SelectController, which tries to create a controller object and settles whether that
 * object or the row's evaluator function stays in place. When neither is available, row 0 steps
 * in. A settings reset runs the same selection with row 0 and then sets up what depends on the
 * resulting id.
 */
#include "nckernel/interp/ControllerSelection.h"

#include "nckernel/cnc/CNC.h"
#include "nckernel/dialects/StatusFormatter.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/MacroArguments.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/MachineSwitches.h"
#include "toolform/qxltoollib.h"

#include <cwchar>

// Row position and id are separate numbers: FANUC30i sits in row 12 with id 27. SelectController
// takes the row, while the macro arguments and the status formatter get the id. A null evaluator
// means the row can work only through a controller object. The null name ends the search in
// FindControllerRow, so new rows go before it and kControllerRowCount grows with them.
const ControllerRow ControllerTable[kControllerRowCount + 1] = {
    {L"FANUC_CNC", FanucCncEvaluator, 1},
    {L"F_CNC", FanucCncEvaluator, 1},
    {L"FANUC_16M", Fanuc16mEvaluator, 2},
    {L"F_16M", Fanuc16mEvaluator, 2},
    {L"FANUC_18M", Fanuc16mEvaluator, 2},
    {L"F_18M", Fanuc16mEvaluator, 2},
    {L"FANUC_7M", Fanuc7mEvaluator, 3},
    {L"F_7M", Fanuc7mEvaluator, 3},
    {L"FANUC_0M", Fanuc0mEvaluator, 4},
    {L"F_0M", Fanuc0mEvaluator, 4},
    {L"FANUC_T", FanucTEvaluator, 5},
    {L"FANUC_CNCEX", FanucCncExEvaluator, 6},
    {L"FANUC30i", Fanuc30iEvaluator, 27},
    {L"FANUC15", nullptr, 31},
    {L"SEICOS_T", EvaluateSeicosT, 7},
    {L"MELDAS_M", EvaluateMeldasM, 8},
    {L"M_M", EvaluateMeldasM, 8},
    {L"MELDAS_M2A", EvaluateMeldasM2A, 9},
    {L"M_M2A", EvaluateMeldasM2A, 9},
    {L"MELDAS500L", Meldas500lEvaluator, 10},
    {L"NOMURANN16B", Meldas500lEvaluator, 10},
    {L"TOSNUC_M", EvaluateTosnucM, 11},
    {L"T_M", EvaluateTosnucM, 11},
    {L"TOSNUC520", EvaluateTosnuc520, 12},
    {L"tosnuc520", EvaluateTosnuc520, 12},
    {L"TOSNUC600", EvaluateTosnuc600, 13},
    {L"tosnuc600", EvaluateTosnuc600, 13},
    {L"OSPU100M", nullptr, 14},
    {L"ospu100m", nullptr, 14},
    {L"OSP7000", nullptr, 15},
    {L"osp7000", nullptr, 15},
    {L"OSP5000L", nullptr, 16},
    {L"osp5000L", nullptr, 16},
    {L"OSPU100L", nullptr, 17},
    {L"ospu100L", nullptr, 17},
    {L"OSPP200L", nullptr, 18},
    {L"ospp200L", nullptr, 18},
    {L"MACTURN", MacturnEvaluator, 19},
    {L"macturn", MacturnEvaluator, 19},
    {L"MULTUS", EvaluateMultus, 20},
    {L"multus", EvaluateMultus, 20},
    {L"MULTUS_L", EvaluateMultusL, 21},
    {L"multus_l", EvaluateMultusL, 21},
    {L"YASNAC", EvaluateYasnac, 22},
    {L"yasnac", EvaluateYasnac, 22},
    {L"NEDAC", EvaluateNedac, 23},
    {L"nedac", EvaluateNedac, 23},
    {L"NEDAC_M", EvaluateNedacM, 24},
    {L"nedac_m", EvaluateNedacM, 24},
    {L"HEIDENHAIN", HeidenhainEvaluator, 25},
    {L"heidenhain", HeidenhainEvaluator, 25},
    {L"ASAHI8450_CNC", Asahi8450Evaluator, 26},
    {L"SIEMENS", EvaluateSiemens, 28},
    {L"siemens", EvaluateSiemens, 28},
    {L"OSP_L", nullptr, 30},
    {L"OSP_M", nullptr, 29},
    {nullptr, nullptr, 0},
};

namespace {

ControllerSelectionState g_selection;
BlockStepCallback g_defaultBlockStep = nullptr;
int g_tempEnvFlags[8] = {};
DialectRunHooks g_runHooks;

} // namespace

// The -1 for a null or unknown name may be passed on to SelectController, which turns it into row
// 0; a caller that must reject unknown names has to test for it first.
int FindControllerRow(const wchar_t* name) {
    if (name == nullptr) return -1;
    for (int i = 0; ControllerTable[i].name != nullptr; ++i)
        if (std::wcscmp(ControllerTable[i].name, name) == 0) return i;
    return -1;
}

ControllerSelectionState& GetControllerSelection() {
    return g_selection;
}

// The reference is valid only until DestroyControllerObject, which deletes the holder.
ControllerHolder& EnsureControllerHolder() {
    if (g_selection.holder == nullptr) g_selection.holder = new ControllerHolder;
    return *g_selection.holder;
}

namespace {

// The controller object's destructor leaves its pending lathe-cycle record: an object that goes
// while a cycle is still open would lose it.
void ReleasePendingLatheCycle() {
    CNC* cnc = GetActiveCnc();
    if (cnc == nullptr) return;
    // The slot takes the destroy call's result, so the object does not keep the pointer it held
    // before.
    if (void** slot = cnc->GetCycleData())
        *slot = qxlDestroyLatheCycle(static_cast<tagLatheCycle*>(*slot));
}

} // namespace

void DestroyControllerObject() {
    // The record is reached through the active object, so it has to go before that object does.
    ReleasePendingLatheCycle();
    DestroyActiveCnc();
    delete g_selection.holder;
    g_selection.holder = nullptr;
}

DialectRunHooks& GetDialectRunHooks() {
    return g_runHooks;
}

void SetDefaultBlockStep(BlockStepCallback step) {
    g_defaultBlockStep = step;
    // The running callback changes at once, without waiting for the next selection.
    g_selection.blockCallback = step;
}

BlockStepCallback GetDefaultBlockStep() {
    return g_defaultBlockStep;
}

void SetTempEnvFlag(int index, int value) {
    if (index >= 0 && index < 8) g_tempEnvFlags[index] = value;
}

int GetTempEnvFlag(int index) {
    return index >= 0 && index < 8 ? g_tempEnvFlags[index] : 0;
}

// An out-of-range row becomes row 0. On return either a controller object exists or an evaluator
// is installed, never both.
void SelectController(int row, const std::vector<std::wstring>& options) {
    if (row < 0 || row >= kControllerRowCount) row = 0;
    const ControllerRow& r = ControllerTable[row];
    g_selection.blockCallback = g_defaultBlockStep;
    g_selection.installedEvaluator = r.evaluator;
    g_selection.controllerId = r.id;
    ControllerHolder& holder = EnsureControllerHolder();
    ReleasePendingLatheCycle();
    CreateCnc(holder.hasObject, r.id, options);
    const bool preferEvaluators = GetTempEnvFlag(1) != 0;
    if (!preferEvaluators) {
        // An existing object takes precedence, and clearing the evaluator is what marks that.
        if (GetActiveCnc() != nullptr) g_selection.installedEvaluator = nullptr;
    } else if (r.evaluator != nullptr) {
        // This also deletes the holder, so the reference taken above must not be used from here
        // on.
        DestroyControllerObject();
    }
    // Example: OSPU100M has no evaluator, so if no object came into being, the selection becomes
    // row 0 with id 1 instead of 14.
    if (GetActiveCnc() == nullptr && g_selection.installedEvaluator == nullptr) {
        g_selection.installedEvaluator = ControllerTable[0].evaluator;
        g_selection.controllerId = ControllerTable[0].id;
    }
    // Uses the id from the state, not from the row, because the fallback may have replaced it.
    GetMacroArguments().Configure(g_selection.controllerId);
}

void SelectDefaultController() {
    SelectController(0, {});
}

void ResetMachineSettings() {
    NcMachineSettings& s = GetNcMachineSettings();
    g_selection.controllerId = ControllerTable[0].id;
    NcProgramNaming& naming = GetNcProgramNaming();
    naming.pnumAddress.clear();
    naming.numberDecimals = 0;
    s.programNumberLetters.clear();
    s.macroScalesGiven = false;
    for (double& f : s.macroScale)
        f = 1.0;
    // Hooks left by the previous dialect are dropped before the default controller is selected.
    g_runHooks = DialectRunHooks{};
    SelectDefaultController();
    // Has to follow the selection, which settles the id.
    InstallStatusFormatter(g_selection.controllerId);
    CncInitDialect();
    ResetMachineSwitches();
    for (std::wstring& o : s.controllerOptions)
        o.clear();
}
