#include "nckernel/cycles/OspRotaryToolCycle.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/Planes.h"
#include "nckernel/coords/SlantMachining.h"
#include "nckernel/coords/ZxcConversion.h"
#include "nckernel/cycles/DrillCycle.h"
#include "nckernel/cycles/DrillCycleBlock.h"
#include "nckernel/cycles/LatheCycleRecord.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/FeedRate.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/motion/AxisValues.h"
#include "nckernel/motion/CycleHelpers.h"
#include "nckernel/motion/LinearBlock.h"
#include "nckernel/motion/MotionCommon.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/views/HoleReport.h"

#include <cmath>

namespace {

constexpr long kRange = -2059;
constexpr long kHoleLocation = 177, kSlotLocation = 178;
constexpr int kRapidType = 5, kFeedType = 3, kSlotMarker = 93;
constexpr double kPositioning = 12.0, kHelixFeed = 15.0, kAxisFeed = 5.0;
// Holes or slots around C, helix segments and slot passes of one block beyond these are refused.
constexpr double kMaxAround = 9999.0;
constexpr double kMaxSegments = 100000.0;
// The interpreter's buffer of a block to run after the current one, with its terminator.
constexpr size_t kInsertedBlockLength = 128;

OspRotaryCycleState g_rotary;

NcWordSlot& Slot(wchar_t letter) {
    return GetNcWordTable().slots[NcWordSlotIndex(letter)];
}
bool Given(wchar_t letter) {
    return HasMotionWord(letter);
}
double Value(wchar_t letter) {
    return Slot(letter).value;
}
void MarkAbsent(wchar_t letter) {
    Slot(letter).setMark = 0;
}

bool DiameterLathe() {
    return GetNcMachineSettings().lathe == 1;
}
// The diameter rule: a diameter lathe whose X axis is programmed in diameters. It holds for the
// X-direction distances of a block without X as well.
bool DiameterWords() {
    return DiameterLathe() && (Slot(L'X').flags & 1) != 0;
}
// The cycle's command takes the block's words as its arguments, so they reach it as written; a
// block that repeats the modal cycle without its command has been through the axis handlers, which
// halve diameter words themselves.
bool g_wordsAsWritten = true;

void NoteWordsOf(const NcCommandDef* def) {
    g_wordsAsWritten = def == nullptr || def->blockMark == 1;
}

void Halve(wchar_t letter) {
    if (g_wordsAsWritten && Given(letter)) Slot(letter).value *= 0.5;
}

// An additional axis set to diameter programming: its word is halved as X's is, which the axis
// handler has done already for a block that repeats the cycle.
void HalveDiameterAxis(wchar_t letter) {
    if (Given(letter) && (Slot(letter).flags & 1) != 0) Halve(letter);
}

bool Idle() {
    return RunMode() == 1203 || RunMode() == 1204;
}

// The plane conversion maps the block's coordinates and distances as it does a straight move's. Its
// sign change of R belongs to an arc's radius; here R is a hole's depth, which the engine takes
// below the R level along the infeed axis whatever plane the program was written in: negated, the
// hole would be fed away from the work.
void ConvertPlaneWords() {
    ApplyPlaneConversionToWords(0);
}

int Refuse(long location) {
    PostLatheCycleMessage(kRange, location);
    return -1;
}

double& CurrentC() {
    return GetCoordinateState().RotaryProgramPosition[2];
}

// A point with the tool offset of every axis, as the cycle records carry it.
void WithOffsets(const double program[3], double point[3]) {
    for (int k = 0; k < 3; ++k)
        point[k] = program[k] + DrillOffset(k);
}

// A full position record (1621) at point, the C axis turned to angle; the program position and the
// C position follow it. slanted: the record's point is turned and shifted into the slant plane,
// the program position stays the point in the plane.
void PutFullRecord(const double point[3], double angle, int type, int pathClass, double motionCode,
                   bool slanted = false) {
    double record[21] = {};
    const double target[3] = {0.0, 0.0, angle};
    const bool given[3] = {false, false, true};
    qxpos at{point[0], point[1], point[2]};
    if (slanted) ApplySlantTransform(at);
    const double end[3] = {at.x, at.y, at.z};
    PutRotaryMoveRecord(record, end, target, given, type, pathClass, motionCode);
    SetProgramPosition(point[0] - DrillOffset(0), point[1] - DrillOffset(1), point[2] - DrillOffset(2));
    CurrentC() = angle;
}

// A straight record of a hole at point, turned and shifted into the slant plane when slanted; the
// program position follows the point in the plane.
void PutHoleRecord(const double point[3], int type, int pathClass, bool slanted) {
    qxpos at{point[0], point[1], point[2]};
    if (slanted) ApplySlantTransform(at);
    const double end[3] = {at.x, at.y, at.z};
    PutPointRecord(end, type, pathClass);
    SetProgramPosition(point[0] - DrillOffset(0), point[1] - DrillOffset(1), point[2] - DrillOffset(2));
}

// The additional axis that infeeds in place of X or Z (infeed 0 or 2): the one parallel to it that
// the block programs, or, for a block of the hole cycle in force that programs neither it nor the
// infeed axis, the one that cycle drills with. -1 when the infeed axis drills itself.
int SubstitutedAxis(int infeed) {
    const int chosen = SelectParallelCycleAxis(56 + infeed);
    if (chosen >= 0) return chosen;
    if (GetMoveState().CurrentMotionCode != kDrillCycleMotionCode || g_rotary.cycleOwner != kOspHoleCycle ||
        Given(infeed == 2 ? L'Z' : L'X'))
        return -1;
    return ParallelAdditionalAxis(GetDrillCycleState().cycleAxis, 56 + infeed);
}

// A level of the infeed axis at point: a straight record there, or with a substituted axis that
// axis's position records in absolute mode and a full position record carrying it (X and Z stay).
void PutLevel(double point[3], int infeed, int extra, double level, double angle, int type, int pathClass,
              bool slanted) {
    if (extra < 0) {
        point[infeed] = level;
        PutHoleRecord(point, type, pathClass, slanted);
        return;
    }
    PutAdditionalAxisLevel(extra, level);
    PutFullRecord(point, angle, type, pathClass, type == kRapidType ? kPositioning : kAxisFeed, slanted);
}

void ApplyFeedWord() {
    if (!Given(L'F') || !std::isfinite(Value(L'F'))) return;
    static NcCommandDef plain;
    OnCmd_FEEDRATE(nullptr, &plain);
}

// Q: the number of holes or slots around C; 1 when absent or 0, none when negative.
bool CountAround(long location, int& count, double& pitch) {
    count = 1;
    pitch = 0.0;
    if (!Given(L'Q')) return true;
    const double q = std::trunc(Value(L'Q'));
    if (!std::isfinite(q) || q > kMaxAround) return Refuse(location), false;
    count = q == 0.0 ? 1 : q < 0.0 ? 0 : static_cast<int>(q);
    pitch = count > 0 ? 360.0 / count : 0.0;
    return true;
}

// Ends the modal helices: the one begun last retracts to its stored start X, then its start Z; a
// modal helix of the other kind begun before it without a cancel then retracts to its own start.
void RunPendingHelixEnd() {
    const int latest = g_rotary.pendingHelix;
    g_rotary.pendingHelix = -1;
    if (latest < 0) return;
    const int cycle = GetPathClassSettings().cycle;
    for (const int kind : {latest, latest == 2 ? 3 : 2}) {
        OspHelixStore& h = g_rotary.helix[kind];
        if (!h.pendingEnd) continue;
        h.pendingEnd = false;
        double p[3];
        WithOffsets(ProgramPosition(), p);
        p[0] = h.startX + DrillOffset(0);
        PutDrillRecord(p, kRapidType, cycle);
        p[2] = h.startZ + DrillOffset(2);
        PutDrillRecord(p, kRapidType, cycle);
    }
}

void ClearPendingHelixEnd() {
    g_rotary.helix[2].pendingEnd = g_rotary.helix[3].pendingEnd = false;
    g_rotary.pendingHelix = -1;
}

// The first block of a cycle takes the infeed axis's position (tool offset included) as the
// initial level and puts the interpreter in the cycle mode. A block that infeeds along the other
// axis starts a cycle of its own: the kept levels lie along the axis of the earlier cycle.
// extra: the substituted axis (its position, without offsets, is the initial level), -1 none;
// previousAxis: the cycle axis before the block.
bool StartCycle(int infeed, int extra, int previousAxis) {
    MoveState& moves = GetMoveState();
    DrillCycleState& s = GetDrillCycleState();
    const int axis = extra >= 0 ? GetNcMachineAxes().axes[extra].letter - 32 : 56 + infeed;
    const bool sameAxis = previousAxis == axis;
    s.cycleAxis = axis;
    if (moves.CurrentMotionCode == kDrillCycleMotionCode && sameAxis && g_rotary.cycleOwner == kOspHoleCycle)
        return false;
    s.initialLevel = extra >= 0 && extra < kAxisValueCount ? GetAxisValueState().axes[extra].programValue
                                                           : ProgramPosition()[infeed] + DrillOffset(infeed);
    moves.CurrentMotionCode = kDrillCycleMotionCode;
    g_rotary.cycleOwner = kOspHoleCycle;
    return true;
}

// Where the infeed axis ends a hole or slot: the initial level in return mode 1, else the R level.
double EndLevel() {
    const DrillCycleState& s = GetDrillCycleState();
    return s.returnMode == kDrillReturnInitial ? s.initialLevel : s.rLevel;
}

double& StoredI() {
    return GetDrillCycleState().rawStage[0];
}
double& StoredK() {
    return GetDrillCycleState().rawStage[1];
}

// The direction of the hole or slot cycle in force, for a block that gives neither I nor K.
bool ContinuedDirection(bool& axial) {
    int axis = GetDrillCycleState().cycleAxis;
    if (GetMoveState().CurrentMotionCode != kDrillCycleMotionCode || g_rotary.cycleOwner != kOspHoleCycle)
        return false;
    // A substituted axis infeeds along the axis it is parallel to.
    for (const int base : {56, 58})
        if (ParallelAdditionalAxis(axis, base) >= 0) axis = base;
    if (axis != 56 && axis != 58) return false;
    axial = axis == 58;
    return true;
}

void PublishBottom(int infeed) {
    SetStatusLetterByValue(56 + infeed);
    FormatCycleStatus();
}

} // namespace

