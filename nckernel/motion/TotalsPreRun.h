#pragma once

// The silent totals pre-run of a reset: the whole program runs once in run state 1205 so that the
// values only a full run knows (the smallest arc radius, the tools met) are there before the run.

// Runs the program from its start under the kernel lock, handing it over between blocks; the
// machining-time totals, the run switches and the move state come back as they were. What it leaves
// is the smallest arc radius, the tools met and the progress measure (the path length).
void RunTotalsPreRun();

// Most blocks one pre-run executes: a program that loops without end stops here.
inline constexpr long kPreRunBlockLimit = 10000000;
// Most blocks in a row whose moves add no length: a loop that no longer moves ends the pre-run.
inline constexpr long kPreRunIdleBlockLimit = 100000;

// A number in a field of at most 7 characters (and the terminator): "%lf" cut to its first 7
// characters, "*******" for a magnitude above 1e31.
void FormatShortNumber(wchar_t out[8], double value);
