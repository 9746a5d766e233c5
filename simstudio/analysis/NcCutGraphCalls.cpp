/*
 * Forwards the cutting graph's calls to the nckernel exports of the same names: load settings,
 * tool choice, units, totals, picking and CSV output. Arguments and results pass through unchanged
 * and nothing is remembered here, so a value set by one call can only be read back from the
 * kernel.
 */
#include "simstudio/analysis/NcCutGraphCalls.h"

#include "nckernel/GuiFiles.h"
#include "nckernel/GuiGraph.h"
#include "nckernel/GuiPreview.h"
#include "nckernel/GuiSettings.h"

long NcCutGraphCalls::guiGetLoadSetting(tagGUIPackParams* pack) { return ::guiGetLoadSetting(pack); }
// The mode travels as a single character, not as a number or a string.
long NcCutGraphCalls::guiGetToolInfoLoad(long setting, wchar_t mode, long tool, tagGUIPackParams* pack) {
    return ::guiGetToolInfoLoad(setting, mode, tool, pack);
}
void NcCutGraphCalls::guiSetToolNumGraph(long tool) { ::guiSetToolNumGraph(tool); }
// Both units come back through the caller's pointers; guiSetUnitGraph below takes the same pair as
// const pointers, not as values.
void NcCutGraphCalls::guiGetUnitGraph(long* horizontal, long* quantity) { ::guiGetUnitGraph(horizontal, quantity); }
void NcCutGraphCalls::guiSetUnitGraph(const long* horizontal, const long* quantity) {
    ::guiSetUnitGraph(horizontal, quantity);
}
long NcCutGraphCalls::guiGetTotalValueGraph(double* volume, double* minutes) {
    return ::guiGetTotalValueGraph(volume, minutes);
}
void NcCutGraphCalls::guiShowUserRectGraph(const tagGUIPackParams* pack) { ::guiShowUserRectGraph(pack); }
long NcCutGraphCalls::guiSetPickModeGraph(std::int16_t range) { return ::guiSetPickModeGraph(range); }
long NcCutGraphCalls::guiGetPickResultGraph(tagGUIPackParams* pack) { return ::guiGetPickResultGraph(pack); }
long NcCutGraphCalls::guiCheckListCntGraph() { return ::guiCheckListCntGraph(); }
long NcCutGraphCalls::guiFileSaveCsvGraph(const wchar_t* path) { return ::guiFileSaveCsvGraph(path); }
long NcCutGraphCalls::guiTermPreview(long view, long kind) { return ::guiTermPreview(view, kind); }
