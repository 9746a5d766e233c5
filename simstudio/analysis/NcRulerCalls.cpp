#include "simstudio/analysis/NcRulerCalls.h"

#include "nckernel/GuiRuler.h"

long NcRulerCalls::guiInitRuler() {
    return ::guiInitRuler();
}

long NcRulerCalls::guiGetRulerInfo(tagGUIPackParams* pack) {
    return ::guiGetRulerInfo(pack);
}

long NcRulerCalls::guiSetRulerInfo(tagGUIPackParams* pack) {
    return ::guiSetRulerInfo(pack);
}

long NcRulerCalls::guiConvertPosRuler(qxpos* point) {
    return ::guiConvertPosRuler(point);
}

long NcRulerCalls::guiPickedRuler(tagGUIPackParams* pack) {
    return ::guiPickedRuler(pack);
}

long NcRulerCalls::guiStraightViewRuler(long view) {
    return ::guiStraightViewRuler(view);
}

long NcRulerCalls::guiTermRuler() {
    return ::guiTermRuler();
}
