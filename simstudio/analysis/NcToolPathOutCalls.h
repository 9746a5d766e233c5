// The tool-path DXF and plot-output dialogs' calls on nckernel's exports.
#pragma once

#include "simstudio/analysis/ToolPathOutModel.h"

class NcToolPathOutCalls : public ToolPathOutCalls {
public:
    long guiToolpathDxfOut(const wchar_t* path, long mode, long workCoord) override;
    long guiGetNextCoord(long channel, long index) override;
    std::wstring guiGetWorkCoordName(long index) override;
    void guiGetPlotOutSetting(tagGUIPackParams* pack) override;
    void guiSetPlotOutSetting(tagGUIPackParams* pack) override;
};
