#include "nckernel/motion/MoveHandlers.h"

#include "nckernel/GuiMachineModel.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/MachinePositions.h"
#include "nckernel/coords/Planes.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/cycles/DrillCycle.h"
#include "nckernel/cycles/DrillCycleCommands.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/FeedRate.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/KernelHelpers.h"
#include "nckernel/interp/LookAhead.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/interp/OptimizationWindow.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/interp/RapidAxisPlan.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/MachineSwitches.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/machinedef/ToolNumberWords.h"
#include "nckernel/motion/ArcBlock.h"
#include "nckernel/motion/AxisWords.h"
#include "nckernel/motion/AxisValues.h"
#include "nckernel/motion/LinearBlock.h"
#include "nckernel/motion/MillingCorners.h"
#include "nckernel/motion/MotionCommon.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/RadiusComp.h"
#include "nckernel/motion/StatusTexts.h"
#include "nckernel/motion/TurningCorners.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/workactions/MachineModelChecks.h"
#include "nckernel/workactions/MachineModelMotion.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <iterator>
#include <vector>

namespace {

constexpr double kRapidKindValue = 12.0;
constexpr double kCuttingKindValue = 5.0;
constexpr int32_t kTosnucMControllerId = 11;

bool IsCompLookahead() {
    return RunMode() == 1204 && GetNcInterpState().lookAheadPurpose == 1207;
}

// The vectors of a turning processor's first released block (always a straight move) as the
// next element: its end stands in for the block's Z and X words while the line is built.
void BuildReleasedLineLookahead(OffsetVector& start, OffsetVector& end, const ReleasedBlock& b) {
    NcWordTable& table = GetNcWordTable();
    const double* from = ProgramPosition();
    const bool incremental = GetCoordinateState().LookaheadIncrementalMode == 1;
    NcWordSlot& z = table.slots[NcWordSlotIndex(L'Z')];
    NcWordSlot& x = table.slots[NcWordSlotIndex(L'X')];
    const NcWordSlot keptZ = z, keptX = x;
    const auto load = [incremental](NcWordSlot& slot, const ReleasedWord& w, double origin) {
        slot.setMark = w.given ? 1 : 0;
        slot.value = incremental ? w.value - origin : w.value;
    };
    load(z, b.z, from[2]);
    load(x, b.x, from[0]);
    BuildLineLookaheadVector(start, end, from, 1);
    z = keptZ;
    x = keptX;
}

// A cutting block read ahead that a turning processor replaces: its element is the processor's
// first released move (a line shortened by a chamfer or corner radius, or ended where an angle
// gives), not the line the words give. -1 when the processor refuses the block (no element: the
// block moves nothing), 0 when no turning processor applies or it replaces nothing, else the count
// of released blocks.
int TurningProcessorLookahead(const NcCommandDef* def, OffsetVector& start, OffsetVector& end) {
    if (def == nullptr) return 0;
    InstallSegmentProcessor(def);
    const SegmentProcessorFn processor = SegmentProcessor();
    if (processor == nullptr || IsMillingSegmentProcessor() || GetNcInterpreterState().turnMill) return 0;
    // The processor may read the block after this one itself; the compensation's reading goes on.
    NcInterpState& interp = GetNcInterpState();
    LookAheadState& ahead = GetLookAheadState();
    const int32_t purpose = interp.lookAheadPurpose;
    const int32_t nodeActive = interp.lookAheadNodeActive;
    LookAheadNode* node = ahead.current;
    ReleasedBlock first, second;
    const int n = processor(nullptr, def, GetCoordinateState().LookaheadIncrementalMode, def->options[1],
                            &first, &second);
    interp.lookAheadPurpose = purpose;
    interp.lookAheadNodeActive = nodeActive;
    ahead.current = node;
    if (n < 0) return -1;
    if (n > 0) BuildReleasedLineLookahead(start, end, first);
    return n;
}

// The look-ahead of a straight block: the line from the program position as the next element, or
// for a cutting move (def) the element a turning processor makes of it.
void FeedLineLookahead(const NcCommandDef* def = nullptr) {
    // A thread or other straight move is no element a corner joins.
    if (NoteCornerLookaheadOtherMove()) return;
    if (!IsCompLookahead()) return;
    PrepareCornerFollowerLookahead(nullptr, false);
    CompensationState& c = GetCompensationState();
    if (!c.OffsetVectorRing[2].filled &&
        TurningProcessorLookahead(def, c.OffsetVectorRing[2], c.OffsetVectorRing[3]) == 0)
        BuildLineLookaheadVector(c.OffsetVectorRing[2], c.OffsetVectorRing[3], ProgramPosition(), 1);
    NoteLookaheadElement();
}

// A move ends a modal canned cycle held in another group. TOSNUC_M keeps the cycle instead: the
// block makes no move of its own, it chooses whether the cycle reaches its holes at rapid or at
// feed, and the cleared motion flag lets the block step drill at the block's words. Returns true
// when the block is kept that way.
bool EndModalCycle(int32_t motionCode) {
    NcAddressTable& t = GetNcAddressTable();
    if (t.cycleGroup == t.interpolationGroup || t.cycleGroup <= 0 || t.cycleGroup >= kNcGModalGroups)
        return false;
    NcModalGroup& g = t.gGroups[t.cycleGroup];
    if (GetControllerSelection().controllerId == kTosnucMControllerId && g.lastHandler != nullptr &&
        g.lastHandler != OnCmd_MC_CYCLE80) {
        GetDrillCycleState().rememberedMotionCode = motionCode;
        GetBlockStepState().motionPresent = 0;
        return true;
    }
    g.lastHandler = nullptr;
    g.lastGroup = nullptr;
    g.lastDef = nullptr;
    return false;
}

bool BlockMoves() {
    // Under the tool-axis length modes I, J, K are the tool axis the block moves to.
    if (ToolAxisFollowsBlock()) {
        for (wchar_t letter : {L'X', L'Y', L'Z', L'I', L'J', L'K'})
            if (HasMotionWord(letter)) return true;
        return false;
    }
    for (wchar_t letter : {L'X', L'Y', L'Z', L'A', L'B', L'C'})
        if (HasMotionWord(letter)) return true;
    return GetCoordinateState().AdditionalAxisWords != 0;
}

void WriteMotionStatus(const NcAddressGroup* group, const NcCommandDef* def, long fallback) {
    WriteFormattedModalStatus(GetMotionStatusTexts().motion, group, def, fallback, kStatusMoveMode);
}

// Rapid and cutting moves end the spindle phase that thread passes carry from one to the next.
void ClearThreadPhase() {
    double& phase = GetNcInterpreterState().threadPhaseAngle;
    if (phase > 1e-10) phase = 0.0;
}

void FinishMove() {
    ModalMotionSuppressed() = 1;
    // The position offset command acts on one move.
    PositionOffsetState& position = GetPositionOffsetState();
    if (position.command > 0) position.command = 0;
    GetBlockStepState().motionPresent = 1;
    // A registered G66 macro runs after each executed move, not while blocks are only scanned.
    if (RunMode() != 1205) CncModalCallAfterMove();
}

// A turning rapid given by one of X and Z and its angle A (degrees from +Z towards +X): the other
// coordinate from the program position along that direction. An angle that runs parallel to the
// given axis, or both or neither coordinate given, is refused (-2007); A is used up either way.
void CompleteRapidTargetFromAngle() {
    NcWordTable& table = GetNcWordTable();
    NcWordSlot& a = table.slots[NcWordSlotIndex(L'A')];
    if (a.setMark == 0) return;
    NcWordSlot& x = table.slots[NcWordSlotIndex(L'X')];
    NcWordSlot& z = table.slots[NcWordSlotIndex(L'Z')];
    double turn = std::fmod(a.value, 360.0);
    if (turn < 0.0) turn += 360.0;
    const auto near = [turn](double d) { return std::fabs(turn - d) <= 1e-10; };
    const double t = std::tan(a.value * kPi / 180.0);
    // In incremental mode the words are distances, so both count from zero.
    const CoordinateState& cs = GetCoordinateState();
    const bool incremental = cs.IncrementalMode == 1 && cs.MachineCoordinateFlag == 0;
    const double* program = ProgramPosition();
    const double p[3] = {incremental ? 0.0 : program[0], 0.0, incremental ? 0.0 : program[2]};
    const bool xGiven = x.setMark != 0 && !IsBadWord(&x), zGiven = z.setMark != 0 && !IsBadWord(&z);
    a.setMark = 0;
    NcWordSlot* completed = nullptr;
    if (zGiven && !xGiven && std::isfinite(t) && !near(90.0) && !near(270.0)) {
        x.value = t * (z.value - p[2]) + p[0];
        completed = &x;
    } else if (xGiven && !zGiven && std::isfinite(t) && !near(0.0) && !near(180.0) && t != 0.0) {
        z.value = (x.value - p[0]) / t + p[2];
        completed = &z;
    }
    if (completed == nullptr) {
        PostBlockMessage(-2007, 265, 0);
        return;
    }
    if (completed->setMark == 0) NoteSetSlot(completed);
    completed->setMark = 1;
    completed->decimalPoint = 1;
}

bool IsOturnRapid(const NcCommandDef* def) {
    return def != nullptr && GetNcMachineSettings().lathe != 0 && def->FindOption(L"oturn") == 1;
}

// A block that moves additional axes writes every channel's position first.
void EmitAdditionalAxisPositions() {
    if (GetCoordinateState().AdditionalAxisWords != 0) PutPositionRecordsAllChannels();
}

// One rapid execution of the block's words, with its positioning time.
void RunRapid() {
    EmitAdditionalAxisPositions();
    const PathClassSettings& classes = GetPathClassSettings();
    double record[21] = {};
    ExecuteLinearBlock(record, 5, classes.rapid, kRapidKindValue, 1);
    GetMoveTotals().dwellTime += GetNcMachineSettings().rapidTime;
}

bool HasUnusableAxisWord() {
    for (wchar_t letter : {L'X', L'Y', L'Z', L'A', L'B', L'C'})
        if (const NcWordSlot* w = MotionWord(letter); w != nullptr && IsBadWord(w)) return true;
    return false;
}

// The rapid as the channel's stroke checker plans it: one execution per leg. False when the plan is
// empty (nothing moves). A target that is no number is left to the executor, which refuses it, so
// that no leg puts a planned value in its place.
bool RunPlannedRapid() {
    static std::vector<RapidAxisStep> legs;
    if (HasUnusableAxisWord() || !PlanRapidAxisMoves(GetChannelAxisLimits(CurrentChannel()), legs, true)) {
        RunRapid();
        return true;
    }
    if (legs.empty()) return false;
    for (const RapidAxisStep& leg : legs) {
        LoadRapidStepIntoWords(leg);
        RunRapid();
    }
    return true;
}

// Rapid-by-feed rule: machine coordinates, or a feed at the machine's threshold, move as rapids.
void RunCuttingOrRapid() {
    const double threshold = GetNcMachineSettings().rapidFeedByF;
    const bool asRapid = GetCoordinateState().MachineCoordinateFlag != 0 ||
                         (threshold > 1e-10 && GetFeedRateState().currentFeed >= threshold);
    if (asRapid) {
        double record[21] = {};
        ExecuteLinearBlock(record, 5, GetPathClassSettings().rapid, kRapidKindValue, 1);
        return;
    }
    double record[21] = {};
    ExecuteLinearBlock(record, 3, GetPathClassSettings().feed, kCuttingKindValue, 1);
}

// The programmed corner of the last chamfer or corner arc and where its element ended, for the block
// that follows it.
struct CornerHandOver {
    bool armed = false;
    int32_t block = 0;
    double corner[3] = {};
    double elementEnd[3] = {};
};
CornerHandOver g_cornerHandOver;

// The released blocks' words go into the block's word table as the executors read them: Z and X
// (distances in incremental mode); the corner and angle words are used up. A C axis word (before
// the comma) moves with the line.
void LoadReleasedWords(const ReleasedBlock& b) {
    NcWordTable& table = GetNcWordTable();
    const bool incremental = GetCoordinateState().IncrementalMode == 1;
    const double* p = ProgramPosition();
    const auto load = [&](wchar_t letter, const ReleasedWord& w, double from) {
        NcWordSlot& slot = table.slots[NcWordSlotIndex(letter)];
        if (!w.given) {
            slot.setMark = 0;
            return;
        }
        slot.value = incremental ? w.value - from : w.value;
        if (slot.setMark == 0) NoteSetSlot(&slot);
        slot.setMark = 1;
        slot.decimalPoint = 1;
    };
    load(L'Z', b.z, p[2]);
    load(L'X', b.x, p[0]);
    if (NcWordSlot* chamfer = CommaChamferWord()) chamfer->setMark = 0;
    for (wchar_t letter : {L'A', L',', L'L', L'R', L'I', L'J', L'K'})
        table.slots[NcWordSlotIndex(letter)].setMark = 0;
}

// Takes the queue's next element: a shortened move and its corner element (kind 0 with a follower,
// used 2), or one block alone (used 1). False when the queue is empty.
bool TakeReleasedPair(ReleasedBlock& first, ReleasedBlock& second, int& used) {
    ReleasedBlockQueue& q = GetReleasedBlockQueue();
    if (q.count <= 0) return false;
    first = q.blocks[0];
    second = q.blocks[1];
    used = first.kind == 0 && q.count >= 2 ? 2 : 1;
    for (int i = 0; i + used < kReleasedBlocks; ++i)
        q.blocks[i] = q.blocks[i + used];
    q.count -= used;
    return true;
}

// Under compensation the shortened line turns onto the chamfer or corner arc, not onto the next
// block: the corner element waits as the next element. The turning processor gives both ends
// absolute; in incremental mode the compensation takes them as distances, the shortened line's
// from the block's start and the element's from the shortened line's end.
void HandCornerElementToCompensation(const ReleasedBlock& first, const ReleasedBlock& second,
                                     const NcCommandDef* def) {
    ReleasedBlock line = first, element = second;
    if (GetCoordinateState().IncrementalMode == 1) {
        const double* p = ProgramPosition();
        line.z.value -= p[2];
        line.x.value -= p[0];
        element.z.value -= first.z.value;
        element.x.value -= first.x.value;
    }
    PrepareCompForCornerPair(line, element, def, false);
}

// A turning processor's released blocks for this block: the whole line, or the shortened line and
// the chamfer line or corner arc.
void ExecuteTurningReleasedBlocks(NcCommandDef* def) {
    const int64_t block = GetNcTextBuffer().currentBlockPos;
    ReleasedBlock first, second;
    int used = 0;
    while (TakeReleasedPair(first, second, used)) {
        if (first.block != block) continue;
        if (used == 2) HandCornerElementToCompensation(first, second, def);
        LoadReleasedWords(first);
        RunCuttingOrRapid();
        DropCompCornerElement();
        if (used < 2) continue;
        LoadReleasedWords(second);
        const double code = second.code.value;
        if (second.code.given && (code == MoveDefinitionNumber(L"CLW_MOVE") || code == MoveDefinitionNumber(L"CCW_MOVE"))) {
            NcWordSlot& r = GetNcWordTable().slots[NcWordSlotIndex(RadiusWordLetter(def))];
            r.value = second.r.value;
            if (r.setMark == 0) NoteSetSlot(&r);
            r.setMark = 1;
            double arc[12] = {};
            ExecuteArcBlock(arc, code == MoveDefinitionNumber(L"CLW_MOVE") ? 5020 : 5021, nullptr, def);
        } else {
            double record[21] = {};
            ExecuteLinearBlock(record, 3, GetPathClassSettings().feed, kCuttingKindValue, 1);
        }
        // The next block is programmed from the corner, as its direction was taken: its distances
        // must not count from the end of the chamfer or arc. Its move still starts where the tool is.
        const double* p = ProgramPosition();
        CornerHandOver& h = g_cornerHandOver;
        std::copy(p, p + 3, h.elementEnd);
        h.corner[0] = second.corner[1], h.corner[1] = p[1], h.corner[2] = second.corner[0];
        h.block = GetRunControlState().currentBlockNumber;
        h.armed = true;
        SetProgramPosition(h.corner[0], h.corner[1], h.corner[2]);
    }
}

// A circular block right after a corner starts where the corner element ended, its end still counted
// from the corner: its arc is built from where the tool stands.
void StartArcAtCornerElementEnd() {
    CornerHandOver& h = g_cornerHandOver;
    if (!h.armed) return;
    h.armed = false;
    const double* p = ProgramPosition();
    if (GetRunControlState().currentBlockNumber != h.block + 1 || p[0] != h.corner[0] || p[1] != h.corner[1] ||
        p[2] != h.corner[2])
        return;
    // Distances are added to the start when the arc is built: from the element's end they must
    // still reach the point the program gives from the corner.
    const CoordinateState& cs = GetCoordinateState();
    if (cs.IncrementalMode == 1 && cs.MachineCoordinateFlag == 0) {
        const wchar_t axes[3] = {L'X', L'Y', L'Z'};
        for (int k = 0; k < 3; ++k)
            if (NcWordSlot* w = MotionWord(axes[k])) w->value += h.corner[k] - h.elementEnd[k];
    }
    // The corner element ended on the arc: it runs on about the centre its words give from the
    // corner.
    const PlaneAxes plane = PlaneAxesOf(ActivePlane());
    wchar_t centre[3];
    PlaneCentreLetters(ActivePlane(), centre);
    if (HasMotionWord(centre[0]) || HasMotionWord(centre[1])) {
        NcWordTable& table = GetNcWordTable();
        for (const int k : {0, 1}) {
            NcWordSlot& w = table.slots[NcWordSlotIndex(centre[k])];
            if (w.setMark != 0 && IsBadWord(&w)) continue;
            if (w.setMark == 0) {
                // A centre word left out is 0 from the corner.
                w.value = 0.0;
                w.decimalPoint = 1;
                NoteSetSlot(&w);
                w.setMark = 1;
            }
            const int axis = k == 0 ? plane.u : plane.v;
            w.value += h.corner[axis] - h.elementEnd[axis];
        }
    }
    SetProgramPosition(h.elementEnd[0], h.elementEnd[1], h.elementEnd[2]);
}

// A milling processor's released move: X, Y, Z as the record gives them (the whole move, kind 2,
// as a distance in incremental mode); an arc runs about the record's centre, given from its start.
void LoadMillingReleasedWords(const ReleasedBlock& b, const NcCommandDef* def, bool arcCentre) {
    NcWordTable& table = GetNcWordTable();
    const bool incremental = GetCoordinateState().IncrementalMode == 1;
    const double* p = ProgramPosition();
    const ReleasedWord* words[3] = {&b.x, &b.y, &b.z};
    const wchar_t letters[3] = {L'X', L'Y', L'Z'};
    for (int k = 0; k < 3; ++k) {
        NcWordSlot& slot = table.slots[NcWordSlotIndex(letters[k])];
        if (!words[k]->given) {
            slot.setMark = 0;
            continue;
        }
        slot.value = incremental && b.kind == 2 ? words[k]->value - p[k] : words[k]->value;
        if (slot.setMark == 0) NoteSetSlot(&slot);
        slot.setMark = 1;
        slot.decimalPoint = 1;
    }
    // A C word is the chamfer only when its trigger word is still given; otherwise it is the C axis
    // and moves with the shortened move.
    const auto given = [&](wchar_t letter) { return table.slots[NcWordSlotIndex(letter)].setMark != 0; };
    const bool chamferC = GetControllerSelection().controllerId == 11
                              ? given(L':') || (given(L',') && TosnucCommaSwitch() != 0)
                              : given(L',');
    for (wchar_t letter : {L'A', L',', L':', L'L', L'I', L'J', L'K', L'R', RadiusWordLetter(def)})
        for (NcWordSlot* w = &table.slots[NcWordSlotIndex(letter)]; w != nullptr; w = w->next)
            w->setMark = 0;
    if (chamferC)
        for (NcWordSlot* w = &table.slots[NcWordSlotIndex(L'C')]; w != nullptr; w = w->next)
            w->setMark = 0;
    if (arcCentre) {
        const PlaneAxes axes = PlaneAxesOf(ActivePlane());
        wchar_t centre[3];
        PlaneCentreLetters(ActivePlane(), centre);
        const double values[2] = {b.centre1.value - p[axes.u], b.centre2.value - p[axes.v]};
        for (int k = 0; k < 2; ++k) {
            NcWordSlot& w = table.slots[NcWordSlotIndex(centre[k])];
            w.value = values[k];
            NoteSetSlot(&w);
            w.setMark = 1;
            w.decimalPoint = 1;
        }
    }
}

// Executes one released milling move by its motion code: a straight move (the first of a pair by
// the rapid-by-feed rule, the chamfer as a cut), or an arc.
void RunMillingReleasedMove(const ReleasedBlock& b, NcCommandDef* def, bool first) {
    const double code = b.code.value;
    const bool clockwise = b.code.given && code == MoveDefinitionNumber(L"CLW_MOVE");
    const bool counter = b.code.given && code == MoveDefinitionNumber(L"CCW_MOVE");
    const bool arc = clockwise || counter;
    LoadMillingReleasedWords(b, def, first && arc);
    if (arc) {
        if (!first) {
            NcWordSlot& r = GetNcWordTable().slots[NcWordSlotIndex(RadiusWordLetter(def))];
            r.value = b.r.value;
            NoteSetSlot(&r);
            r.setMark = 1;
        }
        double record[12] = {};
        ExecuteArcBlock(record, clockwise ? 5020 : 5021, nullptr, def);
    } else if (first) {
        RunCuttingOrRapid();
    } else if (b.code.given && code == MoveDefinitionNumber(L"CUTTING_MOVE")) {
        double record[21] = {};
        ExecuteLinearBlock(record, 3, GetPathClassSettings().feed, kCuttingKindValue, 1);
    }
}

void ExecuteMillingReleasedBlocks(NcCommandDef* def) {
    const int64_t block = GetNcTextBuffer().currentBlockPos;
    ReleasedOffsetHandOver& offset = GetReleasedOffsetHandOver();
    const bool offsetBuilt = offset.armed && offset.block == block;
    PositionOffsetState& command = GetPositionOffsetState();
    const int32_t savedCommand = command.command;
    if (offsetBuilt) command.command = 0;
    ReleasedBlock first, second;
    int used = 0;
    while (TakeReleasedPair(first, second, used)) {
        if (first.block != block) continue;
        if (used == 2) {
            const bool arc = first.code.given && (first.code.value == MoveDefinitionNumber(L"CLW_MOVE") ||
                                                  first.code.value == MoveDefinitionNumber(L"CCW_MOVE"));
            PrepareCompForCornerPair(first, second, def, arc);
        }
        RunMillingReleasedMove(first, def, true);
        DropCompCornerElement();
        if (used == 2) RunMillingReleasedMove(second, def, false);
    }
    if (!offsetBuilt) return;
    offset.armed = false;
    // A one-shot offset is used up by the block; a standing one stays.
    if (savedCommand < 0) command.command = savedCommand;
    SetProgramPosition(offset.program[0], offset.program[1], offset.program[2]);
    std::copy(offset.shift, offset.shift + 3, GetCompensationState().PositionOffsetShift);
}

// The block through the installed milling processor (arc: the block is a circular move); false when
// none applies and the block runs as programmed.
bool RunThroughMillingProcessor(NcCommandDef* def, bool arc) {
    if (def == nullptr) return false;
    InstallSegmentProcessor(def);
    const SegmentProcessorFn processor = SegmentProcessor();
    if (processor == nullptr || !IsMillingSegmentProcessor()) return false;
    TakeOverCornerStart(def, arc);
    ReleasedBlockQueue& q = GetReleasedBlockQueue();
    q.count = 0;
    const int n = processor(nullptr, def, GetCoordinateState().IncrementalMode, def->options[1], &q.blocks[0], &q.blocks[1]);
    q.count = n > 0 ? n : 0;
    if (q.count > 0) ExecuteMillingReleasedBlocks(def);
    return n > 0;
}

// The cutting move through the installed segment processor; false when none applies and the block
// runs as programmed.
bool RunThroughSegmentProcessor(NcCommandDef* def) {
    if (def == nullptr) return false;
    InstallSegmentProcessor(def);
    const SegmentProcessorFn processor = SegmentProcessor();
    if (processor == nullptr) return false;
    if (IsMillingSegmentProcessor()) {
        if (!RunThroughMillingProcessor(def, false)) RunCuttingOrRapid();
        return true;
    }
    // Turn-milling runs the straight moves without the turning processors.
    if (GetNcInterpreterState().turnMill) return false;
    ReleasedBlockQueue& q = GetReleasedBlockQueue();
    q.count = 0;
    const int n = processor(nullptr, def, GetCoordinateState().IncrementalMode, def->options[1], &q.blocks[0], &q.blocks[1]);
    if (n < 0) {
        PostBlockMessage(n, 137, 0);
        return true;
    }
    q.count += n;
    if (q.count > 0) ExecuteTurningReleasedBlocks(def);
    if (n < 1) RunCuttingOrRapid();
    return true;
}

// Plane, polar and cylindrical conversions rewrite the block's words before a move reads them; true
// when the conversion mirrors the plane (an arc then turns the other way).
bool ConvertBlockWords(int isArc) {
    if (GetCoordinateState().conversionMode == 0) return false;
    return ApplyPlaneConversionToWords(isArc) == 1;
}

// Where a move starts, for the optimisation window.
struct ProgramPoint {
    double p[3];
};
ProgramPoint ProgramPointNow() {
    const double* now = ProgramPosition();
    return {{now[0], now[1], now[2]}};
}

double WordValueOrZero(wchar_t letter) {
    const NcWordSlot* w = MotionWord(letter);
    return w != nullptr ? w->value : 0.0;
}

int ArcHandler(int code, NcAddressGroup* group, NcCommandDef* def) {
    // The plane conversions turn the plane without mirroring the arc: its direction swaps with the
    // plane's normal, but a radius keeps its sign (negated, the short arc became the long one).
    if (ConvertBlockWords(0)) code = code == 5020 ? 5021 : 5020;
    // The second option word "osp_arc" asks for the completion of a missing end coordinate.
    GetMoveState().OspArcFlag = def != nullptr && def->FindOption(L"osp_arc") == 2 ? 1 : 0;
    if (RunMode() == 1204) {
        if (NoteCornerLookaheadArc(code, def)) return 0;
        if (IsCompLookahead()) {
            PrepareCornerFollowerLookahead(def, true);
            CompensationState& c = GetCompensationState();
            const CornerRoundingWordsHidden rounding(def);
            if (!c.OffsetVectorRing[2].filled)
                BuildArcOffsetVectors(code, c.OffsetVectorRing[2], c.OffsetVectorRing[3], 1,
                                      ProgramPosition(), ProgramPosition(), RadiusWordLetter(def));
            NoteLookaheadElement();
        }
        return 0;
    }
    if (EndModalCycle(code)) return 0;
    GetMoveState().CurrentMotionCode = code;
    EmitAdditionalAxisPositions();
    if (RunMode() == 1203) return 0;
    StartArcAtCornerElementEnd();
    // An end point or a centre (I, J, K alone make the full circle) is an arc to cut.
    const bool arcWords = BlockMoves() || HasMotionWord(L'I') || HasMotionWord(L'J') || HasMotionWord(L'K');
    const ProgramPoint from = ProgramPointNow();
    if (!RunThroughMillingProcessor(def, true)) {
        TakeOverCornerStart(def, true);
        double arc[12] = {};
        ExecuteArcBlock(arc, code, group, def);
    }
    EndCornerFollowerOffset();
    const double offsets[3] = {WordValueOrZero(L'I'), WordValueOrZero(L'J'), WordValueOrZero(L'K')};
    QueueProgramMove(kOptMoveFeed, kOptMoveArc, from.p, offsets);
    WriteMotionStatus(group, def, code == 5020 ? 2 : 3);
    if (!arcWords) {
        // Nothing to move by (an M99 block under G02): the G66 macro runs after moves only, and
        // running it here would enter it again from its own return block without end.
        ModalMotionSuppressed() = 1;
        return 0;
    }
    FinishMove();
    return 0;
}


enum class ThreadWords { Generic, Meldas, Seicos };

// MELDAS: without the absolute word, U, V or W moves its axis from the current position (U counts
// as a diameter in diameter programming). The result is written as the absolute word, or as the
// distance in incremental mode, so the executor reads it as it reads any X, Y or Z.
void CompleteMeldasEndWords() {
    const bool incremental = GetCoordinateState().IncrementalMode == 1;
    const double* p = ProgramPosition();
    const wchar_t absolute[3] = {L'X', L'Y', L'Z'}, relative[3] = {L'U', L'V', L'W'};
    NcWordTable& table = GetNcWordTable();
    for (int k = 0; k < 3; ++k) {
        const NcWordSlot* r = MotionWord(relative[k]);
        if (HasMotionWord(absolute[k]) || r == nullptr) continue;
        // Scaled as the axis words are: a value without a point counts in least increments.
        double d = ScaleLinearWord(*r);
        if (k == 0 && GetNcMachineSettings().lathe == 1) d /= 2.0;
        NcWordSlot& w = table.slots[NcWordSlotIndex(absolute[k])];
        w.value = incremental ? d : p[k] + d;
        if (w.setMark == 0) NoteSetSlot(&w);
        w.setMark = 1;
        w.decimalPoint = 1;
    }
}

// The thread start shift of Q (thousandths of a degree), kept within 360 (720 stays 360).
double ThreadShiftFromQ(double q) {
    double shift = std::trunc(q * 0.001);
    if (shift > 360.0) {
        shift = std::fmod(shift, 360.0);
        if (shift == 0.0) shift = 360.0;
    }
    return shift;
}

// A thread pass: a straight cut whose feed per spindle turn is the lead, run with the thread state
// on so that the cutting dispatch records the pass.
int RunThreadMove(ThreadWords words, NcAddressGroup* group, NcCommandDef* def) {
    bool given = HasMotionWord(L'X') || HasMotionWord(L'Y') || HasMotionWord(L'Z');
    if (words == ThreadWords::Meldas) given = given || HasMotionWord(L'U') || HasMotionWord(L'V') || HasMotionWord(L'W');
    if (!given) return -1;
    if (words == ThreadWords::Meldas) CompleteMeldasEndWords();
    if (RunMode() == 1204) {
        FeedLineLookahead();
        return 0;
    }
    NcInterpreterState& in = GetNcInterpreterState();
    // The lead is modal: F, or (SEICOS) E as the lead itself or as threads per unit length.
    if (const NcWordSlot* e = words == ThreadWords::Seicos ? MotionWord(L'E') : nullptr)
        in.threadLead = def != nullptr && std::wcscmp(def->options[0], L"0") == 0 ? e->value : 1.0 / e->value;
    NcWordSlot* f = MotionWord(L'F');
    if (f != nullptr) in.threadLead = f->value;
    if (RunMode() == 1203) return 0;
    const double lead = in.threadLead;
    // A feed that is no positive number would move the tool backwards or never.
    if (!std::isfinite(lead) || lead <= 0.0) {
        in.threadLead = 0.0;
        PostBlockMessage(-1202, words == ThreadWords::Generic ? 275 : words == ThreadWords::Meldas ? 276 : 277, 0);
        return 0;
    }
    if (words == ThreadWords::Generic)
        if (const NcWordSlot* q = MotionWord(L'Q'); q != nullptr && !IsBadWord(q) && q->value >= 0.0)
            in.threadShiftAngle = ThreadShiftFromQ(q->value);
    FeedRateState& feeds = GetFeedRateState();
    feeds.savedFeed = feeds.currentFeed;
    const double spindle = GetNcInterpState().spindleSpeed;
    if (spindle != 0.0)
        ApplyCycleFeedWord(in.feedPerRevolution ? lead : spindle * lead, true);
    else
        in.threadLead = 0.0;
    in.threadCuttingActive = 1;
    double record[21] = {};
    ExecuteLinearBlock(record, 3, GetPathClassSettings().feed, kCuttingKindValue, 1);
    if (words == ThreadWords::Generic) in.threadShiftAngle = 0.0;
    in.threadCuttingActive = 0;
    PutRecord6101();
    // The F word was the lead: the block's feed command must not apply it again after the restore.
    if (f != nullptr) f->setMark = 0;
    GetUserStopRequest() = 0;
    WriteMotionStatus(group, def, 32);
    FinishMove();
    return 0;
}

} // namespace

