#pragma once

// Helpers shared by the hole list and the recording of drilling moves.

#include "toolform/qxlholelist.h"

// Radians as ten-thousandths of a degree, rounded half away from zero, folded into [0, 360).
long HoleAngleKey(double radians);
// The direction's angle keys and its frame (world to hole coordinates, the direction onto +z).
void BuildHoleDir(tagHoleDir& dir, qxpos direction);
// The two world axes (0 x, 1 y, 2 z) that an axis group's grid lies on.
void HoleGridAxes(long group, int axes[2]);
