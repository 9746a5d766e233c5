#pragma once

// Kinematic routines of the machines whose work sits on two tilting tables, one carried by the
// other, under a fixed tool: A on B (the lower B table carries the A table) and B on A.

double* TableAonBRoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra);
double* TableBonARoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra);
