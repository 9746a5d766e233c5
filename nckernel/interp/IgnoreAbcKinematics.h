#pragma once

// The kinematic routine of a machine without rotary axes (type IGNORE_ABC): rotary words and tool
// directions are refused with message -2534, positions pass unchanged.

double* IgnoreAbcKinematics(double* out, int request, double* in1, double* in2, double* in3, double* extra);
