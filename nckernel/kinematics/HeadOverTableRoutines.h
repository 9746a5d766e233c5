#pragma once

// Kinematic routines of the machines with a spindle head tilting about one axis over a rotary table
// turning the work about another: A head over a B or C table, B head over an A table.

double* SpnATblBRoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra);
double* SpnATblCRoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra);
double* SpnBTblARoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra);
// B head over a C table: with a pivot item on the MULTIAXIS line the complete routine, without one
// a reduced routine that keeps the head at the line's B offset and carries the B centre as a head
// pivot (chosen on every call).
double* SpnBTblCRoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra);
double* SpnBTblCPivotRoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra);
double* SpnBTblCNoPivotRoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra);

// The reset of the complete B head over C table routine; without findAxes the channel's axis lists
// are not searched and the axis objects the last search found stay in use.
void ResetBHeadOverCTable(bool findAxes);
// The direction that request 46 of a head over a table (0 A, 1 B, 2 C) solves: the inputs (null read
// as 0, made unit under the vector option) turned by the table's rotary offsets.
void TableOffsetDirection(int table, const double* in1, const double* in2, const double* in3, double w[3]);

// The transform step of the reduced B head over C table: the C table step with the head pivot
// turned by the B rotation added to the head offset.
void TableRotaryTransformCHeadPivot();

// The transform steps of a single A or B table (the C step is TableRotaryTransformC).
void TableRotaryTransformA();
void TableRotaryTransformB();
