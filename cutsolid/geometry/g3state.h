// Settings and inner routines of the 3-D primitives shared by their sources.
#pragma once

#include "cutsolid/sltypes.h"

// Store a direction or normal with its length fields (normalised when the unit-vector flag is on) and
// return its length. The base point of the line and the constant of the plane are left to the caller.
double G3SetLineVector(SLg3line* line, double dx, double dy, double dz);
double G3SetPlaneNormal(SLg3plane* plane, double a, double b, double c);

// The current 3-D tolerance (per thread).
double g3Tolerance();
