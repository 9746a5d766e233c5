#pragma once

// The lathe auto-programming shape cycles of the OSP lathes: a cycle block (G85 rough cutting in
// layers, G86 copy rough cutting, G87 finishing, G88 angled copy rough cutting) names a finish shape
// by its sequence name; the interpreter jumps there and records the shape's moves as an outline
// (from G81/G82, and the blank shape from G83) instead of moving; at the shape end (G80) the cycle
// turns the outline into passes and execution goes on after the cycle block. G84 gives the
// cutting-condition zones of the next rough cut.

struct NcAddressGroup;
struct NcCommandDef;
struct tagLatheCycle;

int OnCmd_L_CYCLE80_OSP(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_CYCLE81_OSP(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_CYCLE82_OSP(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_CYCLE83_OSP(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_CYCLE84_OSP(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_CYCLE85_OSP(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_CYCLE86_OSP(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_CYCLE87_OSP(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_CYCLE88_OSP(NcAddressGroup* group, NcCommandDef* def);

// The corner of the block's end is chamfered / rounded by the move processing.

// The shape recording stops (a new run starts, or the shape ended).
void RemoveLapShapeHook();

// The bodies run at the shape end; 0 when they cut, -2059 when the cycle's values cannot be cut.
int RunLapRoughBody(tagLatheCycle* cycle);
int RunLapCopyBody(tagLatheCycle* cycle);
int RunLapFinishBody(tagLatheCycle* cycle);
int RunLapAngledBody(tagLatheCycle* cycle);
