#include "nckernel/cycles/DrillCycleBlock.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/dialects/FixtureOffsetTurn.h"
#include "nckernel/interp/FeedRate.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/interp/RapidAxisPlan.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/motion/AxisValues.h"
#include "nckernel/motion/CycleHelpers.h"
#include "nckernel/motion/MotionCommon.h"
#include "nckernel/motion/LinearBlock.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/nctext/NcMessageList.h"

#include <cmath>
#include <vector>

namespace {

constexpr int kMaxRepeats = 9999;
constexpr long kSPointLocation = 433;

bool Incremental() {
    return GetCoordinateState().IncrementalMode == 1;
}

// A repeat count from a word value; counts beyond the control's four digits are cut there so that
// a mistyped count cannot run for ever.
int CountOf(double value) {
    if (!std::isfinite(value) || value <= 0.0) return 0;
    if (value >= kMaxRepeats) return kMaxRepeats;
    return static_cast<int>(value + 1e-9);
}

// The rotary targets of hole i: the block's A, B and C (added to the current angles in incremental
// mode); on a turning machine and in turning cycles H steps C by the repeats from the block's C (or
// the angle at the block's start). False when the block turns no rotary axis.
bool HoleRotaryTarget(const DrillAxes& axes, int i, const double startRotary[3], double target[3], bool given[3]) {
    const NcWordSlot* words[3] = {MotionWord(L'A'), MotionWord(L'B'), MotionWord(L'C')};
    const bool turning = axes.turning || GetNcMachineSettings().lathe != 0;
    const NcWordSlot* step = turning ? MotionWord(L'H') : nullptr;
    if (words[0] == nullptr && words[1] == nullptr && words[2] == nullptr && step == nullptr) return false;
    const double* current = GetCoordinateState().RotaryProgramPosition;
    for (int k = 0; k < 3; ++k) {
        target[k] = current[k];
        given[k] = words[k] != nullptr;
        if (words[k] != nullptr) target[k] = Incremental() ? current[k] + words[k]->value : words[k]->value;
    }
    if (step != nullptr) {
        const double base = words[2] == nullptr ? startRotary[2]
                            : Incremental()     ? startRotary[2] + words[2]->value
                                                : words[2]->value;
        target[2] = base + i * step->value;
        given[2] = true;
    }
    return true;
}

} // namespace

DrillAxes DrillAxesOfPlane(int plane) {
    switch (plane) {
    case 11:
        return DrillAxes{1, 2, 0};
    case 13:
        return DrillAxes{0, 1, 2};
    default:
        return DrillAxes{2, 0, 1};
    }
}

DrillAxes DrillAxesOf(const DrillCycleRequest& request) {
    if ((request.flags & kDrillTurning) == 0) return DrillAxesOfPlane(ActivePlane());
    const bool side = (request.flags & kDrillSide) != 0 || GetDrillCycleState().nomuraState == 2;
    return side ? DrillAxes{0, 1, 2, true} : DrillAxes{2, 0, 1, true};
}

wchar_t AxisLetter(int axis) {
    return axis == 0 ? L'X' : axis == 1 ? L'Y' : L'Z';
}

double DrillOffset(int axis) {
    return GetCoordinateState().CompensationVector[axis];
}

DrillRepeat ReadDrillRepeat(const DrillAxes& axes, bool useK) {
    const NcMachineSettings& settings = GetNcMachineSettings();
    DrillRepeat r;
    if (const NcWordSlot* l = MotionWord(L'L')) {
        if (std::fabs(l->value) < 1e-10) {
            if (settings.cycleMemoryMode == 1) r.positionOnly = true;
        } else {
            r.count = CountOf(l->value);
        }
    } else if (const NcWordSlot* k = MotionWord(L'K'); useK && k != nullptr) {
        // K went through the axis-word conversion: a K without a point is a count of increments,
        // one with a point carries the factor of decimal input.
        const double pointFactor = settings.dimension2 != 0.0 ? settings.dimension2 : 1.0;
        const double value = k->value / (k->decimalPoint ? pointFactor : settings.leastIncrement);
        if (value <= 1e-10 && settings.cycleMemoryMode == 2)
            r.positionOnly = true;
        else
            r.count = CountOf(value);
    }
    const bool positioned = MotionWord(AxisLetter(axes.first)) != nullptr || MotionWord(AxisLetter(axes.second)) != nullptr;
    int16_t& memorize = GetCoordinateState().MemorizeCycleOnly;
    if (!positioned && settings.cycleMemoryMode == 4) {
        r.positionOnly = true;
        r.count = 0;
    } else if (memorize == 8) {
        r.positionOnly = true;
        memorize = 0;
    } else if (!positioned && settings.cycleExecutionMode == 2) {
        r.count = 0;
    }
    return r;
}

