#include "nckernel/interp/TurnMillCommands.h"

#include "machmodel/machmodel.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/workactions/MachineModel.h"

namespace {

constexpr uint32_t kTurnMillComponent = 0x80000000u;

} // namespace

long ShowTurnMillComponents() {
    if (!MachineModelLoaded()) return 0;
    const long slot = GetKernelMachineModel().slot;
    const long shape = GetNcInterpreterState().turnMill ? 4 : 3;
    const long shown = vmlSetShowSpecCompShape(slot, kTurnMillComponent, shape);
    const long checked = vmlSetColCheckSpecCompShape(slot, static_cast<long>(kTurnMillComponent), shape);
    return checked != 0 ? checked : shown;
}

int SwitchTurnMill(bool on, bool markPoint) {
    if (RunMode() == 1204) return 0;
    GetNcInterpreterState().turnMill = on;
    // Rotary posture records mark the change themselves.
    if (markPoint && GetNcInterpState().rotaryAxesUsed == 0)
        PutMotionRecord(403, ProgramPosition(), 5, GetPathClassSettings().rapid);
    return static_cast<int>(ShowTurnMillComponents());
}

int OnCmd_TURNMILL_ON(NcAddressGroup*, NcCommandDef*) {
    return SwitchTurnMill(true, true);
}

int OnCmd_TURNMILL_OFF(NcAddressGroup*, NcCommandDef*) {
    return SwitchTurnMill(false, true);
}
