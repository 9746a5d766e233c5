#include "nckernel/coords/RotaryPlayback.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/DisplayPositions.h"
#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/coords/KinematicRoutines.h"
#include "nckernel/dialects/IndexRotationStep.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/coords/HeadChains.h"
#include "nckernel/guiapi/ToolChannelMount.h"
#include "nckernel/guiapi/ToolChannelTipOffset.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/MachineSwitches.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/motion/RotaryAxes.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/interp/MoveDivision.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/kinematics/Orientation.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/motion/ToolAxisShift.h"
#include "nckernel/nctext/NcMessageList.h"

#include "cutsolid/slgeometry.h"
#include "toolform/qxltoollib.h"

#include <algorithm>
#include <cmath>

namespace {

// Request codes of the channel's kinematic routine used here.
constexpr int kSetAxes = 0;
constexpr int kToolVector = 31;
constexpr int kCommit = 32;
constexpr int kTiltFromAngles = 44;
constexpr int kWorkRotation = 45;

bool OneOf(int mode, std::initializer_list<int> modes) {
    return std::find(modes.begin(), modes.end(), mode) != modes.end();
}

int ModeOf(double v) {
    return std::isfinite(v) && std::fabs(v) < 1e6 ? static_cast<int>(v) : 0;
}

// Increments that are no number would carry every later angle with them: such a record turns
// nothing (its straight part still moves).
void Increments(const double* w, double out[3]) {
    for (int i = 0; i < 3; ++i)
        out[i] = std::isfinite(w[3 + i]) ? w[3 + i] : 0.0;
}

void SetAxes(const double angles[3]) {
    double a[3] = {angles[0], angles[1], angles[2]}, result[3] = {};
    CallChannelKinematics(result, kSetAxes, &a[0], &a[1], &a[2]);
}

void Ask(int request, const double in[3], double out[3]) {
    double a[3] = {in[0], in[1], in[2]};
    out[0] = out[1] = out[2] = 0.0;
    if (!CallChannelKinematics(out, request, &a[0], &a[1], &a[2])) out[0] = out[1] = out[2] = 0.0;
}

void Commit() {
    double result[3] = {};
    CallChannelKinematics(result, kCommit);
}

// An angle in [0, 360).
double Wrapped(double a) {
    if (!std::isfinite(a)) return 0.0;
    a = std::fmod(a, 360.0);
    if (a < 0.0) a += 360.0;
    return a >= 360.0 ? 0.0 : a;
}

double Largest(const double v[3]) {
    return std::max({std::fabs(v[0]), std::fabs(v[1]), std::fabs(v[2])});
}

// The straight segment of one sub-step to p; the next sub-step starts there.
void EmitSegment(double from[3], const double p[3], int16_t headType, int pathClass) {
    SegmentLinearMove(from, p[0], p[1], p[2], headType, pathClass);
    for (int i = 0; i < 3; ++i)
        from[i] = p[i];
}

// The cutting of a segment reads which sub-step of how many it is.
void StartSubSteps(int n) {
    MotionReplayState& r = GetMotionReplayState();
    r.segmentCount = n;
    r.segmentIndex = 0;
}

void CountSubStep() {
    ++GetMotionReplayState().segmentIndex;
}

// The point (i + 1) / n of the way from a to b; the last sub-step lands exactly on b.
void Between(const double a[3], const double b[3], int i, int n, double out[3]) {
    const double f = static_cast<double>(i + 1) / n;
    for (int k = 0; k < 3; ++k)
        out[k] = i + 1 == n ? b[k] : a[k] + (b[k] - a[k]) * f;
}

// Attachments of the universal family turn their head in steps; the others are set once.
bool RotatingAttachment(const tagAttachment* a) {
    return a != nullptr && a->definition != nullptr && (a->definition->kind & 0x20000000) != 0;
}

// t through the station transform of the channel's routine, when it is set.
qxpos ThroughStationTransform(qxpos t) {
    const StationTransform& st = GetFixedHeadPosture(CurrentRoutineIndex());
    if (st.flag == 0) return t;
    tagSLm4x4s m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m.m[r][c] = st.matrix[r * 4 + c];
    return slMultiM3x3(t, &m);
}

// Control-point switches of the length modes (LC5_CP, LC6_CP): the length is taken as it is.
constexpr int kSwitchLc5ControlPoint = 36;
constexpr int kSwitchLc6ControlPoint = 41;

// The station's tool length turns about its pivot in this mode: the machine gives a pivot and the
// mode's control-point switch is off (mode 1521 has none).
bool LengthAboutPivot(int mode) {
    const NcMachineSettings& m = GetNcMachineSettings();
    if (!(std::fabs(m.pivotLength - -999999.999999) > 1e-10)) return false;
    switch (mode) {
    case 1511: return !m.lengthComp2Cp;
    case 1517: case 1518: return machineSwitches[kSwitchLc5ControlPoint] == 0;
    case 1519: case 1522: return machineSwitches[kSwitchLc6ControlPoint] == 0;
    case 1521: return true;
    default: return false;
    }
}

// The tool length vector (w11, w12, w13) on a turned attachment: lengthened by the attachment's
// second parameter, through its orientation, raised by its first, then through the station
// transform when it is set.
void TurnedLengthVector(const tagAttachment& a, const double* w, double out[3]) {
    const double* v = a.definition->values;
    qxpos t = slMultiM4x4(qxpos{w[11], w[12], w[13] + v[1]}, &a.placement->orientation);
    t.z += v[0];
    t = ThroughStationTransform(t);
    out[0] = t.x, out[1] = t.y, out[2] = t.z;
}

// One sub-step of a rotary move on the channel's A, B and C axes as the machine model shows them:
// each turns by its n-th part of the increment (against the axis's sense when `bySense` and the
// sense is negative), so the checks of the sub-step's segment see the machine turned that far.
// Nothing once the run has ended or is stopping.
void TurnShownRotaryAxes(const double inc[3], int n, bool bySense) {
    const RunControlState& run = GetRunControlState();
    if (run.programEnd != 0 || run.stopRequest != 0 || n < 1) return;
    const int channel = CurrentChannel();
    const NcChannelTable& channels = GetNcChannelTable();
    const NcChannelRecord& r = channels.records[std::clamp(channel, 0, kNcChannelCount - 1)];
    const NcMachineAxes& machine = GetNcMachineAxes();
    DisplayPositionState& shown = GetDisplayPositions();
    KernelMachineModel& model = GetKernelMachineModel();
    const double threshold = GetNcMachineSettings().axisChangeThreshold;
    for (int i = 0; i < kNcChannelAxes && r.secondAxes[i] > 0; ++i) {
        const int axis = r.secondAxes[i] - 1;
        if (axis >= kNcAxisCount) break;
        const int role = MachineModelRotaryRole(machine.axes[axis].code);
        if (role < 0) continue;
        double step = inc[role] / n;
        if (bySense && RotaryAxisSign(channel, role) < 0) step = -step;
        const int k = MachineModelAxisOf(axis);
        const double value = model.target[k] + step;
        if (axis < kDisplayAxisCount) MoveDisplayPosition(shown.axes[axis], value);
        model.previousTarget[k] = model.target[k];
        if (std::fabs(step) >= threshold) model.moved[k] = 1;
        model.target[k] = value;
    }
}

// A checked rotary axis must not turn: the first turn of one by the travel tolerance or more is
// reported on the block, and stays pending (as the linear axes' jump check) until the next block's
// evaluation lifts it. The move is still played.
void CheckRotaryTravel(const double inc[3]) {
    RunControlState& run = GetRunControlState();
    if (run.jumpCheckSuppression != 0 || run.stopRequest != 0) return;
    const NcChannelRecord& r = GetNcChannelTable().records[std::clamp(CurrentChannel(), 0, kNcChannelCount - 1)];
    const NcMachineAxes& machine = GetNcMachineAxes();
    const double tolerance = GetNcMachineSettings().jumpTolerance;
    for (int i = 0; i < kNcChannelAxes && r.secondAxes[i] > 0; ++i) {
        const int axis = r.secondAxes[i] - 1;
        if (axis >= kNcAxisCount) break;
        const int role = MachineModelRotaryRole(machine.axes[axis].code);
        if (role < 0 || machine.axes[axis].clampState == 0 || !(std::fabs(inc[role]) >= tolerance)) continue;
        SetMessageWord(GetNcTextBuffer().currentBlockPos);
        PostNcMessage(-2033, 0, 343, 0);
        run.jumpCheckSuppression = 1;
        return;
    }
}

// A move of an odd head type below 16 leaves the tool's circle where it ends.
void TraceCircleAtEnd(int16_t headType, const double at[3]) {
    if (headType < 16 && headType % 2 != 0) AddTraceCircle(at);
}

bool MovesNothing(const double inc[3], const double d[3]) {
    return Largest(inc) <= 1e-10 && Largest(d) <= 1e-10;
}

} // namespace