bool StartDrillBlock(const DrillCycleRequest& request, bool useK, DrillAxes& axes, DrillRepeat& repeat,
                     bool& first) {
    DrillCycleState& s = GetDrillCycleState();
    axes = DrillAxesOf(request);
    ChooseCycleAxis(request);
    if (!axes.turning) axes.extra = ParallelAdditionalAxis(s.cycleAxis, 56 + axes.drill);
    if (request.recordType == 0) {
        SetCycleContourName();
        return false;
    }
    repeat = ReadDrillRepeat(axes, useK);
    first = GetMoveState().CurrentMotionCode != kDrillCycleMotionCode;
    CaptureInitialLevel(axes);
    UpdateDrillLevels(request, axes);
    if (const NcWordSlot* q = MotionWord(L'Q')) s.steppedQ = q->value;
    return true;
}

void ChooseCycleAxis(const DrillCycleRequest& request) {
    DrillCycleState& s = GetDrillCycleState();
    const DrillAxes axes = DrillAxesOf(request);
    const int drill = 56 + axes.drill;
    if (!axes.turning && SelectParallelCycleAxis(drill) >= 0) return;
    s.parallelAxis = 0;
    const bool continuing = GetMoveState().CurrentMotionCode == kDrillCycleMotionCode && request.recordType != 0;
    if (continuing && !axes.turning && MotionWord(AxisLetter(axes.drill)) == nullptr &&
        ParallelAdditionalAxis(s.cycleAxis, drill) >= 0)
        return;
    s.cycleAxis = drill;
}

const NcWordSlot* CycleAxisWord(const DrillAxes& axes) {
    if (axes.extra >= 0) return MotionWord(GetNcMachineAxes().axes[axes.extra].letter);
    return MotionWord(AxisLetter(axes.drill));
}

double CycleAxisOffset(const DrillAxes& axes) {
    return axes.extra >= 0 ? 0.0 : DrillOffset(axes.drill);
}

void PutCycleLevel(const DrillAxes& axes, double point[3], double level, int moveType) {
    if (axes.extra < 0) {
        point[axes.drill] = level;
        PutDrillRecord(point, moveType, GetPathClassSettings().cycle);
        return;
    }
    PutAdditionalAxisLevel(axes.extra, level);
    PutAxisPositionRecord(point, moveType);
}

void PutAdditionalAxisLevel(int extra, double level) {
    // The axis word carries the level as an absolute value while every channel's position is
    // written.
    NcWordSlot& word = GetNcWordTable().slots[NcWordSlotIndex(GetNcMachineAxes().axes[extra].letter)];
    const NcWordSlot kept = word;
    CoordinateState& cs = GetCoordinateState();
    const int16_t incremental = cs.IncrementalMode;
    const int16_t additional = cs.AdditionalAxisWords;
    word.setMark = 1;
    word.value = level;
    cs.IncrementalMode = 0;
    cs.AdditionalAxisWords = 1;
    PutPositionRecordsAllChannels();
    cs.IncrementalMode = incremental;
    cs.AdditionalAxisWords = additional;
    word.setMark = kept.setMark;
    word.value = kept.value;
}

