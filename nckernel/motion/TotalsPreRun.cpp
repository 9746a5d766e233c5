#include "nckernel/motion/TotalsPreRun.h"

#include "common/QxFormat.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/interp/LookAhead.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/motion/AutoToolDefinitions.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/ToolChange.h"

#include <cmath>
#include <cwchar>

void RunTotalsPreRun() {
    RunControlState& rc = GetRunControlState();
    NcTextBuffer& b = GetNcTextBuffer();
    if (!rc.machineReady || b.mainEnd <= 1 || b.textGeneration == -2) return;

    NcRunState& run = GetNcRunState();
    ToolOffsetState& offsets = GetToolOffsetState();
    const int32_t savedMode = run.RunMode;
    const int16_t savedComp = offsets.ToolCompEnabled;
    const ChannelMoveTotals savedTotals = GetChannelMoveTotals();
    // Spindle, coolant and modal motion, stop counters and run flags are the run's own: the scan
    // leaves them as it found them.
    const MoveState savedMove = GetMoveState();
    const RunControlState savedRun = rc;
    // So are the distance mode, the offsets and the status texts: a program that ends in G91 must
    // not start its run in incremental mode.
    const CoordinateState savedCoordinates = GetCoordinateState();
    // So are the selected and mounted tools and the count of tool changes.
    const ToolSelectionState savedTools = GetToolSelectionState();
    const ActiveToolState savedActiveTool = GetActiveToolState();
    // The scan's moves are no depth the mounted tool reached.
    const double savedToolLowestZ = GetNcPositionState().MountedToolLowestZ;
    // The scan only measures: its records go to the move statistics, never to the installed consumer
    // (nothing is recorded or cut).
    const MotionRecordConsumer savedConsumer = GetMotionRecordConsumer();
    SetMotionRecordConsumer(ApplyMotionRecord);

    for (MoveTotals& t : GetChannelMoveTotals())
        t.minimumArcRadius = 999999.999999;
    run.RunMode = 1205;
    run.PreRunAbort = 0;
    offsets.ToolCompEnabled = 0;
    rc.stopRequest = 0;
    rc.programEnd = 0;
    rc.m00NoStop = 1;
    rc.optionalStopSwitch = 0;
    rc.mainProgramEnded = 0; // an earlier run's end is not the scan's
    ResetTextCursor();
    OpenAutoToolFile();

    double measured = rc.progressDone;
    long idle = 0;
    for (long n = 0; n < kPreRunBlockLimit && idle < kPreRunIdleBlockLimit; ++n) {
        // A waiting user-interface call gets the kernel between two blocks.
        CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::HandOver);
        // As the run does, the scan ends with the main program: the libraries behind it run only when called.
        if (AtMainProgramEnd()) break;
        int endFlag = 0;
        int64_t position = 0;
        wchar_t* text = NextStackedBlock(10, &endFlag, &position);
        if (text == nullptr) break;
        b.currentBlockPos = position;
        GetMotionBuffer().blockText = position;
        UpdateAfterBlockExec(text);
        ReleaseStackedBlocks(rc.currentBlockNumber);
        // A loop that no longer moves would run without end where the controller has no loop guard.
        idle = rc.progressDone != measured ? 0 : idle + 1;
        measured = rc.progressDone;
        if (endFlag == -1 || rc.stopRequest || rc.programEnd || run.PreRunAbort != 0 ||
            GetUserStopRequest().load() != 0)
            break;
    }

    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    // The scan keeps only the smallest arc radius it met, in each channel.
    for (size_t c = 0; c < savedTotals.size(); ++c) {
        MoveTotals& t = GetChannelMoveTotals()[c];
        const double minimumArcRadius = t.minimumArcRadius;
        t = savedTotals[c];
        t.minimumArcRadius = minimumArcRadius;
    }
    GetMoveState() = savedMove;
    GetToolSelectionState() = savedTools;
    GetActiveToolState() = savedActiveTool;
    GetNcPositionState().MountedToolLowestZ = savedToolLowestZ;
    GetCoordinateState() = savedCoordinates;
    rc = savedRun;
    rc.progressDone = measured;
    rc.stopRequest = 0;
    rc.programEnd = 0;
    GetUserStopRequest().store(0);
    offsets.ToolCompEnabled = savedComp;
    run.RunMode = savedMode;
    run.PreRunAbort = 0;
    SetMotionRecordConsumer(savedConsumer);
    ResetTextCursor();
    CloseAutoToolFile();
}

void FormatShortNumber(wchar_t out[8], double value) {
    if (!(std::fabs(value) <= 1e31)) {
        std::wcscpy(out, L"*******");
        return;
    }
    wchar_t text[32];
    FormatWide(text, 32, -1, L"%lf", value);
    std::wcsncpy(out, text, 7);
    out[7] = 0;
}
