#include "nckernel/cycles/DrillCycleCommands.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/cycles/DrillCycle.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/motion/CycleHelpers.h"
#include "nckernel/motion/MotionCommon.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/nctext/NcMessageList.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr long kCycle73Location = 223;
constexpr long kNomuraLocation = 224;
constexpr long kCycle83Location = 225;

// One row of the handler table: the cycle, its hole marker type and the move that leaves the hole.
struct CycleRow {
    int32_t cycle;
    int16_t recordType;
    int16_t returnMove;
};

DrillCycleRequest RequestOf(const CycleRow& row, NcAddressGroup* group, NcCommandDef* def) {
    return MakeDrillRequest(group, def, row.cycle, row.recordType, row.returnMove);
}

// Cycle handlers do nothing while blocks are read ahead or a reset runs its commands: no message
// twice, no modal word taken early.
bool Idle() {
    return RunMode() == 1203 || RunMode() == 1204;
}

bool HasOption(const NcCommandDef* def, const wchar_t* word) {
    return def != nullptr && def->FindOption(word) != 0;
}

// P and E of a cycle that another motion has ended (a move of the motion group ends the cycle mode
// without a cancel) are not the next cycle's.
void ForgetDwellOfEndedCycle() {
    DrillCycleState& s = GetDrillCycleState();
    if (s.dwellOfRunningCycle == 0 || GetMoveState().CurrentMotionCode == kDrillCycleMotionCode) return;
    s.p = 0.0;
    s.e = -1.0;
    s.dwellOfRunningCycle = 0;
}

// P as a count of dwell units, in minutes. P is modal: the holes that repeat the cycle dwell as the
// block that gave it.
double DwellOfP() {
    ForgetDwellOfEndedCycle();
    DrillCycleState& s = GetDrillCycleState();
    if (const NcWordSlot* p = MotionWord(L'P')) s.p = p->value;
    return DrillDwellMinutes(s.p);
}

// Q written with a point is a length, without one a count of least increments.
double ScaledWord(const NcWordSlot& w) {
    return w.value * (w.decimalPoint ? 1.0 : GetNcMachineSettings().leastIncrement);
}

// A peck depth is a distance: the control ignores its sign.
double PeckDepth(const NcWordSlot& q) {
    return std::fabs(ScaledWord(q));
}

void PostRefusal(long code, long location) {
    SetMessageWord(GetNcTextBuffer().currentBlockPos);
    PostNcMessage(code, 0, location, 0);
}

int RunPlain(const CycleRow& row, NcAddressGroup* group, NcCommandDef* def, bool withDwell, int16_t flags = 0) {
    DrillCycleRequest r = RequestOf(row, group, def);
    r.flags = flags;
    if (withDwell) r.dwell = DwellOfP();
    RunDrillCycle(r);
    return 0;
}

void RemoveWord(wchar_t letter) {
    NcWordSlot& w = GetNcWordTable().slots[NcWordSlotIndex(letter)];
    w.setMark = 0;
    w.value = 0.0;
}

bool BlockHasAxisWords() {
    for (wchar_t letter : {L'X', L'Y', L'Z', L'A', L'B', L'C'})
        if (MotionWord(letter) != nullptr) return true;
    return false;
}

bool IsTurningVariant(const NcCommandDef* def) {
    return HasOption(def, L"ref_turn");
}

// The turning cycles add the machine's dwell count to P; no P, no dwell.
double TurningDwell() {
    ForgetDwellOfEndedCycle();
    DrillCycleState& s = GetDrillCycleState();
    const NcWordSlot* p = MotionWord(L'P');
    if (p != nullptr) s.p = p->value;
    if (p == nullptr && s.p == 0.0) return 0.0;
    const NcMachineSettings& m = GetNcMachineSettings();
    return DrillDwellMinutes(s.p + m.latheDrillDwell);
}

