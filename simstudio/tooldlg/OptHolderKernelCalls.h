// The holder optimisation dialogs' kernel calls wired to nckernel's exports.
#pragma once

#include "simstudio/tooldlg/OptHolderCalls.h"

// Lets OptHolderModel and OptHolderSelectModel work against the OptHolderCalls interface, so
// another implementation can replace the kernel without a change to the dialogs. Both models keep
// a reference to the instance they are given, so it must outlive them; OptHolderModel still calls
// it in its destructor.
class OptHolderKernelCalls : public OptHolderCalls {
public:
    void guiInitOptHolder() override;
    long guiGetOhToolCnt() override;
    long guiCheckOptHolder(long entry) override;
    long guiSetNextHolderCmp(long entry, long mode) override;
    long guiGetCurHolderCmpData(tagGUIPackParams* pack) override;
    long guiGetSafeHolderData(long entry, tagGUIPackParams* pack) override;
    void guiGetOptHolderNearPoint(long holder, long entry, double length, double* nearValue, double* p,
                                  double* q) override;
    void guiSetPreviewOptHolder(long column, long holder) override;
    void guiSetPreviewOptUnderneck(long column, double length) override;
    void guiSetPreviewOptHolderNearPoint(long column, double p, double q) override;
    long guiSetPreviewOptHolderSafe(long entry) override;
    void guiSetPreviewOptHolderTool(long tool) override;
    void guiSetPreviewOptHolderUsed(long holder) override;
    void guiSetPreviewOptShowUsed(long flag) override;
    void guiSetPreviewOptShowNear(long flag) override;
    // OnReport calls this just before the report runs; the margin used on screen is added by the
    // model itself.
    void guiSetOptHolderMarginZ(double margin) override;
    void guiResetOptHolder() override;
    long guiFileOpenHop(const wchar_t* path) override;
    long guiGetOptHolderReportItem(tagGUIPackParams* pack) override;
    // The report selection is sent in two packs: the selector items here, then the check marks,
    // count and holder numbers through guiSetOptHolderReportInfo.
    long guiSetOptHolderReportItem(tagGUIPackParams* pack) override;
    long guiSetOptHolderReportInfo(tagGUIPackParams* pack) override;
    long guiSetNextToolItem(long channel, long mode, long number, const wchar_t* name) override;
    long guiGetCurToollistData(unsigned long flags, tagGUIPackParams* pack) override;
    // ApplyCandidate calls this after positioning on the tool and before guiSetCurToollistData
    // writes the new values.
    void guiInitCurToollistData() override;
    long guiSetCurToollistData(unsigned long flags, tagGUIPackParams* pack) override;
    long guiSetNextHolderItem(long channel, long mode, long id) override;
    long guiGetCurHolderlistData(unsigned long flags, tagGUIPackParams* pack) override;
    long guiGetPathName(tagGUIPackParams* pack) override;
    long guiTermPreview(long view, long kind) override;
};
