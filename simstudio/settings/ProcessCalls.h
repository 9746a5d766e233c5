// The kernel's exports that the process settings sheet and the work-coordinate lists call, as one
// interface: the program wires it to nckernel (ProcessKernelCalls), tests record the calls. The
// default bodies behave like a kernel that is not there: setters fail, getters report nothing.
#pragma once

#include "nckernel/GuiPackParams.h"

class ProcessCalls {
public:
    virtual ~ProcessCalls() = default;

    virtual long guiGetChCount() { return 0; }
    // Axis positions: every axis of the machine definition, the kernel keeps settings for 0-14.
    virtual long guiGetAllAxisCnt() { return 0; }
    virtual long guiGetAxisPosSetting(long /*axis*/, tagGUIPackParams* /*pack*/) { return -1; }
    virtual long guiSetAxisPosSetting(long /*axis*/, tagGUIPackParams* /*pack*/) { return -1; }
    virtual long guiGetInitialToolFromM() { return 0; }
    virtual void guiSetInitialToolFromM(long /*code*/) {}
    // Centres of the rotary axes, dValue[0..8].
    virtual void guiGetAxisCenter(tagGUIPackParams* /*pack*/) {}
    virtual void guiSetAxisCenter(tagGUIPackParams* /*pack*/) {}
    // Work coordinates of a channel.
    virtual long guiGetNextCoord(long /*channel*/, long /*index*/) { return -1; }
    virtual long guiGetAxisCnt(long /*channel*/) { return 0; }
    virtual long guiGetAddrname(long /*channel*/, long /*k*/, long* /*kind*/, wchar_t* /*letter*/, long* /*type*/,
                                wchar_t* /*additional*/) {
        return -1;
    }
    virtual long guiGetWorkCoordData(long /*channel*/, long /*index*/, tagGUIPackParams* /*pack*/) { return -1; }
    virtual long guiSetWorkCoordData(long /*channel*/, long /*index*/, tagGUIPackParams* /*pack*/) { return -1; }
};

// The program's wiring to nckernel (linked from simstudio_settings_nckernel).
ProcessCalls& ProcessKernelCalls();
