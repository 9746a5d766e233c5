#pragma once

// The report API: which report columns show and in what order, the report options and decimals,
// the machining times, the rows and headers of the report sheet, the process sheets and the CSV file.

#include "nckernel/GuiPackParams.h"
#include "nckernel/nckernel_export.h"

#include <string>

// 1 selects the multiple-process sheet (33 columns); any other value the single-process one.
NCKERNEL_API void guisetPrsheetCustom(long mode);
NCKERNEL_API void guiGetReportItem(long* options, long* decimals, tagGUIPackParams* pack);
NCKERNEL_API long guiSetReportItem(long options, long decimals, tagGUIPackParams* pack);
// text: the report-sheet mask, a space, the CSV mask (room for 2 N + 2 characters).
NCKERNEL_API void guiGetReportItemSetting(wchar_t* text, long* options);
NCKERNEL_API void guiSetReportItemSetting(const wchar_t* sheetMask, const wchar_t* csvMask, long options);
NCKERNEL_API void guiSetOutputItem(const wchar_t* mask);
NCKERNEL_API void guiGetReportEnv(tagGUIPackParams* pack);
NCKERNEL_API void guiSetReportEnv(tagGUIPackParams* pack);
// Today's date; the text stays valid on the calling thread until its next call.
NCKERNEL_API const wchar_t* guiGetReportDate();
NCKERNEL_API void guiGetReportTime(tagGUIPackParams* pack);
// Forgets the report data of the runs so far (tool statistics, machining times, totals).
NCKERNEL_API void guiClearReport();
NCKERNEL_API long guiToolReport();
NCKERNEL_API long guiOutputCSVReport(const wchar_t* path);
NCKERNEL_API void guiTermReport(long kind);
NCKERNEL_API void guiCreateMultiplePrcSheet();
NCKERNEL_API long guiGetMultipleSheetSize();
NCKERNEL_API void guiSetCheckedSheet(std::wstring name);
NCKERNEL_API long guiGetReportHeader(tagGUIPackParams* pack);
NCKERNEL_API long guiGetReport(tagGUIPackParams* pack);
NCKERNEL_API long guiGetReportListCnt(tagGUIPackParams* pack);
