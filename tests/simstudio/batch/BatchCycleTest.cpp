#include "BatchTestSupport.h"

#include "simstudio/batch/BatchProgress.h"

#include "platform/FileSystem.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class BatchCycleRun : public BatchTest {
protected:
    void SetUp() override {
        BatchTest::SetUp();
        for (const char* f : {"a.nc", "m.mch", "t.tol", "s.stl", "v.msf"})
            Write(f, "x\n");
    }
    // Posts (without the pane refreshes) and the calls that mark BeforeRun and Finish.
    std::vector<std::string> Sequence() const {
        std::vector<std::string> out;
        for (const auto& c :
             host.Only({"post", "guiBatchSetTool(0)", "guiBatchWrkAfterCut", "StartJob", "SetCountdown"}))
            if (c != "post(1524)") out.push_back(c);
        return out;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(dir / name);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Logged(const std::wstring& text) const {
        return std::find(host.log.begin(), host.log.end(), text) != host.log.end();
    }
};

TEST_F(BatchCycleRun, MessagesOfAWholeBatchInOrder) {
    EXPECT_EQ(RunBatch("LOADMACHINE m.mch\nLBOX 100 100 50\nCUT a.nc ic_asw_a_\nSAVEWORK out.wrk\nEXIT\n"),
              0);
    const std::string stem = RecordingHost::Text(Path("job_a"));
    EXPECT_EQ(Sequence(), (std::vector<std::string>{
                              "post(15030)", "post(15029)", "post(15026)", "post(15025)", // start
                              "post(15025)",                                              // LOADMACHINE
                              "post(15029)", "post(15026)", "post(15025)",                // LBOX
                              "post(15029)", "post(15026)", "guiBatchSetTool(0)", "post(15028)",
                              "post(15027)", "guiBatchWrkAfterCut(1," + stem + ",.wrk)", "post(15025)", // CUT
                              "post(15025)", // SAVEWORK
                              "post(16)",    // EXIT
                          }));
    EXPECT_TRUE(cycle.Closed());
    EXPECT_TRUE(host.Called("EnterUnattendedRun()"));
    EXPECT_TRUE(host.Called("guiSetBatchPathName(" + RecordingHost::Text(Path("job.bat")) + ")"));
    EXPECT_EQ(Read("out.wrk"), "wrk");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 7); // no partial file left
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(Cmd(i).DisplayState(), kStateDone) << i;
}

// The fineness and the precision reach the stock only when it is built again; the CUT after them
// saves the stock as it stands and loads that back after its program's reset.
TEST_F(BatchCycleRun, StockSettingsAreBuiltIntoTheStockBeforeTheNextCut) {
    const struct {
        const char* line;
        const char* call;
    } cases[] = {{"FSLIDER -3", "guiBatchSetFinenessSlider(2)"}, {"PREC 0.05", "guiBatchSetPrecision(0.05)"}};
    for (const auto& c : cases) {
        host.calls.clear();
        BatchCycle cycle{host};
        const std::wstring path =
            Write("settings.bat", std::string("LBOX 100 100 50\n") + c.line + "\nCUT a.nc\n");
        cycle.OnBatchStart(path, path);
        host.Drive(cycle);
        EXPECT_EQ(cycle.ExitStatus(), 0) << c.line;
        // start, LBOX, the setting, CUT's backup before its program's reset, its backup after the run
        EXPECT_EQ(host.Only({c.call, "post(15029)", "guiBatchWrkBackup"}),
                  (std::vector<std::string>{"post(15029)", "post(15029)", c.call, "post(15029)",
                                            "guiBatchWrkBackup()", "post(15029)", "guiBatchWrkBackup()"}))
            << c.line;
    }
}

TEST_F(BatchCycleRun, StockOutputsFollowTheFileExtension) {
    EXPECT_EQ(RunBatch("SAVEWORK out/stock.stl\nSAVEWORKEX 2 out/edge.DXF\nSAVEWORK out/s.wrk\n"), 0);
    EXPECT_EQ(Read("out/stock.stl"), "stl");
    EXPECT_EQ(Read("out/edge.DXF"), "dxf");
    EXPECT_EQ(Read("out/s.wrk"), "wrk");
    EXPECT_TRUE(host.Called("saveArgs(0,0)"));
}

// The kernel keeps the batch path in 260 units with its end: a longer one would name another batch
// file and folder, so the batch does not start and the log says it could not open the file.
TEST_F(BatchCycleRun, ABatchPathTheKernelWouldCutDoesNotStart) {
    const std::size_t folder = dir.string().size() + 1;
    ASSERT_LT(folder, 100u);
    for (const std::size_t length : {259u, 260u}) {
        SCOPED_TRACE(length);
        host.calls.clear();
        host.log.clear();
        const std::string name =
            std::string(150, 'd') + "/" + std::string(length - folder - 151 - 4, 'j') + ".bat";
        const std::wstring path = Path(name);
        ASSERT_EQ(path.size(), length);
        BatchCycle run{host};
        Write(name, "PRINT x\n");
        run.OnBatchStart(path, path);
        host.Drive(run);
        const bool fits = length == 259;
        EXPECT_EQ(run.ExitStatus(), fits ? 0 : 4);
        EXPECT_EQ(host.Called("guiSetBatchPathName(" + RecordingHost::Text(path) + ")"), fits);
        EXPECT_EQ(host.Only({"guiSetBatchPathName"}).size(), fits ? 1u : 0u);
        EXPECT_EQ(Logged(L"#-3"), !fits);
    }
}