// Face (flags 1) and side (flags 3) drilling of a turning machine.
int RunTurningCycle(int number, NcAddressGroup* group, NcCommandDef* def) {
    struct TurningRow {
        int32_t number;
        int16_t recordType, returnMove, flags;
        bool pecks;
    };
    // Side drilling, tapping and boring mirror the face cycles: the side tap leaves its thread at
    // feed like the face tap.
    static const TurningRow rows[] = {{83, 31, 5, 1, true}, {84, 32, 3, 1, false}, {85, 33, 3, 1, false},
                                      {87, 35, 5, 3, true}, {88, 36, 3, 3, false}, {89, 37, 3, 3, false}};
    const TurningRow* row = nullptr;
    for (const TurningRow& t : rows)
        if (t.number == number) row = &t;
    if (row == nullptr) return 0;
    DrillCycleState& s = GetDrillCycleState();
    if (row->pecks) {
        const NcWordSlot* q = MotionWord(L'Q');
        s.q = q != nullptr ? PeckDepth(*q) : 0.0;
    }
    DrillCycleRequest r = RequestOf(CycleRow{row->number, row->recordType, row->returnMove}, group, def);
    r.flags = row->flags;
    r.dwell = TurningDwell();
    if (row->pecks) r.returnAmount = GetNcMachineSettings().cycle83Return;
    if (MotionWord(L'M') != nullptr) UnclampCycleCAxis();
    NcInterpreterState& interp = GetNcInterpreterState();
    const bool feedPerRevolution = interp.feedPerRevolution;
    RunDrillCycle(r);
    interp.feedPerRevolution = feedPerRevolution;
    return 0;
}

// Peck drilling on face and side drilling machines: the depth words that may go together, then the
// pecks counted from the first peck I, the following pecks K and the retract amount A.
int RunNomuraPecks(NcAddressGroup* group, NcCommandDef* def) {
    DrillCycleState& s = GetDrillCycleState();
    s.nomuraState = 1;
    const auto refuse = [&](long code) {
        PostRefusal(code, kNomuraLocation);
        s.nomuraState = 0;
        return 0;
    };
    const NcWordSlot* u = MotionWord(L'U');
    const NcWordSlot* w = MotionWord(L'W');
    const NcWordSlot* x = MotionWord(L'X');
    const NcWordSlot* z = MotionWord(L'Z');
    double f = 0.0;
    if (u != nullptr && w == nullptr) {
        if (z != nullptr) return refuse(-2059);
        f = u->value;
        s.nomuraState = 2;
    } else if (w != nullptr && u == nullptr) {
        if (x != nullptr) return refuse(-2059);
        f = w->value;
    } else if (z != nullptr && w == nullptr && u == nullptr) {
        if (x != nullptr) return refuse(-2059);
        f = z->value - ProgramPosition()[2];
    } else if (x != nullptr && w == nullptr && u == nullptr) {
        f = x->value - ProgramPosition()[0];
        s.nomuraState = 2;
    } else {
        return refuse(-2059);
    }
    f = std::fabs(f);
    if (f == 0.0) return refuse(-2059);
    const NcWordSlot* i = MotionWord(L'I');
    if (i == nullptr) return refuse(-2058);

    double l = std::fabs(i->value);
    double m = 0.0, a = 0.0;
    if (const NcWordSlot* k = MotionWord(L'K')) {
        m = std::fabs(k->value);
        RemoveWord(L'K');
    }
    if (const NcWordSlot* aw = MotionWord(L'A')) {
        a = std::fabs(aw->value);
        RemoveWord(L'A');
    }
    // A peck count beyond any real hole (a following peck near 0, a huge depth) stops at the
    // control's limit rather than overflowing.
    constexpr double kMaxNomuraPecks = 99999.0;
    const double following = m != 0.0 && f > l ? std::trunc((f - l) / m) : -1.0;
    const int pecks = !(following >= 0.0) ? 1 : following >= kMaxNomuraPecks ? static_cast<int>(kMaxNomuraPecks) + 2
                                                                               : static_cast<int>(following) + 2;
    const NcWordSlot* q = MotionWord(L'Q');
    const NcWordSlot* j = MotionWord(L'J');
    double counts = 0.0;
    if (q != nullptr && j != nullptr)
        counts = std::trunc(q->value + pecks * j->value);
    else if (q != nullptr)
        counts = std::trunc(q->value);
    else if (j != nullptr)
        counts = std::trunc(pecks * j->value);
    if (pecks != 1) {
        if (const NcWordSlot* r = MotionWord(L'R')) l += r->value;
        const double rapid = (pecks - 1) * (2.0 * l + (pecks - 2) * m) - (pecks - 1) * a;
        const double feed = (pecks - 1) * a;
        const bool alongX = HasOption(def, L"sidedrill");
        const PathClassSettings& classes = GetPathClassSettings();
        AccountVirtualMove(5, classes.rapid, alongX ? rapid : 0.0, 0.0, alongX ? 0.0 : rapid, 0.0, 0.0, 0.0);
        AccountVirtualMove(3, classes.feed, alongX ? feed : 0.0, 0.0, alongX ? 0.0 : feed, 0.0, 0.0, 0.0);
    }
    DrillCycleRequest r = RequestOf(CycleRow{79, 50, 5}, group, def);
    r.dwell = DrillDwellMinutes(counts);
    RunDrillCycle(r);
    s.nomuraState = 0;
    return 0;
}

} // namespace

