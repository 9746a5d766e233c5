#include "simstudio/analysis/NcCalcWcoordCalls.h"

#include "nckernel/GuiAxes.h"
#include "nckernel/GuiCoordCalc.h"

std::wstring NcCalcWcoordCalls::WorkCoordName(long /*channel*/, long index) {
    // The table is shared by the channels.
    return ::guiGetWorkCoordName(index);
}

long NcCalcWcoordCalls::guiGetNextCoord(long channel, long index) {
    return ::guiGetNextCoord(channel, index);
}

qxpos NcCalcWcoordCalls::guiGetCalcCoordPoint(qxpos origin, qxpos rotary, qxpos offset) {
    return ::guiGetCalcCoordPoint(origin, rotary, offset);
}
