#pragma once

// The per-move cutting hook: how one tool move acts on the stock of a slot (milling and arc cuts,
// collision checks, the once-per-block warnings), the latches it raises, the messages they become
// after the move, and the cut-volume tasks of the cutting-load recording.

#include <cstdint>

#include "cutsolid/sltypes.h"

struct tagToolList;
struct QXLstock;
struct PickRecord;

// Cut flags handed to the cutters.
inline constexpr long kCutRemove = 0x1;
inline constexpr long kCutCheck = 0x2;
inline constexpr long kCutArcAny = 0xC;
inline constexpr long kCutArcBits = 0x1EC; // sense, plane and against-the-normal bits of an arc
inline constexpr long kCutRapidCheck = 0x800;
inline constexpr long kCutHolderCheck = 0x1000;
inline constexpr long kCutOptimisation = 0x4000;
inline constexpr long kCutFeatureSearch = 0x8000;
inline constexpr long kCutHoleCheck = 0x20000;

// What the interpreter knows about the move being cut; the per-move dispatcher fills it.
struct StockMoveInfo {
    int32_t commandCode = 0; // 5040 skip move, 5030 hole drilling
    bool inCannedCycle = false;
    int32_t arcKind = 0;                     // 5/9 XY, 6/10 ZX, 7/11 YZ; anything else: no arc
    int32_t arcSegment = 0;                  // non-zero: the move continues an arc already cut whole
    qxpos arcStart{}, arcEnd{}, arcCentre{}; // program values of the arc
    uint32_t mirrorBits = 0;                 // mirror state of X, Y, Z (bits 0-2)
    double toolDirection[3] = {0, 0, 1};
    double rotation[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}; // channel's coordinate rotation, row by row
    double arcStartAngle = 0.0, arcEndAngle = 0.0, arcRadius = 0.0; // interpreter values, radians
    int32_t subStep = 0; // the interpreter's split of the move: 0 .. stepCount - 1
    int32_t stepCount = 1;
    int16_t stepFlag = 1; // 0: the cutting load splits the move per revolution (no turning divisor)
    int64_t line = 0;
    double feed = 0.0;
    double spindleSpeed = 0.0;
    bool recordOnly = false; // the interpreter only records motions
};

StockMoveInfo& GetStockMoveInfo();

// The latches of the cutting hook: 0 clear, 1 pending, 2 reported.
struct StockCutLatches {
    int16_t toolCut[8] = {};
    int16_t toolRapid[8] = {};
    int16_t holder[8] = {};
    int16_t attachmentPart[8] = {};
    int16_t kind10[8] = {};
    int16_t kind20[8] = {};
    int16_t turnRefusal[8] = {};
    int16_t plunge = 0;
    int16_t axialMove = 0;
    int16_t ramp = 0;
    int16_t optimisationStop = 0;
    int16_t cutHappened = 0;
    int16_t plungeCut = 0;
    int32_t pathMark = 0;
    uint32_t recordBits = 0; // collision bits 0x10 / 0x20 of the move's motion record
};

StockCutLatches& GetStockCutLatches();
// The block reset's part: every latch but the optimisation stop, the cut-happened and plunge-cut
// switches, and every slot's turning collision switch.
void ResetBlockStockLatches();

// What turning keeps per slot across the sub-steps of a move.
struct TurnSlotState {
    int16_t collision = 0; // set by holder-zone answers and the tool-facet check; cleared per block
    int32_t divisor = 1;   // only every divisor-th sub-step (and the last) is cut
    qxpos pending{};       // where the next cut of the move starts
};
const TurnSlotState& GetTurnSlotState(long slot);

// Hook 0: -1 for a slot outside 0-7, else non-zero when something was cut or hit.
long CutStockByMove(long slot, const qxpos* start, const qxpos* end, int16_t moveCode);

// One move's context.
struct StockCutContext {
    long slot = 0;
    int16_t moveCode = 0;
    qxpos start{}, end{};
    tagToolList* tool = nullptr;
    QXLstock* stock = nullptr;
    bool async = false;
    int16_t report = 0;
};

long ComputeCutFlags(const StockCutContext& ctx, bool turning);
long ArcCutFlags(const StockCutContext& ctx, bool turning);
// 1 plunge along the tool axis, -1 retract, 0 otherwise; axial: whether the move has an axial part.
// frame: three rows of four doubles.
long ToolAxisMoveKind(const qxpos& start, const qxpos& end, const double frame[12], int16_t* axial);
long MillCutMove(StockCutContext& ctx);
// The turning cut of one sub-step: an arc whole out of the profile at its first sub-step, straight
// sub-steps gathered by the slot's divisor out of the profile and then the dexel model, a move off the
// turning plane checked by the tool's facets; 1 when something was cut or hit, else 0.
long TurnCutMove(StockCutContext& ctx);
// The slot's divisor for the move: straight sub-steps of an arc about 3 dexel pitches long; 1 for
// anything else.
int32_t TurnSubStepDivisor(const StockCutContext& ctx);
// The parts of the current station's attachment swept along the move against the stock: a hit
// raises the slot's attachment-part latch (report bit 4 when this call raised it); 0, or the failing
// test's negative result.
long CheckAttachmentParts(StockCutContext& ctx);

// The cut-feature search of the move: each stock pick the move reached gets its detail record (the
// picked point, the tool's sizes, the move). The first stock pick still without one, or null when
// none is left (the search's replay may stop) or a reported pick is not in the list.
PickRecord* SearchCutFeature(QXLstock* stock);
// One pick the stock reports the move reached: 1 when its record got the detail now, 0 when it had
// one, -1 when the number names no stock pick of the list.
long TakeCutFeaturePick(long number, const qxpos& point, const qxpos& normal);

// How far along a skip move (0 to 1) the current mill tool first touches the slot's stock: ratio 1
// outside the dexel editions, left alone for an empty slot, no touch or another tool kind, 0 (and
// -7012) without a tool. 0; -1 for a null ratio.
long SkipMoveTouchRatio(long slot, const qxpos& start, const qxpos& end, double* ratio);

// After the move: each pending latch becomes one message; 0.
long PostPendingCutMessages(long slot, const wchar_t* name);

// Cut-volume tasks on the pool's serial lane.
void mlxBassCutVolumeInit(bool async);
void mlxBassCutVolumeTermAsync(float* record, double* toolTotal, double* runTotal);
void mlxBassCutVolumeUpdateMaxAsync(double* maximum, double* toolTotal, double* runTotal);
void mlxBassCutVolumeTermMaxAsync(float* record, double* maximum);
double GetTotalCutVolume(bool wait);
