#pragma once

// Kinematic routines of the machines whose work sits on a C rotary table carried by a tilting A or
// B table, under a fixed tool.

double* TableConARoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra);
double* TableConBRoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra);

// The transform steps: the work turned about the tilt axis first, then about the C axis.
void ComposeTableConAChain();
void ComposeTableConBChain();
