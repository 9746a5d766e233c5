#include "nckernel/interp/ToolPathDisplay.h"

#include "nckernel/interp/OptimizationWindow.h"
#include "machmodel/machmodel.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/ToolTraceCircles.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/workactions/MachineModelActions.h"

#include <algorithm>

namespace {

bool g_rebuilding = false;
int16_t g_displayReset = 0;

// Tool components that the display hung on the model (not those a fixed attachment kind keeps).
void DetachDisplayedTools(int channel) {
    const int32_t model = GetKernelMachineModel().slot;
    if (model < 0) return;
    long type = 0;
    if (vmlGetSetSpecType(model, VM_SETSPEC_TOOL, channel, &type) < 0) return;
    if (type <= 0 || (type & 0x2000000) != 0) return;
    MachineModelChanged() = 1;
    vmlDettachAllSpecComponet(model, VM_SETSPEC_TOOL, channel);
}

} // namespace

long RebuildToolPathDisplay() {
    g_rebuilding = true;
    // The replay lays the circles down again.
    ResetToolTraceCircles();
    const int previous = CurrentChannel();
    const int last = std::min(LastChannel(), kNcChannelCount - 1);
    for (int channel = 0; channel <= last; ++channel) {
        // Without a machine model no channel passes the axis check: the current one is drawn anyway.
        if (channel != previous && CheckChannelAxisConflict(channel) < 0) continue;
        SetCurrentChannel(channel);
        ToolChannelRecord* tools = GetToolChannel(CurrentToolChannel());
        const ToolStationRecord mounted = tools ? tools->current : ToolStationRecord{};
        ScanMotionFile(2, nullptr, nullptr);
        if (tools) tools->current = mounted;
    }
    g_rebuilding = false;
    if (previous <= LastChannel()) SetCurrentChannel(previous);
    return 0;
}

bool IsRebuildingToolPath() {
    return g_rebuilding;
}

void ResetToolPathDisplay() {
    ResetMachineChannelState();
    // The modal reset runs the machine's initial modal block, which leaves the run state at 0; the
    // replay that asked for the reset keeps its own.
    NcRunState& run = GetNcRunState();
    const int32_t runMode = run.RunMode;
    ResetInterpreterState();
    run.RunMode = runMode;
    ResetChannelTransforms();
    ResetToolPathViewList();
    ClearMountedTools();
    ResetOptimizationWindow();
    g_displayReset = 1;
}

void ClearMountedTools() {
    for (int channel = 0; channel < kToolChannelCount; ++channel) {
        ToolChannelRecord* tools = GetToolChannel(channel);
        if (!tools || !tools->magazine) continue;
        tools->current = ToolStationRecord{};
        DetachDisplayedTools(channel);
    }
}

int16_t& ToolPathDisplayResetFlag() {
    return g_displayReset;
}
