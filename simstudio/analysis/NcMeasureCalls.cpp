#include "simstudio/analysis/NcModelCompCalls.h"

#include "cutsolid/sltypes.h"
#include "nckernel/GuiMeasure.h"
#include "nckernel/GuiPick.h"
#include "nckernel/GuiSettings.h"

ModelCompPoint NcMeasureCalls::guiGetSettingOrigin() {
    const qxpos o = ::guiGetSettingOrigin();
    return {o.x, o.y, o.z};
}
long NcMeasureCalls::guiInitMeasureThick(tagGUIPackParams* pack) {
    return ::guiInitMeasureThick(pack);
}
long NcMeasureCalls::guiPickMeasureThick(tagGUIPackParams* pack) {
    return ::guiPickMeasureThick(pack);
}
long NcMeasureCalls::guiInitMeasureTwoElm(tagGUIPackParams* pack) {
    return ::guiInitMeasureTwoElm(pack);
}
long NcMeasureCalls::guiPickMeasureTwoElm(tagGUIPackParams* pack) {
    return ::guiPickMeasureTwoElm(pack);
}
long NcMeasureCalls::guiSetPickAttr(long attributes) {
    return ::guiSetPickAttr(attributes);
}
