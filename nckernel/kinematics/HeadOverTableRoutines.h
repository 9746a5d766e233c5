#pragma once

// Kinematic routines of the machines with a spindle head tilting about one axis over a rotary table
// turning the work about another: A head over a B or C table, B head over an A table.

double* SpnATblBRoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra);
double* SpnATblCRoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra);
double* SpnBTblARoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra);

// The transform steps of a single A or B table (the C step is TableRotaryTransformC).
void TableRotaryTransformA();
void TableRotaryTransformB();
