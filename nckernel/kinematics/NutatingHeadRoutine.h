#pragma once

// The kinematic routine of the nutating head (INGERSOLL): a B axis inclined at a fixed 50 degrees to
// Z, so a half turn of B tilts the tool by 100 degrees, and C turning the head about Z. The
// programmed B and C become a tilt about Y followed by a turn about Z.

double* IngersollRoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra);

// Its transform step: transform = rotationC rotationB T(offset).
void ComposeNutatingHeadChain(const double offset[3]);
