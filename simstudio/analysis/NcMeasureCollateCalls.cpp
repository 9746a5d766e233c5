#include "simstudio/analysis/NcModelCompCalls.h"

#include "nckernel/GuiInactive.h"
#include "nckernel/GuiSectionSettings.h"

std::wstring NcMeasureCollateCalls::GetPathName(long kind, long index) {
    // The same path store the thickness check uses.
    return NcThickCalls().GetPathName(kind, index);
}
void NcMeasureCollateCalls::SetPathName(long kind, long index, const std::wstring& path) {
    NcThickCalls().SetPathName(kind, index, path);
}
void NcMeasureCollateCalls::guiGetMeasureCollate(tagGUIPackParams* pack) {
    ::guiGetMeasureCollate(pack);
}
void NcMeasureCollateCalls::guiSetMeasureCollate(tagGUIPackParams* pack) {
    ::guiSetMeasureCollate(pack);
}
long NcMeasureCollateCalls::guiZfmatchingGo() {
    return ::guiZfmatchingGo();
}
