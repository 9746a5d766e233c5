#include "nckernel/cycles/LatheSingleCycle.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/cycles/DrillCycle.h"
#include "nckernel/cycles/DrillCycleBlock.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/FeedRate.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/motion/CycleHelpers.h"
#include "nckernel/motion/MotionCommon.h"
#include "nckernel/motion/MotionState.h"

#include <cmath>

namespace {

LatheSingleCycleState g_single;

enum class TaperWord { I, K, R };

// One straight cycle record at a program point; the program position follows it.
void CycleMove(double x, double y, double z, int moveType) {
    const double point[3] = {x + DrillOffset(0), y + DrillOffset(1), z + DrillOffset(2)};
    PutDrillRecord(point, moveType, GetPathClassSettings().cycle);
}

// The marker of the cycle at the start point, in the display class of cycle markers.
void StartCycle(int markerType, double x0, double y0, double z0) {
    GetMoveState().CurrentMotionCode = kDrillCycleMotionCode;
    const double point[3] = {x0 + DrillOffset(0), y0 + DrillOffset(1), z0 + DrillOffset(2)};
    PutDrillRecord(point, markerType, GetPathClassSettings().reset);
}

constexpr int kRapid = 5;
constexpr int kFeed = 3;

// The taper of the block: its word when given, else the store (an unset store counts as 0). The
// taper goes back into its store.
double BlockTaper(TaperWord word) {
    const NcWordSlot* w = MotionWord(word == TaperWord::I ? L'I' : word == TaperWord::K ? L'K' : L'R');
    double& store = word == TaperWord::I ? g_single.storedI : word == TaperWord::K ? g_single.storedK : g_single.rTaper;
    double taper = store == kLatheTaperUnset ? 0.0 : store;
    if (w != nullptr) taper = w->value;
    store = taper;
    return taper;
}

// Thread start angle of the block: Q in thousandths of a degree, at most 360.
double ThreadStartAngle() {
    double angle = GetNcInterpreterState().threadShiftAngle;
    if (const NcWordSlot* q = MotionWord(L'Q'); q != nullptr && q->value >= 0.0) {
        angle = std::trunc(q->value * 0.001);
        while (angle > 360.0)
            angle -= 360.0;
    }
    return angle;
}

enum class Body { Turning, Thread, Facing };

int RunSingleCycle(Body body, TaperWord taperWord, double number, NcAddressGroup* group, NcCommandDef* def) {
    if (RunMode() == 1203 || RunMode() == 1204) return -1;
    const NcWordSlot* words[3] = {MotionWord(L'X'), MotionWord(L'Y'), MotionWord(L'Z')};
    if (words[0] == nullptr && words[1] == nullptr && words[2] == nullptr) return -1;
    const double* position = ProgramPosition();
    const double start[3] = {position[0], position[1], position[2]};
    const bool incremental = GetCoordinateState().IncrementalMode == 1;
    for (int k = 0; k < 3; ++k) {
        if (words[k] != nullptr) {
            g_single.target[k] = incremental ? start[k] + words[k]->value : words[k]->value;
            g_single.targetGiven[k] = true;
        } else if (!g_single.targetGiven[k]) {
            // No earlier cycle block has an end there: the tool stays where it is along the axis.
            g_single.target[k] = start[k];
        }
    }
    const double taper = BlockTaper(taperWord);
    const double* t = g_single.target;
    switch (body) {
    case Body::Turning:
        CutTurningSingleCycle(t[0], t[1], t[2], taper);
        break;
    case Body::Thread:
        CutThreadSingleCycle(t[0], t[1], t[2], taper, ThreadStartAngle());
        break;
    case Body::Facing:
        CutFacingSingleCycle(t[0], t[1], t[2], taper);
        break;
    }
    ModalMotionSuppressed() = 1;
    FormatCycleNumber(number, group, def);
    return 0;
}

// The thread feed in the block's F word, applied as the modal feed. F is the lead per turn in both
// feed modes: under feed per minute the block's F word stands as written in the modal feed, and the
// cut runs at the lead times the spindle speed. A repeat block without F keeps the lead of the
// cycle before it: the modal feed then holds the thread feed that cycle applied, not a lead.
void ApplyThreadFeed() {
    NcInterpreterState& interp = GetNcInterpreterState();
    const double spindle = GetNcInterpState().spindleSpeed;
    if (spindle == 0.0) {
        interp.threadLead = 0.0;
        return;
    }
    const FeedRateState& feeds = GetFeedRateState();
    if (interp.feedPerRevolution) {
        interp.threadLead = feeds.feedPerRevolution;
        ApplyCycleFeedWord(interp.threadLead, true);
        return;
    }
    if (MotionWord(L'F') != nullptr || !(interp.threadLead > 0.0)) interp.threadLead = feeds.currentFeed;
    ApplyCycleFeedWord(interp.threadLead * spindle, true);
}

} // namespace