struct FailCase {
    const char* lines;
    const char* call;
};

TEST_F(BatchCycleRun, AFailedLoadOrSaveEndsTheBatch) {
    const FailCase cases[] = {
        {"LOADMACHINE m.mch\n", "OpenMachineFile"},
        {"LOADTOOLSET t.tol\n", "LoadToolFileAndRefresh"},
        {"LBOX 1 2 3\n", "guiBatchSetLoadBoxMaterial"},
        {"LOADSTL s.stl\n", "guiBatchSetLoadWorkEx"},
        {"CUT a.nc\n", "LoadNcFiles"},
        {"CUT a.nc\n", "guiBatchWrkRestore"},
        {"CUT a.nc ic_asw_a_\n", "guiBatchWrkAfterCut"},
        {"SAVEWORK o.wrk\n", "guiFileSaveWrkForBatch"},
        {"REPORT time r.csv\n", "guiOutputCSVReport"},
        {"REPORT time\n", "guiToolReport"},
        {"HOLECHECK report h.csv\n", "guiBatchHoleCheckReport"},
        {"LOAD_VM on v.msf\n", "LoadMachineModel"},
    };
    for (const FailCase& c : cases) {
        RecordingHost failing;
        failing.status[c.call] = -1994;
        BatchCycle run(failing);
        const std::wstring path = Write("job.bat", std::string("PRINT before\n") + c.lines + "PRINT after\n");
        run.OnBatchStart(path, path);
        failing.Drive(run);
        EXPECT_TRUE(run.Closed()) << c.call;
        EXPECT_EQ(run.ExitStatus(), 2) << c.call;
        const auto& log = failing.log;
        EXPECT_NE(std::find(log.begin(), log.end(), L"$  before"), log.end()) << c.call;
        EXPECT_EQ(std::find(log.begin(), log.end(), L"$  after"), log.end()) << c.call;
        EXPECT_EQ(failing.runner->Command(1).DisplayState(), kStateFailed) << c.call;
    }
}

TEST_F(BatchCycleRun, AFailedSaveKeepsThePreviousOutput) {
    Write("out.wrk", "old");
    host.status["guiFileSaveWrkForBatch"] = -4;
    host.partialOnFailure = true;
    EXPECT_EQ(RunBatch("SAVEWORK out.wrk\n"), 2);
    EXPECT_EQ(Read("out.wrk"), "old");
    EXPECT_TRUE(Logged(L"$  not carried out(SAVEWORK)"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 7);
}

TEST_F(BatchCycleRun, TheReportIsWrittenUnderTheNameTheBatchGave) {
    // The kernel's message for a report it cannot write names the file it was handed: the target
    // itself, while the former report waits beside it.
    Write("r.csv", "old");
    host.status["guiOutputCSVReport"] = -1994;
    host.partialOnFailure = true;
    EXPECT_EQ(RunBatch("REPORT time r.csv\n"), 2);
    const std::vector<std::string> writes = host.Only({"guiOutputCSVReport("});
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0], "guiOutputCSVReport(" + RecordingHost::Text(Path("r.csv")) + ")");
    EXPECT_EQ(Read("r.csv"), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 7); // nothing left beside it

    RecordingHost written;
    BatchCycle run(written);
    const std::wstring path = Write("job2.bat", "REPORT time r.csv\n");
    run.OnBatchStart(path, path);
    written.Drive(run);
    EXPECT_EQ(run.ExitStatus(), 0);
    EXPECT_TRUE(written.Called("guiOutputCSVReport(" + RecordingHost::Text(Path("r.csv")) + ")"));
    EXPECT_EQ(Read("r.csv"), "csv");
}

TEST_F(BatchCycleRun, RefusedOrUnreadableBatchesDoNotStart) {
    EXPECT_EQ(RunBatch("PRINT a\nCUT missing.nc\n"), 4);
    EXPECT_TRUE(cycle.Closed());
    EXPECT_TRUE(Logged(L"2.  CUT missing.nc"));
    EXPECT_TRUE(Logged(L"#-1600"));
    EXPECT_FALSE(host.Called("EnterUnattendedRun()"));
    EXPECT_FALSE(Logged(L"$  a"));

    RecordingHost other;
    BatchCycle second(other);
    const std::wstring path = Write("bad.bat", "PRINT \"open\n");
    second.OnBatchStart(path, path);
    other.Drive(second);
    EXPECT_EQ(second.ExitStatus(), 4);
    EXPECT_TRUE(second.Closed());
}

struct KernelErrorCase {
    const char* stock;   // content of the stock file loaded by the batch
    long alarm;          // alarm the run posts (0: none)
    long before;         // errors in the list before the batch started
    int status;
};

