#pragma once

// The interpreter reset's part for the positions: the rotary program positions and the rotary-axis
// values start at 0 and the position variables read the work coordinates again.

void ResetInterpreterPositions();
