// The processing optimisation's dialog: its controls through the states, the optimised length
// offsets, the result files and their copies, the save commands, the interrupt and the OK.
#include "ProcessingOptimizeFakes.h"

#include "simstudio/tooldlg/ProcessingOptimize.h"

#include "platform/FileSystem.h"
#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Runs the optimisation dialog against a recording kernel, host and view, with real files in a
// temporary folder. The fixture fixes the clock and creates the dialog, so each test starts with
// the controls of state 0. The usual path is WriteResults, then state 3, then the save commands or
// OK, with the effects read from the kernel's call list, the host's log, the view's fields and the
// disk. The log and the view belong to the fixture and not to the dialog, so they can still be
// checked once the dialog is destroyed. Paths the dialog builds mix both kinds of separator and go
// through Local before the disk is asked.
std::wstring PoText(std::uint32_t id) {
    return platform::WideFromUtf8(simstudiores::LoadString(id));
}

// A file that cannot be opened reads as an empty string, so comparing two reads proves a copy only
// if the source is known to exist.
std::string PoRead(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Kept apart from PoHost because the dialog owns the host: the test sets the answers here and
// reads the calls here, even after the dialog has gone.
struct PoHostLog {
    std::vector<std::string> calls;
    std::wstring userFolder, edition, project;
    std::uint32_t runWord = 0;
    // The dialog gets the address of this cell and writes its stop request straight into it, so no
    // call is logged for it.
    std::atomic<std::int16_t> stop{0};
    bool holds = true, okAnswer = true;
    int destroyed = 0;
};

class PoHost final : public ProcessingOptimizeHost {
public:
    explicit PoHost(PoHostLog& log) : m_log(log) {}
    long LoadToolFile(int channel, const std::wstring& path, int show) override {
        m_log.calls.push_back("load " + std::to_string(channel) + " " + platform::Utf8FromWide(path) + " " +
                              std::to_string(show));
        return 0;
    }
    void RefreshDataPanes() override { m_log.calls.push_back("panes"); }
    void PostReset() override { m_log.calls.push_back("post reset"); }
    // Both masks are logged as decimal numbers, so 0x80000000 appears as 2147483648.
    void ChangeModeFlags(std::uint32_t clear, std::uint32_t set) override {
        m_log.calls.push_back("mode " + std::to_string(clear) + " " + std::to_string(set));
    }
    void RedrawViews() override { m_log.calls.push_back("redraw"); }
    std::wstring UserFolder() override { return m_log.userFolder; }
    std::wstring EditionWord() override { return m_log.edition; }
    std::wstring ProjectPath() override { return m_log.project; }
    std::uint32_t RunningJobWord() override { return m_log.runWord; }
    std::atomic<std::int16_t>* StopCell() override { return &m_log.stop; }
    bool HoldsDialog() override { return m_log.holds; }
    bool AskOkCancel(std::uint32_t id) override {
        m_log.calls.push_back("ask " + std::to_string(id));
        return m_log.okAnswer;
    }
    // Only counts. TearDown looks at this count to avoid destroying the dialog a second time.
    void DialogDestroyed(CProcessingOptimize*) override { ++m_log.destroyed; }

private:
    PoHostLog& m_log;
};

class PoView final : public ProcessingOptimizeView {
public:
    std::map<int, bool> enabled;
    std::map<int, std::wstring> texts;
    std::wstring title, proposed, fallback, chosen, asked;
    int kind = -1, released = 0, greyed = 0;
    bool choose = true, yes = false, opens = true;
    // Filled even when opens is false: it holds the attempts to open a file, not the successes.
    std::vector<std::wstring> opened;
    std::vector<std::uint32_t> warnings;
    void SetTitle(const std::wstring& t) override { title = t; }
    void SetControlText(int id, const std::wstring& t) override { texts[id] = t; }
    void EnableControl(int id, bool on) override { enabled[id] = on; }
    void GreyCloseItem() override { ++greyed; }
    // Hands out the chosen path even when choose is false, so the dialog must go by the return
    // value and not by the path.
    bool ChooseSaveFile(int k, const std::wstring& p, const std::wstring& f, std::wstring& c) override {
        kind = k;
        proposed = p;
        fallback = f;
        c = chosen;
        return choose;
    }
    bool AskYesNo(const std::wstring& text) override {
        asked = text;
        return yes;
    }
    void Warn(std::uint32_t id) override { warnings.push_back(id); }
    bool OpenFileInViewer(const std::wstring& path) override {
        opened.push_back(path);
        return opens;
    }
    // The view is a member of the fixture, so a release is counted and nothing is deleted.
    void Release() override { ++released; }
};

class ProcessingOptimizeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X in place, so the pattern has to be a writable string;
        // afterwards it holds the name of the new folder.
        std::string pattern = (fs::temp_directory_path() / "procoptXXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // The separator at the end is needed, because the dialog puts the edition word directly
        // after the folder.
        log.userFolder = platform::WideFromUtf8(dir.string()) + L"/";
        log.edition = L"pro";
        kernel.projectToolFile = platform::WideFromUtf8((dir / "job" / "tools.tol").string());
        // Makes the folder of the project's tool file, but not the edition's folder "pro", which
        // WriteResults has to provide.
        fs::create_directories(dir / "job");
        dialog = new CProcessingOptimize(kernel, std::make_unique<PoHost>(log));
        // A fixed time makes the result names predictable. They follow the local time zone, so the
        // tests build the expected name with ResultBaseName instead of spelling it out.
        dialog->SetClock([] { return std::time_t{1741010709}; });
        dialog->Create(&view);
    }
    void TearDown() override {
        // A test that ended with OK or DestroyWindow has already destroyed the dialog, and the
        // pointer must not be used again.
        if (dialog && log.destroyed == 0) dialog->DestroyWindow();
        std::error_code ignored;
        // The error code overload keeps a failed removal from throwing out of TearDown.
        fs::remove_all(dir, ignored);
    }
    fs::path Local(const std::wstring& path) const { return fs::path(platform::NativePath(path)); }

    RecordingOptimizeCalls kernel;
    PoHostLog log;
    PoView view;
    CProcessingOptimize* dialog = nullptr;
    fs::path dir;
};

