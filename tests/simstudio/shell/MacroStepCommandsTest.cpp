// The frame's macro-debugger step and trace commands against a kernel that logs its calls and a
// window whose save dialog the test answers: what each command asks of the kernel, the trace state
// it leaves and the rules that enable and check the commands.
#include "RecordingHost.h"
#include "ShellTestSupport.h"

#include "simstudio/shell/MacroStepCommands.h"
#include "simstudio/shell/ShellMessages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace MacroStepCmd;

// The kernel and window fakes log what the frame asks of them, and the fixture sends command ids
// into a frame built on both, then compares the logs with the frame's trace state and command
// state. The kernel's log keeps the order of the calls, and taking it empties it, so each
// comparison covers only the commands since the last take. Trace commands have finished when the
// dispatch returns. Steps and the reset start work that must be pumped to its end before run
// counts are read.
class StepKernel : public FakeKernel {
public:
    long guiMdbgSetStepOver() override {
        calls.push_back("step over");
        return 1;
    }
    long guiMdbgSetStepOut() override {
        calls.push_back("step out");
        return stepOutResult;
    }
    void guiMdbgSetTrace(long level) override { calls.push_back("trace " + std::to_string(level)); }
    long guiMdbgOpenPartTrace() override {
        calls.push_back("open part trace");
        return openResult;
    }
    void guiMdbgClosePartTrace() override { calls.push_back("close part trace"); }
    void guiMdbgResetPartTrace() override { calls.push_back("reset part trace"); }
    // With 1 a step out continues the run; with 0 the frame falls back to a single block.
    long stepOutResult = 1;
    // 0 lets the partial trace start, and a negative value stands for a file that could not be
    // opened.
    long openResult = 0;
};

class SaveDialogWindow : public IFrameWindow {
public:
    void StartTimer(unsigned, unsigned) override {}
    void StopTimer(unsigned) override {}
    bool MouseCaptured() const override { return false; }
    // The request is logged before the answer is given, so a cancelled dialog appears in the list
    // as well.
    bool ChooseKernelSaveFile(long kind, long channel) override {
        asked.push_back(std::to_string(kind) + "/" + std::to_string(channel));
        return answer;
    }
    bool answer = true;
    std::vector<std::string> asked;
};

class MacroStepCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame.AttachWindow(&window, nullptr);
        // Each message box is answered OK at once and its id kept, so a refusal can be checked by
        // its number.
        frame.SetBoxAnswer([this](std::uint32_t id) {
            boxes.push_back(id);
            return ShellBox::kAnswerOk;
        });
    }
    // The window is declared after the frame and so destroyed before it; detaching here keeps the
    // frame from holding a pointer to a dead window.
    void TearDown() override { frame.AttachWindow(nullptr, nullptr); }
    void Command(unsigned id) { frame.Dispatch(ShellMessage::kCommand, id, 0); }
    std::vector<std::string> TakeCalls() {
        std::vector<std::string> taken;
        std::swap(taken, kernel.calls);
        return taken;
    }
    bool Enabled(unsigned id) const {
        bool enabled = false;
        int checked = -1;
        // A frame that does not know the id fails the test here, so false from this helper is not
        // mistaken for a disabled command.
        EXPECT_TRUE(frame.MacroStepCommandState(id, enabled, checked)) << id;
        return enabled;
    }
    int Checked(unsigned id) const {
        bool enabled = false;
        // If the frame writes no check state, -2 comes back, which equals neither 0 nor 1.
        int checked = -2;
        frame.MacroStepCommandState(id, enabled, checked);
        return checked;
    }

    StepKernel kernel;
    RecordingHost batchKernel;
    CapturedOutput out;
    // The kernels and the output stand above the frame because members are built in declaration
    // order and the frame's constructor takes them.
    CMainFrame frame{kernel, batchKernel, out};
    SaveDialogWindow window;
    std::vector<std::uint32_t> boxes;
};

