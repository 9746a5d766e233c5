#pragma once

// The hole record of a tool move: the hole the tool makes along the move, with the tool it is made
// with, against which a replay checks the passes through it.

#include "nckernel/dialects/HolePasses.h"

// Fills hole from the tool as it stands: first and second are the axis points, the axis is the unit
// vector from second to first, the tool reference the tool's 3x4 placement applied to (0, 0, -1, 1).
// The tool number and two values are copied. In the editions with hole details (edition bits 0x30)
// the angles of the hole's feature direction are computed, so that is to be set before.
void BuildHoleRecord(PickedHole& hole, const double first[3], const double second[3], const HolePickTool& tool);