TEST_F(ProcessingOptimizeTest, ControlsFollowTheStates) {
    // If the string table gave no text, the comparisons below could hold between empty strings and
    // prove nothing.
    ASSERT_FALSE(PoText(828).empty());
    EXPECT_EQ(view.title, PoText(828));
    EXPECT_EQ(view.texts[CProcessingOptimize::kIdState], PoText(45059));
    EXPECT_EQ(view.texts[CProcessingOptimize::kIdInterrupt], PoText(2749));
    EXPECT_EQ(view.texts[CProcessingOptimize::kIdSaveTools], PoText(1074));
    EXPECT_EQ(view.texts[CProcessingOptimize::kIdSaveReport], PoText(1073));
    EXPECT_EQ(view.greyed, 1);
    // In the order of the enabled column of the cases below: interrupt, save tools, save report,
    // OK.
    const int ids[] = {CProcessingOptimize::kIdInterrupt, CProcessingOptimize::kIdSaveTools,
                       CProcessingOptimize::kIdSaveReport, CProcessingOptimize::kIdOk};
    struct Case {
        int state;
        bool enabled[4];
        std::uint32_t text, title;
    };
    const Case cases[] = {{0, {true, false, false, false}, 45059, 828},
                          {2, {true, false, false, false}, 2748, 828},
                          {3, {false, true, true, true}, 2747, 829}};
    for (const Case& c : cases) {
        // State 0 is not set here: it is the one Create left, so the first case checks the dialog
        // as it opens.
        if (c.state) dialog->SetState(c.state);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(view.enabled[ids[i]], c.enabled[i]) << c.state << " control " << ids[i];
            EXPECT_EQ(dialog->IsEnabled(ids[i]), c.enabled[i]) << c.state << " control " << ids[i];
        }
        EXPECT_EQ(dialog->StateText(), PoText(c.text)) << c.state;
        EXPECT_EQ(view.title, PoText(c.title)) << c.state;
    }
}

