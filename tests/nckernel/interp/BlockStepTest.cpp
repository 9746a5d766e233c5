// The block step over a small machine with test handlers: word reading and its limits, optional
// skip, matching and the order of the passes.

#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/FeedRate.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/motion/CuttingChecks.h"
#include "nckernel/motion/MotionState.h"
#include "platform/Utf8.h"
#include "nckernel/reports/ReportCells.h"
#include "nckernel/reports/ReportColumns.h"

#include "../support/NcKernelTestSupport.h"
#include "TestMachine.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_order;

int Recorder(NcAddressGroup* g, NcCommandDef* d) {
    g_order.push_back(std::string(1, static_cast<char>(g->letter)) +
                      std::to_string(static_cast<int>(d->value)));
    return 0;
}

long CountCodes(long code) {
    long n = 0;
    for (long serial = 1; serial <= GetMessageTotalCount() + 64; ++serial)
        if (const NcMessageNode* m = FindMessageBySerial(serial); m && m->msg.code == code) ++n;
    return n;
}

class BlockStepTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        CloseMotionFile();
        GetNcKernelSettings().motionFilePath.clear();
        testmachine::SetUp();
        ResetInterpreterRun();
        GetNcRunState().RunMode = 1202;
        g_order.clear();
    }
    void TearDown() override {
        GetNcRunState().RunMode = 0;
        FreeCommandDefinitions();
        NcKernelTest::TearDown();
    }

    // Runs one block; the last message code posted by it (0 when none).
    static long Run(const std::wstring& block) {
        const NcMessageNode* before = GetLastPostedMessage();
        std::wstring text = block + L"\n";
        UpdateAfterBlockExec(text.data());
        const NcMessageNode* after = GetLastPostedMessage();
        return after != before && after ? after->msg.code : 0;
    }
    static const NcWordSlot* W(wchar_t c) { return testmachine::Word(c); }
};

TEST_F(BlockStepTest, WordsAndTheirLimits) {
    const struct {
        const wchar_t* block;
        long message;
        wchar_t letter;
        double value;
    } cases[] = {
        {L"X1 0", 0, L'X', 10},        {L"X-0.", 0, L'X', -1e-10},
        {L"X1234.5", 0, L'X', 1234.5}, {L"X12345.", -2015, 0, 0},
        {L"X1.2345", -2016, 0, 0},     {L"M3.", -2017, 0, 0},
        {L"X1.2.3", -2007, 0, 0},      {L"X1-2", -2007, 0, 0},
        {L"1.5", -2003, 0, 0},         {L"X1 A2", -2004, 0, 0},
        {L"X1 ?", -2004, 0, 0},        {L"F200 F300", 0, L'F', 300},
        {L"X(comment)5", 0, L'X', 5},  {L"X5 (open", -2026, L'X', 5},
        {L"X", -2007, L'X', 0},        {L"X123456789012345678901234", -2015, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.block)));
        EXPECT_EQ(Run(c.block), c.message);
        if (c.letter != 0) {
            ASSERT_NE(W(c.letter), nullptr);
            EXPECT_EQ(W(c.letter)->value, c.value);
        }
    }
    Run(L"X-0.");
    EXPECT_EQ(W(L'X')->negative, 1);
    EXPECT_EQ(W(L'X')->decimalPoint, 1);
}

