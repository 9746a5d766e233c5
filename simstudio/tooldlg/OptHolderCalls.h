// The kernel calls of the holder optimisation dialogs: the holder-optimisation group of the gui
// exports with the tool-list, holder-list, path and preview calls they use.
#pragma once

#include "nckernel/GuiPackParams.h"

class OptHolderCalls {
public:
    virtual ~OptHolderCalls() = default;

    virtual void guiInitOptHolder() = 0;
    virtual long guiGetOhToolCnt() = 0;
    virtual long guiCheckOptHolder(long entry) = 0;
    // 0: positioned on the first (mode 1) or next (mode 2) candidate of the entry.
    virtual long guiSetNextHolderCmp(long entry, long mode) = 0;
    virtual long guiGetCurHolderCmpData(tagGUIPackParams* pack) = 0;
    virtual long guiGetSafeHolderData(long entry, tagGUIPackParams* pack) = 0;
    // The near-point value and the near point (p, q) of a holder at an under-neck length.
    virtual void guiGetOptHolderNearPoint(long holder, long entry, double length, double* nearValue, double* p,
                                          double* q) = 0;
    virtual void guiSetPreviewOptHolder(long column, long holder) = 0;
    virtual void guiSetPreviewOptUnderneck(long column, double length) = 0;
    virtual void guiSetPreviewOptHolderNearPoint(long column, double p, double q) = 0;
    virtual long guiSetPreviewOptHolderSafe(long entry) = 0;
    virtual void guiSetPreviewOptHolderTool(long tool) = 0;
    virtual void guiSetPreviewOptHolderUsed(long holder) = 0;
    virtual void guiSetPreviewOptShowUsed(long flag) = 0;
    virtual void guiSetPreviewOptShowNear(long flag) = 0;
    virtual void guiSetOptHolderMarginZ(double margin) = 0;
    virtual void guiResetOptHolder() = 0;
    virtual long guiFileOpenHop(const wchar_t* path) = 0;
    virtual long guiGetOptHolderReportItem(tagGUIPackParams* pack) = 0;
    virtual long guiSetOptHolderReportItem(tagGUIPackParams* pack) = 0;
    virtual long guiSetOptHolderReportInfo(tagGUIPackParams* pack) = 0;

    virtual long guiSetNextToolItem(long channel, long mode, long number, const wchar_t* name) = 0;
    virtual long guiGetCurToollistData(unsigned long flags, tagGUIPackParams* pack) = 0;
    virtual void guiInitCurToollistData() = 0;
    virtual long guiSetCurToollistData(unsigned long flags, tagGUIPackParams* pack) = 0;
    virtual long guiSetNextHolderItem(long channel, long mode, long id) = 0;
    virtual long guiGetCurHolderlistData(unsigned long flags, tagGUIPackParams* pack) = 0;
    virtual long guiGetPathName(tagGUIPackParams* pack) = 0;
    virtual long guiTermPreview(long view, long kind) = 0;
};
