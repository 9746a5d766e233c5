#pragma once

// Keyword handlers of the drilling cycles: each reads the words only its cycle uses, fills a
// DrillCycleRequest and runs it; the return-level handlers set the modal return mode, the cancel
// handler ends the cycle. They return 0, -1 for a refused cycle block, 1 when they consumed the
// block's axis words.

struct NcAddressGroup;
struct NcCommandDef;

int OnCmd_MC_CYCLE70(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_MC_CYCLE71(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_MC_CYCLE72(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_MC_CYCLE73(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_MC_CYCLE74(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_MC_CYCLE75(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_MC_CYCLE76(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_MC_CYCLE77(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_MC_CYCLE78(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_MC_CYCLE79(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_MC_CYCLE79_NOMURA(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_MC_CYCLE80(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_MC_CYCLE81(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_MC_CYCLE82(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_MC_CYCLE83(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_MC_CYCLE84(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_MC_CYCLE85(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_MC_CYCLE86(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_MC_CYCLE87(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_MC_CYCLE88(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_MC_CYCLE89(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_MC_CYCLE_MULTIBORING(NcAddressGroup* group, NcCommandDef* def);

// Face (83, 84, 85) and side (87, 88, 89) drilling of turning machines; the "ref_turn" option of
// MC_CYCLE81 to MC_CYCLE89 asks for the same.
int OnCmd_L_CYCLE83(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_CYCLE84(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_CYCLE85(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_CYCLE87(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_CYCLE88(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_CYCLE89(NcAddressGroup* group, NcCommandDef* def);

// Releases the clamp of the channel's C axis before a turning drilling cycle with an M word.
void UnclampCycleCAxis();

int OnCmd_MC_CYCLE_RETURN_TO_INITIAL(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_MC_CYCLE_RETURN_TO_RPOINT(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_MC_CYCLE_RETURN_TO_SPOINT(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_MC_CYCLE_RETURN_TO_MCHZERO(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_MC_CYCLE_RETURN_POINT(NcAddressGroup* group, NcCommandDef* def);
