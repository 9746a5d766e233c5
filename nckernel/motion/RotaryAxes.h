#pragma once

// The rotary axes' centres (set by the host and the batch job), their senses from the channel's
// MULTIAXIS line and the matrices of a turn of the A, B or C axis about its centre.

#include "cutsolid/sltypes.h"

// Centres of the A, B and C axes, relative to the machine origin.
struct RotaryAxisCenters {
    double a[3] = {};
    double b[3] = {};
    double c[3] = {};
};

RotaryAxisCenters& GetRotaryAxisCenters();

// The sense of rotation of axis 0 A, 1 B or 2 C of a channel: the MULTIAXIS line's values 4 to 6. A
// line that gives none turns the positive way (1).
double RotaryAxisSign(int channel, int axis);

// The turn of the current channel's A, B or C axis by angle degrees (times its sense) about the
// machine origin plus the axis's centre, as a row-vector matrix (points times the matrix). On a lathe
// programmed in diameters the B and C centres' X is a diameter. With the flag, the A or B axis's own
// rotary-axis object gives the rotation (a slanted axis turns about its tilted direction).
tagSLm4x4s* RotaryAxisAMatrix(tagSLm4x4s* out, double angle, bool useAxisObject);
tagSLm4x4s* RotaryAxisBMatrix(tagSLm4x4s* out, double angle, bool useAxisObject);
tagSLm4x4s* RotaryAxisCMatrix(tagSLm4x4s* out, double angle);
