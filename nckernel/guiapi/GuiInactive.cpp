// Fixed answers of the exports whose work this kernel does not carry.

#include "nckernel/GuiInactive.h"

void guiBatchSetLoadIges(const wchar_t*, long, qxpos*) {}

void guiBatchSetSaveHOpt(const wchar_t*) {}

void guiCalcLineParam() {}

void guiDisableHolderDdabuf3(long) {}

void guiEnableShowHolderDdabuf3(long) {}

void guiFilesDelete() {}

// Neither the double nor the qxpos behind the pointers is written, so a caller reads back whatever
// it put there before.
void guiGetOptHolderNearPoint(long, long, double, double*, qxpos*) {}

// The pack comes back exactly as passed in, and null is accepted because the pointer is never
// read.
void guiGetPickDebug3(tagGUIPackParams*) {}

void guiGetPickDebug5(long, tagGUIPackParams*) {}

void guiGetZheight(qxpos*) {}

void guiInitOptHolder() {}

void guiResetOptHolder() {}

void guiSetEnvValueCommon(long) {}

void guiSetHolderCol3Classic(long) {}

void guiSetMeshHolderDdabuf3(long) {}

void guiSetOptHolderMarginZ(double) {}

void guiSetOptionHolderDdabuf3(long, long) {}

void guiSetPreviewOptHolder(long, long) {}

void guiSetPreviewOptHolderNearPoint(long, double, double) {}

void guiSetPreviewOptHolderTool(long) {}

void guiSetPreviewOptHolderUsed(long) {}

void guiSetPreviewOptShowNear(long) {}

void guiSetPreviewOptShowUsed(long) {}

void guiSetPreviewOptUnderneck(long, double) {}

void guiShowHolderDdaType3(long) {}

void guiShowHolderDdabuf3(long) {}

void guiTermSectionInfo() {}

// 0 means only that the call returned: neither path is read, so no file is checked or opened.
long guiBuildWorkModelComp(const wchar_t*, const wchar_t*) {
    return 0;
}

long guiCalcSectionInfo() {
    return 0;
}

// Answers the null character for every argument, so a plain condition on it is false.
wchar_t guiCheckOptHolder(long) {
    return 0;
}

long guiDoThick(const wchar_t*) {
    return 0;
}

long guiEnthickModel() {
    return 0;
}

long guiFileOpenHop(const wchar_t*) {
    return 0;
}

long guiFileOpenIgs(const wchar_t*) {
    return 0;
}

long guiGetOhToolCnt() {
    return 0;
}

long guiGetOptHolderReportItem(tagGUIPackParams*) {
    return 0;
}

long guiGetPickCntDebug5() {
    return 0;
}

// Returns 0 without filling the pack, so 0 does not mean that its slots hold new data.
long guiGetSafeHolderData(long, tagGUIPackParams*) {
    return 0;
}

long guiInitReport(long) {
    return 0;
}

long guiSetColPreviewData(long) {
    return 0;
}

long guiSetNextHolderCmp(long, long) {
    return 0;
}

long guiSetOptHolderReportInfo(tagGUIPackParams*) {
    return 0;
}

long guiSetOptHolderReportItem(tagGUIPackParams*) {
    return 0;
}

long guiSetPreviewOptHolderSafe(long) {
    return 0;
}

long guiZfmatchingGo() {
    return 0;
}

// The only fixed answer here that is not 0: a loop bounded by it runs once, where 0 would skip the
// body.
long guiGetChCount() {
    return 1;
}
