/*
 * Keeps one shared set of shown positions and updates them.
 */
#include "nckernel/coords/DisplayPositions.h"

#include <cmath>

DisplayPositionState& GetDisplayPositions() {
    static DisplayPositionState state;
    return state;
}

void MoveDisplayPosition(DisplayPosition& p, double value) {
    if (!std::isfinite(value)) return;
    p.previous = p.value;
    p.value = value;
    // At threshold 0 even an unchanged value is marked.
    if (GetDisplayPositions().largeStepThreshold <= std::fabs(value - p.previous)) p.largeStep = 1;
}
