#include "nckernel/cycles/SeicosDrillCycle.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/Planes.h"
#include "nckernel/cycles/DrillCycleBlock.h"
#include "nckernel/cycles/LatheCycleRecord.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/FeedRate.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/motion/AxisValues.h"
#include "nckernel/motion/CycleHelpers.h"
#include "nckernel/motion/MotionCommon.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/views/HoleReport.h"

#include <cmath>

namespace {

constexpr long kSPointLocation = 434;
constexpr int kMaxRepeats = 9999;

enum class Dwell { None, Always, OptionZero, OptionSet };

struct SeicosRow {
    int32_t cycle;
    int16_t recordType;
    int16_t returnMove;
    Dwell dwell;
};

bool Idle() {
    return RunMode() == 1203 || RunMode() == 1204;
}

bool Incremental() {
    return GetCoordinateState().IncrementalMode == 1;
}

SeicosDrillFields& Fields() {
    return GetDrillCycleState().seicos;
}

// P as dwell units, in minutes, when the row dwells (option word 2 decides for the peck and tapping
// cycles).
double DwellOf(const SeicosRow& row, const NcCommandDef* def) {
    const NcWordSlot* p = MotionWord(L'P');
    if (p == nullptr || row.dwell == Dwell::None) return 0.0;
    const bool option = CycleOptionNumber(def, 2) != 0.0;
    if ((row.dwell == Dwell::OptionZero && option) || (row.dwell == Dwell::OptionSet && !option)) return 0.0;
    return DrillDwellMinutes(p->value);
}

DrillCycleRequest RequestOf(const SeicosRow& row, NcAddressGroup* group, NcCommandDef* def) {
    DrillCycleRequest r = MakeDrillRequest(group, def, row.cycle, row.recordType, row.returnMove);
    r.dwell = DwellOf(row, def);
    return r;
}

int Run(const SeicosRow& row, NcAddressGroup* group, NcCommandDef* def) {
    if (Idle()) return 0;
    RunSeicosDrillCycle(RequestOf(row, group, def));
    return 0;
}

// 83 and 83.1: Q, or I minus J, is the modal peck depth.
void TakePeckDepth() {
    const NcWordSlot* q = MotionWord(L'Q');
    const NcWordSlot* i = MotionWord(L'I');
    const NcWordSlot* j = MotionWord(L'J');
    if (q != nullptr)
        Fields().q = ScaledCycleWord(*q);
    else if (i != nullptr && j != nullptr)
        Fields().q = ScaledCycleWord(*i) - ScaledCycleWord(*j);
}

// 86.1 and 87: the bottom shift by I/J/K (option word 1 set) or by Q along the first axis.
void TakeBottomShift(const NcCommandDef* def) {
    SeicosDrillFields& f = Fields();
    if (CycleOptionNumber(def, 1) != 0.0) {
        if (MotionWord(L'I') || MotionWord(L'J') || MotionWord(L'K')) f.shiftByIjk = 1;
    } else if (const NcWordSlot* q = MotionWord(L'Q')) {
        f.shiftAmount = q->value;
        f.shiftByQ = 1;
    }
}

bool BlockHasCycleWords() {
    for (wchar_t letter : {L'X', L'Y', L'Z', L'R', L'A', L'B', L'C'})
        if (MotionWord(letter) != nullptr) return true;
    return false;
}

int16_t PositioningMoveType(const NcCommandDef* def) {
    if (def == nullptr || def->FindOption(L"bygroup1") == 0) return 5;
    const int group = GetNcAddressTable().interpolationGroup;
    const double g1 = group >= 0 && group < 31 ? GetBlockStepState().gValues[group] : 0.0;
    return std::fabs(g1 - 1.0) <= 1e-10 ? 3 : 5;
}

int CountOf(double value) {
    if (!std::isfinite(value) || value <= 0.0) return 0;
    if (value >= kMaxRepeats) return kMaxRepeats;
    return static_cast<int>(value + 1e-9);
}

// One cycle record at point; the program position follows it (the SEICOS engine adds no offsets).
void Put(const double point[3], int moveType, int pathClass) {
    PutPointRecord(point, moveType, pathClass);
    SetProgramPosition(point[0], point[1], point[2]);
}

// The letter of an axis' shift word: I for X, J for Y, K for Z.
wchar_t ShiftLetter(int axis) {
    return axis == 0 ? L'I' : axis == 1 ? L'J' : L'K';
}

// The levels of the block: no compensation offsets, R and depth as programmed (incremental from the
// initial level and from R), and the second approach level below R.
void UpdateLevels(const DrillCycleRequest& request, const DrillAxes& axes) {
    DrillCycleState& s = GetDrillCycleState();
    SeicosDrillFields& f = s.seicos;
    MoveState& moves = GetMoveState();
    if (moves.CurrentMotionCode != kDrillCycleMotionCode) {
        s.initialAxis = axes.extra;
        s.initialLevel = axes.extra >= 0 && axes.extra < kAxisValueCount
                             ? GetAxisValueState().axes[axes.extra].programValue
                             : ProgramPosition()[axes.drill];
        moves.CurrentMotionCode = kDrillCycleMotionCode;
        s.rLevel = s.bottomLevel = s.initialLevel;
        f.secondLevel = s.initialLevel;
    }
    const NcWordSlot* rWord = MotionWord(L'R');
    const NcWordSlot* depth = CycleAxisWord(axes);
    double r = rWord != nullptr ? rWord->value : 0.0;
    if (rWord != nullptr && ActivePlane() == 13 && request.definition != nullptr &&
        request.definition->FindOption(L"dia_r_g19") != 0)
        r *= 0.5;
    if (Incremental()) {
        if (rWord != nullptr) {
            f.rawR = r;
            f.incrementalFlags |= 1;
            s.rLevel = r + s.initialLevel;
        }
        if (depth != nullptr) {
            f.incrementalFlags |= 0x20;
            f.rawDepth = depth->value;
            s.bottomLevel = s.rLevel + depth->value;
        } else if (rWord != nullptr && (f.incrementalFlags & 0x20) != 0) {
            s.bottomLevel = s.rLevel + f.rawDepth;
        }
    } else {
        if (rWord != nullptr) {
            f.incrementalFlags &= ~1;
            s.rLevel = r;
        }
        if (depth != nullptr) {
            f.incrementalFlags &= ~0x20;
            s.bottomLevel = depth->value;
        } else if ((f.incrementalFlags & 0x20) != 0) {
            s.bottomLevel = s.rLevel + f.rawDepth;
        }
    }
    // Option word 1 names the word of the second distance: D, or (zero) a second R in the block.
    const NcWordSlot* d = MotionWord(L'D');
    const NcWordSlot* secondR = rWord != nullptr && rWord->next != nullptr && rWord->next->setMark != 0
                                    ? rWord->next
                                    : nullptr;
    const NcWordSlot* distance = CycleOptionNumber(request.definition, 1) != 0.0 ? d : secondR;
    if (distance != nullptr) {
        f.secondDistance = distance->value;
        f.secondLevel = s.rLevel + f.secondDistance;
    } else if (rWord != nullptr) {
        f.secondLevel = s.rLevel + f.secondDistance;
    }
    if (const NcWordSlot* e = MotionWord(L'E')) f.secondFeed = e->value;
}

// The drilling axis' S point (0 with -2087 when it has none).
double SPointLevel(const DrillAxes& axes) {
    const DrillCycleState& s = GetDrillCycleState();
    const int axis = MachineAxisOfLetter(AxisLetter(axes.drill));
    if (axis >= 0 && axis < kDrillAxisCount && s.sPointDefined[axis] != 0) return s.sPoint[axis];
    SetMessageWord(GetNcTextBuffer().currentBlockPos);
    PostNcMessage(-2087, 0, kSPointLocation, 0);
    return 0.0;
}

// The cycle axis to level: the drilling axis by one record at point, an additional axis by its
// position records.
void ToLevel(const DrillAxes& axes, double point[3], double level, int moveType) {
    if (axes.extra >= 0) {
        PutCycleLevel(axes, point, level, moveType);
        return;
    }
    point[axes.drill] = level;
    Put(point, moveType, GetPathClassSettings().cycle);
}

// The taps, the reamer and the boring cycle that feeds out leave the hole at feed: a tap pulled out
// at rapid strips its thread, a reamer marks the bore. The peck drills, whose return move serves
// their S-point return, rapid out like every other drill.
bool LeavesAtFeed(const DrillCycleRequest& r) {
    return r.returnMoveType == 3 && r.cycleNumber != 83 && r.cycleNumber != 831;
}

// Approach, drilling, bottom shift, dwell and return of one hole from its marker; the level it ends at.
double DrillHole(const DrillCycleRequest& r, const DrillAxes& axes, double point[3]) {
    DrillCycleState& s = GetDrillCycleState();
    SeicosDrillFields& f = s.seicos;
    const int cycle = GetPathClassSettings().cycle;
    ToLevel(axes, point, s.rLevel, 5);
    // The second approach runs when its level lies away from R (a level left at R or at the initial
    // level by a block without D would be a zero or a backward feed).
    const bool secondApproach = std::fabs(f.secondLevel - s.rLevel) > 1e-10 && f.secondDistance != 0.0;
    if (secondApproach) {
        FeedRateState& feeds = GetFeedRateState();
        feeds.savedFeed = feeds.currentFeed;
        if (f.secondFeed != 0.0) ApplyCycleFeedWord(f.secondFeed, true);
        ToLevel(axes, point, f.secondLevel, 3);
        PutRecord6101();
    }
    f.holeDepth = std::fabs(s.bottomLevel - s.rLevel);
    ToLevel(axes, point, s.bottomLevel, 3);
    double shift[3] = {};
    const bool shifted = f.shiftByQ != 0 || f.shiftByIjk != 0;
    if (f.shiftByQ != 0) {
        shift[axes.first] = f.shiftAmount;
    } else if (f.shiftByIjk != 0) {
        for (int axis : {axes.first, axes.second})
            if (const NcWordSlot* w = MotionWord(ShiftLetter(axis))) shift[axis] = w->value;
    }
    if (shifted) {
        for (int k = 0; k < 3; ++k)
            point[k] += shift[k];
        Put(point, 5, cycle);
    }
    GetMoveTotals().dwellTime += r.dwell;
    // A cycle that leaves at feed is out of the hole at the level where its cutting feed began: the
    // second approach level when there is one. It feeds back along that cut only, so that the
    // retract retraces the cut (no second hole in the hole list).
    const bool feedOut = LeavesAtFeed(r);
    const double exitLevel = secondApproach ? f.secondLevel : s.rLevel;
    double level = s.rLevel;
    switch (s.returnMode) {
    case kDrillReturnSPoint: {
        // A return at feed feeds out of the hole along its cut, then rapids on: fed the whole way,
        // the feed from the bottom to the S point would enter the hole list as a second hole.
        const bool fed = r.returnMoveType == 3;
        if (fed) ToLevel(axes, point, exitLevel, 3);
        if (axes.extra >= 0) {
            level = ReturnToSPoint(axes, point, fed ? 5 : r.returnMoveType, false);
            break;
        }
        level = SPointLevel(axes);
        ToLevel(axes, point, level, fed ? 5 : r.returnMoveType);
        break;
    }
    case kDrillReturnMachineZero:
        // Out of the hole first: the return to the reference is a rapid.
        if (feedOut) ToLevel(axes, point, exitLevel, 3);
        if (axes.extra >= 0) {
            level = ReturnToMachineZero(axes, point, false);
            break;
        }
        level = GetReferencePointInWork(56 + axes.drill);
        ToLevel(axes, point, level, 5);
        break;
    default:
        // Back to the R level, then to the initial level by rapid.
        if (feedOut) ToLevel(axes, point, exitLevel, 3);
        if (!feedOut || secondApproach) ToLevel(axes, point, s.rLevel, 5);
        if (s.returnMode == kDrillReturnInitial) {
            level = s.initialLevel;
            ToLevel(axes, point, level, 5);
        }
        break;
    }
    if (shifted) {
        for (int k = 0; k < 3; ++k)
            point[k] -= shift[k];
        Put(point, 5, cycle);
    }
    return level;
}

} // namespace

