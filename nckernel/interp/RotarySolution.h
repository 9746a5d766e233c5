#pragma once

#include <cstdint>

// The travel of one rotary axis to a programmed word, as every kinematic routine answers it for
// request 30, by the axis's positioning mode.

// Positioning modes of a rotary axis: the digit of the channel's mode parameter (the seventh value
// of its MULTIAXIS line), hundreds for A, tens for B, units for C.
enum RotaryPositioningMode : int {
    kRotaryShortestWay = 0,   // absolute targets the short way (travel in (-180, 180])
    kRotarySignedTarget = 1,  // the sign of the word gives the direction, its size the target
    kRotaryDirected = 2,      // the axis's direction command gives the direction
    kRotaryLinear = 3,        // no roll-over: the axis behaves as a linear axis
    kRotaryShortestAlways = 4 // the short way also for incremental words
};

// Machine switch LC5_ROTSHORT: all axes take the short way while the length compensation follows
// the tool orientation (states 1517, 1518, 1519, 1521, 1522).
inline constexpr int kRotaryShortWaySwitch = 47;
// Machine switch slots of ROTSYSVAL_A, ROTSYSVAL_B, ROTSYSVAL_C.
inline constexpr int kRotarySystemValueSlot = 20;

// The kernel's rotary-override flag: while it is up, ROTSYSVAL_A/B/C give the modes in place of the
// channel's digits.
int16_t& RotaryOverrideFlag();

// The mode of axis 0-2 (A, B, C) on the current channel.
int RotaryPositioningModeOf(int axis);

// The travel of the axis (internal code U+0021, U+0022, U+0023 for A, B, C; any other code answers 0
// and changes nothing) to the commanded value in value[0], which is rewritten to the resulting
// angle: into [0, 360) except in the linear mode. The target adds the axis's zero-point offsets to
// an absolute word; an incremental word (the kernel's incremental mode, the word being the absolute
// program target its caller made of it) moves by the increment. The axis's position
// (CoordinateState::RotaryAxisAngle) becomes the angle. The travel is negated when the channel's
// MULTIAXIS line turns the axis the other way. A null record or a non-finite value answers 0.
double RolloverRotaryAngle(int axisCode, double* value);

// Letter code 33 (A), 34 (B) or 35 (C) and the programmed word (null: absent, travel 0): the
// roll-over of that axis.
double SelectRotarySolution(int letterCode, double* word);
