// The kernel's exports that the hole report and its item selection call, as one interface: the
// program wires it to nckernel (NcHoleReportCalls), tests record the calls. The default bodies behave
// like a kernel without a hole list.
#pragma once

#include "nckernel/GuiPackParams.h"

#include <string>

struct HoleReportPoint {
    double x = 0;
    double y = 0;
    double z = 0;
};

class HoleReportCalls {
public:
    virtual ~HoleReportCalls() = default;

    virtual void guiSetCoord(long /*mode*/) {}
    virtual long guiGetCoord() { return 0; }
    virtual void guiInitHoleReport() {}
    virtual long guiTermHoleReport() { return 0; }
    virtual void guiSetShowHole(short /*show*/) {}
    virtual long guiInitHoleState(long /*value*/) { return -1; }
    virtual long guiGetHoleCount(long /*kind*/, long* /*count*/) { return -1; }
    virtual long guiSetHoleState(long /*n*/, long /*kind*/, short /*flag*/) { return -1; }
    virtual long guiSetCurHole(long /*n*/, long /*kind*/) { return -1; }
    virtual long guiGetCurHoleIndex(long* /*index*/, long /*kind*/) { return -1; }
    virtual long guiCheckHoleReport() { return 0; }
    virtual long guiGetHoleData(long /*n*/, long /*kind*/, tagGUIPackParams* /*pack*/) { return -1; }
    virtual long guiGetHoleProcessCount(long* /*count*/) { return -1; }
    virtual long guiGetHoleProcessData(long /*n*/, tagGUIPackParams* /*pack*/) { return -1; }
    virtual long guiSetCurProcess(long /*n*/, short /*flag*/) { return 0; }
    virtual long guiGetHoleMarkPoints(tagGUIPackParams* /*pack*/) { return 0; }
    virtual long guiGetHoleReportItem(tagGUIPackParams* /*pack*/) { return 0; }
    virtual long guiSetHoleReportItem(tagGUIPackParams* /*pack*/) { return 0; }
    virtual void guiHoleCycleInit() {}
    virtual void guiHoleCyclePre() {}
    virtual void guiHoleCycleNext() {}
    virtual void guiHoleCycleEnd() {}
    virtual long guiHoleIsIntermittent() { return 0; }
    virtual void guiGetHoleDetailPos(short /*second*/, HoleReportPoint* /*a*/, HoleReportPoint* /*b*/,
                                     HoleReportPoint* /*c*/) {}
    virtual void guiGetHoleDetailOption(short /*second*/, HoleReportPoint* /*a*/, HoleReportPoint* /*b*/,
                                        HoleReportPoint* /*c*/) {}
    virtual long guiEnableHoleDetail() { return 0; }
    // The name of a work-coordinate entry of channel 0.
    virtual std::wstring guiGetWorkCoordName(long /*index*/) { return {}; }
    virtual long guiTermPreview(long /*view*/, long /*kind*/) { return -1; }
    // The display name of a tool type code; empty for an unknown code.
    virtual std::wstring GetToolTypeName(long /*code*/) { return {}; }
};
