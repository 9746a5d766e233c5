// Abort flag and progress function of long file reads, set by slInitProcess.
#pragma once

#include "cutsolid/slutil.h"

namespace cutsolid {

// The caller's abort flag (stop reading when it is set and non-zero), or null.
int* ProcessAbortFlag();
// The progress function a long reader calls with (100, 100) after each line, or null.
SLprogressFunc ProcessProgressFunction();

} // namespace cutsolid
