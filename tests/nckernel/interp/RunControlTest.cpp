// Single-block and continuous runs over loaded programs with the test machine: the motion file the
// sample program leaves, the messages to the main window and the hand-over between blocks.

#include "nckernel/GuiSettings.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/interp/RunMarks.h"
#include "nckernel/interp/CallStack.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/OptimisationMarks.h"
#include "toolform/qxltoollib.h"
#include "nckernel/motion/MotionReplay.h"
#include "platform/NotificationSink.h"

#include "../support/NcKernelTestSupport.h"
#include "MotionFileImage.h"
#include "TestMachine.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

std::vector<std::vector<double>> g_runMoves; // end points of 403 records
double* g_progress = nullptr;

void RunConsumer(int kind, int, int) {
    const MotionBuffer& b = GetMotionBuffer();
    if (kind == 4) g_runMoves.push_back({b.values[0], b.values[1], b.values[2]});
    if (g_progress) *g_progress += 1.0;
}

class RunControlTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        testmachine::SetUp();
        SetMotionFileDateSource(FixedDate);
        SetMotionRecordConsumer(RunConsumer);
        SetKernelNotificationSink(&m_sink);
        g_runMoves.clear();
        g_progress = nullptr;
        GetRunControlState() = RunControlState{};
        GetRunControlState().machineReady = 1;
    }
    void TearDown() override {
        CloseMotionFile();
        SetKernelNotificationSink(nullptr);
        SetMotionRecordConsumer(nullptr);
        SetMotionFileDateSource(nullptr);
        SetBlockRunner(nullptr);
        FreeCommandDefinitions();
        NcKernelTest::TearDown();
    }

    void Load(const std::string& program) {
        ASSERT_EQ(LoadNcProgram(WriteFile("prog.nc", program)), 0);
        SetSampleKernelPaths();
        treset_sw(0);
        ResetTextCursor();
        Drain();
    }

    std::vector<platform::Notification> Drain() {
        std::vector<platform::Notification> out;
        platform::Notification n;
        while (m_sink.TryTake(n))
            out.push_back(n);
        return out;
    }

    platform::QueueNotificationSink m_sink;
};

TEST_F(RunControlTest, SampleProgramLeavesTheFixedMotionFile) {
    Load("G00 X0 Y0 Z10.\nG01 Z-1. F200\nM30\n");
    contexec();
    EXPECT_EQ(GetNcRunState().RunMode, 0);
    mofin_init();
    const std::wstring mof = GetNcKernelSettings().motionFilePath;
    EXPECT_EQ(mof.substr(mof.size() - 11), L"prog_V1.mof");
    const std::string bytes = ReadBytes(mof);
    ASSERT_EQ(bytes.size(), 6620u);
    const std::string image = SampleMotionFileImage(mof).bytes;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != image[i]) {
            ADD_FAILURE() << "first difference at byte " << i;
            break;
        }
    }
    // A reset closes and deletes the motion file.
    treset_sw(0);
    EXPECT_FALSE(platform::PathExists(mof));
}

TEST_F(RunControlTest, SingleBlocksAndTheEndOfTheProgram) {
    Load("G01 X1\nX2\nX3\n");
    blockexec();
    EXPECT_EQ(GetNcPositionState().program[0], 1);
    auto posted = Drain();
    // The macro debugger's lists are refreshed, then the executed line goes out.
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].message, 1528u);
    EXPECT_EQ(posted[1].message, kMsgExecutedLine);
    blockexec();
    blockexec();
    EXPECT_EQ(GetNcPositionState().program[0], 3);
    EXPECT_EQ(g_runMoves.size(), 3u);
}