int OnCmd_MC_CYCLE70(NcAddressGroup* group, NcCommandDef* def) {
    if (Idle()) return 0;
    return RunPlain(CycleRow{70, 41, 5}, group, def, false);
}

int OnCmd_MC_CYCLE71(NcAddressGroup* group, NcCommandDef* def) {
    if (Idle()) return 0;
    return RunPlain(CycleRow{71, 42, 5}, group, def, false);
}

int OnCmd_MC_CYCLE72(NcAddressGroup* group, NcCommandDef* def) {
    if (Idle()) return 0;
    return RunPlain(CycleRow{72, 43, 5}, group, def, false);
}

int OnCmd_MC_CYCLE73(NcAddressGroup* group, NcCommandDef* def) {
    if (Idle()) return 0;
    DrillCycleState& s = GetDrillCycleState();
    if (const NcWordSlot* q = MotionWord(L'Q')) {
        s.q = PeckDepth(*q);
    } else if (s.q < 1e-10) {
        PostRefusal(-2060, kCycle73Location);
        return -1;
    }
    DrillCycleRequest r = RequestOf(CycleRow{73, 44, 5}, group, def);
    r.returnAmount = GetNcMachineSettings().cycle73Return;
    RunDrillCycle(r);
    return 0;
}

int OnCmd_MC_CYCLE74(NcAddressGroup* group, NcCommandDef* def) {
    if (Idle()) return 0;
    return RunPlain(CycleRow{74, 45, 3}, group, def, false);
}

int OnCmd_MC_CYCLE75(NcAddressGroup* group, NcCommandDef* def) {
    if (Idle()) return 0;
    return RunPlain(CycleRow{75, 46, 5}, group, def, false);
}

int OnCmd_MC_CYCLE76(NcAddressGroup* group, NcCommandDef* def) {
    if (Idle()) return 0;
    // The shift words of the fine boring act neither as positions nor as modal values.
    if (HasOption(def, L"ijk"))
        for (wchar_t letter : {L'I', L'J', L'K'})
            GetNcWordTable().slots[NcWordSlotIndex(letter)].setMark = 0;
    return RunPlain(CycleRow{76, 47, 5}, group, def, true);
}

int OnCmd_MC_CYCLE77(NcAddressGroup* group, NcCommandDef* def) {
    if (Idle()) return 0;
    DrillCycleRequest r = RequestOf(CycleRow{77, 48, 5}, group, def);
    r.stepped = HasOption(def, L"tosnuc") ? 1 : 0;
    r.steppedVariant = kStepTwoStage;
    RunDrillCycle(r);
    return 0;
}

int OnCmd_MC_CYCLE78(NcAddressGroup* group, NcCommandDef* def) {
    if (Idle()) return 0;
    DrillCycleRequest r = RequestOf(CycleRow{78, 49, 5}, group, def);
    r.stepped = HasOption(def, L"tosnuc") ? 1 : 0;
    r.steppedVariant = kStepDiminishing;
    RunDrillCycle(r);
    return 0;
}

int OnCmd_MC_CYCLE79(NcAddressGroup* group, NcCommandDef* def) {
    if (Idle()) return 0;
    return RunPlain(CycleRow{79, 50, 5}, group, def, false);
}

int OnCmd_MC_CYCLE79_NOMURA(NcAddressGroup* group, NcCommandDef* def) {
    if (Idle()) return 0;
    return RunNomuraPecks(group, def);
}

int OnCmd_MC_CYCLE80(NcAddressGroup* group, NcCommandDef* def) {
    // Blocks read ahead must not end a cycle whose blocks have not run yet.
    if (RunMode() == 1204) return 0;
    const void* cancelData = CncCycleCancelData();
    DrillCycleState& s = GetDrillCycleState();
    s.cycleAxis = PlaneDrillingAxis(ActivePlane());
    s.parallelAxis = 0;
    s.initialAxis = -1;
    s.q = 0.0;
    s.p = 0.0;
    s.e = -1.0;
    s.dwellOfRunningCycle = 0;
    if (cancelData == nullptr) {
        DrillCycleRequest r = RequestOf(CycleRow{80, 0, 5}, group, def);
        RunDrillCycle(r);
        // The block's own positioning is the interpreter's.
        if (BlockHasAxisWords()) ModalMotionSuppressed() = 0;
    }
    // The cycle's motion mode ends with it, so that the next cycle takes a new initial level.
    MoveState& moves = GetMoveState();
    if (moves.CurrentMotionCode == kDrillCycleMotionCode)
        moves.CurrentMotionCode = s.rememberedMotionCode != kDrillCycleMotionCode ? s.rememberedMotionCode : 5000;
    s.rawR = s.rawZ = 0.0;
    for (double& v : s.rawStage)
        v = 0.0;
    s.rLevel = s.bottomLevel = s.initialLevel;
    s.incrementalFlags = 0;
    s.steppedQ = 0.0;
    s.diminishing = 0.0;
    s.shiftOn = 0;
    s.shiftAmount = 0.0;
    s.multiStageBits = 0;
    s.status = DrillCycleStatus{};
    s.rememberedMotionCode = kDrillCycleMotionCode;
    SetCycleContourName();
    return 0;
}

