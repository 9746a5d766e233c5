// Part programs found by fuzzing the interpreter run, each replayed as the fuzz target runs it: the
// first byte chooses the controller on the sample machine's MACRO line (bits 0-3 and 7), the dialect
// evaluators (bit 4), the lathe (bit 5) and the fast reader (bit 6); the rest is the program.

#include "fuzz/nckernel/NcRunSetup.h"
#include "nckernel/views/ProcessBreaks.h"

#include "../support/NcKernelTestSupport.h"

#include <string>
#include <vector>

namespace {

class NcRunRegressTest : public NcKernelTest {
protected:
    void TearDown() override {
        ncrun::Finish();
        LoadMachineFile(nullptr);
        SetTempEnvFlag(1, 0);
        NcKernelTest::TearDown();
    }

    // Runs the regression input; the alarm codes the run posted, in order.
    std::vector<long> Replay(const char* name) {
        const std::string bytes =
            ncrun::ReadBytes(std::string(SIM_TEST_DATA_DIR) + "/nckernel/regress/" + name);
        EXPECT_GT(bytes.size(), 1u);
        if (bytes.size() < 2) return {};
        const auto options = static_cast<uint8_t>(bytes[0]);
        EXPECT_EQ(ncrun::Prepare(options, WriteFile("run.mch", ncrun::MachineText(options))), 0);
        EXPECT_EQ(LoadNcProgram(WriteFile("run.nc", bytes.substr(1))), 0);
        treset_sw(0);
        ResetTextCursor();
        ClearMessageList(0);
        contexec();
        EXPECT_TRUE(ncrun::RecordsFinite());
        std::vector<long> alarms;
        for (long s = 1; const NcMessageNode* n = FindMessageBySerial(s); ++s)
            if (n->msg.kind == 2) alarms.push_back(n->msg.code);
        return alarms;
    }
};

// M98 calling its own program with a repeat count below 1: the call was refused without a message
// and the run stopped, so the run ended with no alarm at all.
TEST_F(NcRunRegressTest, CallWithARepeatCountBelowOneStopsOnTheRangeAlarm) {
    EXPECT_EQ(Replay("run_call_repeat_below_one.bin"), std::vector<long>{-2525});
    EXPECT_NE(GetRunControlState().stopRequest, 0);
}

} // namespace

namespace {

// FANUC_0M, a GOTO to a missing sequence on the program's last block: the failed search put the
// cursor back but counted its moves, so the run took the failed jump for a jump and read the same
// block again without end, two alarms at a time until memory ran out.
TEST_F(NcRunRegressTest, FailedJumpOnTheLastBlockEndsTheRun) {
    EXPECT_EQ(Replay("run_failed_goto_on_last_block.bin"), (std::vector<long>{-2003, -2516, -2007}));
}

} // namespace

namespace {

// MACTURN, a modal call whose program is reached again by the main program's own run: the RTS block
// at the end repeated the modal arc, whose after-move call was entered before the block's RTS ran;
// that RTS then returned from the call just entered, back to the same block, without end.
TEST_F(NcRunRegressTest, ReturnBlockWhoseMoveEntersTheModalCallEnds) {
    EXPECT_EQ(Replay("run_macturn_modal_call_in_return_block.bin"), std::vector<long>{-2510});
    EXPECT_EQ(GetCallDepth(), 0);
}

} // namespace

namespace {

// TOSNUC600, jumps back that never end: a GO loop whose blocks move, and a macro whose M99 returns
// to the sequence of the block that called it; neither was counted by the loop guard.
TEST_F(NcRunRegressTest, TosnucEndlessJumpsBackStopOnTheLoopAlarm) {
    for (const char* name : {"run_tosnuc_loop_with_moves.bin", "run_tosnuc_return_to_calling_sequence.bin"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Replay(name), std::vector<long>{-2523});
    }
}

} // namespace

namespace {

// FANUC30i, a G66 call after an arc: the called macro's M99 block, with no words to move by, ran the
// modal arc again, and that arc entered the macro again, without end.
TEST_F(NcRunRegressTest, ModalCallAfterAnArcRunsOnce) {
    EXPECT_EQ(Replay("run_modal_call_after_arc_in_called_program.bin"), std::vector<long>{});
    EXPECT_EQ(GetCallDepth(), 0);
}

} // namespace

namespace {

size_t CountProcesses() {
    size_t n = 0;
    for (const ProcessBreak* p = GetMachiningProcessList().first; p != nullptr; p = p->next) ++n;
    return n;
}

// Each fuzzing input starts from the run setup: the processes of the last input's tool changes were
// kept, a node or two more each time, so memory grew with every input, and the fuzzer, finding more
// allocations than frees, ran nearly every input a second time under the leak check.
TEST_F(NcRunRegressTest, EachReplayStartsWithoutTheLastRunsProcesses) {
    EXPECT_EQ(Replay("run_tool_changes_on_the_lathe.bin"), std::vector<long>{});
    const size_t once = CountProcesses();
    EXPECT_GE(once, 2u);
    EXPECT_EQ(Replay("run_tool_changes_on_the_lathe.bin"), std::vector<long>{});
    EXPECT_EQ(CountProcesses(), once);
}

} // namespace
