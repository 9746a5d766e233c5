#include "simstudio/analysis/NcRelCoordCalls.h"

#include "nckernel/GuiPick.h"

long NcRelCoordCalls::guiGetRelativePick(tagGUIPackParams* pack) {
    return ::guiGetRelativePick(pack);
}

long NcRelCoordCalls::guiSetRelativePick(const tagGUIPackParams* pack) {
    return ::guiSetRelativePick(pack);
}

long NcRelCoordCalls::guiStdPickGetPick(qxpos* point) {
    return ::guiStdPickGetPick(point);
}

qxpos NcRelCoordCalls::guiGetStdPoint() {
    return ::guiGetStdPoint();
}

qxpos NcRelCoordCalls::guiStdPickGetCur(long mode) {
    return ::guiStdPickGetCur(mode);
}