LatheSingleCycleState& GetLatheSingleCycleState() {
    return g_single;
}

void ResetLatheSingleCycleState() {
    g_single = LatheSingleCycleState{};
}

void CutTurningSingleCycle(double x, double y, double z, double taper) {
    const double* p = ProgramPosition();
    const double x0 = p[0], y0 = p[1], z0 = p[2];
    StartCycle(kTurningCycleMarker, x0, y0, z0);
    CycleMove(x + taper, y, z0, kRapid);
    CycleMove(x, y, z, kFeed);
    CycleMove(x0, y, z, kFeed);
    CycleMove(x0, y, z0, kRapid);
}

void CutThreadSingleCycle(double x, double y, double z, double taper, double startAngle) {
    const double* p = ProgramPosition();
    const double x0 = p[0], y0 = p[1], z0 = p[2];
    NcInterpreterState& interp = GetNcInterpreterState();
    interp.threadCuttingActive = 1;
    StartCycle(kThreadCycleMarker, x0, y0, z0);
    CycleMove(x + taper, y, z0, kRapid);
    ApplyThreadFeed();
    interp.threadShiftAngle = startAngle;
    CycleMove(x, y, z, kFeed);
    interp.threadShiftAngle = 0.0;
    interp.threadCuttingActive = 0;
    if (interp.threadPhaseAngle > 1e-10) interp.threadPhaseAngle = 0.0;
    CycleMove(x0, y, z, kRapid);
    CycleMove(x0, y, z0, kRapid);
}

void CutFacingSingleCycle(double x, double y, double z, double taper) {
    const double* p = ProgramPosition();
    const double x0 = p[0], y0 = p[1], z0 = p[2];
    StartCycle(kFacingCycleMarker, x0, y0, z0);
    CycleMove(x0, y, z + taper, kRapid);
    CycleMove(x, y, z, kFeed);
    CycleMove(x, y, z0, kFeed);
    CycleMove(x0, y, z0, kRapid);
}

int OnCmd_L_CYCLE90(NcAddressGroup* group, NcCommandDef* def) {
    return RunSingleCycle(Body::Turning, TaperWord::I, 90, group, def);
}
int OnCmd_L_CYCLE90_16T(NcAddressGroup* group, NcCommandDef* def) {
    return RunSingleCycle(Body::Turning, TaperWord::R, 90, group, def);
}
int OnCmd_L_CYCLE92(NcAddressGroup* group, NcCommandDef* def) {
    return RunSingleCycle(Body::Thread, TaperWord::I, 92, group, def);
}
int OnCmd_L_CYCLE92_16T(NcAddressGroup* group, NcCommandDef* def) {
    return RunSingleCycle(Body::Thread, TaperWord::R, 92, group, def);
}
int OnCmd_L_CYCLE94(NcAddressGroup* group, NcCommandDef* def) {
    return RunSingleCycle(Body::Facing, TaperWord::K, 94, group, def);
}
int OnCmd_L_CYCLE94_16T(NcAddressGroup* group, NcCommandDef* def) {
    return RunSingleCycle(Body::Facing, TaperWord::R, 94, group, def);
}
