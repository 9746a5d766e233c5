#include "BatchTestSupport.h"

#include "simstudio/batch/CutCommand.h"

#include <algorithm>

namespace {

class BatchCommands : public BatchTest {
protected:
    void SetUp() override {
        BatchTest::SetUp();
        for (const char* f : {"a.nc", "s.stl"})
            Write(f, "x\n");
    }
    // Parses the lines and steps through them without the cycle; the results of the steps.
    std::vector<int> Steps(const std::string& text) {
        EXPECT_EQ(Load(text), 1) << text;
        std::vector<int> results;
        for (int guard = 0; guard < 1000; ++guard) {
            const int r = Batch().Step();
            results.push_back(r);
            if (r == kResultEnd || r == kResultExit || r == kResultAfterExit) break;
        }
        return results;
    }
    // The recorded kernel and frame calls, without posts and log lines.
    std::vector<std::string> Calls() const {
        std::vector<std::string> out;
        for (const auto& c : host.calls)
            if (c.rfind("post", 0) != 0 && c.rfind("guiSetMessage", 0) != 0) out.push_back(c);
        return out;
    }
    // Log lines that are not echoed command lines.
    std::vector<std::wstring> Remarks() const {
        std::vector<std::wstring> out;
        for (const auto& l : host.log)
            if (l.rfind(L"$", 0) == 0 || l.rfind(L"#", 0) == 0) out.push_back(l);
        return out;
    }
};

struct ExecCase {
    const char* line;
    std::vector<std::string> calls;
    int result;
};

TEST_F(BatchCommands, KernelAndFrameCallsOfEachCommand) {
    const std::string stl = RecordingHost::Text(Path("s.stl"));
    const ExecCase cases[] = {
        {"A_AXIS_CENTER 10 20", {"guiBatchAxisCenter(33,(0 10 20))"}, kResultReset},
        {"B_AXIS_CENTER 1 2", {"guiBatchAxisCenter(34,(1 0 2))"}, kResultReset},
        {"CX 1 2", {"guiBatchAxisCenter(35,(1 2 0))"}, kResultReset},
        {"RETURNPOINT1 1 2 3", {"guiBatchSetReturnPoint((1 2 3),1)"}, kResultReset},
        {"RP3 1 2 3", {"guiBatchSetReturnPoint((1 2 3),3)"}, kResultReset},
        {"FROMPOINT 1 2 3 4 5", {"guiBatchSetFromPoint((1 2 3),(0 0 0))"}, kResultReset},
        {"FP 1 2 3 4 5 6", {"guiBatchSetFromPoint((1 2 3),(4 5 6))"}, kResultReset},
        {"LBAR 10 20 1 2", {"guiBatchSetLoadBarMaterial(0,10,20,0,(0 0 0),0,(0 0 0))"}, kResultReset},
        {"LBAR 10 20 1 2 3", {"guiBatchSetLoadBarMaterial(0,10,20,1,(1 2 3),0,(0 0 0))"}, kResultReset},
        {"LBOXX 8 1 2 3 4 5 6 7 8 9",
         {"guiBatchSetLoadBoxMaterial(7,1,2,3,1,(4 5 6),1,(7 8 9))"},
         kResultReset},
        {"LOADBOX_JIG 2 10 20 30 1 2 3 0 0 90",
         {"guiBatchSetLoadBoxJig(1,10,20,30,1,(1 2 3),1,(0 0 90))"},
         kResultReset},
        {"LOADBOX_JIG 2 10 20 30 1 2 3 0 0",
         {"guiBatchSetLoadBoxJig(1,10,20,30,1,(1 2 3),0,(0 0 0))"},
         kResultReset},
        {"LOADBAR_JIG 1 10 50 0 0", {"guiBatchSetLoadBarJig(0,10,50,0,(0 0 0),0,(0 0 0))"}, kResultReset},
        {"LSTLJIG 1 s.stl",
         {"guiBatchSetLoadFileJig(0,11904," + stl + ",0,(0 0 0),0,(0 0 0))"},
         kResultReset},
        {"LSX 3 s.stl 1 2 3",
         {"guiBatchSetLoadWorkEx(2,11904," + stl + ",1,(1 2 3),0,(0 0 0))"},
         kResultReset},
        {"LR s.stl", {"guiBatchSetLoadWorkEx(0,12160," + stl + ",0,(0 0 0),0,(0 0 0))"}, kResultReset},
        {"UNLOAD_WORKJIG_ALL", {"guiBatchUnLoadWrkJigAll(-1)"}, kResultReset},
        {"UNLOAD_WORKJIG_ALL 1", {"guiBatchUnLoadWrkJigAll(0)"}, kResultReset},
        {"SETTOOL T5 C3", {"guiBatchSetToolColor(1,3)"}, kResultDone},
        {"SETTOOL T0", {"guiBatchSetToolColor(0,-1)"}, kResultDone},
        {"HOLECHECK on", {"guiSetHoleCheck(1)"}, kResultDone},
        {"UCW off", {"guiSetCutterCheck(0)"}, kResultDone},
        {"OPSKIP", {"SetOptionalSkipSwitch(1)", "guiSetOpSkip(0,1)"}, kResultDone},
        {"OPSTOP off", {"SetOptionalStopSwitch(0)", "guiSetOpStop(0)"}, kResultDone},
        // The stock takes the fineness and the precision only when it is built again: a CUT right
        // after them would load back the stock it saved before its program's reset.
        {"FSLIDER 3", {"guiBatchSetFinenessSlider(8)"}, kResultReset},
        {"FSLIDER 30", {"guiBatchSetFinenessSlider(10)"}, kResultReset},
        {"PREC 0.05", {"guiBatchSetPrecision(0.05)"}, kResultReset},
        {"OVERRIDE 80", {"guiSetOptmtsOverrideS(80)", "guiSetOptmtsOverrideM(0.8)"}, kResultDone},
        {"OUTFILE TAPEOUT.NC", {"guiSetOptmsTapeout(1)"}, kResultDone},
        {"OUTFORM withdot", {"guiSetOptmsPeriodout(1)"}, kResultDone},
        {"OPF specify_f", {"guiSetOptfsFs(1)"}, kResultDone},
        {"BD 2.5", {"guiSetOptfsDist(2.5)"}, kResultDone},
        {"CORNER on 120 500 2 3",
         {"guiSetOptcsOptimC(1)", "guiSetOptcsAngle(120)", "guiSetOptcsCorner(500)", "guiSetOptcsBefore(2)",
          "guiSetOptcsAfter(3)", "guiSetOptcsRate(0)"},
         kResultDone},
        {"CORNER off", {"guiSetOptcsOptimC(0)"}, kResultDone},
        {"AIRCUT on 5000",
         {"guiSetOptasAircut(1)", "guiSetOptasSpeed(5000)", "guiSetOptasDist(0)", "guiSetOptasNearSpeed(0)"},
         kResultDone},
        {"APR off",
         {"guiSetOptapsApproach(0)", "guiSetOptapsDist(0)", "guiSetOptapsRate1(0,0)",
          "guiSetOptapsRate2(0,0)"},
         kResultDone},
        {"SHOWTOOLPATH", {"SetToolPathDisplay(0,1)"}, kResultDone},
        {"SHOWTOOLPATH on off", {"SetToolPathDisplay(1,0)"}, kResultDone},
        {"SHOWTOOLPATH off maybe", {"SetToolPathDisplay(0,1)"}, kResultDone},
        {"SHOWWIRE on", {"send(32883,0,0)"}, kResultDone},
        {"SHOWSOLID off", {"send(32883,0,0)"}, kResultDone},
        {"SHOWSOLID", {"send(32882,0,0)"}, kResultDone},
        {"SHOWHOLDER on", {"SetSimSettingGroup5(4,4)", "RedrawViews()"}, kResultDone},
        {"PROMPT", {"guiBatchPrompt(1)", "SetBatchPromptMode(1)"}, kResultReset},
        {"PRINTVOLUME", {"guiOutputWorkProperty(3)"}, kResultDone},
        {"PRINTGRAVITY", {"guiOutputWorkProperty(4)"}, kResultDone},
        {"REPORT clear", {"guiClearReport()", "guiTermReport(1)"}, kResultDone},
        {"HOLDERSIZE 40 2", {"guiBatchSetHolderSize(40,2)"}, kResultDone},
        {"SETWORK_VM", {"guiBatchSetWorkVM(0,)"}, kResultDone},
        {"SETWORK_VM 1 2 3 s.stl", {"guiBatchSetWorkVM(1," + stl + ")"}, kResultDone},
        {"SETSTLWORK_VM s.stl", {"guiBatchSetWorkVM(1," + stl + ")"}, kResultDone},
        {"LOAD_VM off", {"UnloadMachineModel()", "RedrawViews()"}, kResultDone},
        {"VARNELDE_BCOM a b c", {"guiBatchSetVarnelDEBCom(a,b,c)"}, kResultDone},
    };
    for (const ExecCase& c : cases) {
        host.calls.clear();
        const std::vector<int> results = Steps(std::string(c.line) + "\n");
        ASSERT_EQ(results.size(), 2u) << c.line;
        EXPECT_EQ(results[0], c.result) << c.line;
        EXPECT_EQ(Calls(), c.calls) << c.line;
    }
}

TEST_F(BatchCommands, AStepMarksThePreviousCommandByItsResult) {
    ASSERT_EQ(Load("LBOX 1 2 3\nxyz\nPRINT x\n"), 1);
    EXPECT_EQ(Batch().Step(), kResultReset);
    EXPECT_EQ(Cmd(0).DisplayState(), kStateRunning); // done only when the next step begins
    EXPECT_EQ(Batch().Step(), kResultRejected);
    EXPECT_EQ(Cmd(0).DisplayState(), kStateDone);
    EXPECT_EQ(Batch().Step(), kResultDone);
    EXPECT_EQ(Cmd(1).DisplayState(), kStateSkipped);
    EXPECT_EQ(Batch().Step(), kResultEnd);
    EXPECT_EQ(Cmd(2).DisplayState(), kStateDone);
    EXPECT_EQ(Batch().LastResult(), kResultEnd);
}

TEST_F(BatchCommands, UpDownSendsItsValuesToBothRangeSets) {
    Steps("UPDOWN on 1 2 3 4 5 6\n");
    const auto calls = Calls();
    for (const char* expected : {"guiSetOptzsDF(5,4,0)", "guiSetOptzsDF(3,6,0)", "guiSetOptzsD(11,4,0)",
                                 "guiSetOptzsD(9,6,0)", "guiSetOptzsDF(0,1,0)", "guiSetOptzsD(6,1,0)"})
        EXPECT_NE(std::find(calls.begin(), calls.end(), expected), calls.end()) << expected;
    EXPECT_EQ(calls.size(), 13u);
}

TEST_F(BatchCommands, OptimizeLogsItsItemsInOrder) {
    host.status["guiBatchSetOptimizeFMT"] = 1;
    Steps("ECHO off\nOPTIMIZE f&z&tool\nOPTIMIZE tool fm 12\nOPTIMIZE tool fm 3000\nOPTIMIZE off\n");
    EXPECT_EQ(Remarks(), (std::vector<std::wstring>{L"$  ECHO off", L"$  Optimization(Feed, Z, Tool) on",
                                                    L"$  Optimization(Format) on",
                                                    L"$  Optimization(Tool) on", L"$  Optimization off"}));
    EXPECT_TRUE(host.Called("guiBatchSetOptimizeFMT(12)"));
    EXPECT_FALSE(host.Called("guiBatchSetOptimizeFMT(3000)"));
}

TEST_F(BatchCommands, CollisionCheckStaysOnWhileForced) {
    host.group1 = 0x80;
    Steps("COLLISIONCHECK OFF\n");
    EXPECT_EQ(host.group1, 0xC2u);
    EXPECT_EQ(Remarks(), std::vector<std::wstring>{L"$  COLLISIONCHECK off"});
    host.group1 = 0x42;
    Steps("CC off\nCCJIG\n");
    EXPECT_EQ(host.group1, 0x2000002u);
}

TEST_F(BatchCommands, LogLinesOfPrintCommands) {
    Steps("PRINT Done\nPRINT\nPRINTPOSITION\nPRINTTIME\nHOLDERSIZE 40\nPRINTPRECISION\nSAFEMON every 3\n"
          "SAFEMON off\n");
    EXPECT_EQ(Remarks(),
              (std::vector<std::wstring>{L"$  Done", L"$  X1.500, Y-2.000, Z30.000", L"$  2026/12/17 10:00",
                                         L"$  Holder size:40.000", L"$  PRECISION 0.000",
                                         L"$  Connected to SafeMon", L"$  Disconnected from SafeMon"}));
}

TEST_F(BatchCommands, EchoOffStopsTheCommandLinesButNotItsOwn) {
    Steps("ECHO off\nPRINT x\nECHO on\nPRINT y\n");
    EXPECT_EQ(host.log, (std::vector<std::wstring>{L"1.  ECHO off", L"$  ECHO off", L"$  x", L"$  ECHO on",
                                                   L"4.  PRINT y", L"$  y"}));
}

TEST_F(BatchCommands, LongLogLinesAreCut) {
    Steps("PRINT " + std::string(300, 'w') + "\n");
    for (const auto& l : host.log)
        EXPECT_LE(l.size(), 255u);
}

TEST_F(BatchCommands, CommandsWithoutKernelSupportAreNotCarriedOut) {
    const std::vector<int> results =
        Steps("LIGS s.stl\nPRINTZ 1 2\nSAVEHOPT h.txt\nCUTSECTION 0 0 100 0\nxyz\n");
    EXPECT_EQ(results, (std::vector<int>{5, 5, 5, 5, 2, 3}));
    EXPECT_EQ(Remarks(),
              (std::vector<std::wstring>{L"$  not carried out(LOADIGES)", L"$  not carried out(PRINTZ)",
                                         L"$  not carried out(SAVEHOPT)", L"$  not carried out(CUTSECTION)",
                                         L"$  not carried out"}));
    EXPECT_EQ(Cmd(0).DisplayState(), kStateRemark); // 9 while it ran, 5 after the next step
    EXPECT_EQ(Cmd(4).DisplayState(), kStateSkipped);
    EXPECT_EQ(Calls(), std::vector<std::string>{});
}

TEST_F(BatchCommands, ThicknessCheckFailsWithoutAStockAndStartsWithOne) {
    host.enthick = -1;
    EXPECT_EQ(Steps("ENTHICK\nENTHICK 0.5\n"), (std::vector<int>{5, 9, 3}));
    EXPECT_EQ(Remarks(), std::vector<std::wstring>{L"$  not carried out(ENTHICK)"});
    Cmd(1).StartJob(0, 0);
    EXPECT_TRUE(host.Called("StartThickCheck(0.5,/data/_qx$thickenstock70__)"));
    EXPECT_EQ(Batch().State().BatchJobFlags, 0x10u);
}

TEST_F(BatchCommands, ModelComparisonChecksTolerancesAgainstTheMinimum) {
    host.minTolerance = 0.1;
    EXPECT_EQ(Steps("MODELCOMP s.stl 0.05\nMODELCOMP s.stl 0.2\nMODELCOMP s.stl 0 0\n"),
              (std::vector<int>{5, 10, 5, 3})); // given tolerances of 0 are not set
    host.bands[0] = host.bands[3] = 0;
    EXPECT_EQ(Steps("MODELCOMP s.stl\n"), (std::vector<int>{5, 3}));
    host.bands[0] = 0.3, host.bands[1] = 0.2; // settings with levels out of order
    EXPECT_EQ(Steps("MODELCOMP s.stl\n"), (std::vector<int>{5, 3}));

    host.bands[0] = 0.1, host.bands[1] = 0;
    host.areaOn = 1;
    host.calls.clear();
    Steps("MODELCOMPEX 8 s.stl 0.2 0.3 10 20 30\n");
    Cmd(0).StartJob(0, 0);
    const std::string stl = RecordingHost::Text(Path("s.stl"));
    EXPECT_EQ(host.Only({"guiSetTarget", "guiSetDesign", "guiSetTol", "guiSetArea", "StartModelComp"}),
              (std::vector<std::string>{
                  "guiSetTargetIDModelComp(7)", "guiSetDesignModelComp(" + stl + ",1,2,10)",
                  "guiSetAreaModelComp(0,10)", "guiSetTolModelComp(0.2,0,0.3,0)", "StartModelComp()"}));
}

TEST_F(BatchCommands, CallsTheKernelCannotDoAreNotCarriedOut) {
    for (const char* call : {"guiBatchAxisCenter", "guiBatchSetHolderSize"})
        host.status[call] = -1;
    host.status["guiBatchHoleCheckReport"] = -9999; // no hole check has run
    EXPECT_EQ(Steps("A_AXIS_CENTER 10 20\nHOLECHECK report h.csv\nHOLDERSIZE 40 2\n"),
              (std::vector<int>{5, 5, 5, 3}));
    std::size_t refused = 0;
    for (const std::wstring& line : Remarks())
        if (line.find(L"not carried out") != std::wstring::npos) ++refused;
    EXPECT_EQ(refused, 3u);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Cmd(i).DisplayState(), kStateRemark) << i;
}

