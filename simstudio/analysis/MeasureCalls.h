// The kernel's exports that the measurement dialog calls: the program wires them to nckernel
// (NcMeasureCalls), tests record them. The defaults behave like a kernel that is not there.
#pragma once

#include "simstudio/analysis/ModelCompCalls.h"

class MeasureCalls {
public:
    virtual ~MeasureCalls() = default;
    virtual ModelCompPoint guiGetSettingOrigin() { return {}; }
    virtual long guiInitMeasureThick(tagGUIPackParams* /*pack*/) { return 0; }
    virtual long guiPickMeasureThick(tagGUIPackParams* /*pack*/) { return 0; }
    virtual long guiInitMeasureTwoElm(tagGUIPackParams* /*pack*/) { return 0; }
    virtual long guiPickMeasureTwoElm(tagGUIPackParams* /*pack*/) { return 0; }
    virtual long guiSetPickAttr(long /*attributes*/) { return 0; }
};
