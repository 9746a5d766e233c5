#include "nckernel/workactions/MachineModelChecks.h"

#include "common/QxFormat.h"
#include "machmodel/machmodel.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/ToolChannelMount.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/workactions/VmMotionHistory.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr long kOriginPlace = 392;
constexpr long kCheckKinds = 0xe000000;
constexpr long kVerifyOrigin = 17;
constexpr long kUncheckedMove = -3151;
// Messages of a move made by hand.
constexpr long kManualMoveFlags = 9;

// Tool optimisation in the editions with several dexel stocks reports with its own codes.
bool OptimisationReports() {
    return (GetNcKernelSettings().productMode & 0x30) != 0 && GetGuiOptimSettings().t != 0;
}

} // namespace

long FormatVmErrorPlace(const tagVmErrList* entry, wchar_t* buffer, long size) {
    if (entry == nullptr || buffer == nullptr || size <= 0) return -1;
    buffer[0] = 0;
    const size_t n = static_cast<size_t>(size);
    if ((entry->severity & 1) != 0) {
        wchar_t name[VM_NAME_LENGTH] = {};
        const KernelMachineModel& m = GetKernelMachineModel();
        if (m.slot >= 0 && vmlGetCompName(m.slot, entry->number, name) == 0 && name[0] != 0)
            std::swprintf(buffer, n, L"%ls", name);
        else
            std::swprintf(buffer, n, L"CompID : %ld", static_cast<long>(entry->number));
        return 1;
    }
    if ((entry->severity & 2) != 0) {
        std::swprintf(buffer, n, L"AxisNo : %ld", static_cast<long>(entry->number) + 1);
        return 1;
    }
    if ((entry->severity & 4) != 0) {
        std::swprintf(buffer, n, L"%ls [ Line : %ld ]", entry->text, static_cast<long>(entry->number));
        return 1;
    }
    return 0;
}

namespace {

constexpr long kSearchKinds = 0x8000000;
constexpr long kMaxSearchSteps = 1000000;

// Which of X (0), Y (1), Z (2) an axis of the machine carries in the tool-length search; -1 none.
int SearchRole(int32_t code) {
    switch (code) {
    case 110: case 122: case 137: case 138: case 140: return 0;
    case 111: case 123: case 141: case 146: case 147: return 1;
    case 112: case 124: case 142: case 148: case 149: return 2;
    default: return -1;
    }
}

// The model axes (-1 none) that carry X, Y and Z: the last machine axis of each role.
void XyzModelAxes(int axes[3]) {
    axes[0] = axes[1] = axes[2] = -1;
    const NcMachineAxes& machine = GetNcMachineAxes();
    for (int k = 0; k < kNcAxisCount; ++k)
        if (const int role = SearchRole(machine.axes[k].code); machine.axes[k].letter != 0 && role >= 0)
            axes[role] = MachineModelAxisOf(k);
}

// The unit direction of the mounted tool's axis in the world: the Z axis of the tool component the
// model carries for the current station. False when the model has no such component.
bool ToolAxisDirection(double u[3]) {
    const KernelMachineModel& m = GetKernelMachineModel();
    const int channel = CurrentToolChannel();
    const ToolChannelRecord* record = GetToolChannel(channel);
    if (record == nullptr || record->current.mounted <= 0) return false;
    const int32_t spec = ToolSpecCompId(channel, record->current.mounted - 1, kSpecTool, 0, false);
    const long id = spec < 0 ? -1 : vmlGetSpecCompID(m.slot, static_cast<uint32_t>(spec));
    qxpos at{};
    tagSLm4x4s orientation{};
    if (id <= 0 || vmlGetVmCompGravPos(m.slot, id, &at, &orientation) != 0) return false;
    const double* z = orientation.m[2];
    const double length = std::sqrt(z[0] * z[0] + z[1] * z[1] + z[2] * z[2]);
    if (!std::isfinite(length) || length < 1e-10) return false;
    for (int i = 0; i < 3; ++i)
        u[i] = z[i] / length;
    return true;
}

void ResetModelStatus() {
    KernelMachineModel& m = GetKernelMachineModel();
    vmlInitShowStatus(m.slot);
    vmlInitErrorStatus(m.slot);
    std::fill(std::begin(m.overStroke), std::end(m.overStroke), int16_t{0});
}

// The axis tables that the search moves and gives back.
struct AxisTables {
    double values[kVmAxes], specValues[kVmSpecAxes], target[kVmAxes], targetSpec[kVmSpecAxes];
    double previousTarget[kVmAxes];
    int16_t moved[kVmAxes], overStroke[kVmAxes];
};

// Copies the tables of the same names from one record to the other (model and saved tables alike).
template <class From, class To> void CopyAxisTables(const From& from, To& to) {
    std::copy(std::begin(from.values), std::end(from.values), to.values);
    std::copy(std::begin(from.specValues), std::end(from.specValues), to.specValues);
    std::copy(std::begin(from.target), std::end(from.target), to.target);
    std::copy(std::begin(from.targetSpec), std::end(from.targetSpec), to.targetSpec);
    std::copy(std::begin(from.previousTarget), std::end(from.previousTarget), to.previousTarget);
    std::copy(std::begin(from.moved), std::end(from.moved), to.moved);
    std::copy(std::begin(from.overStroke), std::end(from.overStroke), to.overStroke);
}

} // namespace