OspRotaryCycleState& GetOspRotaryCycleState() {
    return g_rotary;
}

void ResetOspRotaryCycleState() {
    const int32_t way = g_rotary.slotWay, steps = g_rotary.slotSteps;
    g_rotary = OspRotaryCycleState{};
    g_rotary.slotWay = way;
    g_rotary.slotSteps = steps;
}

int CutOspHoles(int markerType, double dwell) {
    ClearPendingHelixEnd();
    ZxcFormCoordinate(nullptr, nullptr);
    for (const wchar_t letter : {L'X', L'Y', L'Z', L'C', L'I', L'K', L'R'})
        if (Given(letter) && !std::isfinite(Value(letter))) return Refuse(kHoleLocation);
    if (DiameterWords()) {
        Halve(L'X');
        // The axis handlers take I as a plain length: a block that goes on with the cycle without
        // its command carries I as written too.
        if (Given(L'I')) Slot(L'I').value *= 0.5;
    }
    bool axial = false;
    if (Given(L'K')) {
        if (!(Value(L'K') >= 0.0)) return Refuse(kHoleLocation);
        axial = true;
    } else if (Given(L'I')) {
        StoredI() = Value(L'I');
        if (!(Value(L'I') >= 0.0)) return Refuse(kHoleLocation);
    } else if (ContinuedDirection(axial)) {
        // A block that continues the cycle drills the way its cycle does: the kernel's stored K
        // of 0 would otherwise turn a radial cycle axial.
    } else if (StoredK() >= 0.0) {
        axial = true;
    } else if (!(StoredI() >= 0.0)) {
        return Refuse(kHoleLocation);
    }
    if (axial && Given(L'K')) StoredK() = Value(L'K');
    const int infeed = axial ? 2 : 0, along = axial ? 0 : 2;
    double y = ProgramPosition()[1];
    if (Given(L'Y')) {
        y = Value(L'Y');
        MarkAbsent(L'Y');
    }
    int count = 1;
    double pitch = 0.0;
    if (!CountAround(kHoleLocation, count, pitch)) return -1;
    ApplyFeedWord();
    DrillCycleState& s = GetDrillCycleState();
    const int previousAxis = s.cycleAxis;
    const int extra = SubstitutedAxis(infeed);
    int16_t& memorize = GetCoordinateState().MemorizeCycleOnly;
    const bool memorizeOnly = memorize == 8;
    if (memorizeOnly) memorize = 0;
    const bool first = StartCycle(infeed, extra, previousAxis);
    // The R distance of the hole's own direction: K is along Z, I along X; an unset one counts as 0.
    const double distance = axial ? StoredK() : StoredI();
    s.rLevel = s.initialLevel - (distance >= 0.0 ? distance : 0.0);
    if (first) s.bottomLevel = s.rLevel;
    if (Given(L'R')) s.bottomLevel = s.rLevel - (axial || !DiameterLathe() ? Value(L'R') : Value(L'R') * 0.5);
    const wchar_t infeedLetter = extra >= 0 ? GetNcMachineAxes().axes[extra].letter : axial ? L'Z' : L'X';
    if (extra >= 0) HalveDiameterAxis(infeedLetter);
    if (Given(infeedLetter)) s.bottomLevel = Value(infeedLetter) + (extra >= 0 ? 0.0 : DrillOffset(infeed));
    if (memorizeOnly) return 0;

    const int rapid = GetPathClassSettings().rapid, cycle = GetPathClassSettings().cycle,
              marker = GetPathClassSettings().reset;
    const wchar_t alongLetter = axial ? L'X' : L'Z';
    double base = CurrentC();
    if (Given(L'C')) {
        base = Value(L'C');
        MarkAbsent(L'C');
    }
    // In the slant plane the holes are drilled where the tool stands, along the turned infeed axis.
    const bool slanted = GetSlantMachiningState().slantModeOn != 0;
    for (int j = 0; j < count; ++j) {
        double program[3] = {ProgramPosition()[0], y, ProgramPosition()[2]};
        if (Given(alongLetter) && !slanted) program[along] = Value(alongLetter);
        const double angle = base + j * pitch;
        double p[3];
        WithOffsets(program, p);
        PutFullRecord(p, angle, kRapidType, rapid, kPositioning, slanted);
        PutHoleRecord(p, markerType, marker, slanted);
        PutLevel(p, infeed, extra, s.rLevel, angle, kRapidType, cycle, slanted);
        PutLevel(p, infeed, extra, s.bottomLevel, angle, kFeedType, cycle, slanted);
        s.holeDepth = std::fabs(s.bottomLevel - s.rLevel);
        GetMoveTotals().dwellTime += dwell;
        PutLevel(p, infeed, extra, s.rLevel, angle, kRapidType, cycle, slanted);
        if (s.returnMode == kDrillReturnInitial)
            PutLevel(p, infeed, extra, s.initialLevel, angle, kRapidType, cycle, slanted);
        CurrentC() = angle;
        if (extra >= 0 && extra < kAxisValueCount)
            GetAxisValueState().axes[extra].programValue = EndLevel();
        else
            p[infeed] = EndLevel();
        SetProgramPosition(p[0] - DrillOffset(0), p[1] - DrillOffset(1), p[2] - DrillOffset(2));
        ++s.holesDrilled;
        SetCycleContourName();
    }
    PublishBottom(infeed);
    return 0;
}

