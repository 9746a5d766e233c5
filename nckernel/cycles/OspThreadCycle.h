#pragma once

// The compound threading cycles of the OSP lathe dialect: G71 cuts a thread along Z (straight or
// tapered, outside or inside), G72 the same thread across the face. The block's M codes choose the
// infeed pattern (M32/M34 one flank, M33 zigzag) and the depth mode (M73 constant depth with a
// halving end, M74 constant depth, M75 constant cutting area); every pass is emitted at once.

struct NcAddressGroup;
struct NcCommandDef;

int OnCmd_L_CYCLE71_OSP(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_CYCLE72_OSP(NcAddressGroup* group, NcCommandDef* def);