int RotarySubStepCount(double step, const double increments[3]) {
    if (RunMode() == 1205) return 1;
    const double m = Largest(increments);
    if (!(step > 0.0) || !std::isfinite(m) || step > m) return 1;
    const double q = m / step;
    const int cap = kMotionSubStepCapacity - 10;
    return q >= cap ? cap : std::max(1, static_cast<int>(q));
}

int PlayToolStateMove(const double* w, int16_t headType, int pathClass, double from[3]) {
    ChannelState& k = CurrentChannelState();
    const int mode = ModeOf(w[10]);
    double inc[3];
    Increments(w, inc);
    double step = w[6];
    AdjustIndexRotationStep(&step, headType, mode);
    // A single-shot record (step 0) sets the axes once, to the whole turn: it ends after its first
    // sub-step, which must not be a part of the turn.
    const int n = w[6] == 0.0 ? 1 : RotarySubStepCount(step, inc);

    if (OneOf(mode, {1517, 1518, 1519, 1521, 1522}))
        for (int i = 0; i < 3; ++i)
            k.totalWorkShift[i] = w[16 + i];
    const double start[3] = {from[0], from[1], from[2]};
    const double end[3] = {w[0], w[1], w[2]};
    const double d[3] = {end[0] - start[0], end[1] - start[1], end[2] - start[2]};
    const bool lengthVector = OneOf(mode, {1511, 1517, 1518, 1519, 1521, 1522});
    // About a pivot the length is turned from the pivot, lowered by the station value the record
    // brings (-w20), and the pivot taken off again once turned.
    const bool aboutPivot = lengthVector && LengthAboutPivot(mode);
    const Xyz& pivot = GetNcMachineSettings().pivot;
    double v[3] = {w[11], w[12], w[13]};
    if (aboutPivot) {
        const qxpos t = ThroughStationTransform(qxpos{v[0], v[1], v[2]});
        v[0] = t.x + pivot.x, v[1] = t.y + pivot.y, v[2] = t.z + pivot.z - w[20];
    }
    double savedTilt[16];
    CopyMatrix4(savedTilt, k.tiltMatrix);
    const double base[3] = {k.rotaryAngles[0], k.rotaryAngles[1], k.rotaryAngles[2]};
    StartSubSteps(n);
    CheckRotaryTravel(inc);

    for (int i = 0; i < n; ++i) {
        const double f = static_cast<double>(i + 1) / n;
        const double angles[3] = {base[0] + inc[0] * f, base[1] + inc[1] * f, base[2] + inc[2] * f};
        SetAxes(angles);
        TurnShownRotaryAxes(inc, n, true);
        double ignored[3];
        if (OneOf(mode, {1517, 1519, 1522})) Ask(kWorkRotation, angles, ignored);
        if (mode == 1521) {
            CopyMatrix4(k.tiltMatrix, savedTilt);
            const double part[3] = {inc[0] * f, inc[1] * f, inc[2] * f};
            Ask(kTiltFromAngles, part, ignored);
        }
        if (lengthVector) {
            Ask(kToolVector, v, k.toolLengthVector);
            if (aboutPivot) {
                k.toolLengthVector[0] -= pivot.x;
                k.toolLengthVector[1] -= pivot.y;
                k.toolLengthVector[2] -= pivot.z;
            }
            Commit();
        }
        // A tool length shift lies along the tool axis as this sub-step turned it.
        if (const double shift = GetToolAxisShiftState().toolAxisShift; shift != 0.0 && std::isfinite(shift)) {
            const double along[3] = {0.0, 0.0, shift};
            Ask(kToolVector, along, k.shiftVector);
            RecomputeToolPosition(k);
            Commit();
        }
        if (w[6] == 0.0) {
            // A single-shot record sets the axes only: no segment, and the angles it reached are
            // not added to the ones the moves accumulate.
            for (int j = 0; j < 3; ++j)
                from[j] = end[j];
            return 0;
        }
        if (!(OneOf(mode, {1517, 1518, 1519, 1522}) && MovesNothing(inc, d))) {
            double p[3];
            Between(start, end, i, n, p);
            EmitSegment(from, p, headType, pathClass);
        }
        CountSubStep();
    }
    TraceCircleAtEnd(headType, end);
    for (int j = 0; j < 3; ++j) {
        k.rotaryAngles[j] = Wrapped(k.rotaryAngles[j] + inc[j]);
        from[j] = end[j];
    }
    return 0;
}

