#pragma once

// The kinematic routine of the C table on a machine whose Z axis points the other way (TABLE_C_InvZ):
// the C table's answers, with the channel's transform followed by a half turn about Y (X and Z
// reversed) and the tool orientation by a half turn about X.

double* TableCInvZRoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra);

// Its transform step: transform = Z_pi X_pi [work] T(p) tableRotation T(-p) T(headOffset) H.
void TableRotaryTransformInvZ();
