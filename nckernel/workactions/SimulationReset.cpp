#include "nckernel/workactions/SimulationReset.h"

#include "cutsolid/slbass.h"
#include "nckernel/coords/ChannelState.h"
#include "machmodel/machmodel.h"
#include "nckernel/coords/TransformChain.h"
#include "nckernel/coords/TransformedRecords.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/interp/OptimizationSettings.h"
#include "nckernel/interp/OptimizationWindow.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/StockCut.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/interp/AxisWordHelpers.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/MoveDivision.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/PathPointList.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/nctext/NcMessageLog.h"
#include "nckernel/reports/ReportRun.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/RapidAxisPlan.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/interp/ToolPathDisplay.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/ProcessBreaks.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/motion/AxisValues.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/motion/ToolLife.h"
#include "nckernel/workactions/CuttingLoad.h"
#include "nckernel/workactions/JigInterference.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/workactions/MachineModelActions.h"
#include "nckernel/workactions/MachineModelMotion.h"
#include "nckernel/workactions/StockCutAlongMove.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "nckernel/workactions/WorkModels.h"
#include "nckernel/workactions/WorkRecorder.h"
#include "toolform/qxltcstock.h"
#include "toolform/toolstock.h"
#include "nckernel/views/ToolTraceCircles.h"

#include <algorithm>
#include <cmath>

namespace {

short g_cuttingError = 0;

// Every work is built again from its file, so a rerun starts from the uncut stock.
void MarkWorksForReload() {
    for (int s = 0; s < kWudCount; ++s)
        if (tagWUD* wud = GetWorkJigList(s); wud != nullptr)
            for (tagWrkJigItem* work = wud->works; work != nullptr; work = work->next)
                work->flags |= kItemChanged;
}

// With the report reset on, a rerun counts tool life from zero and its report text replaces the
// last run's (unless the reports go into the message list); with the log reset, its log too.
void ResetReportsForRun() {
    const GuiSimSettings& s = GetGuiSimSettings();
    if (s.resetReport != 0) {
        ResetToolLifeCountersOfToolChannels();
        if (s.bindReport == 0) RestartReportFile();
    } else if (const ProcessBreak* last = GetMachiningProcessList().last; last != nullptr && last->toolNumber > 0) {
        // The rerun's moves go to a process of their own, not to the last run's final one.
        AppendProcessBreak(0, kBreakToolChange);
    }
    if (s.resetLog != 0) RestartMessageLog();
}

// Without a work file for work 0 the turning-centre stock starts empty; a stock that cannot be made
// is named as the cause of the next message.
void ResetTurningCentreStock() {
    constexpr long kOriginNoTurningStock = 0x100017b;
    if (!GetKernelPath(4, 0).empty()) return;
    QXLtcstock*& stock = ToolChangeStock();
    if (stock == nullptr) stock = qxlCreateTCStock();
    if (stock == nullptr) {
        SetMessageOrigin(kOriginNoTurningStock);
        return;
    }
    qxlResetTCStock(stock);
}

// Moves are divided by the finest stock grid (dexel editions) or the finest work item.
void ResetMoveSegmentLength() {
    MoveDivisionSettings& division = GetMoveDivisionSettings();
    division.productMode = GetNcKernelSettings().productMode;
    SetArcTolerance(GetMinWorkItemThickness(), SmallestStockPitch());
}

// Turning cuts divide a revolution by the arc-division factor of the dexel editions (at most 3): the
// count outside cutting, and the two while cutting (plain and turn-mill).
void ResetTurningDivisions() {
    MoveDivisionSettings& division = GetMoveDivisionSettings();
    const double f = division.qualityFactor;
    const double e = IsDexelEdition() && f > 0 ? std::min(f, 3.0) : 1.0;
    const auto count = [e](double base) { return static_cast<int32_t>(std::max(1L, std::lround(base * e))); };
    division.machineCounts[0] = count(36);
    division.machineCounts[1] = count(360);
    division.machineCounts[2] = count(360);
}

// The channel that owns the current axis words gets a position marker: a record of motion kind 0,
// which neither cuts, nor counts, nor is drawn. It stands where the channel's tool stands: a marker
// at the origin would leave the path there, and without start records (no machine model serves the
// channel) the next run's first move would be drawn and cut from 0,0,0. The interpreter holds only
// the current channel's position; another owner's tool stands at the position kept for it.
void PutAxisOwnerMarker() {
    const int owner = FindChannelOfAxes();
    if (owner < 0) return;
    const int kept = CurrentChannel();
    SetCurrentChannel(owner);
    double marker[21] = {};
    std::copy_n(owner == kept ? ProgramPosition() : OtherChannelProgramPosition(owner), 3, marker);
    PutMotionRecord(403, marker, 0, 0);
    SetCurrentChannel(kept);
}

// The axes' program and machine values from their initial values and offsets; with several
// channels every channel's, each with a position record. The interpreter holds the machine position
// of the current channel only: another channel's record carries the machine position of the program
// position kept for that channel, through its own transforms and tool length.
void RestoreAxisValues() {
    double point[3];
    if (LastChannel() < 1) {
        RefreshAxisMachineValues(point, CurrentChannel());
        SetAxisValuesFromWords(CurrentChannel());
        return;
    }
    const int kept = CurrentChannel();
    for (int channel = 0; channel <= LastChannel() && channel < kNcChannelCount; ++channel) {
        SetCurrentChannel(channel);
        RefreshAxisMachineValues(point, channel);
        SetAxisValuesFromWords(channel);
        if (channel == kept) {
            PutPositionRecord(0);
            continue;
        }
        double* machine = MachinePosition();
        double held[3], tip[3], offsetFree[3];
        std::copy_n(machine, 3, held);
        const double* own = OtherChannelProgramPosition(channel);
        ProgramToMachinePosition(own[0], own[1], own[2], machine, tip, offsetFree);
        PutPositionRecord(0);
        std::copy_n(held, 3, machine);
    }
    SetCurrentChannel(kept);
}

// The tool change position of the current tool channel is where the tool stands. A machine that
// gives none (or gives the origin) keeps the start position: a run does not start at 0,0,0. True
// when the tool was moved.
bool PlaceToolAtToolChangePosition() {
    const int slot = CurrentToolChannel();
    const NcMachineSettings& machine = GetNcMachineSettings();
    if (slot < 0 || slot >= kToolChangePositions || !machine.toolChangePositionGiven[slot]) return false;
    const Xyz& c = machine.toolChangePosition[slot];
    if (c.x == 0 && c.y == 0 && c.z == 0) return false;
    SetProgramPosition(c.x, c.y, c.z);
    ResetReplayPosition();
    return true;
}

// The motion file names no channel and keeps no replay reset: a rebuild of the drawn path carries out
// every group's start records in turn and would begin the run's first move at the last record's end
// (another group's start, or the start the tool was taken from to its tool change position). A
// marker of motion kind 0 where the tool stands puts the rebuild's replay where the run's stands.
void PutRunStartMarker() {
    const double marker[3] = {ProgramPosition()[0], ProgramPosition()[1], ProgramPosition()[2]};
    PutMotionRecord(403, marker, 0, 0);
}

// A stock of the table without its dexel model cannot be drawn: the main views draw the works' own
// facets until a reset finds every stock whole again.
void UpdateStockShownFlags() {
    if (!IsDexelEdition()) return;
    bool whole = true;
    for (long slot = 0; slot < kStockSlotCount; ++slot)
        if (const QXLstock* stock = GetStockSlot(slot); stock != nullptr && stock->bass == nullptr) whole = false;
    for (int v = 0; v < kKernelMainViews; ++v)
        if (QxViewCtx* view = GetKernelView(v); view != nullptr) view->stockShown = whole ? 1 : 0;
}

} // namespace