TEST_F(MacroStepCommandsTest, TraceUsesTheChosenLevelAndTheLevelIsFixedWhileItRuns) {
    EXPECT_EQ(frame.TraceLevelCommand(), kFirstLevel) << "level 1 at the start";
    Command(33156);
    EXPECT_EQ(frame.TraceLevelCommand(), 33156u);
    EXPECT_EQ(Checked(33156), 1);
    EXPECT_EQ(Checked(33154), 0);

    Command(kTrace);
    // The chosen command decides the number the kernel gets: 33156 gives 3 here, and 33155 gives 2
    // in the partial trace test.
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"trace 3"});
    EXPECT_EQ(frame.TraceState(), kTraceOn);
    EXPECT_EQ(Checked(kTrace), 1);

    Command(33157);
    EXPECT_EQ(frame.TraceLevelCommand(), 33156u) << "no level change while the trace is on";

    Command(kTrace);
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"trace 0"});
    EXPECT_EQ(frame.TraceState(), 0u);
    // The same command that was dropped above is accepted now, so it was the running trace that
    // blocked it.
    Command(33157);
    EXPECT_EQ(frame.TraceLevelCommand(), 33157u);
}

TEST_F(MacroStepCommandsTest, PartialTraceTwiceOpensThenClosesAndReadiesTheFile) {
    Command(33155);
    Command(kPartialTrace);
    EXPECT_EQ(window.asked, std::vector<std::string>{"18/1"});
    // The file is opened before the level is set, so a failed open has no level to take back.
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"open part trace", "trace 2"}));
    EXPECT_EQ(frame.TraceState(), kPartialTraceOpen);
    EXPECT_EQ(Checked(kPartialTrace), 1);
    EXPECT_FALSE(frame.TraceFileReady());
    EXPECT_FALSE(Enabled(kOpenTraceFile));

    Command(kPartialTrace);
    EXPECT_EQ(window.asked.size(), 1u) << "closing asks for no file";
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"close part trace", "trace 0"}));
    EXPECT_EQ(frame.TraceState(), 0u);
    EXPECT_TRUE(frame.TraceFileReady());
    EXPECT_TRUE(Enabled(kOpenTraceFile));

    // A new partial trace makes the closed file no longer the one to open.
    Command(kPartialTrace);
    EXPECT_FALSE(frame.TraceFileReady());
}

TEST_F(MacroStepCommandsTest, ACancelledOrUnopenableTraceFileLeavesTheTraceOff) {
    // Marking a file ready by hand separates the two failures: a cancel keeps the mark, a failed
    // open clears it.
    frame.SetTraceFileReady(true);
    window.answer = false;
    Command(kPartialTrace);
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_EQ(frame.TraceState(), 0u);
    EXPECT_TRUE(frame.TraceFileReady()) << "a cancelled dialog keeps the last file";

    window.answer = true;
    kernel.openResult = -1;
    Command(kPartialTrace);
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"open part trace"});
    EXPECT_EQ(frame.TraceState(), 0u);
    EXPECT_FALSE(frame.TraceFileReady());
}

TEST_F(MacroStepCommandsTest, AnEditorThatCannotStartUnreadiesTheTraceFile) {
    // The open command is enabled only while a file is ready, so without this mark it would be
    // ignored and the editor never tried.
    frame.SetTraceFileReady(true);
    Command(kOpenTraceFile); // no editor configured
    EXPECT_FALSE(frame.TraceFileReady());
    EXPECT_EQ(frame.Job(), nullptr);
}