TEST_F(ProcessingOptimizeTest, LengthOffsetsOfMillingToolsWithAnHOffset) {
    using E = RecordingOptimizeCalls::Entry;
    // T5 with H5 is the one pair that meets each condition. The others each miss one of them, so a
    // check that was dropped would show up as a changed H value or a higher count.
    kernel.list = {E{u'T', true, 5},       E{u'H', false, 5, 80.0}, E{u'T', true, 6},
                   E{u'T', true, 10000},   E{u'H', false, 10000},   E{u'T', false, 7},
                   E{u'H', false, 7, 3.0}, E{u'D', true, 8},        E{u'H', false, 8, 4.0},
                   E{u'T', true, 9},       E{u'H', false, 9, 9.0},  E{u'T', true, 11},
                   E{u'H', false, 11, 1.0}};
    // Tool 10000 has a length and an H entry, so only the limit can hold it back: with a maximum
    // of 10000, the number 10000 itself is already too high.
    kernel.optLengths = {{5, 120.5}, {6, 50.0}, {10000, 7.0}, {7, 70.0}, {8, 80.0}, {11, 110.0}};
    kernel.addFails = {11};
    // T5 gets its length; T6 has no H6; T10000 is past the offsets; T7 is no milling tool, D8 no
    // tool; T9 has no optimised length; H11 cannot be made current.
    EXPECT_EQ(dialog->CollectLengthOffsets(), 1);
    EXPECT_DOUBLE_EQ(kernel.H(5), 120.5);
    // No H entry may be created for a tool that had none.
    EXPECT_EQ(kernel.Find(u'H', 6), -1);
    EXPECT_DOUBLE_EQ(kernel.H(10000), 0.0);
    EXPECT_DOUBLE_EQ(kernel.H(7), 3.0);
    EXPECT_DOUBLE_EQ(kernel.H(8), 4.0);
    EXPECT_DOUBLE_EQ(kernel.H(9), 9.0);
    EXPECT_DOUBLE_EQ(kernel.H(11), 1.0);
    EXPECT_EQ(kernel.Count("commit 0"), 1);
    // The list changes only after the walk.
    const long firstAdd = kernel.Index("add 5 5");
    ASSERT_GE(firstAdd, 0);
    // Adding moves the cursor the walk depends on, so an add in the middle of the walk would lose
    // its place. After the first add there must be no further read.
    for (long i = firstAdd; i < static_cast<long>(kernel.calls.size()); ++i)
        EXPECT_NE(kernel.calls[static_cast<std::size_t>(i)].rfind("read ", 0), 0u) << kernel.calls[i];
}

TEST_F(ProcessingOptimizeTest, ResultsAreWrittenIntoTheEditionsFolderUnderTheTimeOfTheCall) {
    log.project = L"/work/job.prjx";
    ASSERT_EQ(dialog->WriteResults(), 0);
    // The edition word is followed by a backslash even though the user folder ends in a slash.
    const std::wstring base = log.userFolder + L"pro\\" + CProcessingOptimize::ResultBaseName(1741010709);
    EXPECT_EQ(dialog->ToolFilePath(), base + L".tol");
    EXPECT_EQ(dialog->ReportPath(), base + L".csv");
    EXPECT_EQ(dialog->ProjectToolFilePath(), kernel.projectToolFile);
    EXPECT_EQ(kernel.projectAsked, L"/work/job.prjx");
    // Spelled with the native path here, to show that the backslash in the name became a folder
    // and not part of the file name.
    EXPECT_TRUE(fs::exists(
        dir / "pro" / (platform::Utf8FromWide(CProcessingOptimize::ResultBaseName(1741010709)) + ".tol")));
    EXPECT_TRUE(fs::exists(Local(dialog->ReportPath())));
    // The tool file comes first because its failure has to stop the report.
    EXPECT_LT(kernel.Index("save tools " + platform::Utf8FromWide(dialog->ToolFilePath()) + " 0"),
              kernel.Index("csv " + platform::Utf8FromWide(dialog->ReportPath())));

    // The last results have a fixed name in the same folder, while the dated files stay where they
    // are.
    dialog->CopyToLastResults();
    EXPECT_EQ(PoRead(dir / "pro" / "lastopt.tol"), PoRead(Local(dialog->ToolFilePath())));
    EXPECT_EQ(PoRead(dir / "pro" / "lastopt.csv"), PoRead(Local(dialog->ReportPath())));

    // The standard edition has no name: one more separator.
    log.edition.clear();
    // With an empty edition the separator is still added, so the path has a slash followed by a
    // backslash and the file lands in the user folder itself.
    ASSERT_EQ(dialog->WriteResults(), 0);
    EXPECT_EQ(dialog->ToolFilePath(),
              log.userFolder + L"\\" + CProcessingOptimize::ResultBaseName(1741010709) + L".tol");
}

