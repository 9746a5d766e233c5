#pragma once

// The staging of macro call arguments: the address words of a calling block become the local
// variables of the called macro (A to #1, B to #2, ... and ten I, J, K groups), handed to the
// controller's variable store.

#include "nckernel/interp/MacroArguments.h"

// Clears the argument array, assigns the block's words by the map and stores the set entries.
// The first word of a letter after the stored one is taken.
void AssignCallArguments(const MacroArgumentEntry map[26]);
// The later-word variant: with a modal macro call active a word at the stored position is taken
// too, and of several G words the last one wins.
void AssignCallArgumentsAlt(const MacroArgumentEntry map[26], int activeModalCalls);
// Named letter variables of a call by code (event 6062); stores all 257 entries.
void SetPresetVariables(const MacroArgumentEntry map[26], int event);
// The pattern variables #31 to #56 of the Tosnuc dialect.
void ResetTosnucPattern();
// Re-applies the saved local variables of the current call level.
void ReapplyLocalVariables();
// Stores the set entries of the argument array as they stand (a repeated call enters its macro with
// the arguments restored there).
void StoreCallArguments();
// Clears the argument array: a macro-style call without arguments keeps an empty copy, so that its
// repetitions do not take up an earlier call's arguments.
void ClearCallArguments();
