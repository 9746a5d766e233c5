#include "nckernel/reports/ToolReport.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/motion/ToolRunStatistics.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/reports/ReportCells.h"
#include "nckernel/reports/ReportColumns.h"
#include "nckernel/reports/ReportRun.h"
#include "nckernel/reports/ReportText.h"
#include "nckernel/reports/ReportTime.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

std::wstring TimeText(double minutes) {
    std::wstring t;
    FormatTimeValue(t, L"%16.4lf", minutes);
    return t;
}

std::wstring Distance(double v) {
    return FormatReportText(L"%16.4lf", {v});
}

} // namespace

int WriteToolReport() {
    const ReportRunStatistics run = ReadReportRunStatistics();
    const double others = run.toolChangeTotal + run.functions[0] + run.functions[1] + run.functions[2];
    ReportState& r = GetReportState();
    // The tools of the current channel's turret.
    r.magazine = GetReportMagazine(ReportSlotOfChannel(CurrentChannel()));
    int failure = 0;
    auto line = [&failure](const std::wstring& text) {
        if (failure != 0) return;
        GetReportLine() = CleanReportText(text);
        const int written = WriteReportLine();
        if (written < 0) failure = written;
    };
    const std::wstring nc = ReportFileName(GetKernelPath(5, 0));
    const std::wstring machine = ReportFileName(GetKernelPath(2, 0));
    line(L"");
    line(LoadResString(9112));
    line(LoadResString(9113) + nc + L" / " + machine + L" / " + nc);
    line(LoadResString(9114) + L" " + TimeText(run.time1 + run.time2 + others));
    line(LoadResString(9115) + L" " + TimeText(run.time2));
    line(LoadResString(9116) + L" " + TimeText(run.time1));
    line(LoadResString(9117) + L" " + TimeText(others));
    line(LoadResString(9118) + L" " + Distance(run.distance2));
    line(LoadResString(9119) + L" " + Distance(run.distance1));
    const uint32_t edition = GetNcKernelSettings().productMode;
    const ReportOptimisation opt = GetReportOptimisation();
    // The cutting-distance check of the simulation settings asks for each tool's ratio line.
    const bool ratioLine = GetGuiSimSettings().checkCutDist != 0;
    ForEachUsedReportTool([&](tagToolList& t, ReportToolStats& st, const ToolRunStretch& sum) {
        line(L":::::");
        line(t.GetReportString());
        line(LoadResString(738) + L"      " + TimeText(sum.time1 + sum.time2));
        line(LoadResString(736) + L"      " + TimeText(sum.time2));
        line(LoadResString(9122) + L"    " + TimeText(sum.time1));
        line(LoadResString(734) + L"      " + Distance(sum.distance2));
        line(LoadResString(9124) + L"    " + Distance(sum.distance1));
        if (ratioLine && std::fabs(st.ratioDenominator) > 1e-10)
            line(LoadResString(753) + L"    " + Distance(st.ratioNumerator / st.ratioDenominator));
        if (edition & ~0x30u) {
            const double edge = opt.on && !(edition & 0x30) ? opt.edgeValue + st.optEdge : 0.0;
            line(LoadResString(727) + L"      " + Distance(edge));
        }
        line(LoadResString(728) + L"    " + Distance(opt.on ? OptimisedToolLength(t) : 0.0));
    });
    if (failure == 0) failure = ReopenReportFile();
    if (failure != 0) {
        PostNcMessage(-3918, 0, 0, 0, static_cast<long>(failure));
        return -1;
    }
    return 0;
}

int WriteCsvReport(const std::wstring* path) {
    ReportDescriptor& d = GetReportColumnSet();
    const int savedKind = d.kind;
    d.kind = 0;
    GetReportColumnSet();
    SetReportDecimals();
    BuildProcessReportRows();
    ReportState& r = GetReportState();
    // The summary tells of the run the rows come from, not of the last report run.
    NoteReportSummary();
    const int savedChannel = CurrentChannel();
    const int savedSlot = r.slot;
    const int lastChannel = std::clamp(LastChannel(), 0, kNcChannelCount - 1);
    // Each channel's rows go to the sheet of its turret, at the index of the report's own sheet: the
    // file writes the channels' sheets of the same index together.
    const size_t sheetIndex = static_cast<size_t>(r.currentSheet[savedSlot]);
    bool slotBuilt[kReportSlots] = {};
    slotBuilt[savedSlot] = true;
    // The channels to list, in order: channels sharing a turret share its tools, listed once.
    std::vector<int> channels, slots;
    for (int channel = 0; channel <= lastChannel; ++channel) {
        const int slot = ReportSlotOfChannel(channel);
        if (std::find(slots.begin(), slots.end(), slot) != slots.end()) continue;
        channels.push_back(channel);
        slots.push_back(slot);
    }
    // The moves before a channel's first tool change go with its turret's rows; a channel past the
    // machine's channels, on a turret none of them has, leaves them with the last turret listed.
    auto untooled = [&slots](int slot, ToolRunStretch& none) {
        const bool last = slot == slots.back();
        auto listed = [&slots](int s) { return std::find(slots.begin(), slots.end(), s) != slots.end(); };
        const bool found = SumToolStretches(
            0,
            [&](int channel) {
                const int own = ReportSlotOfChannel(channel);
                return own == slot || (last && !listed(own));
            },
            none);
        return found && (none.distance1 > 1e-10 || none.distance2 > 1e-10 || none.time1 > 1e-10 ||
                         none.time2 > 1e-10);
    };
    int result = 0;
    int row = 1;
    // Totals stop at the first channel after the first that the machine cannot serve.
    bool totals = true;
    for (size_t i = 0; i < channels.size() && result >= 0; ++i) {
        const int slot = slots[i];
        SetCurrentChannel(channels[i]);
        r.slot = slot;
        if (!slotBuilt[slot]) {
            r.sheets[slot].resize(sheetIndex);
            BuildProcessReportRows();
            slotBuilt[slot] = true;
        }
        r.magazine = GetReportMagazine(slot);
        ForEachUsedReportTool([&](tagToolList& t, ReportToolStats&, const ToolRunStretch& sum) {
            if (result < 0) return;
            result = AddReportRow(row++);
            if (result >= 0)
                SetReportProcessValues(&t, sum.distance1, sum.distance2, sum.time1, sum.time2, 0.0, 0);
        });
        // The moves before the first tool change have a row of their own, shown as made with no
        // tool, after the tools of the channel that made them.
        ToolRunStretch none;
        if (result >= 0 && untooled(slot, none)) {
            result = AddReportRow(row++);
            r.lastToolNumber[slot] = 0;
            if (result >= 0)
                SetReportProcessValues(nullptr, none.distance1, none.distance2, none.time1, none.time2, 0.0,
                                       0);
        }
        // Each channel's totals row sums its own rows: the time totals restart after each.
        totals = totals && (i == 0 || CheckChannelAxisConflict(channels[i]) >= 0);
        if (result >= 0 && totals) result = AddReportTotalsRow();
        if (!totals) r.totals[0] = r.totals[1] = r.totals[2] = 0.0;
    }
    SetCurrentChannel(savedChannel);
    r.slot = savedSlot;
    r.magazine = GetReportMagazine(savedSlot);
    if (result >= 0 && path) {
        result = PrepareCsvColumnOrder() == 0 ? 0 : -100;
        if (result == 0) result = WriteChannelCsvReport(*path);
    }
    d.kind = savedKind;
    GetReportColumnSet();
    return result;
}
