#pragma once

// The choice between the two rotary-angle solutions of a two-axis machine: by the axes' strokes,
// the commanded direction rule and the distance travelled.

#include <cstdint>

// The rule of the choice: 0 nearest (default), 1 and 2 the plane command's sequence + and -, 3 and
// 4 the tool-direction requests with option "dir_plus" and "dir_minus".
int16_t& RotarySelectionMode();

// angle1, angle2: one solution in degrees (rewritten with the chosen one). code1: 33 A, 34 B, else C;
// code2: 33 or 85 A, 34 or 86 B, else C (85-87: the second axis is flipped, as on table-on-table
// machines). resultKind non-zero: the chosen moves from the axes' present values, else the chosen
// angles. offset1, offset2 are taken off the candidates. The preferred code steers rules 3 and 4.
// usePositions measures from the program positions with the channel's rotary offset difference.
// Returns angle1's result.
double SolveRotaryAngles(double& angle1, double& angle2, int code1, int code2, int resultKind, double offset1,
                         double offset2, int preferredCode, int usePositions);

// The letter code (33 A, 34 B, 35 C) of the machine's head rotary axis, the axis CR_DIRECTION names;
// 0 without one.
int HeadRotaryAxisLetter();
// The choice of the tool-direction requests 50 ("dir_plus") and 51 ("dir_minus"): the head axis
// preferred, the moves from the present program positions. Returns angle1's result.
double SolveRotaryAnglesForHead(double& angle1, double& angle2, int code1, int code2, int request);
