#include "nckernel/workactions/MachineModelMotion.h"

#include <algorithm>
#include <cmath>

#include "cutsolid/slgeometry.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/ToolChannelTipOffset.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/ViewDraw.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"

namespace {

MachineAnimationState g_animation;

constexpr double kDefaultFeed = 3000;
constexpr long kJumpOrigin = 18;
constexpr int kStopCheckInterval = 10;

bool Stopped() {
    const RunControlState& run = GetRunControlState();
    return run.programEnd != 0 || run.stopRequest != 0;
}

bool ModelFollowsRunMode() {
    const int32_t mode = GetNcRunState().RunMode;
    return mode != 0 && mode != 1205;
}

// Which of X (0), Y (1), Z (2) an axis kind drives; -1 none.
int LinearRole(int32_t code) {
    switch (code) {
    case 110: case 137: case 138: case 140: return 0;
    case 111: case 141: case 146: case 147: return 1;
    case 112: case 142: case 148: case 149: return 2;
    default: return -1;
    }
}

void CopyTargetsToValues(KernelMachineModel& m) {
    std::copy(std::begin(m.target), std::end(m.target), m.values);
    std::copy(std::begin(m.targetSpec), std::end(m.targetSpec), m.specValues);
}

double MoveSpeed(int code) {
    const GuiSimSettings& s = GetGuiSimSettings();
    if (s.rapidRate > 0) return s.rapidRate;
    if (code == 5) return GetNcMachineSettings().rapidRate[0];
    const double feed = GetMotionReplayState().feed;
    return feed < 1e-5 ? kDefaultFeed : feed;
}

} // namespace

qxpos ToolSettingPointVector() {
    const int channel = CurrentToolChannel();
    const ToolChannelRecord* rec = GetToolChannel(channel);
    if (rec == nullptr) return qxpos{0, 0, 0};
    const tagToolList* tool = rec->current.tool;
    if (tool == nullptr) {
        // Nothing mounted: the spindle's set point is the tool seat, of an attachment when there is
        // one. Worked out here: the kernel's tip offset may still be the unmounted tool's.
        qxpos v{0, 0, 0};
        if (const tagAttachment* a = CurrentAttachment(channel)) v = AttachmentBasePoint(a);
        if (rec->frame.enabled) v = slMultiM3x3(v, &rec->frame.matrix);
        return qxpos{v.x - rec->toolOffsetOrigin[0], v.y - rec->toolOffsetOrigin[1],
                     v.z - rec->toolOffsetOrigin[2]};
    }
    const double* tip = GetToolTipOffsets().toolTip;
    const qxpos offset{tip[0], tip[1], tip[2]};
    if (tool->usecutterxyz == 0 || !qxlIsMillTool(tool)) return offset;
    // A mill tool with its own setting offset hangs on the spindle by that offset, turned into the
    // attachment's seat (from its base point) or the tool-setting frame, as it is mounted.
    qxpos v{-tool->cutterxyz[0], -tool->cutterxyz[1], -tool->cutterxyz[2]};
    if (const tagAttachment* a = CurrentAttachment(channel)) {
        const tagSLm4x4s seat = AttachmentMillSeat(a);
        v = slMultiM3x3(v, &seat);
        const qxpos base = AttachmentBasePoint(a);
        v.x += base.x, v.y += base.y, v.z += base.z;
    } else if (rec->frame.enabled) {
        v = slMultiM3x3(v, &rec->frame.matrix);
    }
    return v;
}

qxpos MachineSpindlePoint(const qxpos& p) {
    const qxpos tip = ToolSettingPointVector();
    return {p.x - tip.x, p.y - tip.y, p.z - tip.z};
}

MachineAnimationState& GetMachineAnimationState() {
    return g_animation;
}

void UpdateLinearAxisValues(int /*code*/) {
    const NcChannelTable& channels = GetNcChannelTable();
    const NcChannelRecord& r = channels.records[std::clamp(channels.current, 0, kNcChannelCount - 1)];
    const NcMachineAxes& machine = GetNcMachineAxes();
    int found[3] = {-1, -1, -1};
    for (int i = 0; i < kNcChannelAxes && r.secondAxes[i] > 0; ++i) {
        const int axis = r.secondAxes[i] - 1;
        if (axis >= kNcAxisCount) break;
        if (const int role = LinearRole(machine.axes[axis].code); role >= 0) found[role] = axis;
    }
    const qxpos p = MachineSpindlePoint(g_animation.machinePosition);
    const double position[3] = {p.x, p.y, p.z};
    KernelMachineModel& m = GetKernelMachineModel();
    // A tool change swaps the tool under a tip the kernel keeps: the spindle takes the new tool's
    // reach at once instead of sweeping the new tool up from where the old one hung.
    const qxpos v = ToolSettingPointVector();
    const double vector[3] = {v.x, v.y, v.z};
    bool reseated = false;
    for (int role = 0; role < 3; ++role) {
        const double change = vector[role] - m.toolVector[role];
        m.toolVector[role] = vector[role];
        if (found[role] < 0 || change == 0) continue;
        const int k = MachineModelAxisOf(found[role]);
        m.values[k] -= change;
        m.target[k] -= change;
        reseated = true;
    }
    if (reseated && MachineModelLoaded() && ModelFollowsRunMode()) MoveMachineModelAxes();
    const NcMachineSettings& settings = GetNcMachineSettings();
    RunControlState& run = GetRunControlState();
    for (int role = 0; role < 3; ++role) {
        if (found[role] < 0) continue;
        const NcAxisRecord& axis = machine.axes[found[role]];
        const int k = MachineModelAxisOf(found[role]);
        const double value = position[role] - MachineModelAxisBase(axis);
        const double change = std::fabs(value - m.target[k]);
        // A clamped axis must not move: its first jump in a block is reported, the value still taken.
        if (axis.clampState != 0 && run.jumpCheckSuppression == 0 && run.stopRequest == 0 &&
            change >= settings.jumpTolerance) {
            PostNcMessage(-2033, 0, kJumpOrigin, 0);
            run.jumpCheckSuppression = 1;
        }
        m.previousTarget[k] = m.target[k];
        if (change >= settings.axisChangeThreshold) m.moved[k] = 1;
        m.target[k] = value;
    }
}

