// The kernel's exports that the report dialog and its selection dialogs call, as one interface: the
// program wires it to nckernel (NcReportCalls), tests record the calls. The default bodies behave
// like a kernel that is not there.
#pragma once

#include "nckernel/GuiPackParams.h"

#include <string>
#include <vector>

class ReportCalls {
public:
    virtual ~ReportCalls() = default;

    virtual long guiInitReport(long /*kind*/) { return -1; }
    virtual long guiGetTUDCnt() { return 0; }
    virtual long guiGetMultipleSheetSize() { return -1; }
    virtual long guiGetReportHeader(tagGUIPackParams* /*pack*/) { return -1; }
    virtual long guiGetReportListCnt(tagGUIPackParams* /*pack*/) { return 0; }
    virtual long guiGetReport(tagGUIPackParams* /*pack*/) { return 0; }
    virtual long guiFileSaveCsvReport(long /*kind*/, long /*index*/, const wchar_t* /*path*/) { return -1; }
    virtual long guiGetPathName(tagGUIPackParams* /*pack*/) { return -1; }
    virtual long guiSaveOptimTolFile(long /*channel*/, const wchar_t* /*path*/) { return -1; }
    virtual std::wstring guiGetReportDate() { return {}; }
    virtual void guiGetReportTime(tagGUIPackParams* /*pack*/) {}
    virtual long guiGetChCount() { return 1; }
    virtual void guiTermReport(long /*kind*/) {}

    // The selection and reset dialogs.
    virtual void guiGetReportItem(long* /*options*/, long* /*decimals*/, tagGUIPackParams* /*pack*/) {}
    virtual long guiSetReportItem(long /*options*/, long /*decimals*/, tagGUIPackParams* /*pack*/) {
        return -1;
    }
    virtual void guiSetCheckedSheet(const std::wstring& /*name*/) {}
    // Sets the kernel's stop cell.
    virtual void guiSetGuiStop(short /*value*/) {}
    virtual long guiGetTimeSetting() { return 0; }
    virtual void guiClearReport() {}
    virtual long guiToolReport() { return -1; }
    // CTimeConvert::TimeConvertStr with the kernel's time unit.
    virtual std::wstring TimeConvertStr(const std::wstring& /*format*/, double /*minutes*/) { return {}; }

    // The program store (CNcDataManager): the program names of a channel and its start program.
    virtual std::vector<std::wstring> GetPrgNameList(long /*channel*/) { return {}; }
    virtual std::wstring GetStartPrgName(long /*channel*/) { return {}; }
    virtual void SetStartPrgName(long /*channel*/, const std::wstring& /*name*/) {}
};

// A pack's text slot as a wide string (at most one slot's characters).
std::wstring ReportPackText(const tagGUIPackParams& pack, int slot);
// A pack's path slot as a wide string.
std::wstring ReportPackPath(const tagGUIPackParams& pack, int slot);
void SetReportPackPath(tagGUIPackParams& pack, int slot, const std::wstring& text);
void SetReportPackText(tagGUIPackParams& pack, int slot, const std::wstring& text);
