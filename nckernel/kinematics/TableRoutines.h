#pragma once

// Kinematic routines of the machines whose rotary axes turn the work: an A, B or C table (also the
// index-head variants of the same tables), and three tables about one pivot (the default kinematics).

double* TableARoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra);
double* TableBRoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra);
double* TableCRoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra);
// TABLE_ABC, SPN_UINDEX, SPN_UINDEX_BonC and the machines without a MULTIAXIS line.
double* TableAbcRoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra);
