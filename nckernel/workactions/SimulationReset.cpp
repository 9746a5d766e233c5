#include "nckernel/workactions/SimulationReset.h"

#include "cutsolid/slbass.h"
#include "nckernel/coords/ChannelState.h"
#include "machmodel/machmodel.h"
#include "nckernel/coords/TransformedRecords.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/StockCut.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/MoveDivision.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/nctext/NcMessageLog.h"
#include "nckernel/reports/ReportRun.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/RapidAxisPlan.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/interp/ToolPathDisplay.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/ProcessBreaks.h"
#include "nckernel/motion/AxisValues.h"
#include "nckernel/motion/ToolLife.h"
#include "nckernel/workactions/CuttingLoad.h"
#include "nckernel/workactions/JigInterference.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/workactions/MachineModelActions.h"
#include "nckernel/workactions/MachineModelMotion.h"
#include "nckernel/workactions/StockCutAlongMove.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "nckernel/workactions/WorkRecorder.h"
#include "toolform/qxltcstock.h"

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
    ClampOptimisationSettings();
    // The pool goes idle before the stocks it writes into are rebuilt.
    if (IsDexelEdition()) slBassThreadPoolReset();
    // The axis values the reset sets are no jumps; a failed reset leaves the check off until the next
    // block is evaluated.
    run.jumpCheckSuppression = 1;
    if (ResetToolPathBuffer() < 0) return;
    ResetMachineModelForRun();
    // No animation steps of a move before the reset are left to play.
    MachineAnimationState& animation = GetMachineAnimationState();
    animation.accumulatedTime = 0;
    animation.stepCount = 0;
    animation.subdivided = 0;
    ResetTurningCentreStock();
    MarkWorksForReload();
    RelocateWorkJigItems();
    ClearCuttingLoadRecords();
    ResetWorkRecorderRun();
    g_cuttingError = 0;
    GetStockCutLatches().optimisationStop = 0;
    // A detail shown since the last run no longer holds the runs back.
    run.detailOnDisplay = 0;
    GetThreadRecordingState() = ThreadRecordingState{};
    FreeThreadCutRecords();
    UpdateFinestViewScale();
    // The axes' machine values from their program values, the superimposed axes at their initial
    // values.
    double point[3];
    RefreshAxisMachineValues(point, CurrentChannel());
    SetAxisValuesFromWords(CurrentChannel());
    // Every axis group's tool path starts at its initial position.
    PutInitialPositionRecords();
    run.jumpCheckSuppression = 0;
    ResetMoveSegmentLength();
    ResetTurningDivisions();
}