// An axis letter written without its value is a block written wrong: it is refused before any
// handler runs, so the machine does not go to 0 on it. Where the machine definition allows such
// words, or a reference return takes them as the axes to return, the block runs.
TEST_F(BlockStepTest, AxisWordWithoutValueDoesNotMove) {
    // As the kernel's reference return does, the test handler takes the marked axes.
    NcCommandDef* g28 = testmachine::Define(L"RETURN_TO_REFERNCE", L"G28", [](NcAddressGroup* g, NcCommandDef* d) {
        for (int16_t& f : GetBlockStepState().writtenWithoutValue)
            f = 0;
        return Recorder(g, d);
    });
    ASSERT_NE(g28, nullptr);
    const struct {
        const wchar_t* block;
        bool allowed;
        long message;
        double x;
        size_t handlersRun;
    } cases[] = {
        {L"G01 X", false, -2007, 10, 0},  {L"G01 X+", false, -2007, 10, 0},
        {L"G01 X- Y3", false, -2007, 10, 0}, {L"Y3 Z", false, -2007, 10, 0},
        {L"G01 X", true, 0, 0, 0},         {L"G28 X", false, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.block)));
        Run(L"G01 X10 Y2");
        g_order.clear();
        GetBlockStepState().allowAxisWithoutValue = c.allowed;
        EXPECT_EQ(Run(c.block), c.message);
        GetBlockStepState().allowAxisWithoutValue = false;
        EXPECT_EQ(g_order.size(), c.handlersRun);
        if (c.handlersRun != 0) continue; // the test machine has no reference position to go to
        EXPECT_EQ(GetNcPositionState().program[0], c.x);
        if (c.message != 0) EXPECT_EQ(GetNcPositionState().program[1], 2);
    }
}

TEST_F(BlockStepTest, TwentyFirstGWordOverflowsItsChain) {
    std::wstring block;
    for (int i = 0; i < 20; ++i)
        block += L"G90";
    EXPECT_EQ(Run(block), 0);
    EXPECT_EQ(Run(block + L"G90"), -2005);
}

// C is the C axis and, after a comma or a colon, a chamfer size: a C after a trigger that follows
// the first C is kept beside it; any other repeated C replaces the one before.
TEST_F(BlockStepTest, ChamferCAfterTheCAxisWordIsKeptBesideIt) {
    const wchar_t* address[] = {L"ADDRESS", L"G2.0M2.0X4.3Y4.3Z4.3C4.3F5.3,1.0:1.0/"};
    ApplyAddressLine(2, address);
    const struct {
        const wchar_t* block;
        double first;
        bool second;
        double secondValue;
    } cases[] = {
        {L"X1 C90. ,C2.", 90, true, 2},  {L"X1 C90. :C2.", 90, true, 2},     {L"X1 C10. C20.", 20, false, 0},
        {L"X1 ,C2. C90.", 90, false, 0}, {L"X1 C90. ,C2. C3.", 90, true, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.block)));
        EXPECT_EQ(Run(c.block), 0);
        ASSERT_NE(W(L'C'), nullptr);
        EXPECT_EQ(W(L'C')->value, c.first);
        const NcWordSlot* second = W(L'C')->next;
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->setMark != 0, c.second);
        if (c.second) {
            EXPECT_EQ(second->value, c.secondValue);
        }
    }
}

TEST_F(BlockStepTest, OptionalSkipPassesOverTheRestOfTheBlock) {
    NcKernelSettings& s = GetNcKernelSettings();
    s.optionalSkipOn = 1;
    s.optionalSkipSwitch[1] = 1;
    Run(L"G01 X10 /1 Y20");
    EXPECT_NE(W(L'X'), nullptr);
    EXPECT_EQ(W(L'Y'), nullptr);
    EXPECT_EQ(GetNcPositionState().program[0], 10);
    EXPECT_EQ(GetNcPositionState().program[1], 0);
    s.optionalSkipSwitch[1] = 0;
    Run(L"G01 X10 /1 Y20");
    ASSERT_NE(W(L'Y'), nullptr);
    EXPECT_EQ(GetNcPositionState().program[1], 20);
    s.optionalSkipSwitch[3] = 1;
    Run(L"X5 /3 Y7");
    EXPECT_EQ(W(L'Y'), nullptr);
    Run(L"X5 /12 Y7"); // switch 1 for numbers beyond 9: off
    EXPECT_NE(W(L'Y'), nullptr);
}

