/*
 * Forwards to the global kernel functions; without the leading :: each method would call itself.
 */
#include "simstudio/workui/StockDensityKernelCalls.h"

#include "nckernel/GuiAxes.h"

void StockDensityKernelCalls::guiInitDensitySlider(tagGUIPackParams* pack) {
    ::guiInitDensitySlider(pack);
}

long StockDensityKernelCalls::guiGetDensitySlider(tagGUIPackParams* pack) {
    return ::guiGetDensitySlider(pack);
}