TEST_F(ProcessingOptimizeTest, AFailedToolFileWritesNoReport) {
    kernel.saveResult = -3;
    // The kernel's own code is passed on unchanged.
    EXPECT_EQ(dialog->WriteResults(), -3);
    EXPECT_EQ(kernel.Count("csv " + platform::Utf8FromWide(dialog->ReportPath())), 0);
    dialog->CopyToLastResults(); // nothing to copy, and no complaint
    EXPECT_FALSE(fs::exists(dir / "pro" / "lastopt.tol"));
}

TEST_F(ProcessingOptimizeTest, ResultNameFollowsTheLocalTime) {
    std::tm t{};
    // tm counts years from 1900 and months from 0, so 125 and 2 mean March 2025, written as
    // 202503. With tm_isdst at -1 mktime finds out about summer time itself. Both mktime and the
    // name use local time, so the test holds in any zone.
    t.tm_year = 125, t.tm_mon = 2, t.tm_mday = 3, t.tm_hour = 14, t.tm_min = 5, t.tm_sec = 9, t.tm_isdst = -1;
    EXPECT_EQ(CProcessingOptimize::ResultBaseName(std::mktime(&t)), L"_opt_20250303_140509");
}

TEST_F(ProcessingOptimizeTest, SaveCommandsCopyTheResultsToTheChosenFiles) {
    ASSERT_EQ(dialog->WriteResults(), 0);
    // The save commands are enabled in state 3, once the results are there.
    dialog->SetState(3);
    view.chosen = platform::WideFromUtf8((dir / "job" / "kept.tol").string());
    dialog->OnSaveToolFile();
    EXPECT_EQ(view.kind, 3);
    // The proposal lies beside the project's tool file and takes its name with "_opt" before the
    // extension; the project's own file is the fallback.
    EXPECT_EQ(view.proposed, platform::WideFromUtf8((dir / "job" / "tools_opt.tol").string()));
    EXPECT_EQ(view.fallback, kernel.projectToolFile);
    EXPECT_EQ(PoRead(dir / "job" / "kept.tol"), PoRead(Local(dialog->ToolFilePath())));

    struct Case {
        bool yes, opens;
        std::size_t opened, warnings;
    };
    // The view's lists are not cleared between the rounds, so the counts add up. The third round
    // makes a second attempt to open the file, which fails and brings the first warning.
    for (const Case& c : {Case{false, true, 0, 0}, Case{true, true, 1, 0}, Case{true, false, 2, 1}}) {
        view.yes = c.yes;
        view.opens = c.opens;
        view.chosen = platform::WideFromUtf8((dir / "job" / "kept.csv").string());
        dialog->OnSaveReport();
        EXPECT_EQ(view.kind, 13);
        // The report is proposed under the tool file's name with the extension changed and without
        // "_opt".
        EXPECT_EQ(view.proposed, platform::WideFromUtf8((dir / "job" / "tools.csv").string()));
        EXPECT_EQ(PoRead(dir / "job" / "kept.csv"), PoRead(Local(dialog->ReportPath())));
        EXPECT_EQ(view.asked, PoText(40017) + L"\n" + PoText(40016));
        EXPECT_EQ(view.opened.size(), c.opened);
        EXPECT_EQ(view.warnings.size(), c.warnings);
    }
    EXPECT_EQ(view.warnings.front(), 40074u);

    // A cancelled choice copies nothing.
    fs::remove(dir / "job" / "kept.tol");
    view.choose = false;
    dialog->OnSaveToolFile();
    EXPECT_FALSE(fs::exists(dir / "job" / "kept.tol"));
}

// A report that could not be copied to the chosen file was not saved: the dialog does not say it was,
// nor offers to open a file that is not there.
TEST_F(ProcessingOptimizeTest, AReportThatCannotBeCopiedIsNotCalledSaved) {
    ASSERT_EQ(dialog->WriteResults(), 0);
    dialog->SetState(3);
    // Even a user who would say yes must not be asked, so the answer is set to the one that would
    // open the file.
    view.yes = true;
    // The folder does not exist, which makes the copy fail.
    view.chosen = platform::WideFromUtf8((dir / "no such folder" / "kept.csv").string());
    dialog->OnSaveReport();
    EXPECT_FALSE(fs::exists(dir / "no such folder" / "kept.csv"));
    EXPECT_EQ(view.asked, L"");
    EXPECT_TRUE(view.opened.empty());
}

