/*
 * Counts cutting length on the current channel's tool and posts one message when the tool passes
 * its life length. A single latch, shared by all tools and channels, holds further messages back
 * until it is re-armed, while the length keeps adding. The reset clears a magazine's usage
 * together with the run totals and statistics, so both count from the same start.
 */
#include "nckernel/motion/ToolLife.h"

#include "nckernel/guiapi/StockCut.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/MachinePositions.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/motion/ToolRunStatistics.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/views/ProcessBreaks.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"

#include <cmath>
#include <string>

namespace {

ToolLifeState g_life;

constexpr long kSite = 430;

} // namespace

ToolLifeState& GetToolLifeState() {
    return g_life;
}

void AddToolLifeLength(double length) {
    // A NaN or infinity added once would stay in usedLength until the next reset.
    if (g_life.ToolLifeCheck == 0 || !std::isfinite(length)) return;
    tagToolList* tool = ActiveToolCurrentChannel();
    if (tool == nullptr) return;
    tool->usedLength += length;
    // A life length of zero means no limit. With 100 set and 90 used, a move of 15 gives 105 and
    // posts; exactly 100 does not.
    if (g_life.warningGiven != 0 || !(std::fabs(tool->lifeLength) > 1e-10) ||
        !(tool->lifeLength < tool->usedLength))
        return;
    g_life.warningGiven = 1;
    SetMessageWord(GetNcTextBuffer().currentBlockPos);
    const std::wstring text = ToolNumberText(GetToolSelectionState().ToolNumber);
    PostNcMessage(-5045, 0, kSite | (1L << 24), 0, text.c_str());
}

void RearmToolLifeWarning() {
    g_life.warningGiven = 0;
}

void ResetToolLifeCounters(tagToolMagazine* magazine) {
    // Without a magazine the run totals below are still cleared.
    if (magazine != nullptr) {
        double machine[3] = {};
        GetChannelXyzFromAxes(machine, CurrentChannel(), GetMachinePositionRecord(), 100);
        const double machineZ = machine[2];
        for (tagToolList* t = magazine->tools; t != nullptr; t = t->next) {
            if (t->kind != L'T') continue;
            t->used = 0;
            t->usedLength = 0.0;
            t->lowestZ = machineZ;
        }
    }
    ClearMoveTotals(false);
    // The stops of the last run and the time they added go with the totals they are part of.
    RunControlState& rc = GetRunControlState();
    rc.auxiliaryTime = 0.0;
    rc.programStops = rc.optionalStops = 0;
    ToolSelectionState& tools = GetToolSelectionState();
    tools.ToolChangeCount = 0;
    // Comes after ClearMoveTotals because the new mark copies the totals as they stand.
    ClearToolRunStatistics(tools.ToolNumber);
    FreeMachiningProcessList();
    AppendProcessBreak(0, kBreakReset);
    RearmToolLifeWarning();
    // The tool optimisation's stop is reported again after the counters restart.
    GetStockCutLatches().optimisationStop = 0;
}

void ResetToolLifeCountersOfToolChannels() {
    // If channel 0 has no magazine, nothing is reset, not even the run totals.
    for (int channel = 0; channel < kToolChannelCount && HasToolMagazine(channel); ++channel)
        ResetToolLifeCounters(ToolChannelMagazine(channel));
}
