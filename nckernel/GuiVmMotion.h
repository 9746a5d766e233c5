#pragma once

// The kernel's machine model from the host: axis values set by hand, the replay of the motions the
// simulation recorded on the model, and the machine definition handed to an older-format model load.

#include "nckernel/nckernel_export.h"

#include <vector>

// Sets the model's 15 axis values (and the 16 spec-axis values when given) after remembering the
// start posture, moves the model there and reports axes past their strokes; with check 1 the
// model's collisions at the new posture are reported too. 0; -1 without a model or axis values.
NCKERNEL_API long guiSetVmAxisVal(const double* axes, const double* specAxes, long check);
// As guiSetVmAxisVal, but the new posture is checked for collisions before the model moves there:
// the model's result of the move; -1 without a model or axis values; -200, nothing moved or marked,
// when a value is no finite number (the check then reports a move it could not check).
NCKERNEL_API long guiVmManualMove(const double* axes, const double* specAxes);
// One jog step of axis 0-14: direction 1 adds the axis's step (the rotary jog step for a rotary
// axis, else the linear one), -1 subtracts it, any other direction sets the axis to 0; then as
// guiVmManualMove with every other axis where it is. 0 and nothing moved for an axis slot without
// an axis; -1 without a model or for another axis number; the model's code when it cannot say how
// the axis moves.
NCKERNEL_API long guiVmJogMove(long axis, long direction);
// Builds the replay of the recorded motions: the number of its postures; 0 without a model.
NCKERNEL_API long guiStartVmMotionReplay();
// Appends the replay's index (its start and each motion's last posture) to the list: its size.
NCKERNEL_API long guiGetVmMotionIndex(std::vector<long>& index);
// The model to replay posture n (checked for collisions): 0, also when n is past the replay; -1
// without a model.
NCKERNEL_API long guiSetVmMotionReplayPos(long n);

// Before an older-format model is loaded: the machine definition's axes, machine type and rotary
// axes handed to the model library. 0, or -1 without a machine definition.
NCKERNEL_API long guiInitCompatiVmLoad();

// Whether the axes were moved by hand since the model's posture was last taken back: 1 or 0; -1
// without a model.
NCKERNEL_API long guiVmIsManualMoved();
// After a move by hand: the posture from before that move back on the model (the mark cleared). The
// model is moved to its values in every case, without a collision check: the move's result, -1
// without a model.
NCKERNEL_API long guiLoadVmAxisVal();
// Sets or clears the moved-by-hand mark; nothing without a model.
NCKERNEL_API void guiVmSetManualMoved(long flag);
