/*
 * Holds the three process-wide arrays of machine values and restores their defaults: each array is
 * filled whole first, then the few slots with another default are overwritten, so the order of
 * steps matters.
 */
#include "nckernel/machinedef/MachineSwitches.h"

#include <algorithm>
#include <iterator>

uint16_t machineSwitches[kMachineSwitchCount];
int32_t machineIntegers[kMachineIntegerCount];
double machineReals[kMachineRealCount];

void ResetMachineSwitches() {
    std::fill(std::begin(machineSwitches), std::end(machineSwitches), uint16_t{0});
    for (int slot : {4, 6, 44, 50})
        machineSwitches[slot] = 1;
    std::fill(std::begin(machineIntegers), std::end(machineIntegers), 0);
    for (int slot : {9, 10, 11, 13, 14, 15})
        machineIntegers[slot] = -1;
    std::fill(std::begin(machineReals), std::end(machineReals), 0.0);
    machineReals[4] = 0.001;
    machineReals[5] = 0.001;
}
