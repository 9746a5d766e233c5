#pragma once

// Kinematic routines of the machines whose spindle head stands fixed, turned 90 degrees about A so
// the tool points along -Y, over two tables: an A table or a B table carried by a C table. The
// table routine of the matching table-only type moves the tables; these add the head posture.

double* SpnA90TblAonCRoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra);
// TGR_200 and SPN_A90_TBL_BonC.
double* SpnA90TblBonCRoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra);
