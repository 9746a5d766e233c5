// The kernel's exports that the relative-coordinates dialog calls: the program wires them to
// nckernel (NcRelCoordCalls), tests answer them. The defaults behave like an absent kernel.
#pragma once

#include "cutsolid/sltypes.h"
#include "nckernel/GuiPackParams.h"

class RelCoordCalls {
public:
    virtual ~RelCoordCalls() = default;
    // lValue[8] on, lValue[9] reference mode, dValue[0..2] origin.
    virtual long guiGetRelativePick(tagGUIPackParams* /*pack*/) { return -1; }
    virtual long guiSetRelativePick(const tagGUIPackParams* /*pack*/) { return -1; }
    // Nonzero when there is no picked point.
    virtual long guiStdPickGetPick(qxpos* /*point*/) { return -1; }
    virtual qxpos guiGetStdPoint() { return {0, 0, 0}; }
    virtual qxpos guiStdPickGetCur(long /*mode*/) { return {0, 0, 0}; }
};