// A machine file may bind the skip or the feed to an address character that has no word slot (a
// control character, a small letter): refused like a letter above "Z", never read outside the table.
TEST_F(BlockStepTest, SkipAndFeedOnAnAddressWithoutSlotAreRefused) {
    GetNcKernelSettings().optionalSkipOn = 1;
    GetNcKernelSettings().optionalSkipSwitch[1] = 1;
    for (const wchar_t letter : {wchar_t(0x1F), wchar_t(0x05), L'a', wchar_t(0x3000)}) {
        SCOPED_TRACE(static_cast<int>(letter));
        NcAddressGroup group;
        group.letter = letter;
        ClearMessageList(0);
        EXPECT_EQ(OnCmd_OPTIONAL_SKIP(&group, nullptr), 100); // switch 1
        EXPECT_EQ(CountCodes(-2004), 1);
        EXPECT_EQ(OnCmd_FEEDRATE(&group, nullptr), -1);
        EXPECT_EQ(CountCodes(-2004), 2);
    }
    GetNcKernelSettings().optionalSkipSwitch[1] = 0;
    GetNcKernelSettings().optionalSkipOn = 0;
}

TEST_F(BlockStepTest, ModalMotionRepeatsForAxisWords) {
    Run(L"G01 X10");
    Run(L"X20 Y5");
    EXPECT_EQ(GetNcPositionState().program[0], 20);
    EXPECT_EQ(GetNcPositionState().program[1], 5);
    Run(L"G91 X1");
    EXPECT_EQ(GetNcPositionState().program[0], 21);
}

TEST_F(BlockStepTest, EarlyPassAndAddressOrder) {
    // G90/G91 run first (early pass); the other handlers run in address-table order, G last.
    NcCommandDef* x = testmachine::Define(L"X_AXIS", L"X", Recorder);
    NcCommandDef* m = testmachine::Define(L"MCODE_TIME", L"M08", Recorder);
    ASSERT_NE(x, nullptr);
    ASSERT_NE(m, nullptr);
    Run(L"X4 M08 G91");
    ASSERT_EQ(g_order.size(), 2u);
    EXPECT_EQ(g_order[0], "X-999999"); // the any-value definition
    EXPECT_EQ(g_order[1], "M8");
    EXPECT_TRUE(testmachine::g_incremental);
}

TEST_F(BlockStepTest, ScanOnlyRunsNothingButTellsWhetherItWould) {
    std::wstring text = L"G01 X10\n";
    BlockStepState& st = GetBlockStepState();
    st.blockFlags = 0;
    BlockStep(kBlockScanOnly, text.data());
    EXPECT_EQ(st.blockFlags & 0x10, 0x10u);
    EXPECT_EQ(GetNcPositionState().program[0], 0);
}

TEST_F(BlockStepTest, OptionalStopFollowsItsSwitch) {
    testmachine::Define(L"OPTIONAL_STOP", L"M01", OnCmd_OPTIONAL_STOP);
    RunControlState& rc = GetRunControlState();
    rc.programEnd = 0;
    rc.optionalStopSwitch = 0;
    Run(L"M01");
    EXPECT_EQ(rc.programEnd, 0);
    EXPECT_EQ(rc.optionalStops, 1);
    rc.optionalStopSwitch = 1;
    Run(L"M01");
    EXPECT_EQ(rc.programEnd, 1);
    EXPECT_EQ(rc.optionalStops, 2);
    rc.programEnd = 0;
    rc.m00NoStop = 1;
    Run(L"M00");
    EXPECT_EQ(rc.programEnd, 0);
    EXPECT_EQ(rc.programStops, 1);
    rc.m00NoStop = 0;
}

