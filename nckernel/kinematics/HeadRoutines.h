#pragma once

// Kinematic routines of the machines whose spindle head tilts while the table stays fixed about one
// axis: an A head, a B head, a B head in a fixed 90-degree posture.

double* SpnARoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra);
double* SpnBRoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra);
double* SpnB90Routine(double* out, int request, double* in1, double* in2, double* in3, double* extra);
