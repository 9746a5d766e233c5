#include "nckernel/workactions/SimulationReset.h"

#include "cutsolid/slbass.h"
#include "nckernel/coords/ChannelState.h"
#include "machmodel/machmodel.h"
#include "nckernel/coords/TransformedRecords.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/RapidAxisPlan.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/interp/ToolPathDisplay.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/motion/AxisValues.h"
#include "nckernel/motion/ToolLife.h"
#include "nckernel/workactions/CuttingLoad.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/workactions/MachineModelActions.h"
#include "nckernel/workactions/MachineModelMotion.h"
#include "nckernel/workactions/StockCutAlongMove.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "nckernel/workactions/WorkRecorder.h"

namespace {

short g_cuttingError = 0;

// Every work is built again from its file, so a rerun starts from the uncut stock.
void MarkWorksForReload() {
    for (int s = 0; s < kWudCount; ++s)
        if (tagWUD* wud = GetWorkJigList(s); wud != nullptr)
            for (tagWrkJigItem* work = wud->works; work != nullptr; work = work->next)
                work->flags |= kItemChanged;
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
    vmlSetStrokeCheck(slot, AxisLimitCheck() != 0 ? 1 : 0);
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
    // The pool goes idle before the stocks it writes into are rebuilt.
    if (IsDexelEdition()) slBassThreadPoolReset();
    // The axis values the reset sets are no jumps; a failed reset leaves the check off until the next
    // block is evaluated.
    run.jumpCheckSuppression = 1;
    if (ResetToolPathBuffer() < 0) return;
    ResetMachineModelForRun();
    GetMachineAnimationState().accumulatedTime = 0;
    MarkWorksForReload();
    RelocateWorkJigItems();
    ClearCuttingLoadRecords();
    ResetWorkRecorderRun();
    g_cuttingError = 0;
    // With the report reset on, a rerun counts tool life and totals from zero.
    if (GetGuiSimSettings().resetReport != 0) ResetToolLifeCountersOfToolChannels();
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
}