void PutReturnToRLevel(const DrillAxes& axes, double point[3], int moveType) {
    const double level = GetDrillCycleState().rLevel;
    const double rate = GetDrillCycleState().returnRate;
    if (moveType != 3 || !(rate > 0.0)) {
        PutCycleLevel(axes, point, level, moveType);
        return;
    }
    // The rate holds for this move only: the feed before it comes back for the next hole's cut.
    FeedRateState& feeds = GetFeedRateState();
    const double kept = feeds.currentFeed;
    double value = rate;
    feeds.currentFeed = rate;
    PutMotionRecord(6101, &value, 0, 0);
    PutCycleLevel(axes, point, level, moveType);
    feeds.currentFeed = kept;
    value = kept;
    PutMotionRecord(6101, &value, 0, 0);
}

void CaptureInitialLevel(const DrillAxes& axes) {
    MoveState& moves = GetMoveState();
    if (moves.CurrentMotionCode == kDrillCycleMotionCode) return;
    DrillCycleState& s = GetDrillCycleState();
    s.initialAxis = axes.extra;
    if (axes.extra >= 0 && axes.extra < kAxisValueCount)
        s.initialLevel = GetAxisValueState().axes[axes.extra].programValue;
    else
        s.initialLevel = ProgramPosition()[axes.drill] + DrillOffset(axes.drill);
    moves.CurrentMotionCode = kDrillCycleMotionCode;
    s.rLevel = s.bottomLevel = s.initialLevel;
}

double DiameterRFactor(const DrillCycleRequest& request, bool side) {
    // A definition for diameter programming gives R in the YZ plane (drilling along X) and in side
    // drilling as a diameter.
    const bool diameterAxis = side || ActivePlane() == 13;
    return diameterAxis && request.definition != nullptr && request.definition->FindOption(L"dia_r_g19") != 0
               ? 0.5
               : 1.0;
}

void UpdateDrillLevels(const DrillCycleRequest& request, const DrillAxes& axes) {
    DrillCycleState& s = GetDrillCycleState();
    const double offset = CycleAxisOffset(axes);
    const NcWordSlot* r = MotionWord(L'R');
    const NcWordSlot* depth = CycleAxisWord(axes);
    if (axes.turning) {
        const bool side = axes.drill == 0;
        if (r != nullptr) {
            double distance = std::fabs(r->value);
            // Diameter programming of the side drilling's R.
            distance *= DiameterRFactor(request, side);
            s.rawR = distance;
            s.rLevel = s.nomuraState == 1 ? s.initialLevel + distance : s.initialLevel - distance;
        }
        if (const NcWordSlot* w = MotionWord(side ? L'U' : L'W'))
            s.bottomLevel = s.rLevel + w->value;
        else if (depth != nullptr)
            s.bottomLevel = depth->value + offset;
        return;
    }
    const double rValue = r != nullptr ? r->value * DiameterRFactor(request, false) : 0.0;
    if (Incremental()) {
        if (r != nullptr) {
            s.rawR = rValue;
            s.incrementalFlags |= 1;
            s.rLevel = rValue + s.initialLevel;
        }
        if (depth != nullptr) {
            s.incrementalFlags |= 0x20;
            s.rawZ = depth->value;
            s.bottomLevel = s.rLevel + depth->value;
        } else if (r != nullptr && (s.incrementalFlags & 0x20) != 0) {
            s.bottomLevel = s.rLevel + s.rawZ;
        }
        return;
    }
    if (r != nullptr) {
        s.incrementalFlags &= ~1;
        s.rLevel = rValue + offset;
    }
    if (depth != nullptr) {
        s.incrementalFlags &= ~0x20;
        s.bottomLevel = depth->value + offset;
    } else if ((s.incrementalFlags & 0x20) != 0) {
        s.bottomLevel = s.rLevel + s.rawZ;
    }
}