TEST_F(BatchCycleRun, ErrorsTheKernelPostsDuringTheBatchLeaveAFailedExitStatus) {
    const KernelErrorCase cases[] = {
        {"wrk", 0, 0, 0},     // clean
        {"wrk", 0, 3, 0},     // errors of the start-up load are not the batch's
        {"broken", 0, 0, 3},  // the stock could not be built at the reset
        {"wrk", -6000, 0, 3}, // an alarm of the run (set to be an error)
        {"wrk", -6001, 2, 3},
    };
    for (const KernelErrorCase& c : cases) {
        RecordingHost kernel;
        kernel.kernelErrors = c.before;
        if (c.alarm) kernel.runAlarms.push_back(c.alarm);
        BatchCycle run(kernel);
        Write("w.wrk", c.stock);
        const std::wstring path = Write("job.bat", "LOADWORK w.wrk\nCUT a.nc\nPRINT after\n");
        run.OnBatchStart(path, path);
        kernel.Drive(run);
        const std::string name = std::string(c.stock) + " " + std::to_string(c.alarm);
        EXPECT_TRUE(run.Closed()) << name;
        EXPECT_EQ(run.ExitStatus(), c.status) << name;
        // The batch goes on after such a message: every line ran.
        const auto& log = kernel.log;
        EXPECT_NE(std::find(log.begin(), log.end(), L"$  after"), log.end()) << name;
        EXPECT_EQ(std::count(log.begin(), log.end(), L"#-3909"), c.status && !c.alarm ? 2 : 0) << name;
    }
}

TEST_F(BatchCycleRun, AKernelErrorDoesNotHideACommandThatEndedTheBatch) {
    host.runAlarms.push_back(-6000);
    host.status["guiFileSaveWrkForBatch"] = -4;
    EXPECT_EQ(RunBatch("CUT a.nc\nSAVEWORK o.wrk\n"), 2);
}

TEST_F(BatchCycleRun, AStoppedRunHaltsUntilTheRunCommand) {
    host.stopFlag = 1;
    RunBatch("CUT a.nc\nPRINT after\n");
    EXPECT_FALSE(cycle.Closed());
    EXPECT_EQ(cycle.ExitStatus(), 5);
    EXPECT_EQ(Cmd(0).DisplayState(), kStateStopped);
    EXPECT_FALSE(host.Called("guiBatchWrkAfterCut(0,,)"));

    cycle.OnRunCommand(); // the stopped run goes on
    EXPECT_EQ(Cmd(0).DisplayState(), kStateRunning);
    host.stopFlag = 0;
    host.Drive(cycle);
    EXPECT_TRUE(cycle.Closed());
    EXPECT_EQ(cycle.ExitStatus(), 0);
    EXPECT_TRUE(host.Called("guiBatchWrkAfterCut(0,,)"));
    EXPECT_TRUE(Logged(L"$  after"));
}

// A run that ends at a program stop (M00, or M01 with OPSTOP on) is run on until the program's end:
// the cut is finished once, after the last run, and the batch goes on.
TEST_F(BatchCycleRun, ARunEndedAtAProgramStopRunsOnToTheProgramsEnd) {
    host.programStopRuns = 2;
    EXPECT_EQ(RunBatch("CUT a.nc ic_asw_a_\nPRINT after\n"), 0);
    const std::string stem = RecordingHost::Text(Path("job_a"));
    const std::vector<std::string> seq = Sequence();
    const std::vector<std::string> cut(seq.begin() + 4, seq.end());
    EXPECT_EQ(cut, (std::vector<std::string>{"post(15029)", "post(15026)", "guiBatchSetTool(0)", "post(15028)",
                                             "post(15027)", "post(15028)", "post(15027)", "post(15028)",
                                             "post(15027)", "guiBatchWrkAfterCut(1," + stem + ",.wrk)",
                                             "post(15025)", "post(15025)", "post(16)"}));
    EXPECT_EQ(host.Only({"StartRunJob"}).size(), 3u);
    EXPECT_EQ(Cmd(0).DisplayState(), kStateDone);
    EXPECT_TRUE(Logged(L"$  after"));
    EXPECT_EQ(cycle.ExitStatus(), 0);
}

TEST_F(BatchCycleRun, AUserStopAtAProgramStopStillHaltsTheBatch) {
    host.programStopRuns = 1;
    host.stopFlag = 1;
    RunBatch("CUT a.nc\nPRINT after\n");
    EXPECT_FALSE(cycle.Closed());
    EXPECT_EQ(cycle.ExitStatus(), 5);
    EXPECT_EQ(Cmd(0).DisplayState(), kStateStopped);
    EXPECT_EQ(host.Only({"StartRunJob"}).size(), 1u);
}

TEST_F(BatchCycleRun, CommandJobsContinueTheBatchWhenTheyEnd) {
    EXPECT_EQ(RunBatch("WAITSEC 5\nENTHICK 0.5\n"), 0);
    const std::vector<std::string> seq = Sequence();
    const std::vector<std::string> tail(seq.begin() + 4, seq.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"post(15031)", "SetCountdown(5)", "post(15025)", "post(15031)",
                                              "post(15025)", "post(16)"}));
    EXPECT_TRUE(host.Called("StartThickCheck(0.5,/data/_qx$thickenstock70__)"));
}

