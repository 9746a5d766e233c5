#include "simstudio/analysis/NcToolPathOutCalls.h"

#include "nckernel/GuiAxes.h"
#include "nckernel/GuiToolpathDxf.h"
#include "nckernel/GuiViews.h"

long NcToolPathOutCalls::guiToolpathDxfOut(const wchar_t* path, long mode, long workCoord) {
    return ::guiToolpathDxfOut(path, mode, workCoord);
}
long NcToolPathOutCalls::guiGetNextCoord(long channel, long index) {
    return ::guiGetNextCoord(channel, index);
}
std::wstring NcToolPathOutCalls::guiGetWorkCoordName(long index) {
    return ::guiGetWorkCoordName(index);
}
void NcToolPathOutCalls::guiGetPlotOutSetting(tagGUIPackParams* pack) {
    ::guiGetPlotOutSetting(pack);
}
void NcToolPathOutCalls::guiSetPlotOutSetting(tagGUIPackParams* pack) {
    ::guiSetPlotOutSetting(pack);
}
