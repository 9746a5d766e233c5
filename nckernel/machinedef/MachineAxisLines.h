#pragma once

// Axis and channel lines of the machine definition file.

#include <string>
#include <vector>

// The first pass: collects the axes of the axis lines. 0, -200 or -1002.
long ReadMachineAxes(const std::vector<std::wstring>& lines);
// Clears what the second pass builds from axis lines (axis records, form, clamp lists).
void ResetAxisDefinitions();

// Second-pass settings of axis and axis-related command lines: 1 (a definition follows) or an error.
long ApplyAxisLineSetting(int itemCount, int row);
// MULTIAXIS (and YXPLANE) and TOOLANGLE (and ISOMETRICX) lines: 0 or -200.
long ApplyMultiAxisLine(int itemCount);
long ApplyToolAngleLine(int itemCount);

// End of the second pass: clamp checks and the default channel. 0 or -200.
long FinishAxisPass();
// After a successful read: channel heads, default axes, offsets, limit checker.
void FinishAxes();

// Records the letter of the axis being defined (letter code minus 32): 1 stored, 0 refused.
int SetAxisLetterSlot(wchar_t letter);
