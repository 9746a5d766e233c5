#pragma once

// Kernel state of the move handlers, the cutter radius compensation and the tool offsets. The
// radius compensation state itself, the plane, the incremental and length compensation modes and
// the side swap of a reversed plane conversion live in the interpreter and coordinate state; this
// holds what only the moves and the compensation use. One instance, serialised by the kernel lock.

#include "nckernel/cnc/OffsetTables.h"
#include "nckernel/interp/NcChannelTable.h"

#include <array>
#include <cstdint>

// One compensation vector: where an element starts or ends, and the offset there.
struct OffsetVector {
    OffsetVector* next = nullptr;
    int16_t filled = 0;
    int32_t recordCode = 403; // 403 straight; 512/612/712 clockwise, 912/1012/1112 counter-clockwise
    int32_t moveCode = 0;     // 5020 / 5021 for arcs
    double vx = 0.0, vy = 0.0;
    double angle = 0.0; // direction of (vx, vy), 0 to 2 pi
    double px = 0.0, py = 0.0;
    double cx = 0.0, cy = 0.0;
};

inline constexpr int kOffsetCount = 10000;

struct CompensationState {
    int32_t LookaheadCompState = 1441;
    int32_t LookaheadCancelSeen = 0;
    int32_t LookaheadSavedCompState = 1441;
    int16_t CompAmountIsDiameter = 0;
    double CompOffsetAmount = 0.0;
    int16_t CompHoldVector = 0;
    int16_t CompPointEmission = 0;
    int16_t CornerArcSwitch = 0; // the machine's corner-arc setting

    // [0] start and [1] end of the element executed, [2] start and [3] end of the next one.
    OffsetVector OffsetVectorRing[4];
    OffsetVector chain[4]; // V0..V3 of the corner
    OffsetVector* CornerChainHead = nullptr;
    OffsetVector* DeferredLink = nullptr;
    // Copy of the record last turned into a motion record (the chain records are reused).
    OffsetVector lastEmitted;

    // [0..2] tool point, [3..5] programmed start plus shift, [6..8] programmed end.
    double CompMoveRecord[9] = {};
    double PositionOffsetShift[3] = {};
    // I, J, K of the offset along a programmed vector (states 1422 / 1432); a word left out of a
    // block keeps its last value.
    double LastCompIJK[3] = {};
    double CompDirection[5] = {};
    // Seicos modes: 1441 plain, 14143 automatic radius compensation, 14145 diameter compensation.
    int32_t CompModeState = 1441;
    int32_t CompSubState = 0;        // automatic mode: 14243 / 14143, start requests 14341 / 14342
    int32_t CompPendingNoseSide = 0; // 1420 / 1430 asked for while reading ahead
    int32_t CompAutoStage = 0;
    // The start-up direction a nose-radius command gave with its I and K words (Z, X of the plane):
    // the start-up's offset vectors point by it; the start-up uses it up.
    int16_t NoseStartVectorGiven = 0;
    double NoseStartVectorI = 0.0;
    double NoseStartVectorK = 0.0;
    // Set when the compensation met a geometry it cannot cut (-2020, -2022): the run stops.
    int16_t geometryFault = 0;
    // kLookaheadCancelPointStored: a cancel read ahead on a block without plane motion left the
    // point in X, Y, Z where the tool leaves the path (a coordinate of 0 is not used).
    int32_t LookaheadSegmentFlags = 0;
    double LookaheadCancelPoint[3] = {};
    // The axes of LookaheadCancelPoint that hold the point (bit 0 X, 1 Y, 2 Z): the plane's two,
    // a plane coordinate of 0 included.
    int32_t LookaheadCancelAxes = 0;
    // Frame commands read ahead between the element executed and the next one (origin settings,
    // local offsets, plane rotations): the block of each and the map it gives program points of the
    // plane, q' = m q + t. The next element is read where it will run and kept in the frame of the
    // element executed until those blocks have run.
    struct FrameChange {
        int32_t block = 0;
        double m[4] = {1.0, 0.0, 0.0, 1.0}; // row by row
        double t[2] = {};
    };
    static constexpr int kFrameChanges = 8;
    FrameChange frameChanges[kFrameChanges];
    int16_t frameChangeCount = 0;
};

inline constexpr int32_t kLookaheadCancelPointStored = 0x10000;

// Offset numbers and values of D and H words, and the separate geometry and wear tables.
struct ToolOffsetState {
    int32_t DNumber = 0;
    int16_t DWordGiven = 0;
    double DValue = 0.0;
    int32_t HNumber = 0;
    int16_t HWordGiven = 0;
    double HValue = 0.0;
    double ModalDCode = 0.0;
    double ModalHCode = 0.0;
    int16_t ExtendedOffsets = 0;
    int16_t CheckDNumberIsTool = 0;
    int16_t CheckHNumberIsTool = 0;
    int16_t ToolCompEnabled = 1;
    int16_t TalSwitch = 0;      // "TAL": an H change keeps length compensation on
    int32_t SetDOffsetMode = 0; // "SETD_OFFSET": 1 set_radius, 2 set_auto_radius, 3 set_tno, 101 set_rad001
    int16_t SetDWear = 0;       // "SETD_WEAR"
    int32_t SetLOffsetMode = 0; // "SETL_OFFSET": 1 set_length, 2 set_length+pivot, 3 set_tno
    int32_t SetPOffsetMode = 0; // "SETP_OFFSET": 1 set_radius, 2 set_auto_radius, 3 set_tno
    int16_t SetPWear = 0;       // "SETP_WEAR"
    int32_t PositionOffsetNumber = 0;
    double LengthOffsetVector[3] = {};
    // The signed axis the plain length offset lies along (0 where it is not along an axis): a new H
    // word while it is in force puts its value there.
    double LengthOffsetAxis[3] = {};
    // What the turned length mode in force (G43.1, G43.4, G43.5) added to H, the pivot length: a new
    // H word while it is in force turns with the same addition.
    double TurnedLengthPivot = 0.0;
    double ActiveLengthOffset[3] = {};
};

