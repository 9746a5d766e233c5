#pragma once

// The coordinate rotation commands: plane rotation about a centre, rotation about an axis vector,
// the tilted working planes (Euler, spatial, ordered axes), nested OSP rotations and the plane
// rotation by I, J, K. Each writes a rotation record; the record replay builds the frames from it.

struct NcAddressGroup;
struct NcCommandDef;

// ROTATE_ON and ROTATE_CANCEL: 1, also when nothing is done.
int OnCmd_ROTATE_ON(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_ROTATE_CANCEL(NcAddressGroup* group, NcCommandDef* def);
// ROTIJK_ON and ROTIJK_CANCEL (record 4410): 0, or -1 while blocks are read ahead.
int OnCmd_ROTIJK_ON(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_ROTIJK_CANCEL(NcAddressGroup* group, NcCommandDef* def);

// Re-expresses the program position in the newest rotation of the channel's state (the machine stays),
// records it (4703) and keeps the block's modal motion from repeating with the taken words. 1.
int SetCoordinateRotation(int channel);
