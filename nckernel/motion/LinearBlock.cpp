#include "nckernel/motion/LinearBlock.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/KinematicRoutines.h"
#include "nckernel/coords/PolarCoordinates.h"
#include "nckernel/coords/SlantMachining.h"
#include "nckernel/coords/TransformChain.h"
#include "nckernel/dialects/FixtureOffsetTurn.h"
#include "nckernel/interp/KernelHelpers.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/motion/ArcBlock.h"
#include "nckernel/motion/CompCommands.h"
#include "nckernel/motion/MotionCommon.h"
#include "nckernel/motion/RadiusComp.h"

#include <cmath>

namespace {

constexpr long kSite = 213;

bool IsCompPathActive(int state) {
    return state != 1422 && state != 1432 && state != 1441;
}

// Cosine between the move direction and the offset link of CompDirection; 1 for a null vector.
double LinkCosine() {
    const double* d = GetCompensationState().CompDirection;
    const double a = std::hypot(d[0], d[1]), b = std::hypot(d[2], d[3]);
    if (a < 1e-12 || b < 1e-12) return 1.0;
    return (d[0] * d[2] + d[1] * d[3]) / (a * b);
}

void SetToolPoint(const double point[3]) {
    for (int i = 0; i < 3; ++i)
        GetCompensationState().CompMoveRecord[i] = point[i];
}

void EmitCompPoint(const double point[3], int kind, int pathClass) {
    CompensationState& c = GetCompensationState();
    c.CompPointEmission = 1;
    PutPointRecord(point, kind, pathClass);
    c.CompPointEmission = 0;
    UpdateMachinePosition(point[0], point[1], point[2]);
    SetToolPoint(point);
}

// A block with A, B or C words, or with the rotary targets of a tool axis it gives: the targets go
// out in record 1621 and those of the words become the rotary program position. False when the
// block moves no rotary axis.
bool EmitRotaryMove(const double end[3], int kind, int pathClass, double moveRecord[21],
                    const double* toolAxisTargets) {
    const NcWordSlot* words[3] = {MotionWord(L'A'), MotionWord(L'B'), MotionWord(L'C')};
    if (!words[0] && !words[1] && !words[2] && toolAxisTargets == nullptr) return false;
    CoordinateState& cs = GetCoordinateState();
    const bool incremental = cs.IncrementalMode == 1;
    double target[3];
    bool given[3] = {};
    for (int i = 0; i < 3; ++i) {
        target[i] = cs.RotaryProgramPosition[i];
        if (toolAxisTargets != nullptr) {
            target[i] = toolAxisTargets[i];
            given[i] = true;
            continue;
        }
        if (words[i] == nullptr) continue;
        target[i] = incremental ? target[i] + words[i]->value : words[i]->value;
        given[i] = true;
    }
    PutRotaryMoveRecord(moveRecord, end, target, given, kind, pathClass, moveRecord[6]);
    for (int i = 0; i < 3; ++i)
        if (given[i] && words[i] != nullptr) cs.RotaryProgramPosition[i] = target[i];
    // A fixture offset turns with the table to the axes' new angles.
    if (cs.FixtureOffsetOn) RotateWorkOffsetByRotaryAxes(1, 0);
    return true;
}

// A block with A, B or C words in machine coordinates: the words are the axes' machine values.
// The kinematics sees no rotary offsets, the travel runs from the machine values, and the program
// rotary position is the machine value less the offsets. False when the block moves no rotary axis.
bool EmitMachineRotaryMove(const double end[3], int kind, int pathClass, double kindValue, double moveRecord[21]) {
    const NcWordSlot* words[3] = {MotionWord(L'A'), MotionWord(L'B'), MotionWord(L'C')};
    if (!words[0] && !words[1] && !words[2]) return false;
    CoordinateState& cs = GetCoordinateState();
    const RotaryOffsetSets saved;
    double target[3], from[3];
    bool given[3] = {};
    for (int i = 0; i < 3; ++i) {
        from[i] = cs.RotaryProgramPosition[i] + saved.work[i] + saved.local[i] + saved.shift[i];
        target[i] = words[i] ? words[i]->value : from[i];
        given[i] = words[i] != nullptr;
    }
    RotaryOffsetSets::Clear();
    PutRotaryMoveRecord(moveRecord, end, target, given, kind, pathClass, kindValue, from);
    saved.Restore();
    for (int i = 0; i < 3; ++i) {
        if (!given[i]) continue;
        cs.RotaryMachinePosition[i] = target[i];
        cs.RotaryProgramPosition[i] = target[i] - (saved.work[i] + saved.local[i] + saved.shift[i]);
    }
    if (cs.FixtureOffsetOn) RotateWorkOffsetByRotaryAxes(1, 0);
    return true;
}

} // namespace

