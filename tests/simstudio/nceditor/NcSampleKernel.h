// The kernel started once per test process with the sample milling machine, for the editor windows
// that show what the kernel holds (statistics, macro-debugger lists).
#pragma once

#include "simstudio/shell/CommandLineInfo.h"

#include "nckernel/GuiFiles.h"
#include "nckernel/GuiKernel.h"
#include "platform/FileSystem.h"

#include <string>

namespace nctest {

inline bool StartSampleKernel() {
    static int started = -1;
    if (started < 0) {
        CCLInfo commandLine(L"/");
        commandLine.ParseCommandLine({L"/vorn_%_", L"/memsize", L"64"});
        started = commandLine.InitKernelParamFields() == 0 && guiInitDll(1) == 0;
        const std::wstring mch =
            platform::WideFromNative(std::string(SIM_SAMPLES_DIR) + "/machines/vertical_mill_3axis.mch");
        if (started && guiFileOpenMch(mch.c_str()) != 0) started = 0;
    }
    return started == 1;
}

} // namespace nctest
