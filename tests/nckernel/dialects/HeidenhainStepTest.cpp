// The macro debugger's step requests in a Heidenhain program: the label and program calls are the
// dialect's own, so their depth is the level a step over keeps and a step out leaves.

#include "nckernel/support/HeidenhainKernel.h"

#include "nckernel/GuiMacroDebug.h"
#include "nckernel/interp/ProgramLabels.h"
#include "nckernel/interp/RunMarks.h"

#include <string>

namespace {

// Runs short programs whose Q assignments act as a trace: a parameter that has become nonzero
// shows that its block ran. Each test loads a program, advances it with blockexec to a known point
// and makes a step request. Where the request is accepted, contexec then runs until the step ends,
// and the trace, call depth and step mode show where it stopped.
class HeidenhainStepTest : public HeidenhainKernel {
protected:
    void Load(const std::string& program) {
        LoadText(program);
        ResetInterpreterRun();
        ClearMessageList(0);
    }
    // Works as a "has run" flag only while the programs assign nonzero values and the parameters
    // start at zero.
    static bool IsSet(long n) { return Q(n) != 0.0; }
};

// Blocks run in the order Q1, Q4, Q5, Q2, Q3; M30 ends the main part before it can fall into LBL
// 5.
constexpr const char* kSectionCall = "Q1 = 1\n"
                                     "CALL LBL 5\n"
                                     "Q2 = 2\n"
                                     "Q3 = 3\n"
                                     "M30\n"
                                     "LBL 5\n"
                                     "Q4 = 4\n"
                                     "Q5 = 5\n"
                                     "LBL 0\n";

TEST_F(HeidenhainStepTest, StepOverRunsALabelCallAndStopsAfterIt) {
    Load(kSectionCall);
    blockexec();
    ASSERT_TRUE(IsSet(1));
    ASSERT_EQ(HeidenhainCallDepth(), 0);
    EXPECT_EQ(guiMdbgSetStepOver(), 1);
    contexec();
    EXPECT_TRUE(IsSet(5)) << "the whole section ran";
    EXPECT_EQ(HeidenhainCallDepth(), 0);
    // Q2 is left unchecked, so the stop may come on either side of that block.
    EXPECT_FALSE(IsSet(3)) << "the run stops once the call has returned";
    EXPECT_EQ(GetMacroDebugStep().mode, 0);
}

TEST_F(HeidenhainStepTest, StepOutLeavesALabelCall) {
    Load(kSectionCall);
    // The limit of 10 turns a section that is never reached into a failed assertion instead of an
    // endless loop.
    for (int i = 0; i < 10 && !IsSet(4); ++i)
        blockexec();
    ASSERT_TRUE(IsSet(4));
    ASSERT_EQ(HeidenhainCallDepth(), 1);
    EXPECT_EQ(guiMdbgSetStepOut(), 1) << "a called section is something to leave";
    EXPECT_EQ(GetMacroDebugStep().mode, 2);
    // The target is the depth being left, 1 here, and the run stops at depth 0.
    EXPECT_EQ(GetMacroDebugStep().target, 1);
    contexec();
    EXPECT_TRUE(IsSet(5)) << "the rest of the section ran";
    EXPECT_EQ(HeidenhainCallDepth(), 0);
    EXPECT_FALSE(IsSet(2)) << "the run stops once the section has returned";
    EXPECT_EQ(GetMacroDebugStep().mode, 0);
    // A single block that sets Q2 but not Q3 pins the stop to directly after the call.
    blockexec();
    EXPECT_TRUE(IsSet(2)) << "the block after the call is the next to run";
    EXPECT_FALSE(IsSet(3));
}

TEST_F(HeidenhainStepTest, StepOutLeavesAProgramCall) {
    // Both programs sit in one text, and SUB returns at its END PGM with no label involved.
    Load("BEGIN PGM MAIN MM\nCALL PGM SUB\nQ2 = 2\nQ3 = 3\nEND PGM MAIN MM\n"
         "BEGIN PGM SUB MM\nQ4 = 4\nQ5 = 5\nEND PGM SUB MM\n");
    for (int i = 0; i < 10 && !IsSet(4); ++i)
        blockexec();
    ASSERT_TRUE(IsSet(4));
    ASSERT_EQ(HeidenhainCallDepth(), 1);
    EXPECT_EQ(guiMdbgSetStepOut(), 1);
    EXPECT_EQ(GetMacroDebugStep().target, 1);
    contexec();
    EXPECT_TRUE(IsSet(5));
    EXPECT_EQ(HeidenhainCallDepth(), 0);
    EXPECT_FALSE(IsSet(2)) << "the run stops once the program has returned";
    EXPECT_EQ(GetMacroDebugStep().mode, 0);
    blockexec();
    EXPECT_TRUE(IsSet(2)) << "the block after the call is the next to run";
    EXPECT_FALSE(IsSet(3));
}

TEST_F(HeidenhainStepTest, StepOutInTheMainProgramIsRefused) {
    Load(kSectionCall);
    blockexec();
    // At depth 0 there is no caller to return to, so the request yields 0 and leaves no step
    // pending.
    EXPECT_EQ(guiMdbgSetStepOut(), 0);
    EXPECT_EQ(GetMacroDebugStep().mode, 0);
}

} // namespace
