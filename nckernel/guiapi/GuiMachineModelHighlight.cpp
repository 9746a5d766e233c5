/*
 * Highlights the current component of the loaded machine model, or returns -1 without one.
 */
#include "nckernel/GuiMachineModel.h"

#include "machmodel/machmodel.h"
#include "nckernel/workactions/MachineModel.h"

long guiSetHiLightVmComp() {
    if (!MachineModelLoaded()) return -1;
    const KernelMachineModel& model = GetKernelMachineModel();
    return vmlSetHiLightComp(model.slot, model.component);
}
