#include "simstudio/analysis/NcCalcWcoordCalls.h"

#include "nckernel/GuiAxes.h"

#include <cstring>
#include <memory>

std::wstring NcCalcWcoordCalls::WorkCoordName(long channel, long index) {
    auto pack = std::make_unique<tagGUIPackParams>();
    std::memset(pack.get(), 0, sizeof *pack);
    if (::guiGetWorkCoordData(channel, index, pack.get()) != 0) return {};
    const char16_t* name = pack->szText[0];
    std::size_t n = 0;
    while (n < 256 && name[n] != 0)
        ++n;
    return std::wstring(name, name + n);
}

long NcCalcWcoordCalls::guiGetNextCoord(long channel, long index) {
    return ::guiGetNextCoord(channel, index);
}

qxpos NcCalcWcoordCalls::guiGetCalcCoordPoint(qxpos origin, qxpos rotary, qxpos offset) {
    return ::guiGetCalcCoordPoint(origin, rotary, offset);
}