// Cut to 259 units, a chosen path would name another file, which the copy would replace: nothing is
// written for it, and the longest path that fits is written whole.
TEST_F(ProcessingOptimizeTest, ASaveToAPathTooLongIsNotWrittenElsewhere) {
    ASSERT_EQ(dialog->WriteResults(), 0);
    dialog->SetState(3);
    const std::wstring folder = platform::WideFromUtf8((dir / "job" / std::string(100, 'f')).string()) + L"/";
    // Leaves room for a name: the length computed below is unsigned and would wrap round if the
    // folder took up the whole path. With a folder of 150 units the names get 106 and 105 letters.
    ASSERT_LT(folder.size(), 240u);
    fs::create_directories(Local(folder));
    // The path that is too long goes first. The two names differ in length, so the file from one
    // round cannot stand in for the other.
    for (const std::size_t units : {260u, 259u}) {
        SCOPED_TRACE(units);
        const std::wstring name = std::wstring(units - folder.size() - 4, L'k');
        view.chosen = folder + name + L".tol";
        dialog->OnSaveToolFile();
        view.chosen = folder + name + L".csv";
        dialog->OnSaveReport();
        const bool fits = units == 259;
        EXPECT_EQ(fs::exists(Local(folder + name + L".tol")), fits);
        EXPECT_EQ(fs::exists(Local(folder + name + L".csv")), fits);
        // Cutting 260 units to 259 drops the last letter, so a shortened path would end in ".to"
        // or ".cs".
        EXPECT_FALSE(fs::exists(Local(folder + name + L".to"))) << "cut to another name";
        EXPECT_FALSE(fs::exists(Local(folder + name + L".cs")));
    }
}

// The procedure's own files are copied and deleted, never a file of the user's: a project whose tool
// file is the last results' copy keeps it, and a result file the user saved over stays at the end.
TEST_F(ProcessingOptimizeTest, CopiesAndDeletionsLeaveTheUsersFilesAlone) {
    fs::create_directories(dir / "pro");
    // The project's tool file is the very file the last results are copied to, so a plain copy
    // would overwrite the user's tools.
    kernel.projectToolFile = log.userFolder + L"pro\\lastopt.tol";
    std::ofstream(dir / "pro" / "lastopt.tol") << "original tools\n";
    ASSERT_EQ(dialog->WriteResults(), 0);
    dialog->CopyToLastResults();
    EXPECT_EQ(PoRead(dir / "pro" / "lastopt.tol"), "original tools\n") << "the project's tool file";
    // Only the tool file is spared; the report has no such clash and is copied as usual.
    EXPECT_EQ(PoRead(dir / "pro" / "lastopt.csv"), PoRead(Local(dialog->ReportPath())));

    // The report saved under the procedure's own name of it is the user's file from then on.
    const std::wstring report = dialog->ReportPath(), tools = dialog->ToolFilePath();
    dialog->SetState(3);
    // The same file as the dialog's report but spelled with a slash where the dialog has a
    // backslash, so comparing the two paths as plain text would not show that they are one file.
    view.chosen = platform::WideFromUtf8((dir / "pro").string()) + L"/" +
                  report.substr(report.find_last_of(L"\\/") + 1);
    dialog->OnSaveReport();
    // Destroying the dialog is what removes the procedure's files, so the checks on the disk come
    // after it.
    dialog->DestroyWindow();
    EXPECT_EQ(log.destroyed, 1);
    EXPECT_TRUE(fs::exists(Local(report))) << "saved by the user";
    EXPECT_FALSE(fs::exists(Local(tools))) << "the procedure's own file goes";
    EXPECT_EQ(PoRead(dir / "pro" / "lastopt.tol"), "original tools\n");
}

// Once the optimised tools are loaded the kernel names their file as the project's: the reload
// takes the project's tool file as it was before the procedure loaded anything.
TEST_F(ProcessingOptimizeTest, ReloadTakesTheToolFileTheProjectHadBeforeTheResults) {
    // A copy, because the kernel's field is changed further down.
    const std::wstring original = kernel.projectToolFile;
    // Before any results exist the path comes from what the kernel names at this moment.
    dialog->ReloadProjectToolFile();
    ASSERT_EQ(dialog->ToolFilePath(), L"") << "nothing written yet";
    ASSERT_EQ(log.calls, (std::vector<std::string>{"load 0 " + platform::Utf8FromWide(original) + " 0", "panes"}));

    ASSERT_EQ(dialog->WriteResults(), 0);
    // Plays the kernel's part after a load: from now on it names the optimised file as the
    // project's. Asking it again would reload the results, so the dialog must use the path it
    // noted in WriteResults.
    kernel.projectToolFile = dialog->ToolFilePath();
    log.calls.clear();
    dialog->ReloadProjectToolFile();
    EXPECT_EQ(log.calls, (std::vector<std::string>{"load 0 " + platform::Utf8FromWide(original) + " 0", "panes"}));
}

