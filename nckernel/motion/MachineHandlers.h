#pragma once

// Handlers of dwell, spindle, coolant, feed mode and sequence numbers (the feed rate itself is the
// interpreter's OnCmd_FEEDRATE).

struct NcAddressGroup;
struct NcCommandDef;

int OnCmd_DWELL(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_SPINDLE_CLW(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_SPINDLE_CCW(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_SPINDLE_OFF(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_SPINDLE_SPEED(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_COOLANT_ON(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_COOLANT_OFF(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_SELECT_MPM(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_SELECT_MPR(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_SEQUENCE_NUMBER(NcAddressGroup* group, NcCommandDef* def);

// Seconds of a dwell value: seconds already, or revolutions in feed-per-revolution mode.
double DwellRevolutionsToSeconds(double value);