int MoveMachineModelActionAxes(int kind, int reference) {
    KernelMachineModel& model = GetKernelMachineModel();
    const int mode = RunMode();
    if (model.slot < 0 || mode == 1204 || mode == 1205) return 0;
    const NcMachineAxes& machine = GetNcMachineAxes();
    const NcChannelTable& channels = GetNcChannelTable();
    const NcChannelRecord& channel = channels.records[std::clamp(channels.current, 0, kNcChannelCount - 1)];
    const bool incremental = GetCoordinateState().IncrementalMode == 1;
    const double work = WorkIndex();
    const double threshold = GetNcMachineSettings().axisChangeThreshold;
    bool seen[kNcAxisCount] = {};
    bool updated[kVmAxes] = {};
    bool any = false;
    for (const int32_t* list : {channel.secondAxes, channel.firstAxes})
        for (int i = 0; i < kNcChannelAxes && list[i] > 0; ++i) {
            const int a = list[i] - 1;
            if (a >= kNcAxisCount || seen[a]) continue;
            seen[a] = true;
            const NcAxisRecord& axis = machine.axes[a];
            if (axis.code != 5800 || axis.letter < L'A' || axis.letter > L'Z') continue;
            const NcWordSlot* w = MotionWord(axis.letter);
            if (w == nullptr || IsBadWord(w)) continue;
            const int k = MachineModelAxisOf(a);
            if (k < 0 || k >= kVmAxes) continue;
            const double old = model.target[k];
            double target = 0.0;
            if (kind == 0)
                target = incremental ? old + w->value
                                     : w->value + (work >= 0 ? GetAxisValueByLetter(axis.letter, static_cast<int>(work)) : 0.0);
            else if (reference >= 0 && reference <= 3)
                target = GetMachinePositionRecord().axes[1 + reference][a];
            model.previousTarget[k] = old;
            model.target[k] = target;
            if (std::fabs(old - target) >= threshold) model.moved[k] = 1;
            updated[k] = any = true;
        }
    if (!any) return 0;
    CheckMachineModelCollision();
    // Played in place: only the action axes move, in ten equal steps.
    MachineAnimationState& animation = GetMachineAnimationState();
    const double* at = CurrentChannelState().lastMachinePosition;
    animation.stepCount = 10;
    animation.subdivided = 0;
    animation.code = static_cast<uint16_t>(GetMoveState().CurrentMotionCode == 5011 ? 3 : 5);
    animation.start = qxpos{at[0], at[1], at[2]};
    animation.increment = qxpos{0, 0, 0};
    for (int k = 0; k < kVmAxes; ++k)
        animation.axisStep[k] = updated[k] ? (model.target[k] - model.values[k]) / 10.0 : 0.0;
    for (double& v : animation.specStep)
        v = 0.0;
    // The last step lands every axis on its target; the others keep theirs for their own move.
    double kept[kVmAxes], keptSpec[kVmSpecAxes];
    for (int k = 0; k < kVmAxes; ++k) {
        kept[k] = model.target[k];
        if (!updated[k]) model.target[k] = model.values[k];
    }
    std::copy(std::begin(model.targetSpec), std::end(model.targetSpec), keptSpec);
    std::copy(std::begin(model.specValues), std::end(model.specValues), model.targetSpec);
    ApplyAxisActions();
    std::copy(std::begin(kept), std::end(kept), model.target);
    std::copy(std::begin(keptSpec), std::end(keptSpec), model.targetSpec);
    for (int k = 0; k < kVmAxes; ++k)
        if (updated[k]) model.values[k] = model.target[k];
    MoveMachineModelAxes();
    return 0;
}