int RunOspHoleCycle(NcAddressGroup* group, NcCommandDef* def, int markerType, bool withDwell) {
    if (Idle()) return 0;
    NoteWordsOf(def);
    ConvertPlaneWords();
    double dwell = 0.0;
    if (withDwell && Given(L'E') && std::isfinite(Value(L'E')))
        dwell = DrillDwellMinutes(Value(L'E'));
    FormatCycleNumber(static_cast<double>(markerType), group, def);
    bool initialReturn = def != nullptr && def->options[0][0] == L'1';
    for (const NcWordSlot* m = &Slot(L'M'); m != nullptr && m->setMark != 0; m = m->next)
        if (m->value == 136.0) initialReturn = true;
    if (!Given(L'X') && !Given(L'Y') && !Given(L'Z') && !Given(L'R') && !Given(L'C')) return 0;
    DrillCycleState& s = GetDrillCycleState();
    const int16_t saved = s.returnMode;
    s.returnMode = initialReturn ? kDrillReturnInitial : kDrillReturnRPoint;
    const HoleRecordingScope holes;
    CutOspHoles(markerType, dwell);
    s.returnMode = saved;
    ModalMotionSuppressed() = 1;
    return 0;
}

namespace {

// One helix or spiral block. alongZ: the helix travels in Z and I widens it in X; otherwise the
// spiral travels in X and K advances it in Z.
int CutHelix(bool alongZ, bool modal, long location) {
    const int kind = (alongZ ? 0 : 1) + (modal ? 2 : 0);
    OspHelixStore& h = g_rotary.helix[kind];
    if (DiameterLathe()) Halve(L'X');
    const double* pos = ProgramPosition();
    // A helix after a hole cycle or a helix of another kind starts its own: the store of this kind
    // belongs to an earlier cycle. A modal helix whose retract still waits for the cancel goes on
    // with its own mode, so that the cancel still takes the tool back to where it began.
    const bool inCycle = GetMoveState().CurrentMotionCode == kDrillCycleMotionCode;
    const bool resumed = modal && h.pendingEnd && inCycle;
    const bool first = !resumed && (!inCycle || g_rotary.cycleOwner != kind);
    if (first) {
        OspHelixStore fresh;
        fresh.startX = pos[0];
        fresh.startZ = pos[2];
        fresh.startAngle = Given(L'C') ? Value(L'C') : CurrentC();
        fresh.i = Given(L'I') ? Value(L'I') : 0.0;
        fresh.k = Given(L'K') ? Value(L'K') : 0.0;
        fresh.lead = Given(L'F') ? Value(L'F') : Slot(L'F').value;
        fresh.endLevel = alongZ ? fresh.startZ : fresh.startX;
        fresh.helixX = alongZ ? fresh.startX : fresh.startZ;
        if (!(fresh.lead > 0.0) || !std::isfinite(fresh.lead)) return Refuse(location);
        h = fresh;
        GetMoveState().CurrentMotionCode = kDrillCycleMotionCode;
    }
    g_rotary.cycleOwner = kind;
    if (alongZ) {
        if (Given(L'Z')) h.endLevel = Value(L'Z');
        if (Given(L'X')) h.helixX = Value(L'X');
    } else {
        h.endLevel = Given(L'X') ? Value(L'X') : h.startX;
        h.helixX = Given(L'Z') ? Value(L'Z') : h.startZ;
    }
    // The approach: at the start less the first block's I or K, at the start angle; a modal helix
    // continues from where its last block ended.
    double x = 0, z = 0, angle = 0;
    const bool approach = !modal || h.blocks == 0;
    if (approach) {
        x = alongZ ? h.helixX : h.startX - h.i / 2;
        z = alongZ ? h.startZ - h.k : h.helixX;
        angle = h.startAngle;
    } else {
        x = pos[0];
        z = pos[2];
        angle = CurrentC();
    }
    const double from = alongZ ? z : x;
    const double travel = h.endLevel - from;
    const double turn = std::fabs(travel / h.lead) * 360.0;
    const double segments = std::trunc(turn / 15.0) + 1.0;
    if (!std::isfinite(segments) || segments > kMaxSegments) return Refuse(location);
    const int rapid = GetPathClassSettings().rapid, cycle = GetPathClassSettings().cycle;
    const double y = pos[1];
    double p[3];
    if (approach) {
        const double program[3] = {x, y, z};
        WithOffsets(program, p);
        PutFullRecord(p, angle, kRapidType, rapid, kPositioning);
    }
    const int m = static_cast<int>(segments);
    const double dx = alongZ ? (h.i / 2) / m : travel / m, dz = alongZ ? travel / m : h.k / m;
    for (int n = 1; n <= m; ++n) {
        const double program[3] = {x + dx * n, y, z + dz * n};
        WithOffsets(program, p);
        PutFullRecord(p, angle + turn * n / m, kFeedType, rapid, kHelixFeed);
    }
    ++h.blocks;
    if (modal) {
        // I and K widen the first block only; the next block starts where this one ended.
        h.i = h.k = 0.0;
        // The cancel retracts the helix begun last first, so the tool ends where the first began.
        if (!h.pendingEnd) g_rotary.pendingHelix = kind;
        h.pendingEnd = true;
    } else {
        WithOffsets(ProgramPosition(), p);
        p[0] = h.startX + DrillOffset(0);
        PutDrillRecord(p, kRapidType, cycle);
        p[2] = h.startZ + DrillOffset(2);
        PutDrillRecord(p, kRapidType, cycle);
    }
    SetCycleContourName();
    PublishBottom(alongZ ? 2 : 0);
    return 0;
}

int HelixHandler(NcAddressGroup* group, NcCommandDef* def, bool alongZ, bool modal, int number, long location) {
    if (Idle()) return 0;
    NoteWordsOf(def);
    ConvertPlaneWords();
    FormatCycleNumber(number, group, def);
    if (!Given(L'X') && !Given(L'Z') && !Given(L'C')) return 0;
    CutHelix(alongZ, modal, location);
    ModalMotionSuppressed() = 1;
    return 0;
}

} // namespace

