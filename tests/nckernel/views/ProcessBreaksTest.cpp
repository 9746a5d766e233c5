// The machining-process list: the breaks that open processes (tool changes, stops, resets), the two
// break modes, and the totals that moves add to the current process.

#include "nckernel/GuiReports.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/interp/RunHandlers.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/motion/ToolLife.h"
#include "nckernel/reports/ReportColumns.h"
#include "nckernel/views/ProcessBreaks.h"
#include "nckernel/workactions/SimulationReset.h"

#include "../motion/MotionTestMachine.h"

#include <utility>
#include <vector>

namespace {

using Chain = std::vector<std::pair<int32_t, int32_t>>; // tool number, kind

Chain BreakChain() {
    Chain out;
    for (const ProcessBreak* p = GetMachiningProcessList().first; p != nullptr; p = p->next)
        out.emplace_back(p->toolNumber, p->kind);
    return out;
}

// The pointers the list keeps must agree with the chain they point into.
void ExpectListLinksConsistent() {
    const MachiningProcessList& list = GetMachiningProcessList();
    const ProcessBreak* previous = nullptr;
    const ProcessBreak* last = nullptr;
    for (const ProcessBreak* p = list.first; p != nullptr; p = p->next) {
        previous = last;
        last = p;
    }
    EXPECT_EQ(list.last, last);
    EXPECT_EQ(list.beforeLast, previous);
}

void ResetProcessBreakState() {
    FreeMachiningProcessList();
    GetMoveTotals() = MoveTotals{};
    GetReportOptions() = ReportOptions{};
    GetNcRunState().RunMode = 0;
    GetRunControlState().programEnd = 0;
}

class ProcessBreakListTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ResetProcessBreakState();
    }
    void TearDown() override {
        ResetProcessBreakState();
        NcKernelTest::TearDown();
    }
};

TEST_F(ProcessBreakListTest, BreaksAppendInOrderAndClearThePendingMark) {
    EXPECT_EQ(AppendProcessBreak(0, kBreakReset), 0);
    AddToCurrentProcess(kProcessCuttingLength, 4.0);
    EXPECT_EQ(GetMachiningProcessList().pending, 1);
    EXPECT_EQ(AppendProcessBreak(3, kBreakToolChange), 0);
    EXPECT_EQ(GetMachiningProcessList().pending, 0);
    EXPECT_EQ(AppendProcessBreak(3, kBreakOptionalStop), 0);
    EXPECT_EQ(BreakChain(), (Chain{{0, 0}, {3, 1}, {3, 4}}));
    ExpectListLinksConsistent();
    EXPECT_EQ(GetMachiningProcessList().first->totals[kProcessCuttingLength], 4.0)
        << "a move's totals stay with the process it was made in";
    EXPECT_EQ(GetMachiningProcessList().last->totals[kProcessCuttingLength], 0.0);
}

TEST_F(ProcessBreakListTest, TheSilentPreRunRecordsNoProcess) {
    ASSERT_EQ(AppendProcessBreak(0, kBreakReset), 0);
    GetNcRunState().RunMode = 1205;
    EXPECT_EQ(AppendProcessBreak(5, kBreakToolChange), -1);
    GetToolSelectionState().ToolNumber = 5;
    ExecuteToolChange(0);
    AccumulateMoveStatistics(3, GetPathClassSettings().feed, 10.0, 0, 0, 0, 0, 0);
    EXPECT_EQ(BreakChain(), (Chain{{0, 0}}));
    EXPECT_EQ(GetMachiningProcessList().first->totals[kProcessCuttingLength], 0.0);
    GetToolSelectionState() = ToolSelectionState{};
    GetMoveTotals() = MoveTotals{};
}

