/*
 * Forwards the distribution commands to nckernel. The F and L functions form two parallel sets,
 * each with get, set, colours and check, and a third group handles the line colour mode and its
 * update.
 */
#include "simstudio/analysis/NcDistributionCalls.h"

#include "nckernel/GuiKernel.h"

void NcDistributionCalls::guiGetDistributionF(tagGUIPackParams* pack) { ::guiGetDistributionF(pack); }
void NcDistributionCalls::guiSetDistributionF(tagGUIPackParams* pack) { ::guiSetDistributionF(pack); }
// No length goes with the pointer, so the caller's array must hold as many colours as the kernel
// writes.
void NcDistributionCalls::guiGetDistributionColorF(std::uint32_t* colours) { ::guiGetDistributionColorF(colours); }
long NcDistributionCalls::guiCheckDistributionF() { return ::guiCheckDistributionF(); }
void NcDistributionCalls::guiGetDistributionL(tagGUIPackParams* pack) { ::guiGetDistributionL(pack); }
void NcDistributionCalls::guiSetDistributionL(tagGUIPackParams* pack) { ::guiSetDistributionL(pack); }
void NcDistributionCalls::guiGetDistributionColorL(std::uint32_t* colours) { ::guiGetDistributionColorL(colours); }
long NcDistributionCalls::guiCheckDistributionL() { return ::guiCheckDistributionL(); }
long NcDistributionCalls::guiGetLineColorMode() { return ::guiGetLineColorMode(); }
void NcDistributionCalls::guiSetLineColorMode(long bits) { ::guiSetLineColorMode(bits); }
void NcDistributionCalls::guiUpdateLineColor() { ::guiUpdateLineColor(); }
