// The real kernel for the window tests: started fresh in one edition, and stopped with every view
// slot given back and the kernel's state as a fresh process has it.
#pragma once

#include "nckernel/GuiKernel.h"
#include "nckernel/GuiViews.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/views/KernelView.h"

namespace simtest {

// 0 when the kernel took the parameters and started.
inline long StartViewKernel(int editionField) {
    ResetNcKernelState();
    ResetGuiSettings();
    tagGUIPackParams pack{};
    pack.bFlag[editionField] = 1;
    pack.bFlag[51] = 1; // one cutting worker
    if (const long refused = guiInitParamFields(pack); refused != 0) return refused;
    return guiInitDll(1);
}

inline void StopViewKernel() {
    for (long slot = 0; slot < kKernelViewSlots; ++slot)
        guiTermQxView(slot, 0);
    guiTermDll();
    ResetNcKernelState();
    if (!HasMessageList()) InitMessageList();
}

} // namespace simtest
