#pragma once

// The vector from the programmed point to the tool tip of a tool channel's mounted tool, holder and
// attachment, and the tool state record written after a tool change.

// The kernel's tool-tip offsets: in machine directions, and taken back into the tool-setting frame.
struct ToolTipOffsets {
    double toolTip[3] = {};
    double frameToolTip[3] = {};
    double machineModel[12][3] = {}; // per tool channel: where the machine model places the tool
};

ToolTipOffsets& GetToolTipOffsets();

// Recomputes the offsets for the channel's current station.
void UpdateToolTipOffset(int channel);
// The tool-tip vector of the channel's current tool and attachment; (0, 0, 0) without a tool.
void GetToolTipVector(double out[3], int channel);
// Appends motion record 1621: position, tool-tip offset, length compensation and shifts.
void PutToolStateRecord();
