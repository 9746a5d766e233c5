/*
 * Answers the work-coordinate calculator from the kernel; two calls are plain forwards, while the
 * name is unpacked from a parameter block into a wstring.
 */
#include "simstudio/analysis/NcCalcWcoordCalls.h"

#include "nckernel/GuiAxes.h"
#include "platform/Utf16.h"

#include <cstring>
#include <memory>

std::wstring NcCalcWcoordCalls::WorkCoordName(long channel, long index) {
    auto pack = std::make_unique<tagGUIPackParams>();
    std::memset(pack.get(), 0, sizeof *pack);
    // Any nonzero result gives an empty name, which looks the same as a coordinate without one.
    if (::guiGetWorkCoordData(channel, index, pack.get()) != 0) return {};
    return platform::GetUtf16(pack->szText[0]);
}

long NcCalcWcoordCalls::guiGetNextCoord(long channel, long index) {
    return ::guiGetNextCoord(channel, index);
}

qxpos NcCalcWcoordCalls::guiGetCalcCoordPoint(qxpos origin, qxpos rotary, qxpos offset) {
    return ::guiGetCalcCoordPoint(origin, rotary, offset);
}
