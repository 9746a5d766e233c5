#pragma once

// Kinematic routines of the turning centres whose turret indexes into a B posture over the work
// spindle acting as a C table: TURRET_TBL_C and TURRET_Bp90_TBL_C (turret at B +90) and
// TURRET_Bm90_TBL_C (turret at B -90). While the channel is in index-head mode B and C orient the
// turret; otherwise only C turns the work.

double* TurretTblCRoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra);
double* TurretBm90TblCRoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra);

// The transform step of TURRET_Bm90_TBL_C: transform = [work] T(p) tableRotation T(-p) T(headOffset)
// headBaseMatrix T(toolOffsetVector), keeping the parts left and right of the table rotation.
void ComposeTurretChain();
