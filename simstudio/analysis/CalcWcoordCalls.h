// The kernel's exports that the work-coordinate calculator calls: the program wires them to
// nckernel (NcCalcWcoordCalls), tests answer them. The defaults behave like an absent kernel.
#pragma once

#include "cutsolid/sltypes.h"

#include <string>

class CalcWcoordCalls {
public:
    virtual ~CalcWcoordCalls() = default;
    // The name of a work coordinate (the text the kernel's work-coordinate record carries).
    virtual std::wstring WorkCoordName(long /*channel*/, long /*index*/) { return {}; }
    // The next defined work coordinate after index (-1 to start); -1 at the end.
    virtual long guiGetNextCoord(long /*channel*/, long /*index*/) { return -1; }
    virtual qxpos guiGetCalcCoordPoint(qxpos origin, qxpos /*rotary*/, qxpos offset) {
        return {origin.x + offset.x, origin.y + offset.y, origin.z + offset.z};
    }
};
