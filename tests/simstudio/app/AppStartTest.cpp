// Starting the program with scratch data and runtime folders: exit statuses, the exit report on an
// inherited descriptor, the edition check, the data folder and the run-number lock.
#include "ProgramRun.h"
#include "SampleProject.h"
#include "simstudio/support/XvfbServer.h"

#include "simstudio/shell/SimstudioApp.h"
#include "simstudio/shell/MainFrame.h"
#include "simstudio/shell/NcStatWnd.h"
#include "simstudio/shell/SimstudioAppOutput.h"
#include "simstudiores/KernelTexts.h"
#include "simstudiores/StringTable.h"

#include "nckernel/GuiAxes.h"
#include "nckernel/GuiMessages.h"
#include "nckernel/GuiWorkSetup.h"
#include "nckernel/WrkJigInterface.h"
#include "nckernel/NcMessage.h"
#include "nckernel/guiapi/ToolChannelParams.h"

#include <gtest/gtest.h>

#include "StlVolume.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using programrun::RunProgram;
using programrun::Started;

std::string Text(std::uint32_t id) {
    return std::string(simstudiores::LoadString(id));
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Scratch {
    // `coarseWork`: the user's default project puts the first work on the coarsest level, so that the
    // resets of a start build it cheaply; off for tests that check the figures of a cut stock.
    explicit Scratch(bool coarseWork = true) {
        root = fs::temp_directory_path() /
               ("app-start-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
        fs::create_directories(root / "data");
        fs::create_directories(root / "run");
        if (coarseWork) WriteCoarseDefaultProject(root / "data");
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    std::string DataHome() const { return (root / "data").string(); }
    std::string RunDir() const { return (root / "run").string(); }
    fs::path LockPath(const char* name) const { return root / "run" / "simstudio" / name; }
    // The settings file of this kernel version with the second run allowed.
    void AllowSecondRun() const {
        const fs::path folder = root / "data" / "Orvane Technology" / "MILVOX";
        fs::create_directories(folder);
        std::ofstream(folder / "simstudio2025.xml", std::ios::binary)
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<config>\r\n  <System>\r\n    "
               "<RunTwo>1</RunTwo>\r\n"
               "  </System>\r\n</config>\r\n";
    }
    AppEnvironment Environment() const {
        AppEnvironment env;
        env.xdgDataHome = DataHome();
        env.home = root.string();
        env.xdgRuntimeDir = RunDir();
        env.currentFolder = root.wstring();
        return env;
    }
    fs::path root;
    static inline int count = 0;
};

// The report's text: UTF-16LE up to the first zero unit.
std::string ReportText(const std::string& bytes) {
    std::string text;
    for (std::size_t i = 0; i + 1 < bytes.size() && (bytes[i] || bytes[i + 1]); i += 2)
        text += bytes[i];
    return text;
}

// Started from a folder whose name is not ASCII ("加工" machining): the environment names it, the
// start does not end on it.
TEST(AppStart, TheEnvironmentTakesAJapaneseCurrentFolder) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("appstart-" + std::to_string(::getpid())) / "\xe5\x8a\xa0\xe5\xb7\xa5";
    std::filesystem::create_directories(folder);
    const std::filesystem::path before = std::filesystem::current_path();
    ASSERT_EQ(::chdir(folder.c_str()), 0);
    AppEnvironment env;
    EXPECT_NO_THROW(env = AppEnvironment::FromProcess());
    ASSERT_EQ(::chdir(before.c_str()), 0);
    EXPECT_EQ(env.currentFolder, folder.parent_path().wstring() + L"/\x52a0\x5de5");
    std::filesystem::remove_all(folder.parent_path());
}

// One headless start of Vorn alone, read by two tests: made by whichever runs first and kept, with
// its folders, to the end of the program.
struct VornAloneRun {
    VornAloneRun() : run(RunProgram(scratch, args)) {}
    const std::vector<std::string> args{"/vorn_%_", "/headless"};
    Scratch scratch;
    Started run;
};

const VornAloneRun& SharedVornAloneRun() {
    static const VornAloneRun shared;
    return shared;
}

TEST(AppStart, ExitStatusesAndReport) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int reportFd;
        int status;
        std::uint32_t message; // 0: none expected
        const char* report;    // null: no report
    } cases[] = {
        {"no edition", {}, -1, 64, 0, nullptr},
        {"SOLID beside Vorn", {"/solidvorl_%_", "/vorn_%_"}, -1, 1, 40049, nullptr},
        {"TURN", {"/turnvorl_%_"}, -1, 1, 40049, nullptr},
        {"batch that cannot start",
         {"/solidvorl_%_", "/vorn_%_", "/batch", "t.bat", "/tolvar", "3"},
         3,
         4,
         40049,
         "0,0,4"},
        {"Vorn alone", {"/vorn_%_", "/headless"}, -1, 0, 0, nullptr},
        // Without -headless the program needs a display; there is none here.
        {"no display", {"/vorn_%_"}, -1, 1, 0, nullptr},
    };
    for (const Case& c : cases) {
        Scratch scratch;
        const bool vornAlone = c.args == SharedVornAloneRun().args && c.reportFd == -1;
        const Started run = vornAlone ? SharedVornAloneRun().run : RunProgram(scratch, c.args, c.reportFd);
        EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.err;
        if (c.message) {
            EXPECT_NE(run.err.find(Text(c.message)), std::string::npos) << c.what << "\n" << run.err;
        }
        if (c.report) {
            EXPECT_EQ(run.report.size(), 512u) << c.what;
            EXPECT_EQ(ReportText(run.report), c.report) << c.what;
        }
    }
}

TEST(AppStart, VornAloneLoadsTheStartupProjectAndMakesTheDataFolder) {
    const Scratch& scratch = SharedVornAloneRun().scratch;
    const Started& run = SharedVornAloneRun().run;
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(Text(20003)), std::string::npos) << run.out;
    EXPECT_TRUE(fs::is_directory(scratch.root / "data" / "Orvane Technology" / "MILVOX"));
    // The lock file stays behind, unlocked.
    EXPECT_TRUE(fs::exists(scratch.LockPath("Vorn00000007")));
}

