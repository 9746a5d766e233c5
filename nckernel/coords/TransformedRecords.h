#pragma once

// Motion records of the move handlers pass through the coordinate conversion in force before they
// reach the motion buffer; the initial position records of a reset and the JUST_MOVE command are the
// two plain producers of this layer.

struct NcAddressGroup;
struct NcCommandDef;

// Routes the record by the conversion mode: unchanged (none, plane exchanges), through the polar
// converter, or through the cylindrical one. Nothing is written in run mode 1203.
void PutMotionRecordTransformed(int code, const double* values, short headType, int pathClass);

// Every axis group's start position at a reset: three straight-move records and the positions of
// an executed block. Stops at the first group whose axes conflict with the machine's. With the
// switch that takes the start from the machine model (guiSetInitialToolFromM) the axes' initial
// positions are shifted by MachineOriginShift less WorkOffset. The interpreter and the replay are
// left at the start of the group current on entry; every other group's start is kept for it.
void PutInitialPositionRecords();

// Where the groups start: the initial positions of their axes (position set 1 of the machine
// position record), or the machine model's initial posture once its source is installed (then
// shifted by MachineOriginShift less WorkOffset); null restores the axes' initial positions. The source answers false when the group has no position (the origin is used).
using InitialPositionSource = bool (*)(int channel, double out[3]);
void SetInitialPositionSource(InitialPositionSource source);

// JUST_MOVE: a rapid straight move to the block's X, Y, Z; -1 when there is nothing to do.
int OnCmd_JUST_MOVE(NcAddressGroup* group, NcCommandDef* def);
