#include "nckernel/GuiVmMotion.h"

#include <algorithm>
#include <cmath>

#include "machmodel/machmodel.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/workactions/MachineModelChecks.h"
#include "nckernel/workactions/VmMotionHistory.h"

namespace {

// Messages of a move made by hand.
constexpr long kManualMoveFlags = 9;
constexpr long kCheckKinds = 0x0E000000;

CVmMotionHistory* CurrentHistory() {
    return MachineModelLoaded() ? GetVmMotionHistory(GetKernelMachineModel().slot) : nullptr;
}

} // namespace

long guiSetVmAxisVal(const double* axes, const double* specAxes, long check) {
    if (!MachineModelLoaded() || axes == nullptr) return -1;
    KernelMachineModel& m = GetKernelMachineModel();
    // The model does not move to a value that is no finite number; the kernel's table and the
    // moved-by-hand mark then stay as they are, so that the next move starts from the real posture.
    const auto finite = [](const double* v, int n) {
        return std::all_of(v, v + n, [](double x) { return std::isfinite(x); });
    };
    if (finite(axes, kVmAxes) && (specAxes == nullptr || finite(specAxes, kVmSpecAxes))) {
        RememberMachineModelAxisStart();
        std::copy(axes, axes + kVmAxes, m.values);
        if (specAxes != nullptr) std::copy(specAxes, specAxes + kVmSpecAxes, m.specValues);
        vmlInitShowStatus(m.slot);
        vmlInitErrorStatus(m.slot);
        std::fill(std::begin(m.overStroke), std::end(m.overStroke), int16_t{0});
        MoveMachineModelAxes();
        ReportMachineModelStrokeErrors(kManualMoveFlags);
    }
    if (check == 1) {
        // The requested posture: a refused one is reported as a move the model could not check.
        const double* spec = specAxes != nullptr ? specAxes : m.specValues;
        const long checked = vmlCollisionCheck(m.slot, axes, spec, 0, kCheckKinds, 0);
        if (checked < 0) ReportUncheckedMachineModelMove(checked, kManualMoveFlags);
        ReportMachineModelCollisions(kManualMoveFlags);
    }
    return 0;
}

long guiStartVmMotionReplay() {
    CVmMotionHistory* h = CurrentHistory();
    return h != nullptr ? h->BuildReplay() : 0;
}

long guiGetVmMotionIndex(std::vector<long>& index) {
    if (const CVmMotionHistory* h = CurrentHistory(); h != nullptr)
        index.insert(index.end(), h->replayIndex.begin(), h->replayIndex.end());
    return static_cast<long>(index.size());
}

long guiSetVmMotionReplayPos(long n) {
    const CVmMotionHistory* h = CurrentHistory();
    if (h == nullptr) return -1;
    if (n < 0 || static_cast<size_t>(n) >= h->replay.size()) return 0;
    const VmMotionState posture = h->replay[static_cast<size_t>(n)];
    guiSetVmAxisVal(posture.axes, posture.specAxes, 1);
    return 0;
}

long guiInitCompatiVmLoad() {
    return BuildExtInterfaces();
}