TEST(AppStart, WithoutADisplayOnlyTheHeadlessRoadRuns) {
    Scratch scratch;
    const Started run = RunProgram(scratch, {"/vorn_%_"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("-headless"), std::string::npos) << run.err;
    // It ended before the kernel or the start-up project load: nothing was loaded.
    EXPECT_EQ(run.out.find(Text(20003)), std::string::npos) << run.out;
    // A batch run never needs one: it runs (here to the missing batch file's end) without asking.
    const Started batch = RunProgram(scratch, {"/vorn_%_", "/batch", "missing.bat"});
    EXPECT_EQ(batch.err.find("no display"), std::string::npos) << batch.err;
    EXPECT_NE(batch.out.find(Text(20003)), std::string::npos) << batch.out;
}

TEST(AppStart, OnADisplayTheMainWindowRunsUntilItIsClosed) {
    simtest::XvfbServer server;
    if (!server.Start()) GTEST_SKIP() << "Xvfb could not start";
    Scratch scratch;
    const Started run = RunProgram(scratch, {"/vorn_%_"}, -1, nullptr, server.Display().c_str(), 1000, Text(20003), 2);
    EXPECT_TRUE(run.aliveAtSignal) << run.err;
    // SIGTERM closes the window as its close button does; the frame's close ends the program.
    EXPECT_EQ(run.status, 0) << run.err;
    // The start-up project load ran its two phases through the window's event loop.
    std::size_t loads = 0;
    for (std::size_t at = run.out.find(Text(20003)); at != std::string::npos; at = run.out.find(Text(20003), at + 1))
        ++loads;
    EXPECT_EQ(loads, 2u) << run.out;
}

TEST(AppStart, DataFolderThatCannotBeMadeStopsTheStart) {
    Scratch scratch;
    const fs::path blocker = scratch.root / "file";
    std::ofstream(blocker) << "x";
    const Started run = RunProgram(scratch, {"/vorn_%_", "/headless"}, -1, blocker.c_str());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(Text(40199)), std::string::npos) << run.err;
    // Nothing was made relative to the working folder.
    EXPECT_FALSE(fs::exists(scratch.root / "Orvane Technology"));
}

// Holds a lock file as another instance would.
struct LockHolder {
    explicit LockHolder(const fs::path& path) {
        fs::create_directories(path.parent_path());
        fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0600);
        held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    }
    ~LockHolder() {
        if (fd >= 0) ::close(fd);
    }
    int fd = -1;
    bool held = false;
};

TEST(AppStart, RunNumberLock) {
    Scratch scratch;
    LockHolder first(scratch.LockPath("Vorn00000007"));
    ASSERT_TRUE(first.held);

    // Without RunTwo a second instance is refused.
    Started run = RunProgram(scratch, {"/vorn_%_", "/headless"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(Text(40050)), std::string::npos) << run.err;

    // TOOL does not see Vorn's lock.
    EXPECT_EQ(RunProgram(scratch, {"/toolvorl_%_", "/headless"}).status, 0);

    // With RunTwo it runs as number 1.
    scratch.AllowSecondRun();
    {
        CAppConsoleOutput out;
        CSimstudioApp app(out, scratch.Environment());
        ASSERT_TRUE(app.InitInstance({L"/vorn_%_"}));
        EXPECT_EQ(app.RunNumber(), 1);
        app.Run();
        EXPECT_EQ(app.ExitInstance(), 0);
    }

    // Both held: refused again.
    {
        LockHolder second(scratch.LockPath("Vorn10000007"));
        ASSERT_TRUE(second.held);
        run = RunProgram(scratch, {"/vorn_%_", "/headless"});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(Text(40050)), std::string::npos) << run.err;
    }
}