// Without a hole list there is nothing to report: the line says so and is not carried out; the
// kernel's writer, which would report a CSV file it could not write, is not asked.
TEST_F(BatchCommands, AHoleCheckReportWithoutAHoleListSaysWhy) {
    host.status["guiGetHoleCount"] = -1;
    EXPECT_EQ(Steps("HOLECHECK report h.csv\n"), (std::vector<int>{5, 3}));
    EXPECT_TRUE(host.Only({"guiBatchHoleCheckReport"}).empty());
    const std::vector<std::wstring> remarks = Remarks();
    ASSERT_EQ(remarks.size(), 2u);
    EXPECT_NE(remarks[0].find(L"no hole list"), std::wstring::npos) << RecordingHost::Text(remarks[0]);
    EXPECT_EQ(remarks[1], L"$  not carried out(HOLECHECK)");
    EXPECT_FALSE(std::filesystem::exists(Path("h.csv")));
}

TEST_F(BatchCommands, CutVolumeFailureKeepsTheReportSwitchedOn) {
    host.status["guiBatchSetCutVolume"] = -1;
    EXPECT_EQ(Steps("CUTVOLUME on\n"), (std::vector<int>{5, 3}));
    EXPECT_TRUE(Batch().State().BatchFlags & kBatchCutVolume);
    EXPECT_EQ(Remarks(), std::vector<std::wstring>{L"$  not carried out(CUTVOLUME)"});
}