void AccountSeicosDeepHolePecks() {
    const SeicosDrillFields& f = Fields();
    const double d = GetNcMachineSettings().cycle73Return;
    const int n = DrillPeckCount(f.holeDepth, std::fabs(f.q));
    if (n < 1) return;
    AccountDrillAxisTravel(3, n * d);
    double rapid = 0.0;
    for (int j = 1; j <= n; ++j)
        rapid += 2.0 * j * std::fabs(f.q) - d;
    AccountDrillAxisTravel(5, rapid);
}

void ExpandSeicosDrillCycle(DrillCycleRequest r) {
    DrillCycleState& s = GetDrillCycleState();
    DrillAxes axes = DrillAxesOfPlane(ActivePlane());
    ChooseCycleAxis(r);
    axes.extra = ParallelAdditionalAxis(s.cycleAxis, 56 + axes.drill);
    if (r.recordType == 0) {
        SetCycleContourName();
        return;
    }
    // The count from L only: L0 positions only.
    int count = 1;
    bool positionOnly = false;
    if (const NcWordSlot* l = MotionWord(L'L')) {
        if (std::fabs(l->value) < 1e-10)
            positionOnly = true;
        else
            count = CountOf(l->value);
    }
    const bool positioned =
        MotionWord(AxisLetter(axes.first)) != nullptr || MotionWord(AxisLetter(axes.second)) != nullptr;
    if (!positioned && GetNcMachineSettings().cycleMemoryMode == 4) {
        positionOnly = true;
        count = 0;
    }
    int16_t& memorize = GetCoordinateState().MemorizeCycleOnly;
    if (memorize != 0) {
        memorize = 0;
        count = 0;
    }
    UpdateLevels(r, axes);
    const PathClassSettings& classes = GetPathClassSettings();
    const bool incremental = Incremental();
    double current[3] = {ProgramPosition()[0], ProgramPosition()[1], ProgramPosition()[2]};
    const double* rotaryAtStart = GetCoordinateState().RotaryProgramPosition;
    const double startRotary[3] = {rotaryAtStart[0], rotaryAtStart[1], rotaryAtStart[2]};
    for (int i = 0; i < count; ++i) {
        double hole[3] = {current[0], current[1], current[2]};
        for (int axis : {axes.first, axes.second})
            if (const NcWordSlot* w = MotionWord(AxisLetter(axis)))
                hole[axis] = incremental ? current[axis] + w->value : w->value;
        double point[3] = {hole[0], hole[1], hole[2]};
        if (s.parallelAxis != 0 && axes.extra >= 0) {
            // Every channel's position before the hole, the additional axis still where it stands.
            NcWordSlot* word = MotionWord(GetNcMachineAxes().axes[axes.extra].letter);
            const int16_t mark = word != nullptr ? word->setMark : 0;
            if (word != nullptr) word->setMark = 0;
            PutPositionRecordsAllChannels();
            if (word != nullptr) word->setMark = mark;
        }
        // A block with rotary words reaches the hole by one multi-axis record.
        if (PutRotaryHolePositioning(axes, i, startRotary, point))
            SetProgramPosition(point[0], point[1], point[2]);
        else
            Put(point, r.positioningMoveType, classes.cycle);
        double finalLevel = point[axes.drill];
        if (!positionOnly) {
            Put(point, r.recordType, classes.reset);
            finalLevel = DrillHole(r, axes, point);
            ++s.holesDrilled;
        }
        // An additional cycle axis keeps its final level as its own position; the drilling axis stays.
        if (axes.extra < 0) hole[axes.drill] = finalLevel;
        SetProgramPosition(hole[0], hole[1], hole[2]);
        for (int k = 0; k < 3; ++k)
            current[k] = hole[k];
        SetCycleContourName();
    }
    SetStatusLetterByValue(56 + axes.drill);
    FormatCycleStatus();
}

