#pragma once

// Tool life: the cutting length each tool runs, the warning when it passes the tool's life length,
// and the reset of the per-tool usage and the run totals before a run.

#include <cstdint>

struct tagToolMagazine;

struct ToolLifeState {
    int16_t ToolLifeCheck = 0; // the simulation setting that switches the check on
    int16_t warningGiven = 0;  // -5045 was posted since the last re-arming
};

ToolLifeState& GetToolLifeState();

// Adds a cutting move's length to the used length of the current channel's tool; the first time
// the used length passes a non-zero life length, -5045 is posted on the block.
void AddToolLifeLength(double length);
// The next overrun is reported again (tool change, stop, report clear).
void RearmToolLifeWarning();

// Clears the usage of every tool of the magazine (used flag, used length) and the run totals, and
// re-arms the warning.
void ResetToolLifeCounters(tagToolMagazine* magazine);
// The same for the tool channels in use: from channel 0 up to the first without a magazine.
void ResetToolLifeCountersOfToolChannels();
