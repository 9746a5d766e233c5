// The moved-by-hand mark of the machine model and the way back to the posture before the move.
#include "nckernel/GuiVmMotion.h"

#include "nckernel/workactions/MachineModel.h"
#include "nckernel/workactions/MachineModelChecks.h"

#include <algorithm>

long guiVmIsManualMoved() {
    if (!MachineModelLoaded()) return -1;
    return GetKernelMachineModel().jogStarted ? 1 : 0;
}

long guiLoadVmAxisVal() {
    if (!MachineModelLoaded()) return -1;
    KernelMachineModel& m = GetKernelMachineModel();
    if (m.jogStarted) {
        std::copy(std::begin(m.start), std::end(m.start), m.values);
        std::copy(std::begin(m.start), std::end(m.start), m.target);
        std::copy(std::begin(m.startSpec), std::end(m.startSpec), m.specValues);
        std::copy(std::begin(m.startSpec), std::end(m.startSpec), m.targetSpec);
        m.jogStarted = false;
    }
    // As every move by hand: the old marks and over-strokes cleared, the new ones posted.
    return ApplyVmAxisValues(0);
}

void guiVmSetManualMoved(long flag) {
    if (MachineModelLoaded()) GetKernelMachineModel().jogStarted = flag != 0;
}