void RunSeicosDrillCycle(const DrillCycleRequest& request) {
    if (GetCoordinateState().conversionMode != 0) ApplyPlaneConversionToWords(1);
    const int mode = RunMode();
    if (mode == 1203 || mode == 1204) return;
    FormatCycleNumber(request.cycleNumber, request.context, request.definition);
    DrillCycleRequest r = request;
    r.positioningMoveType = PositioningMoveType(request.definition);
    ChooseCycleAxis(r);
    if (!BlockHasCycleWords() && GetDrillCycleState().parallelAxis == 0) return;
    AddCycleTimeOption(request.definition);
    DrillCycleState& s = GetDrillCycleState();
    s.holesDrilled = 0;
    {
        const HoleRecordingScope holes;
        ExpandSeicosDrillCycle(r);
    }
    ModalMotionSuppressed() = 1;
    if (mode != 1205 && r.recordType != 0) CncModalCallAfterMove();
    // Peck travel for every hole drilled; the peck depth is modal, so a later cycle of the mode
    // pecks as well.
    const SeicosDrillFields& f = s.seicos;
    const double d = GetNcMachineSettings().cycle73Return;
    if (f.q == 0.0 || d == 0.0) return;
    for (int hole = 0; hole < s.holesDrilled; ++hole) {
        if (r.cycleNumber != 831) {
            AccountSeicosDeepHolePecks();
            continue;
        }
        const int n = DrillPeckCount(f.holeDepth, std::fabs(f.q));
        if (n < 1) continue;
        AccountDrillAxisTravel(3, n * d);
        AccountDrillAxisTravel(5, n * d);
    }
}

