// The work-coordinate calculator's calls on nckernel's exports.
#pragma once

#include "simstudio/analysis/CalcWcoordCalls.h"

// Implements the calculator's interface on the kernel exports, hiding the parameter block behind a
// plain string for coordinate names.
class NcCalcWcoordCalls : public CalcWcoordCalls {
public:
    std::wstring WorkCoordName(long channel, long index) override;
    long guiGetNextCoord(long channel, long index) override;
    qxpos guiGetCalcCoordPoint(qxpos origin, qxpos rotary, qxpos offset) override;
};
