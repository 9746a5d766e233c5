// The graph window's exports over the load graph's state and the load history.
#include "nckernel/GuiGraph.h"

#include "nckernel/guiapi/LoadGraph.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/workactions/CuttingLoad.h"

namespace {

constexpr size_t kGraphRecordsPerFile = 65000;
constexpr int32_t kGraphRoughness = 8;

} // namespace

// The filter is kept with the cutting load totals, not in the graph state; 0 is the setting under
// which OnePointResult adds up the running time.
long guiGetToolNumGraph() {
    return GetCuttingLoadTotals().toolFilter;
}

void guiSetToolNumGraph(long tool) {
    GetCuttingLoadTotals().toolFilter = static_cast<int32_t>(tool);
}

void guiGetUnitGraph(long* xUnit, long* yKind) {
    const LoadGraphState& g = GetLoadGraphState();
    if (xUnit != nullptr) *xUnit = g.xUnit;
    if (yKind != nullptr) *yKind = g.yKind;
}

// A null pointer leaves that axis as it is, so a caller can change one axis alone.
void guiSetUnitGraph(const long* xUnit, const long* yKind) {
    LoadGraphState& g = GetLoadGraphState();
    if (xUnit != nullptr) g.xUnit = static_cast<int32_t>(*xUnit);
    if (yKind != nullptr) g.yKind = static_cast<int32_t>(*yKind);
}

// The comparison is strict: 65000 records still return 0, and 65001 return -1.
long guiCheckListCntGraph() {
    return GetCuttingLoadRecords().size() > kGraphRecordsPerFile ? -1 : 0;
}

// Any first flag other than 1 hides the rectangle and also sets both limits to 0, so old limits do
// not come back with the next display.
void guiShowUserRectGraph(const tagGUIPackParams* pack) {
    if (pack == nullptr) return;
    LoadGraphState& g = GetLoadGraphState();
    const bool show = pack->bFlag[0] == 1;
    g.userRectY[0] = show ? pack->dValue[0] : 0;
    g.userRectY[1] = show ? pack->dValue[1] : 0;
    g.userRect = show ? 1 : 0;
}

// Works as a toggle: asking for the mode already active turns picking off and returns 0, while
// asking for the other mode switches to it and returns 1. Both paths drop the earlier picks and
// the interval, since results of one mode mean nothing in the other.
long guiSetPickModeGraph(int16_t twoPoints) {
    LoadGraphState& g = GetLoadGraphState();
    const int32_t requested = twoPoints != 0 ? kGraphPickTwo : kGraphPickOne;
    g.selected = g.firstPicked = g.secondPicked = nullptr;
    g.intervalTime = g.intervalLength = 0;
    if (g.pickMode == requested) {
        g.pickMode = 0;
        return 0;
    }
    g.pickMode = requested;
    return 1;
}

long guiGetTotalValueGraph(double* volume, double* minutes) {
    if (volume == nullptr || minutes == nullptr) return -1;
    double v = 0, seconds = 0;
    for (const CuttingLoadRecord& r : GetCuttingLoadRecords()) {
        if (!PassesGraphFilter(r)) continue;
        v += r.volume;
        seconds += r.seconds;
    }
    *volume = v;
    *minutes = seconds / 60;
    return 0;
}

