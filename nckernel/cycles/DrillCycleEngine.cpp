// The plain drilling engine: per hole the positioning, a hole marker, the rapid approach to the R
// level, one feed to the bottom, the dwell and the return by the modal return mode. Pecks, spindle
// reversal and orientation are not separate moves; RunDrillCycle accounts for them afterwards.

#include "nckernel/cycles/DrillCycle.h"
#include "nckernel/cycles/DrillCycleBlock.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/motion/MotionCommon.h"
#include "nckernel/motion/CycleHelpers.h"
#include "nckernel/motion/MotionState.h"

#include <cmath>

namespace {

// The return of one hole from the bottom; gives the level the hole ends at.
double ReturnFromHole(const DrillCycleRequest& r, const DrillAxes& axes, double point[3]) {
    DrillCycleState& s = GetDrillCycleState();
    // The retraction rate holds for the returns to the R level and the retract level.
    const auto toRLevel = [&] { PutReturnToRLevel(axes, point, r.returnMoveType); };
    switch (s.returnMode) {
    case kDrillReturnSPoint:
        PutCycleLevel(axes, point, s.rLevel, r.returnMoveType);
        return ReturnToSPoint(axes, point, 5, true);
    case kDrillReturnMachineZero:
        PutCycleLevel(axes, point, s.rLevel, r.returnMoveType);
        return ReturnToMachineZero(axes, point, true);
    case kDrillReturnRetract:
        toRLevel();
        PutCycleLevel(axes, point, s.retractLevel + CycleAxisOffset(axes), 5);
        return s.retractLevel + CycleAxisOffset(axes);
    default:
        break;
    }
    // Back boring leaves the hole upwards from its bottom: no return to the R level, which lies
    // below the work. It goes on to the initial level in the R level mode too: left at the top of
    // the bore it would travel to the next hole through the work.
    double level = axes.extra >= 0 ? s.bottomLevel : point[axes.drill];
    const bool backBoring = r.toolCheck != 0;
    if (!backBoring) {
        toRLevel();
        level = s.rLevel;
    }
    if (s.returnMode == kDrillReturnInitial || r.returnToInitial == 1 || backBoring) {
        PutCycleLevel(axes, point, s.initialLevel, 5);
        level = s.initialLevel;
    }
    return level;
}

// Approach, one feed to the bottom, the dwell and the return.
double DrillPlainHole(const DrillCycleRequest& r, const DrillAxes& axes, double point[3]) {
    DrillCycleState& s = GetDrillCycleState();
    PutCycleLevel(axes, point, s.rLevel, 5);
    s.holeDepth = std::fabs(s.bottomLevel - s.rLevel);
    PutCycleLevel(axes, point, s.bottomLevel, 3);
    GetMoveTotals().dwellTime += r.dwell;
    return ReturnFromHole(r, axes, point);
}

} // namespace

void ExpandDrillCycle(DrillCycleRequest r) {
    DrillAxes axes;
    DrillRepeat repeat;
    bool first = false;
    if (!StartDrillBlock(r, true, axes, repeat, first)) return;
    DrillHoles(r, axes, repeat, DrillPlainHole);
}
