/*
 * Connects the holder optimisation interface to the kernel's global functions, one call each and
 * without state of its own. Three things are adapted on the way: the near point is converted
 * between two doubles and a qxpos, the check result is cast to long, and some tool-list and
 * holder-list calls get null for trailing pointers the interface leaves out. The current
 * candidate, tool and holder are remembered behind those functions, so a positioning call has to
 * come before the read or write that relies on it.
 */
#include "simstudio/tooldlg/OptHolderKernelCalls.h"

#include "cutsolid/sltypes.h"
#include "nckernel/GuiFiles.h"
#include "nckernel/GuiHolderList.h"
#include "nckernel/GuiInactive.h"
#include "nckernel/GuiModelCompare.h"
#include "nckernel/GuiPreview.h"
#include "nckernel/GuiToolList.h"

void OptHolderKernelCalls::guiInitOptHolder() {
    ::guiInitOptHolder();
}

long OptHolderKernelCalls::guiGetOhToolCnt() {
    return ::guiGetOhToolCnt();
}

long OptHolderKernelCalls::guiCheckOptHolder(long entry) {
    // The dialog tells 0 and 1 from other values: FillToolList lists an entry only on 1, while
    // candidate walks go ahead on anything but 0. The number must therefore come through, not a
    // plain yes or no.
    return static_cast<long>(::guiCheckOptHolder(entry));
}

long OptHolderKernelCalls::guiSetNextHolderCmp(long entry, long mode) {
    return ::guiSetNextHolderCmp(entry, mode);
}

long OptHolderKernelCalls::guiGetCurHolderCmpData(tagGUIPackParams* pack) {
    // Takes no entry, so it relies on the preceding guiSetNextHolderCmp having answered 0.
    return ::guiGetCurHolderCmpData(pack);
}

long OptHolderKernelCalls::guiGetSafeHolderData(long entry, tagGUIPackParams* pack) {
    return ::guiGetSafeHolderData(entry, pack);
}

// p and q are read as well as written: their incoming values seed the point, so the caller must
// initialise both, and they come back unchanged if the kernel leaves the point alone. Neither may
// be null, as both are dereferenced here.
void OptHolderKernelCalls::guiGetOptHolderNearPoint(long holder, long entry, double length, double* nearValue,
                                                    double* p, double* q) {
    // The near point comes back as a point; the previews take its first two coordinates.
    qxpos point{*p, *q, 0};
    ::guiGetOptHolderNearPoint(holder, entry, length, nearValue, &point);
    *p = point.x;
    *q = point.y;
}

void OptHolderKernelCalls::guiSetPreviewOptHolder(long column, long holder) {
    ::guiSetPreviewOptHolder(column, holder);
}

void OptHolderKernelCalls::guiSetPreviewOptUnderneck(long column, double length) {
    ::guiSetPreviewOptUnderneck(column, length);
}

void OptHolderKernelCalls::guiSetPreviewOptHolderNearPoint(long column, double p, double q) {
    ::guiSetPreviewOptHolderNearPoint(column, p, q);
}

long OptHolderKernelCalls::guiSetPreviewOptHolderSafe(long entry) {
    return ::guiSetPreviewOptHolderSafe(entry);
}

void OptHolderKernelCalls::guiSetPreviewOptHolderTool(long tool) {
    ::guiSetPreviewOptHolderTool(tool);
}

void OptHolderKernelCalls::guiSetPreviewOptHolderUsed(long holder) {
    ::guiSetPreviewOptHolderUsed(holder);
}

void OptHolderKernelCalls::guiSetPreviewOptShowUsed(long flag) {
    ::guiSetPreviewOptShowUsed(flag);
}

void OptHolderKernelCalls::guiSetPreviewOptShowNear(long flag) {
    ::guiSetPreviewOptShowNear(flag);
}

void OptHolderKernelCalls::guiSetOptHolderMarginZ(double margin) {
    ::guiSetOptHolderMarginZ(margin);
}

void OptHolderKernelCalls::guiResetOptHolder() {
    ::guiResetOptHolder();
}

long OptHolderKernelCalls::guiFileOpenHop(const wchar_t* path) {
    return ::guiFileOpenHop(path);
}

long OptHolderKernelCalls::guiGetOptHolderReportItem(tagGUIPackParams* pack) {
    return ::guiGetOptHolderReportItem(pack);
}

long OptHolderKernelCalls::guiSetOptHolderReportItem(tagGUIPackParams* pack) {
    return ::guiSetOptHolderReportItem(pack);
}

long OptHolderKernelCalls::guiSetOptHolderReportInfo(tagGUIPackParams* pack) {
    return ::guiSetOptHolderReportInfo(pack);
}

long OptHolderKernelCalls::guiSetNextToolItem(long channel, long mode, long number, const wchar_t* name) {
    // The name parameter is kept here, unlike in the offset adapter; the optimisation dialog
    // passes null and selects by number.
    return ::guiSetNextToolItem(channel, mode, number, name);
}

long OptHolderKernelCalls::guiGetCurToollistData(unsigned long flags, tagGUIPackParams* pack) {
    return ::guiGetCurToollistData(flags, pack, nullptr, nullptr, nullptr);
}

void OptHolderKernelCalls::guiInitCurToollistData() {
    ::guiInitCurToollistData();
}

long OptHolderKernelCalls::guiSetCurToollistData(unsigned long flags, tagGUIPackParams* pack) {
    return ::guiSetCurToollistData(flags, pack, nullptr, nullptr, nullptr);
}

long OptHolderKernelCalls::guiSetNextHolderItem(long channel, long mode, long id) {
    return ::guiSetNextHolderItem(channel, mode, id);
}

long OptHolderKernelCalls::guiGetCurHolderlistData(unsigned long flags, tagGUIPackParams* pack) {
    // The null takes the place of the points argument that the tool-list adapter exposes.
    return ::guiGetCurHolderlistData(flags, pack, nullptr);
}

long OptHolderKernelCalls::guiGetPathName(tagGUIPackParams* pack) {
    return ::guiGetPathName(pack);
}

long OptHolderKernelCalls::guiTermPreview(long view, long kind) {
    return ::guiTermPreview(view, kind);
}
