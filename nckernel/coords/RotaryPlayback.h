#pragma once

// Replay of the moves in which rotary axes turn (records 1621, 1416, 1514): each is split into
// sub-steps, the channel's kinematics sets the rotary axes for every sub-step and one straight
// segment per sub-step goes to the cutting and drawing of the replay.

#include <cstdint>

// Sub-steps of one tool-state move at most: the motion buffer's sub-step capacity less its reserve.
inline constexpr int kMotionSubStepCapacity = 10000;

// The sub-step count of a rotary move: 1 when step exceeds the largest increment, else the whole
// number of steps in it, never more than capacity - 10; 1 in the silent scan (run mode 1205).
int RotarySubStepCount(double step, const double increments[3]);

// Record values w0..w20 of a 1621 record (end point, A/B/C increments, step, length-compensation
// mode, tool length vector, machine-coordinate flag, total work shift, first additional axis).
// from: the move's start point, advanced to each segment's end. Returns 0.
int PlayToolStateMove(const double* w, int16_t headType, int pathClass, double from[3]);
// w0..w15 of a 1416 record (end point, head-angle increments, start angles, step, mode, tool
// length vector, head control code, head mode).
int PlayIndexHeadMove(const double* w, int16_t headType, int pathClass, double from[3]);
// w0..w13 of a 1514 record (end point, table-angle increments, start angles, step, tool offset
// vector, tool axis length shift).
int PlayIndexTableMove(const double* w, int16_t headType, int pathClass, double from[3]);
