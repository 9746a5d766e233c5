#pragma once

// The kinematic routine of the index head over a C table riding on the Y slide
// (SPN_INDEX_TBL_YonC): programs move only the table's C, whose centre follows the programmed Y;
// in index-head mode request 0 sets the head's B and C index angles instead.

double* SpnIndexTblYonCRoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra);

// Its transform step: the C table turned about its centre moved by the table's Y.
void TableRotaryTransformYonC();

// The Y the table stood at in the last transform step outside polar-coordinate interpolation; during
// that interpolation the table keeps it.
double& PolarHeldY();
