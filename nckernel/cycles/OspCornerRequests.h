#pragma once

// The OSP lathe's corner requests: the L word of the block's turning move is a chamfer
// (L_CHAMFER_OSP) or a corner radius (L_FILLET_OSP).

struct NcAddressGroup;
struct NcCommandDef;

int OnCmd_L_CHAMFER_OSP(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_FILLET_OSP(NcAddressGroup* group, NcCommandDef* def);