// A stop with "spcloff" stops the spindle and the coolant for the moves too: the next cut without
// M03 and M08 raises the spindle and coolant alarms. Without the option both stay on.
TEST_F(BlockStepTest, StopWithSpindleCoolantOffStopsThemForTheMoves) {
    const struct {
        const wchar_t* keyword;
        const wchar_t* word;
        NcCommandHandler handler;
    } stops[] = {
        {L"MACHINE_STOP", L"M00", OnCmd_MACHINE_STOP},
        {L"OPTIONAL_STOP", L"M01", OnCmd_OPTIONAL_STOP},
        {L"PROGRAM_END", L"M02", OnCmd_PROGRAM_END},
        {L"REWIND_STOP", L"M30", OnCmd_REWIND_STOP},
    };
    RunControlState& rc = GetRunControlState();
    rc.optionalStopSwitch = 1;
    for (const auto& stop : stops) {
        for (const bool off : {true, false}) {
            SCOPED_TRACE(testing::Message() << platform::Utf8FromWide(stop.word) << (off ? " spcloff" : ""));
            FreeCommandDefinitions();
            testmachine::SetUp();
            ASSERT_NE(testmachine::Define(stop.keyword, stop.word, stop.handler, off ? L"spcloff" : nullptr),
                      nullptr);
            MoveState& m = GetMoveState();
            m.SpindleState = rc.spindleState = 1;
            m.CoolantState = rc.coolantState = 1;
            GetCuttingCheckState() = CuttingCheckState{};
            GetFeedRateState().currentFeed = 100.0;
            const long coolantAlarms = CountCodes(-6000), spindleAlarms = CountCodes(-6001);
            Run(stop.word);
            EXPECT_EQ(m.SpindleState, off ? 0 : 1);
            EXPECT_EQ(m.CoolantState, off ? 0 : 1);
            EXPECT_EQ(rc.coolantState, off ? 0 : 1);
            CheckCuttingConditions(3, -1);
            EXPECT_EQ(CountCodes(-6000) - coolantAlarms, off ? 1 : 0);
            EXPECT_EQ(CountCodes(-6001) - spindleAlarms, off ? 1 : 0);
        }
    }
    rc = RunControlState{};
    GetMoveState() = MoveState{};
    GetCuttingCheckState() = CuttingCheckState{};
}

TEST_F(BlockStepTest, RewindStopOptions) {
    NcCommandDef* m30 = testmachine::Define(L"REWIND_STOP", L"M30", OnCmd_REWIND_STOP, L"autodemo");
    std::wcscpy(m30->options[1], L"rewind");
    SetAutoDemoFlag(0);
    SetRewindFlag(0);
    Run(L"M30");
    EXPECT_EQ(GetAutoDemoFlag(), 1);
    EXPECT_EQ(GetRewindFlag(), 0);
    EXPECT_EQ(GetRunControlState().rewindEnd, 1);
    SetAutoDemoFlag(0);
}

// The demonstration and rewind requests of the end belong to the user's runs: a report run, the
// reset scan and the kernel's own text never set them.
TEST_F(BlockStepTest, RewindStopRequestsOnlyInTheUsersRuns) {
    NcCommandDef* m30 = testmachine::Define(L"REWIND_STOP", L"M30", OnCmd_REWIND_STOP);
    const struct {
        const wchar_t* option;
        int32_t runMode;
        int16_t reportRun;
        int16_t demo, rewind;
    } cases[] = {
        {L"autodemo", 1201, 0, 1, 0}, {L"autodemo", 1202, 0, 1, 0}, {L"autodemo", 1201, 1, 0, 0},
        {L"autodemo", 1205, 0, 0, 0}, {L"rewind", 1201, 0, 0, 1},   {L"rewind", 1202, 0, 0, 1},
        {L"rewind", 1201, 1, 0, 0},   {L"rewind", 1205, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << platform::Utf8FromWide(c.option) << " in " << c.runMode
                                        << (c.reportRun ? " (report run)" : ""));
        std::wcscpy(m30->options[0], c.option);
        SetAutoDemoFlag(0);
        SetRewindFlag(0);
        GetNcRunState().RunMode = c.runMode;
        GetNcRunState().reportRun = c.reportRun;
        Run(L"M30");
        GetNcRunState().reportRun = 0;
        EXPECT_EQ(GetAutoDemoFlag(), c.demo);
        EXPECT_EQ(GetRewindFlag(), c.rewind);
    }
    SetAutoDemoFlag(0);
    SetRewindFlag(0);
}