TEST_F(RunControlTest, RefusalsComeInTheirOrderAndRunNothing) {
    const struct {
        int16_t detail, hold, machine;
        long code, index;
    } cases[] = {{1, 1, 0, -3930, 1}, {0, 1, 0, -3932, 2}, {0, 0, 0, -1004, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Load("G01 X1\n");
        RunControlState& rc = GetRunControlState();
        rc.detailOnDisplay = c.detail;
        GetGuiSimSettings().forcedRewindStop = c.hold;
        rc.rewindEnd = c.hold;
        rc.machineReady = c.machine;
        for (const long place : {0x6e, 0x85}) {
            place == 0x6e ? blockexec() : contexec();
            EXPECT_EQ(GetNcRunState().RunMode, 0);
            EXPECT_TRUE(g_runMoves.empty());
            ASSERT_NE(GetLastPostedMessage(), nullptr);
            EXPECT_EQ(GetLastPostedMessage()->msg.code, c.code);
            EXPECT_EQ(GetLastPostedMessage()->msg.origin, (c.index << 24) | place);
        }
        rc = RunControlState{};
        rc.machineReady = 1;
        GetGuiSimSettings().forcedRewindStop = 0;
    }
    // A reset takes the shown detail away: the run goes again.
    GetRunControlState().detailOnDisplay = 1;
    treset_sw(0);
    blockexec();
    EXPECT_EQ(g_runMoves.size(), 1u);
}

TEST_F(RunControlTest, ProgressGoesOutOnChangeAndTheRunEndsWithTheExecutedLine) {
    std::string program;
    for (int i = 1; i <= 40; ++i)
        program += "G01 X" + std::to_string(i) + "\n";
    Load(program);
    RunControlState& rc = GetRunControlState();
    rc.progressTotal = 40;
    rc.progressDone = 0;
    g_progress = &rc.progressDone;
    contexec();
    EXPECT_EQ(g_runMoves.size(), 40u);
    const auto posted = Drain();
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(posted.back().message, kMsgExecutedLine);
    std::vector<uintptr_t> percents;
    for (const auto& n : posted)
        if (n.message == kMsgRunProgress) percents.push_back(n.wparam);
    // The forced 0 at the start, then 5, 10, ... once each; the last block ends the run before its
    // progress goes out.
    ASSERT_EQ(percents.size(), 20u);
    for (size_t i = 0; i < percents.size(); ++i)
        EXPECT_EQ(percents[i], 5 * i);
}

TEST_F(RunControlTest, OnlyAChangedProgramGetsAFullReset) {
    Load("G01 X1\n");
    EXPECT_EQ(GetRunControlState().progressTotal, 1.0); // the path measured: 1 mm
    GetRunControlState().progressTotal = 5.0;
    treset_sw(0);
    EXPECT_EQ(GetRunControlState().progressTotal, 5.0);
    Load("G01 X2\n");
    EXPECT_EQ(GetRunControlState().progressTotal, 2.0);
    Load("M30\n");
    EXPECT_EQ(GetRunControlState().progressTotal, 1.0); // no motion measured: 1.0
    const auto posted = Drain();
    (void)posted;
    treset_sw(0);
    const auto after = Drain();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].message, kMsgResetDone);
}

TEST_F(RunControlTest, BreakPointStopsBeforeItsBlock) {
    Load("G01 X1\nX2\nX3\nX4\n");
    GetRunControlState().breakBlockNumber = 3;
    contexec();
    EXPECT_EQ(GetNcPositionState().program[0], 2);
    GetRunControlState().breakBlockNumber = -1;
    contexec();
    EXPECT_EQ(GetNcPositionState().program[0], 4);
}

TEST_F(RunControlTest, ProgramStopEndsTheContinuousRun) {
    Load("G01 X1\nM00\nX2\n");
    contexec();
    EXPECT_EQ(GetNcPositionState().program[0], 1);
    contexec();
    EXPECT_EQ(GetNcPositionState().program[0], 2);
}

// A thread that asks for the lock during a continuous run gets it between two blocks.
std::atomic<int> g_blockSeenByWaiter{-1};
std::thread g_waiter;

void HandOverRunner(wchar_t* text) {
    UpdateAfterBlockExec(text);
    if (GetRunControlState().currentBlockNumber != 2) return;
    g_waiter = std::thread([] {
        CKernelStateLock& lock = GetKernelStateLock();
        lock.Lock();
        g_blockSeenByWaiter = GetRunControlState().currentBlockNumber;
        lock.Unlock(false);
    });
    while (GetKernelStateLock().Waiters() == 0)
        std::this_thread::yield();
}

TEST_F(RunControlTest, WaitingThreadRunsBetweenBlocks) {
    Load("G01 X1\nX2\nX3\nX4\n");
    SetBlockRunner(HandOverRunner);
    contexec();
    g_waiter.join();
    EXPECT_EQ(g_blockSeenByWaiter.load(), 2);
    EXPECT_EQ(g_runMoves.size(), 4u);
}

// Buffer offset of the character that ends the block holding word (the first block that does).
int64_t BlockEndAfter(const std::wstring& main, const wchar_t* word) {
    const size_t at = main.find(word);
    const size_t end = main.find_first_of(L"\n\x01\x02\x03", at);
    return static_cast<int64_t>(end) + 1;
}

