#pragma once

// Turning the tool onto the tool axis of the tilted working plane in force: the rotary moves come from
// the channel's kinematics routine, go out in one positioning record, and the tilted frame is re-based
// on the new orientation.

#include <cstdint>

struct NcAddressGroup;
struct NcCommandDef;

// ROTTOOL_FEATURE: 0, or -1 while blocks are read ahead or when no three-dimensional rotation is in
// force (alarm 2084).
int OnCmd_ROTTOOL_FEATURE(NcAddressGroup* group, NcCommandDef* def);

// ROTCLW_A/B/C set the axis's turning direction command to 1 (the negative way), ROTCCW_A/B/C to 2
// (the positive way), read by the directed positioning mode. 0, or -1 while blocks are read ahead.
int OnCmd_ROTCLW_A(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_ROTCCW_A(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_ROTCLW_B(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_ROTCCW_B(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_ROTCLW_C(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_ROTCCW_C(NcAddressGroup* group, NcCommandDef* def);

// Re-bases the tilted frame on the rotary angles A, B, C (degrees) through a tool-feature record; the
// program position keeps its work-coordinate place, which goes to workPosition when given.
void ApplyToolFeatureRecord(const double angles[3], double* workPosition = nullptr);

// Machine setting: when non-zero, ROTTOOL_FEATURE passes the rotary solution through the kinematics'
// target adjustment (request 53) before it moves the axes. 0 unless a caller sets it.
int16_t& ToolFeatureSolutionAdjust();
