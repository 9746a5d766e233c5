#pragma once

// Returns the simulation to the state before the first block: no tool mounted, the cutting pool
// idle, the tool-path buffer and the cutting-load history empty, the machine model at its initial
// posture, every work reloaded from its work or standard-stock file and every item moved into its
// set-up. The axis jump check is off while it runs.
void ResetSimulationState();
// After a reset whose work stocks were deferred (WorkStockBuildsDeferred) and that no other reset
// follows: builds the stocks and what the reset derives from them (stock-shown flags, move
// segmentation).
void BuildDeferredWorkStocks();
// With a machine model loaded: the model at its initial posture, what hangs on its four sub
// components detached, its stroke check following the kernel's axis-limit check.
void ResetMachineModelForRun();

// Set by the per-move cutting when a move met an interference or a marking hole-check error; the
// reset clears it (the batch keeps its before and after work files only when it is set).
short& CuttingErrorFlag();