RotaryOffsetSets::RotaryOffsetSets() {
    const CoordinateState& cs = GetCoordinateState();
    for (int i = 0; i < 3; ++i) {
        work[i] = cs.RotaryWorkOffset[i];
        local[i] = cs.RotaryLocalOffset[i];
        shift[i] = cs.RotaryOriginShift[i];
    }
}

void RotaryOffsetSets::Clear() {
    CoordinateState& cs = GetCoordinateState();
    for (int i = 0; i < 3; ++i)
        cs.RotaryWorkOffset[i] = cs.RotaryLocalOffset[i] = cs.RotaryOriginShift[i] = 0.0;
}

void RotaryOffsetSets::Restore() const {
    CoordinateState& cs = GetCoordinateState();
    for (int i = 0; i < 3; ++i) {
        cs.RotaryWorkOffset[i] = work[i];
        cs.RotaryLocalOffset[i] = local[i];
        cs.RotaryOriginShift[i] = shift[i];
    }
}

void RotaryTravel(const double target[3], const bool given[3], double travel[3], const double* from) {
    double values[3] = {target[0], target[1], target[2]};
    double* passed[3] = {};
    for (int i = 0; i < 3; ++i)
        if (given[i]) passed[i] = &values[i];
    if (CallChannelKinematics(travel, 30, passed[0], passed[1], passed[2])) return;
    // The replay turns the axes by these values and adds them to the angles it holds: a repeated
    // target is no turn, and the last target is where the next travel starts.
    if (from == nullptr) from = GetCoordinateState().RotaryProgramPosition;
    for (int i = 0; i < 3; ++i)
        travel[i] = given[i] ? target[i] - from[i] : 0.0;
}

void PutRotaryMoveRecord(double* record, const double end[3], const double target[3], const bool given[3],
                         int kind, int pathClass, double kindValue, const double* from) {
    double rotary[3] = {};
    RotaryTravel(target, given, rotary, from);
    PutRotaryRecordValues(record, end, rotary, kind, pathClass, kindValue);
}

void PutRotaryRecordValues(double* record, const double end[3], const double rotary[3], int kind, int pathClass,
                           double kindValue, double tableCompensation) {
    const CoordinateState& cs = GetCoordinateState();
    const ChannelState& k = CurrentChannelState();
    const ToolOffsetState& o = GetToolOffsetState();
    for (int i = 0; i < 3; ++i) {
        record[i] = end[i];
        record[3 + i] = rotary[i];
        record[7 + i] = -k.toolReferenceOffset[i];
        record[11 + i] = o.LengthOffsetVector[i];
        record[16 + i] = cs.WorkOffset[i] + cs.OriginShift[i] + cs.LocalOffset[i];
    }
    record[6] = kindValue;
    record[10] = LengthCompMode();
    record[14] = 0.0;
    record[15] = cs.MachineCoordinateFlag;
    record[19] = tableCompensation;
    record[20] = FirstAdditionalAxisPosition();
    PutMotionRecord(1621, record, static_cast<short>(kind), pathClass);
}

bool IsLeftSide(int side) {
    return side == 1420 || side == 1421;
}

bool IsRightSide(int side) {
    return side == 1430 || side == 1431;
}

// Automatic radius compensation: cutting moves advance the stage, a rapid after the second cutting
// move takes the tool off the path.
void AdvanceAutoCompStage(bool cutting, bool rapid) {
    CompensationState& c = GetCompensationState();
    if (cutting) {
        if (c.CompAutoStage == 0) {
            c.CompAutoStage = 1;
            c.CompSubState = 14243;
        } else if (c.CompAutoStage == 1) {
            c.CompAutoStage = 2;
            c.CompSubState = 14143;
        }
    } else if (rapid) {
        if (c.CompAutoStage == 2) RadiusCompMode() = 1440;
        if (c.CompAutoStage == 1 || c.CompAutoStage == 2) c.CompAutoStage = 0;
    }
}

// The side of a cutting move in the automatic mode from its direction in the turning plane (Z, X).
void ApplyAutomaticSide(const double start[3], const double end[3]) {
    CompensationState& c = GetCompensationState();
    const int sub = c.CompSubState;
    if (sub == 14341 || sub == 14342) {
        c.LookaheadCompState = sub == 14341 ? 1420 : 1430;
        return;
    }
    if (sub != 14243 && sub != 14143) return;
    const int side = SeicosAutoCompSide(end[2] - start[2], end[0] - start[0]);
    if (side == 14070) return;
    const int lookahead = IsLeftSide(side) ? 1420 : IsRightSide(side) ? 1430 : 0;
    c.LookaheadCompState = lookahead;
    // The first cutting move starts up on its side; later ones take the side in effect at once.
    RadiusCompMode() = sub == 14243 && lookahead != 0 ? lookahead : side;
}

