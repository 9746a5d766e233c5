#include "nckernel/machinedef/MachineSettings.h"

namespace {

NcMachineSettings g_settings;
NcMachineKeptSettings g_kept;

} // namespace

NcMachineSettings& GetNcMachineSettings() {
    return g_settings;
}

NcMachineKeptSettings& GetNcMachineKeptSettings() {
    return g_kept;
}

void ResetNcMachineSettings() {
    g_settings = NcMachineSettings{};
}
