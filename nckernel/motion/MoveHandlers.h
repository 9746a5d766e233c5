#pragma once

// Command handlers of the straight and circular moves.

struct NcAddressGroup;
struct NcCommandDef;
struct RapidAxisStep;

int OnCmd_RAPID_MOVE(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_RAPID_MOVE45(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_CUTTING_MOVE(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_NO_MOVE(NcAddressGroup* group, NcCommandDef* def);
// Thread cutting (lead by F; MELDAS also takes U, V, W; SEICOS also E). -1 without an end word.
int OnCmd_SCREW_CUTING_MOVE(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_SCREW_CUTING_MOVE_MELDAS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_SCREW_CUTING_MOVE_SEICOS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_CLW_MOVE(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_CCW_MOVE(NcAddressGroup* group, NcCommandDef* def);
// Arcs whose definition takes the turns of a spiral from P.
int OnCmd_CLW_SPIRAL_MOVE_MELDAS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_CCW_SPIRAL_MOVE_MELDAS(NcAddressGroup* group, NcCommandDef* def);

// The machine model's own axes (VMACT_AXIS) whose letters the block gives: kind 0 a normal move to the
// word (incremental by the distance mode, else plus the selected work system's value for the axis),
// kind 1 a return to reference point `reference` (0-3). With a model carrying the tools and outside the
// look-ahead and the pre-run: the model is played there in 10 steps and moved. 0.
int MoveMachineModelActionAxes(int kind, int reference);
// Normal moves update the action axes first while the host enables them.
void MoveActionAxesForMove();

// Writes one leg of a planned rapid move into the block's X, Y, Z and axis words, absolute or as
// distances from the current position by the distance mode.
void LoadRapidStepIntoWords(const RapidAxisStep& step);