// The rewind stop leaves the machine in turn-mill mode with the spindle turning, unless the stop's
// non_change_work option or the start-up switch of parameter field 41 keeps them as they were.
TEST_F(BlockStepTest, RewindStopSwitchesTurnMillOn) {
    const struct {
        const wchar_t* option;
        bool keepSwitch;
        bool turnMill;
    } cases[] = {{nullptr, false, true}, {L"non_change_work", false, false}, {nullptr, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.option ? "non_change_work" : "") << (c.keepSwitch ? " field 41" : ""));
        FreeCommandDefinitions();
        testmachine::SetUp();
        testmachine::Define(L"REWIND_STOP", L"M30", OnCmd_REWIND_STOP, c.option);
        GetParamFields().flags[kFieldSorbane] = c.keepSwitch ? 1 : 0;
        GetNcInterpreterState().turnMill = false;
        GetRunControlState().spindleState = 0;
        Run(L"M30");
        GetParamFields().flags[kFieldSorbane] = 0;
        EXPECT_EQ(GetNcInterpreterState().turnMill, c.turnMill);
        EXPECT_EQ(GetRunControlState().spindleState, c.turnMill ? 1 : 0);
    }
}

// A recorded stop counts a sheet break and arms the tool-definition comment for the next block; the
// reset scan only forgets the comment text. The report run also learns that a machine stop ran.
TEST_F(BlockStepTest, RecordedMachineStopArmsTheToolCommentOutsideTheResetScan) {
    const struct {
        const char* name;
        int32_t runMode;
        int16_t reportRun;
        bool armed, textKept, stopSeen;
    } cases[] = {
        {"single block", 1202, 0, true, true, false},
        {"report run", 1201, 1, true, true, true},
        {"reset scan", 1205, 0, false, false, false},
    };
    ReportOptions& o = GetReportOptions();
    o.sheetSplit = 1;
    o.splitAtMachineStop = 1;
    RunControlState& rc = GetRunControlState();
    rc.m00NoStop = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GetReportState() = ReportState{};
        GetNcRunState().RunMode = c.runMode;
        GetNcRunState().reportRun = c.reportRun;
        DisarmToolDefinitionComment();
        std::wcscpy(GetToolDefinitionComment().text, L"OLD");
        rc.currentBlockNumber = 20;
        EXPECT_EQ(OnCmd_MACHINE_STOP(nullptr, nullptr), 0);
        EXPECT_EQ(GetReportState().stopCount, 1);
        EXPECT_EQ(GetReportState().stopSeen, c.stopSeen);
        EXPECT_EQ(std::wstring(GetToolDefinitionComment().text) == L"OLD", c.textKept);
        rc.currentBlockNumber = 21;
        EXPECT_EQ(ToolCommentArmedForThisBlock(), c.armed);
    }
    // Not recorded: nothing counted, nothing armed.
    o.splitAtMachineStop = 0;
    GetReportState() = ReportState{};
    GetNcRunState().RunMode = 1202;
    DisarmToolDefinitionComment();
    rc.currentBlockNumber = 20;
    OnCmd_MACHINE_STOP(nullptr, nullptr);
    EXPECT_EQ(GetReportState().stopCount, 0);
    rc.currentBlockNumber = 21;
    EXPECT_FALSE(ToolCommentArmedForThisBlock());
    GetNcRunState().reportRun = 0;
    o = ReportOptions{};
    rc.m00NoStop = 0;
}

