#pragma once

// Services of other kernel subsystems that the machine-file reader, the channel table and the kernel
// start-up call. Their owners have not landed yet: each body in KernelServices.cpp does nothing and
// moves to its owner when the owner's code arrives.

// Tool magazines of the channels.
#include "nckernel/guiapi/ToolChannels.h"

// Work and jig lists 0 to 3, and the simulation-state reset.
#include "nckernel/workactions/SimulationReset.h"
#include "nckernel/workactions/WorkJigItems.h"

// Runs the handler bound to the command-table row of the keyword with no word (nothing when the row
// has no handler yet); the handler's result, or 0.
int RunRowHandlerWithoutWord(const wchar_t* keyword);

