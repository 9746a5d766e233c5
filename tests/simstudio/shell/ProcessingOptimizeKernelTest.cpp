// The processing optimisation's calls on the kernel library: what they set is what the kernel's own
// exports read back.
#include "simstudio/shell/CommandLineInfo.h"
#include "simstudio/shell/NcKernelShell.h"
#include "simstudio/tooldlg/ProcessingOptimizeCalls.h"

#include "nckernel/GuiKernel.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/interp/RunControl.h"

#include <gtest/gtest.h>

namespace {

TEST(ProcessingOptimizeKernel, CallsReachTheKernel) {
    CCLInfo commandLine(L"/");
    commandLine.ParseCommandLine({L"/vorn_%_", L"/memsize", L"64"});
    ASSERT_EQ(commandLine.InitKernelParamFields(), 0);
    ASSERT_EQ(guiInitDll(1), 0);
    NcKernelShell shell;
    ProcessingOptimizeCalls* calls = shell.ProcessingOptimizeKernel();
    ASSERT_NE(calls, nullptr);
    const std::int32_t status = GetOptVerifyStatus();
    for (const std::int16_t v : {1, 0}) {
        calls->guiSetOpStop(v);
        EXPECT_EQ(::guiGetOpStop(), v);
        EXPECT_EQ(calls->guiGetOpStop(), v);
        calls->guiSetM00NoStop(v);
        EXPECT_EQ(::guiGetM00NoStop(), v);
        EXPECT_EQ(calls->guiGetM00NoStop(), v);
        calls->SetOptSuspendFlag(v);
        EXPECT_EQ(GetOptSuspendFlag(), v);
        calls->SetOptStartFlag(v);
        EXPECT_EQ(calls->GetOptStartFlag(), v);
    }
    for (const std::int16_t bits : {2, 8}) {
        calls->guiSetStdBreakPoint(bits);
        std::int16_t read = 0;
        ::guiGetStdBreakPoint(&read);
        EXPECT_EQ(read, bits);
        EXPECT_EQ(calls->guiGetStdBreakPoint(), bits);
    }
    calls->SetOptVerifyStatus(2);
    EXPECT_EQ(GetOptVerifyStatus(), 2);
    EXPECT_EQ(calls->GetOptVerifyStatus(), 2);
    calls->SetOptVerifyStatus(status);
    // Nothing is marked for optimisation after a start.
    double value = -1.0;
    EXPECT_FALSE(calls->GetOptLengthOffset(1, &value));
    EXPECT_EQ(value, -1.0);
    EXPECT_EQ(calls->guiGetMaxOffset(), 10000);
}

} // namespace
