#include "nckernel/GuiHoles.h"

#include "nckernel/GuiPackParams.h"
#include "nckernel/HoleCompare.h"
#include "nckernel/guiapi/GuiViewLayers.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/views/HoleReport.h"
#include "nckernel/views/HoleViews.h"
#include "toolform/qxlholelist.h"

#include <vector>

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
    if (id) *id = -1;
    const tagHoleProcess* process = g_holeCompare.GetCurrentProcess();
    if (!process) return nullptr;
    const NcTextBuffer& text = GetNcTextBuffer();
    // The process keeps the block's position minus one.
    const int64_t block = process->textPosition + 1;
    if (block < 1 || block >= text.textEnd || block >= text.Capacity()) return nullptr;
    if (id) *id = process->kind;
    return text.Data() + block;
}

namespace {

// What the report pointed at is forgotten; the list and the display coordinate mode stay.
void ForgetReportHoles() {
    HoleReportState& report = GetHoleReportState();
    report.reportHole = nullptr;
    report.pickedHole = nullptr;
    report.pickedOnce = report.pickedTwice = 0;
    report.shownHole = nullptr;
    report.currentProcess = nullptr;
}

} // namespace

long guiInitHoleReport() {
    ResetHoleReportState();
    ForgetReportHoles();
    CreateHoleCycleMove();
    if (tagHoleList* list = GetKernelHoleList()) qxlSetIndexHoleList(list);
    return 0;
}

long guiTermHoleReport() {
    ResetHoleReportState();
    ForgetReportHoles();
    return 0;
}

long guiSetCurHole(long i, long kind) {
    HoleReportState& report = GetHoleReportState();
    if (!report.list) return -1;
    // One selection for all: building it per hole would sort the list once for every hole.
    const std::vector<tagHole*> holes = HoleSelection(kind, report.reportHole);
    tagHole* current = i >= 0 && static_cast<size_t>(i) < holes.size() ? holes[static_cast<size_t>(i)] : nullptr;
    for (tagHole* h : holes)
        h->state = 1;
    if (current) current->state = 3;
    report.reportHole = current;
    report.shownHole = current;
    report.currentProcess = nullptr;
    return 0;
}

long guiSetCurProcess(long n, int16_t detail) {
    HoleReportState& report = GetHoleReportState();
    if (!report.shownHole) return -1;
    tagHoleProcess* process = report.shownHole->process;
    for (long k = 0; process && k < n; ++k)
        process = process->next;
    if (n < 0) process = nullptr;
    return SelectHoleProcess(process, detail == 1 ? 1 : 0);
}

long guiGetHoleMarkPoints(tagGUIPackParams* pack) {
    if (!pack) return -1;
    double marks[kHoleDepthMarks] = {};
    long count = 0;
    DrawHoleProcessView(nullptr, nullptr, nullptr, marks, &count);
    PackIntSlot(*pack, 0) = static_cast<int32_t>(count);
    for (long k = 0; k < count; ++k)
        pack->dValue[k] = marks[k];
    return 0;
}

void guiSetShowHole(int16_t show) {
    GetViewLayerSwitches().holes = show;
}

long guiSetHoleState(long i, long kind, long on) {
    HoleReportState& report = GetHoleReportState();
    if (!report.list) return -1;
    tagHole* hole = nullptr;
    GetHoleListEntry(i, kind, report.reportHole, &hole);
    if (!hole) return 0;
    if (on == 1)
        hole->state |= 1;
    else
        hole->state &= ~1L;
    return 0;
}