void MoveActionAxesForMove() {
    if (guiIsVmActAxis() != 0) MoveMachineModelActionAxes(0, 0);
}

int OnCmd_RAPID_MOVE(NcAddressGroup* group, NcCommandDef* def) {
    MoveActionAxesForMove();
    ClearThreadPhase();
    MoveState& m = GetMoveState();
    m.Rapid45Active = 0;
    if (IsOturnRapid(def)) CompleteRapidTargetFromAngle();
    ConvertBlockWords(0);
    if (RunMode() == 1204) {
        FeedLineLookahead();
        return 0;
    }
    GetNomuraGangState().gangToolChange = 0; // the gang post's change ends with the next rapid
    if (EndModalCycle(5000)) return 0;
    m.CurrentMotionCode = 5000;
    if (RunMode() == 1203 || !BlockMoves()) return 0;
    TakeOverCornerStart(def, false);
    CoordinateState& cs = GetCoordinateState();
    const int incremental = cs.IncrementalMode;
    if (m.ForceIncrementalRapid) cs.IncrementalMode = 1;
    const ProgramPoint from = ProgramPointNow();
    // A corner request on a rapid block: the milling processor releases the move as a cut.
    const bool released = RunThroughMillingProcessor(def, false);
    const bool moved = released || RunPlannedRapid();
    m.ForceIncrementalRapid = 0;
    cs.IncrementalMode = incremental;
    if (!moved) return 0;
    QueueProgramMove(released ? kOptMoveFeed : kOptMovePositioning, kOptMoveLine, from.p, nullptr);
    WriteMotionStatus(group, def, 0);
    FinishMove();
    return 0;
}

