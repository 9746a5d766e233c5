// The replay of a loaded safe-monitor entry: the program runs from its start without cutting up to
// the entry's snapshot block, and with cutting from there to the recorded block.
#include "nckernel/workactions/SafeMonitor.h"

#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "nckernel/workactions/WorkModels.h"
#include "platform/FileSystem.h"

namespace {

constexpr int kReplayReader = 11; // the fast reader of continuous runs

bool ProgramLoaded() {
    const NcTextBuffer& b = GetNcTextBuffer();
    return b.textEnd > 1 && b.textGeneration != -2;
}

// The run switches the replay overrides, restored when it ends.
struct SavedRunSwitches {
    int16_t optionalStop;
    int16_t m00NoStop;
    int32_t stepStyle;
};

} // namespace

long ReplaySafeMon() {
    if (!ProgramLoaded()) return 0;
    // The interpreter's reset resets the simulation state and puts the program (the one text every
    // channel shares) back at its start, with the controller set up as for any run.
    treset_sw(0);
    RunControlState& run = GetRunControlState();
    const SavedRunSwitches saved{run.optionalStopSwitch, run.m00NoStop, run.stepStyle};
    {
        CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
        run.optionalStopSwitch = 0;
        RestoreBlockSeparators();
        run.m00NoStop = 1; // M00 does not stop a replay
        run.stepStyle = 11;
        GetNcRunState().RunMode = 1201;
        run.cutting = 0;
        run.programEnd = 0;
        run.stopRequest = 0;
        run.runActive = 1;
        run.running = 1;
    }
    SafeMonReplaying() = true;
    const int32_t start = SafeMonReplayStartBlock() < 0 ? -1 : SafeMonReplayStartBlock() - 1;
    const int32_t end = SafeMonReplayEndBlock() < 0 ? -1 : SafeMonReplayEndBlock() - 1;
    for (;;) {
        CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::HandOver);
        const int32_t done = run.currentBlockNumber;
        if (done == start) {
            if (start == end) break;
            run.cutting = 1; // the stock was recorded before this block: cutting starts here
        } else if (done == end) {
            break;
        }
        int endFlag = 0;
        int64_t position = 0;
        wchar_t* text = NextStackedBlock(kReplayReader, &endFlag, &position);
        if (text == nullptr) break;
        RunFetchedBlock(text, position);
        if (endFlag == -1 || run.programEnd != 0) break;
    }
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    SafeMonReplaying() = false;
    CollectStockCutResults();
    run.cutting = 0;
    run.runActive = 0;
    run.running = 0;
    GetNcRunState().RunMode = 0;
    run.stopRequest = 0;
    PostStatusRefresh(true);
    run.optionalStopSwitch = saved.optionalStop;
    run.m00NoStop = saved.m00NoStop;
    run.stepStyle = saved.stepStyle;
    return 0;
}

SafeMonRestoreState& GetSafeMonRestoreState() {
    static SafeMonRestoreState state;
    return state;
}

long RestoreSafeMonStock() {
    const std::wstring& path = GetSafeMonRestoreState().stockPath;
    if (path.empty()) return BuildWorkModels(0, 0);
    // The reload would fall back to the work's definition: a file that is gone leaves the stock.
    if (!platform::PathExists(path)) return -1005;
    return ReloadWorkJigItemFromFile(0, path.c_str());
}
