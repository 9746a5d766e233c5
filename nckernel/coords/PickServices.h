#pragma once

// The position from which the views take picked and measured points.

// The bound value of the position variable of an axis (0 X, 1 Y, 2 Z) as the controller reports it;
// false when no variable is bound to the axis.
using BoundPositionSource = bool (*)(int axis, double* value);
void SetBoundPositionSource(BoundPositionSource source);

// fromChannel non-zero: the channel's program position (the look-ahead position under cutter
// compensation) plus the work offset, origin shift, local offset and tool length vector, no matrices.
// Zero: the values bound to X, Y and Z (0 where none is bound, or under 1e-10). Returns out.
double* PickBasePosition(double* out, int fromChannel);
