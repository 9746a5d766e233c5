#pragma once

// The lathe single cycles: one programmed end point becomes a closed loop of four moves from the
// current position (a turning, a thread or a facing cut, optionally tapered). The end point and the
// taper stay modal, so a block with only a new X (or Z) repeats the cycle at a new depth.

struct NcAddressGroup;
struct NcCommandDef;

// Value of a taper store that was never set (or was reset by a cancel).
inline constexpr double kLatheTaperUnset = -999999.999999;

// Marker record types written at the start point of each cycle.
inline constexpr int kTurningCycleMarker = 38;
inline constexpr int kThreadCycleMarker = 39;
inline constexpr int kFacingCycleMarker = 40;

struct LatheSingleCycleState {
    double target[3] = {}; // X, Y, Z of the last cycle block (program coordinates)
    bool targetGiven[3] = {}; // a cycle block of the run has given the coordinate
    double storedI = kLatheTaperUnset;
    double storedK = kLatheTaperUnset;
    double rTaper = 0.0; // taper of the variants that program it by R
};

LatheSingleCycleState& GetLatheSingleCycleState();
void ResetLatheSingleCycleState();

// The four-move bodies, from the current program position to (x, y, z) with taper t.
void CutTurningSingleCycle(double x, double y, double z, double taper);
void CutThreadSingleCycle(double x, double y, double z, double taper, double startAngle);
void CutFacingSingleCycle(double x, double y, double z, double taper);

// Keyword handlers: -1 during look-ahead or without X, Y, Z; otherwise 0 after the cycle.
int OnCmd_L_CYCLE90(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_CYCLE90_16T(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_CYCLE92(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_CYCLE92_16T(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_CYCLE94(NcAddressGroup* group, NcCommandDef* def);
int OnCmd_L_CYCLE94_16T(NcAddressGroup* group, NcCommandDef* def);
