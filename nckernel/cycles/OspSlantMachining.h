#pragma once

// Slant machining of OSP lathes with a tilting head: the plane tilted about Y by the B angle and the
// shift of its origin. Without their option words the commands keep only the slant and shift
// matrices that the lathe cycles push their points through; with "shift" the shift becomes a
// coordinate setting, and with "multus" the mode switch re-expresses the current position in the
// channel's rotated frame and writes the frame and position records.

struct NcAddressGroup;
struct NcCommandDef;

// 0 when done, 1 when declined without effect (reading ahead; a Multus mode-off with no slant).
int OnCmd_L_SLANT_SHIFT_OSP(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_SLANT_SHIFT_CANCEL_OSP(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_SLANT_MODE_ON_OSP(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_SLANT_MODE_OFF_OSP(NcAddressGroup* group, NcCommandDef* def);
