#pragma once

// Checks of the cutting conditions of a move: cutting without coolant, with the spindle stopped or
// at feed 0. Each condition is reported once until the state that clears it changes.

#include <cstdint>

struct CuttingCheckState {
    int16_t CoolantAlarmShown = 0; // cleared by the coolant on command
    int16_t SpindleAlarmShown = 0; // cleared by a spindle start
    int16_t ZeroFeedAlarmShown = 0;
};

CuttingCheckState& GetCuttingCheckState();

// Posts the alarms of a move of kind moveKind (3 cutting) whose block starts at textPosition
// (-1: none): -6000 no coolant, -6001 spindle stopped, -6002 cutting at feed 0.
void CheckCuttingConditions(int moveKind, int64_t textPosition);
