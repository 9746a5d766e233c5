#pragma once

// The drawn tool path rebuilt from the motion file, channel by channel.

#include <cstdint>

// Replays the motion file once for every channel that can show it (the current channel always),
// each channel's mounted tool kept as it was. 0.
long RebuildToolPathDisplay();

// True while RebuildToolPathDisplay replays.
bool IsRebuildingToolPath();

// Empties the drawn tool path before a replay from the motion file: the machine side of the channel,
// the interpreter's modal state and the channel transforms back to their start, the views' tool-path
// list emptied, and every tool channel's mounted station cleared with the tool components the display
// hung on the machine model. Raises the display-reset flag.
void ResetToolPathDisplay();
// Every tool channel's mounted station cleared, with the tool components hung on the machine model's
// tool stations (turret stations keep theirs).
void ClearMountedTools();
// Set by ResetToolPathDisplay; the views clear it when they have redrawn.
int16_t& ToolPathDisplayResetFlag();
