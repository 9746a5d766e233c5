/*
 * Applies a local shift while the tool keeps its machine point, by converting the program position
 * to machine coordinates and back around the handler call.
 */
#include "nckernel/dialects/LocalShift.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/TransformChain.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcInterpState.h"

#include <cmath>

void SelectLocalShiftKeepingTool() {
    const double* now = ProgramPosition();
    double machine[3];
    // Must run before the handler, which changes the frame this conversion depends on.
    ProgramToMachinePosition(now[0], now[1], now[2], machine, nullptr, nullptr);
    OnCmd_SELECT_WORK52(nullptr, nullptr);
    double program[3];
    MachineToProgramPosition(machine[0], machine[1], machine[2], program, nullptr, nullptr);
    const double* shifted = ProgramPosition();
    // Within 1e-9 on all three axes the handler's position already fits, so no motion record is
    // written.
    if (std::fabs(program[0] - shifted[0]) <= 1e-9 && std::fabs(program[1] - shifted[1]) <= 1e-9 &&
        std::fabs(program[2] - shifted[2]) <= 1e-9)
        return;
    SetProgramPosition(program[0], program[1], program[2]);
    PutMotionRecord(4703, ProgramPosition(), 0, GetPathClassSettings().rapid);
}
