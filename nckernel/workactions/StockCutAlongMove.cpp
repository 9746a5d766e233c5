#include "nckernel/workactions/StockCutAlongMove.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/StockCut.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/dialects/HolePasses.h"
#include "nckernel/interp/OptimizationSettings.h"
#include "nckernel/interp/FeedRate.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/MoveDivision.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/motion/CuttingChecks.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/views/HoleReport.h"
#include "nckernel/workactions/CuttingLoad.h"
#include "nckernel/workactions/JigInterference.h"
#include "nckernel/workactions/MachineModelChecks.h"
#include "nckernel/workactions/SimulationReset.h"
#include "nckernel/workactions/MachineModelMotion.h"
#include "nckernel/workactions/ToolPathSegments.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"

namespace {

qxpos g_previous{};
std::forward_list<ThreadCutRecord> g_threadRecords[kNcChannelCount];

int CurrentChannel() {
    const NcChannelTable& t = GetNcChannelTable();
    return t.current >= 0 && t.current < kNcChannelCount ? t.current : 0;
}

// The segment q to p of a thread: its spindle angles follow the turns the depth change makes.
void AppendThreadCutRecord(const qxpos& q, const qxpos& p) {
    const ThreadRecordingView thread = GetThreadRecordingState();
    const double f = thread.lead;
    if (thread.on == 0 || !(std::fabs(f) >= 1e-10)) return;
    const NcChannelTable& t = GetNcChannelTable();
    const tagWUD* wud = GetWorkJigList(t.records[CurrentChannel()].pathListIndex);
    const bool counterClockwise = wud != nullptr && wud->spindleState == 2;
    const double a0 = thread.lastEndAngle > 1e-10 ? thread.lastEndAngle : thread.startAngle;
    const double turns = std::fabs(p.z - q.z) / f;
    const double r = turns - std::trunc(turns);
    double a1 = a0;
    if (r > 1e-10) a1 = a0 + 360 * (counterClockwise ? r : -r);
    // Into 0 to 360 with 360 itself kept: an end at a full turn is where the next segment goes on
    // from, and 0 there would mean "no last end" and restart it at the thread's start angle.
    if (std::isfinite(a1)) {
        if (a1 < 0) {
            a1 = std::fmod(a1, 360.0);
            if (a1 < 0) a1 += 360;
        } else if (a1 > 360) {
            a1 = std::fmod(a1, 360.0);
            if (a1 == 0) a1 = 360;
        }
    }
    thread.lastEndAngle = a1;
    ThreadCutRecord record;
    record.start = q;
    record.end = p;
    record.lead = counterClockwise ? f : -f;
    record.startAngle = a0;
    record.endAngle = a1;
    record.textPosition = GetStockMoveInfo().line;
    record.colour = 3; // the move kind: a thread pass cuts
    try {
        g_threadRecords[CurrentChannel()].push_front(record);
    } catch (const std::bad_alloc&) {
        // A record that cannot be kept is left out of the display.
    }
}

// The tool's posture as a row-vector matrix: the channel's head orientation (column vectors) transposed.
tagSLm4x4s CycleFrame() {
    const double* h = CurrentChannelState().headOrientation;
    tagSLm4x4s m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m.m[r][c] = h[c * 4 + r];
    return m;
}

bool Stopped() {
    const RunControlState& run = GetRunControlState();
    return run.programEnd != 0 || run.stopRequest != 0;
}

// The last drilling-cycle feed, while no other move has followed it.
struct LastCycleFeed {
    qxpos start{};
    qxpos end{};
    bool valid = false;
};
LastCycleFeed g_lastCycleFeed;

bool Moved(const qxpos& a, const qxpos& b) {
    return std::fabs(a.x - b.x) > 1e-10 || std::fabs(a.y - b.y) > 1e-10 || std::fabs(a.z - b.z) > 1e-10;
}

// What the cutting hook and the load history take from the block being executed.
void FillMoveInfo(int pathClass) {
    StockMoveInfo& info = GetStockMoveInfo();
    // A replayed record knows its block only from its head (one character before the block).
    info.line = MotionFileBackFlag() != 0 ? GetCurrentMotionHead().textPosition + 1 : GetNcTextBuffer().currentBlockPos;
    info.commandCode = GetNcInterpState().commandCode;
    info.inCannedCycle = pathClass == GetPathClassSettings().cycle;
    const MotionReplayState& replay = GetMotionReplayState();
    info.feed = replay.feed;
    info.spindleSpeed = replay.spindleSpeed;
    // The arc interpolator numbers the points of its move; a straight record is one step.
    info.subStep = replay.segmentIndex;
    info.stepCount = replay.segmentCount > 0 ? replay.segmentCount : 1;
    info.arcStartAngle = replay.arcStart;
    info.arcEndAngle = replay.arcEnd;
    info.arcRadius = replay.arcRadius;
    // An arc goes to the cutters whole: its kind, its ends and its centre (program values).
    info.arcKind = replay.arcKind;
    info.arcSegment = replay.arcKind != 0 ? replay.segmentIndex : 0;
    if (replay.arcKind != 0) {
        info.arcStart = qxpos{replay.arcFrom[0], replay.arcFrom[1], replay.arcFrom[2]};
        info.arcEnd = qxpos{replay.arcTo[0], replay.arcTo[1], replay.arcTo[2]};
        info.arcCentre = qxpos{replay.centre[0], replay.centre[1], replay.centre[2]};
    }
    const ChannelState& k = CurrentChannelState();
    // A milling tool points along the spindle; a turning tool faces along X of its head, and a head
    // turned about Z or tilted about Y takes it out of the turning plane.
    const tagToolList* tool = ActiveToolCurrentChannel();
    if (tool != nullptr && qxlIsTurnTool(tool)) {
        static const double kTurningAxis[3] = {1.0, 0.0, 0.0};
        TransformVector4(k.headOrientation, kTurningAxis, info.toolDirection);
    } else {
        ChannelToolDirection(info.toolDirection);
    }
    // A negative diagonal entry of the mirror matrix mirrors that axis.
    info.mirrorBits = 0;
    for (int i = 0; i < 3; ++i)
        if (k.mirrorMatrix[i * 5] < 0) info.mirrorBits |= 1u << i;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            info.rotation[r * 3 + c] = k.rotationMatrix[r * 4 + c];
}

// A cutting segment is measured when load calculation is on and the mounted tool takes part in it.
bool RecordsLoad(int code) {
    if (code != 3 || !GetCuttingLoadTotals().calculation) return false;
    const tagToolList* tool = ActiveToolCurrentChannel();
    return tool != nullptr && tool->cutvolumeshort != 0;
}

// One segment in program coordinates, as the move emitters hand them over.
void CutSegment(const qxpos& from, const qxpos& to, int motionKind, int pathClass) {
    FillMoveInfo(pathClass);
    InitStockCutVolume(nullptr);
    CutStockAlongMove(to, static_cast<uint16_t>(motionKind), pathClass);
    if (RecordsLoad(motionKind >= 100 ? motionKind - 100 : motionKind))
        UpdateCuttingLoadForMove(from, to, nullptr);
}

qxpos g_programPrevious{};

// The tool a pass through the picked hole is made with: the channel's tool posture, tool number
// and cutting values as the replay has them.
void NoteHolePassTool(HolePickTool& t) {
    const double* h = CurrentChannelState().headOrientation;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            t.m[i][j] = h[i * 4 + j];
    t.toolNumber = GetActiveToolState().ActiveToolNumber;
    const MotionReplayState& replay = GetMotionReplayState();
    t.value1 = replay.feed;
    t.value2 = replay.spindleSpeed;
}

void StepCutter(const double from[3], const double to[3], int motionKind, int pathClass, int /*mark*/,
                double fraction) {
    // The load of this step is recorded at its end along the move.
    GetOptimizationState().stepFraction = fraction;
    qxpos start{from[0], from[1], from[2]};
    g_programPrevious = start;
    ProgramToStockPoint(&start);
    SetStockCutStart(start);
    const qxpos end{to[0], to[1], to[2]};
    CutSegment(g_programPrevious, end, motionKind, pathClass);
    g_programPrevious = end;
}

void ArcPoint(const double point[3], int motionKind, int pathClass, int /*endMark*/) {
    const qxpos end{point[0], point[1], point[2]};
    if (GetMotionReplayState().arcLoadSampled != 0) {
        // The cut volume gathers over the revolution: the arc's sampler records it.
        FillMoveInfo(pathClass);
        CutStockAlongMove(end, static_cast<uint16_t>(motionKind), pathClass);
    } else {
        CutSegment(g_programPrevious, end, motionKind, pathClass);
    }
    g_programPrevious = end;
}

void SampleArcLoad(const double* from, const double* to) {
    if (from != nullptr && RecordsLoad(3))
        UpdateCuttingLoadForMove(qxpos{from[0], from[1], from[2]}, qxpos{to[0], to[1], to[2]}, nullptr);
    InitStockCutVolume(nullptr);
}

// A move that met a tool, holder, attachment or jig collision is drawn in the alarm colour and marks
// the run, so that a batch keeps that cut's work files.
void RecolourAfterContact(int f) {
    StockCutLatches& latches = GetStockCutLatches();
    if (latches.pathMark == 0) return;
    latches.pathMark = 0;
    RecolourToolPathSegment(f);
    CuttingErrorFlag() = 1;
}

// A cutting move without a sequence number, a feed or a spindle speed to go by: one warning each,
// named by the mounted tool and the block.
void PostCuttingConditionWarnings() {
    constexpr long kOrigin = 0x1A3;
    const NcInterpState& modal = GetNcInterpState();
    const tagToolList* tool = ActiveToolCurrentChannel();
    const std::wstring prefix = ToolNumberText(tool != nullptr ? tool->number : 0);
    const struct {
        double value;
        long code;
    } checks[] = {{modal.sequenceNumber, -1204}, {GetFeedRateState().currentFeed, -1200}, {modal.spindleSpeed, -1201}};
    for (const auto& c : checks) {
        if (c.value > 0) continue;
        SetMessageWord(GetNcTextBuffer().currentBlockPos);
        PostNcMessage(c.code, 0, kOrigin, 0, prefix);
    }
}

// The load of each spindle revolution is recorded when load calculation and its per-revolution switch
// are on, the stock is cut and the mounted tool records load. The step is the kernel's feed per
// revolution: as programmed in feed per revolution (constant surface speed leaves it alone), the feed
// over the spindle speed per minute, 0 with the spindle stopped. A re-cut from the motion file
// takes the feed and speed the replayed records carry: the kernel's own values are those of the
// run's last move.
RevolutionSampling SampleRevolutions() {
    const CuttingLoadTotals& load = GetCuttingLoadTotals();
    if (!load.calculation || !load.perRevolution || GetRunControlState().cutting != 1) return {};
    const tagToolList* tool = ActiveToolCurrentChannel();
    if (tool == nullptr || tool->cutvolumeshort == 0) return {};
    if (MotionFileBackFlag() != 0) {
        const MotionReplayState& replay = GetMotionReplayState();
        return {true, replay.spindleSpeed > 0.0 ? replay.feed / replay.spindleSpeed : 0.0};
    }
    return {true, GetFeedRateState().feedPerRevolution};
}

} // namespace

