#include "nckernel/motion/ToolRunStatistics.h"

#include "nckernel/motion/MotionState.h"

namespace {

std::vector<ToolRunStretch> g_stretches;
ToolRunStretch g_mark; // the totals when the open stretch began, and its tool

ToolRunStretch Totals(int32_t tool) {
    const MoveTotals& m = GetMoveTotals();
    return ToolRunStretch{tool, m.cuttingLength, m.rapidLength, m.cuttingTime, m.rapidTime};
}

} // namespace

const std::vector<ToolRunStretch>& GetToolRunStatistics() {
    return g_stretches;
}

ToolRunStretch OpenToolStretch() {
    const ToolRunStretch now = Totals(g_mark.toolNumber);
    return ToolRunStretch{g_mark.toolNumber, now.distance1 - g_mark.distance1,
                          now.distance2 - g_mark.distance2, now.time1 - g_mark.time1,
                          now.time2 - g_mark.time2};
}

void CloseToolStretch(int32_t nextTool) {
    g_stretches.push_back(OpenToolStretch());
    g_mark = Totals(nextTool);
}

void ClearToolRunStatistics(int32_t currentTool) {
    g_stretches.clear();
    g_mark = Totals(currentTool);
}

ToolRunSnapshot SaveToolRunStatistics() {
    return ToolRunSnapshot{g_stretches, g_mark};
}

void RestoreToolRunStatistics(const ToolRunSnapshot& saved, int32_t currentTool) {
    g_stretches = saved.stretches;
    g_mark = saved.mark;
    if (currentTool != g_mark.toolNumber) CloseToolStretch(currentTool);
}

bool SumToolStretches(int32_t tool, ToolRunStretch& sum) {
    sum = ToolRunStretch{tool};
    bool found = false;
    auto add = [&](const ToolRunStretch& s) {
        if (s.toolNumber != tool) return;
        found = true;
        sum.distance1 += s.distance1;
        sum.distance2 += s.distance2;
        sum.time1 += s.time1;
        sum.time2 += s.time2;
    };
    for (const ToolRunStretch& s : g_stretches)
        add(s);
    add(OpenToolStretch());
    return found;
}