TEST_F(BlockStepTest, RewindStopClearsTheWorkOffsetsOutsideTheResetScan) {
    NcCommandDef* m30 = testmachine::Define(L"REWIND_STOP", L"M30", OnCmd_REWIND_STOP, L"g5x_clear");
    ASSERT_NE(m30, nullptr);
    const struct {
        const char* name;
        int32_t runMode;
        double expected;
    } cases[] = {{"single block", 1202, 0.0}, {"reset scan", 1205, 5.0}};
    WorkCoordEntry* table = WorkCoordinateTable();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i : {1, kWorkCoordCount - 1}) {
            table[i].offset[0] = 5.0;
            table[i].offset[8] = 5.0;
            table[i].axisOffset[0] = 7.0;
        }
        GetNcRunState().RunMode = c.runMode;
        Run(L"M30");
        for (int i : {1, kWorkCoordCount - 1}) {
            EXPECT_EQ(table[i].offset[0], c.expected) << i;
            EXPECT_EQ(table[i].offset[8], c.expected) << i;
            EXPECT_EQ(table[i].axisOffset[0], 7.0) << i; // the rest of the entry stays
        }
    }
    ResetWorkCoordinateTable();
}

TEST_F(BlockStepTest, RewindStopStartsTheOptimisationVerify) {
    const struct {
        const char* name;
        int16_t optT, noAutoVerify;
        int32_t verifyStatus, runMode;
        int16_t expected;
    } cases[] = {
        {"nothing asked", 0, 0, 0, 1202, 0},
        {"automatic verify", 1, 0, 0, 1202, 1},
        {"automatic verify switched off", 1, 1, 0, 1202, 0},
        {"verify due", 0, 0, 2, 1202, 1},
        {"verify due, switched off", 1, 1, 2, 1202, 1},
        {"reset scan", 1, 0, 2, 1205, 0},
    };
    GuiOptimSettings& opt = GetGuiOptimSettings();
    const GuiOptimSettings kept = opt;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        opt.t = c.optT;
        opt.noAutoVerify = c.noAutoVerify;
        SetOptVerifyStatus(c.verifyStatus);
        SetOptStartFlag(0);
        GetNcRunState().RunMode = c.runMode;
        Run(L"M30");
        EXPECT_EQ(GetOptStartFlag(), c.expected);
    }
    opt = kept;
    SetOptVerifyStatus(0);
    SetOptStartFlag(0);
}

TEST_F(BlockStepTest, SafeArcTangent) {
    EXPECT_DOUBLE_EQ(SafeAtan2(0, 0), 1.57079632679489661923);
    EXPECT_DOUBLE_EQ(SafeAtan2(-1, 1e-8), -1.57079632679489661923);
    EXPECT_DOUBLE_EQ(SafeAtan2(1, 1), std::atan2(1.0, 1.0));
}

TEST_F(BlockStepTest, UnacceptedCodes) {
    const double lows[] = {0, 90};
    const double highs[] = {3, 91};
    SetAcceptedCodes(L'G', lows, highs, 2);
    EXPECT_EQ(Run(L"G01 X1"), 0);
    EXPECT_EQ(Run(L"G05 X1"), -2032);
    ClearAcceptedCodes();
}

TEST_F(BlockStepTest, ResetScanPostsNothing) {
    GetNcRunState().RunMode = 1205;
    EXPECT_EQ(Run(L"X1.2.3"), 0);
    EXPECT_EQ(Run(L"A1"), 0);
}

TEST_F(BlockStepTest, SnapshotKeepsItsOwnChains) {
    Run(L"G90 G01 X1");
    NcWordTable copy;
    CopyBlockState(copy, GetNcWordTable());
    const NcWordSlot& g = copy.slots[NcWordSlotIndex(L'G')];
    ASSERT_NE(g.next, nullptr);
    EXPECT_GE(g.next, &copy.slots[0]);
    EXPECT_LT(g.next, &copy.slots[kNcWordSlotCount]);
    EXPECT_EQ(g.value, 90);
    EXPECT_EQ(g.next->value, 1);
    const NcWordSlot& snap = GetNcWordSnapshot().slots[NcWordSlotIndex(L'X')];
    EXPECT_EQ(snap.setMark, 1);
    EXPECT_EQ(snap.value, 1);
}

