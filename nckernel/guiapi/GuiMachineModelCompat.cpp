// The older machine-model format: after the load the machine definition is taken back from the model
// library and the model's start position set (from the first work when none is given).
#include "nckernel/GuiMachineModel.h"

#include "machmodel/machmodel.h"
#include "nckernel/WrkJigInterface.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/machinedef/MachineFileReader.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/workactions/WorkJigItems.h"

namespace {

// The machine type and load number an older model without a machine definition runs under.
constexpr int kModelOnlyMachine = 10;

// The first work with id 0: its position, X halved under diameter programming, moved by the
// machine origin shift (the work coordinates are not applied). Zero without such a work.
qxpos FirstWorkStartPosition() {
    qxpos p{0, 0, 0};
    const tagWrkJigItem* work = FindWorkJigItem(kKindWork, 0);
    tagWrkJigInterface record{};
    if (work == nullptr || CopyWorkJigItemToInterface(kKindWork, work, &record) != 0) return p;
    const CoordinateState& cs = GetCoordinateState();
    p = {record.pos[0], record.pos[1], record.pos[2]};
    if (cs.DiameterProgramming == 1) p.x *= 0.5;
    p.x += cs.MachineOriginShift[0];
    p.y += cs.MachineOriginShift[1];
    p.z += cs.MachineOriginShift[2];
    return p;
}

} // namespace

void guiTermCompatiVmLoad(const qxpos* position, long flags) {
    vmlSetExtIF(nullptr);
    const long slot = GetKernelMachineModel().slot;
    qxpos start = position != nullptr ? *position : FirstWorkStartPosition();
    vmlConvertInitPosition(slot, &start);
    vmlInitShowStatus(slot);
    vmlInitErrorStatus(slot);
    if (flags != 1) return;
    SetKernelPath(2, 0, L"", kPathSlot);
    GetNcMachineSettings().workTablePlane = kModelOnlyMachine;
    ResetChannelTransforms();
    GetNcMachineFileReader().generation = kModelOnlyMachine;
}

long guiConvertInitPosition(qxpos* position) {
    return vmlConvertInitPosition(GetKernelMachineModel().slot, position);
}
