#include "nckernel/motion/TotalsPreRun.h"

#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/motion/MotionState.h"

void RunTotalsPreRun() {
    RunControlState& rc = GetRunControlState();
    NcTextBuffer& b = GetNcTextBuffer();
    if (!rc.machineReady || b.mainEnd <= 1 || b.textGeneration == -2) return;

    NcRunState& run = GetNcRunState();
    ToolOffsetState& offsets = GetToolOffsetState();
    const int32_t savedMode = run.RunMode;
    const int16_t savedComp = offsets.ToolCompEnabled;
    const int16_t savedNoStop = rc.m00NoStop;
    const int16_t savedOptional = rc.optionalStopSwitch;
    const MoveTotals savedTotals = GetMoveTotals();

    GetMoveTotals().minimumArcRadius = 999999.999999;
    run.RunMode = 1205;
    offsets.ToolCompEnabled = 0;
    rc.stopRequest = 0;
    rc.programEnd = 0;
    rc.m00NoStop = 1;
    rc.optionalStopSwitch = 0;
    ResetTextCursor();

    for (long n = 0; n < kPreRunBlockLimit; ++n) {
        int endFlag = 0;
        int64_t position = 0;
        wchar_t* text = NextStackedBlock(10, &endFlag, &position);
        if (text == nullptr) break;
        b.currentBlockPos = position;
        GetMotionBuffer().blockText = position;
        UpdateAfterBlockExec(text);
        if (endFlag == -1 || rc.stopRequest || rc.programEnd || GetUserStopRequest().load() != 0) break;
    }

    const double minimumArcRadius = GetMoveTotals().minimumArcRadius;
    GetMoveTotals() = savedTotals;
    GetMoveTotals().minimumArcRadius = minimumArcRadius;
    rc.stopRequest = 0;
    rc.programEnd = 0;
    GetUserStopRequest().store(0);
    rc.m00NoStop = savedNoStop;
    rc.optionalStopSwitch = savedOptional;
    offsets.ToolCompEnabled = savedComp;
    run.RunMode = savedMode;
    ResetTextCursor();
}