TEST_F(ProcessBreakListTest, SheetBreakModeMarksTheProcessItCloses) {
    GetReportOptions().sheetSplit = 1;
    struct Step {
        long tool, kind;
        int16_t programEnd;
    } steps[] = {{0, kBreakReset, 0}, {4, kBreakProgramStop, 0}, {6, kBreakProgramEnd, 1}};
    for (const Step& s : steps) {
        GetRunControlState().programEnd = s.programEnd;
        ASSERT_EQ(AppendProcessBreak(s.tool, s.kind), 0);
    }
    // The new process has no kind yet; only a program end hands its tool to the closed process.
    EXPECT_EQ(BreakChain(), (Chain{{0, kBreakProgramStop}, {6, kBreakProgramEnd}, {6, 0}}));
    ExpectListLinksConsistent();
}

TEST_F(ProcessBreakListTest, MovesAddTheirFourTotalsToTheCurrentProcess) {
    NcMachineSettings& m = GetNcMachineSettings();
    m.rapidRate[0] = m.rapidRate[1] = 1000.0;
    m.rampsOn = 0;
    m.toolChangeFeed = 0.0;
    const double feed = std::exchange(GetMotionReplayState().feed, 100.0);
    AccumulateMoveStatistics(3, GetPathClassSettings().feed, 5.0, 0, 0, 0, 0, 0);
    EXPECT_EQ(GetMachiningProcessList().pending, 0) << "no process to add to";
    ASSERT_EQ(AppendProcessBreak(0, kBreakReset), 0);
    AccumulateMoveStatistics(5, GetPathClassSettings().rapid, 30.0, 40.0, 0, 0, 0, 0);
    const double cuttingTimeBefore = GetMoveTotals().cuttingTime;
    AccumulateMoveStatistics(3, GetPathClassSettings().feed, 12.0, 0, 0, 0, 0, 0);
    const ProcessBreak& p = *GetMachiningProcessList().last;
    EXPECT_DOUBLE_EQ(p.totals[kProcessRapidLength], 50.0);
    EXPECT_DOUBLE_EQ(p.totals[kProcessRapidTime], 50.0 / 1000.0);
    EXPECT_DOUBLE_EQ(p.totals[kProcessCuttingLength], 12.0);
    EXPECT_DOUBLE_EQ(GetMoveTotals().cuttingTime - cuttingTimeBefore, 12.0 / 100.0);
    EXPECT_DOUBLE_EQ(p.totals[kProcessCuttingTime], 12.0 / 100.0);
    EXPECT_EQ(GetMachiningProcessList().pending, 1);
    GetMoveTotals() = MoveTotals{};
    GetMotionReplayState().feed = feed;
    ResetNcMachineSettings();
}

TEST_F(ProcessBreakListTest, ClearingTheReportOrTheToolLifeStartsAFreshList) {
    using Clear = void (*)();
    const std::pair<const char*, Clear> clears[] = {
        {"report cleared", [] { guiClearReport(); }},
        {"tool life reset", [] { ResetToolLifeCounters(nullptr); }},
    };
    for (const auto& [name, clear] : clears) {
        SCOPED_TRACE(name);
        ResetProcessBreakState();
        AppendProcessBreak(0, kBreakReset);
        AppendProcessBreak(2, kBreakToolChange);
        AddToCurrentProcess(kProcessRapidTime, 1.5);
        clear();
        EXPECT_EQ(BreakChain(), (Chain{{0, kBreakReset}}));
        ExpectListLinksConsistent();
        EXPECT_EQ(GetMachiningProcessList().pending, 0);
        EXPECT_EQ(GetMachiningProcessList().first->totals[kProcessRapidTime], 0.0);
    }
    GetMoveTotals() = MoveTotals{};
}

TEST_F(ProcessBreakListTest, AResetWithoutReportResetOpensAProcessAfterAToolsProcess) {
    struct Case {
        const char* name;
        Chain before;
        Chain after;
    } cases[] = {
        {"empty list", {}, {}},
        {"last process without a tool", {{0, 0}}, {{0, 0}}},
        {"last process with a tool", {{0, 0}, {7, 1}}, {{0, 0}, {7, 1}, {0, 1}}},
    };
    GetGuiSimSettings().resetReport = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetProcessBreakState();
        for (const auto& [tool, kind] : c.before)
            AppendProcessBreak(tool, kind);
        ResetSimulationState();
        EXPECT_EQ(BreakChain(), c.after);
    }
}

