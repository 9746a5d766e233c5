// The work set-up's part of the after-block processing: the block's evaluation by the dialect, framed
// by the work recorder's arming and its snapshot.
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/workactions/WorkRecorder.h"

namespace {

// Runs of blocks and single steps store snapshots; the reset's re-run only passes the triggers by.
int32_t RecorderArmingFor(int32_t runMode) {
    if (runMode == 1201 || runMode == 1202) return 1;
    if (runMode == 1205) return 2;
    return 0;
}

} // namespace

void UpdateAfterBlockExec(wchar_t* text) {
    if (text == nullptr || text[0] == 0) return;
    const RunControlState& run = GetRunControlState();
    if (run.stopRequest == 0 && GetWorkRecorderSettings().on != 0 && run.cutting == 1)
        ArmWorkRecorder(RecorderArmingFor(GetNcRunState().RunMode));
    BlockStepState& st = GetBlockStepState();
    st.motionPresent = 0;
    st.blockFlags = 0;
    const BlockStepCallback step = GetControllerSelection().blockCallback;
    (step ? step : BlockStep)(kBlockExecute, text);
    if (WorkRecorderArmed() != 0) {
        // The record keeps the triggering block's offset less one.
        StoreWorkRecord(GetNcTextBuffer().currentBlockPos - 1);
        ArmWorkRecorder(0);
    }
}
