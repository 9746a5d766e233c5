// Every kernel test starts with the coordinate state the kernel sets up at start, its program-to-
// machine conversion included: without it a program point would be copied into the machine position,
// and whether a test saw the conversion would depend on which test ran before it. The work table is as
// the process starts: empty, and without a snapshot. Offsets an earlier test's program wrote would
// move this test's moves, and a snapshot an earlier test's reset took would put its table back over
// the offsets this test writes before its first reset. The first channel is current: the channel an
// earlier test left would take every head chain of this one through that channel's head. The cut's
// shift is that of no run: a test that cuts without running a program would otherwise cut where the
// offsets of the last test's run put the tool.

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/InitProgram.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/motion/MotionReplay.h"

#include <gtest/gtest.h>

namespace {

class KernelProductStartListener : public ::testing::EmptyTestEventListener {
    // Runs before the fixture is built, so a fixture's own set-up still has the last word.
    void OnTestStart(const ::testing::TestInfo&) override {
        SetCurrentChannel(0);
        ResetCoordinateState();
        ResetWorkCoordinateTable();
        InvalidateWorkTableSnapshot();
        for (double& shift : GetMotionReplayState().stockShift) shift = 0.0;
    }
};

const bool g_kernelProductStartListener = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new KernelProductStartListener);
    return true;
}();

} // namespace
