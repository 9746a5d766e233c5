/*
 * Forwards each call unchanged to the kernel's global function of the same name; the leading :: is
 * needed, since without it a method would call itself without end.
 */
#include "simstudio/uikit/NcColDetailCalls.h"

#include "nckernel/GuiInactive.h"
#include "nckernel/GuiPreview.h"
#include "nckernel/GuiSettings.h"

long NcColDetailCalls::guiGetColDetail(long index, tagGUIPackParams* pack) {
    return ::guiGetColDetail(index, pack);
}
long NcColDetailCalls::guiSetColPreviewData(long index) {
    return ::guiSetColPreviewData(index);
}
void NcColDetailCalls::guiClearColDetailTool() {
    ::guiClearColDetailTool();
}
long NcColDetailCalls::guiSetColDetailTool(long index) {
    return ::guiSetColDetailTool(index);
}
long NcColDetailCalls::guiTermPreview(long view, long kind) {
    return ::guiTermPreview(view, kind);
}
