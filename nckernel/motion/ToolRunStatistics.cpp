/*
 * Measures each tool's distances and times as differences between running channel totals and a
 * mark taken when its stretch began. Closing a stretch stores the difference and moves the mark;
 * the sums add the stored stretches and the open one. Whatever resets the totals must renew the
 * mark afterwards, or the differences are wrong.
 */
#include "nckernel/motion/ToolRunStatistics.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/ToolChange.h"

namespace {

std::vector<ToolRunStretch> g_stretches;
ToolRunStretch g_mark; // the totals when the open stretch began, and its tool

// The channel's totals: a stretch is measured on the totals of the channel that made its moves.
ToolRunStretch Totals(int32_t tool, int channel) {
    const MoveTotals& m = GetMoveTotals(channel);
    return ToolRunStretch{tool, m.cuttingLength, m.rapidLength, m.cuttingTime, m.rapidTime, channel};
}

} // namespace

const std::vector<ToolRunStretch>& GetToolRunStatistics() {
    return g_stretches;
}

ToolRunStretch OpenToolStretch() {
    // Reads the mark's channel, which need not be the current one. With 120 at the mark and 150
    // now, the stretch is 30.
    const ToolRunStretch now = Totals(g_mark.toolNumber, g_mark.channel);
    return ToolRunStretch{g_mark.toolNumber, now.distance1 - g_mark.distance1,
                          now.distance2 - g_mark.distance2, now.time1 - g_mark.time1,
                          now.time2 - g_mark.time2, g_mark.channel};
}

void CloseToolStretch(int32_t nextTool) {
    // Stored before the mark moves, since the difference needs the old mark. A stretch without
    // moves is stored too.
    g_stretches.push_back(OpenToolStretch());
    g_mark = Totals(nextTool, CurrentChannel());
}

void FollowToolRunChannel() {
    // The silent pre-run's totals are put back after it: its moves open no stretch.
    if (RunMode() == 1205 || CurrentChannel() == g_mark.channel) return;
    CloseToolStretch(GetToolSelectionState().ToolNumber);
}

void ClearToolRunStatistics(int32_t currentTool) {
    g_stretches.clear();
    g_mark = Totals(currentTool, CurrentChannel());
}

ToolRunSnapshot SaveToolRunStatistics() {
    return ToolRunSnapshot{g_stretches, g_mark};
}

void RestoreToolRunStatistics(const ToolRunSnapshot& saved, int32_t currentTool) {
    g_stretches = saved.stretches;
    g_mark = saved.mark;
    // With the same tool the restored mark stays and its stretch simply goes on.
    if (currentTool != g_mark.toolNumber) CloseToolStretch(currentTool);
}

namespace {

bool SumStretches(int32_t tool, const std::function<bool(int)>* ofChannel, ToolRunStretch& sum) {
    // The sum's channel stays 0, whichever channels contributed.
    sum = ToolRunStretch{tool};
    bool found = false;
    auto add = [&](const ToolRunStretch& s) {
        if (s.toolNumber != tool || (ofChannel && !(*ofChannel)(s.channel))) return;
        found = true;
        sum.distance1 += s.distance1;
        sum.distance2 += s.distance2;
        sum.time1 += s.time1;
        sum.time2 += s.time2;
    };
    for (const ToolRunStretch& s : g_stretches)
        add(s);
    // Counts even at zero length, so the marked tool is found right after a clear if the filter
    // takes its channel.
    add(OpenToolStretch());
    return found;
}

} // namespace

bool SumToolStretches(int32_t tool, ToolRunStretch& sum) {
    return SumStretches(tool, nullptr, sum);
}

bool SumToolStretches(int32_t tool, const std::function<bool(int)>& ofChannel, ToolRunStretch& sum) {
    // The filter must hold a callable: an empty one throws at the first stretch of this tool.
    return SumStretches(tool, &ofChannel, sum);
}