void NextHolePosition(const DrillAxes& axes, int i, const double start[3], const double current[3], double hole[3]) {
    for (int k = 0; k < 3; ++k)
        hole[k] = current[k];
    const bool incremental = Incremental();
    const bool lathe = GetNcMachineSettings().lathe != 0;
    // The repeat step of each axis: U for X, V for Y, W for Z.
    const auto step = [](int axis) { return MotionWord(axis == 0 ? L'U' : axis == 1 ? L'V' : L'W'); };
    for (int axis : {axes.first, axes.second}) {
        const NcWordSlot* w = MotionWord(AxisLetter(axis));
        const NcWordSlot* u = step(axis);
        if (axes.turning) {
            // Steps count from the first hole, so that the holes are equally spaced.
            if (w != nullptr)
                hole[axis] = w->value;
            else if (u != nullptr)
                hole[axis] = start[axis] + i * u->value;
        } else if (incremental) {
            if (w != nullptr) hole[axis] = current[axis] + w->value;
        } else if (w != nullptr) {
            hole[axis] = lathe && u != nullptr ? start[axis] + i * u->value : w->value;
        }
    }
}

bool PutRotaryHolePositioning(const DrillAxes& axes, int i, const double startRotary[3], const double point[3]) {
    double target[3];
    bool given[3];
    if (!HoleRotaryTarget(axes, i, startRotary, target, given)) return false;
    double record[21] = {};
    PutRotaryMoveRecord(record, point, target, given, 5, GetPathClassSettings().rapid, 12.0);
    CoordinateState& cs = GetCoordinateState();
    for (int k = 0; k < 3; ++k)
        if (given[k]) cs.RotaryProgramPosition[k] = target[k];
    // A fixture offset turns with the table to the axes' new angles.
    if (cs.FixtureOffsetOn) RotateWorkOffsetByRotaryAxes(1, 0);
    return true;
}

void PutDrillRecord(const double point[3], int moveType, int pathClass) {
    PutPointRecord(point, moveType, pathClass);
    SetProgramPosition(point[0] - DrillOffset(0), point[1] - DrillOffset(1), point[2] - DrillOffset(2));
}

int MachineAxisOfLetter(wchar_t letter) {
    const NcMachineAxes& m = GetNcMachineAxes();
    for (int i = 0; i < kNcAxisCount; ++i)
        if (m.axes[i].letter == letter) return i;
    return -1;
}

namespace {

// A rapid return of the cycle axis to the program value level: planned by the strokes when the
// plain engine's machine plans its returns, else one move.
double ReturnCycleAxisTo(const DrillAxes& axes, double point[3], double level, int moveType, bool planned) {
    const double offsets[3] = {DrillOffset(0), DrillOffset(1), DrillOffset(2)};
    if (planned && moveType == 5 && axes.extra < 0 &&
        ReturnByPlannedAxisSteps(level, axes.drill, point, offsets))
        return point[axes.drill];
    std::vector<double> steps;
    if (planned && moveType == 5 && axes.extra >= 0 && PlanAdditionalAxisReturn(axes.extra, level, steps)) {
        for (double step : steps)
            PutCycleLevel(axes, point, step, 5);
        return steps.back();
    }
    PutCycleLevel(axes, point, level + CycleAxisOffset(axes), moveType);
    return level + CycleAxisOffset(axes);
}

} // namespace

double ReturnToSPoint(const DrillAxes& axes, double point[3], int moveType, bool planned) {
    const DrillCycleState& s = GetDrillCycleState();
    const int axis = axes.extra >= 0 ? axes.extra : MachineAxisOfLetter(AxisLetter(axes.drill));
    double level = 0.0;
    if (axis >= 0 && axis < kDrillAxisCount && s.sPointDefined[axis] != 0) {
        level = s.sPoint[axis];
    } else {
        SetMessageWord(GetNcTextBuffer().currentBlockPos);
        PostNcMessage(-2087, 0, kSPointLocation, 0);
    }
    return ReturnCycleAxisTo(axes, point, level, moveType, planned);
}

