#pragma once

// Kinematic routines of the B head over a C table variants: a head positioned only (no tool-direction
// angles), a head in a fixed 90-degree B posture, and a head whose B axis is inclined about X. The
// last two answer tool directions with their own closed-form angles.

double* SpnBM0L90TblCRoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra);
double* SpnB90TblCRoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra);
double* ExSpnBTblCRoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra);

// The B and C angles (degrees, out = (0, B, C)) that point the B90 head over the C table along the
// direction: relative 1 for the requests 43, 50 and 51 (moves), 0 for 46; request steers the choice
// between the two solutions. A zero or non-finite direction posts -2088 and answers (0, 0, 0).
double* SpnB90TblCDirectionAngles(double* out, const double direction[3], int relative, int request);
// The same for the inclined B head: relative 1 answers the moves from the present rotary positions.
// A direction the inclined head cannot reach (its Z component below sin^2 - cos^2 of the
// inclination) posts -2088 and answers (0, 0, 0).
double* ExSpnBTblCDirectionAngles(double* out, const double direction[3], int relative);
