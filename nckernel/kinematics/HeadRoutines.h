#pragma once

// Kinematic routines of the machines whose spindle head tilts while the table stays fixed: one
// tilting axis (A head, B head, B head in a fixed 90-degree posture) or two, one carried by the
// other (the name says which rides on which: in A-on-B the outer B axis carries A).

double* SpnARoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra);
double* SpnBRoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra);
double* SpnB90Routine(double* out, int request, double* in1, double* in2, double* in3, double* extra);

double* SpnAonBRoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra);
double* SpnAonCRoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra);
double* SpnBonARoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra);
// GIMBLE and SPN_BonC.
double* SpnBonCRoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra);