TEST(ProcessingOptimizeNames, SuffixAndExtension) {
    // The dot in the folder "a.b" must not be taken for the start of an extension; only one after
    // the last separator counts, with either kind of separator.
    EXPECT_EQ(CProcessingOptimize::WithSuffix(L"C:\\a.b\\tools.tol", L"_opt"), L"C:\\a.b\\tools_opt.tol");
    EXPECT_EQ(CProcessingOptimize::WithSuffix(L"/a.b/tools", L"_opt"), L"/a.b/tools_opt");
    EXPECT_EQ(CProcessingOptimize::WithExtension(L"/a.b/tools", L".csv"), L"/a.b/tools.csv");
    // Only the last extension is replaced, so "t.v.tol" becomes "t.v.csv".
    EXPECT_EQ(CProcessingOptimize::WithExtension(L"d:\\x\\t.v.tol", L".csv"), L"d:\\x\\t.v.csv");
}

TEST_F(ProcessingOptimizeTest, InterruptOnlyWhileAJobRuns) {
    // With no job running, neither the stop request nor the suspend flag may be set.
    dialog->OnInterrupt();
    EXPECT_EQ(log.stop, 0);
    EXPECT_EQ(kernel.Count("suspend 1"), 0);
    log.runWord = 0x20000;
    dialog->OnInterrupt();
    EXPECT_EQ(log.stop, 1);
    EXPECT_EQ(kernel.Count("suspend 1"), 1);
    // Without the frame's dialog only the stop request goes.
    log.stop = 0;
    log.holds = false;
    dialog->OnInterrupt();
    EXPECT_EQ(log.stop, 1);
    EXPECT_EQ(kernel.Count("suspend 1"), 1);
}

TEST_F(ProcessingOptimizeTest, RunSettingsComeBack) {
    // The order is optional stop, M00 and breakpoint. The 8 differs from the 4 the kernel holds,
    // so the restored value can only come from what was saved here.
    dialog->SaveRunSettings(1, 0, 8);
    dialog->RestoreRunSettings(1);
    // The saved breakpoint is set after the kernel's own restore, so it has the last word. As the
    // whole log is compared, this also shows that saving the settings changes nothing in the
    // kernel.
    const std::vector<std::string> expected = {"m00 0", "opstop 1", "restore breakpoint", "optT 1",
                                               "breakpoint 8"};
    EXPECT_EQ(kernel.calls, expected);
    // With 1 the verify status was left alone; with 2 it is set to 3 as the last step.
    dialog->RestoreRunSettings(2);
    EXPECT_EQ(kernel.calls.back(), "verify 3");
}

TEST_F(ProcessingOptimizeTest, OkAsksThenReloadsTheProjectsToolsAndGoesWithItsFiles) {
    ASSERT_EQ(dialog->WriteResults(), 0);
    // Worked out beforehand, because the dialog is gone after the second OK.
    const fs::path tol = Local(dialog->ToolFilePath()), csv = Local(dialog->ReportPath());
    log.okAnswer = false;
    dialog->OnOK();
    // A refused question ends the command there: nothing is loaded and the dialog stays.
    EXPECT_EQ(log.calls, std::vector<std::string>{"ask 45060"});
    EXPECT_EQ(log.destroyed, 0);
    log.okAnswer = true;
    dialog->OnOK();
    // The log still holds the first question, hence two of them. The project's tools are loaded
    // and the panes refreshed before the reset is posted and the views are redrawn.
    const std::vector<std::string> expected = {
        "ask 45060", "ask 45060",  "load 0 " + platform::Utf8FromWide(kernel.projectToolFile) + " 0",
        "panes",     "post reset", "mode 2147483648 0",
        "redraw"};
    EXPECT_EQ(log.calls, expected);
    // The last thing the kernel hears is that its optT setting is on again.
    EXPECT_EQ(kernel.calls.back(), "optT 1");
    EXPECT_EQ(log.destroyed, 1);
    EXPECT_EQ(view.released, 1);
    EXPECT_FALSE(fs::exists(tol));
    EXPECT_FALSE(fs::exists(csv));
}

} // namespace