int CutOspHelixAlongZ(bool modal) {
    return CutHelix(true, modal, modal ? 175 : 173);
}
int CutOspHelixAlongX(bool modal) {
    return CutHelix(false, modal, modal ? 176 : 174);
}

int CutOspSlots() {
    OspRotaryCycleState& st = g_rotary;
    DrillCycleState& s = GetDrillCycleState();
    bool axial = false;
    if (Given(L'K'))
        axial = true;
    else if (Given(L'I'))
        axial = false;
    else if (ContinuedDirection(axial)) {
        // A block of the running cycle slots the way its cycle does.
    } else if (StoredK() > 0.0)
        axial = true;
    else if (!(StoredI() > 0.0))
        return Refuse(kSlotLocation);
    const bool half = !axial && DiameterLathe();
    for (const wchar_t letter : {L'I', L'K', L'U', L'W', L'D'})
        if (Given(letter) && !std::isfinite(Value(letter))) return Refuse(kSlotLocation);
    const double i = Given(L'I') ? Value(L'I') * (half ? 0.5 : 1.0) : StoredI();
    const double u = Given(L'U') ? Value(L'U') * (half ? 0.5 : 1.0) : st.storedU;
    const double d = Given(L'D') ? Value(L'D') * (half ? 0.5 : 1.0) : st.storedD;
    if ((Given(L'I') && i < 0.0) || (Given(L'K') && Value(L'K') < 0.0) || u < 0.0 ||
        (Given(L'W') && Value(L'W') < 0.0) || !(d > 0.0))
        return Refuse(kSlotLocation);
    if (Given(L'I')) StoredI() = i;
    if (Given(L'K')) StoredK() = Value(L'K');
    if (Given(L'U')) st.storedU = u;
    if (Given(L'W')) st.storedW = Value(L'W');
    st.storedD = d;
    const int infeed = axial ? 2 : 0, along = axial ? 0 : 2;
    if (axial && Given(L'X')) st.slotEndX = Value(L'X');
    if (!axial && Given(L'Z')) st.slotEndZ = Value(L'Z');
    int count = 1;
    double pitch = 0.0;
    if (!CountAround(kSlotLocation, count, pitch)) return -1;
    ApplyFeedWord();
    const int previousAxis = s.cycleAxis;
    const int extra = SubstitutedAxis(infeed);
    int16_t& memorize = GetCoordinateState().MemorizeCycleOnly;
    const bool memorizeOnly = memorize == 8;
    if (memorizeOnly) memorize = 0;
    if (StartCycle(infeed, extra, previousAxis)) {
        // The R distance of the slot's own direction; an unset one counts as 0.
        const double distance = axial ? StoredK() : StoredI();
        s.rLevel = s.initialLevel - (distance >= 0.0 ? distance : 0.0);
        s.bottomLevel = s.rLevel;
    }
    const wchar_t infeedLetter = extra >= 0 ? GetNcMachineAxes().axes[extra].letter : axial ? L'Z' : L'X';
    if (extra >= 0) HalveDiameterAxis(infeedLetter);
    if (Given(infeedLetter)) s.bottomLevel = Value(infeedLetter) + (extra >= 0 ? 0.0 : DrillOffset(infeed));

    // The allowance of the slot's own direction: W along Z, U along X.
    const double total = s.bottomLevel + (axial ? st.storedW : st.storedU) - s.rLevel;
    const double depth = std::fabs(total);
    double n = std::trunc(depth / d);
    double step = 0.0;
    if (st.slotSteps == kOspSlotEqualSteps) {
        // The count of whole steps within the depth, a rest within 1e-10 counting as none: the
        // quotient of decimal values such as 0.3 / 0.1 falls just short of the whole number.
        if (n <= kMaxSegments) {
            while ((n + 1.0) * d <= depth + 1e-10)
                n += 1.0;
            while (n > 0.0 && n * d > depth + 1e-10)
                n -= 1.0;
        }
        n += 1.0;
        step = total / n;
    } else {
        if (n < 1.0) n = 1.0;
        if (depth > n * d) n += 1.0;
        step = total < 0.0 ? -d : d;
    }
    if (!std::isfinite(n) || n > kMaxSegments) return Refuse(kSlotLocation);
    const int passes = static_cast<int>(n) + 2;

    const int rapid = GetPathClassSettings().rapid, cycle = GetPathClassSettings().cycle,
              marker = GetPathClassSettings().reset;
    double base = CurrentC();
    if (Given(L'C')) base = Value(L'C');
    const double startAlong = ProgramPosition()[along] + DrillOffset(along);
    const double endAlong = (axial ? st.slotEndX : st.slotEndZ) + DrillOffset(along);
    for (int j = 0; j < count; ++j) {
        const double angle = base + j * pitch;
        double p[3];
        WithOffsets(ProgramPosition(), p);
        p[along] = startAlong;
        PutFullRecord(p, angle, kRapidType, rapid, kPositioning);
        PutPointRecord(p, kSlotMarker, marker);
        if (!memorizeOnly) {
            // The level the infeed is at: a substituted axis keeps it while X and Z stay.
            double current = p[infeed];
            const auto at = [&](double alongAt, double level, int type) {
                p[along] = alongAt;
                current = level;
                PutLevel(p, infeed, extra, level, angle, type, cycle, false);
            };
            const auto passDepth = [&](int i) {
                if (i == passes - 1) return s.bottomLevel;
                const double offset = i * step;
                return s.rLevel + (std::fabs(offset) > depth ? total : offset);
            };
            if (st.slotWay == kOspSlotZigzag) {
                at(startAlong, s.rLevel, kRapidType);
                bool atFar = false;
                for (int i = 0; i < passes; ++i) {
                    at(p[along], passDepth(i), kFeedType);
                    atFar = i % 2 == 0;
                    at(atFar ? endAlong : startAlong, current, kFeedType);
                }
                if (atFar) at(endAlong, s.rLevel, kRapidType);
                at(startAlong, s.rLevel, kRapidType);
            } else {
                for (int i = 0; i < passes; ++i) {
                    at(startAlong, s.rLevel, kRapidType);
                    at(startAlong, passDepth(i), kFeedType);
                    at(endAlong, current, kFeedType);
                    at(endAlong, s.rLevel, kRapidType);
                    at(startAlong, s.rLevel, kRapidType);
                }
            }
            // The tool ends at the initial level in return mode 1: go there rather than jump.
            if (s.returnMode == kDrillReturnInitial) at(startAlong, s.initialLevel, kRapidType);
        }
        CurrentC() = angle;
        p[along] = startAlong;
        if (!memorizeOnly && extra >= 0 && extra < kAxisValueCount)
            GetAxisValueState().axes[extra].programValue = EndLevel();
        else if (!memorizeOnly)
            p[infeed] = EndLevel();
        SetProgramPosition(p[0] - DrillOffset(0), p[1] - DrillOffset(1), p[2] - DrillOffset(2));
        SetCycleContourName();
    }
    PublishBottom(infeed);
    return 0;
}

