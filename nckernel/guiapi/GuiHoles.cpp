/*
 * Exports hole data to the host: one static comparison object serves both its own pointer export
 * and the process text lookup, while the rest work on kernel state.
 */
#include "nckernel/GuiHoles.h"

#include "nckernel/GuiPackParams.h"
#include "nckernel/HoleCompare.h"
#include "nckernel/guiapi/GuiViewLayers.h"
#include "nckernel/guiapi/HoleReportRows.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/views/HoleReport.h"
#include "nckernel/views/HoleViews.h"
#include "toolform/qxlholelist.h"

namespace {

// Created with the library, so that every caller works on the same comparison.
CQxHoleCompare g_holeCompare;

} // namespace

long guiInitHoleState(long value) {
    tagHoleList* list = GetKernelHoleList();
    if (!list) return -1;
    ForEachHole(list, [&](tagHole* h) { h->state = value; });
    return 0;
}

CQxHoleCompare* guiGetHoleCompareInstance() {
    return &g_holeCompare;
}

const wchar_t* guiGetHoleCompareObj(long* id) {
    return HoleProcessBlockText(g_holeCompare.GetCurrentProcess(), id);
}

long guiGetHoleMarkPoints(tagGUIPackParams* pack) {
    if (!pack) return -1;
    double marks[kHoleDepthMarks] = {};
    long count = 0;
    // A non-zero result leaves before the pack is touched, so its old slots stay although the
    // answer is still 0.
    if (DrawHoleProcessView(nullptr, nullptr, nullptr, marks, &count) != 0) return 0;
    PackIntSlot(*pack, 0) = static_cast<int32_t>(count);
    // Copies every slot, not just count of them; those the call left unwritten arrive as 0.0.
    for (int k = 0; k < kHoleDepthMarks; ++k)
        pack->dValue[k] = marks[k];
    return 0;
}

void guiSetShowHole(int16_t show) {
    GetViewLayerSwitches().holes = show;
}