int PlayIndexHeadMove(const double* w, int16_t headType, int pathClass, double from[3]) {
    ChannelState& k = CurrentChannelState();
    k.indexHeadPlayback = 1;
    double inc[3];
    Increments(w, inc);
    GetMotionReplayState().rotaryMoveFlag = Largest(inc) >= 0.001 ? 1 : 0;
    const int mode = ModeOf(w[10]);
    const bool orientation = w[14] == 1.0;
    const bool oneStepHead = w[15] == 1.0;
    const int toolChannel = CurrentToolChannel();
    tagAttachment* attachment = CurrentAttachment(toolChannel);
    const bool rotating = RotatingAttachment(attachment);
    CCdirOrientation* direction = ToolDirectionOrientation();
    ToolAxisShiftState& axisShift = GetToolAxisShiftState();
    // The display follows the head only while a model shows it and the run goes on.
    const RunControlState& run = GetRunControlState();
    const bool display = IsMachineModelLoaded() && run.programEnd == 0 && run.stopRequest == 0;
    DisplayPositionState& shown = GetDisplayPositions();
    auto showOrientation = [&] {
        if (display && direction != nullptr)
            MoveDisplayPosition(shown.orientation, direction->baseAngle + direction->turnAngle);
    };
    // A head that turns in one piece is set once; a rotating attachment or the orientation object
    // turns in steps.
    int n = 1;
    if (rotating || orientation) {
        double step = w[9];
        AdjustIndexRotationStep(&step, headType, mode);
        if (!oneStepHead) n = RotarySubStepCount(step, inc);
    }
    const double startAngles[3] = {w[6], w[7], w[8]};
    const double endAngles[3] = {w[6] + inc[0], w[7] + inc[1], w[8] + inc[2]};
    const double start[3] = {from[0], from[1], from[2]};
    const double end[3] = {w[0], w[1], w[2]};
    StartSubSteps(n);
    for (int i = 0; i < n; ++i) {
        double h[3], p[3];
        Between(startAngles, endAngles, i, n, h);
        Between(start, end, i, n, p);
        // The tool direction turns by its index angle from the base; a head that is set in one
        // piece takes the angle as its new base.
        if (orientation && direction != nullptr) {
            if (oneStepHead) {
                direction->baseAngle = h[2];
                direction->turnAngle = 0.0;
            } else {
                direction->turnAngle = h[2] - direction->baseAngle;
            }
        }
        // The playback flag is down while the axes are set, so the routine takes the request as a
        // setting of its own axes. A mounted attachment turns itself: the axes stay where the
        // rotary moves left them.
        if (attachment != nullptr) {
            const qxpos turn{h[0], h[1], h[2]};
            qxlRotateAttachment(attachment, &turn);
            if (const double shift = axisShift.toolAxisShift; shift != 0.0 && std::isfinite(shift)) {
                axisShift.toolAxisShiftTotal[2] += shift;
                const qxpos v = slMultiM4x4(qxpos{0.0, 0.0, shift}, &attachment->placement->orientation);
                k.shiftVector[0] = v.x, k.shiftVector[1] = v.y, k.shiftVector[2] = v.z;
            }
            UpdateToolTipOffset(toolChannel);
            if (rotating || orientation) RecomputeToolPosition(k);
            Commit();
            k.indexHeadPlayback = 0;
            SetAxes(k.rotaryAngles);
            k.indexHeadPlayback = 1;
            if (display && !orientation) {
                MoveDisplayPosition(shown.headC, h[2]);
                MoveDisplayPosition(shown.headB, h[1]);
            } else if (orientation) {
                showOrientation();
            }
            if (rotating && OneOf(mode, {1511, 1517, 1518, 1519, 1522})) {
                TurnedLengthVector(*attachment, w, k.toolLengthVector);
                Commit();
            }
        } else {
            UpdateToolTipOffset(toolChannel);
            if (orientation) {
                RecomputeToolPosition(k);
                Commit();
                showOrientation();
                k.indexHeadPlayback = 0;
                SetAxes(k.rotaryAngles);
            } else {
                const double angles[3] = {k.rotaryAngles[0] + h[0], k.rotaryAngles[1] + h[1],
                                          k.rotaryAngles[2] + h[2]};
                k.indexHeadPlayback = 0;
                SetAxes(angles);
            }
            k.indexHeadPlayback = 1;
        }
        EmitSegment(from, p, headType, pathClass);
        CountSubStep();
    }
    TraceCircleAtEnd(headType, end);
    k.indexHeadPlayback = 0;
    return 0;
}

