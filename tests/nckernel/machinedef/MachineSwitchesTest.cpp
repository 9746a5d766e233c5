/*
 * Overwrites one slot in each of three global arrays and checks that a reset restores the
 * defaults, which are not all zero: four switches start at 1, six integers at -1 and two reals at
 * 0.001.
 */
#include "nckernel/machinedef/MachineSwitches.h"

#include <gtest/gtest.h>

TEST(MachineSwitches, DefaultsAsTheControllersExpect) {
    machineSwitches[7] = 1;
    machineIntegers[2] = 9;
    machineReals[0] = 5.0;
    ResetMachineSwitches();
    for (int i = 0; i < kMachineSwitchCount; ++i)
        EXPECT_EQ(machineSwitches[i], (i == 4 || i == 6 || i == 44 || i == 50) ? 1 : 0) << i;
    for (int i = 0; i < kMachineIntegerCount; ++i) {
        const bool notGiven = i == 9 || i == 10 || i == 11 || i == 13 || i == 14 || i == 15;
        EXPECT_EQ(machineIntegers[i], notGiven ? -1 : 0) << i;
    }
    EXPECT_EQ(machineReals[0], 0.0);
    EXPECT_EQ(machineReals[4], 0.001);
    EXPECT_EQ(machineReals[5], 0.001);
}
