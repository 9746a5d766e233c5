// The work set-up's part of the after-block processing: the block's evaluation by the dialect, framed
// by the work recorder's arming and its snapshot and by the safe monitor's record of the block.
#include "nckernel/coords/ChannelState.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/workactions/MachineModelActions.h"
#include "nckernel/workactions/MachineModelChecks.h"
#include "nckernel/workactions/SafeMonitor.h"
#include "nckernel/workactions/VmMotionHistory.h"
#include "nckernel/workactions/WorkRecorder.h"
#include "toolform/toolform.h"

#include <algorithm>
#include <iterator>

namespace {

// Runs of blocks and single steps store snapshots; the reset's re-run only passes the triggers by.
int32_t RecorderArmingFor(int32_t runMode) {
    if (runMode == 1201 || runMode == 1202) return 1;
    if (runMode == 1205) return 2;
    return 0;
}

bool ExecutingBlocks(int32_t runMode) {
    return runMode == 1201 || runMode == 1202;
}

// The block's machine-model findings, and its motion closed under the mounted tool's number.
void FinishMachineModelBlock() {
    ReportMachineModelCollisions(0);
    ReportMachineModelStrokeErrors(0);
    if (GetVmReplaySettings().replay == 0 || !MachineModelLoaded()) return;
    const tagToolList* tool = ActiveToolCurrentChannel();
    CVmMotionHistory* history = GetVmMotionHistory(GetKernelMachineModel().slot);
    if (history != nullptr) history->PushMotion(tool != nullptr ? tool->number : 0, MachineModelChanged() != 0);
    MachineModelChanged() = 0;
}

} // namespace

void UpdateAfterBlockExec(wchar_t* text) {
    const int32_t runMode = GetNcRunState().RunMode;
    // The position before the block: the status shows the block's move against it.
    if (ExecutingBlocks(runMode)) {
        ChannelState& k = CurrentChannelState();
        std::copy(std::begin(k.lastMachinePosition), std::end(k.lastMachinePosition), k.previousMachinePosition);
    }
    if (text == nullptr || text[0] == 0) return;
    RunControlState& run = GetRunControlState();
    if (ExecutingBlocks(runMode)) StartVmMotion(run.currentBlockNumber);
    if (run.stopRequest == 0 && GetWorkRecorderSettings().on != 0 && run.cutting == 1)
        ArmWorkRecorder(RecorderArmingFor(runMode));
    BlockStepState& st = GetBlockStepState();
    st.motionPresent = 0;
    st.blockFlags = 0;
    ControllerSelectionState& selection = GetControllerSelection();
    const BlockStepCallback step = selection.blockCallback ? selection.blockCallback : BlockStep;
    // Axis jumps are looked for only while the block itself is evaluated.
    run.jumpCheckSuppression = 0;
    selection.secondaryText.clear();
    const int32_t block = run.currentBlockNumber;
    SafeMonBeforeBlock(block);
    selection.lastResult = step(kBlockExecute, text);
    if (!selection.secondaryText.empty()) {
        // The text the block left is a block of its own, evaluated in the same run mode.
        std::wstring second;
        second.swap(selection.secondaryText);
        step(kBlockExecute, second.data());
        GetNcRunState().RunMode = runMode;
    }
    run.jumpCheckSuppression = 1;
    if (ExecutingBlocks(runMode)) FinishMachineModelBlock();
    SafeMonAfterBlock(block);
    if (WorkRecorderArmed() != 0) {
        // The record keeps the triggering block's offset less one.
        StoreWorkRecord(GetNcTextBuffer().currentBlockPos - 1);
        ArmWorkRecorder(0);
    }
}
