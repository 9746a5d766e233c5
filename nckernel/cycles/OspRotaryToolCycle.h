#pragma once

// The rotating-tool cycles of the OSP lathe dialect on a turning machine with a driven tool and a C
// axis: holes drilled, bored or tapped axially (along Z) or radially (along X) at one or several C
// angles, a helix along Z or a face spiral along X with the C axis turning in step with the feed
// axis, and stepped slots. The modal levels are those of the drilling cycles' DrillCycleState; its
// raw I and K are this family's stored radial and axial R distances.

#include <cstdint>

struct NcAddressGroup;
struct NcCommandDef;

// A stored R distance that no block has given since the last cancel.
inline constexpr double kOspDistanceUnset = -999999.999999;

inline constexpr int kOspSlotOneWay = 211, kOspSlotZigzag = 212;
inline constexpr int kOspSlotFullSteps = 213, kOspSlotEqualSteps = 214;

// What one kind of helix keeps between the blocks of its cycle.
struct OspHelixStore {
    double startX = 0, startZ = 0, startAngle = 0;
    double i = 0, k = 0, lead = 0;
    double endLevel = 0, helixX = 0;
    int32_t blocks = 0;      // blocks of the modal helix cut so far
    bool pendingEnd = false; // the modal helix's retract waits for the cancel
};

struct OspRotaryCycleState {
    double storedD = 0, storedU = 0, storedW = 0;
    double slotEndX = 0, slotEndZ = 0;
    int32_t slotWay = kOspSlotOneWay;     // 211 or 212; chosen by M codes, kept from then on
    int32_t slotSteps = kOspSlotFullSteps; // 213 or 214
    // 0 helix along Z (185), 1 spiral along X (186), 2 and 3 their modal forms (187, 188).
    OspHelixStore helix[4];
    int32_t pendingHelix = -1; // kind whose retract the next cancel runs first, -1 none
    // Which engine started the cycle in force: a helix kind (0 to 3), kOspHoleCycle for holes and
    // slots, -1 none. The cycle mode alone does not tell a helix's blocks from a hole cycle's.
    int32_t cycleOwner = -1;
};

inline constexpr int32_t kOspHoleCycle = 4;

OspRotaryCycleState& GetOspRotaryCycleState();
// At every interpreter reset: no pending retract, no stored slot data (the slot pattern stays).
void ResetOspRotaryCycleState();

// The hole cycles: label, return mode (1 by option word 1 "1..." or M136, else 2), then the holes.
// markerType is the hole-marker record's move type; withDwell reads E.
int RunOspHoleCycle(NcAddressGroup* group, NcCommandDef* def, int markerType, bool withDwell);
// Every hole of the block at its C angles; dwell in minutes per hole. 0, or -1 after a message.
int CutOspHoles(int markerType, double dwell);
// Helix along Z and spiral along X; modal forms continue across blocks until the cancel.
int CutOspHelixAlongZ(bool modal);
int CutOspHelixAlongX(bool modal);
// Stepped slots at the block's C angles.
int CutOspSlots();

int OnCmd_L_CYCLE178_OSP(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_CYCLE179_OSP(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_CYCLE180_OSP(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_CYCLE181_OSP(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_CYCLE182_OSP(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_CYCLE183_OSP(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_CYCLE184_OSP(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_CYCLE185_OSP(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_CYCLE186_OSP(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_CYCLE187_OSP(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_CYCLE188_OSP(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_CYCLE189_OSP(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_CYCLE190_OSP(NcAddressGroup* group, NcCommandDef* def);
