#pragma once

// Tool length optimisation: a run marks the magazine tools it asked for and the length each needed;
// the optimiser reads the marked ones back after the run.

#include "nckernel/nckernel_export.h"

// The first tool entry of the current channel's magazine with the number: when the last run marked
// it, value := the optimisation tool allowance plus the length the run needed, and true; otherwise
// false and value unchanged.
NCKERNEL_API bool GetOptLengthOffset(long toolNumber, double* value);

// Every tool channel's marks and needed lengths go (each reset).
void ClearOptimisationMarks();
