#include "nckernel/interp/InterpreterPositions.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/PositionVariables.h"

void ResetInterpreterPositions() {
    CoordinateState& s = GetCoordinateState();
    for (int i = 0; i < 3; ++i) {
        s.RotaryProgramPosition[i] = 0.0;
        s.RotaryAxisAngle[i] = 0.0;
    }
    BindPositionVariables(0);
}
