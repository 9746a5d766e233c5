#pragma once

// Commands that switch cutter radius compensation on, change its side and switch it off.

struct NcAddressGroup;
struct NcCommandDef;

int OnCmd_RADIUS_COMP_LEFT(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_RADIUS_COMP_RIGHT(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_RADIUS_COMP_CANCEL(NcAddressGroup* group, NcCommandDef* def);
// Nose-radius compensation of turning tools and its cancel.
int OnCmd_NOSE_R_COMP_LEFT(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_NOSE_R_COMP_RIGHT(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_NOSE_R_COMP_CANCEL(NcAddressGroup* group, NcCommandDef* def);
// The same with the offset value taken as a diameter.
int OnCmd_DIA_COMP_LEFT(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_DIA_COMP_RIGHT(NcAddressGroup* group, NcCommandDef* def);

// Alarms for a missing or unusable cutter offset number; they do not stop the command.
void CheckCutterOffsetWords();
