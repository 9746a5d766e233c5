#pragma once

// The kinematic routine of each routine slot: called with a result point, a request code and up to
// four value pointers, it answers three doubles. The chain asks it at reset (request -1).

inline constexpr int kKinematicRoutineSlots = 48;

using KinematicRoutine = double* (*)(double* result, int request, double* v1, double* v2, double* v3,
                                     double* v4);

void SetKinematicRoutine(int slot, KinematicRoutine routine);
// The routine of a slot, or null (also for a slot outside the table).
KinematicRoutine GetKinematicRoutine(int slot);
// The current channel's routine asked with request and the values; null when it has none.
double* CallChannelKinematics(double* result, int request, double* v1 = nullptr, double* v2 = nullptr,
                              double* v3 = nullptr, double* v4 = nullptr);