int OnCmd_L_CYCLE178_OSP(NcAddressGroup* group, NcCommandDef* def) {
    return RunOspHoleCycle(group, def, 82, false);
}
int OnCmd_L_CYCLE179_OSP(NcAddressGroup* group, NcCommandDef* def) {
    return RunOspHoleCycle(group, def, 83, false);
}
int OnCmd_L_CYCLE181_OSP(NcAddressGroup* group, NcCommandDef* def) {
    return RunOspHoleCycle(group, def, 84, false);
}
int OnCmd_L_CYCLE182_OSP(NcAddressGroup* group, NcCommandDef* def) {
    return RunOspHoleCycle(group, def, 85, true);
}
int OnCmd_L_CYCLE183_OSP(NcAddressGroup* group, NcCommandDef* def) {
    return RunOspHoleCycle(group, def, 86, true);
}
int OnCmd_L_CYCLE184_OSP(NcAddressGroup* group, NcCommandDef* def) {
    return RunOspHoleCycle(group, def, 87, true);
}
int OnCmd_L_CYCLE189_OSP(NcAddressGroup* group, NcCommandDef* def) {
    return RunOspHoleCycle(group, def, 92, true);
}

int OnCmd_L_CYCLE180_OSP(NcAddressGroup* group, NcCommandDef* def) {
    const void* cancel = CncCycleCancelData();
    RunPendingHelixEnd();
    // A G00 block run right after this one leaves the interpreter in rapid mode, so the next axis
    // words move the tool out instead of repeating the cancel. Not while blocks are read ahead: the
    // block being executed would run it.
    if (RunMode() != 1204) {
        std::wstring& inserted = GetControllerSelection().secondaryText;
        if (inserted.size() + 4 < kInsertedBlockLength) inserted += L"G00\n";
    }
    if (cancel == nullptr) FormatCycleNumber(180.0, group, def);
    SetCycleContourName();
    StoredI() = StoredK() = kOspDistanceUnset;
    g_rotary.storedD = g_rotary.storedU = g_rotary.storedW = 0.0;
    // The next cycle block starts a new cycle with its own initial level.
    MoveState& moves = GetMoveState();
    if (moves.CurrentMotionCode == kDrillCycleMotionCode) moves.CurrentMotionCode = 0;
    return 0;
}

