#pragma once

// Returns to and from the reference points and to the machine's home positions: rapid moves
// written as motion records, cancelling the length offsets of the returning axes on the way.

#include <cstdint>

struct NcAddressGroup;
struct NcCommandDef;

// The running return: X, Y, Z of the target in machine coordinates, then W, U, V.
struct ReferenceReturnState {
    double ReferenceTarget[6] = {};
    int16_t ReferenceReturnActive = 0;
};

ReferenceReturnState& GetReferenceReturnState();

int OnCmd_RETURN_TO_REFERNCE(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_RETURN_TO_REFERNCE2(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_RETURN_FROM_REFERNCE(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_RETURN_TO_HP(NcAddressGroup* group, NcCommandDef* def);

// Moves through the intermediate point of the block's words to ReferenceTarget; 0.
int ReturnToReference(NcAddressGroup* group, NcCommandDef* def);

// X, Y, Z of reference point n (1 to 4) of the current channel in machine coordinates: point 1 is the
// machine file's reference point; points 2 to 4 are the values of the channel's axes that the return
// points 2 to 4 gave the kernel's machine position record (zero while none was set).
void ChannelReferencePoint(int n, double out[3]);