int PlayIndexTableMove(const double* w, int16_t headType, int pathClass, double from[3]) {
    ChannelState& k = CurrentChannelState();
    k.indexHeadPlayback = 0;
    double inc[3];
    Increments(w, inc);
    // The step rules of the move types, without the length-compensation modes (a table move
    // records none).
    double step = w[9];
    AdjustIndexRotationStep(&step, headType, 0);
    const int n = RotarySubStepCount(step, inc);
    const double startAngles[3] = {w[6], w[7], w[8]};
    const double endAngles[3] = {w[6] + inc[0], w[7] + inc[1], w[8] + inc[2]};
    const double start[3] = {from[0], from[1], from[2]};
    const double end[3] = {w[0], w[1], w[2]};
    // Drawing the tool on every sub-step of a long turn costs more than it shows: only every third
    // part of the way and the last sub-step show it.
    uint16_t& shown = GetGuiSimSettings().toolShow;
    const uint16_t kept = shown;
    int nextShown = 1;
    for (int i = 0; i < n; ++i) {
        double a[3], p[3];
        Between(startAngles, endAngles, i, n, a);
        Between(start, end, i, n, p);
        if (n > 3) {
            const bool show = i + 1 == n || 3 * i >= nextShown * n;
            if (3 * i >= nextShown * n) ++nextShown;
            if (!show) shown = static_cast<uint16_t>(kept & ~0x7u);
        }
        SetAxes(a);
        TurnShownRotaryAxes(inc, n, false);
        if (w[13] != 0.0 && std::isfinite(w[13])) {
            double shift = w[13], r[3] = {};
            CallChannelKinematics(r, kToolVector, &shift, nullptr, nullptr);
            for (int j = 0; j < 3; ++j)
                k.toolPosition[j] = w[10 + j] + r[j];
            Commit();
        }
        EmitSegment(from, p, headType, pathClass);
        shown = kept;
    }
    TraceCircleAtEnd(headType, end);
    return 0;
}