int OnCmd_RAPID_MOVE45(NcAddressGroup* group, NcCommandDef* def) {
    MoveActionAxesForMove();
    ClearThreadPhase();
    MoveState& m = GetMoveState();
    if (IsOturnRapid(def)) CompleteRapidTargetFromAngle();
    ConvertBlockWords(0);
    if (RunMode() == 1204) {
        FeedLineLookahead();
        return 0;
    }
    if (EndModalCycle(5000)) return 0;
    m.CurrentMotionCode = 5000;
    if (RunMode() == 1203 || !BlockMoves()) return 0;
    TakeOverCornerStart(def, false);
    m.Rapid45Active = 1;
    // Equal rates in every moving axis: split the move where the shortest remaining distance ends.
    // In machine coordinates the words are machine positions and the executor takes them as such:
    // the distances count from the machine position, and incremental mode does not apply.
    CoordinateState& cs = GetCoordinateState();
    const bool machineWords = cs.MachineCoordinateFlag != 0;
    const bool incremental = cs.IncrementalMode == 1 && !machineWords;
    const auto reference = [machineWords](int i) {
        return machineWords ? MachinePosition()[i] : ProgramPosition()[i];
    };
    const wchar_t axes[3] = {L'X', L'Y', L'Z'};
    double remaining[3] = {};
    bool given[3] = {};
    for (int i = 0; i < 3; ++i) {
        NcWordSlot* w = MotionWord(axes[i]);
        if (!w) continue;
        if (IsBadWord(w)) {
            PostBlockMessage(-2015, 101, 1);
            return 0;
        }
        given[i] = true;
        remaining[i] = incremental ? w->value : w->value - reference(i);
    }
    double total = 0.0;
    for (int phase = 0; phase < 3; ++phase) {
        double l = 0.0;
        for (int i = 0; i < 3; ++i)
            if (std::fabs(remaining[i]) > 1e-10 && (l == 0.0 || std::fabs(remaining[i]) < l))
                l = std::fabs(remaining[i]);
        if (l == 0.0) break;
        total += l;
        for (int i = 0; i < 3; ++i) {
            NcWordSlot& w = GetNcWordTable().slots[NcWordSlotIndex(axes[i])];
            if (given[i] && std::fabs(remaining[i]) > 1e-10) {
                const double step = std::copysign(l, remaining[i]);
                w.value = incremental ? step : reference(i) + step;
                w.setMark = 1;
                remaining[i] -= step;
            } else {
                w.setMark = 0;
            }
        }
        RunPlannedRapid();
    }
    ForgetBlockSlotLists();
    if (total == 0.0) {
        EmitAdditionalAxisPositions();
        double record[21] = {};
        ExecuteLinearBlock(record, 5, GetPathClassSettings().rapid, kRapidKindValue, 1);
    }
    WriteMotionStatus(group, def, 0);
    FinishMove();
    return 0;
}

