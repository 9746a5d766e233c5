#include "nckernel/workactions/CuttingLoad.h"

#include "cutsolid/slbass.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/LoadGraph.h"
#include "nckernel/guiapi/StockCut.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/FeedRate.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/OptimizationSettings.h"
#include "nckernel/motion/CycleHelpers.h"
#include "nckernel/motion/MachineHandlers.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/reports/ReportCells.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"

#include <cmath>

namespace {

std::deque<CuttingLoadRecord> g_records;
CuttingLoadTotals g_totals;

// The feed per minute and spindle speed a segment is cut at.
struct LoadSegmentRates {
    double feed = 0;
    double speed = 0;
};

// As the replay stands, except that under constant surface speed a turning tool's spindle follows
// the radius it cuts at: the speed of the point 70 % of the way out along the segment, and in feed
// per revolution the feed per minute with it (the feed the last F word left was worked out at
// another speed). The kernel's speed and feed per minute become those, as in the run's times.
LoadSegmentRates LoadRatesOfSegment(const tagToolList* tool, const qxpos& start, const qxpos& end) {
    const MotionReplayState& replay = GetMotionReplayState();
    LoadSegmentRates rates{replay.feed, replay.spindleSpeed};
    MoveState& moves = GetMoveState();
    if (!qxlIsTurnTool(tool) || moves.ConstantSurfaceSpeedMode != 1) return rates;
    moves.SpindleSpeed = rates.speed = ConstantSurfaceSpeedRpm(start.x, end.x, false);
    if (GetNcInterpreterState().feedPerRevolution) {
        FeedRateState& feed = GetFeedRateState();
        feed.currentFeed = rates.feed = moves.SpindleSpeed * feed.feedPerRevolution;
    }
    return rates;
}

bool AppendLoadRecord(double volume, double seconds, double length, const LoadSegmentRates& rates) {
    if (!(rates.feed > 0)) {
        PostNcMessage(-1203, 0, 237, 0);
        return false;
    }
    const tagToolList* tool = ActiveToolCurrentChannel();
    if (!(seconds > 1e-10) || tool == nullptr) return false;
    CuttingLoadRecord r;
    r.volume = static_cast<float>(volume);
    r.seconds = static_cast<float>(seconds);
    r.length = static_cast<float>(length);
    r.feed = static_cast<float>(rates.feed);
    r.speed = static_cast<float>(rates.speed);
    r.tool = tool->number;
    r.textPosition = GetStockMoveInfo().line;
    AppendGraphRecord(r);
    return true;
}

} // namespace

const std::deque<CuttingLoadRecord>& GetCuttingLoadRecords() {
    return g_records;
}

void ClearGraphRecords() {
    // The memory goes too: a long run's history is not kept for the next.
    std::deque<CuttingLoadRecord>().swap(g_records);
    g_totals.run = g_totals.tool = g_totals.largestMove = 0;
    // The graph's picks pointed into the history.
    ResetGraphAfterClear();
}

void AppendGraphRecord(const CuttingLoadRecord& record) {
    g_records.push_back(record);
    RefreshGraphAfterAppend();
}

CuttingLoadTotals& GetCuttingLoadTotals() {
    return g_totals;
}

bool AppendCuttingLoadRecord(double volume, double seconds, double length) {
    const MotionReplayState& replay = GetMotionReplayState();
    return AppendLoadRecord(volume, seconds, length, LoadSegmentRates{replay.feed, replay.spindleSpeed});
}

void UpdateCuttingLoadForMove(const qxpos& start, const qxpos& end, const double*) {
    const tagToolList* tool = ActiveToolCurrentChannel();
    if (tool == nullptr) return;
    const LoadSegmentRates rates = LoadRatesOfSegment(tool, start, end);
    const double feed = rates.feed;
    // The path the feed is taken along: a scaling frame stretches it, an arc's is its arc.
    const double from[3] = {start.x, start.y, start.z}, to[3] = {end.x, end.y, end.z};
    const double length = feed < 1e-10 ? -1 : ReplayedPathLength(from, to);
    // No feed, no time: a feed of 0 must not divide.
    const double seconds = feed > 0 ? length / feed * 60 : 0;
    const bool dexel = IsDexelEdition();
    if (dexel && AsyncSubtraction() && !g_totals.calculation) {
        if (g_totals.maximumOnly) {
            mlxBassCutVolumeUpdateMaxAsync(&g_totals.largestMove, &g_totals.tool, &g_totals.run);
            return;
        }
        float* volume = AppendLoadRecord(0, seconds, length, rates) ? &g_records.back().volume : nullptr;
        mlxBassCutVolumeTermAsync(volume, volume != nullptr ? &g_totals.tool : nullptr, &g_totals.run);
        return;
    }
    const double v = dexel ? GetTotalCutVolume(AsyncSubtraction()) : 0;
    g_totals.run += v;
    if (!(seconds > 0)) return;
    if (g_totals.feedOptimisation) {
        // The load-based feed optimisation takes each step's removal rate.
        OptimizationSpindle& spindle = GetOptimizationState().spindle;
        spindle.speed = rates.speed;
        spindle.feed = feed;
        RecordLoadStep(v, seconds, start.x, end.x);
    }
    if (g_totals.maximumOnly) {
        if (v > g_totals.largestMove) g_totals.largestMove = v;
    } else {
        AppendLoadRecord(v, seconds, length, rates);
    }
    g_totals.tool += v;
    // The tool's own totals, which the reports show as its load ratio: the volume it cut and the time
    // of the cutting that measured it.
    ReportToolStats& own = ReportStatsOf(tool->number);
    own.ratioNumerator += v;
    own.ratioDenominator += seconds;
}
