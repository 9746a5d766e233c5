#pragma once

// The silent totals pre-run of a reset: the whole program runs once in run state 1205 so that the
// values only a full run knows (the smallest arc radius, the tools met) are there before the run.

// Runs the program from its start; the machining-time totals and the run switches come back as
// they were.
void RunTotalsPreRun();

// Most blocks one pre-run executes: a program that loops without end stops here.
inline constexpr long kPreRunBlockLimit = 10000000;
