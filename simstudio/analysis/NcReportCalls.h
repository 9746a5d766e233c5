// The report dialogs' kernel calls wired to nckernel's exports.
#pragma once

#include "simstudio/analysis/ReportCalls.h"

class NcReportCalls : public ReportCalls {
public:
    long guiInitReport(long kind) override;
    long guiGetTUDCnt() override;
    long guiGetMultipleSheetSize() override;
    long guiGetReportHeader(tagGUIPackParams* pack) override;
    long guiGetReportListCnt(tagGUIPackParams* pack) override;
    long guiGetReport(tagGUIPackParams* pack) override;
    long guiFileSaveCsvReport(long kind, long index, const wchar_t* path) override;
    long guiGetPathName(tagGUIPackParams* pack) override;
    long guiSaveOptimTolFile(long channel, const wchar_t* path) override;
    std::wstring guiGetReportDate() override;
    void guiGetReportTime(tagGUIPackParams* pack) override;
    long guiGetChCount() override;
    void guiTermReport(long kind) override;
    void guiGetReportItem(long* options, long* decimals, tagGUIPackParams* pack) override;
    long guiSetReportItem(long options, long decimals, tagGUIPackParams* pack) override;
    void guiSetCheckedSheet(const std::wstring& name) override;
    void guiSetGuiStop(short value) override;
    long guiGetTimeSetting() override;
    void guiClearReport() override;
    long guiToolReport() override;
    std::wstring TimeConvertStr(const std::wstring& format, double minutes) override;
    std::vector<std::wstring> GetPrgNameList(long channel) override;
    std::wstring GetStartPrgName(long channel) override;
    void SetStartPrgName(long channel, const std::wstring& name) override;
};