void CollisionFreeProtrusionSearch() {
    KernelMachineModel& m = GetKernelMachineModel();
    if (m.slot < 0 || !OptimisationReports()) return;
    tagToolList* tool = ActiveToolCurrentChannel();
    if (tool == nullptr || !qxlIsMillTool(tool)) return;
    double u[3];
    if (!ToolAxisDirection(u)) return;
    const double length = tool->length;
    // A length that is no number, or one that would take more than the step limit to reach twice
    // itself, makes no search.
    if (!std::isfinite(length) || !std::isfinite(tool->worklength) ||
        2 * length - tool->worklength > kMaxSearchSteps) {
        PostNcMessage(-9998, 0, kVerifyOrigin, 0);
        return;
    }
    AxisTables saved{};
    CopyAxisTables(m, saved);
    int axes[3];
    XyzModelAxes(axes);
    const auto shift = [&](double by) {
        for (int role = 0; role < 3; ++role)
            if (axes[role] >= 0) m.values[axes[role]] += u[role] * by;
    };
    // The tool placed as if it were only its required length long.
    shift(-(length - tool->worklength));
    const double tolerance = GetNcMachineSettings().axisChangeThreshold;
    const long first = vmlCollisionCheck(m.slot, m.values, m.specValues, 0, kSearchKinds, true);
    // The search's collisions only go to the log; a check it cannot make fails the search and is
    // posted in full, as its other failures are.
    if (first < 0) ReportUncheckedMachineModelMove(first, 0);
    if (first > 0) {
        ReportMachineModelCollisions(11);
        for (long step = 0;; ++step) {
            shift(1.0);
            tool->worklength += 1.0;
            for (int k = 0; k < kVmAxes; ++k) {
                m.previousTarget[k] = m.target[k];
                if (std::fabs(m.values[k] - m.target[k]) >= tolerance) m.moved[k] = 1;
                m.target[k] = m.values[k];
            }
            std::copy(std::begin(m.specValues), std::end(m.specValues), m.targetSpec);
            ResetModelStatus();
            const long hit = vmlCollisionCheck(m.slot, m.values, m.specValues, 0, kSearchKinds, true);
            ReportMachineModelCollisions(11);
            MoveMachineModelAxes();
            ReportMachineModelCollisions(11);
            if (tool->worklength > 2 * length) {
                PostNcMessage(-3154, 0, kVerifyOrigin, 0);
                break;
            }
            // A length the model could not check is no collision-free one: the search stops there.
            if (hit < 0) {
                ReportUncheckedMachineModelMove(hit, 0);
                break;
            }
            if (hit == 0) break;
            if (step >= kMaxSearchSteps) {
                PostNcMessage(-9998, 0, kVerifyOrigin, 0);
                break;
            }
        }
        ReportMachineModelStrokeErrors(0);
        ResetModelStatus();
        const long last = vmlCollisionCheck(m.slot, nullptr, nullptr, 0, kSearchKinds, false);
        if (last > 0) PostNcMessage(-3152, 0, kVerifyOrigin, 0);
        if (last < 0) ReportUncheckedMachineModelMove(last, 0);
    } else {
        ReportMachineModelCollisions(11);
    }
    // The machine goes back where the move left it; the raised length stays with the tool.
    CopyAxisTables(saved, m);
    ResetModelStatus();
    MoveMachineModelAxes();
    ReportMachineModelCollisions(11);
}

long CheckMachineModelCollision() {
    const KernelMachineModel& m = GetKernelMachineModel();
    if (m.slot < 0) return 0;
    long result = 0;
    int64_t divisions = 0;
    if (GetGuiSimSettings().vmColCheck != 0) {
        result = vmlCollisionCheck(m.slot, m.target, m.targetSpec, 0, kCheckKinds, OptimisationReports());
        if (result < 0) ReportUncheckedMachineModelMove(result, 0);
        // The replay steps through a colliding move as finely as the model checked it.
        if (result > 0 && GetVmReplaySettings().replay != 0) {
            const long count = vmlGetColCheckDivideCount(m.slot);
            divisions = count > 0 ? static_cast<int64_t>(count) : 0;
        }
        // A collision while an optimised program is being verified; otherwise the tool-length search,
        // but not after a move the model could not check: it would start from a posture never judged.
        if (result > 0 && GetOptVerifyStatus() == 2)
            PostNcMessage(-3155, 0, kVerifyOrigin, 0);
        else if (result >= 0)
            CollisionFreeProtrusionSearch();
    }
    RecordVmMotionPosture(divisions);
    return result;
}