wchar_t& TextAt(int64_t offset) {
    return GetNcTextBuffer().text[static_cast<size_t>(offset)];
}

TEST_F(RunControlTest, StopMarkStaysUntilResetStopAndComesBackWithRestoreBreakPoint) {
    Load("G01 X1\nX2\nX3\nX4\n");
    const int64_t end = BlockEndAfter(MainText(), L"X2");
    TextAt(end) = kStopMark;
    contexec();
    EXPECT_EQ(GetNcPositionState().program[0], 2);
    EXPECT_EQ(TextAt(end), kStopMark); // a mark of the user's stays

    ResetStop();
    EXPECT_EQ(TextAt(end), L'\n');
    RestoreBreakPoint();
    EXPECT_EQ(TextAt(end), kStopMark);
}

TEST_F(RunControlTest, ResetDumstopClearsCallAndLoopMarksOnly) {
    Load("G01 X1\nX2\nX3\nX4\n");
    const std::wstring main = MainText();
    const int64_t call = BlockEndAfter(main, L"X1"), loop = BlockEndAfter(main, L"X2"),
                  stop = BlockEndAfter(main, L"X3");
    TextAt(call) = kCallBlockMark;
    TextAt(loop) = kLoopBlockMark;
    TextAt(stop) = kStopMark;
    ResetDumstop();
    EXPECT_EQ(TextAt(call), L'\n');
    EXPECT_EQ(TextAt(loop), L'\n');
    EXPECT_EQ(TextAt(stop), kStopMark);
}

TEST_F(RunControlTest, StopAfterNextBlockRunsTwoBlocksAndRemovesItsMark) {
    Load("G01 X1\nX2\nX3\nX4\nX5\n");
    ASSERT_EQ(guiSetStdBreakPoint(0x10), 0);
    contexec();
    EXPECT_EQ(GetNcPositionState().program[0], 2);
    EXPECT_EQ(GetNextBlockStopMark(), -1);
    EXPECT_EQ(MainText().find_first_of(L"\x01"), std::wstring::npos);
    contexec();
    EXPECT_EQ(GetNcPositionState().program[0], 4);
    // Another break point turns the option off: the run goes to the end.
    ASSERT_EQ(guiSetStdBreakPoint(0x02), 0);
    contexec();
    EXPECT_EQ(GetNcPositionState().program[0], 5);
}

// The run follows the block-stop switch of the standard break point, also when the settings are put
// back to their defaults (a project load) after the stop-after-next-block break point was chosen.
TEST_F(RunControlTest, BlockStopSwitchDecidesTheStopAfterNextBlock) {
    const struct {
        const char* name;
        int16_t bits;   // the break point chosen first
        bool defaults;  // then the settings go back to their defaults
        double stopsAt; // X after the first run
    } cases[] = {
        {"block stop", 0x10, false, 2},
        {"block stop, then the defaults", 0x10, true, 5},
        {"tool-change stop", 0x8, false, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Load("G01 X1\nX2\nX3\nX4\nX5\n");
        ASSERT_EQ(guiSetStdBreakPoint(c.bits), 0);
        if (c.defaults) {
            ResetSimSettingsToDefaults();
            int16_t bits = 0;
            ASSERT_EQ(guiGetStdBreakPoint(&bits), 0);
            ASSERT_EQ(bits, 0x1);
        }
        contexec();
        EXPECT_EQ(GetNcPositionState().program[0], c.stopsAt);
        ForgetNextBlockStopMark();
        ASSERT_EQ(guiSetStdBreakPoint(0x1), 0);
    }
}

TEST_F(RunControlTest, StepRequestsStopAtTheirLevelAndMarks) {
    Load("G01 X1\nX2\n");
    const int64_t end = BlockEndAfter(MainText(), L"X1");
    const struct {
        int mode, target, level;
        wchar_t mark;
        int loopTarget, loopCount;
        bool stops;
    } cases[] = {
        {1, 1, 1, L'\n', 0, 0, true},           // step over: the next block of the same level
        {1, 1, 2, L'\n', 0, 0, false},          // not inside the call
        {1, 1, 1, kCallBlockMark, 0, 0, true},  // the call block of its own level
        {1, 2, 1, kCallBlockMark, 0, 0, true},  // back in the caller
        {2, 2, 1, kCallBlockMark, 0, 0, true},  // step out: the call has returned
        {2, 2, 2, kCallBlockMark, 0, 0, false}, // still in the call
        {2, 2, 2, L'\n', 0, 0, false},          // step out ignores plain blocks
        {2, 1, 1, kLoopBlockMark, 2, 1, true},  // the loop that was open has ended
        {2, 1, 1, kLoopBlockMark, 2, 2, false}, // the loop goes round again
        {1, 1, 1, kLoopBlockMark, 0, 0, true},  // step over stops at the loop end of its level
        {0, 0, 0, kCallBlockMark, 0, 0, false}, // no request
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " target " << c.target << " level " << c.level
                                        << " mark " << static_cast<int>(c.mark));
        MacroDebugStep& step = GetMacroDebugStep();
        step = MacroDebugStep{};
        step.mode = c.mode;
        step.target = c.target;
        step.loopTargets[c.level] = c.loopTarget;
        GetNcInterpreterState().callDepth = c.level;
        GetCallStackState().levels[c.level].doCount = c.loopCount;
        TextAt(end) = c.mark;
        EXPECT_EQ(CheckStopMarks(end, 1), c.stops);
        EXPECT_EQ(TextAt(end), L'\n'); // call and loop marks are used once
        EXPECT_EQ(step.mode, c.stops ? 0 : c.mode);
        GetCallStackState().levels[c.level].doCount = 0;
    }
    GetNcInterpreterState().callDepth = 0;
    GetMacroDebugStep() = MacroDebugStep{};
}

