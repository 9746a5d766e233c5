#pragma once

// Handlers of dwell, spindle, coolant, feed mode and sequence numbers (the feed rate itself is the
// interpreter's OnCmd_FEEDRATE).

struct NcAddressGroup;
struct NcCommandDef;

int OnCmd_DWELL(NcAddressGroup* group, NcCommandDef* def);
// The channels' synchronisation point. The interpreter runs the channels one after another, so a
// channel reaching it never waits for another; the block goes on.
int OnCmd_EOR(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_SPINDLE_CLW(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_SPINDLE_CCW(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_SPINDLE_OFF(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_SPINDLE_SPEED(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_COOLANT_ON(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_COOLANT_OFF(NcAddressGroup* group, NcCommandDef* def);
// The chucks of the work-holding list the option word numbers (0-3, none: 0) close or open and are
// rebuilt; -1 for another number (and CHUCKING_OFF in look-ahead stacking).
int OnCmd_CHUCKING_ON(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_CHUCKING_OFF(NcAddressGroup* group, NcCommandDef* def);
// The machine axis the option word numbers (1-15) is clamped or released; -1 when it has no letter.
int OnCmd_CLAMP_ON(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_CLAMP_OFF(NcAddressGroup* group, NcCommandDef* def);
// Machine actions the simulation accepts without effect (ACTUATE may carry name/value/value option
// words); 0.
int OnCmd_ACTUATE(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_CHUCK_TABLE_GAP(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_SELECT_MPM(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_SELECT_MPR(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_SEQUENCE_NUMBER(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_SPSPEEDCTL_ON(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_SPSPEEDCTL_OFF(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_SPSPEEDCTL_CLAMP(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_SPSPEEDCTL_RANGE(NcAddressGroup* group, NcCommandDef* def);

// Spindle speed under constant surface speed for a move between the turning radii (X values) a and
// b, taken 70 % of the way from the smaller to the larger, within the clamp and the speed range;
// report posts 9056 / 9057 when a limit applied.
double ConstantSurfaceSpeedRpm(double a, double b, bool report);

// Seconds of a dwell value: seconds already, or revolutions in feed-per-revolution mode.
double DwellRevolutionsToSeconds(double value);
