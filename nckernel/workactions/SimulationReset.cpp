#include "nckernel/workactions/SimulationReset.h"

#include "cutsolid/slbass.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/TransformedRecords.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/motion/AxisValues.h"
#include "nckernel/motion/ToolLife.h"
#include "nckernel/workactions/CuttingLoad.h"
#include "nckernel/workactions/MachineModelActions.h"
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

void ResetSimulationState() {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    // The pool goes idle before the stocks it writes into are rebuilt.
    if (IsDexelEdition()) slBassThreadPoolReset();
    if (ResetToolPathBuffer() < 0) return;
    MarkWorksForReload();
    RelocateWorkJigItems();
    ClearCuttingLoadRecords();
    ResetWorkRecorderRun();
    g_cuttingError = 0;
    AxisLimitCheck() = 1;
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
}