// Number n is element n - 1 of each table. The one store of H and D values: the dialects' offset
// variables and G10 reach it through LengthOffsetTable() and DiameterOffsetTable().
struct OffsetTables {
    ToolOffsetTable length;
    ToolOffsetTable diameter;
    uint8_t setFlags[kOffsetCount] = {}; // OffsetSetFlags: 1 when the D value was set explicitly
};
static_assert(kToolOffsetCount == kOffsetCount);

// Modal values of the moves and the machine actions.
struct MoveState {
    int32_t CurrentMotionCode = 0;
    int16_t Rapid45Active = 0;
    int16_t ForceIncrementalRapid = 0;
    double ArcTurnLimit = 0.0; // ARCROTMAX: >= 1 the limit, 0 means 99, < 0 unbounded
    double ArcRadiusTolerance = 0.1;
    double SpindleSpeed = 0.0;
    int16_t SpindleState = 0; // 0 off, 1 clockwise, 2 counter-clockwise
    int16_t CoolantState = 0;
    // A speed change in feed per revolution changed the feed per minute: the next cutting move
    // writes the feed record first.
    int16_t FeedRecordPending = 0;
    double LastMoveEnd[2] = {};
    // "r_prc" of the arc definition: compensated arcs cut at a reduced feed, not below this
    // percentage of the programmed one.
    int16_t ArcFeedOptionGiven = 0;
    int16_t OspArcFlag = 0; // the circular block completes a missing end coordinate on its circle
    double ArcFeedMinPercent = 0.0;
    // Constant surface speed: the spindle speed follows the turning radius of each cutting move.
    int16_t ConstantSurfaceSpeedMode = 0;
    double SurfaceSpeed = 0.0; // per minute, in thousands of the program unit (m/min for mm)
    double SpindleSpeedClamp = 0.0;
    double RangeMinSpeed = 0.0, RangeMaxSpeed = 0.0;
    // A rotary axis handler is bound to another letter: rotary words are read from the snapshot
    // from then on, so that crosswise bindings each get the number written.
    int16_t RotaryLetterRemapped = 0;
    // Set by a dialect for the block: the arc radius word counts with the opposite sign (the long
    // arc for a positive radius).
    int32_t RadiusSignFlip = 0;
    // The SIEMENS TURN= count of a helical arc (full turns beyond the programmed one).
    int32_t SiemensTurnGiven = 0;
    double SiemensTurnCount = 0.0;
    // Rotary axis motion of the last arc that also turned rotary axes; the compensated arc turns
    // them by it again.
    double ArcRotaryDelta[3] = {};
};

// Run totals of the machining-time report (minutes and program units), kept per channel: channels
// run in turn without a reset each report their own.
struct MoveTotals {
    double rapidLength = 0.0;
    double rapidTime = 0.0;
    double cuttingLength = 0.0;
    double cuttingTime = 0.0;
    double secondCuttingLength = 0.0;
    double dwellTime = 0.0;
    double toolChangeTime = 0.0;
    // Turns of rotary axes at rapid, at the machine's rotary rates.
    double rotaryTime = 0.0;
    double minimumArcRadius = 999999.999999;
};

CompensationState& GetCompensationState();
ToolOffsetState& GetToolOffsetState();
OffsetTables& GetOffsetTables();
MoveState& GetMoveState();
// The current channel's totals (a channel out of range counts as the nearest one).
MoveTotals& GetMoveTotals();
MoveTotals& GetMoveTotals(int channel);
using ChannelMoveTotals = std::array<MoveTotals, kNcChannelCount>;
ChannelMoveTotals& GetChannelMoveTotals();
// Every channel's totals to 0; with keepArcRadius each keeps its smallest arc radius.
void ClearMoveTotals(bool keepArcRadius);

// Start-up values of every record above (the offset tables are cleared too).
void ResetMotionState();
// Interpreter reset: compensation off, offset numbers cleared; tables and settings are kept.
void ResetCompensationForRun();

// Takes the settings of the machine file just read: SETD_OFFSET, SETD_WEAR, TAL, the extended
// offset numbers and the arc turn limit ARCROTMAX.
void ApplyMachineMotionSettings();

// Offset values of number n (1 based); 0 for a number outside the table.
double LengthOffsetOf(int number, bool wear);
double DiameterOffsetOf(int number, bool wear);
// Sets an offset value; false for a number outside the table. A geometry D value marks the number
// as set explicitly.
bool SetLengthOffset(int number, bool wear, double value);
bool SetDiameterOffset(int number, bool wear, double value);