TEST_F(BatchCycleRun, ACheckWhoseJobCannotStartIsNotCarriedOutAndTheBatchGoesOn) {
    // call: the kernel or frame call that fails; without a design model there is nothing to compare.
    const struct {
        const char* line;
        const char* call;
        const wchar_t* remark;
        bool jobStarts;
    } cases[] = {{"ENTHICK 0.5", "StartThickCheck", L"$  not carried out(ENTHICK)", true},
                 {"MODELCOMP s.stl 0.2", "StartModelComp", L"$  not carried out(MODELCOMP)", true},
                 {"MODELCOMP s.stl 0.2", "guiSetDesignModelComp", L"$  not carried out(MODELCOMP)", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        RecordingHost kernel;
        kernel.status[c.call] = -1;
        BatchCycle run(kernel);
        const std::wstring path = Write("j.bat", std::string(c.line) + "\nPRINT after\n");
        run.OnBatchStart(path, path);
        kernel.Drive(run);
        EXPECT_EQ(run.ExitStatus(), 3) << "the batch ran to its end, but without the check";
        EXPECT_NE(std::find(kernel.log.begin(), kernel.log.end(), c.remark), kernel.log.end());
        EXPECT_NE(std::find(kernel.log.begin(), kernel.log.end(), L"$  after"), kernel.log.end());
        EXPECT_EQ(kernel.EnsureBatchRunner()->Command(0).DisplayState(), kStateRemark);
        EXPECT_EQ(kernel.Only({"StartThickCheck", "StartModelComp"}).size(), c.jobStarts ? 1u : 0u);
    }
}

TEST_F(BatchCycleRun, AnOutputThatMayNotBeReplacedEndsTheBatchWithTheReason) {
    namespace fs = std::filesystem;
    Write("out/ro.wrk", "old");
    fs::permissions(dir / "out" / "ro.wrk", fs::perms::owner_read);
    Write("out/ro.csv", "old");
    fs::permissions(dir / "out" / "ro.csv", fs::perms::owner_read);
    Write("out/ro.tol", "old");
    fs::permissions(dir / "out" / "ro.tol", fs::perms::owner_read);
    Write("out/holes.csv", "old");
    fs::permissions(dir / "out" / "holes.csv", fs::perms::owner_read);
    // The after-cut file of the second of several stocks.
    Write("out/cut2.wrk", "old");
    fs::permissions(dir / "out" / "cut2.wrk", fs::perms::owner_read);
    // The cut-volume report the kernel writes beside a program, and a program it would replace.
    Write("out/p.nc", "x\n");
    Write("out/p.csv", "old");
    fs::permissions(dir / "out" / "p.csv", fs::perms::owner_read);
    Write("out/volume.csv", "old");
    // The kernel cuts ".csv" off a name that starts with it: the report would be the program itself.
    Write("out/.csv", "old");
    const struct {
        const char* line;
        const char* message;
        const char* file;
    } cases[] = {{"SAVEWORK out/ro.wrk", "#-1991", "out/ro.wrk"},
                 {"REPORT time out/ro.csv", "#-1962", "out/ro.csv"},
                 {"SAVEOPTTOLFILE out/ro.tol", "#-1989", "out/ro.tol"},
                 {"HOLECHECK report out/holes.csv", "#-1962", "out/holes.csv"},
                 {"CUT a.nc ic_asw_b_ out/ro.wrk", "#-1991", "out/ro.wrk"},
                 {"CUT a.nc ic_asw_a_ out/cut.wrk", "#-1991", "out/cut2.wrk"},
                 {"CUTVOLUME\nCUT out/p.nc", "#-1962", "out/p.csv"},
                 {"CUTVOLUME\nCUT out/volume.csv", "#-1962", "out/volume.csv"},
                 {"CUTVOLUME\nCUT out/.csv", "#-1962", "out/.csv"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        RecordingHost kernel;
        BatchCycle run(kernel);
        const std::wstring path = Write("j.bat", std::string(c.line) + "\n");
        run.OnBatchStart(path, path);
        kernel.Drive(run);
        EXPECT_EQ(run.ExitStatus(), 2);
        const std::wstring message(c.message, c.message + std::strlen(c.message));
        EXPECT_NE(std::find(kernel.log.begin(), kernel.log.end(), message), kernel.log.end());
        EXPECT_TRUE(kernel.Called("guiBatchSetDetailString(" + RecordingHost::Text(Path(c.file)) + ")"));
        EXPECT_EQ(Read(c.file), "old");
        EXPECT_FALSE(kernel.Called("guiBatchWrkBackup()")) << "refused before the cut touched a stock";
    }
}

TEST_F(BatchCycleRun, CutShowsTheBatchToolAndReportsItsVolume) {
    RunBatch("SETTOOL T5\nCUTVOLUME\nSAFEMON every 10\nVARNELDE_BCOM a b c\nCUT a.nc\n");
    EXPECT_EQ(host.Only({"guiBatchSetTool(", "send", "SetSafeMonitorRecording", "guiBatchCutVarnelDEBCom",
                         "guiBatchReportCutVolume", "StartRunJob"}),
              (std::vector<std::string>{"guiBatchCutVarnelDEBCom(1)", "SetSafeMonitorRecording(2,10)",
                                        "guiBatchSetTool(1)", "send(11043,0,5)", "guiBatchSetTool(0)",
                                        "StartRunJob()", "SetSafeMonitorRecording(0,0)",
                                        "guiBatchReportCutVolume(" + RecordingHost::Text(Path("a.nc")) + ")",
                                        "guiBatchCutVarnelDEBCom(0)"}));
}

// The kernel records the cutting load only while its switch is on, and its report switches it off.
class OneShotCutVolumeKernel : public RecordingHost {
public:
    bool recording = false;
    std::vector<std::string> reports;
    long guiBatchSetCutVolume(int on) override {
        recording = on != 0;
        return RecordingHost::guiBatchSetCutVolume(on);
    }
    long guiBatchReportCutVolume(const wchar_t* p) override {
        if (recording) reports.push_back(Text(p));
        recording = false;
        return RecordingHost::guiBatchReportCutVolume(p);
    }
};

TEST_F(BatchCycleRun, EveryCutReportsItsVolumeWhileTheReportIsOn) {
    Write("b.nc", "x\n");
    const std::wstring path = Write("v.bat", "CUTVOLUME on\nCUT a.nc\nCUT b.nc\nCUTVOLUME off\nCUT a.nc\n");
    OneShotCutVolumeKernel kernel;
    BatchCycle run(kernel);
    run.OnBatchStart(path, path);
    kernel.Drive(run);
    EXPECT_EQ(run.ExitStatus(), 0);
    EXPECT_EQ(kernel.reports, (std::vector<std::string>{RecordingHost::Text(Path("a.nc")),
                                                        RecordingHost::Text(Path("b.nc"))}));
    EXPECT_FALSE(kernel.recording);
}

// The cut-volume report beside the program is among the files the batch names as written, unless the
// kernel had no tools to record (then it writes none).
TEST_F(BatchCycleRun, TheCutVolumeReportIsNamedAmongTheFilesWritten) {
    const std::wstring path = Write("v.bat", "CUTVOLUME\nCUT a.nc\n");
    const std::wstring wrote = L"[2/2] wrote " + Slashes(dir.wstring()) + L"/a.csv";
    for (const long noTools : {0L, -1L}) {
        SCOPED_TRACE(noTools);
        std::vector<std::wstring> console;
        CBatchProgressLog progress([&](const std::wstring& line) { console.push_back(Slashes(line)); });
        RecordingHost kernel;
        kernel.status["guiBatchSetCutVolume"] = noTools;
        kernel.EnsureBatchRunner()->SetProgress(&progress);
        BatchCycle run(kernel);
        run.OnBatchStart(path, path);
        kernel.Drive(run);
        EXPECT_EQ(std::count(console.begin(), console.end(), wrote), noTools == 0 ? 1 : 0);
    }
}

// The report's name is the kernel's: the program's path cut at its last '.', so a dotted name keeps
// its inner dots and a name that starts with its only dot loses it.
TEST_F(BatchCycleRun, TheCutVolumeReportIsNamedAsTheKernelNamesIt) {
    const struct {
        const char* program;
        const char* report;
    } cases[] = {{"part.v2.nc", "part.v2.csv"}, {"d.x/prog", "d.x/prog.csv"}, {"d/.nc", "d/.csv"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        Write(c.program, "x\n");
        const std::wstring path = Write("v.bat", std::string("CUTVOLUME\nCUT ") + c.program + "\n");
        std::vector<std::wstring> console;
        CBatchProgressLog progress([&](const std::wstring& line) { console.push_back(Slashes(line)); });
        RecordingHost kernel;
        kernel.EnsureBatchRunner()->SetProgress(&progress);
        BatchCycle run(kernel);
        run.OnBatchStart(path, path);
        kernel.Drive(run);
        EXPECT_EQ(run.ExitStatus(), 0);
        const std::string report(c.report);
        const std::wstring wrote =
            L"[2/2] wrote " + Slashes(dir.wstring()) + L"/" + std::wstring(report.begin(), report.end());
        EXPECT_EQ(std::count(console.begin(), console.end(), wrote), 1);
    }
}

// A cut-volume report the kernel could not write fails its cut and ends the batch.
TEST_F(BatchCycleRun, CutVolumeReportThatIsNotWrittenEndsTheBatch) {
    host.status["guiBatchReportCutVolume"] = -1962;
    EXPECT_EQ(RunBatch("CUTVOLUME\nCUT a.nc\nPRINT after\n"), 2);
    EXPECT_EQ(Cmd(1).DisplayState(), kStateFailed);
    EXPECT_FALSE(Logged(L"$  after"));
    EXPECT_TRUE(host.Called("guiBatchWrkBackup()")) << "the stock is still kept for a later run";
}

// The kernel's save of the tool file answers nothing: the file it leaves tells whether it was written.
TEST_F(BatchCycleRun, AToolFileTheKernelDidNotWriteEndsTheBatch) {
    Write("old.tol", "old");
    std::filesystem::create_directories(dir / "folder.tol");
    const struct {
        const char* line;
        long kernel; // the fake kernel writes the file when 0
        int status;
        const char* file;
        const char* content; // null: not a file
    } cases[] = {
        {"SAVEOPTTOLFILE out/new.tol", 0, 0, "out/new.tol", "tol"},
        {"SAVEOPTTOLFILE old.tol", 0, 0, "old.tol", "tol"},
        {"SAVEOPTTOLFILE old.tol", -1, 2, "old.tol", "old"},
        {"SAVEOPTTOLFILE folder.tol", 0, 2, "folder.tol", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Write("old.tol", "old");
        RecordingHost kernel;
        kernel.status["guiBatchSetSaveOptTolFile"] = c.kernel;
        BatchCycle run(kernel);
        const std::wstring path = Write("j.bat", std::string(c.line) + "\nPRINT after\n");
        run.OnBatchStart(path, path);
        kernel.Drive(run);
        EXPECT_EQ(run.ExitStatus(), c.status);
        EXPECT_EQ(std::find(kernel.log.begin(), kernel.log.end(), L"#-1989") != kernel.log.end(),
                  c.status != 0);
        EXPECT_EQ(std::find(kernel.log.begin(), kernel.log.end(), L"$  after") != kernel.log.end(),
                  c.status == 0);
        if (c.content) {
            EXPECT_EQ(Read(c.file), c.content);
        }
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir / "folder.tol"));
}

// The batch goes on past a line that was not carried out, but its end is no success: a misspelt
// keyword skipped its step, and a check that could not be made did not check.
TEST_F(BatchCycleRun, ALineNotCarriedOutLeavesTheBatchRunToItsEndWithErrors) {
    const struct {
        const char* text;
        int status;
    } cases[] = {
        {"PRINT a\nSAVEWROK out.wrk\nPRINT after\n", 3}, // unknown keyword, skipped
        {"PRINT a\ncut a.nc\n", 3},                      // the last line, lower case
        {"ENTHICK\nPRINT after\n", 3},                   // no thickness from the kernel
        {"MODELCOMP s.stl 0.001\nPRINT after\n", 3},     // below the least tolerance
        {"LIGS s.stl\nPRINT after\n", 3},                // a stock the kernel cannot load
        {"PRINT a\n# note\n\nPRINT b\n", 0},
        {"PRINT a\nEXIT\nnonsense\n", 0}, // lines after EXIT are never meant to run
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        RecordingHost kernel;
        BatchCycle run(kernel);
        const std::wstring path = Write("j.bat", c.text);
        run.OnBatchStart(path, path);
        kernel.Drive(run);
        EXPECT_TRUE(run.Closed());
        EXPECT_EQ(run.ExitStatus(), c.status);
    }
}

TEST_F(BatchCycleRun, EmptyAndCommentOnlyBatchesRunToTheirEnd) {
    EXPECT_EQ(RunBatch(""), 0);
    EXPECT_TRUE(cycle.Closed());
    RecordingHost other;
    BatchCycle second(other);
    const std::wstring path = Write("c.bat", "# one\n\n# two\n");
    second.OnBatchStart(path, path);
    other.Drive(second);
    EXPECT_EQ(second.ExitStatus(), 0);
    EXPECT_EQ(other.Only({"post(15025)"}).size(), 4u); // after the reset and one per line
}

// The main window prints the batch log's new lines when it refreshes its panes; each line of the log
// comes after the step it belongs to and before the files that step wrote.
TEST_F(BatchCycleRun, LogLinesComeBetweenTheirStepAndTheFilesItWrote) {
    std::vector<std::wstring> console;
    CBatchProgressLog progress([&](const std::wstring& line) { console.push_back(Slashes(line)); });
    Batch().SetProgress(&progress);
    std::size_t shown = 0;
    host.onRefresh = [&] {
        for (; shown < host.log.size(); ++shown)
            progress.Line(host.log[shown]);
    };
    EXPECT_EQ(RunBatch("REPORT time r.csv\nSAVEWORK s.stl\nEXIT\n"), 0);
    const std::wstring root = Slashes(dir.wstring());
    const std::vector<std::wstring> expected = {
        L"[1/3] REPORT time r.csv", L"1.  REPORT time r.csv", L"[1/3] wrote " + root + L"/r.csv",
        L"[2/3] SAVEWORK s.stl",    L"2.  SAVEWORK s.stl",    L"[2/3] wrote " + root + L"/s.stl",
        L"[3/3] EXIT",              L"3.  EXIT"};
    EXPECT_EQ(console, expected);
}

TEST_F(BatchCycleRun, ProgressNamesEachStepAndEachFileWrittenAndTheLogFollowsAtTheEnd) {
    std::vector<std::wstring> console;
    CBatchProgressLog progress([&](const std::wstring& line) { console.push_back(Slashes(line)); });
    Batch().SetProgress(&progress);
    Write("job.progress.log", "previous run\n");
    ASSERT_TRUE(progress.Open(dir.wstring() + L"/", L"job"));
    EXPECT_EQ(
        RunBatch("# set-up\nLOADMACHINE m.mch\n\nSAVEWORK out/s.stl\nREPORT time r.csv\nCUT a.nc ic_asw_a_ "
                 "after.wrk\nEXIT\nPRINT never\n"),
        0);
    const std::wstring root = Slashes(dir.wstring());
    // The recording kernel cuts nothing, so no after-cut file is named.
    const std::vector<std::wstring> expected = {L"[1/5] LOADMACHINE m.mch",
                                                L"[2/5] SAVEWORK out/s.stl",
                                                L"[2/5] wrote " + root + L"/out/s.stl",
                                                L"[3/5] REPORT time r.csv",
                                                L"[3/5] wrote " + root + L"/r.csv",
                                                L"[4/5] CUT a.nc ic_asw_a_ after.wrk",
                                                L"[5/5] EXIT"};
    EXPECT_EQ(console, expected);
    EXPECT_EQ(Read("job.progress.log"), "previous run\n"); // replaced only when the batch has ended
    progress.Line(L"end");
    progress.Close();
    std::string text;
    for (const std::wstring& line : expected)
        text += RecordingHost::Text(line) + "\n";
    std::string log = Read("job.progress.log");
    std::replace(log.begin(), log.end(), '\\', '/');
    EXPECT_EQ(log, text + "end\n");
}

TEST_F(BatchCycleRun, TheHoleCheckReportIsNamedAmongTheFilesWrittenWhenTheKernelWroteIt) {
    const std::wstring path = Write("h.bat", "HOLECHECK report holes.csv\n");
    const std::wstring step = L"[1/1] HOLECHECK report holes.csv";
    const std::wstring wrote = L"[1/1] wrote " + Slashes(dir.wstring()) + L"/holes.csv";
    // -9999: the kernel has no hole list and writes nothing.
    for (const long status : {0L, -9999L}) {
        std::vector<std::wstring> console;
        CBatchProgressLog progress([&](const std::wstring& line) { console.push_back(Slashes(line)); });
        RecordingHost kernel;
        kernel.status["guiBatchHoleCheckReport"] = status;
        kernel.EnsureBatchRunner()->SetProgress(&progress);
        BatchCycle run(kernel);
        run.OnBatchStart(path, path);
        kernel.Drive(run);
        const std::vector<std::wstring> expected =
            status == 0 ? std::vector<std::wstring>{step, wrote} : std::vector<std::wstring>{step};
        EXPECT_EQ(console, expected);
    }
}

// Copies the stock to the before-cut file when the cut's program is loaded and, after a run that met
// no interference, deletes that file again, as the kernel does.
class BeforeCutKernel : public RecordingHost {
public:
    bool interference = false;
    long guiBatchWrkRestore(int f, const wchar_t* p, const wchar_t* e) override {
        if (f == 1) std::ofstream(platform::NativePath(std::wstring(p) + e)) << "before";
        return RecordingHost::guiBatchWrkRestore(f, p, e);
    }
    long guiBatchWrkAfterCut(int f, const wchar_t* p, const wchar_t* e) override {
        if (f == 0 && !interference && p && *p)
            std::filesystem::remove(platform::NativePath(std::wstring(p) + e));
        return RecordingHost::guiBatchWrkAfterCut(f, p, e);
    }
};

TEST_F(BatchCycleRun, TheBeforeCutFileIsNamedAmongTheFilesWrittenOnlyWhenItIsKept) {
    const std::wstring path = Write("b.bat", "CUT a.nc ic_asw_b_ before.wrk\n");
    const std::wstring wrote = L"[1/1] wrote " + Slashes(dir.wstring()) + L"/before.wrk";
    for (const bool interference : {false, true}) {
        SCOPED_TRACE(interference);
        std::vector<std::wstring> console;
        CBatchProgressLog progress([&](const std::wstring& line) { console.push_back(Slashes(line)); });
        BeforeCutKernel kernel;
        kernel.interference = interference;
        kernel.EnsureBatchRunner()->SetProgress(&progress);
        BatchCycle run(kernel);
        run.OnBatchStart(path, path);
        kernel.Drive(run);
        EXPECT_EQ(run.ExitStatus(), 0);
        EXPECT_EQ(Exists("before.wrk"), interference);
        EXPECT_EQ(std::count(console.begin(), console.end(), wrote), interference ? 1 : 0);
        std::filesystem::remove(dir / "before.wrk");
    }
}

// Writes the after-cut file of each of two work items, numbered as the kernel names them when there
// are several.
class TwoWorkAfterCutKernel : public RecordingHost {
public:
    long guiBatchWrkAfterCut(int f, const wchar_t* p, const wchar_t* e) override {
        if (f == 1 && p && *p)
            for (const wchar_t* n : {L"1", L"2"})
                std::ofstream(platform::NativePath(std::wstring(p) + n + e)) << "after";
        return RecordingHost::guiBatchWrkAfterCut(f, p, e);
    }
};

TEST_F(BatchCycleRun, TheAfterCutFilesOfSeveralWorksAreNamedAndAFormerSingleFileIsNot) {
    // A file left by an earlier batch with one work item: this cut does not write it.
    Write("after.wrk", "earlier");
    const std::wstring path = Write("m.bat", "CUT a.nc ic_asw_a_ after.wrk\n");
    std::vector<std::wstring> console;
    CBatchProgressLog progress([&](const std::wstring& line) { console.push_back(Slashes(line)); });
    TwoWorkAfterCutKernel kernel;
    kernel.EnsureBatchRunner()->SetProgress(&progress);
    BatchCycle run(kernel);
    run.OnBatchStart(path, path);
    kernel.Drive(run);
    EXPECT_EQ(run.ExitStatus(), 0);
    const std::wstring root = Slashes(dir.wstring());
    const std::vector<std::wstring> expected = {L"[1/1] CUT a.nc ic_asw_a_ after.wrk",
                                                L"[1/1] wrote " + root + L"/after1.wrk",
                                                L"[1/1] wrote " + root + L"/after2.wrk"};
    EXPECT_EQ(console, expected);
}

TEST_F(BatchCycleRun, ABatchFileNamedLikeItsLogIsNeverReplacedByIt) {
    std::vector<std::wstring> console;
    CBatchProgressLog progress([&](const std::wstring& line) { console.push_back(line); });
    // The log's name leads to the batch file itself.
    const std::wstring batch = Write("job.bat", "PRINT a\n");
    std::filesystem::create_symlink(dir / "job.bat", dir / "job.progress.log");
    Batch().SetBatchFile(batch, batch);
    EXPECT_FALSE(progress.Open(Batch().State().BatchFolder, Batch().State().BatchStem, batch));
    ASSERT_EQ(console.size(), 1u);
    EXPECT_NE(console[0].find(L"job.bat"), std::wstring::npos);
    progress.Line(L"step");
    progress.Close();
    EXPECT_EQ(Read("job.bat"), "PRINT a\n");
    EXPECT_EQ(console.back(), L"step");
    // A batch named like the log has a log of its own name.
    std::filesystem::remove(dir / "job.progress.log");
    const std::wstring named = Write("job.progress.log", "PRINT a\n");
    Batch().SetBatchFile(named, named);
    EXPECT_TRUE(progress.Open(Batch().State().BatchFolder, Batch().State().BatchStem, named));
    progress.Line(L"logged");
    progress.Close();
    EXPECT_EQ(Read("job.progress.log"), "PRINT a\n");
    EXPECT_EQ(Read("job.progress.progress.log"), "logged\n");
}

TEST_F(BatchCycleRun, ALogThatCouldNotBeWrittenWholeLeavesThePreviousOne) {
    Write("job.progress.log", "previous run\n");
    // A child whose files may not grow past 1000 bytes, as a full disk would refuse them.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        int shown = 0;
        CBatchProgressLog progress([&](const std::wstring&) { ++shown; });
        if (!progress.Open(dir.wstring() + L"/", L"job")) ::_exit(2);
        for (int i = 0; i < 50; ++i)
            progress.Line(std::wstring(99, L'x'));
        progress.Close();
        ::_exit(shown == 51 ? 0 : 3); // every line and the note that the log was not kept
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Read("job.progress.log"), "previous run\n");
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path();
}

TEST_F(BatchCycleRun, TheLogReplacesOnlyAWritableFileAndGoesThroughALink) {
    namespace fs = std::filesystem;
    const auto logOnce = [&](const std::wstring& stem) {
        std::vector<std::wstring> console;
        CBatchProgressLog progress([&](const std::wstring& line) { console.push_back(line); });
        const bool opened = progress.Open(dir.wstring() + L"/", stem);
        progress.Line(L"new");
        progress.Close();
        return opened;
    };
    // A pipe and a read-only log stay what they are; the console still gets every line.
    ASSERT_EQ(::mkfifo((dir / "piped.progress.log").c_str(), 0600), 0);
    EXPECT_FALSE(logOnce(L"piped"));
    EXPECT_EQ(fs::status(dir / "piped.progress.log").type(), fs::file_type::fifo);
    Write("kept.progress.log", "old\n");
    fs::permissions(dir / "kept.progress.log", fs::perms::owner_read);
    EXPECT_FALSE(logOnce(L"kept"));
    EXPECT_EQ(Read("kept.progress.log"), "old\n");
    // A log of mode 0600 keeps it; a link keeps leading to the log.
    Write("own.progress.log", "old\n");
    fs::permissions(dir / "own.progress.log", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(logOnce(L"own"));
    EXPECT_EQ(Read("own.progress.log"), "new\n");
    EXPECT_EQ(fs::status(dir / "own.progress.log").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    Write("logs/central.log", "old\n");
    fs::create_symlink(dir / "logs" / "central.log", dir / "linked.progress.log");
    EXPECT_TRUE(logOnce(L"linked"));
    EXPECT_TRUE(fs::is_symlink(dir / "linked.progress.log"));
    EXPECT_EQ(Read("logs/central.log"), "new\n");
}

TEST_F(BatchCycleRun, TheRunsPercentIsShownEveryFivePointsOfEachStep) {
    std::vector<std::wstring> console;
    CBatchProgressLog progress([&](const std::wstring& line) { console.push_back(line); });
    progress.Step(2, 3, L"CUT a.nc");
    for (int percent : {0, 3, 4, 5, 9, 10, 37, 36, 99, 100, 100, 140})
        progress.Percent(percent);
    progress.Step(3, 3, L"CUT b.nc");
    progress.Percent(7);
    EXPECT_EQ(console, (std::vector<std::wstring>{L"[2/3] CUT a.nc", L"[2/3] 0%", L"[2/3] 5%", L"[2/3] 10%",
                                                  L"[2/3] 35%", L"[2/3] 95%", L"[2/3] 100%",
                                                  L"[3/3] CUT b.nc", L"[3/3] 5%"}));
    EXPECT_FALSE(progress.IsOpen());
    EXPECT_FALSE(progress.Open(Path("missing/folder/"), L"job")); // console only
    progress.Line(L"still shown");
    EXPECT_EQ(console.back(), L"still shown");
}

TEST_F(BatchCycleRun, WithoutABatchFileTheProgramCloses) {
    cycle.OnBatchStart(L"", L"");
    host.Drive(cycle);
    EXPECT_TRUE(cycle.Closed());
    EXPECT_EQ(cycle.ExitStatus(), 4);
}

} // namespace
