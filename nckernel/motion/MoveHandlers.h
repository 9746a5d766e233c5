#pragma once

// Command handlers of the straight and circular moves.

struct NcAddressGroup;
struct NcCommandDef;
struct RapidAxisStep;

int OnCmd_RAPID_MOVE(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_RAPID_MOVE45(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_CUTTING_MOVE(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_NO_MOVE(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_CLW_MOVE(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_CCW_MOVE(NcAddressGroup* group, NcCommandDef* def);
// Arcs whose definition takes the turns of a spiral from P.
int OnCmd_CLW_SPIRAL_MOVE_MELDAS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_CCW_SPIRAL_MOVE_MELDAS(NcAddressGroup* group, NcCommandDef* def);

// Writes one leg of a planned rapid move into the block's X, Y, Z and axis words, absolute or as
// distances from the current position by the distance mode.
void LoadRapidStepIntoWords(const RapidAxisStep& step);
