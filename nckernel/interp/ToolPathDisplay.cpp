#include "nckernel/interp/ToolPathDisplay.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/NcChannelTable.h"

#include <algorithm>

namespace {

bool g_rebuilding = false;

} // namespace

long RebuildToolPathDisplay() {
    g_rebuilding = true;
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
