#pragma once

// The tool length shift along the tool axis: the shift of the current command and the sum of the
// shifts an index head has taken into its tool axis so far.

struct ToolAxisShiftState {
    double toolAxisShift = 0.0;
    double toolAxisShiftTotal[3] = {};
};

ToolAxisShiftState& GetToolAxisShiftState();
