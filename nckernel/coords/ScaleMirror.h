#pragma once

// Scaling about a centre and mirror image about axis planes. The commands only write records
// (4206 scaling, 4503 one mirrored or cancelled axis); the record replay copies a record into
// RotationParameters and calls BuildScaleMatrix or BuildMirrorMatrix, so the records alone carry
// the transform, also when a motion record file is read back.

struct NcAddressGroup;
struct NcCommandDef;

// 0, or -1 (nothing done) while blocks are read ahead. A factor of zero or one that is no number
// is refused with the bad-word alarm and changes nothing.
int OnCmd_SCALE_ON(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_SCALE_CANCEL(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_MIRROR_ON(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_MIRROR_CANCEL(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_MIRROR_ONOFF(NcAddressGroup* group, NcCommandDef* def);
// MIRROR_ON with the word of an additional axis (with X, Y, Z or alone) mirrors that axis about the
// word's value and MIRROR_CANCEL with its word cancels it; the first such axis of the block counts.
// A new run starts with no axis mirrored.
void ClearAddedAxisMirrors();

// scaleMatrix := T(c) diag(P0, P1, P2) T(-c), or the identity when P0 < 0; then the program
// transform is recomputed and the channel's kinematics told.
void BuildScaleMatrix();
// The axis matrix of code |P0| (56 X, 57 Y, 58 Z): the reflection about axis = P1, or the identity
// for a negative code; mirrorMatrix := Z * Y * X.
void BuildMirrorMatrix();
