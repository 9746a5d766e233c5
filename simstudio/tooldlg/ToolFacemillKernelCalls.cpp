/*
 * Forwards each call to nckernel's global function of the same name and returns its result
 * unchanged. The three calls that take a pack pass nullptr for an extra third parameter that the
 * interface leaves out.
 */
#include "simstudio/tooldlg/ToolFacemillKernelCalls.h"

#include "nckernel/GuiPreview.h"
#include "nckernel/GuiPreviewLine.h"
#include "nckernel/GuiToolList.h"

long ToolFacemillKernelCalls::guiGetCurToollistData(unsigned long flags, tagGUIPackParams* pack,
                                                    std::vector<double>* tip, std::vector<double>* shank) {
    return ::guiGetCurToollistData(flags, pack, nullptr, tip, shank);
}

long ToolFacemillKernelCalls::guiSetCurToollistData(unsigned long flags, tagGUIPackParams* pack,
                                                    std::vector<double>* tip, std::vector<double>* shank) {
    return ::guiSetCurToollistData(flags, pack, nullptr, tip, shank);
}

long ToolFacemillKernelCalls::guiSetPreviewToolParam(unsigned long flags, tagGUIPackParams* pack,
                                                     std::vector<double>* tip, std::vector<double>* shank) {
    return ::guiSetPreviewToolParam(flags, pack, nullptr, tip, shank);
}

long ToolFacemillKernelCalls::guiCheckFacemillParam(bool tip, long type, const std::vector<double>& values) {
    // The leading :: is essential: without it the name would find this member, whose parameters
    // match, and the call would recurse without end.
    return ::guiCheckFacemillParam(tip, type, values);
}