void SubdivideMoveForAnimation(const qxpos& start, const qxpos& end, int code) {
    MachineAnimationState& a = g_animation;
    KernelMachineModel& m = GetKernelMachineModel();
    a.stepCount = 0;
    if (a.redrawCounter <= 0) {
        CopyTargetsToValues(m);
        return;
    }
    a.code = static_cast<uint16_t>(code);
    const double distance =
        std::sqrt((end.x - start.x) * (end.x - start.x) + (end.y - start.y) * (end.y - start.y) +
                  (end.z - start.z) * (end.z - start.z));
    const GuiSimSettings& s = GetGuiSimSettings();
    const double stepTime = s.speedLevels[std::clamp(s.speedLevel, 0, 4)] * 0.001;
    if (std::isfinite(distance)) a.accumulatedTime += distance / MoveSpeed(code);
    const double whole = stepTime > 0 ? std::floor(a.accumulatedTime / stepTime) : 0;
    // A step count beyond the 32-bit range plays as the largest count; nothing smaller is lost.
    const int32_t steps = std::isfinite(whole) ? static_cast<int32_t>(std::min(whole, 2147483647.0)) : 0;
    if (steps < 1) {
        CopyTargetsToValues(m);
        return;
    }
    a.accumulatedTime = 0;
    if (steps == 1) {
        a.stepCount = 1;
        CopyTargetsToValues(m);
        return;
    }
    a.stepCount = steps;
    a.start = start;
    a.increment = {(end.x - start.x) / steps, (end.y - start.y) / steps, (end.z - start.z) / steps};
    a.subdivided = a.deferredMode != 0 ? 1 : 0;
    for (int k = 0; k < kVmAxes; ++k)
        a.axisStep[k] = (m.target[k] - m.values[k]) / steps;
    for (int k = 0; k < kVmSpecAxes; ++k)
        a.specStep[k] = (m.targetSpec[k] - m.specValues[k]) / steps;
}

void ApplyAxisActions() {
    MachineAnimationState& a = g_animation;
    KernelMachineModel& m = GetKernelMachineModel();
    for (int32_t i = 0; i < a.stepCount; ++i) {
        if (i + 1 < a.stepCount) {
            for (int k = 0; k < kVmAxes; ++k)
                m.values[k] += a.axisStep[k];
            for (int k = 0; k < kVmSpecAxes; ++k)
                m.specValues[k] += a.specStep[k];
        } else {
            CopyTargetsToValues(m);
        }
        const qxpos at{a.start.x + (i + 1) * a.increment.x, a.start.y + (i + 1) * a.increment.y,
                       a.start.z + (i + 1) * a.increment.z};
        UpdateMachineModelForMove(at, a.code);
        if (i % kStopCheckInterval == 0 && GetRunControlState().stopRequest != 0) return;
    }
    a.done = 1;
}

void ClearVmActionQueue() {
    MachineAnimationState& a = g_animation;
    a.stepCount = 0;
    a.subdivided = 0;
    a.done = 0;
    a.code = 0;
    a.start = qxpos{};
    a.increment = qxpos{};
    std::fill(std::begin(a.axisStep), std::end(a.axisStep), 0.0);
    std::fill(std::begin(a.specStep), std::end(a.specStep), 0.0);
}

void UpdateMachineModelForMove(const qxpos& /*p*/, int code) {
    if (Stopped() || !ModelFollowsRunMode()) return;
    if (code == 3 || code == 5) {
        const RunControlState& run = GetRunControlState();
        if (MachineModelLoaded() && (run.running != 0 || run.runActive != 0))
            MoveMachineModelAxes();
        else
            CheckSpecComponentCollisions();
    }
    if (code != 1 && code != 3 && code != 5) return;
    if (g_animation.stepCount == 0) return;
    // An animated move shows each step: in every main view with the all-views setting or while
    // single-stepping, else only in the active one.
    constexpr int32_t kSingleBlockRun = 1202;
    if (GetGuiSimSettings().allViewUpdate != 0 || GetNcRunState().RunMode == kSingleBlockRun) {
        for (int slot = 0; slot <= 5; ++slot)
            if (QxViewCtx* view = GetKernelView(slot)) DrawView(view, kDrawDuringRun);
    } else if (QxViewCtx* view = GetKernelView(GetKernelViewTable().active)) {
        DrawView(view, kDrawDuringRun);
    }
}
