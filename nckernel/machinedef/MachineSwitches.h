#pragma once

// Machine values that controller-specific code reads by slot, set by NC_PARAM lines, the MACRO
// option string and option words of definitions.

#include <cstdint>

inline constexpr int kMachineSwitchCount = 58;
inline constexpr int kMachineIntegerCount = 20;
inline constexpr int kMachineRealCount = 6;

extern uint16_t machineSwitches[kMachineSwitchCount];
extern int32_t machineIntegers[kMachineIntegerCount];
extern double machineReals[kMachineRealCount];

// Defaults: switches off but 4, 6, 44, 50; integers 0 but 9, 10, 11, 13, 14, 15 at -1; reals 0 but
// 4 and 5 at 0.001.
void ResetMachineSwitches();

// SUV: a compensation cancel read ahead on a block without plane motion stores the point where the
// tool stands, for a controller of the OSP conventions to cancel there.
inline uint16_t& CancelPointSwitch() {
    return machineSwitches[11];
}

// N0201-2_11: TOSNUC_M takes "," as well as ":" before the C or R of a chamfer or corner rounding.
inline uint16_t& TosnucCommaSwitch() {
    return machineSwitches[16];
}
