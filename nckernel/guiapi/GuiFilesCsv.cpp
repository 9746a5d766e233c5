// The CSV outputs of the file exports: the process report, the hole-check report and the cutting-load
// graph records.

#include "nckernel/GuiFiles.h"

#include "nckernel/guiapi/GuiFilesInternal.h"
#include "nckernel/guiapi/GuiPack.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/reports/ReportCells.h"
#include "nckernel/views/HoleReport.h"
#include "nckernel/workactions/CuttingLoad.h"

namespace {

constexpr long kOriginCsvReport = 0x0900014C;
constexpr long kOriginCsvGraph = 0x0B00014C;
constexpr long kOriginBatchCsv = 108 | 1 << 24;

} // namespace

void PostFileMessage(long code, long cause, long origin, const std::wstring& path) {
    SetMessageWordText(path);
    PostNcMessage(code, cause, origin, 1);
}

long guiFileSaveCsvReport(long kind, long index, const wchar_t* path) {
    const std::wstring p = WideOrEmpty(path);
    long r = 0;
    if (kind == 0 || kind == 1)
        r = WriteChannelCsvReport(p);
    else if (kind == 2)
        r = WriteHoleCheckCsv(p.c_str(), index, GetHoleReportState().reportHole);
    if (r < 0) PostFileMessage(-1962, r, kOriginCsvReport, p);
    return r;
}

long guiBatchHoleCheckReport(const wchar_t* path) {
    const std::wstring p = WideOrEmpty(path);
    const long r = WriteHoleCheckCsv(p.c_str(), kHoleSelectAll, nullptr);
    if (r < 0) PostFileMessage(-1962, r, kOriginBatchCsv, p);
    return r;
}

long guiFileSaveCsvGraph(const wchar_t* path) {
    const long r = WriteGraphCsv(path);
    if (r < 0) PostFileMessage(-1962, r, kOriginCsvGraph, WideOrEmpty(path));
    return r;
}
