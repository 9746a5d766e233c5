#pragma once

// Tests that read a turning machine file put its controller, switches, axis table and tool
// direction back to the start afterwards, so that the tests after them in the same program run on
// their own machine.

#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/kinematics/Orientation.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcMachineAxes.h"

namespace motiontest {

inline void ForgetTurningMachine() {
    ResetMachineSettings();
    ResetNcMachineSettings();
    GetNcMachineAxes() = NcMachineAxes{};
    DeleteToolDirectionOrientation();
}

} // namespace motiontest
