#pragma once

// The vector from the programmed point to the tool tip of a tool channel's mounted tool, holder and
// attachment, and the tool state record written after a tool change.

#include "cutsolid/sltypes.h"

struct tagAttachment;

// The kernel's tool-tip offsets: in machine directions, and taken back into the tool-setting frame.
struct ToolTipOffsets {
    double toolTip[3] = {};
    double frameToolTip[3] = {};
    double machineModel[12][3] = {}; // per tool channel: where the machine model places the tool
    // Set by every tool change (0 under the machine zero point); with the tool tip programmed, the
    // model's tool offset leaves out the channel's tool-change length vector.
    double ToolChangeLength = 0.0;
};

ToolTipOffsets& GetToolTipOffsets();

// Recomputes the offsets for the channel's current station.
void UpdateToolTipOffset(int channel);
// The tool-tip vector of the channel's current tool and attachment; (0, 0, 0) without a tool.
void GetToolTipVector(double out[3], int channel);
// The attachment geometry the tool channels read: where the tool sits on it (base point), the seat
// matrices for mill and turning tools.
qxpos AttachmentBasePoint(const tagAttachment* attachment);
tagSLm4x4s AttachmentMillSeat(const tagAttachment* attachment);
tagSLm4x4s AttachmentTurnSeat(const tagAttachment* attachment);
// The channel's current attachment with its geometry, or null.
tagAttachment* CurrentAttachment(int channel);

// The placement of attachment part `part` (0-2) of the channel's current attachment for a move,
// `record` the channel-state record whose head placement applies, `toolPoint` the tool-tip
// vector (`GetToolTipVector`) the part hangs back from;
// 0, or -1 for a part outside 0-2, a part without a shape or a station without an attachment (the
// out matrix is then left as given).
long GetAttachmentPartMatrix(tagSLm4x4s* out, int channel, int record, long part, const double toolPoint[3]);
// Appends motion record 1621: position, tool-tip offset, length compensation and shifts.
void PutToolStateRecord();
// Its 21 values: program position, the negated frame tool-tip offset, the length compensation mode and
// vector, the machine-coordinate flag, the summed work shifts, the first additional axis.
void FillToolStateRecord(double v[21]);
