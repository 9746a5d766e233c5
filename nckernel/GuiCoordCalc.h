#pragma once

// The work-coordinate calculator's transform: a new origin from the current one, an offset and the
// rotary values the machine type turns it by.

#include "cutsolid/sltypes.h"
#include "nckernel/nckernel_export.h"

// s = origin + offset; without a kinematic routine for the current channel's machine type the
// result is s, else s turned by the inverse table rotation the routine builds for `rotary` (A, B, C).
NCKERNEL_API qxpos guiGetCalcCoordPoint(qxpos origin, qxpos rotary, qxpos offset);
