/*
 * Forwards the dialog's kernel interface to the global kernel functions of the same names. The
 * leading :: is essential, because an unqualified name would find the member itself. Where the
 * kernel function takes more arguments than the interface offers, fixed values are filled in here.
 */
#include "simstudio/tooldlg/IndexHeadModel.h"

#include "nckernel/GuiAxes.h"
#include "nckernel/GuiFiles.h"
#include "nckernel/GuiPreview.h"
#include "nckernel/GuiToolLib.h"

long IndexHeadKernelCalls::guiExistAttachlist(long channel, long id) {
    return ::guiExistAttachlist(channel, id);
}
long IndexHeadKernelCalls::guiAddAttachlist(long channel, long id) {
    return ::guiAddAttachlist(channel, id);
}
long IndexHeadKernelCalls::guiSetAttachParams(long channel, long id, tagGUIPackParams* pack) {
    return ::guiSetAttachParams(channel, id, pack);
}
// The dialog has nothing to give for the last two arguments, so they are null and 0.
long IndexHeadKernelCalls::guiAddToolLibList(long kind, long id, tagGUIPackParams* pack) {
    return ::guiAddToolLibList(kind, id, pack, nullptr, 0);
}
long IndexHeadKernelCalls::guiGetToolLibListEmptyID(long kind) {
    return ::guiGetToolLibListEmptyID(kind);
}
long IndexHeadKernelCalls::guiSetPreviewIdxhead(tagGUIPackParams* pack, int build) {
    return ::guiSetPreviewIdxhead(pack, build);
}
long IndexHeadKernelCalls::guiSetMinMaxPreview(long view, long mode, long kind, int16_t keep) {
    return ::guiSetMinMaxPreview(view, mode, kind, keep);
}
long IndexHeadKernelCalls::guiTermPreview(long view, long kind) {
    return ::guiTermPreview(view, kind);
}
// The kernel also returns a text; it lands in a local and is dropped, since the interface carries
// just the two numbers.
void IndexHeadKernelCalls::guiGetOCCSTEPParam(double& a, double& b) {
    std::wstring text;
    ::guiGetOCCSTEPParam(a, b, text);
}
void IndexHeadKernelCalls::guiSetOCCSTEPParam(double a, double b) {
    ::guiSetOCCSTEPParam(a, b, std::wstring());
}
// The fourth argument is an extra the dialog does not use.
long IndexHeadKernelCalls::guiGetToolLibList(long kind, long id, tagGUIPackParams* pack) {
    return ::guiGetToolLibList(kind, id, pack, nullptr);
}
long IndexHeadKernelCalls::guiGetAttachParams(long channel, long id, tagGUIPackParams* pack) {
    return ::guiGetAttachParams(channel, id, pack);
}
