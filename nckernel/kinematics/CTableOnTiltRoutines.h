#pragma once

// Kinematic routines of the machines whose work sits on a C rotary table carried by a tilting A or
// B table, under a fixed tool.

double* TableConARoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra);
double* TableConBRoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra);

// The C table on a B table whose axis is the Y axis turned by -43 degrees about X (TABLE_ConB43).
double* TableConB43Routine(double* out, int request, double* in1, double* in2, double* in3, double* extra);

// The inclined table's constants, written by its reset: the unit B axis, the C axis the solution
// turns, and the lowest unit Z of a tool direction before -2095 is posted (a lean of 93 degrees).
struct InclinedTableAxes {
    double axisB[3] = {};
    double tableAxisC[3] = {};
    double tiltLimit = 0.0;
};
const InclinedTableAxes& GetInclinedTableAxes();

// The B (in [-180, 0]) and C angles in degrees that bring the tool direction onto the inclined
// tables' work; the direction is made unit in place. -1 for a null output, -2 for a zero direction
// (nothing written). A lean beyond the limit posts -2095 and is still solved (reflected back).
int SolveConB43Direction(double* outB, double* outC, double direction[3]);
// Request 46's angles (0, B, C) for the direction, the work leaned about the inclined axis; of the
// two pairs the choice of the table-on-table machines takes the nearer. A lean beyond the limit posts
// -2095 as for the tool directions.
double* SolveConB43VectorAngles(double* out, double i, double j, double k, int request);

// The transform steps: the work turned about the tilt axis first, then about the C axis.
void ComposeTableConAChain();
void ComposeTableConBChain();
