#pragma once

// Exports the host may call whose work this kernel does not carry: holder optimisation and its
// previews, section information, IGES and thickness tools, pick diagnostics.
// Each keeps its signature, touches none of its arguments and gives a fixed answer.

#include "nckernel/GuiPackParams.h"
#include "nckernel/nckernel_export.h"
// The assembly list left this set; its exports stay reachable through this header.
#include "nckernel/GuiAssembly.h"

struct qxpos;

// Nothing happens.
NCKERNEL_API void guiBatchSetLoadIges(const wchar_t* path, long positionFlag, qxpos* position);
NCKERNEL_API void guiBatchSetSaveHOpt(const wchar_t* path);
NCKERNEL_API void guiCalcLineParam();
NCKERNEL_API void guiDisableHolderDdabuf3(long value);
NCKERNEL_API void guiEnableShowHolderDdabuf3(long value);
NCKERNEL_API void guiFilesDelete();
NCKERNEL_API void guiGetOptHolderNearPoint(long holder, long entry, double length, double* nearValue,
                                           qxpos* point);
NCKERNEL_API void guiGetPickDebug3(tagGUIPackParams* pack);
NCKERNEL_API void guiGetPickDebug5(long index, tagGUIPackParams* pack);
NCKERNEL_API void guiGetZheight(qxpos* position);
NCKERNEL_API void guiInitOptHolder();
NCKERNEL_API void guiResetOptHolder();
NCKERNEL_API void guiSetEnvValueCommon(long flags);
NCKERNEL_API void guiSetHolderCol3Classic(long value);
NCKERNEL_API void guiSetMeshHolderDdabuf3(long size);
NCKERNEL_API void guiSetOptHolderMarginZ(double margin);
NCKERNEL_API void guiSetOptionHolderDdabuf3(long option, long value);
NCKERNEL_API void guiSetPreviewOptHolder(long column, long holder);
NCKERNEL_API void guiSetPreviewOptHolderNearPoint(long column, double p, double q);
NCKERNEL_API void guiSetPreviewOptHolderTool(long tool);
NCKERNEL_API void guiSetPreviewOptHolderUsed(long holder);
NCKERNEL_API void guiSetPreviewOptShowNear(long flag);
NCKERNEL_API void guiSetPreviewOptShowUsed(long flag);
NCKERNEL_API void guiSetPreviewOptUnderneck(long column, double length);
NCKERNEL_API void guiShowHolderDdaType3(long value);
NCKERNEL_API void guiShowHolderDdabuf3(long value);
NCKERNEL_API void guiTermSectionInfo();

// 0 (false for guiCheckOptHolder).
NCKERNEL_API long guiBuildWorkModelComp(const wchar_t* sourcePath, const wchar_t* outputPath);
NCKERNEL_API long guiCalcSectionInfo();
NCKERNEL_API wchar_t guiCheckOptHolder(long entry);
NCKERNEL_API long guiDoThick(const wchar_t* path);
NCKERNEL_API long guiEnthickModel();
NCKERNEL_API long guiFileOpenHop(const wchar_t* path);
NCKERNEL_API long guiFileOpenIgs(const wchar_t* path);
NCKERNEL_API long guiGetOhToolCnt();
NCKERNEL_API long guiGetOptHolderReportItem(tagGUIPackParams* pack);
NCKERNEL_API long guiGetPickCntDebug5();
NCKERNEL_API long guiGetSafeHolderData(long entry, tagGUIPackParams* pack);
NCKERNEL_API long guiInitReport(long kind);
NCKERNEL_API long guiSetColPreviewData(long index);
NCKERNEL_API long guiSetNextHolderCmp(long entry, long mode);
NCKERNEL_API long guiSetOptHolderReportInfo(tagGUIPackParams* pack);
NCKERNEL_API long guiSetOptHolderReportItem(tagGUIPackParams* pack);
NCKERNEL_API long guiSetPreviewOptHolderSafe(long entry);
NCKERNEL_API long guiZfmatchingGo();

// 1: one channel.
NCKERNEL_API long guiGetChCount();
