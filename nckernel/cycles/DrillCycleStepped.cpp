// The stepped drilling engine of the two-stage (77), diminishing-peck (78) and shifting back-boring
// (87) variants and of multi-stage boring: the plain engine's holes with intermediate levels
// between the R level and the bottom, a shift past the bottom, and returns straight from the
// bottom to the S point or the machine zero.

#include "nckernel/cycles/DrillCycle.h"
#include "nckernel/cycles/DrillCycleBlock.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/motion/CycleHelpers.h"
#include "nckernel/motion/MotionCommon.h"
#include "nckernel/motion/MotionState.h"

#include <cmath>

namespace {

bool Incremental() {
    return GetCoordinateState().IncrementalMode == 1;
}

// Q as a length: with a point as written, without one in least increments.
double ScaledQ(const NcWordSlot& q) {
    return q.value * (q.decimalPoint ? 1.0 : GetNcMachineSettings().leastIncrement);
}

void UpdateTwoStageLevel(const DrillCycleRequest& r, const DrillAxes& axes, bool first) {
    DrillCycleState& s = GetDrillCycleState();
    if (first) s.twoStageLevel = s.initialLevel;
    if (const NcWordSlot* k = MotionWord(L'K')) {
        // K is a level along the drilling axis: a diameter where R is one.
        const double value = k->value * DiameterRFactor(r, false);
        s.rawStage[1] = value;
        s.incrementalFlags |= 4;
        s.twoStageLevel = Incremental() ? s.rLevel + value : value + CycleAxisOffset(axes);
    } else if (Incremental() && (s.incrementalFlags & 4) != 0 && MotionWord(L'R') != nullptr) {
        s.twoStageLevel = s.rLevel + s.rawStage[1];
    }
}

// Multi-stage boring: the levels after I, K, J and Q and the bottom after them.
void UpdateMultiStageLevels(const DrillAxes& axes) {
    DrillCycleState& s = GetDrillCycleState();
    const NcWordSlot* i = MotionWord(L'I');
    if (i == nullptr) return;
    const NcWordSlot* k = MotionWord(L'K');
    const NcWordSlot* j = MotionWord(L'J');
    const NcWordSlot* q = MotionWord(L'Q');
    const NcWordSlot* depth = CycleAxisWord(axes);
    const double raw[4] = {i->value, k ? k->value : 0.0, j ? j->value : 0.0, q ? ScaledQ(*q) : 0.0};
    const NcWordSlot* given[4] = {i, k, j, q};
    const double offset = CycleAxisOffset(axes);
    double level = s.rLevel;
    for (int n = 0; n < 4; ++n) {
        s.rawStage[n] = raw[n];
        if (given[n] != nullptr) s.incrementalFlags |= 2 << n;
        if (Incremental())
            level += raw[n];
        else if (given[n] != nullptr)
            level = raw[n] + offset;
        s.stageLevels[n] = level;
    }
    if (depth != nullptr) s.bottomLevel = Incremental() ? s.stageLevels[3] + depth->value : depth->value + offset;
    s.multiStageBits = 1 | (k != nullptr && j != nullptr ? 2 : 0) | (q != nullptr && depth != nullptr ? 4 : 0);
}

// The drilling moves from the R level by variant; gives the last level reached.
double DrillStages(const DrillCycleRequest& r, const DrillAxes& axes, double point[3]) {
    DrillCycleState& s = GetDrillCycleState();
    double last = s.rLevel;
    const auto to = [&](double level, int moveType) {
        PutCycleLevel(axes, point, level, moveType);
        last = level;
    };
    if (r.steppedVariant == kStepMultiBoring) {
        if (s.multiStageBits & 1) to(s.stageLevels[0], 3);
        if (s.multiStageBits & 2) {
            to(s.stageLevels[1], 5);
            to(s.stageLevels[2], 3);
        }
        if (s.multiStageBits & 4) to(s.stageLevels[3], 5);
    } else if (r.steppedVariant == kStepTwoStage) {
        to(s.twoStageLevel, 3);
    }
    to(s.bottomLevel, 3);
    if (r.steppedVariant == kStepShift && s.shiftOn != 0) {
        const double shift = std::fabs(s.shiftAmount);
        to(s.rLevel <= s.bottomLevel ? s.bottomLevel + shift : s.bottomLevel - shift, 3);
    }
    return last;
}

// Straight from the bottom to the S point or the machine zero; otherwise back to the R level first.
double ReturnFromSteppedHole(const DrillCycleRequest& r, const DrillAxes& axes, double point[3]) {
    DrillCycleState& s = GetDrillCycleState();
    if (s.returnMode == kDrillReturnSPoint) return ReturnToSPoint(axes, point, r.returnMoveType, false);
    if (s.returnMode == kDrillReturnMachineZero) return ReturnToMachineZero(axes, point, false);
    PutReturnToRLevel(axes, point, r.returnMoveType);
    double level = s.rLevel;
    if (s.returnMode == kDrillReturnRetract)
        level = s.retractLevel + CycleAxisOffset(axes);
    else if (s.returnMode == kDrillReturnInitial || r.returnToInitial == 1)
        level = s.initialLevel;
    else
        return level;
    PutCycleLevel(axes, point, level, 5);
    return level;
}

double DrillSteppedHole(const DrillCycleRequest& r, const DrillAxes& axes, double point[3]) {
    DrillCycleState& s = GetDrillCycleState();
    PutCycleLevel(axes, point, s.rLevel, 5);
    const double last = DrillStages(r, axes, point);
    s.holeDepth = std::fabs(last - s.rLevel);
    GetMoveTotals().dwellTime += r.dwell;
    return ReturnFromSteppedHole(r, axes, point);
}

} // namespace

void ExpandStepDrillCycle(DrillCycleRequest r) {
    DrillCycleState& s = GetDrillCycleState();
    DrillAxes axes;
    DrillRepeat repeat;
    bool first = false;
    // The stepped cycles drill along the plane's axis and know no back-boring exception.
    r.flags = 0;
    r.toolCheck = 0;
    if (!StartDrillBlock(r, false, axes, repeat, first)) return;
    const NcWordSlot* q = MotionWord(L'Q');
    switch (r.steppedVariant) {
    case kStepTwoStage:
        UpdateTwoStageLevel(r, axes, first);
        break;
    case kStepDiminishing:
        if (const NcWordSlot* k = MotionWord(L'K')) s.diminishing = k->value;
        break;
    case kStepShift:
        s.shiftOn = 1;
        if (q != nullptr)
            s.shiftAmount = q->value;
        else if (first)
            s.shiftAmount = r.auxiliaryValue;
        break;
    case kStepMultiBoring:
        UpdateMultiStageLevels(axes);
        // Nothing to bore until the stages are known.
        if (s.multiStageBits == 0) return;
        break;
    default:
        break;
    }
    DrillHoles(r, axes, repeat, DrillSteppedHole);
}