class ProcessBreakProgramTest : public motiontest::MotionProgramTest {
protected:
    void SetUp() override {
        MotionProgramTest::SetUp();
        ResetProcessBreakState();
        GetGuiSimSettings().resetReport = 0;
    }
    void TearDown() override {
        ResetProcessBreakState();
        GetToolSelectionState() = ToolSelectionState{};
        MotionProgramTest::TearDown();
    }
    // The program from a cleared report, run on past its program stop.
    void RunFromClearedReport(const std::string& program) {
        guiClearReport();
        GetRunControlState().m00NoStop = 1;
        Run(program);
    }
    static constexpr const char* kTwoTools = "T1 M06\nG0 X10. Y0 Z0\nG1 X20. F100\nM00\nG1 X30.\n"
                                             "T2 M06\nG1 X40.\nM30\n";
};

TEST_F(ProcessBreakProgramTest, ToolChangeModeOpensAProcessPerToolChangeAndMachineStop) {
    GetReportOptions().processAtMachineStop = 1;
    RunFromClearedReport(kTwoTools);
    EXPECT_EQ(BreakChain(),
              (Chain{{0, kBreakReset}, {1, kBreakToolChange}, {1, kBreakProgramStop}, {2, kBreakToolChange}}));
    // Each cut of 10 lies in the process between its breaks.
    std::vector<double> cut;
    for (const ProcessBreak* p = GetMachiningProcessList().first; p != nullptr; p = p->next)
        cut.push_back(p->totals[kProcessCuttingLength]);
    EXPECT_EQ(cut, (std::vector<double>{0.0, 10.0, 10.0, 10.0}));
    EXPECT_DOUBLE_EQ(GetMachiningProcessList().first->next->totals[kProcessRapidLength],
                     GetMoveTotals().rapidLength);
}

TEST_F(ProcessBreakProgramTest, ToolChangeModeIgnoresStopsUnlessAsked) {
    RunFromClearedReport(kTwoTools);
    EXPECT_EQ(BreakChain(), (Chain{{0, kBreakReset}, {1, kBreakToolChange}, {2, kBreakToolChange}}));
}

TEST_F(ProcessBreakProgramTest, SheetBreakModeClosesProcessesAtStopsAndTheProgramEnd) {
    ReportOptions& o = GetReportOptions();
    o.sheetSplit = 1;
    o.splitAtMachineStop = 1;
    RunFromClearedReport(kTwoTools);
    EXPECT_EQ(BreakChain(), (Chain{{0, kBreakProgramStop}, {2, kBreakProgramEnd}, {2, 0}}));
    ExpectListLinksConsistent();
}

TEST_F(ProcessBreakProgramTest, OptionalStopBreaksOnlyInSheetBreakModeWithItsSwitch) {
    struct Case {
        const char* name;
        int16_t sheetSplit, splitAtOptionalStop;
        Chain expected;
    } cases[] = {
        {"tool-change mode", 0, 1, {{0, 0}}},
        {"sheet mode without the switch", 1, 0, {{0, 0}}},
        {"sheet mode with the switch", 1, 1, {{0, kBreakOptionalStop}, {3, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetProcessBreakState();
        AppendProcessBreak(0, kBreakReset);
        GetReportOptions().sheetSplit = c.sheetSplit;
        GetReportOptions().splitAtOptionalStop = c.splitAtOptionalStop;
        GetToolSelectionState().ToolNumber = 3;
        OnCmd_OPTIONAL_STOP(nullptr, nullptr);
        EXPECT_EQ(BreakChain(), c.expected);
    }
}

} // namespace