int OnCmd_MC_CYCLE80_SEICOS(NcAddressGroup* group, NcCommandDef* def) {
    if (RunMode() == 1204) return 0;
    const void* cancelData = CncCycleCancelData();
    DrillCycleState& s = GetDrillCycleState();
    s.cycleAxis = PlaneDrillingAxis(ActivePlane());
    s.seicos.q = 0.0;
    if (cancelData == nullptr) {
        RunSeicosDrillCycle(MakeDrillRequest(group, def, 80, 0, 5));
        for (wchar_t letter : {L'X', L'Y', L'Z', L'A', L'B', L'C'})
            if (MotionWord(letter) != nullptr) ModalMotionSuppressed() = 0;
    }
    // The cycle's motion mode ends with it: the next cycle takes a new initial level.
    MoveState& moves = GetMoveState();
    if (moves.CurrentMotionCode == kDrillCycleMotionCode)
        moves.CurrentMotionCode = s.rememberedMotionCode != kDrillCycleMotionCode ? s.rememberedMotionCode : 5000;
    s.seicos = SeicosDrillFields{};
    s.rLevel = s.bottomLevel = s.initialLevel;
    SetCycleContourName();
    return 0;
}

int OnCmd_MC_CYCLE81_SEICOS(NcAddressGroup* group, NcCommandDef* def) {
    return Run(SeicosRow{81, 29, 5, Dwell::None}, group, def);
}

