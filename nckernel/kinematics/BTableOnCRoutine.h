#pragma once

// The kinematic routine of the machines whose work sits on a B table carried by a C table under a
// fixed tool (TABLE_BonC, and SPN_INDEX_TBL_INDEX whose index head is a tool attachment).

double* TableBonCRoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra);
// Its transform step.
void TableRotaryTransformBonC();
