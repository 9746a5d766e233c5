#include "nckernel/interp/InterpreterState.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/CallStack.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/InterpreterPositions.h"
#include "nckernel/interp/KernelHelpers.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/interp/RunMarks.h"
#include "nckernel/interp/TurnMillCommands.h"
#include "nckernel/machinedef/MachineFileReader.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/NcMachineAxes.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

NcInterpreterState g_state;
// Large: built once on the heap when first used (the library load).
std::unique_ptr<MacroVariableStorage> g_storage;

constexpr uint32_t kProductTurnMill = 0x10;

// Runs the machine's initial modal block once as the kernel's own text.
void RunInitialModalBlock() {
    BlockStepCallback step = GetControllerSelection().blockCallback;
    std::wstring text = GetNcAddressTable().initialModalText;
    if (step == nullptr || text.empty()) return;
    NcTextBuffer& b = GetNcTextBuffer();
    b.currentBlockPos = 1;
    NcRunState& run = GetNcRunState();
    const int32_t savedTrace = g_state.traceMode;
    const int32_t savedRun = run.RunMode;
    const bool savedSilent = run.silentEvaluation != 0;
    run.RunMode = 1203;
    g_state.traceMode = 0;
    run.silentEvaluation = 1;
    std::vector<wchar_t> block(text.begin(), text.end());
    block.push_back(0);
    step(1211, block.data());
    g_state.traceMode = savedTrace;
    run.silentEvaluation = savedSilent ? 1 : 0;
    (void)savedRun;
    run.RunMode = 0;
}

void MarkDiameterSlots() {
    NcWordTable& words = GetNcWordTable();
    for (NcWordSlot& slot : words.slots)
        slot.flags &= static_cast<uint8_t>(~1u);
    const NcMachineAxes& axes = GetNcMachineAxes();
    for (const NcAxisRecord& axis : axes.axes) {
        const bool dia = (axis.code == 137 && axis.letter == L'X') ||
                         (axis.code == 146 && axis.letter == L'Y') ||
                         (axis.code == 148 && axis.letter == L'Z');
        if (dia) words.slots[NcWordSlotIndex(axis.letter)].flags |= 1;
    }
}

} // namespace

NcInterpreterState& GetNcInterpreterState() {
    return g_state;
}

MacroVariableStorage& GetMacroVariableStorage() {
    if (!g_storage) g_storage = std::make_unique<MacroVariableStorage>();
    return *g_storage;
}

void ResetSubprogramStack() {
    MacroVariableStorage& v = GetMacroVariableStorage();
    g_state.callDepth = 0;
    g_state.localSaveCount = 0;
    g_state.argumentSaveCount = 0;
    for (int32_t& c : g_state.dialectCounters)
        c = 0;
    for (auto& block : v.blockSets)
        for (DialectVariableSet& set : block)
            set = DialectVariableSet{};
    g_state.subprogramNesting = 0;
    g_state.macroNesting = 0;
    g_state.dialectFlag = 0;
    for (int level = 0; level < kCallLevels; ++level) {
        g_state.callLevels[level] = CallLevelRecord{};
        for (vardats& local : v.savedLocals[level])
            local.state = 0;
    }
    // A step request made before the load or reset belongs to the program and depth it was made in.
    GetMacroDebugStep().mode = 0;
    ResetCallLevels();
}

void ResetInterpreterState() {
    const NcMachineSettings& s = GetNcMachineSettings();
    const bool lathe = s.lathe != 0;
    g_state.followUpBlock.clear();
    g_state.runningProgram.clear();
    g_state.startProgram.clear();
    g_state.recorderBlockId = g_state.arcRecordId = -1;
    g_state.radiusCompCode = 1441;
    g_state.lengthCompCode[0] = g_state.lengthCompCode[1] = 1520;
    g_state.plane = lathe ? 11 : 10;
    g_state.drillAxis = 58;
    g_state.feedPerRevolution = lathe;
    g_state.selectedTool = g_state.previousTool = -1;
    g_state.mountedTool = 0;
    g_state.indexHeadCompTool = -1;
    for (double& w : g_state.workSelection)
        w = -1.0;
    g_state.workOffsetValue = 0.0;
    g_state.maxFeed = 0.0;
    g_state.minFeed = 999999.999999;
    g_state.threadCuttingActive = 0;
    g_state.threadLead = g_state.threadShiftAngle = g_state.threadPhaseAngle = 0.0;
    const double rapid2 = s.rapidRate[1];
    g_state.cycleRapidFeed = (std::fabs(rapid2) <= 1e-10 || rapid2 < 0.0) ? 120000.0 : rapid2;
    g_state.turnMill = (GetNcKernelSettings().productMode & kProductTurnMill) != 0 && !lathe;
    ShowTurnMillComponents();
    ResetSubprogramStack();
    // A run that ended incremental must not carry that into the next one: start absolute and let the
    // initial modal block choose otherwise when the machine's distance group says so.
    CoordinateState& coords = GetCoordinateState();
    coords.IncrementalMode = 0;
    coords.LookaheadIncrementalMode = 0;
    // The motion group starts without a command, so that the initial modal block's motion code (the
    // control's power-on G00 or G01) is the one a program's first axis words move at: dropping it
    // after that block would leave those words unmoved and the next move starting from elsewhere.
    NcAddressTable& address = GetNcAddressTable();
    if (address.interpolationGroup >= 0 && address.interpolationGroup < kNcGModalGroups) {
        NcModalGroup& motion = address.gGroups[address.interpolationGroup];
        motion.lastHandler = nullptr;
        motion.lastGroup = nullptr;
        motion.lastDef = nullptr;
    }
    if (GetNcMachineFileReader().generation != 0) RunInitialModalBlock();
    g_state.grooveOffsetMode = 1630;
    // The address change and the valueless axis words it allows end with the run.
    GetBlockStepState().aliasActive = false;
    GetBlockStepState().allowAxisWithoutValue = false;
    ResetInterpreterPositions();
    MarkDiameterSlots();
    g_state.rotationPlane = 255;
    if (GetNcMachineFileReader().generation == 0)
        g_state.standardPoint[0] = g_state.standardPoint[1] = g_state.standardPoint[2] = 0.0;
    for (double& v : g_state.ospZxcForm)
        v = -999999.999999;
    g_state.toolAngleSelection = 0;
    g_state.lastMotionCode = 5030;
    SetChamferingMode(1);
}

void ClearNonVolatileVariables() {
    MacroVariableStorage& v = GetMacroVariableStorage();
    if (!v.clearNonVolatileOnInit) return;
    for (vardats& var : v.nonVolatile)
        var = vardats{};
}

void ClearDncWordTable() {
    GetDncWordTable() = DncWordTable{};
}