double ReturnToMachineZero(const DrillAxes& axes, double point[3], bool planned) {
    double level = 0.0;
    if (axes.extra >= 0) {
        // The reference of an additional U, V or W axis, as its program value.
        const NcAxisRecord& axis = GetNcMachineAxes().axes[axes.extra];
        const NcMachineSettings& settings = GetNcMachineSettings();
        if (axis.letter >= L'U' && axis.letter <= L'W') {
            const double reference[3] = {settings.refPointU[0], settings.refPointV[0], settings.refPointW[0]};
            level = reference[axis.letter - L'U'] - axis.offset[0];
        }
        // A machine that plans its returns by the strokes goes as far as the stroke lets it.
        if (planned && PlannedReturnLimitsAdditionalAxis(axes.extra) && axes.extra < kAxisValueCount)
            level = GetAxisValueState().axes[axes.extra].programValue + 100000.0;
        return ReturnCycleAxisTo(axes, point, level, 5, planned);
    }
    // A machine that plans its returns by the strokes goes as far as the stroke lets it.
    if (planned && PlannedReturnLimitsAxis(axes.drill)) {
        const double far = ProgramPosition()[axes.drill] + 100000.0;
        const double offsets[3] = {DrillOffset(0), DrillOffset(1), DrillOffset(2)};
        if (ReturnByPlannedAxisSteps(far, axes.drill, point, offsets)) return point[axes.drill];
    }
    return ReturnCycleAxisTo(axes, point, GetReferencePointInWork(56 + axes.drill), 5, false);
}

void DrillHoles(const DrillCycleRequest& request, const DrillAxes& axes, const DrillRepeat& repeat,
                DrillHoleBody body) {
    const PathClassSettings& classes = GetPathClassSettings();
    const double start[3] = {ProgramPosition()[0], ProgramPosition()[1], ProgramPosition()[2]};
    double current[3] = {start[0], start[1], start[2]};
    const double* rotaryAtStart = GetCoordinateState().RotaryProgramPosition;
    const double startRotary[3] = {rotaryAtStart[0], rotaryAtStart[1], rotaryAtStart[2]};
    for (int i = 0; i < repeat.count; ++i) {
        double hole[3];
        NextHolePosition(axes, i, start, current, hole);
        if (GetDrillCycleState().parallelAxis != 0 && axes.extra >= 0) {
            // Every channel's position before the hole, the additional axis still where it stands.
            NcWordSlot* word = MotionWord(GetNcMachineAxes().axes[axes.extra].letter);
            const int16_t mark = word != nullptr ? word->setMark : 0;
            if (word != nullptr) word->setMark = 0;
            PutPositionRecordsAllChannels();
            if (word != nullptr) word->setMark = mark;
        }
        double point[3] = {hole[0], hole[1], hole[2]};
        point[axes.first] += DrillOffset(axes.first);
        point[axes.second] += DrillOffset(axes.second);
        point[axes.drill] = current[axes.drill] + DrillOffset(axes.drill);
        // A block with rotary words reaches the hole by one multi-axis record; after a 45-degree
        // rapid the positioning rapids diagonally first, then along one axis.
        if (PutRotaryHolePositioning(axes, i, startRotary, point))
            SetProgramPosition(point[0] - DrillOffset(0), point[1] - DrillOffset(1), point[2] - DrillOffset(2));
        else if (request.positioningMoveType == 5 && GetMoveState().Rapid45Active != 0)
            EmitCycleAxisMove(5, axes.first, axes.second, current[axes.first] + DrillOffset(axes.first),
                              current[axes.second] + DrillOffset(axes.second), point);
        else
            PutDrillRecord(point, request.positioningMoveType, classes.cycle);
        double finalLevel = point[axes.drill];
        if (!repeat.positionOnly) {
            // Hole markers travel in their own display class.
            PutDrillRecord(point, request.recordType, classes.reset);
            finalLevel = body(request, axes, point);
            ++GetDrillCycleState().holesDrilled;
        }
        // The hole ends at its position at the final level.
        double end[3] = {hole[0], hole[1], hole[2]};
        // An additional cycle axis keeps its final level as its own position; the drilling axis stays.
        end[axes.drill] = axes.extra >= 0 ? current[axes.drill] : finalLevel - DrillOffset(axes.drill);
        SetProgramPosition(end[0], end[1], end[2]);
        for (int k = 0; k < 3; ++k)
            current[k] = end[k];
        SetCycleContourName();
    }
    SetStatusLetterByValue(56 + axes.drill);
    FormatCycleStatus();
}