int CheckPlaneMotion(int hasLength) {
    CompensationState& c = GetCompensationState();
    const PlaneAxes p = PlaneAxesOf(ActivePlane());
    c.CompDirection[0] = c.CompMoveRecord[6 + p.u] - c.CompMoveRecord[3 + p.u];
    c.CompDirection[1] = c.CompMoveRecord[6 + p.v] - c.CompMoveRecord[3 + p.v];
    const wchar_t axes[3] = {L'X', L'Y', L'Z'};
    if ((!HasMotionWord(axes[p.u]) && !HasMotionWord(axes[p.v])) || hasLength == 0) {
        c.CompHoldVector = 1;
        return 0;
    }
    return 1;
}

void CompLineStartup(int kind, int pathClass) {
    CompensationState& c = GetCompensationState();
    OffsetVector* ring = c.OffsetVectorRing;
    c.CornerChainHead = nullptr;
    c.DeferredLink = nullptr;
    ring[2].filled = ring[3].filled = 0;
    ReadCompensationLookahead();
    // Nothing follows to offset against: the start-up line's own end vector stands in.
    if (!ring[2].filled) {
        const double* s = c.CompMoveRecord + 3;
        BuildLineLookaheadVector(ring[2], ring[3], s, 1);
        const PlaneAxes p = PlaneAxesOf(ActivePlane());
        ring[2].px = c.CompMoveRecord[6 + p.u];
        ring[2].py = c.CompMoveRecord[6 + p.v];
    }
    PutAuxPoint(c.CompMoveRecord + 3);
    double point[3];
    OffsetPointOfVector(point, ring[2], kind);
    const PlaneAxes p = PlaneAxesOf(ActivePlane());
    const double ou = point[p.u] - c.CompMoveRecord[3 + p.u];
    const double ov = point[p.v] - c.CompMoveRecord[3 + p.v];
    if (std::fabs(ou) >= 1e-7 || std::fabs(ov) >= 1e-7) {
        c.CompDirection[2] = ou;
        c.CompDirection[3] = ov;
        c.CompDirection[4] = LinkCosine();
        if (c.CompDirection[4] < 0.0) PostBlockMessage(-2021, kSite, 1);
    } else {
        c.CompDirection[4] = LinkCosine();
    }
    EmitCompPoint(point, kind, pathClass);
    c.lastEmitted = ring[2];
    c.lastEmitted.next = nullptr;
    PutAuxPoint(c.CompMoveRecord + 6);
    c.CompHoldVector = 0;
    if (c.CompModeState == 1441 || c.CompModeState == 14143) c.CompSubState = 14143;
    c.NoseStartVectorGiven = 0;
}

void CompLineInProgress(int kind, int pathClass) {
    CompensationState& c = GetCompensationState();
    OffsetVector* ring = c.OffsetVectorRing;
    const PlaneAxes p = PlaneAxesOf(ActivePlane());
    if (c.CompHoldVector) {
        TakeFrameChangesRun();
        PutAuxPoint(c.CompMoveRecord);
        OffsetVector held = c.lastEmitted;
        held.px = c.CompMoveRecord[6 + p.u];
        held.py = c.CompMoveRecord[6 + p.v];
        double point[3];
        OffsetPointOfVector(point, held, kind);
        point[p.w] = c.CompMoveRecord[6 + p.w];
        EmitCompPoint(point, kind, pathClass);
        PutAuxPoint(c.CompMoveRecord + 6);
        c.CompHoldVector = 0;
        // What was read ahead before this block stood in for it (a kept vector has no corner):
        // the next move must find itself next in the ring, not the element before this one.
        ring[2].filled = ring[3].filled = 0;
        ReadCompensationLookahead();
        return;
    }
    AdvanceOffsetRing();
    PutAuxPoint(c.CompMoveRecord);
    if (c.DeferredLink) {
        const OffsetVector link = *c.DeferredLink;
        c.DeferredLink = nullptr;
        c.CompPointEmission = 1;
        EmitVectorChain(&link, kind, pathClass);
        c.CompPointEmission = 0;
    }
    if (c.LookaheadCompState == 1441 || !ring[2].filled) {
        c.chain[0] = ring[1];
        c.chain[0].next = nullptr;
        c.CornerChainHead = &c.chain[0];
    } else if (!BuildAutomaticCorner()) {
        ComputeCornerVectors(ring[1], ring[2]);
    }
    if (c.geometryFault) return;
    const OffsetVector head = *c.CornerChainHead;
    double point[3];
    OffsetPointOfVector(point, head, kind);
    point[p.w] = c.CompMoveRecord[6 + p.w];
    c.CompDirection[2] = point[p.u] - c.CompMoveRecord[p.u];
    c.CompDirection[3] = point[p.v] - c.CompMoveRecord[p.v];
    c.CompDirection[4] = LinkCosine();
    // A corner link running against the programmed move (a step shorter than the cutter radius)
    // is warned about on the block and still cut, as the start-up and cancel links are.
    if (c.CompDirection[4] < 0.0) PostBlockMessage(-2021, kSite, 2);
    EmitCompPoint(point, kind, pathClass);
    c.lastEmitted = head;
    c.lastEmitted.next = nullptr;
    c.CompPointEmission = 1;
    EmitVectorChain(head.next, kind, pathClass);
    c.CompPointEmission = 0;
    PutAuxPoint(c.CompMoveRecord + 6);
    c.CompHoldVector = 0;
}