int OnCmd_MC_CYCLE81(NcAddressGroup* group, NcCommandDef* def) {
    if (Idle()) return 0;
    return RunPlain(CycleRow{81, 29, 5}, group, def, true, IsTurningVariant(def) ? kDrillTurning : 0);
}

int OnCmd_MC_CYCLE82(NcAddressGroup* group, NcCommandDef* def) {
    if (Idle()) return 0;
    return RunPlain(CycleRow{82, 30, 5}, group, def, true, IsTurningVariant(def) ? kDrillTurning : 0);
}

int OnCmd_MC_CYCLE83(NcAddressGroup* group, NcCommandDef* def) {
    if (Idle()) return 0;
    if (IsTurningVariant(def)) return RunTurningCycle(83, group, def);
    DrillCycleState& s = GetDrillCycleState();
    bool unpecked = false;
    if (const NcWordSlot* q = MotionWord(L'Q')) {
        s.q = PeckDepth(*q);
    } else if (const NcWordSlot* i = MotionWord(L'I')) {
        // I went through the axis-word conversion already: it is a length.
        s.q = std::fabs(i->value);
    } else if (GetNcMachineSettings().lathe != 0) {
        // A turning machine drills the hole in one go.
        s.q = 0.0;
        unpecked = true;
    }
    if (!unpecked && s.q <= 1e-10) {
        PostRefusal(-2060, kCycle83Location);
        return -1;
    }
    DrillCycleRequest r = RequestOf(CycleRow{83, 31, 5}, group, def);
    r.returnAmount = GetNcMachineSettings().cycle83Return;
    RunDrillCycle(r);
    return 0;
}

int OnCmd_MC_CYCLE84(NcAddressGroup* group, NcCommandDef* def) {
    if (Idle()) return 0;
    if (IsTurningVariant(def)) return RunTurningCycle(84, group, def);
    DrillCycleRequest r = RequestOf(CycleRow{84, 32, 3}, group, def);
    // A dwell at the bottom before and after the spindle reverses.
    const double p = DwellOfP();
    DrillCycleState& s = GetDrillCycleState();
    if (const NcWordSlot* e = MotionWord(L'E')) s.e = e->value;
    const double first = s.e >= 0.0 ? DrillDwellMinutes(s.e) : p;
    r.dwell = first + p;
    NcInterpreterState& interp = GetNcInterpreterState();
    const bool feedPerRevolution = interp.feedPerRevolution;
    RunDrillCycle(r);
    interp.feedPerRevolution = feedPerRevolution;
    return 0;
}

int OnCmd_MC_CYCLE85(NcAddressGroup* group, NcCommandDef* def) {
    if (Idle()) return 0;
    if (IsTurningVariant(def)) return RunTurningCycle(85, group, def);
    return RunPlain(CycleRow{85, 33, 3}, group, def, false);
}

int OnCmd_MC_CYCLE86(NcAddressGroup* group, NcCommandDef* def) {
    if (Idle()) return 0;
    return RunPlain(CycleRow{86, 34, 5}, group, def, true);
}

int OnCmd_MC_CYCLE87(NcAddressGroup* group, NcCommandDef* def) {
    if (Idle()) return 0;
    if (IsTurningVariant(def)) return RunTurningCycle(87, group, def);
    DrillCycleRequest r = RequestOf(CycleRow{87, 35, 5}, group, def);
    r.dwell = DwellOfP();
    r.returnToInitial = HasOption(def, L"initial") ? 1 : 0;
    r.stepped = HasOption(def, L"tosnuc") ? 1 : 0;
    r.steppedVariant = kStepShift;
    r.toolCheck = 1;
    RunDrillCycle(r);
    return 0;
}

