#pragma once

// The axis table's lookups shared by the axis and work-coordinate exports.

// Axes of the machine (0-15).
int AxisTableCount();
// The channel whose axis lists name the axis (0-based), or -1.
int AxisTableChannel(int axis);
// The machine index of the channel's k-th axis (machine order), or -1.
int ChannelAxisTableIndex(long channel, long k);