namespace {

// Time and length from one picked record to the other, both included, over the filtered records;
// the interval keeps its values when the walk does not meet both.
void EvaluateInterval(LoadGraphState& g) {
    double time = 0, length = 0;
    const CuttingLoadRecord* end = nullptr;
    for (const CuttingLoadRecord& r : GetCuttingLoadRecords()) {
        if (!PassesGraphFilter(r)) continue;
        // Whichever pick comes first in list order opens the interval, and the other becomes its
        // end, so the order of picking does not matter. With records of 2, 3 and 4 seconds and
        // picks on the third and the first, the time is 9. If both picks are the same record, the
        // end is not met again and the old interval stays.
        if (end == nullptr) {
            if (&r != g.firstPicked && &r != g.secondPicked) continue;
            end = &r == g.firstPicked ? g.secondPicked : g.firstPicked;
            time = r.seconds, length = r.length;
            continue;
        }
        time += r.seconds, length += r.length;
        if (&r == end) {
            g.intervalTime = time;
            g.intervalLength = length;
            return;
        }
    }
}

// Reports whichever picks exist: slots 0 and 4 for the first, 1 and 5 for the second, with a flag
// for each. The interval goes out with both picks present, and -1 means there is none.
long TwoPointResult(LoadGraphState& g, tagGUIPackParams& pack) {
    if (g.firstPicked != nullptr && g.secondPicked != nullptr && !GetCuttingLoadRecords().empty())
        EvaluateInterval(g);
    if (g.firstPicked != nullptr) {
        pack.bFlag[0] = 1;
        pack.dValue[0] = g.firstPicked->volume;
        pack.dValue[4] = g.firstPicked->tool;
        if (g.secondPicked == nullptr) return 0;
    } else if (g.secondPicked == nullptr) {
        return -1;
    }
    pack.bFlag[1] = 1;
    pack.dValue[1] = g.secondPicked->volume;
    pack.dValue[5] = g.secondPicked->tool;
    if (g.firstPicked != nullptr) {
        pack.dValue[10] = g.intervalTime;
        pack.dValue[11] = g.intervalLength;
    }
    return 0;
}

long OnePointResult(const LoadGraphState& g, tagGUIPackParams& pack) {
    const CuttingLoadRecord* r = g.selected;
    if (r == nullptr) return -1;
    const double roughness = g.yKind == kGraphRoughness ? GraphYValue(*r, kGraphRoughness) : 0;
    double cumulative = 0;
    // The elapsed time runs from the list's first record through the picked one, found by address.
    // Under a tool filter the loop is skipped and the value stays 0.
    if (GetCuttingLoadTotals().toolFilter == 0)
        for (const CuttingLoadRecord& each : GetCuttingLoadRecords()) {
            cumulative += each.seconds;
            if (&each == r) break;
        }
    pack.dValue[0] = r->volume;
    pack.dValue[2] = r->seconds;
    pack.dValue[3] = r->length;
    pack.dValue[4] = r->tool;
    pack.dValue[6] = r->speed;
    pack.dValue[7] = r->feed;
    // The cast forces a floating-point quotient, and a speed of 0 gives 0 instead of a division by
    // zero. A feed of 500 at speed 2000 gives 0.25.
    pack.dValue[8] = r->speed > 0 ? static_cast<double>(r->feed) / r->speed : 0;
    pack.dValue[9] = roughness;
    pack.dValue[10] = cumulative;
    return 0;
}

} // namespace

long guiGetPickResultGraph(tagGUIPackParams* pack) {
    if (pack == nullptr) return -1;
    // The first flag is both request and result, so it has to be read before the pack is cleared.
    const bool twoPoints = pack->bFlag[0] == 1;
    *pack = tagGUIPackParams{};
    LoadGraphState& g = GetLoadGraphState();
    return twoPoints ? TwoPointResult(g, *pack) : OnePointResult(g, *pack);
}

const wchar_t* guiGetGraphObj(long* id) {
    if (id != nullptr) *id = -1;
    const CuttingLoadRecord* r = GetLoadGraphState().selected;
    if (r == nullptr) return nullptr;
    // The id is filled before the text position is checked, so a null return can still come with
    // the selected record's id. The returned text points into the shared buffer and is not the
    // caller's to free.
    if (id != nullptr) *id = r->reserved;
    const NcTextBuffer& b = GetNcTextBuffer();
    if (r->textPosition < 0 || r->textPosition >= static_cast<int64_t>(b.text.size())) return nullptr;
    return b.text.data() + r->textPosition;
}
