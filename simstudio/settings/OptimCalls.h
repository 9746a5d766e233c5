// The kernel's exports that the feed-optimisation sheet, its load-analysis page and the load options
// dialog call, as one interface: the program wires it to nckernel (OptimKernelCalls), tests record
// the calls. The default bodies behave like a kernel that is not there: getters report nothing.
#pragma once

#include "nckernel/GuiPackParams.h"

#include <cstdint>

class OptimCalls {
public:
    virtual ~OptimCalls() = default;

    // Groups 10 (switches and margins) to 16 (material); 0 on success.
    virtual long guiGetSimSetting(long /*group*/, tagGUIPackParams* /*pack*/) { return -1; }
    // Flag slot 1 of the pack answers 1 when the group changed.
    virtual long guiSetSimSetting(long /*group*/, tagGUIPackParams* /*pack*/, uint8_t /*force*/) { return -1; }
    // Integer slot 0 the load switches, integer slot 1 the channel count.
    virtual long guiGetLoadSetting(tagGUIPackParams* /*pack*/) { return -1; }
    virtual long guiSetLoadSetting(tagGUIPackParams* /*pack*/) { return -1; }
    // Applies the stored switches to the kernel's run state.
    virtual void guiSetOptOnOff() {}
    virtual long guiGetParamFieldU(long /*field*/) { return 0; }
    // The channel's tools one by one: mode 1 the first, 2 the next; 1 with a tool.
    virtual long guiGetToolInfoLoad(long /*channel*/, wchar_t /*mode*/, long /*tool*/, tagGUIPackParams* /*pack*/) {
        return 0;
    }
    virtual long guiSetLoadTool(long /*channel*/, long /*tool*/, wchar_t /*flag*/) { return 0; }
    // 1 when the tool may be analysed in the chosen evaluation.
    virtual long guiCheckEnableLoad(long /*channel*/, long /*tool*/, wchar_t /*perRevolution*/) { return 1; }
    virtual long guiSetNextToolItem(long /*channel*/, long /*mode*/, long /*number*/, const wchar_t* /*name*/) {
        return -1;
    }
    // 0 and isMill set for the current tool; non-zero when there is none.
    virtual long guiGetCurToolIsMill(int16_t* /*isMill*/) { return -1; }
    virtual long guiGetLoadOptSetting(tagGUIPackParams* /*pack*/) { return -1; }
    virtual long guiSetLoadOptSetting(tagGUIPackParams* /*pack*/) { return -1; }
    // Path slot 0 the path of kind integer slot 0, index integer slot 1; 0 with a path.
    virtual long guiGetPathName(tagGUIPackParams* /*pack*/) { return -1; }
};

// The program's wiring to nckernel (linked from simstudio_optim_nckernel).
OptimCalls& OptimKernelCalls();
