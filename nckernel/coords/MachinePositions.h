#pragma once

// The kernel's machine position record: per axis the initial position and the values of reference
// points 1 to 4, and the return points that the batch commands and the projects set.

#include "nckernel/interp/NcChannelTable.h"

MachinePositionRecord& GetMachinePositionRecord();

// Return point n (1 to 4), X Y Z in machine coordinates: kept in the record and handed to the axes of
// channel 0, where the reference-point returns read it. False, and nothing kept, for another n.
bool SetReturnPoint(int n, const double xyz[3]);