void ReportUncheckedMachineModelMove(long result, long flags) {
    if (GetKernelMachineModel().slot < 0) return;
    SetMessageWord(GetNcTextBuffer().currentBlockPos);
    PostNcMessage(kUncheckedMove, 0, kOriginPlace, flags, result);
}

void ReportMachineModelCollisions(long flags) {
    PostMachineModelCollisions(OptimisationReports() ? -5055 : -5020, kOriginPlace, flags);
}

void PostMachineModelCollisions(long code, long origin, long flags) {
    const KernelMachineModel& m = GetKernelMachineModel();
    if (m.slot < 0) return;
    const std::wstring format = LoadResString(9147);
    for (;;) {
        tagVmColInterfaces pair{};
        const long r = vmlGetCollisionResult(m.slot, &pair);
        // A pair whose component has gone since is taken off the list unnamed; the older pairs behind
        // it are still reported (stopping there dropped them with the next error-state reset).
        if (r == -22003) continue;
        if (r <= 0) break;
        if (r != 1) continue;
        wchar_t text[512];
        FormatWideString(text, 512, format.c_str(), pair.name1, pair.name2);
        SetMessageWord(GetNcTextBuffer().currentBlockPos);
        SetMessageWordText(GetMessageWordText() + L" (" + text + L" )");
        PostNcMessage(code, 0, origin, flags);
    }
}

void ReportMachineModelStrokeErrors(long flags) {
    const KernelMachineModel& m = GetKernelMachineModel();
    // With the model's stroke check the model's verdict is reported and the kernel's is only
    // compared with it; otherwise the kernel's own beyond-stroke flags are reported.
    const bool modelVerdict = StrokeCompatReportSwitch();
    bool reported[kVmAxes] = {}, compared[kVmAxes] = {};
    for (int axis = 0; axis < kVmAxes; ++axis)
        (modelVerdict ? compared : reported)[axis] = m.overStroke[axis] != 0;
    // Every axis the model holds past its stroke, each search starting after the last one found: the
    // first alone left a second axis over travel unreported.
    if (modelVerdict && MachineModelLoaded())
        for (long axis = -1; vmlGetStrokeResult(m.slot, axis, &axis) == 0 && axis >= 0 && axis < kVmAxes;)
            reported[axis] = true;
    if (modelVerdict && OstrelMode() == 0)
        for (int axis = 0; axis < kVmAxes; ++axis)
            if (reported[axis] != compared[axis]) {
                wchar_t text[80];
                std::swprintf(text, 80, L"VmGetStrokeCheckResult: Limit compatibility error: Axis[%d]", axis);
                PostNcMessage(0, 0, 0, 0, std::wstring(text));
            }
    const long code = OptimisationReports() ? -5056 : -5021;
    for (int axis = 0; axis < kVmAxes; ++axis) {
        if (!reported[axis]) continue;
        wchar_t place[48];
        if ((flags & 1) != 0) {
            std::swprintf(place, 48, L"[AxisNo : %ld]", static_cast<long>(axis) + 1);
            SetMessageWordText(place);
        } else {
            std::swprintf(place, 48, L" [AxisNo : %ld]", static_cast<long>(axis) + 1);
            SetMessageWord(GetNcTextBuffer().currentBlockPos);
            SetMessageWordText(GetMessageWordText() + place);
        }
        PostNcMessage(code, 0, kOriginPlace, flags);
    }
}

void CheckMachineModelPosture(const double* axes, const double* specAxes) {
    const KernelMachineModel& m = GetKernelMachineModel();
    const long checked = vmlCollisionCheck(m.slot, axes, specAxes != nullptr ? specAxes : m.specValues, 0,
                                           kCheckKinds, 0);
    if (checked < 0) ReportUncheckedMachineModelMove(checked, kManualMoveFlags);
    ReportMachineModelCollisions(kManualMoveFlags);
}

long ApplyVmAxisValues(long check) {
    if (!MachineModelLoaded()) return -1;
    KernelMachineModel& m = GetKernelMachineModel();
    vmlInitShowStatus(m.slot);
    vmlInitErrorStatus(m.slot);
    std::fill(std::begin(m.overStroke), std::end(m.overStroke), int16_t{0});
    if (check == 1) CheckMachineModelPosture(m.values, m.specValues);
    const long moved = MoveMachineModelAxes();
    ReportMachineModelStrokeErrors(kManualMoveFlags);
    return moved;
}