int CompLineCancel(int kind, int pathClass) {
    CompensationState& c = GetCompensationState();
    TakeFrameChangesRun();
    const PlaneAxes p = PlaneAxesOf(ActivePlane());
    PutAuxPoint(c.CompMoveRecord);
    double du = c.CompMoveRecord[6 + p.u] - c.CompMoveRecord[p.u];
    double dv = c.CompMoveRecord[6 + p.v] - c.CompMoveRecord[p.v];
    c.CompDirection[2] = std::fabs(du) < 1e-4 ? 0.0 : du;
    c.CompDirection[3] = std::fabs(dv) < 1e-4 ? 0.0 : dv;
    for (int i = 0; i < 2; ++i)
        if (std::fabs(c.CompDirection[i]) < 1e-4) c.CompDirection[i] = 0.0;
    c.CompDirection[4] = LinkCosine();
    if ((std::fabs(du) >= 1e-7 || std::fabs(dv) >= 1e-7) && c.CompDirection[4] < 0.0)
        PostBlockMessage(-2021, kSite, 3);
    EmitCompPoint(c.CompMoveRecord + 6, kind, pathClass);
    c.lastEmitted = OffsetVector{};
    PutAuxPoint(c.CompMoveRecord + 6);
    return 0;
}

void ExecuteLinearBlock(double* moveRecord, int kind, int pathClass, double kindValue, int) {
    CompensationState& c = GetCompensationState();
    CoordinateState& cs = GetCoordinateState();
    for (double& d : c.CompDirection)
        d = 0.0;
    const int callerKind = kind;
    const int callerClass = pathClass;
    const bool automatic = c.CompModeState == 14143, cutting = kind == 3;
    if (automatic) AdvanceAutoCompStage(cutting, kind == 5);
    int state = RadiusCompMode();
    int recordKind = kind, recordClass = pathClass;
    if (IsCompPathActive(state) || (automatic && cutting)) {
        recordKind = kind & ~1;
        recordClass = GetPathClassSettings().auxCircle;
    }

    const wchar_t axes[3] = {L'X', L'Y', L'Z'};
    bool any = false;
    for (wchar_t letter : {L'X', L'Y', L'Z', L'A', L'B', L'C'}) {
        const NcWordSlot* w = MotionWord(letter);
        if (!w) continue;
        any = true;
        if (IsBadWord(w)) {
            PostBlockMessage(-2015, 124, 1);
            return;
        }
    }
    // Under the tool-axis length modes the block's I, J, K give the tool axis, and the rotary
    // targets that put the tool along it.
    const bool axisMode = ToolAxisFollowsBlock();
    double toolAxisTargets[3] = {};
    const bool toolAxis = ToolAxisRotaryTargets(toolAxisTargets);
    if (!any && !cs.AdditionalAxisWords && !axisMode) return;
    if (cutting) PutPendingFeedRecord();

    const bool incremental = cs.IncrementalMode == 1 && cs.MachineCoordinateFlag == 0;
    double* program = ProgramPosition();
    double start[3], end[3], programmed[3];
    for (int i = 0; i < 3; ++i) {
        start[i] = program[i] + c.PositionOffsetShift[i];
        const NcWordSlot* w = MotionWord(axes[i]);
        programmed[i] = w ? (incremental ? program[i] + w->value : w->value) : program[i];
        end[i] = programmed[i] + c.PositionOffsetShift[i];
        if (w != nullptr) {
            // The tool position offset of the block lengthens or shortens the move; the difference
            // stays as the shift of the following moves.
            end[i] = ApplyPositionOffset(start[i], programmed[i] - program[i], w->negative ? 1 : 0);
            c.PositionOffsetShift[i] = end[i] - programmed[i];
        }
        if (std::fabs(c.PositionOffsetShift[i]) < 1e-10) c.PositionOffsetShift[i] = 0.0;
    }

    if (cs.MachineCoordinateFlag) {
        // Machine coordinates: the words are the machine position itself; an axis without a word
        // stays at its machine position (its end, the tool point, is that less the length offset,
        // which the conversion to the record's point takes off).
        double* machine = MachinePosition();
        double target[3];
        for (int i = 0; i < 3; ++i) {
            const NcWordSlot* w = MotionWord(axes[i]);
            target[i] = w ? w->value : machine[i];
        }
        double p[3];
        MachineToProgramPosition(target[0], target[1], target[2], p, nullptr, nullptr);
        if (!EmitMachineRotaryMove(p, recordKind, recordClass, kindValue, moveRecord))
            PutPointRecord(p, recordKind, recordClass);
        for (int i = 0; i < 3; ++i)
            machine[i] = target[i];
        UpdateWorkPosition();
        for (int i = 0; i < 3; ++i) {
            c.CompMoveRecord[3 + i] = start[i];
            c.CompMoveRecord[6 + i] = p[i];
            c.CompMoveRecord[i] = p[i];
            moveRecord[i] = p[i];
        }
        return;
    }

    if (state == 1422 || state == 1432) {
        // The offset along the programmed vector: the end moves by the amount along its unit
        // vector (against it for the right-hand command).
        const wchar_t ijk[3] = {L'I', L'J', L'K'};
        for (int i = 0; i < 3; ++i)
            if (const NcWordSlot* w = MotionWord(ijk[i]); w != nullptr && !IsBadWord(w)) c.LastCompIJK[i] = w->value;
        const double* n = c.LastCompIJK;
        const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (length >= 1e-10) {
            const double amount = c.CompAmountIsDiameter == 1 ? 0.5 * c.CompOffsetAmount : c.CompOffsetAmount;
            const double s = (state == 1422 ? amount : -amount) / length;
            for (int i = 0; i < 3; ++i)
                end[i] += s * n[i];
        }
    }
    // Slant turning: the end point lies in the tilted plane, which the slant matrices turn and shift.
    if (GetSlantMachiningState().slantModeOn != 0) {
        qxpos p{end[0], end[1], end[2]};
        ApplySlantTransform(p);
        end[0] = p.x, end[1] = p.y, end[2] = p.z;
    }
    for (int i = 0; i < 3; ++i)
        moveRecord[i] = end[i];
    moveRecord[6] = kindValue;
    if (!EmitRotaryMove(end, recordKind, recordClass, moveRecord, toolAxis ? toolAxisTargets : nullptr))
        PutPointRecord(end, recordKind, recordClass);
    for (int i = 0; i < 3; ++i) {
        c.CompMoveRecord[3 + i] = start[i];
        c.CompMoveRecord[6 + i] = end[i];
    }
    SetProgramPosition(programmed[0], programmed[1], programmed[2]);
    const bool hasLength =
        std::fabs(end[0] - start[0]) + std::fabs(end[1] - start[1]) + std::fabs(end[2] - start[2]) >= 1e-10;

    if (automatic && cutting) {
        ApplyAutomaticSide(start, end);
        state = RadiusCompMode();
    }
    switch (state) {
    case 1420:
    case 1430:
        // A turning start-up waits for a move in the plane; a milling one starts up on any move.
        if (CheckPlaneMotion(hasLength ? 1 : 0) == 0 && GetNcMachineSettings().lathe != 0) break;
        c.CompHoldVector = 0;
        CompLineStartup(callerKind, callerClass);
        RadiusCompMode() = state + 1;
        break;
    case 1421:
    case 1431:
        CheckPlaneMotion(hasLength ? 1 : 0);
        CompLineInProgress(callerKind, callerClass);
        break;
    case 1440:
        CheckPlaneMotion(hasLength ? 1 : 0);
        CompLineCancel(callerKind, callerClass);
        RadiusCompMode() = 1441;
        break;
    default:
        for (int i = 0; i < 3; ++i)
            c.CompMoveRecord[i] = end[i];
        break;
    }
    for (wchar_t letter : {L'A', L'B', L'C'})
        if (NcWordSlot* w = MotionWord(letter)) w->setMark = 0;
}
