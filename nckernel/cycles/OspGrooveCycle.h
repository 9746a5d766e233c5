#pragma once

// The grooving and peck cycles of the OSP lathe dialect: G73 pecks in X (grooves on a diameter,
// stepping in Z between them), G74 pecks in Z (face grooves or deep holes, stepping in X). Each
// peck feeds to a new bottom, backs off by the return amount and feeds back; after every interval
// of depth the tool returns fully to the start and comes back. Every move is emitted at once.

struct NcAddressGroup;
struct NcCommandDef;

int OnCmd_L_CYCLE73_OSP(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_CYCLE74_OSP(NcAddressGroup* group, NcCommandDef* def);
