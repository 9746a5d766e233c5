#pragma once

// The drawn tool path rebuilt from the motion file, channel by channel.

// Replays the motion file once for every channel that can show it (the current channel always),
// each channel's mounted tool kept as it was. 0.
long RebuildToolPathDisplay();

// True while RebuildToolPathDisplay replays.
bool IsRebuildingToolPath();