TEST_F(RunControlTest, StepOutNeedsSomethingToLeave) {
    GetNcInterpreterState().callDepth = 0;
    GetCallStackState().levels[0].doCount = 0;
    GetMacroDebugStep() = MacroDebugStep{};
    EXPECT_EQ(SetMacroDebugStepOut(), 0);
    EXPECT_EQ(GetMacroDebugStep().mode, 0);
    GetCallStackState().levels[0].doCount = 1; // inside a loop of the main program
    EXPECT_EQ(SetMacroDebugStepOut(), 1);
    EXPECT_EQ(GetMacroDebugStep().mode, 2);
    EXPECT_EQ(GetMacroDebugStep().loopTargets[0], 1);
    GetCallStackState().levels[0].doCount = 0;
    GetMacroDebugStep() = MacroDebugStep{};
}

TEST_F(RunControlTest, ExtentsSettingPostsTheCornersWithTheirPositions) {
    Load("G00 X0 Y0 Z10.\nG01 X20. Y-5. Z-1.\n");
    GetGuiSimSettings().showMinMax = 1;
    contexec();
    GetGuiSimSettings().showMinMax = 0;
    const struct {
        long code;
        double x, y, z;
    } corners[] = {{9021, 0, -5, -1}, {9022, 20, 0, 10}};
    for (const auto& c : corners) {
        const NcMessageNode* found = nullptr;
        for (long serial = 1; serial < 100 && !found; ++serial) {
            const NcMessageNode* n = FindMessageBySerial(serial);
            if (n && n->msg.code == c.code) found = n;
        }
        ASSERT_NE(found, nullptr) << c.code;
        EXPECT_EQ(found->msg.hasPosition, 1);
        EXPECT_EQ(found->msg.positionValue, -33);
        EXPECT_EQ(found->msg.position[0], c.x);
        EXPECT_EQ(found->msg.position[1], c.y);
        EXPECT_EQ(found->msg.position[2], c.z);
    }
}

TEST_F(RunControlTest, NoExtentsSettingNoCornerMessages) {
    Load("G00 X0 Y0 Z10.\n");
    contexec();
    for (long serial = 1; serial < 100; ++serial) {
        const NcMessageNode* n = FindMessageBySerial(serial);
        EXPECT_TRUE(!n || (n->msg.code != 9021 && n->msg.code != 9022));
    }
}

TEST_F(RunControlTest, HiddenCallMadeInSingleBlockStopsTheRunOnItsReturn) {
    Load("G01 X1\nX2\nX3\nX4\n");
    HiddenCallMark& mark = GetCallStackState().hidden;
    // A hidden call made in single block at depth 0 that has come back: the run stops after a block.
    mark = HiddenCallMark{1, 1, 0, 1202};
    contexec();
    EXPECT_EQ(GetNcPositionState().program[0], 1);
    EXPECT_EQ(mark.set, 0); // taken
    // One made in a continuous run does not stop it.
    mark = HiddenCallMark{1, 0, 0, 1201};
    contexec();
    EXPECT_EQ(GetNcPositionState().program[0], 4);
    EXPECT_EQ(mark.set, 0);
}

