#include "simstudio/analysis/NcReportCalls.h"

#include "nckernel/GuiFiles.h"
#include "nckernel/GuiInactive.h"
#include "nckernel/GuiKernel.h"
#include "nckernel/GuiReports.h"
#include "nckernel/NcDataManager.h"
#include "nckernel/guiapi/ToolChannelParams.h"
#include "nckernel/reports/ReportTime.h"

long NcReportCalls::guiInitReport(long kind) {
    return ::guiInitReport(kind);
}
long NcReportCalls::guiGetTUDCnt() {
    return ::guiGetTUDCnt();
}
long NcReportCalls::guiGetMultipleSheetSize() {
    return ::guiGetMultipleSheetSize();
}
long NcReportCalls::guiGetReportHeader(tagGUIPackParams* pack) {
    return ::guiGetReportHeader(pack);
}
long NcReportCalls::guiGetReportListCnt(tagGUIPackParams* pack) {
    return ::guiGetReportListCnt(pack);
}
long NcReportCalls::guiGetReport(tagGUIPackParams* pack) {
    return ::guiGetReport(pack);
}
long NcReportCalls::guiFileSaveCsvReport(long kind, long index, const wchar_t* path) {
    return ::guiFileSaveCsvReport(kind, index, path);
}
long NcReportCalls::guiGetPathName(tagGUIPackParams* pack) {
    return ::guiGetPathName(pack);
}
long NcReportCalls::guiSaveOptimTolFile(long channel, const wchar_t* path) {
    return ::guiSaveOptimTolFile(channel, path);
}
std::wstring NcReportCalls::guiGetReportDate() {
    const wchar_t* date = ::guiGetReportDate();
    return date ? std::wstring(date) : std::wstring();
}
void NcReportCalls::guiGetReportTime(tagGUIPackParams* pack) {
    ::guiGetReportTime(pack);
}
long NcReportCalls::guiGetChCount() {
    return ::guiGetChCount();
}
void NcReportCalls::guiTermReport(long kind) {
    ::guiTermReport(kind);
}
void NcReportCalls::guiGetReportItem(long* options, long* decimals, tagGUIPackParams* pack) {
    ::guiGetReportItem(options, decimals, pack);
}
long NcReportCalls::guiSetReportItem(long options, long decimals, tagGUIPackParams* pack) {
    return ::guiSetReportItem(options, decimals, pack);
}
void NcReportCalls::guiSetCheckedSheet(const std::wstring& name) {
    ::guiSetCheckedSheet(name);
}
void NcReportCalls::guiSetGuiStop(short value) {
    if (std::atomic<int16_t>* stop = ::guiGetGuiStop()) stop->store(value);
}
long NcReportCalls::guiGetTimeSetting() {
    qxTimeDispSettingParam param;
    ::guiGetTimeSetting(param);
    return param.mode;
}
void NcReportCalls::guiClearReport() {
    ::guiClearReport();
}
long NcReportCalls::guiToolReport() {
    return ::guiToolReport();
}
std::wstring NcReportCalls::TimeConvertStr(const std::wstring& format, double minutes) {
    CTimeConvert convert;
    std::wstring out;
    convert.TimeConvertStr(out, format, minutes);
    return out;
}
std::vector<std::wstring> NcReportCalls::GetPrgNameList(long channel) {
    std::vector<std::wstring> names;
    CNcDataManager::GetInstance().GetPrgNameList(channel, -2, names, 0);
    return names;
}
std::wstring NcReportCalls::GetStartPrgName(long channel) {
    std::wstring name;
    CNcDataManager::GetInstance().GetStartPrgName(channel, name);
    return name;
}
void NcReportCalls::SetStartPrgName(long channel, const std::wstring& name) {
    CNcDataManager::GetInstance().SetStartPrgName(channel, name);
}