int OnCmd_CUTTING_MOVE(NcAddressGroup* group, NcCommandDef* def) {
    MoveActionAxesForMove();
    ClearThreadPhase();
    ConvertBlockWords(0);
    if (RunMode() == 1204) {
        if (NoteCornerLookaheadLine()) return 0;
        FeedLineLookahead(def);
        return 0;
    }
    if (EndModalCycle(5011)) return 0;
    GetMoveState().CurrentMotionCode = 5011;
    EmitAdditionalAxisPositions();
    if (RunMode() == 1203 || !BlockMoves()) return 0;
    const ProgramPoint from = ProgramPointNow();
    if (!RunThroughSegmentProcessor(def)) RunCuttingOrRapid();
    EndCornerFollowerOffset();
    QueueProgramMove(kOptMoveFeed, kOptMoveLine, from.p, nullptr);
    WriteMotionStatus(group, def, 1);
    FinishMove();
    return 0;
}

void LoadRapidStepIntoWords(const RapidAxisStep& step) {
    const CoordinateState& cs = GetCoordinateState();
    const bool machine = cs.MachineCoordinateFlag != 0;
    const bool absolute = machine || cs.IncrementalMode != 1;
    const double* reference = machine ? MachinePosition() : ProgramPosition();
    NcWordTable& table = GetNcWordTable();
    const wchar_t xyz[3] = {L'X', L'Y', L'Z'};
    for (int k = 0; k < 3; ++k) {
        NcWordSlot& w = table.slots[NcWordSlotIndex(xyz[k])];
        if (std::fabs(step.values[k] - reference[k]) <= 1e-10 && w.setMark == 0) continue;
        w.value = absolute ? step.values[k] : step.values[k] - reference[k];
        if (w.setMark == 0) NoteSetSlot(&w);
        w.setMark = 1;
    }
    const NcMachineAxes& axes = GetNcMachineAxes();
    for (int i = 0; i < axes.axisCount && i < kNcAxisCount; ++i) {
        const NcAxisRecord& a = axes.axes[i];
        // X, Y and Z rows move with the point above; a letter the map gives another axis is not this one's.
        if (a.letter <= 31 || a.letter > 90 || a.binding == NcAxisBinding::Linear) continue;
        const int slot = AxisLetterSlot(a.letter);
        if (slot >= 0 && axes.letterMap[slot] != i) continue;
        NcWordSlot& w = table.slots[NcWordSlotIndex(a.letter)];
        if (w.setMark == 0) continue;
        const double v = step.values[3 + i];
        const double taken = absolute ? v : v - AxisCurrentValue(i, machine);
        // A mirrored axis turns its word again when it takes it: the word that turns into the leg.
        // A machine position is taken as it stands.
        w.value = a.inverse == 0 || machine ? taken : absolute ? a.inverseReference - taken : -taken;
    }
}

