#include "nckernel/GuiVmMotion.h"

#include <algorithm>
#include <cmath>

#include "machmodel/machmodel.h"
#include "nckernel/guiapi/GuiVmJogSteps.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/workactions/MachineModelChecks.h"
#include "nckernel/workactions/VmMotionHistory.h"

namespace {

// The model's answer to a value it cannot take.
constexpr long kRefusedValue = -200;

CVmMotionHistory* CurrentHistory() {
    return MachineModelLoaded() ? GetVmMotionHistory(GetKernelMachineModel().slot) : nullptr;
}

// The model does not move to a value that is no finite number; such a request leaves the kernel's
// table and the moved-by-hand mark as they are, so that the next move starts from the real posture.
bool FinitePosture(const double* axes, const double* specAxes) {
    const auto finite = [](const double* v, int n) {
        return std::all_of(v, v + n, [](double x) { return std::isfinite(x); });
    };
    return finite(axes, kVmAxes) && (specAxes == nullptr || finite(specAxes, kVmSpecAxes));
}

// A move by hand edits every axis (its previous target kept, a change marked) and the `specAxes` values
// when given; the model is then moved to the edited values.
void EditAxisTable(const double* axes, const double* specAxes) {
    KernelMachineModel& m = GetKernelMachineModel();
    const double tolerance = GetNcMachineSettings().axisChangeThreshold;
    RememberMachineModelAxisStart();
    for (int k = 0; k < kVmAxes; ++k) {
        m.previousTarget[k] = m.target[k];
        if (std::fabs(axes[k] - m.target[k]) >= tolerance) m.moved[k] = 1;
        m.target[k] = m.values[k] = axes[k];
    }
    if (specAxes != nullptr) {
        std::copy(specAxes, specAxes + kVmSpecAxes, m.specValues);
        std::copy(specAxes, specAxes + kVmSpecAxes, m.targetSpec);
    }
}

// A checked move by hand: the model's result, or the refusal of a value that is no finite number
// (the refused posture is still checked, so that the user learns it could not be).
long CheckedMoveByHand(const double* axes, const double* specAxes) {
    if (!FinitePosture(axes, specAxes)) {
        CheckMachineModelPosture(axes, specAxes);
        return kRefusedValue;
    }
    EditAxisTable(axes, specAxes);
    return ApplyVmAxisValues(1);
}

} // namespace

long guiVmManualMove(const double* axes, const double* specAxes) {
    if (!MachineModelLoaded() || axes == nullptr) return -1;
    return CheckedMoveByHand(axes, specAxes);
}

long guiVmJogMove(long axis, long direction) {
    if (!MachineModelLoaded() || axis < 0 || axis >= kVmAxes) return -1;
    const KernelMachineModel& m = GetKernelMachineModel();
    long type = -1;
    if (const long r = vmlGetAxisMoveType(m.slot, axis, &type); r != 0) return r;
    if (type == -1) return 0; // an axis slot without an axis
    double axes[kVmAxes];
    std::copy(std::begin(m.values), std::end(m.values), axes);
    const double step = VmJogStep(type == 1);
    double& v = axes[axis];
    v = direction == 1 ? v + step : direction == -1 ? v - step : 0.0;
    return CheckedMoveByHand(axes, nullptr);
}

long guiSetVmAxisVal(const double* axes, const double* specAxes, long check) {
    if (!MachineModelLoaded() || axes == nullptr) return -1;
    if (FinitePosture(axes, specAxes)) {
        EditAxisTable(axes, specAxes);
        ApplyVmAxisValues(0);
    }
    // The requested posture: a refused one is reported as a move the model could not check.
    if (check == 1) CheckMachineModelPosture(axes, specAxes);
    return 0;
}

long guiStartVmMotionReplay() {
    CVmMotionHistory* h = CurrentHistory();
    return h != nullptr ? h->BuildVmReplayList() : 0;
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
    const VmMotionRecord posture = h->replay[static_cast<size_t>(n)];
    guiSetVmAxisVal(posture.axes, posture.specAxes, 1);
    return 0;
}

long guiInitCompatiVmLoad() {
    return BuildExtInterfaces();
}
