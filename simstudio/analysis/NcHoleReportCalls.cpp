#include "simstudio/analysis/NcHoleReportCalls.h"

#include "cutsolid/sltypes.h"
#include "nckernel/GuiAxes.h"
#include "nckernel/GuiHoles.h"
#include "nckernel/GuiPreview.h"
#include "nckernel/views/HoleReport.h"
#include "platform/Utf8.h"
#include "simstudio/tooldlg/ToolKindTables.h"
#include "simstudiores/StringTable.h"

namespace {

void Copy(const qxpos& from, HoleReportPoint* to) {
    if (to) *to = {from.x, from.y, from.z};
}

} // namespace

void NcHoleReportCalls::guiSetCoord(long mode) {
    ::guiSetCoord(mode);
}
long NcHoleReportCalls::guiGetCoord() {
    return ::guiGetCoord();
}
void NcHoleReportCalls::guiInitHoleReport() {
    ::guiInitHoleReport();
}
long NcHoleReportCalls::guiTermHoleReport() {
    return ::guiTermHoleReport();
}
void NcHoleReportCalls::guiSetShowHole(short show) {
    ::guiSetShowHole(show);
}
long NcHoleReportCalls::guiInitHoleState(long value) {
    return ::guiInitHoleState(value);
}
long NcHoleReportCalls::guiGetHoleCount(long kind, long* count) {
    return ::guiGetHoleCount(kind, count);
}
long NcHoleReportCalls::guiSetHoleState(long n, long kind, short flag) {
    return ::guiSetHoleState(n, kind, flag);
}
long NcHoleReportCalls::guiSetCurHole(long n, long kind) {
    return ::guiSetCurHole(n, kind);
}
long NcHoleReportCalls::guiGetCurHoleIndex(long* index, long kind) {
    return ::guiGetCurHoleIndex(index, kind);
}
long NcHoleReportCalls::guiCheckHoleReport() {
    return ::guiCheckHoleReport();
}
long NcHoleReportCalls::guiGetHoleData(long n, long kind, tagGUIPackParams* pack) {
    return ::guiGetHoleData(n, kind, pack);
}
long NcHoleReportCalls::guiGetHoleProcessCount(long* count) {
    return ::guiGetHoleProcessCount(count);
}
long NcHoleReportCalls::guiGetHoleProcessData(long n, tagGUIPackParams* pack) {
    return ::guiGetHoleProcessData(n, pack);
}
long NcHoleReportCalls::guiSetCurProcess(long n, short flag) {
    return ::guiSetCurProcess(n, flag);
}
long NcHoleReportCalls::guiGetHoleMarkPoints(tagGUIPackParams* pack) {
    return ::guiGetHoleMarkPoints(pack);
}
long NcHoleReportCalls::guiGetHoleReportItem(tagGUIPackParams* pack) {
    return ::guiGetHoleReportItem(pack);
}
long NcHoleReportCalls::guiSetHoleReportItem(tagGUIPackParams* pack) {
    return ::guiSetHoleReportItem(pack);
}
void NcHoleReportCalls::guiHoleCycleInit() {
    ::guiHoleCycleInit();
}
void NcHoleReportCalls::guiHoleCyclePre() {
    ::guiHoleCyclePre();
}
void NcHoleReportCalls::guiHoleCycleNext() {
    ::guiHoleCycleNext();
}
void NcHoleReportCalls::guiHoleCycleEnd() {
    ::guiHoleCycleEnd();
}
long NcHoleReportCalls::guiHoleIsIntermittent() {
    return ::guiHoleIsIntermittent();
}
void NcHoleReportCalls::guiGetHoleDetailPos(short second, HoleReportPoint* a, HoleReportPoint* b,
                                            HoleReportPoint* c) {
    qxpos p[3] = {};
    ::guiGetHoleDetailPos(second, &p[0], &p[1], &p[2]);
    Copy(p[0], a);
    Copy(p[1], b);
    Copy(p[2], c);
}
void NcHoleReportCalls::guiGetHoleDetailOption(short second, HoleReportPoint* a, HoleReportPoint* b,
                                               HoleReportPoint* c) {
    qxpos p[3] = {};
    ::guiGetHoleDetailOption(second, &p[0], &p[1], &p[2]);
    Copy(p[0], a);
    Copy(p[1], b);
    Copy(p[2], c);
}
long NcHoleReportCalls::guiEnableHoleDetail() {
    return ::guiEnableHoleDetail();
}
std::wstring NcHoleReportCalls::guiGetWorkCoordName(long index) {
    return ::guiGetWorkCoordName(index);
}
long NcHoleReportCalls::guiTermPreview(long view, long kind) {
    return ::guiTermPreview(view, kind);
}
std::wstring NcHoleReportCalls::GetToolTypeName(long code) {
    // The two tool-type tables: milling tools, then turning tools.
    const auto kind = static_cast<std::uint32_t>(code);
    std::uint32_t id = 0;
    if (const MillKindInfo* mill = FindMillKind(kind))
        id = mill->nameString;
    else if (const BiteKindInfo* bite = FindBiteKind(kind))
        id = bite->nameString;
    return id ? platform::WideFromUtf8(simstudiores::LoadString(id)) : std::wstring();
}
