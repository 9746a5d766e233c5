// The face-mill page's and its dialogs' kernel calls wired to nckernel's exports.
#pragma once

#include "simstudio/tooldlg/ToolFacemillCalls.h"

// Adapts the face-mill interface to nckernel, so callers can work through a ToolFacemillCalls
// pointer without the kernel's headers. It holds no state and overrides all four calls, so none of
// the base's failing defaults, which return -1, remains in effect.
class ToolFacemillKernelCalls : public ToolFacemillCalls {
public:
    long guiGetCurToollistData(unsigned long flags, tagGUIPackParams* pack, std::vector<double>* tip,
                               std::vector<double>* shank) override;
    long guiSetCurToollistData(unsigned long flags, tagGUIPackParams* pack, std::vector<double>* tip,
                               std::vector<double>* shank) override;
    long guiSetPreviewToolParam(unsigned long flags, tagGUIPackParams* pack, std::vector<double>* tip,
                                std::vector<double>* shank) override;
    long guiCheckFacemillParam(bool tip, long type, const std::vector<double>& values) override;
};