short& CuttingErrorFlag() {
    return g_cuttingError;
}

void ResetMachineModelForRun() {
    if (!MachineModelLoaded()) return;
    InitMachineModelPosture();
    const long slot = GetKernelMachineModel().slot;
    // What the run hung on the sub components goes; the next closed motion starts the history afresh.
    for (long sub = 0; sub < 4; ++sub) {
        MachineModelChanged() = 1;
        vmlDettachAllSpecComponet(slot, VM_SETSPEC_SUB, sub);
    }
    // The model judges the strokes itself only where the kernel hands it the verdict.
    vmlSetStrokeCheck(slot, StrokeCompatReportSwitch() ? 1 : 0);
}

void BuildDeferredWorkStocks() {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    RebuildWorkAndJigModels();
    UpdateStockShownFlags();
    ResetMoveSegmentLength();
}

void ResetSimulationState() {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    // No tool is mounted before the first block, on the kernel's side or the model's.
    ClearMountedTools();
    // A stop or program end of the last run does not carry over into the next.
    RunControlState& run = GetRunControlState();
    run.stopRequest = 0;
    run.programEnd = 0;
    AxisLimitCheck() = 1;
    // Stroke records from the machine file, else from the machine model loaded by now.
    SetUpAxisLimitCheckers();
    ResetReportsForRun();
    PrepareOptimisationRun();
    ValidateOptimizationSettings();
    // The optimised output of the new run starts with an empty window.
    ResetOptimizationWindow();
    // The pool goes idle before the stocks it writes into are rebuilt.
    if (IsDexelEdition()) slBassThreadPoolReset();
    // The axis values the reset sets are no jumps; a failed reset leaves the check off until the next
    // block is evaluated.
    run.jumpCheckSuppression = 1;
    if (ResetToolPathBuffer() < 0) return;
    // The path lists start empty before the start records go into them.
    RestartChannelPathLists();
    ResetToolTraceCircles();
    ResetMachineModelForRun();
    GetMachineAnimationState().accumulatedTime = 0;
    ResetTurningCentreStock();
    PutAxisOwnerMarker();
    RestoreAxisValues();
    MarkWorksForReload();
    RelocateWorkJigItems();
    ClearGraphRecords();
    ResetWorkRecorderRun();
    g_cuttingError = 0;
    GetStockCutLatches().optimisationStop = 0;
    // A detail shown since the last run no longer holds the runs back.
    run.detailOnDisplay = 0;
    GetThreadRecordingState() = ThreadRecordingState{};
    FreeThreadCutRecords();
    UpdateFinestViewScale();
    // Every axis group's tool path starts at its initial position.
    PutInitialPositionRecords();
    if (PlaceToolAtToolChangePosition() || LastChannel() >= 1) PutRunStartMarker();
    run.jumpCheckSuppression = 0;
    UpdateStockShownFlags();
    ResetMoveSegmentLength();
    ResetTurningDivisions();
    // The model's axis elements from the machine's axes, no steps of a move before the reset to play.
    ResetVmAxisElements();
    ClearVmActionQueue();
}