int OnCmd_NO_MOVE(NcAddressGroup*, NcCommandDef*) {
    if (RunMode() == 1204) return -1;
    FinishMove();
    return 0;
}

int OnCmd_CLW_MOVE(NcAddressGroup* group, NcCommandDef* def) {
    return ArcHandler(5020, group, def);
}

int OnCmd_CCW_MOVE(NcAddressGroup* group, NcCommandDef* def) {
    return ArcHandler(5021, group, def);
}

int OnCmd_CLW_SPIRAL_MOVE_MELDAS(NcAddressGroup* group, NcCommandDef* def) {
    return OnCmd_CLW_MOVE(group, def);
}

int OnCmd_CCW_SPIRAL_MOVE_MELDAS(NcAddressGroup* group, NcCommandDef* def) {
    return OnCmd_CCW_MOVE(group, def);
}

int OnCmd_SCREW_CUTING_MOVE(NcAddressGroup* group, NcCommandDef* def) {
    return RunThreadMove(ThreadWords::Generic, group, def);
}

int OnCmd_SCREW_CUTING_MOVE_MELDAS(NcAddressGroup* group, NcCommandDef* def) {
    return RunThreadMove(ThreadWords::Meldas, group, def);
}

int OnCmd_SCREW_CUTING_MOVE_SEICOS(NcAddressGroup* group, NcCommandDef* def) {
    return RunThreadMove(ThreadWords::Seicos, group, def);
}