int OnCmd_MC_CYCLE82_SEICOS(NcAddressGroup* group, NcCommandDef* def) {
    return Run(SeicosRow{82, 30, 5, Dwell::Always}, group, def);
}

int OnCmd_MC_CYCLE83_SEICOS(NcAddressGroup* group, NcCommandDef* def) {
    if (Idle()) return 0;
    TakePeckDepth();
    return Run(SeicosRow{83, 31, 3, Dwell::OptionZero}, group, def);
}

int OnCmd_MC_CYCLE831_SEICOS(NcAddressGroup* group, NcCommandDef* def) {
    if (Idle()) return 0;
    TakePeckDepth();
    return Run(SeicosRow{831, 67, 3, Dwell::OptionZero}, group, def);
}

int OnCmd_MC_CYCLE84_SEICOS(NcAddressGroup* group, NcCommandDef* def) {
    return Run(SeicosRow{84, 32, 3, Dwell::OptionSet}, group, def);
}

int OnCmd_MC_CYCLE841_SEICOS(NcAddressGroup* group, NcCommandDef* def) {
    return Run(SeicosRow{841, 68, 3, Dwell::OptionSet}, group, def);
}

// Tapping with the feed from the pitch: E threads per unit length (feed per revolution) or the F
// word as the pitch; the feed in force comes back after the cycle.
int OnCmd_MC_CYCLE842_SEICOS(NcAddressGroup* group, NcCommandDef* def) {
    if (Idle()) return 0;
    FeedRateState& feeds = GetFeedRateState();
    const NcWordSlot* e = MotionWord(L'E');
    NcWordSlot& fSlot = GetNcWordTable().slots[NcWordSlotIndex(L'F')];
    const bool fGiven = fSlot.setMark != 0 && std::isfinite(fSlot.value);
    // The feed in force: the block's F (the pitch) may have been taken as a feed already.
    const bool fTaken = fGiven && feeds.wordBlockPos == GetNcTextBuffer().currentBlockPos;
    feeds.savedFeed = fTaken ? feeds.feedBeforeWord : feeds.currentFeed;
    const bool perRevolution = GetNcInterpreterState().feedPerRevolution;
    double pitch = 0.0;
    bool given = false;
    if (e != nullptr && perRevolution && e->value != 0.0) {
        pitch = 1.0 / e->value;
        given = true;
    } else if (fGiven) {
        pitch = fSlot.value;
        given = true;
    }
    const double speed = GetNcInterpState().spindleSpeed;
    if (given && speed != 0.0 && std::isfinite(pitch)) ApplyCycleFeedWord(perRevolution ? pitch : pitch * speed, true);
    RunSeicosDrillCycle(RequestOf(SeicosRow{842, 69, 3, Dwell::OptionSet}, group, def));
    PutRecord6101();
    // The F word was the pitch: no feed handler after this one takes it.
    fSlot.setMark = 0;
    return 0;
}

