#pragma once

// The run's statistics per tool: one entry per stretch between tool changes with the distances
// and times of the two motion classes (1 cutting, 2 rapid), for the tool report of the last run.
// Each stretch belongs to the channel that made its moves: channels run in turn without a reset
// keep their tools' figures apart, also where their tools share numbers.

#include <cstdint>
#include <functional>
#include <vector>

struct ToolRunStretch {
    int32_t toolNumber = 0;
    double distance1 = 0.0, distance2 = 0.0, time1 = 0.0, time2 = 0.0;
    int channel = 0;
};

// Closed stretches, in run order.
const std::vector<ToolRunStretch>& GetToolRunStatistics();
// The stretch of the tool mounted now, up to the current totals.
ToolRunStretch OpenToolStretch();
// Closes the open stretch and opens one for the tool now mounted, in the current channel.
void CloseToolStretch(int32_t nextTool);
// Before a move that travels adds to the totals: a move of another channel than the open
// stretch's closes that stretch and opens one of the current channel for the tool now mounted.
void FollowToolRunChannel();
// The sums of the tool's stretches, the open one included; false when the tool had none. With a
// channel filter, only the stretches of the channels it takes.
bool SumToolStretches(int32_t tool, ToolRunStretch& sum);
bool SumToolStretches(int32_t tool, const std::function<bool(int channel)>& ofChannel, ToolRunStretch& sum);
// Forgets every stretch; the open one starts at the current totals with the tool now mounted.
void ClearToolRunStatistics(int32_t currentTool);

// The statistics as they stand, to be put back after moves that are no part of the run.
struct ToolRunSnapshot {
    std::vector<ToolRunStretch> stretches;
    ToolRunStretch mark;
};
ToolRunSnapshot SaveToolRunStatistics();
// Puts saved statistics back (the totals must be back as they were too). A tool mounted since the
// save opens its stretch at the current totals; the stretch of the tool before it closes there.
void RestoreToolRunStatistics(const ToolRunSnapshot& saved, int32_t currentTool);
