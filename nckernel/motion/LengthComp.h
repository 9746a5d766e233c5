#pragma once

// Tool length compensation along an axis or through the rotary axes, and its cancel (both write the position
// record).

struct NcAddressGroup;
struct NcCommandDef;

int OnCmd_LENGTH_COMP_ON(NcAddressGroup* group, NcCommandDef* def);
// Tool length along the plane's normal, the block's H word taken first.
int OnCmd_LENGTH_COMPTOSOSP_ON(NcAddressGroup* group, NcCommandDef* def);
// The H value plus the option's number as the length offset of one axis: the option's axis letter,
// or the first axis word of the block; the sense follows the mounted tool's direction.
int OnCmd_LCOMPOSP_FACE5_ON(NcAddressGroup* group, NcCommandDef* def);
// Sets the length offset of every axis of the letter along its machine direction: U, V and W in
// their own offset, X, Y and Z in the programmed length vector.
void SetAxisLengthOffsetByDirection(wchar_t letter, double amount);
// Tool length along the tool axis turned by the machine's rotary axes (tool centre point).
int OnCmd_LENGTH_COMP2_ON(NcAddressGroup* group, NcCommandDef* def);
// The same for five-axis machines, with the record of the table vector and the rotary work offsets.
int OnCmd_LENGTH_COMP5_ON(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_LENGTH_COMP6_ON(NcAddressGroup* group, NcCommandDef* def);
// Machine switch LC6_EULER: the orientation the five-axis compensation reads is angles, not a vector.
inline constexpr int kSwitchLc6Euler = 42;
int OnCmd_LENGTH_COMP_CANCEL(NcAddressGroup* group, NcCommandDef* def);
// A new H value while the plain length offset is in force: the offset takes it along the axis and
// sense it was switched on with. False (nothing done) when that offset lies along no axis.
bool ApplyNewLengthAlongOffsetAxis();
// The length modes that turn the tool axis through the kinematics (G43.1, G43.4, G43.5).
bool IsTurnedLengthMode(int mode);
// A new H value while a turned length mode is in force: the mode stays and turns the new length as
// its command did. False (nothing done) in any other mode.
bool ApplyNewLengthAlongTurnedAxis();
// The turret tool offset of a tool on a B-axis turret: the lathe offset row of the H word turned by
// the B angle (the tip number of a turning tool turns with it; -2100 beyond 120 degrees).
int OnCmd_CUTCOMP_T(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_CUTCOMP_T_CANCEL(NcAddressGroup* group, NcCommandDef* def);

// Tool position offset of the next move: stretched or shortened by the selected offset value, by
// twice or by half of it.
int OnCmd_POSITION_COMP_STRETCH(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_POSITION_COMP_STRETCH2(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_POSITION_COMP_STRETCH_HALF(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_POSITION_COMP_SHORTEN(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_POSITION_COMP_SHORTEN2(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_POSITION_COMP_SHORTEN_HALF(NcAddressGroup* group, NcCommandDef* def);
