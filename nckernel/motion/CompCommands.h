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

// Seicos compensation modes: the radius commands of the diameter compensation mode, the automatic
// radius compensation mode with its nose-side requests, and the cancel of both modes.
int OnCmd_RADIUS_COMP_LEFT_SEICOS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_RADIUS_COMP_RIGHT_SEICOS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_RADIUS_COMP_CANCEL_SEICOS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_AUTO_RCOMP_MODE(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_DIA_COMP_MODE(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_COMP_MODE_CANCEL_SEICOS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_NOSE_R_COMP_LEFT_SEICOS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_NOSE_R_COMP_RIGHT_SEICOS(NcAddressGroup* group, NcCommandDef* def);
// The next compensated line keeps the offset vector in force (no corner at its start).
int OnCmd_RADIUS_COMP_VECTOR(NcAddressGroup* group, NcCommandDef* def);
// A corner arc about the programmed corner onto the next element of a compensated path.
int OnCmd_RADIUS_COMP_ARC(NcAddressGroup* group, NcCommandDef* def);

// Direction class 1 to 8 of a plane direction (a, b), counter-clockwise from +a; -1 for none.
int DirectionQuadrant(double a, double b);
// The side the automatic mode takes for a tool's nose tip (0 to 9) and a direction class: 1421 left,
// 1431 right, 14070 keep, 14071 no compensation, -1 outside the table.
int AutoCompSide(int tip, int directionClass);
// The side the automatic mode takes for a move direction (dx, dy) with the nose tip of offset row
// DNumber: as AutoCompSide; 0 with compensation switched off or while reading ahead, the class as it
// is when the direction has none. Puts the compensation mode into the automatic mode.
int SeicosAutoCompSide(double dx, double dy);
// The nose offset (X, 0, Z) of length amount across the direction (a, b) on the side; 0 always,
// the vector written only for a known class and side.
int QuadrantOffsetVector(double vector[3], double a, double b, int side, double amount);

// Alarms for a missing or unusable cutter offset number; they do not stop the command.
void CheckCutterOffsetWords();
