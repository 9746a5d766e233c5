#pragma once

// The positions the machine model shows for the rotary axes and the index head: each with the
// value shown before and a mark for a change too large to be drawn as one smooth step.

#include <cstdint>

struct DisplayPosition {
    double value = 0.0;
    double previous = 0.0;
    uint8_t largeStep = 0; // set by a change of at least the threshold; the display clears it
};

inline constexpr int kDisplayAxisCount = 15;

struct DisplayPositionState {
    DisplayPosition axes[kDisplayAxisCount]; // per machine axis
    DisplayPosition headB;                   // the index head's B and C angles
    DisplayPosition headC;
    DisplayPosition orientation;             // the tool direction's base plus index angle
    double largeStepThreshold = 0.0;
};

DisplayPositionState& GetDisplayPositions();

// p takes value: the value it had is kept as previous, and the large-step mark is set when the
// change is at least the threshold.
void MoveDisplayPosition(DisplayPosition& p, double value);
