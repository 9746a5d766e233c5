#pragma once

// Kinematic routines of the machines whose work sits on two tables, one carried by the other, under
// a fixed tool: A on B (the lower B table carries the A table), B on A, and A on C.

double* TableAonBRoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra);
double* TableBonARoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra);
// The A table on a C table: no tool-direction angles, tilted planes or slanted axes.
double* TableAonCRoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra);
void TableRotaryTransformAonC();