TEST_F(MacroStepCommandsTest, StepOverAndOutContinueTheRun) {
    Command(kStepOver);
    std::vector<std::string> calls = TakeCalls();
    // Calling front on an empty vector is undefined, so the test must stop here if nothing was
    // logged.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "step over") << "the request is set before the run starts";
    Pump(frame);
    EXPECT_EQ(kernel.runs, 1) << "the run continues";

    Command(kStepOut);
    calls = TakeCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "step out");
    Pump(frame);
    EXPECT_EQ(kernel.runs, 2);
    EXPECT_EQ(kernel.singles, 0);

    // Nothing to step out of: one block with the hidden macros run through.
    kernel.stepOutResult = 0;
    Command(kStepOut);
    Pump(frame);
    EXPECT_EQ(kernel.runs, 2);
    EXPECT_EQ(kernel.singles, 1);
    EXPECT_EQ(kernel.macroHideSets, 1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MacroStepCommandsTest, StepsAreRefusedInAutomaticOptimisation) {
    kernel.autoMode = 1;
    Command(kStepOver);
    Command(kStepOut);
    Pump(frame);
    // One box for each refused command, in order: 45055 for step over, 45056 for step out.
    EXPECT_EQ(boxes, (std::vector<std::uint32_t>{45055, 45056}));
    EXPECT_TRUE(TakeCalls().empty()) << "no step request is set";
    EXPECT_EQ(kernel.runs + kernel.singles, 0);
}

// The enable rules in each trace state, and while the frame is not idle.
TEST_F(MacroStepCommandsTest, EnableRulesFollowTheTraceStateAndTheIdleFrame) {
    struct Row {
        unsigned id;
        bool off, traceOn, partialOpen, ready, busy;
    };
    // A running trace disables the other kind but not its own command, which is needed to switch
    // it off. Both steps stay enabled in each trace state and are disabled only when the frame is
    // busy.
    const Row rows[] = {
        {kStepOver, true, true, true, true, false},      {kStepOut, true, true, true, true, false},
        {kTraceLevel, true, false, false, true, false},  {33154, true, false, false, true, false},
        {33157, true, false, false, true, false},        {kTrace, true, true, false, true, false},
        {kPartialTrace, true, false, true, true, false}, {kOpenTraceFile, false, false, false, true, false},
    };
    // The member pointer picks which expected column to compare, so one table serves all the
    // states.
    const auto column = [&](const char* name, bool Row::*expected) {
        SCOPED_TRACE(name);
        for (const Row& row : rows)
            EXPECT_EQ(Enabled(row.id), row.*expected) << row.id;
    };
    column("off", &Row::off);
    Command(kTrace);
    column("trace on", &Row::traceOn);
    // The full trace has to end first, since the partial trace command is disabled while it is on.
    Command(kTrace);
    Command(kPartialTrace);
    column("partial trace open", &Row::partialOpen);
    Command(kPartialTrace);
    column("trace file ready", &Row::ready);
    frame.ChangeRunFlags(0, RunBit::kContinuousRun);
    column("running", &Row::busy);
    // The first argument clears bits and the second sets them. The run bit goes before the batch
    // word is set, so the batch column depends on that word alone.
    frame.ChangeRunFlags(RunBit::kContinuousRun, 0);
    frame.SetBatchWord(1);
    column("batch", &Row::busy);

    // A disabled command does nothing when it comes anyway.
    TakeCalls();
    Command(kTrace);
    Command(kStepOver);
    EXPECT_TRUE(TakeCalls().empty());
    bool enabled = false;
    int checked = -1;
    EXPECT_FALSE(frame.MacroStepCommandState(33088, enabled, checked)) << "not a step command";
}

TEST_F(MacroStepCommandsTest, AResetStartsThePartialTraceAgain) {
    Command(ShellMessage::kCmdReset);
    Pump(frame);
    const std::vector<std::string> calls = TakeCalls();
    const auto reset = std::find(calls.begin(), calls.end(), "reset");
    ASSERT_NE(reset, calls.end());
    // The search starts at the reset entry, so a call logged before it would not count. No partial
    // trace was opened in this test, and the kernel is asked all the same.
    EXPECT_NE(std::find(reset, calls.end(), "reset part trace"), calls.end()) << "after the reset";
}

} // namespace