long InitStockCutVolume(double* /*mark*/) {
    if ((GetNcKernelSettings().productMode & 0x30) == 0) return 0;
    mlxBassCutVolumeInit(AsyncSubtraction());
    return 0;
}

void CheckToolInterferenceAtRest(int code) {
    const int32_t mode = GetNcRunState().RunMode;
    if ((mode != 1201 && mode != 1202) || code != 3) return;
    const tagToolList* tool = ActiveToolCurrentChannel();
    if (tool == nullptr || tool->number == 0) return;
    CheckCuttingConditions(3, GetNcTextBuffer().currentBlockPos);
}

void SetStockCutStart(const qxpos& start) {
    g_previous = start;
}

long CutWorksAlongMove(const qxpos& start, const qxpos& end, int16_t code) {
    const CutStockHookFn cut = GetKernelStockHooks().cutByMove;
    if (cut == nullptr) return 0;
    if (code == 3) {
        CheckCuttingConditions(3, GetNcTextBuffer().currentBlockPos);
        if (GetNcKernelSettings().cuttingConditionWarnings) PostCuttingConditionWarnings();
    }
    for (int list = 0; list < kWudCount; ++list) {
        const tagWUD* wud = GetWorkJigList(list);
        if (wud == nullptr) continue;
        for (const tagWrkJigItem* work = wud->works; work != nullptr; work = work->next) {
            if (work->donotcut != 0 || GetStockSlot(work->id) == nullptr) continue;
            // The collision check setting switches the tool and holder checks against the stock; a
            // work excluded from collision checking is cut without them.
            bool& check = GetStockCutOptions().holderCheck;
            const bool kept = check;
            check = (kept || GetGuiSimSettings().collision != 0) && work->donot_collisioncheck == 0;
            cut(work->id, &start, &end, code);
            check = kept;
            PostPendingCutMessages(work->id, work->name);
        }
    }
    return 0;
}