TEST_F(RunControlTest, SingleBlockTakesTheHiddenCallMarkOfItsDepth) {
    Load("G01 X1\nX2\nX3\n");
    HiddenCallMark& mark = GetCallStackState().hidden;
    mark = HiddenCallMark{1, 1, 1, 1202}; // made at depth 1: not yet returned
    blockexec();
    EXPECT_EQ(mark.set, 1);
    mark.level = 0;
    blockexec();
    EXPECT_EQ(mark.set, 0);
    contexec(); // nothing left to stop the run
    EXPECT_EQ(GetNcPositionState().program[0], 3);
}

TEST_F(RunControlTest, ScanKeepsTheProgramExtentAcrossResets) {
    Load("G00 X0 Y0 Z10.\nG01 X20. Y-5. Z-1.\nG00 Z10.\n");
    const std::vector<double> expected = {0, -5, -1, 20, 0, 10};
    const double* e = GetMotionBuffer().extent;
    EXPECT_EQ(std::vector<double>(e, e + 6), expected);
    contexec();
    // A reset of the same program scans nothing and puts the kept extent back.
    treset_sw(0);
    EXPECT_EQ(std::vector<double>(e, e + 6), expected);
    // A changed program is scanned again.
    Load("G00 X1. Y2. Z3.\n");
    const std::vector<double> point = {1, 2, 3, 1, 2, 3};
    EXPECT_EQ(std::vector<double>(e, e + 6), point);
}

} // namespace

TEST_F(RunControlTest, FullResetMeasuresThePathAndTheRunReportsItsShare) {
    // The moves are carried out as the kernel does: their lengths are what the run measures.
    SetMotionRecordConsumer(ApplyMotionRecord);
    // Rapids of 20 mm there and back, then twenty cuts of 1 mm: 60 mm in all.
    std::string program = "G00 X0 Y0 Z0\nG00 X20\nG00 X0\n";
    for (int i = 1; i <= 20; ++i)
        program += "G01 X" + std::to_string(i) + " F100\n";
    program += "M30\n";
    Load(program);
    RunControlState& rc = GetRunControlState();
    EXPECT_NEAR(rc.progressTotal, 60.0, 1e-9);
    EXPECT_EQ(rc.progressDone, 0.0);
    contexec();
    std::vector<uintptr_t> percents;
    for (const auto& n : Drain())
        if (n.message == kMsgRunProgress) percents.push_back(n.wparam);
    ASSERT_GE(percents.size(), 3u);
    EXPECT_EQ(percents.front(), 0u);
    for (size_t i = 0; i < percents.size(); ++i) {
        EXPECT_EQ(percents[i] % 5, 0u) << i;
        if (i > 0) {
            EXPECT_GT(percents[i], percents[i - 1]) << i;
        }
    }
    EXPECT_EQ(percents.back(), 100u);
    // A second reset of the same program keeps the total and starts the count again.
    treset_sw(0);
    EXPECT_NEAR(rc.progressTotal, 60.0, 1e-9);
    EXPECT_EQ(rc.progressDone, 0.0);
}

namespace {

// The optimiser reads back the tools a run asked for: the allowance plus the length the run needed;
// tools not asked for or missing give nothing, and a reset forgets the marks.
TEST_F(RunControlTest, OptimisedLengthOfMarkedToolsUntilReset) {
    Load("G01 X1\nM30\n");
    const int channel = CurrentToolChannel();
    ASSERT_EQ(
        LoadToolFile(channel, WriteFile("opt.tol", "T1 FLAT 10 50 20\r\nT2 FLAT 8 40 20\r\n").c_str(), false),
        0);
    GetGuiOptimSettings().toolMargin = 2.5;
    tagToolList* asked = qxlGetToolAttr(ToolChannelMagazine(channel), 1); // as a tool change asks
    ASSERT_NE(asked, nullptr);
    asked->requiredLength = 30.0;
    double value = -1.0;
    EXPECT_TRUE(GetOptLengthOffset(1, &value));
    EXPECT_EQ(value, 32.5);
    for (const long number : {2L, 7L}) {
        value = -1.0;
        EXPECT_FALSE(GetOptLengthOffset(number, &value)) << number;
        EXPECT_EQ(value, -1.0) << number;
    }
    treset_sw(0);
    EXPECT_FALSE(GetOptLengthOffset(1, &value));
    EXPECT_EQ(asked->requiredLength, 0.0);
    GetGuiOptimSettings().toolMargin = 0.0;
    DestroyToolMagazines(0);
}

} // namespace