TEST_F(BlockStepTest, LatheAxisCallbacksRunTheMatchedAxisWordsOnly) {
    ASSERT_NE(testmachine::Define(L"X_AXIS", L"X", Recorder), nullptr);
    ASSERT_NE(testmachine::Define(L"Y_AXIS", L"Y", Recorder), nullptr);
    ASSERT_NE(testmachine::Define(L"Z_AXIS", L"Z", Recorder), nullptr);
    Run(L"X4 Y2 Z1");
    g_order.clear();
    GetBlockStepState().blockFlags = 0;
    RunLatheAxisWordCallbacks();
    // X and Z are lathe axis letters, Y is not; each definition runs once.
    ASSERT_EQ(g_order.size(), 2u);
    EXPECT_NE(std::find(g_order.begin(), g_order.end(), "X-999999"), g_order.end());
    EXPECT_NE(std::find(g_order.begin(), g_order.end(), "Z-999999"), g_order.end());
    EXPECT_EQ(GetBlockStepState().blockFlags & 0x10, 0x10u);

    // A block without those words runs none of them.
    Run(L"Y3");
    g_order.clear();
    RunLatheAxisWordCallbacks();
    EXPECT_TRUE(g_order.empty());
}

std::vector<std::wstring> g_toolItems;
void RecordToolItems() {
    const ToolDefinitionComment& c = GetToolDefinitionComment();
    g_toolItems.clear();
    for (long i = 0; i < c.itemCount; ++i)
        g_toolItems.emplace_back(c.items[i]);
}

TEST_F(BlockStepTest, ArmedToolCommentIsReadInTheNextBlockOnly) {
    SetAtcdefToolReader(RecordToolItems);
    g_toolItems.clear();
    RunControlState& rc = GetRunControlState();
    GetReportOptions().sheetSplit = 1; // the tool report records the stops that arm the comment
    ArmToolDefinitionComment(7);

    rc.currentBlockNumber = 7; // the stop's own block: not yet
    Run(L"X1 (ATCDEF T$3 DIA = 6.)");
    EXPECT_TRUE(g_toolItems.empty());

    rc.currentBlockNumber = 8;
    Run(L"X2 (ATCDEF T$3 DIA = 6.)");
    const std::vector<std::wstring> expected = {L"ATCDEF", L"T$3", L"DIA", L"=", L"6."};
    EXPECT_EQ(g_toolItems, expected);
    EXPECT_EQ(std::wstring(GetToolDefinitionComment().text), L"ATCDEF T$3 DIA = 6.");
    EXPECT_EQ(W(L'X')->value, 2); // the block itself still runs

    // Another comment is kept as text but is no tool definition.
    g_toolItems.clear();
    Run(L"X3 (ROUGHING)");
    EXPECT_TRUE(g_toolItems.empty());
    EXPECT_EQ(std::wstring(GetToolDefinitionComment().text), L"ROUGHING");

    DisarmToolDefinitionComment();
    Run(L"X4 (ATCDEF T$4)");
    EXPECT_TRUE(g_toolItems.empty());

    // Armed, but the tool report no longer records stops: no tool definition.
    ArmToolDefinitionComment(8);
    rc.currentBlockNumber = 9;
    GetReportOptions().sheetSplit = 0;
    Run(L"X5 (ATCDEF T$5)");
    EXPECT_TRUE(g_toolItems.empty());
    DisarmToolDefinitionComment();
    SetAtcdefToolReader(nullptr);
}

TEST_F(BlockStepTest, ToolCommentKeepsSixtyThreeCharactersAndNeedsTwoPositions) {
    const std::wstring body = L"ATCDEF " + std::wstring(80, L'K');
    const std::wstring comment = L"(" + body + L")";
    ReadAtcdefComment(comment.c_str(), comment.c_str() + comment.size() - 1);
    EXPECT_EQ(std::wstring(GetToolDefinitionComment().text), body.substr(0, 63));
    // A last position that does not lie after the first changes nothing.
    const std::wstring other = L"(OTHER)";
    ReadAtcdefComment(other.c_str() + 3, other.c_str() + 3);
    EXPECT_EQ(std::wstring(GetToolDefinitionComment().text), body.substr(0, 63));
}

} // namespace