TEST(AppStart, KilledHolderFreesTheRunNumber) {
    Scratch scratch;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        LockHolder lock(scratch.LockPath("Vorn00000007"));
        const char held = lock.held ? '1' : '0';
        (void)!::write(ready[1], &held, 1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(held, '1');
    EXPECT_EQ(RunProgram(scratch, {"/vorn_%_", "/headless"}).status, 1);

    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    CAppConsoleOutput out;
    CSimstudioApp app(out, scratch.Environment());
    ASSERT_TRUE(app.InitInstance({L"/vorn_%_"}));
    EXPECT_EQ(app.RunNumber(), 0);
    app.Run();
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST(AppStart, ExitWithoutKernelReportsZeroCounts) {
    Scratch scratch;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // The report descriptor is taken from the command line; the start fails before the kernel runs.
    CAppConsoleOutput out;
    CSimstudioApp app(out, scratch.Environment());
    const std::wstring fd = std::to_wstring(fds[1]);
    EXPECT_FALSE(app.InitInstance({L"/turnvorl_%_", L"/batch", L"t.bat", L"/tolvar", fd}));
    EXPECT_FALSE(app.KernelStarted());
    EXPECT_EQ(app.ExitInstance(), CSimstudioApp::kExitBatchNotStarted);
    ::close(fds[1]);
    std::string bytes(600, '\0');
    ASSERT_EQ(::read(fds[0], bytes.data(), bytes.size()), 512);
    EXPECT_EQ(ReportText(bytes), "0,0,4");
    ::close(fds[0]);
}

// A report descriptor the starter did not pass is not the program's to write to: by the end of the
// run that number may belong to a file the program opened itself.
TEST(AppStart, AReportDescriptorNotOpenAtStartGetsNoReport) {
    Scratch scratch;
    const fs::path own = scratch.root / "own-file";
    constexpr int kNumber = 900;
    ASSERT_EQ(::fcntl(kNumber, F_GETFD), -1);
    CAppConsoleOutput out;
    CSimstudioApp app(out, scratch.Environment());
    ASSERT_TRUE(app.InitInstance({L"/vorn_%_", L"/batch", L"t.bat", L"/tolvar", std::to_wstring(kNumber)}));
    EXPECT_EQ(app.ReportDescriptor(), -1);
    // A file the program opens during the run gets that number; the exit leaves it alone.
    ASSERT_EQ(::fcntl(kNumber, F_GETFD), -1);
    const int file = ::open(own.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(file, 0);
    ASSERT_EQ(::dup2(file, kNumber), kNumber);
    ::close(file);
    app.ExitInstance();
    ::close(kNumber);
    EXPECT_EQ(fs::file_size(own), 0u);
}

} // namespace

namespace {

TEST(AppProject, SaveWritesTheEditionTagAndAMissingProjectLoadsTheDefault) {
    struct Case {
        const wchar_t* edition;
        const char* tag;
        const char* folder; // the settings' default keeps one folder per edition
    } cases[] = {{L"/vorn_%_", "M7.0.3", "Vorn"}, {L"/toolvorl_%_", "t27.0.3", "TOOL"}};
    for (const Case& c : cases) {
        Scratch scratch;
        CAppConsoleOutput out;
        CSimstudioApp app(out, scratch.Environment());
        ASSERT_TRUE(app.InitInstance({c.edition}));
        app.Run();
        const std::wstring defaultPath = app.DefaultProjectPath();
        const fs::path productFolder = scratch.root / "data" / "Orvane Technology" / "MILVOX";
        EXPECT_EQ(app.DataFolder(), productFolder.string() + "/");
        EXPECT_EQ(defaultPath, (productFolder / c.folder / "default.prjx").wstring());
        ASSERT_GE(app.SaveProject(defaultPath, 0), 0);
        std::string firstLine;
        std::getline(std::ifstream(fs::path(defaultPath)), firstLine);
        EXPECT_NE(firstLine.find(c.tag), std::string::npos) << firstLine;

        // The default project is the user's file: what it holds is taken.
        std::ofstream(fs::path(defaultPath), std::ios::binary | std::ios::app)
            << ".setting.WORK5SYS[0] 5 316 FromDefaultFile\r\n";
        const std::wstring missing = (scratch.root / "nowhere.prjx").wstring();
        EXPECT_GE(app.LoadProject(missing), 0);
        EXPECT_EQ(app.ProjectPath(), defaultPath);
        EXPECT_EQ(guiGetWorkCoordName(5), L"FromDefaultFile");
        EXPECT_EQ(app.ProjectFolder(), (productFolder / c.folder).wstring() + L"/");

        // Without a default project the current project is none at all.
        fs::remove(fs::path(defaultPath));
        EXPECT_LT(app.LoadProject(missing), 0);
        EXPECT_EQ(app.ProjectPath(), L"");
        EXPECT_EQ(app.ProjectFolder(), L"/");
        EXPECT_EQ(app.ExitInstance(), 0);
    }
}

} // namespace

namespace {

// The older project type is written in the older format, which the program still reads; every
// other type in the current one.
TEST(AppProject, TheOlderTypeIsWrittenInTheOlderFormat) {
    Scratch scratch;
    CAppConsoleOutput out;
    CSimstudioApp app(out, scratch.Environment());
    ASSERT_TRUE(app.InitInstance({L"/vorn_%_"}));
    app.Run();
    struct Case {
        int type;
        const char* header;
    } cases[] = {{1, "New P r o j e c t - f i l e"}, {2, "PROJECT_VERSION 2.1"}};
    for (const Case& c : cases) {
        const fs::path path = scratch.root / ("typed" + std::to_string(c.type) + ".prj");
        ASSERT_GE(app.SaveProject(path.wstring(), c.type), 0) << c.type;
        std::string firstLine;
        std::getline(std::ifstream(path), firstLine);
        EXPECT_NE(firstLine.find(c.header), std::string::npos) << firstLine;
        EXPECT_GE(app.LoadProject(path.wstring()), 0) << c.type;
        EXPECT_EQ(app.ProjectPath(), path.wstring()) << "read back, not replaced by the default";
    }
    EXPECT_EQ(app.ExitInstance(), 0);
}

// A complete bracketed tool file on the command line starts the tool-setting mode; the frame
// takes it from the start.
TEST(AppStart, BracketedToolFileStartsTheToolSettingMode) {
    struct Case {
        std::vector<std::wstring> arguments;
        std::uint32_t externalStart;
    } cases[] = {
        {{L"/vorn_%_"}, 0},
        {{L"/vorn_%_", L"/fm_in_tp", L"(/t/my", L"tools.tol)"}, 1},
        {{L"/vorn_%_", L"/fm_in_tp", L"(/t/tools.tol)"}, 1},
        // Complete only at the hand-over to the kernel, after the start-up took its flags.
        {{L"/vorn_%_", L"/fm_in_tp", L"tools.tol"}, 0},
    };
    for (const Case& c : cases) {
        Scratch scratch;
        CAppConsoleOutput out;
        CSimstudioApp app(out, scratch.Environment());
        ASSERT_TRUE(app.InitInstance(c.arguments)) << c.arguments.size();
        EXPECT_EQ(app.ExternalStartFlags(), c.externalStart) << testing::PrintToString(c.arguments.back());
        ASSERT_NE(app.MainFrame(), nullptr);
        EXPECT_EQ(app.MainFrame()->ToolSettingStart(), c.externalStart != 0);
        app.Run();
        EXPECT_TRUE(app.MainFrame()->IsClosed());
        app.ExitInstance();
    }
}

TEST(AppMessageDialog, AnswersAtOnceWithoutErrorsAndNothingWithoutAFrame) {
    Scratch scratch;
    CAppConsoleOutput out;
    CSimstudioApp app(out, scratch.Environment());
    bool shown = true;
    EXPECT_EQ(app.ShowMessageDialog(&shown), 0); // no main frame yet
    EXPECT_FALSE(shown);
    ASSERT_TRUE(app.InitInstance({L"/vorn_%_"}));
    app.Run();
    shown = true;
    EXPECT_EQ(app.ShowMessageDialog(&shown), 1);
    EXPECT_FALSE(shown); // so a job's end raises no stop for it
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace

namespace {

// The sample batch job, headless from the command line: the box stock is cut by the sample
// program and the outputs are written beside the batch file.
TEST(AppBatch, SampleJobCutsTheBoxAndWritesItsOutputs) {
    Scratch scratch(false); // the cut stock's figures are checked on the standard grid
    for (const char* folder : {"machines", "tools", "nc", "batch"})
        fs::copy(fs::path(SIM_SAMPLES_DIR) / folder, scratch.root / folder, fs::copy_options::recursive);
    const std::string batch = (scratch.root / "batch" / "demo.bat").string();
    // The run's temporary files go to a folder of this test's own.
    const fs::path temp = scratch.root / "tmp";
    fs::create_directories(temp);
    const char* formerTemp = ::getenv("TMPDIR");
    const std::string former = formerTemp ? formerTemp : "";
    ::setenv("TMPDIR", temp.c_str(), 1);
    const Started run = RunProgram(scratch, {"/vorn_%_", "/headless", "/batch", batch, "/tolvar", "3"}, 3);
    if (formerTemp)
        ::setenv("TMPDIR", former.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    EXPECT_EQ(run.status, 0) << run.err;
    // The CUT's backups of the stock do not outlive the run.
    for (const auto& entry : fs::recursive_directory_iterator(temp))
        EXPECT_NE(entry.path().filename().string().rfind("QXwrk", 0), 0u) << entry.path();
    EXPECT_EQ(run.report.size(), 512u);
    // No errors and no warnings: the sample program rapids down beside the box and feeds across it.
    EXPECT_EQ(ReportText(run.report), "0,0,3");
    EXPECT_EQ(run.err.find(" : E-"), std::string::npos) << run.err;

    const fs::path out = scratch.root / "batch" / "out";
    // 100 x 100 x 50 less the slot: a 10 mm cutter 5 mm deep across the whole 100 mm width.
    const double volume = StlVolume(ReadAll(out / "stock.stl"));
    EXPECT_NEAR(volume, 495000.0, 4950.0);
    EXPECT_GT(fs::file_size(out / "stock.wrk"), 128u);
    const std::string csv = ReadAll(out / "tools.csv");
    EXPECT_NE(csv.find(",T1,"), std::string::npos) << csv;
    // The headings are the program's texts the kernel was given at start.
    EXPECT_EQ(csv.find("unknown"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\nProcess,Tool,"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\nTotal,"), std::string::npos) << csv;
    EXPECT_EQ(run.err.find("unknown"), std::string::npos) << run.err;

    // Each step on stderr as "[k/n] line", the run's percent, the files written; the same lines in
    // the batch's log beside it. Which percent comes first depends on the machine's load (the frame
    // keeps only the latest of the run thread's queued reports); the run always ends at 100%.
    for (const char* line :
         {"[1/10] LOADMACHINE ../machines/vertical_mill_3axis.mch\n", "[5/10] CUT ../nc/O0001.nc",
          "[5/10] 100%\n", "[6/10] SAVEWORK out/stock.stl\n", "[10/10] EXIT\n"})
        EXPECT_NE(run.err.find(line), std::string::npos) << line << "\n" << run.err;
    EXPECT_NE(run.err.find("[6/10] wrote "), std::string::npos) << run.err;
    // A step's echoed line comes before the files it wrote.
    EXPECT_LT(run.err.find("9.  SAVEWORK out/stock.stl"), run.err.find("[6/10] wrote ")) << run.err;
    EXPECT_NE(run.err.find("out/stock.stl\n"), std::string::npos) << run.err;
    EXPECT_EQ(ReadAll(scratch.root / "batch" / "demo.progress.log"), run.err);
    const std::string kernelLog = ReadAll(scratch.root / "batch" / "demo.log");
    EXPECT_NE(kernelLog.find("9.  SAVEWORK out/stock.stl\r\n"), std::string::npos)
        << "the kernel's log of the start project keeps its lines\n" << kernelLog;

    // PRINTVOLUME prints the cut stock's volume; CUTVOLUME's report lands beside the program. The
    // after-cut work file is kept only when the cut met an interference, and this one met none.
    const std::size_t at = run.err.find("Stock volume: ");
    ASSERT_NE(at, std::string::npos) << run.err;
    EXPECT_NEAR(std::stod(run.err.substr(at + 14)), 495000.0, 4950.0);
    EXPECT_GT(fs::file_size(scratch.root / "nc" / "O0001.csv"), 0u);
    EXPECT_FALSE(fs::exists(out / "O0001_cut.wrk"));
}

// A program stop between two slots (M00, or M01 with OPSTOP on) does not end the cut: unattended, the
// run goes on after it, both slots are cut and the batch ends as a success.
TEST(AppBatch, AProgramStopBetweenTwoCutsLeavesNothingUncut) {
    struct Case {
        const char* stop;
        const char* switches;
    } cases[] = {{"M00", ""}, {"M01", "OPSTOP on\n"}};
    for (const Case& c : cases) {
        Scratch scratch;
        for (const char* folder : {"machines", "tools"})
            fs::copy(fs::path(SIM_SAMPLES_DIR) / folder, scratch.root / folder, fs::copy_options::recursive);
        fs::create_directories(scratch.root / "b");
        // Two slots 10 mm wide and 4 mm deep across the 20 mm of a 40 x 20 x 10 box.
        std::ofstream(scratch.root / "b" / "two.nc")
            << "O0100\nG90 G54 G17 G40 G80\nT1 M06\nS3000 M03\nG00 X10. Y-10. Z5.\nG01 Z-4. F500\nY30.\n"
               "G00 Z5.\n"
            << c.stop
            << "\nS3000 M03\nG00 X30. Y-10.\nG01 Z-4. F500\nY30.\nG00 Z50.\nM30\n%\n";
        std::ofstream(scratch.root / "b" / "job.bat")
            << "LOADMACHINE ../machines/vertical_mill_3axis.mch\nLOADTOOLSET ../tools/sample.tol\n"
            << c.switches << "LOADBOXMATERIAL 40 20 10 0 0 -10\nCUT two.nc\nPRINTVOLUME\nEXIT\n";
        const Started run =
            RunProgram(scratch, {"/vorn_%_", "/headless", "/batch", (scratch.root / "b" / "job.bat").string()});
        EXPECT_EQ(run.status, 0) << c.stop << "\n" << run.err;
        const std::size_t at = run.err.find("Stock volume: ");
        ASSERT_NE(at, std::string::npos) << c.stop << "\n" << run.err;
        // 8000 less two slots of 800; one slot alone would leave 7200.
        EXPECT_NEAR(std::stod(run.err.substr(at + 14)), 6400.0, 200.0) << c.stop;
    }
}

// A hole-check report without a hole list names that cause, not a CSV file that could not be
// written; the line is not carried out and nothing is written.
TEST(AppBatch, AHoleCheckReportWithoutHolesNamesTheMissingHoleList) {
    Scratch scratch;
    for (const char* folder : {"machines", "tools"})
        fs::copy(fs::path(SIM_SAMPLES_DIR) / folder, scratch.root / folder, fs::copy_options::recursive);
    fs::create_directories(scratch.root / "b");
    // A tool file's load lets the hole list go; no reset has built it again.
    std::ofstream(scratch.root / "b" / "job.bat")
        << "LOADMACHINE ../machines/vertical_mill_3axis.mch\nLOADTOOLSET ../tools/sample.tol\n"
           "HOLECHECK report out/holes.csv\nEXIT\n";
    const Started run =
        RunProgram(scratch, {"/vorn_%_", "/headless", "/batch", (scratch.root / "b" / "job.bat").string()});
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_NE(run.err.find("no hole list"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("E-1962"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(scratch.root / "b" / "out" / "holes.csv"));
}

// The program's text of a kernel message number.
std::string KernelMessage(std::int32_t number) {
    const simstudiores::KernelTextTable table = simstudiores::KernelMessageTexts();
    for (std::size_t i = 0; i < table.count; ++i)
        if (table.entries[i].id == number) return table.entries[i].text;
    return "(none)";
}

// A file of this name anywhere under the data folder; empty when there is none.
fs::path FindInData(const Scratch& scratch, const std::string& name) {
    for (const auto& entry : fs::recursive_directory_iterator(scratch.root / "data"))
        if (entry.path().filename() == name) return entry.path();
    return {};
}

TEST(AppBatch, TheBatchStartKeepsTheProjectItReplacesAsBackup) {
    Scratch scratch;
    fs::create_directories(scratch.root / "b");
    std::ofstream(scratch.root / "b" / "job.bat") << "PRINT hello\nEXIT\n";
    const std::string batch = (scratch.root / "b" / "job.bat").string();
    const Started first = RunProgram(scratch, {"/vorn_%_", "/headless", "/batch", batch});
    ASSERT_EQ(first.status, 0) << first.err;
    // Beside the batch, under its name; none in the data folder under the run number.
    const fs::path project = scratch.root / "b" / "job.prjx", backup = scratch.root / "b" / "job.bak";
    ASSERT_TRUE(fs::exists(project));
    EXPECT_FALSE(fs::exists(backup));
    EXPECT_TRUE(FindInData(scratch, "job_0.prjx").empty());
    const std::string firstProject = ReadAll(project);
    // The first line holds the time of the save: make the two runs' files tell apart.
    std::ofstream(project, std::ios::binary | std::ios::app) << "# edited\r\n";

    const Started second = RunProgram(scratch, {"/vorn_%_", "/headless", "/batch", batch});
    ASSERT_EQ(second.status, 0) << second.err;
    ASSERT_TRUE(fs::exists(backup));
    EXPECT_EQ(ReadAll(backup), firstProject + "# edited\r\n");
    EXPECT_EQ(ReadAll(project).find("# edited"), std::string::npos);
}

// A project beside the batch under its name that the start would replace is either kept as job.bak or,
// when it is the one an earlier run of the batch wrote, replaced without a copy; one that can be
// neither (a job.bak of the user's own is in the way) stops the batch before anything is written.
TEST(AppBatch, TheBatchStartNeverLosesAProjectOfTheUsersOwn) {
    const std::string text = "PRINT hello\nEXIT\n";
    // A project file the user made: what a batch start writes, with a line of the user's own.
    Scratch scratch;
    fs::create_directories(scratch.root / "u");
    std::ofstream(scratch.root / "u" / "job.bat") << text;
    ASSERT_EQ(RunProgram(scratch, {"/vorn_%_", "/headless", "/batch", (scratch.root / "u" / "job.bat").string()})
                  .status,
              0);
    const std::string own = ReadAll(scratch.root / "u" / "job.prjx") + "# mine\r\n";
    const std::string notes = "my own notes\n";

    struct Case {
        const char* what;
        bool ownProject;     // job.prjx is the user's before the first run
        bool notesFirst;     // job.bak holds the user's notes before the first run
        bool notesSecond;    // job.bak holds the user's notes before the second run
        int firstStatus;
        int secondStatus;
        const std::string* projectAtEnd; // null: the batch's own project
        const std::string* backupAtEnd;  // null: none
    } cases[] = {
        {"own project, notes in the way", true, true, false, 4, 4, &own, &notes},
        {"own project kept over two runs", true, false, false, 0, 0, nullptr, &own},
        {"earlier run's project, notes beside", false, false, true, 0, 0, nullptr, &notes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = scratch.root / "b";
        fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path project = folder / "job.prjx", backup = folder / "job.bak";
        const std::string batch = (folder / "job.bat").string();
        std::ofstream(batch) << text;
        if (c.ownProject) std::ofstream(project, std::ios::binary) << own;
        if (c.notesFirst) std::ofstream(backup, std::ios::binary) << notes;
        const Started first = RunProgram(scratch, {"/vorn_%_", "/headless", "/batch", batch});
        EXPECT_EQ(first.status, c.firstStatus) << first.err;
        if (c.firstStatus == 4) {
            EXPECT_NE(first.err.find(project.string()), std::string::npos) << first.err;
        }
        if (c.notesSecond) std::ofstream(backup, std::ios::binary) << notes;
        const Started second = RunProgram(scratch, {"/vorn_%_", "/headless", "/batch", batch});
        EXPECT_EQ(second.status, c.secondStatus) << second.err;
        EXPECT_EQ(second.err.find("hello") != std::string::npos, c.secondStatus == 0) << second.err;
        ASSERT_TRUE(fs::exists(project));
        if (c.projectAtEnd) {
            EXPECT_TRUE(ReadAll(project) == *c.projectAtEnd) << "the user's project was replaced";
        } else {
            EXPECT_EQ(ReadAll(project).find("# mine"), std::string::npos);
        }
        ASSERT_EQ(fs::exists(backup), c.backupAtEnd != nullptr);
        if (c.backupAtEnd) {
            EXPECT_TRUE(ReadAll(backup) == *c.backupAtEnd) << ReadAll(backup).substr(0, 200);
        }
    }
}

// The start project's load deletes the kernel's log and text file named after the project, and its
// save replaces the project and keeps the former one as backup: a batch named like one of them is
// still there, as it was, when its run has ended, and its lines were carried out.
TEST(AppBatch, ABatchNamedLikeAFileOfItsStartProjectSurvivesItsRun) {
    Scratch scratch;
    fs::create_directories(scratch.root / "b");
    const std::string text = "PRINT still here\nEXIT\n";
    for (const char* name : {"job.txt", "job.log", "job.prjx", "job.bak"}) {
        SCOPED_TRACE(name);
        const fs::path batch = scratch.root / "b" / name;
        std::ofstream(batch, std::ios::binary) << text;
        const Started run = RunProgram(scratch, {"/vorn_%_", "/headless", "/batch", batch.string()});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.err.find("still here"), std::string::npos) << run.err;
        EXPECT_EQ(ReadAll(batch), text);
        fs::remove(batch);
    }
}

// The machine model step on the sample mill: loaded after its machine, then unloaded, with no
// message about the model file.
TEST(AppBatch, MachineModelStepLoadsTheSampleModel) {
    Scratch scratch;
    fs::copy(fs::path(SIM_SAMPLES_DIR) / "machines", scratch.root / "machines", fs::copy_options::recursive);
    fs::create_directories(scratch.root / "b");
    std::ofstream(scratch.root / "b" / "job.bat")
        << "LOADMACHINE ../machines/vertical_mill_3axis.mch\nLOAD_VM on "
           "../machines/vertical_mill_3axis.msfx\n"
           "LOAD_VM off\nEXIT\n";
    const Started run =
        RunProgram(scratch, {"/vorn_%_", "/headless", "/batch", (scratch.root / "b" / "job.bat").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("[2/4] LOAD_VM on ../machines/vertical_mill_3axis.msfx\n"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("[4/4] EXIT\n"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("E-1992"), std::string::npos) << run.err;
}

// An ASCII STL of the box from `lo` to `hi`: twelve triangles, counter-clockwise seen from outside.
std::string BoxStl(const double lo[3], const double hi[3]) {
    const auto corner = [&](int bits) {
        std::ostringstream c;
        c << (bits & 1 ? hi[0] : lo[0]) << " " << (bits & 2 ? hi[1] : lo[1]) << " " << (bits & 4 ? hi[2] : lo[2]);
        return c.str();
    };
    // The faces over corner numbers (bit 0 x, bit 1 y, bit 2 z).
    const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    std::ostringstream s;
    s << "solid box\n";
    for (const auto& f : faces)
        for (const int second : {1, 2})
            s << "facet normal 0 0 0\nouter loop\nvertex " << corner(f[0]) << "\nvertex " << corner(f[second])
              << "\nvertex " << corner(f[second + 1]) << "\nendloop\nendfacet\n";
    s << "endsolid box\n";
    return s.str();
}

// MODELCOMP compares the box stock (coarse) with a design 1 mm lower: the kernel reports the uncut
// areas, one per cell of the area grid's top layer.
TEST(AppBatch, ModelComparisonReportsTheUncutLayer) {
    Scratch scratch;
    fs::copy(fs::path(SIM_SAMPLES_DIR) / "machines", scratch.root / "machines", fs::copy_options::recursive);
    fs::create_directories(scratch.root / "b");
    const double lo[3] = {0, 0, -10}, hi[3] = {20, 20, -1};
    std::ofstream(scratch.root / "b" / "design.stl") << BoxStl(lo, hi);
    std::ofstream(scratch.root / "b" / "job.bat")
        << "LOADMACHINE ../machines/vertical_mill_3axis.mch\nFINENESS_SLIDER -4\n"
           "LOADBOXMATERIAL 20 20 10 0 0 -10\nMODELCOMP design.stl 0.1\nEXIT\n";
    const Started run =
        RunProgram(scratch, {"/vorn_%_", "/headless", "/batch", (scratch.root / "b" / "job.bat").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("[4/5] MODELCOMP design.stl 0.1\n"), std::string::npos) << run.err;
    const std::size_t uncut = run.err.find("Uncut areas: ");
    ASSERT_NE(uncut, std::string::npos) << run.err;
    EXPECT_EQ(std::stol(run.err.substr(uncut + 13)), 100) << "every cell of the 10 x 10 top layer";
    EXPECT_NE(run.err.find("Gouge areas: 0"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("E-1404"), std::string::npos) << run.err;
}

TEST(AppBatch, BrokenBatchesNameTheirLineAndKeepEarlierOutputs) {
    Scratch scratch;
    for (const char* folder : {"machines", "tools", "nc"})
        fs::copy(fs::path(SIM_SAMPLES_DIR) / folder, scratch.root / folder, fs::copy_options::recursive);
    fs::create_directories(scratch.root / "b" / "out");
    std::ofstream(scratch.root / "b" / "out" / "stock.wrk") << "previous run";
    // A machine file broken at its line 7.
    {
        std::ifstream in(scratch.root / "machines" / "vertical_mill_3axis.mch");
        std::ofstream broken(scratch.root / "machines" / "broken.mch");
        std::string line;
        for (int n = 1; std::getline(in, line); ++n)
            broken << (n == 7 ? std::string("@@@ not a machine line") : line) << "\n";
    }
    // A tool file of which no line is a tool file's.
    std::ofstream(scratch.root / "tools" / "garbage.tol") << "garbage line here\nmore junk 1 2 3\n";
    struct Case {
        const char* what;
        const char* lines;
        int status;
        std::vector<std::string> err;
    } cases[] = {
        {"missing program",
         "LOADMACHINE ../machines/vertical_mill_3axis.mch\nCUT ../nc/missing.nc\nSAVEWORK out/stock.wrk\n",
         4,
         {"job.bat:2: CUT ../nc/missing.nc: -1600 " + KernelMessage(-1600), "2.  CUT ../nc/missing.nc"}},
        {"broken machine",
         "LOADMACHINE ../machines/broken.mch\nLBOX 100 100 50\nSAVEWORK out/stock.wrk\n",
         2,
         {"[1/3] LOADMACHINE ../machines/broken.mch", "E-1994 ", "broken.mch:7: @@@ not a machine line"}},
        {"garbage tool file",
         "LOADMACHINE ../machines/vertical_mill_3axis.mch\nLOADTOOLSET ../tools/garbage.tol\nSAVEWORK out/stock.wrk\n",
         2,
         {"[2/3] LOADTOOLSET ../tools/garbage.tol", "E-1988 "}},
    };
    for (const Case& c : cases) {
        std::ofstream(scratch.root / "b" / "job.bat") << c.lines;
        const Started run = RunProgram(
            scratch, {"/vorn_%_", "/headless", "/batch", (scratch.root / "b" / "job.bat").string()});
        EXPECT_EQ(run.status, c.status) << c.what << "\n" << run.err;
        for (const std::string& text : c.err)
            EXPECT_NE(run.err.find(text), std::string::npos) << c.what << ": " << text << "\n" << run.err;
        EXPECT_EQ(ReadAll(scratch.root / "b" / "out" / "stock.wrk"), "previous run") << c.what;
        EXPECT_EQ(ReadAll(scratch.root / "b" / "job.progress.log"), run.err) << c.what;
    }
}

} // namespace

namespace {

struct DxfLine {
    double x1, y1, z1, x2, y2, z2;
};

// The LINE entities of an ASCII DXF file (group codes 10-31).
std::vector<DxfLine> DxfLines(const std::string& text) {
    std::vector<DxfLine> lines;
    std::istringstream in(text);
    std::string code, value;
    DxfLine* line = nullptr;
    while (std::getline(in, code) && std::getline(in, value)) {
        const int group = std::atoi(code.c_str());
        if (group == 0) {
            line = nullptr;
            if (value.rfind("LINE", 0) == 0) line = &lines.emplace_back();
            continue;
        }
        if (!line) continue;
        const double v = std::atof(value.c_str());
        switch (group) {
        case 10:
            line->x1 = v;
            break;
        case 20:
            line->y1 = v;
            break;
        case 30:
            line->z1 = v;
            break;
        case 11:
            line->x2 = v;
            break;
        case 21:
            line->y2 = v;
            break;
        case 31:
            line->z2 = v;
            break;
        default:
            break;
        }
    }
    return lines;
}

// SAVEWORK to a .dxf file writes the stock's outline seen from above: the border of the 100 x 100 box
// and both walls of the slot, at the heights of the tops they bound.
TEST(AppBatch, StockOutlineAsDxfShowsTheBorderAndTheSlot) {
    Scratch scratch;
    for (const char* folder : {"machines", "tools", "nc"})
        fs::copy(fs::path(SIM_SAMPLES_DIR) / folder, scratch.root / folder, fs::copy_options::recursive);
    fs::create_directories(scratch.root / "b");
    // The box on the standard grid (FINENESS_SLIDER 0), whatever level the start left the work at.
    std::ofstream(scratch.root / "b" / "plan.bat")
        << "LOADMACHINE ../machines/vertical_mill_3axis.mch\nLOADTOOLSET ../tools/sample.tol\n"
           "FINENESS_SLIDER 0\nLOADBOXMATERIAL 100 100 50 0 0 -50\nCUT ../nc/O0001.nc\nSAVEWORK out/plan.dxf\n"
           "EXIT\n";
    const Started run =
        RunProgram(scratch, {"/vorn_%_", "/headless", "/batch", (scratch.root / "b" / "plan.bat").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<DxfLine> lines = DxfLines(ReadAll(scratch.root / "b" / "out" / "plan.dxf"));
    ASSERT_FALSE(lines.empty());
    double length = 0, slotWalls = 0;
    for (const DxfLine& l : lines) {
        EXPECT_EQ(l.z1, l.z2);
        EXPECT_TRUE(std::fabs(l.z1) < 1e-3 || std::fabs(l.z1 + 5) < 1e-3) << l.z1; // dexel heights
        for (double c : {l.x1, l.y1, l.x2, l.y2})
            EXPECT_TRUE(c > -1e-6 && c < 100 + 1e-6) << c;
        const double n = std::hypot(l.x2 - l.x1, l.y2 - l.y1);
        length += n;
        // The slot (10 mm wide along Y50, 5 mm deep) has its walls across the whole stock.
        if (l.y1 == l.y2 && l.y1 > 40 && l.y1 < 60) slotWalls += n;
    }
    // Border and walls; the dexel columns (0.5 mm) may move a wall by one column.
    EXPECT_NEAR(length, 600, 2);
    EXPECT_NEAR(slotWalls, 200, 1);
}

} // namespace

namespace {

// The cut is the same whether one worker or the whole pool subtracts the moves: the STL files match
// byte for byte ("/wxwcompn" keeps the kernel to one worker). The sample job runs on the coarsest
// grid (FSLIDER after the machine's load), with a fifth of the default's tiles; its moves still go
// through the pool.
TEST(AppBatch, TheStockIsTheSameForOneWorkerAndForThePool) {
    std::string stl[2];
    for (int single = 0; single < 2; ++single) {
        Scratch scratch;
        for (const char* folder : {"machines", "tools", "nc", "batch"})
            fs::copy(fs::path(SIM_SAMPLES_DIR) / folder, scratch.root / folder, fs::copy_options::recursive);
        {
            const fs::path job = scratch.root / "batch" / "demo.bat";
            std::string text = ReadAll(job);
            const std::size_t machine = text.find("LOADMACHINE ");
            ASSERT_NE(machine, std::string::npos);
            text.insert(text.find('\n', machine) + 1, "FSLIDER -4\n");
            std::ofstream(job, std::ios::binary | std::ios::trunc) << text;
        }
        std::vector<std::string> args = {"/vorn_%_", "/headless", "/batch",
                                         (scratch.root / "batch" / "demo.bat").string()};
        if (single) args.push_back("/wxwcompn");
        const Started run = RunProgram(scratch, args);
        ASSERT_EQ(run.status, 0) << run.err;
        stl[single] = ReadAll(scratch.root / "batch" / "out" / "stock.stl");
    }
    ASSERT_GT(stl[0].size(), 84u);
    EXPECT_TRUE(stl[0] == stl[1]);
}

} // namespace

namespace {

// The project named on the command line is loaded at start: the machine file on the load job's
// worker, then its tool file and program, so that the program stands ready to run.
TEST(AppProject, TheStartupProjectLoadsItsMachineToolsAndProgram) {
    Scratch scratch;
    const fs::path project = WriteSampleProject(scratch.root / "p", true);
    CAppConsoleOutput out;
    CSimstudioApp app(out, scratch.Environment());
    ASSERT_TRUE(app.InitInstance({L"/vorn_%_", L"/prjf", project.wstring()}));
    app.Run();
    EXPECT_EQ(app.ProjectPath(), project.wstring());
    EXPECT_EQ(CNcStatWnd(0).FileCount(), 1);
    for (long i = 0; tagMessage* m = guiGetMessage(i); ++i)
        EXPECT_TRUE(m->code != -1994 && m->code != -1996 && m->code != -1004) << m->code;
    // The tool file reached channel 0: written back, it holds the sample's first tool.
    const fs::path tools = scratch.root / "back.tol";
    ASSERT_EQ(guiSaveTolFile(0, tools.wstring().c_str()), 0);
    EXPECT_NE(ReadAll(tools).find("T1"), std::string::npos) << ReadAll(tools);
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace

namespace {

// The kernel names the first work at its start from the program's texts: they must be in before it.
TEST(AppStart, TheFirstWorkIsNamedFromTheProgramsTexts) {
    Scratch scratch;
    CAppConsoleOutput out;
    CSimstudioApp app(out, scratch.Environment());
    ASSERT_TRUE(app.InitInstance({L"/vorn_%_"}));
    // The start-up project here names no work, so nothing names it again after the kernel's start.
    app.Run();
    tagWrkJigInterface work;
    ASSERT_EQ(guiGetWorkParamsWJ(0, 1, &work), 1);
    const simstudiores::KernelTextTable labels = simstudiores::KernelLabelTexts();
    std::string workText;
    for (std::size_t i = 0; i < labels.count; ++i)
        if (labels.entries[i].id == 500) workText = labels.entries[i].text;
    ASSERT_FALSE(workText.empty());
    EXPECT_EQ(std::wstring(work.name), std::wstring(workText.begin(), workText.end()) + L"1");
    app.ExitInstance();
}

} // namespace

namespace {

// A batch in a folder with a blank in its name, its files in a Japanese-named folder beside it (the
// batch file itself in code page 932): the work file is written and loaded back, the program cut,
// the stock compared; a second work loaded after the comparison rebuilds the first from the file it
// stands on, so the cut stock is still there at the end.
TEST(AppBatch, JapaneseFolderNamesAndAComparisonKeepTheCutStock) {
    Scratch scratch;
    for (const char* folder : {"machines", "tools", "nc"})
        fs::copy(fs::path(SIM_SAMPLES_DIR) / folder, scratch.root / folder, fs::copy_options::recursive);
    const fs::path folder = scratch.root / "b" / "sp ace";
    const fs::path files = folder / fs::path(u8"日本語");
    fs::create_directories(files);
    fs::copy_file(scratch.root / "nc" / "O0001.nc", files / fs::path(u8"加工 1.nc"));
    const double lo[3] = {0, 0, -50}, hi[3] = {100, 100, 0};
    std::ofstream(files / "design.stl") << BoxStl(lo, hi);
    const std::string japanese = "\x93\xfa\x96\x7b\x8c\xea", original = "\x8c\xb3",
                      machining = "\x89\xc1\x8d\x48";
    // The box on the standard grid (FINENESS_SLIDER 0), whatever level the start left the work at.
    std::ofstream(folder / "job.bat", std::ios::binary)
        << "LOADMACHINE ../../machines/vertical_mill_3axis.mch\nLOADTOOLSET ../../tools/sample.tol\n"
           "FINENESS_SLIDER 0\nLOADBOXMATERIAL 100 100 50 0 0 -50\n"
        << "SAVEWORK \"" << japanese << "/" << original << " box.wrk\"\n"
        << "LOADWORK \"" << japanese << "\\" << original << " box.wrk\" 0 0 -50\n"
        << "CUT \"" << japanese << "/" << machining << " 1.nc\"\n"
        << "MODELCOMP \"" << japanese << "/design.stl\" 0.2\n"
        << "LOADBOXMATERIALEX 2 100 100 50 300 0 -50\nPRINTVOLUME\nEXIT\n";
    const Started run =
        RunProgram(scratch, {"/vorn_%_", "/headless", "/batch", (folder / "job.bat").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_GT(fs::file_size(files / fs::path(u8"元 box.wrk")), 128u);
    const std::size_t at = run.err.find("Stock volume: ");
    ASSERT_NE(at, std::string::npos) << run.err;
    EXPECT_NEAR(std::stod(run.err.substr(at + 14)), 495000.0, 4950.0) << run.err;
    EXPECT_EQ(run.err.find("E-3909"), std::string::npos) << run.err;
}

} // namespace
