#pragma once

// The drilling canned cycles: one programmed cycle block becomes the positioning, hole marker,
// approach, drilling, dwell and return records of every hole it drills. The keyword handlers fill a
// DrillCycleRequest and hand it to RunDrillCycle; the modal levels and return mode live in the one
// DrillCycleState of the kernel (serialised by the kernel state lock, like the rest of the
// interpreter).

#include <cstdint>

struct NcAddressGroup;
struct NcCommandDef;

// Return modes of DrillCycleState::returnMode.
inline constexpr int16_t kDrillReturnInitial = 1;
inline constexpr int16_t kDrillReturnRPoint = 2;
inline constexpr int16_t kDrillReturnSPoint = 4;
inline constexpr int16_t kDrillReturnMachineZero = 8;
inline constexpr int16_t kDrillReturnRetract = 16;

// Motion mode of the interpreter while a drilling cycle is modal.
inline constexpr int32_t kDrillCycleMotionCode = 5030;

// Stepped variants.
inline constexpr int16_t kStepTwoStage = 1;
inline constexpr int16_t kStepDiminishing = 2;
inline constexpr int16_t kStepShift = 4;
inline constexpr int16_t kStepMultiBoring = 8;

// Request flags.
inline constexpr int16_t kDrillTurning = 1;
inline constexpr int16_t kDrillSide = 2;

inline constexpr int kDrillAxisCount = 15;

struct DrillCycleRequest {
    NcAddressGroup* context = nullptr;
    NcCommandDef* definition = nullptr;
    int32_t cycleNumber = 0;
    double dwell = 0.0;          // minutes per hole
    double auxiliaryValue = 0.0; // stepped shift variant: shift when no Q was given
    int16_t recordType = 0;      // move type of the hole marker; 0 = no hole (cancel)
    int16_t returnMoveType = 5;  // to the R level: 5 rapid, 3 feed
    int16_t positioningMoveType = 5;
    int16_t returnToInitial = 0;
    int16_t stepped = 0;
    int16_t steppedVariant = 0;
    int16_t flags = 0;
    double returnAmount = 0.0; // d of the peck accounting
    int16_t toolCheck = 0;     // 1: the tool must be a back-boring tool
};

// A plain request of a cycle: its number, hole marker type and the move that leaves the hole.
inline DrillCycleRequest MakeDrillRequest(NcAddressGroup* group, NcCommandDef* def, int32_t cycle,
                                          int16_t recordType, int16_t returnMove) {
    DrillCycleRequest r;
    r.context = group;
    r.definition = def;
    r.cycleNumber = cycle;
    r.recordType = recordType;
    r.returnMoveType = returnMove;
    return r;
}

struct DrillCycleStatus {
    int16_t highSpeed = 0;
    int16_t returnToInitial = 0;
    int16_t toolCheck = 0;
    double returnAmount = 0.0;
    double q = 0.0;
};

// The SEICOS cycles' own modal values: the peck depth of 83 and 83.1, the second approach level
// below R with its feed, and the bottom shift of 86.1 and 87.
struct SeicosDrillFields {
    double q = 0.0;
    double holeDepth = 0.0;
    double rawR = 0.0, rawDepth = 0.0;
    int32_t incrementalFlags = 0; // 1 R incremental, 0x20 depth incremental
    double secondDistance = 0.0;
    double secondLevel = 0.0; // 0: no second approach
    double secondFeed = 0.0;  // 0: the feed in force
    double shiftAmount = 0.0;
    int16_t shiftByQ = 0;
    int16_t shiftByIjk = 0;
};

struct DrillCycleState {
    int32_t cycleAxis = 58; // word index (letter - 32) of the axis that drills
    // The block programs the additional axis that drills in place of the plane's drilling axis.
    int16_t parallelAxis = 0;
    // Machine axis whose position gave the initial level when an additional axis drills, else -1.
    int32_t initialAxis = -1;
    int32_t rememberedMotionCode = kDrillCycleMotionCode;
    double initialLevel = 0.0;
    double rLevel = 0.0;
    double bottomLevel = 0.0;
    // Stepped engine: two-stage level and the multi-stage levels after I, K, J and Q.
    double twoStageLevel = 0.0;
    double stageLevels[4] = {};
    double rawR = 0.0, rawZ = 0.0;
    double rawStage[4] = {}; // I, K, J, Q
    int32_t incrementalFlags = 0; // 1 R incremental, 0x20 depth incremental, 2/4/8/0x10 I K J Q given
    int32_t multiStageBits = 0;
    int16_t returnMode = kDrillReturnInitial;
    int16_t savedReturnMode = kDrillReturnInitial;
    double retractLevel = 0.0;
    double returnRate = 0.0;
    double q = 0.0;        // modal peck depth
    double p = 0.0;        // modal dwell count (P), until the cancel
    double e = -1.0;       // modal dwell count before the tapping's reversal (E), -1 none
    // P and E belong to a cycle that has drilled: they end with its cycle mode.
    int16_t dwellOfRunningCycle = 0;
    double steppedQ = 0.0; // raw Q of the stepped engine and the shift
    double diminishing = 0.0;
    double holeDepth = 0.0;
    int32_t holesDrilled = 0; // holes the last block drilled (position-only holes not counted)
    int16_t shiftOn = 0;
    double shiftAmount = 0.0;
    int16_t nomuraState = 0; // peck drilling of face and side drilling machines: 1 face, 2 side
    DrillCycleStatus status;
    // Two peck allowances of the machine (retract and re-approach) used by cycles 77 and 78.
    double peckRetract = 0.0, peckApproach = 0.0;
    // S points of the machine axes (machine axis table order), set by the return-point command.
    double sPoint[kDrillAxisCount] = {};
    int16_t sPointDefined[kDrillAxisCount] = {};
    SeicosDrillFields seicos;
};

DrillCycleState& GetDrillCycleState();
// Start-up values, at every interpreter reset too; ends a cycle mode left by the last run.
void ResetDrillCycleState();

// Applies the command options, decides whether the block drills and expands it.
void RunDrillCycle(const DrillCycleRequest& request);
// The plain engine (stepped 0) and the stepped engine.
void ExpandDrillCycle(DrillCycleRequest request);
void ExpandStepDrillCycle(DrillCycleRequest request);
// The "at=" option of the definition: its time is added to the dwell total.
void AddCycleTimeOption(const NcCommandDef* definition);

// Whole dwell units of the machine as minutes; a count below one unit dwells nothing, so that a
// negative count takes no time off the totals (as a negative dwell block does).
double DrillDwellMinutes(double count);

// Peck travel added to the machining statistics; no motion records.
void AccountHighSpeedPecks(double returnAmount);
void AccountDeepHolePecks(double returnAmount);
void AccountTwoStagePecks();
void AccountDiminishingPecks();

// Pecks of a hole of depth with peck q (a whole multiple has one retraction less), and peck travel
// along the cycle's drilling axis for the statistics.
int DrillPeckCount(double depth, double q);
void AccountDrillAxisTravel(int moveType, double length);

// Word index of the plane's drilling axis: 58 Z for XY (and any other plane), 57 Y for ZX, 56 X for YZ.
int32_t PlaneDrillingAxis(int plane);
