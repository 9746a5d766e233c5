// The hole report's kernel calls wired to nckernel's exports.
#pragma once

#include "simstudio/analysis/HoleReportCalls.h"

class NcHoleReportCalls : public HoleReportCalls {
public:
    void guiSetCoord(long mode) override;
    long guiGetCoord() override;
    void guiInitHoleReport() override;
    long guiTermHoleReport() override;
    void guiSetShowHole(short show) override;
    long guiInitHoleState(long value) override;
    long guiGetHoleCount(long kind, long* count) override;
    long guiSetHoleState(long n, long kind, short flag) override;
    long guiSetCurHole(long n, long kind) override;
    long guiGetCurHoleIndex(long* index, long kind) override;
    long guiCheckHoleReport() override;
    long guiGetHoleData(long n, long kind, tagGUIPackParams* pack) override;
    long guiGetHoleProcessCount(long* count) override;
    long guiGetHoleProcessData(long n, tagGUIPackParams* pack) override;
    long guiSetCurProcess(long n, short flag) override;
    long guiGetHoleMarkPoints(tagGUIPackParams* pack) override;
    long guiGetHoleReportItem(tagGUIPackParams* pack) override;
    long guiSetHoleReportItem(tagGUIPackParams* pack) override;
    void guiHoleCycleInit() override;
    void guiHoleCyclePre() override;
    void guiHoleCycleNext() override;
    void guiHoleCycleEnd() override;
    long guiHoleIsIntermittent() override;
    void guiGetHoleDetailPos(short second, HoleReportPoint* a, HoleReportPoint* b,
                             HoleReportPoint* c) override;
    void guiGetHoleDetailOption(short second, HoleReportPoint* a, HoleReportPoint* b,
                                HoleReportPoint* c) override;
    long guiEnableHoleDetail() override;
    std::wstring guiGetWorkCoordName(long index) override;
    long guiTermPreview(long view, long kind) override;
    std::wstring GetToolTypeName(long code) override;
};
