// The kernel's exports that carry a face mill's tip and shank value lists, as one interface: the
// program wires it to nckernel (ToolFacemillKernelCalls), tests record the calls. The default bodies
// behave like a kernel that is not there: every call fails.
#pragma once

#include <vector>

struct tagGUIPackParams;

class ToolFacemillCalls {
public:
    virtual ~ToolFacemillCalls() = default;
    virtual long guiGetCurToollistData(unsigned long /*flags*/, tagGUIPackParams* /*pack*/,
                                       std::vector<double>* /*tip*/, std::vector<double>* /*shank*/) {
        return -1;
    }
    virtual long guiSetCurToollistData(unsigned long /*flags*/, tagGUIPackParams* /*pack*/,
                                       std::vector<double>* /*tip*/, std::vector<double>* /*shank*/) {
        return -1;
    }
    virtual long guiSetPreviewToolParam(unsigned long /*flags*/, tagGUIPackParams* /*pack*/,
                                        std::vector<double>* /*tip*/, std::vector<double>* /*shank*/) {
        return -1;
    }
    // The tip's (tip true) or shank's values checked for the type: -1 when refused.
    virtual long guiCheckFacemillParam(bool /*tip*/, long /*type*/, const std::vector<double>& /*values*/) {
        return -1;
    }
};

// The exports the face-mill page and its dialogs use: the application installs them with the
// other tool dialogs' kernels; null while none is installed.
void SetToolFacemillKernel(ToolFacemillCalls* kernel);
ToolFacemillCalls* ToolFacemillKernel();