int OnCmd_MC_CYCLE843_SEICOS(NcAddressGroup* group, NcCommandDef* def) {
    return Run(SeicosRow{843, 70, 3, Dwell::OptionSet}, group, def);
}

int OnCmd_MC_CYCLE85_SEICOS(NcAddressGroup* group, NcCommandDef* def) {
    return Run(SeicosRow{85, 33, 3, Dwell::None}, group, def);
}

int OnCmd_MC_CYCLE86_SEICOS(NcAddressGroup* group, NcCommandDef* def) {
    return Run(SeicosRow{86, 34, 5, Dwell::None}, group, def);
}

int OnCmd_MC_CYCLE861_SEICOS(NcAddressGroup* group, NcCommandDef* def) {
    if (Idle()) return 0;
    TakeBottomShift(def);
    return Run(SeicosRow{861, 71, 5, Dwell::Always}, group, def);
}

int OnCmd_MC_CYCLE87_SEICOS(NcAddressGroup* group, NcCommandDef* def) {
    if (Idle()) return 0;
    TakeBottomShift(def);
    return Run(SeicosRow{87, 35, 5, Dwell::Always}, group, def);
}

int OnCmd_MC_CYCLE88_SEICOS(NcAddressGroup* group, NcCommandDef* def) {
    return Run(SeicosRow{88, 36, 5, Dwell::Always}, group, def);
}

int OnCmd_MC_CYCLE89_SEICOS(NcAddressGroup* group, NcCommandDef* def) {
    return Run(SeicosRow{89, 37, 3, Dwell::Always}, group, def);
}