int OnCmd_L_CYCLE185_OSP(NcAddressGroup* group, NcCommandDef* def) {
    return HelixHandler(group, def, true, false, 185, 173);
}
int OnCmd_L_CYCLE186_OSP(NcAddressGroup* group, NcCommandDef* def) {
    return HelixHandler(group, def, false, false, 186, 174);
}
int OnCmd_L_CYCLE187_OSP(NcAddressGroup* group, NcCommandDef* def) {
    return HelixHandler(group, def, true, true, 187, 175);
}
int OnCmd_L_CYCLE188_OSP(NcAddressGroup* group, NcCommandDef* def) {
    return HelixHandler(group, def, false, true, 188, 176);
}

int OnCmd_L_CYCLE190_OSP(NcAddressGroup* group, NcCommandDef* def) {
    if (Idle()) return -1;
    NoteWordsOf(def);
    ConvertPlaneWords();
    if (DiameterWords()) Halve(L'X');
    FormatCycleNumber(190.0, group, def);
    int32_t wayAt = -0x7fffffff, stepsAt = -0x7fffffff;
    for (const NcWordSlot* m = &Slot(L'M'); m != nullptr && m->setMark != 0; m = m->next) {
        if ((m->value == 211.0 || m->value == 212.0) && m->orderIndex >= wayAt) {
            wayAt = m->orderIndex;
            g_rotary.slotWay = static_cast<int32_t>(m->value);
        }
        if ((m->value == 213.0 || m->value == 214.0) && m->orderIndex >= stepsAt) {
            stepsAt = m->orderIndex;
            g_rotary.slotSteps = static_cast<int32_t>(m->value);
        }
    }
    if (!Given(L'X') && !Given(L'Z') && !Given(L'C')) return -1;
    CutOspSlots();
    ModalMotionSuppressed() = 1;
    return 0;
}
