/*
 * Holds one shared kernel pointer, not owned here, which each installation replaces, even with
 * null.
 */
#include "simstudio/tooldlg/ToolFacemillCalls.h"

namespace {

ToolFacemillCalls*& Installed() {
    static ToolFacemillCalls* kernel = nullptr;
    return kernel;
}

} // namespace

void SetToolFacemillKernel(ToolFacemillCalls* kernel) {
    Installed() = kernel;
}

ToolFacemillCalls* ToolFacemillKernel() {
    return Installed();
}
