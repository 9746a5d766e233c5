// Each kernel test starts as the kernel does: program points reach the machine position through the
// coordinate chain, and no coordinate state of an earlier test is left.

#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/NcInterpState.h"

#include <gtest/gtest.h>

TEST(KernelTestStart, ProgramPointsGoThroughTheChain) {
    GetCoordinateState().WorkOffset[0] = 100;
    CurrentChannelState().toolLengthVector[2] = 50;
    SetProgramPosition(1, 2, 3);
    EXPECT_EQ(MachinePosition()[0], 101);
    EXPECT_EQ(MachinePosition()[1], 2);
    EXPECT_EQ(MachinePosition()[2], 53);
    // Left set on purpose: the next test must not see it.
}

TEST(KernelTestStart, NoOffsetOfAnEarlierTestIsLeft) {
    EXPECT_EQ(GetCoordinateState().WorkOffset[0], 0);
    EXPECT_EQ(CurrentChannelState().toolLengthVector[2], 0);
    SetProgramPosition(1, 2, 3);
    EXPECT_EQ(MachinePosition()[0], 1);
    EXPECT_EQ(MachinePosition()[2], 3);
}
