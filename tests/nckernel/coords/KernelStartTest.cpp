// Kernel start-up hands program positions to the coordinate chain.

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/InitProgram.h"
#include "nckernel/coords/PickServices.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/KernelStartup.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcKernelState.h"

#include <gtest/gtest.h>

TEST(KernelStart, ProgramPositionsGoThroughTheChain) {
    // Start from no conversion and a snapshot marked valid, so the checks below show what
    // InitKernelState itself sets up and clears.
    SetProgramToMachineConversion(nullptr);
    GetInitProgramState().snapshotValid = true;
    KernelStartParams& p = GetKernelStartParams();
    p.singleThread = true;
    InitKernelState();
    EXPECT_FALSE(GetInitProgramState().snapshotValid);
    GetCoordinateState().WorkOffset[0] = 100;
    CurrentChannelState().toolLengthVector[2] = 50;
    SetProgramPosition(1, 2, 3);
    EXPECT_EQ(MachinePosition()[0], 101);
    EXPECT_EQ(MachinePosition()[2], 53);
    // Z has no work offset here, so tip and machine agree at 3 + 50; X gets the offset, 1 + 100.
    EXPECT_EQ(ToolTipPosition()[2], 53);
    ShutdownKernelFiles();
    ReleaseKernelObjects();
    // p refers to the kernel's own parameters, and there is no fixture to restore them or the
    // offsets for later tests.
    p = KernelStartParams{};
    ResetNcKernelState();
    ResetCoordinateState();
}

TEST(KernelStart, ReleaseFreesThePickRecords) {
    KernelStartParams& p = GetKernelStartParams();
    p.singleThread = true;
    InitKernelState();
    for (int k = 0; k < 3; ++k) {
        auto* r = new PickRecord;
        r->kind = k;
        r->count = 1;
        r->points = {1.0, 2.0, 3.0};
        // The kernel's list owns the record from here on, so the test must not delete it.
        AppendPickRecord(r);
    }
    ShutdownKernelFiles();
    ReleaseKernelObjects();
    // Looked at before the state resets below, so that the release alone accounts for the empty
    // list.
    EXPECT_EQ(GetKernelPickState().records, nullptr); // the leak check reports records not freed
    p = KernelStartParams{};
    ResetNcKernelState();
    ResetCoordinateState();
}