int OnCmd_MC_CYCLE88(NcAddressGroup* group, NcCommandDef* def) {
    if (Idle()) return 0;
    if (IsTurningVariant(def)) return RunTurningCycle(88, group, def);
    return RunPlain(CycleRow{88, 36, 5}, group, def, true);
}

int OnCmd_MC_CYCLE89(NcAddressGroup* group, NcCommandDef* def) {
    if (Idle()) return 0;
    if (IsTurningVariant(def)) return RunTurningCycle(89, group, def);
    return RunPlain(CycleRow{89, 37, 3}, group, def, true);
}

int OnCmd_MC_CYCLE_MULTIBORING(NcAddressGroup* group, NcCommandDef* def) {
    if (Idle()) return 0;
    if (!HasOption(def, L"tosnuc")) return 0;
    DrillCycleRequest r = RequestOf(CycleRow{186, 94, 5}, group, def);
    r.stepped = 1;
    r.steppedVariant = kStepMultiBoring;
    RunDrillCycle(r);
    return 0;
}

int OnCmd_MC_CYCLE_RETURN_TO_INITIAL(NcAddressGroup*, NcCommandDef*) {
    if (RunMode() == 1204) return -1;
    GetDrillCycleState().returnMode = kDrillReturnInitial;
    return 0;
}

int OnCmd_MC_CYCLE_RETURN_TO_RPOINT(NcAddressGroup*, NcCommandDef*) {
    if (RunMode() == 1204) return -1;
    GetDrillCycleState().returnMode = kDrillReturnRPoint;
    return 0;
}

int OnCmd_MC_CYCLE_RETURN_TO_SPOINT(NcAddressGroup*, NcCommandDef*) {
    if (RunMode() == 1204) return 0;
    GetDrillCycleState().returnMode = kDrillReturnSPoint;
    return 0;
}

int OnCmd_MC_CYCLE_RETURN_TO_MCHZERO(NcAddressGroup*, NcCommandDef*) {
    if (RunMode() == 1204) return 0;
    DrillCycleState& s = GetDrillCycleState();
    if (s.returnMode == kDrillReturnMachineZero) {
        s.returnMode = s.savedReturnMode;
    } else {
        s.savedReturnMode = s.returnMode;
        s.returnMode = kDrillReturnMachineZero;
    }
    return 0;
}

int OnCmd_MC_CYCLE_RETURN_POINT(NcAddressGroup*, NcCommandDef*) {
    DrillCycleState& s = GetDrillCycleState();
    const NcMachineAxes& axes = GetNcMachineAxes();
    for (int i = 0; i < kNcAxisCount && i < kDrillAxisCount; ++i) {
        const wchar_t letter = axes.axes[i].letter;
        if (letter < L' ' || letter > L'Z') continue;
        const NcWordSlot* w = MotionWord(letter);
        if (w == nullptr) continue;
        s.sPoint[i] = w->value;
        s.sPointDefined[i] = 1;
        RemoveWord(letter);
    }
    return 1;
}

int OnCmd_L_CYCLE83(NcAddressGroup* group, NcCommandDef* def) {
    if (Idle()) return 0;
    return RunTurningCycle(83, group, def);
}

int OnCmd_L_CYCLE84(NcAddressGroup* group, NcCommandDef* def) {
    if (Idle()) return 0;
    return RunTurningCycle(84, group, def);
}

int OnCmd_L_CYCLE85(NcAddressGroup* group, NcCommandDef* def) {
    if (Idle()) return 0;
    return RunTurningCycle(85, group, def);
}

int OnCmd_L_CYCLE87(NcAddressGroup* group, NcCommandDef* def) {
    if (Idle()) return 0;
    return RunTurningCycle(87, group, def);
}

int OnCmd_L_CYCLE88(NcAddressGroup* group, NcCommandDef* def) {
    if (Idle()) return 0;
    return RunTurningCycle(88, group, def);
}

int OnCmd_L_CYCLE89(NcAddressGroup* group, NcCommandDef* def) {
    if (Idle()) return 0;
    return RunTurningCycle(89, group, def);
}

void UnclampCycleCAxis() {
    NcMachineAxes& axes = GetNcMachineAxes();
    int last = -1;
    for (int i = 0; i < kNcAxisCount; ++i) {
        const int32_t code = axes.axes[i].code;
        if (axes.axes[i].letter != 0 && (code == 118 || code == 127 || code == 133)) last = i;
    }
    if (last < 0 || GetRunControlState().stopRequest != 0) return;
    const std::vector<int32_t>& clampable = GetNcMachineSettings().clampAxes;
    if (std::find(clampable.begin(), clampable.end(), last + 1) == clampable.end()) return;
    axes.axes[last].clampState = 0;
}
