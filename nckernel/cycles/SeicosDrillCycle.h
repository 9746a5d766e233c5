#pragma once

// The drilling cycles of the SEICOS controls: a second approach level below the R point (D) with its
// own feed (E), a shift at the hole bottom for fine boring (Q, or I/J/K), the high-speed peck cycle
// 83.1 and the tapping cycles 84.1 to 84.3, the last with its feed from the thread pitch. They share
// the request and the state of the other drilling cycles and have their own engine and cancel.

#include "nckernel/cycles/DrillCycle.h"

struct NcAddressGroup;
struct NcCommandDef;

// The run-mode test, the positioning move type, the word gate, the expansion and the peck travel.
void RunSeicosDrillCycle(const DrillCycleRequest& request);
// Every hole of the block: positioning, marker, approach (second level), drilling, bottom shift,
// dwell and return.
void ExpandSeicosDrillCycle(DrillCycleRequest request);
// Deep-hole peck travel of one hole by the SEICOS peck depth and the return amount of cycle 73.
void AccountSeicosDeepHolePecks();

int OnCmd_MC_CYCLE80_SEICOS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_MC_CYCLE81_SEICOS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_MC_CYCLE82_SEICOS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_MC_CYCLE83_SEICOS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_MC_CYCLE831_SEICOS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_MC_CYCLE84_SEICOS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_MC_CYCLE841_SEICOS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_MC_CYCLE842_SEICOS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_MC_CYCLE843_SEICOS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_MC_CYCLE85_SEICOS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_MC_CYCLE86_SEICOS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_MC_CYCLE861_SEICOS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_MC_CYCLE87_SEICOS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_MC_CYCLE88_SEICOS(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_MC_CYCLE89_SEICOS(NcAddressGroup* group, NcCommandDef* def);
