#pragma once

// Interference of the moving tool with the jigs and chucks of the channel's set-up: each contact is
// reported once per item and block (messages -5006 tool, -5007 holder), never stopping the run.

#include "cutsolid/sltypes.h"

// Called after each move by the cutting dispatch (machine coordinates).
void CheckToolJigInterferenceAlongMove(const qxpos& start, const qxpos& end);
// Before each block step: every interference state and the per-block warning latches of the
// stock cut cleared; 1.
long ResetBlockMachineModelStatus();
// Collision status bits of the run: 0x10 tool touched a jig or chuck, 0x20 a holder did.
unsigned& JigCollisionStatus();
