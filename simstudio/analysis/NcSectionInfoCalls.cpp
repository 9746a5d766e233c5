#include "simstudio/analysis/NcModelCompCalls.h"

#include "nckernel/GuiInactive.h"
#include "nckernel/GuiSectionSettings.h"

void NcSectionInfoCalls::guiGetSectionInfo(tagGUIPackParams* pack) {
    ::guiGetSectionInfo(pack);
}
void NcSectionInfoCalls::guiSetSectionInfo(tagGUIPackParams* pack) {
    ::guiSetSectionInfo(pack);
}
long NcSectionInfoCalls::guiCalcSectionInfo() {
    return ::guiCalcSectionInfo();
}
void NcSectionInfoCalls::guiTermSectionInfo() {
    ::guiTermSectionInfo();
}
