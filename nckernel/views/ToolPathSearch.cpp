#include "nckernel/views/ToolPathSearch.h"

#include "nckernel/GuiMessages.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/PathPointList.h"
#include "nckernel/workactions/ToolPathSegments.h"

#include <cstring>

namespace {

ToolPathHighlight g_highlight;

int64_t RecordOffsetOf(const uint8_t* header) {
    int64_t offset;
    std::memcpy(&offset, header + 32, 8);
    return offset;
}

struct Search {
    const std::function<bool(const mof_records&)>* predicate;
    bool matched = false;
    bool failed = false;
};

bool VisitEntry(uint8_t* header, const double* points, int32_t count, void* context) {
    Search& s = *static_cast<Search*>(context);
    const uint8_t kind = header[kSegmentKindByte];
    if (kind < 1 || kind > 4) return true;
    mof_records head;
    if (getmofrec(RecordOffsetOf(header), &head, GetCurrentRecordValues()) != 0) {
        s.failed = true;
        return false;
    }
    if (!(*s.predicate)(head)) return true;
    g_highlight.channel = CurrentChannel();
    g_highlight.recordOffset = RecordOffsetOf(header);
    g_highlight.savedColour = header[kSegmentColourByte];
    g_highlight.active = true;
    if (count > 0) std::memcpy(g_highlight.position, points, sizeof g_highlight.position);
    header[kSegmentColourByte] = kHighlightColour;
    s.matched = true;
    return false;
}

bool RestoreEntry(uint8_t* header, const double*, int32_t, void*) {
    if (RecordOffsetOf(header) != g_highlight.recordOffset || header[kSegmentColourByte] != kHighlightColour)
        return true;
    header[kSegmentColourByte] = g_highlight.savedColour;
    return false;
}

// Gives the highlighted entry its colour back when its list still holds it.
void Unhighlight() {
    if (g_highlight.active && g_highlight.channel == CurrentChannel())
        EditPathPointList(RestoreEntry, nullptr);
    else if (g_highlight.active && g_highlight.channel >= 0 && g_highlight.channel <= LastChannel()) {
        const int current = CurrentChannel();
        SetCurrentChannel(g_highlight.channel);
        EditPathPointList(RestoreEntry, nullptr);
        SetCurrentChannel(current);
    }
    g_highlight = ToolPathHighlight{};
}

} // namespace

const ToolPathHighlight& GetToolPathHighlight() {
    return g_highlight;
}

long SearchToolPathRecords(std::function<bool(const mof_records&)> predicate) {
    Unhighlight();
    if (!GetPathPointListFirstBlock() || !predicate) return 0;
    Search s{&predicate};
    EditPathPointList(VisitEntry, &s);
    return s.matched && !s.failed ? 1 : 0;
}

long HighlightToolPathByIBN(long ibn) {
    return SearchToolPathRecords(
        [ibn](const mof_records& r) { return (r.motionKind & 1) != 0 && r.blockCounter == ibn; });
}

long SearchToolPath(int64_t textPosition) {
    return SearchToolPathRecords([textPosition](const mof_records& r) { return r.textPosition == textPosition; });
}

void InstallToolPathSearch() {
    SetToolPathSearch(SearchToolPath);
    SetToolPathBlockHighlight([](int32_t blockNumber) { return HighlightToolPathByIBN(blockNumber); });
    SetPathListFreeHook(Unhighlight);
}