void CutStockAlongMove(const qxpos& end, uint16_t code, int32_t moveClass) {
    HolePassPick& pick = GetHolePassPick();
    if (pick.pickReplay) {
        // A hole-pick replay only notes the passes through the picked hole: nothing is cut, drawn or
        // moved. A rapid along the axis enters no hole.
        qxpos p = end;
        ProgramToStockPoint(&p);
        if (!pick.rapidRecord) {
            NoteHolePassTool(pick.tool);
            const double from[3] = {g_previous.x, g_previous.y, g_previous.z};
            const double to[3] = {p.x, p.y, p.z};
            RecordHolePass(from, to);
        }
        g_previous = p;
        return;
    }
    const int f = code >= 100 ? code - 100 : code;
    MachineAnimationState& animation = GetMachineAnimationState();
    animation.stepCount = 0;
    animation.subdivided = 0;
    // Where the machine stands at the end: the status panel and the machine-model steps read it.
    ChannelState& channel = CurrentChannelState();
    const double e[3] = {end.x, end.y, end.z};
    for (int i = 0; i < 3; ++i)
        channel.lastMachinePosition[i] = e[i] + channel.totalWorkShift[i];
    // The tool-path point in the coordinates the stocks are placed in, through the program frame.
    qxpos p = end;
    ProgramToStockPoint(&p);
    animation.machinePosition = p;
    if (!Stopped()) UpdateLinearAxisValues(f);
    const qxpos q = g_previous;
    // A full tool path stops the move after its point: the tool stays where it was.
    if (!RecordToolPathSegment(p, f, code, moveClass)) return;
    if (f == 3 && (GetNcKernelSettings().productMode & 0x30) != 0) AppendThreadCutRecord(q, p);
    // Every feed of a drilling cycle makes or continues a hole, but the feed out of a tapping or
    // boring cycle only retraces the feed in: recorded, it would enter the hole again the other way.
    // Turning, threading, helix and slot cycles feed in the same class without drilling.
    HoleRecording& holes = GetHoleRecording();
    if (f == 3 && moveClass == GetPathClassSettings().cycle && holes.on) {
        const bool retrace = g_lastCycleFeed.valid && !Moved(q, g_lastCycleFeed.end) &&
                             !Moved(p, g_lastCycleFeed.start);
        if (!retrace) RecordCycleHole(q, p, CycleFrame());
        g_lastCycleFeed = {q, p, !retrace};
    } else {
        g_lastCycleFeed.valid = false;
    }
    if (f == 3 || f == 5) {
        if (!Stopped()) SubdivideMoveForAnimation(q, p, f);
        // A move that cuts nothing still checks the mounted tool: a replay or search that does not
        // cut, or a cutting move that stays where it is. A stop or program end does not hold the cut
        // back: the move is drawn, and its block may have taken its M00 or M30 before the move.
        if (GetRunControlState().cutting == 1 && Moved(p, q)) {
            CutWorksAlongMove(q, p, static_cast<int16_t>(f));
        } else {
            CheckToolInterferenceAtRest(f);
        }
        RecolourAfterContact(f);
        const int32_t mode = GetNcRunState().RunMode;
        if (!Stopped() && mode != 0 && mode != 1205) {
            CheckToolJigInterferenceAlongMove(q, p);
            RecolourAfterContact(f);
            CheckMachineModelCollision();
        }
        if (!Stopped() && animation.stepCount > 1 && animation.subdivided == 0) ApplyAxisActions();
    }
    g_previous = p;
    // The views draw the channel's tool at the end of its last move.
    double* shown = CurrentChannelState().toolPosition;
    shown[0] = p.x, shown[1] = p.y, shown[2] = p.z;
    UpdateMachineModelForMove(p, f);
    KernelMachineModel& model = GetKernelMachineModel();
    std::fill(std::begin(model.moved), std::end(model.moved), int16_t{0});
}

ThreadRecordingView& ThreadRecordingView::operator=(const ThreadRecordingState& s) {
    on = s.on;
    lead = s.lead;
    startAngle = s.startAngle;
    lastEndAngle = s.lastEndAngle;
    return *this;
}

ThreadRecordingView GetThreadRecordingState() {
    NcInterpreterState& in = GetNcInterpreterState();
    return {in.threadCuttingActive, in.threadLead, in.threadShiftAngle, in.threadPhaseAngle};
}

const std::forward_list<ThreadCutRecord>& GetThreadCutRecords(int channel) {
    return g_threadRecords[channel >= 0 && channel < kNcChannelCount ? channel : 0];
}

void FreeThreadCutRecords() {
    for (auto& list : g_threadRecords)
        list.clear();
}

void InstallStockCutDispatch() {
    SetMoveStepCutter(StepCutter);
    SetCuttingDispatch(ArcPoint);
    SetRevolutionSamplingQuery(SampleRevolutions);
    SetArcLoadSampling(SampleRevolutions, SampleArcLoad);
}