TEST_F(BatchCommands, CutCompStaysOnWhileForced) {
    host.group1 = 0x30;
    Steps("CUT_COMP off\n");
    EXPECT_EQ(host.group1, 0x30u);
    EXPECT_TRUE(host.Called("SetSimSettingGroup1(48,16)"));
}

TEST_F(BatchCommands, CutPreparesTheRunAndKeepsTheStocks) {
    Write("sub/b.nc", "x");
    host.pnumChars = L"O";
    EXPECT_EQ(Steps("CUT sub/b.nc ic_asw_b_ before.wrk O1234\n"), (std::vector<int>{8, 3}));
    const std::string stem = RecordingHost::Text(Path("before"));
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{
                  "guiBatchWrkBackup()", "LoadNcFiles(0," + RecordingHost::Text(Path("sub/b.nc")) + ",1)",
                  "guiBatchWrkRestore(1," + stem + ",.wrk)", "SetStartPrgName(0,O1234)"}));
}

// A start program the loaded text does not hold (O0020 where the kernel names it O20) would leave the
// run at the first program of the file, cutting what the line did not ask for.
TEST_F(BatchCommands, CutWithAStartProgramTheTextDoesNotHoldEndsTheBatch) {
    host.pnumChars = L"O";
    host.status["SetStartPrgName"] = 0;
    EXPECT_EQ(RunBatch("CUT a.nc O0020\nPRINT after\n"), 2);
    EXPECT_TRUE(host.Called("SetStartPrgName(0,O0020)"));
    EXPECT_TRUE(host.Called("guiBatchSetDetailString(O0020)"));
    EXPECT_EQ(Remarks(), (std::vector<std::wstring>{L"#-1004", L"$  not carried out(CUT)"}));
    EXPECT_FALSE(host.Called("StartRunJob()"));
    // Found, the run starts there.
    host.status.clear();
    host.calls.clear();
    host.log.clear();
    const std::wstring path = Write("found.bat", "CUT a.nc O20\nPRINT after\n");
    BatchCycle found{host};
    found.OnBatchStart(path, path);
    host.Drive(found);
    EXPECT_EQ(found.ExitStatus(), 0);
    EXPECT_TRUE(host.Called("SetStartPrgName(0,O20)"));
    EXPECT_EQ(Remarks(), std::vector<std::wstring>{L"$  after"});
}

TEST_F(BatchCommands, CutWorkFileRules) {
    struct Case {
        const char* line;
        int mode;
        const char* work; // relative to the scratch folder; empty: none
    } cases[] = {
        {"CUT a.nc", 0, ""},
        {"CUT a.nc ic_asw_a_", 2, "job_a.wrk"},
        {"CUT a.nc IC_ASW_B_ out/b.wrk", 1, "out/b.wrk"},
        {"CUT a.nc ic_asw_a_ ic_asw_b_", 2, "ic_asw_b_"},
        {"CUT a.nc ic_asw_b_ x.wrk ic_asw_a_", 2, "x.wrk"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Load(std::string(c.line) + "\n"), 1) << c.line;
        auto& cut = dynamic_cast<QXBATCH::CBCCut&>(Cmd(0));
        EXPECT_EQ(cut.Mode(), c.mode) << c.line;
        // The path as the progress and the kernel's messages name it.
        EXPECT_EQ(cut.WorkPath(), *c.work ? Path(c.work) : std::wstring()) << c.line;
    }
}

} // namespace
