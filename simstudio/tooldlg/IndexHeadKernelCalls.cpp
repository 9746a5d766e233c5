#include "simstudio/tooldlg/IndexHeadModel.h"

#include "nckernel/GuiAxes.h"
#include "nckernel/GuiFiles.h"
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
long IndexHeadKernelCalls::guiAddToolLibList(long kind, long id, tagGUIPackParams* pack) {
    return ::guiAddToolLibList(kind, id, pack, nullptr, 0);
}
long IndexHeadKernelCalls::guiGetToolLibListEmptyID(long kind) {
    return ::guiGetToolLibListEmptyID(kind);
}
long IndexHeadKernelCalls::guiSetPreviewIdxhead(tagGUIPackParams* pack, int build) {
    return ::guiSetPreviewIdxhead(pack, build);
}
