#pragma once

// The lathe grooving and peck cycles: G74 pecks in Z and steps in X between grooves (end-face
// grooving, or peck drilling on the centre line), G75 pecks in X and steps in Z. They need no
// contour: the block's moves are emitted at once and the record goes to the last-cycle slot.

struct NcAddressGroup;
struct NcCommandDef;

namespace groovecycle {
inline constexpr int kP = 3, kQ = 4, kI = 7, kK = 8, kRelief = 9, kF = 10, kEndX = 17, kEndZ = 18, kReturn = 29;
} // namespace groovecycle

int OnCmd_L_CYCLE74(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_CYCLE74_16T(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_CYCLE74_SEICOS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_CYCLE75(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_CYCLE75_16T(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_CYCLE75_SEICOS(NcAddressGroup* group, NcCommandDef* def);
