// The add-in manager over real add-in libraries built for the test (addins/TestAddIn.cpp), copied
// into a scratch add-in folder under the names each case needs.
#include "RecordingHost.h"
#include "ShellTestSupport.h"

#include "simstudio/shell/QxAddInManager.h"

#include "cutsolid/sltypes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs the manager on shared libraries in a scratch folder and judges it by three traces: its own
// records and result paths, the warnings and work edits this host collects, and the log in which
// the libraries note the calls they receive. The log's path reaches the libraries through an
// environment variable, as does the script of dialogue codes. A test installs libraries, sets the
// folder and calls LoadAddIns, which builds the records and settles the selection. The later tests
// put the same manager behind a CMainFrame and follow files from an armed request to the kernel or
// a window.
class AddInHostFake : public IAddInHost {
public:
    std::vector<std::uint32_t> warnings;
    std::vector<std::wstring> warningTexts;
    // 0x10000 in this word stands for the start-up load, during which a refused folder gives no
    // warning.
    std::uint32_t runningWord = 0;
    std::uint32_t mode = 32;
    // When false, GetWorkPositions still fills both positions but reports failure; the caller has
    // to go by the result.
    bool workKnown = true;
    std::vector<std::string> edits;

    void ShowWarning(std::uint32_t id) override { warnings.push_back(id); }
    void ShowWarningText(const std::wstring& text) override { warningTexts.push_back(text); }
    std::uint32_t RunningJobWord() const override { return runningWord; }
    std::uint32_t ProductMode() const override { return mode; }
    std::wstring EditionName() const override { return L"Vorn"; }
    bool GetWorkPositions(long workId, qxpos& first, qxpos& second) override {
        // The x value carries the work's id, so work 5 gives (5,2,3) and the log shows which work
        // was asked for.
        first = {1.0 * workId, 2, 3};
        second = {4, 5, 6};
        return workKnown;
    }
    bool GetCurrentWorkCoord(double values[9]) override {
        // Code 2 of the save dialogue is answered from these: the log must show (8,10,12), which
        // equals A + C, and then B.
        for (int i = 0; i < 9; ++i) values[i] = i + 1; // A (1,2,3), B (4,5,6), C (7,8,9)
        return true;
    }
    long WorkEdit(int step, long workId, const qxpos& p, const qxpos& q) override {
        std::ostringstream line;
        // The fields are the step, the work and two positions, in the default stream format: 10
        // prints as "10" and 0.5 as "0.5". The expected strings in the save test rely on that.
        line << "edit " << step << " " << workId << " " << p.x << " " << p.y << " " << p.z << " " << q.x << " " << q.y
             << " " << q.z;
        edits.push_back(line.str());
        return 0;
    }
};

// The function a library calls back takes no arguments, so the manager is reached through this
// global. It is null except while ShowAdvancedIsNotEnteredTwice makes its first call.
CQxAddInManager* g_reenterManager = nullptr;
int g_reenterDepth = 0;

std::string ReadAll(const fs::path& file) {
    // A file that does not exist reads as empty text. Tests use that after ClearCalls, when no
    // library may have logged anything.
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A final newline adds no empty last line, so the last element is the last call logged.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class AddInManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "addintestXXXXXX").string();
        // mkdtemp replaces the six X characters in place, hence the writable string; each test
        // gets a folder of its own.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        scratch = pattern;
        program = scratch / "bin";
        root = program / "addins";
        folder = root / "converters";
        // Creates the whole chain bin/addins/converters at once. The folder check tells these
        // levels apart, so their nesting matters.
        fs::create_directories(folder);
        log = scratch / "calls.log";
        ::setenv("QXADDIN_TEST_LOG", log.c_str(), 1);
        ::unsetenv("QXADDIN_TEST_SCRIPT");
        // The manager starts without a folder. A test has to call UseFolder before a scan can find
        // anything.
        manager = std::make_unique<CQxAddInManager>(host, program.wstring(), root.wstring());
    }
    void TearDown() override {
        ::unsetenv("QXADDIN_TEST_LOG");
        ::unsetenv("QXADDIN_TEST_SCRIPT");
        // The manager is destroyed before the files its libraries came from are deleted.
        manager.reset();
        std::error_code ignored;
        // With an error code remove_all does not throw, so a failed clean-up does not fail the
        // test.
        fs::remove_all(scratch, ignored);
    }
    // Copies the built library `built` (e.g. "conv") into the folder as `name`.
    void Install(const std::string& built, const std::string& name, const fs::path& into = {}) {
        fs::copy_file(fs::path(SIM_TEST_ADDIN_DIR) / ("libsim_addin_" + built + ".so"),
                      (into.empty() ? folder : into) / name, fs::copy_options::overwrite_existing);
    }
    void UseFolder() {
        manager->SetFolder(folder.wstring());
        // SetFolder returns nothing used here, so reading the folder back shows whether it was
        // accepted. A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_EQ(manager->Folder(), folder.wstring());
    }
    std::vector<std::string> Calls() { return Lines(ReadAll(log)); }
    // Removing a log that does not exist is no error, so this can be called at any time.
    void ClearCalls() { fs::remove(log); }

    // Declared before the manager that is built on it, and therefore destroyed after it.
    AddInHostFake host;
    fs::path scratch, program, root, folder, log;
    std::unique_ptr<CQxAddInManager> manager;
};

TEST(AddInCandidates, OnlyQxLibrariesWith64UThatAreNoResources) {
    struct Case {
        const wchar_t* file;
        bool candidate;
        const wchar_t* title;
    };
    // A candidate starts with "Qx" in exactly that case, holds "64U" directly before the final
    // ".so" and contains no path separator. The title is the name without ".so".
    // "Qx/../Evil64U.so" fits at both ends and fails because of its slashes.
    for (const Case& c : {Case{L"QxConv64U.so", true, L"QxConv64U"}, Case{L"QxConv64U.res.so", false, L""},
                          Case{L"qxConv64U.so", false, L""}, Case{L"QxConv.so", false, L""},
                          Case{L"QxConv64.res.so", false, L""}, Case{L"QxConvU.res.so", false, L""},
                          Case{L"Qx64U.so", true, L"Qx64U"}, Case{L"QxConv64U.so.1", false, L""},
                          Case{L"QX64U.so", false, L""}, Case{L"Qx/../Evil64U.so", false, L""}}) {
        std::wstring title;
        EXPECT_EQ(CQxAddInManager::IsCandidateName(c.file, &title), c.candidate) << std::string(c.file, c.file + wcslen(c.file));
        if (c.candidate) {
            EXPECT_EQ(title, c.title);
        }
    }
}

TEST_F(AddInManagerTest, ScanListsOneRecordPerDescribedTypeOfEachCandidate) {
    Install("conv", "QxConv64U.so");
    Install("conv", "QxConv64U.res.so");
    Install("conv", "qxConv64U.so");
    Install("conv", "QxConv.so");
    Install("wide", "QxWide64U.so"); // mask 0x341, no description for 0x100
    // A directory under a perfectly good candidate name: it must not give a record.
    fs::create_directory(folder / "QxFolder64U.so");
    UseFolder();
    manager->LoadAddIns();

    std::vector<std::pair<std::wstring, std::int32_t>> got;
    for (const CQxAddInData& r : manager->Records()) {
        got.emplace_back(r.name, r.type);
        EXPECT_EQ(r.active, 0);
        EXPECT_EQ(r.description, L"converter for type " + std::to_wstring(r.type));
        EXPECT_EQ(r.label, CQxAddInManager::TypeLabel(static_cast<std::uint32_t>(r.type)));
    }
    // Directory entries come in no fixed order, so the records are sorted before the comparison.
    std::sort(got.begin(), got.end());
    // The mask 0x341 is 0x200 + 0x100 + 0x040 + 0x001. Without a description for 0x100 three
    // records remain, and the other library adds two.
    const std::vector<std::pair<std::wstring, std::int32_t>> want = {
        {L"QxConv64U", 0x001}, {L"QxConv64U", 0x040}, {L"QxWide64U", 0x001}, {L"QxWide64U", 0x040}, {L"QxWide64U", 0x200}};
    EXPECT_EQ(got, want);
    EXPECT_EQ(CQxAddInManager::TypeLabel(0x001), L"NC Import");
    EXPECT_EQ(CQxAddInManager::TypeLabel(0x200), L"WRK Save");
    // Two bits at once have no label; TypeLabel expects a single type.
    EXPECT_EQ(CQxAddInManager::TypeLabel(0x041), L"");

    // Each library first hears the mode, the version and the edition, then is asked for its types.
    const std::vector<std::string> calls = Calls();
    // Ends the test here if the log is too short, since the next lines index it.
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[0], "EnableMilvoxWatch 32");
    EXPECT_EQ(calls[1], "SetMilvoxVersion 2025");
    EXPECT_EQ(calls[2], "SetMilvoxWatch Vorn");
    EXPECT_EQ(calls[3], "GetType");
    // 256 is 0x100: the type was asked about and then left out for want of a description.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "GetDescription 1 256"), calls.end());
}

TEST_F(AddInManagerTest, ALibraryRefusingTheModeOrLackingEntriesIsSkipped) {
    Install("shy", "QxShy64U.so");
    Install("conv", "QxConv64U.so");
    // Plain text under a candidate name, so the name check passes and the loading itself has to
    // fail.
    std::ofstream(folder / "QxBroken64U.so") << "not a library";
    UseFolder();
    manager->LoadAddIns();
    for (const CQxAddInData& r : manager->Records()) EXPECT_EQ(r.name, L"QxConv64U");
    // The intact library's two types are all that is left, and neither of the others led to a
    // warning.
    EXPECT_EQ(manager->Records().size(), 2u);
    EXPECT_TRUE(host.warnings.empty());
}

TEST_F(AddInManagerTest, SelectionFollowsTheRecordsAndDropsVanishedChoices) {
    Install("conv", "QxConv64U.so");
    UseFolder();
    // Choices may be made before the scan and are kept as given, without a look at the folder.
    manager->SetSelectedAddIn(0x001, L"qxconv64u");  // another case
    manager->SetSelectedAddIn(0x040, L"QxGone64U");  // no longer in the folder
    manager->SetSelectedAddIn(0x041, L"QxOther64U"); // the lowest bit counts: replaces 0x001's
    EXPECT_EQ(manager->GetSelectedAddIn(0x001), L"QxOther64U");
    manager->SetSelectedAddIn(0x001, L"qxconv64u");
    // The types are the bits 0x001 to 0x800; 0x1000 is the thirteenth and is ignored.
    manager->SetSelectedAddIn(0x1000, L"QxNone64U"); // outside the twelve: nothing
    EXPECT_EQ(manager->GetSelectedAddIn(0x1000), L"");
    // Settles the choices against the records: names are matched without regard to case, and a
    // choice without a record is dropped.
    manager->LoadAddIns();

    EXPECT_EQ(manager->TypeMask(), 0x001u);
    EXPECT_EQ(manager->GetSelectedAddIn(0x001), L"QxConv64U") << "the record's own spelling";
    EXPECT_EQ(manager->GetSelectedAddIn(0x040), L"");
    // Here too the lowest bit of 0x041 decides, so the answer is the one for 0x001.
    EXPECT_EQ(manager->GetEnabledName(0x041), L"QxConv64U");
    EXPECT_EQ(manager->GetEnabledName(0x040), L"");
    int active = 0;
    for (const CQxAddInData& r : manager->Records()) active += r.active;
    // The library has two records, but it was chosen for one type and just that record is active.
    EXPECT_EQ(active, 1);

    manager->ClearSelection();
    EXPECT_EQ(manager->TypeMask(), 0u);
    EXPECT_EQ(manager->GetSelectedAddIn(0x001), L"");
}

TEST_F(AddInManagerTest, LoadFileChecksTheCompilerVersionAndCollectsEveryProducedPath) {
    Install("conv", "QxConv64U.so"); // 1930, three files
    Install("old", "QxOld64U.so");   // 1800
    Install("nover", "QxNover64U.so");
    UseFolder();
    manager->LoadAddIns();

    manager->SetSelectedAddIn(0x001, L"QxConv64U");
    // A choice changed after the scan is put into effect here; choices made before it are taken up
    // by LoadAddIns.
    manager->ApplySelection();
    ASSERT_TRUE(manager->LoadFileByAddIn(0x001, L"/in/part.foreign"));
    // One load may yield several files, and all the paths are kept in the order produced.
    EXPECT_EQ(manager->ResultPaths(),
              (std::vector<std::wstring>{L"/in/part.foreign.1", L"/in/part.foreign.2", L"/in/part.foreign.3"}));
    EXPECT_NE(ReadAll(log).find("LoadFile 1 /in/part.foreign"), std::string::npos);
    EXPECT_FALSE(manager->LoadFileByAddIn(0x010, L"/in/x")) << "no add-in chosen for batch files";
    EXPECT_TRUE(host.warningTexts.empty());

    manager->SetSelectedAddIn(0x001, L"QxOld64U");
    manager->ApplySelection();
    // The first load left a LoadFile line, which would spoil the check below that the refused
    // library was not asked to load.
    ClearCalls();
    EXPECT_FALSE(manager->LoadFileByAddIn(0x001, L"/in/part.foreign"));
    // A refused load also empties the result, so the three paths of the earlier load cannot be
    // taken for its outcome.
    EXPECT_TRUE(manager->ResultPaths().empty());
    ASSERT_EQ(host.warningTexts.size(), 1u);
    // Versions are compared in hundreds: 1800 counts as 18 against 19, while 1930 counts as 19 and
    // passes.
    EXPECT_EQ(host.warningTexts[0], L"Failed Get AddIn Version\nAddIn:18 MILVOX:19");
    EXPECT_EQ(ReadAll(log).find("LoadFile"), std::string::npos);

    manager->SetSelectedAddIn(0x001, L"QxNover64U");
    manager->ApplySelection();
    EXPECT_FALSE(manager->LoadFileByAddIn(0x001, L"/in/part.foreign"));
    // The host keeps earlier texts, so the second refusal is found at index 1.
    ASSERT_EQ(host.warningTexts.size(), 2u);
    EXPECT_EQ(host.warningTexts[1], L"Failed Get AddIn Version Function");
}

TEST_F(AddInManagerTest, FolderCheckRefusesMissingOwnAndForeignFolders) {
    const fs::path outside = scratch / "elsewhere";
    fs::create_directory(outside);
    struct Case {
        fs::path path;
        std::uint32_t running;
        bool accepted;
        std::vector<std::uint32_t> warnings;
    };
    // The add-in root is accepted like the folders below it, but its parent, the program's folder,
    // is not. The path with three ".." climbs from converters to the scratch folder and ends in
    // "elsewhere", so it is refused like the direct path.
    const std::vector<Case> cases = {
        {folder, 0, true, {}},
        {root, 0, true, {}},
        {folder / "missing", 0, false, {40092}},
        {program, 0, false, {40093}},
        {outside, 0, false, {49601}},
        {folder / ".." / ".." / ".." / "elsewhere", 0, false, {49601}},
        // The start-up load reads the settings file: no messages then.
        {folder / "missing", 0x10000, false, {}},
        {outside, 0x10000, false, {}},
        {folder, 0x10000, true, {}},
    };
    for (const Case& c : cases) {
        host.warnings.clear();
        // Set before SetFolder, because the word decides whether a refusal is reported.
        host.runningWord = c.running;
        manager->SetFolder(c.path.wstring());
        // A refusal leaves no folder at all rather than the one accepted before: the third case
        // follows an accepted root and still expects an empty result.
        EXPECT_EQ(manager->Folder().empty(), !c.accepted) << c.path;
        EXPECT_EQ(host.warnings, c.warnings) << c.path;
        // The settings page asks the same check, without the message being shown.
        if (c.running == 0) {
            host.warnings.clear();
            // Each refused case outside start-up lists one warning, so front() has an element; 0
            // means accepted.
            EXPECT_EQ(manager->RefusedFolderMessage(c.path.wstring()), c.accepted ? 0u : c.warnings.front()) << c.path;
            EXPECT_TRUE(host.warnings.empty());
        }
    }
}

TEST_F(AddInManagerTest, NoLibraryIsLoadedFromOutsideTheFolder) {
    // A link in the folder that leads to a library elsewhere, and a chosen name that climbs out.
    const fs::path outside = scratch / "elsewhere";
    fs::create_directory(outside);
    Install("conv", "QxConv64U.so", outside);
    // Puts a real library exactly where "../QxConv64U" leads, so a refusal cannot be explained by
    // a missing file.
    Install("conv", "QxConv64U.so", root);
    // The link's name passes the candidate check; it is the target outside the folder that has to
    // rule it out.
    fs::create_symlink(outside / "QxConv64U.so", folder / "QxLink64U.so");
    UseFolder();
    manager->LoadAddIns();
    EXPECT_TRUE(manager->Records().empty());
    // The libraries log the first calls they get, so a missing log means none of them was called.
    EXPECT_FALSE(fs::exists(log)) << "the linked library ran";

    // The names in turn climb out directly, climb out behind a leading "Qx", and go through the
    // link.
    for (const wchar_t* name : {L"../QxConv64U", L"Qx/../../QxConv64U", L"QxLink64U"}) {
        manager->SetSelectedAddIn(0x001, name);
        EXPECT_FALSE(manager->LoadFileByAddIn(0x001, L"/in/x"));
    }
    EXPECT_FALSE(fs::exists(log));
}

TEST_F(AddInManagerTest, NothingRunsWithoutAFolder) {
    // The library lies in the usual place and would load; what is absent is the SetFolder call.
    Install("conv", "QxConv64U.so");
    manager->SetSelectedAddIn(0x001, L"QxConv64U");
    manager->LoadAddIns();
    EXPECT_TRUE(manager->Records().empty());
    EXPECT_FALSE(manager->LoadFileByAddIn(0x001, L"/in/x"));
    manager->SetSelectedAddIn(0x200, L"QxConv64U");
    // Saving is covered as well as loading, since each has its own path into a library.
    EXPECT_FALSE(manager->SaveFileByAddIn(0, L"/out/w", 1));
    EXPECT_FALSE(fs::exists(log));
}

} // namespace

// C linkage and default visibility keep the plain name exported, so a library loaded at run time
// can find it in the test program. That is also why it stands outside the unnamed namespace.
extern "C" __attribute__((visibility("default"))) void QxAddInTestReenter() {
    // The depth count lets one nested attempt through and ends the recursion there, should the
    // manager let the call in.
    if (g_reenterManager && g_reenterDepth == 0) {
        ++g_reenterDepth;
        // Asks for record 0 while the outer call shows record 1; if it got through, a second
        // ShowAdvanced line would be logged.
        g_reenterManager->ShowAdvanced(0);
        --g_reenterDepth;
    }
}

namespace {

TEST_F(AddInManagerTest, ShowAdvancedIsNotEnteredTwice) {
    Install("conv", "QxConv64U.so");
    UseFolder();
    manager->LoadAddIns();
    ASSERT_FALSE(manager->Records().empty());
    ClearCalls();
    // Set for a single call and cleared right after it, so later calls do not re-enter and no
    // pointer to the fixture's manager is left behind.
    g_reenterManager = manager.get();
    manager->ShowAdvanced(1);
    g_reenterManager = nullptr;
    const std::vector<std::string> calls = Calls();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& l) { return l.rfind("ShowAdvanced", 0) == 0; }),
              1);
    // The index picks a record, and what the library receives is that record's type.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "ShowAdvanced " + std::to_string(manager->Records()[1].type)),
              calls.end());
    // Once it returned the next one runs again; an index outside the records does nothing.
    ClearCalls();
    manager->ShowAdvanced(0);
    manager->ShowAdvanced(-1);
    // The record count is the first index past the end; with -1 it covers both sides of the range.
    manager->ShowAdvanced(static_cast<long>(manager->Records().size()));
    const std::vector<std::string> again = Calls();
    EXPECT_EQ(std::count_if(again.begin(), again.end(), [](const std::string& l) { return l.rfind("ShowAdvanced", 0) == 0; }),
              1);
}

TEST_F(AddInManagerTest, SaveDialogueAnswersEachCommandByProductMode) {
    Install("wide", "QxWide64U.so");
    UseFolder();
    // The choice comes before the scan, so LoadAddIns can confirm it without a separate
    // ApplySelection.
    manager->SetSelectedAddIn(0x200, L"QxWide64U");
    manager->LoadAddIns();
    ASSERT_EQ(manager->TypeMask(), 0x200u);
    ::setenv("QXADDIN_TEST_SCRIPT", "1,2,331777,331778,331779,331780,7,-1,1", 1);

    struct Case {
        std::uint32_t mode;
        std::vector<std::string> edits;
    };
    const std::string z = "0 0 0";
    // The mode decides which codes lead to a work edit: three in mode 32, four in mode 2, two in
    // mode 8 and none in mode 4. Steps 0 and 3 carry positions and the others pass zeros. The 5 in
    // each line is the work handed to SaveFileByAddIn.
    const std::vector<Case> cases = {
        {32, {"edit 0 5 1 10 0.5 " + z, "edit 4 5 " + z + " " + z, "edit 3 5 1 10 0.5 2 20 0.5"}},
        {2, {"edit 0 5 1 10 0.5 " + z, "edit 4 5 " + z + " " + z, "edit 2 5 " + z + " " + z, "edit 1 5 " + z + " " + z}},
        {8, {"edit 4 5 " + z + " " + z, "edit 2 5 " + z + " " + z}},
        {4, {}},
    };
    for (const Case& c : cases) {
        host.mode = c.mode;
        // Edits and log are emptied for each mode, because both only grow and the comparison is
        // with the full list.
        host.edits.clear();
        ClearCalls();
        ASSERT_TRUE(manager->SaveFileByAddIn(0, L"/out/work.wrk", 5)) << c.mode;
        EXPECT_EQ(manager->ResultPaths(), std::vector<std::wstring>{L"/out/work.wrk.1"});
        EXPECT_EQ(host.edits, c.edits) << "mode " << c.mode;
        // Keeps the answers and leaves out the set-up calls and the SaveFile line, which is looked
        // for separately.
        std::vector<std::string> dialogue;
        for (const std::string& line : Calls())
            if (line.rfind("SetPos", 0) == 0 || line.rfind("DoneCommand", 0) == 0) dialogue.push_back(line);
        // Every known code is answered, whatever the mode; code 7 is not; the dialogue stops at -1.
        const std::vector<std::string> want = {"SetPos 1 1 5 2 3",    "SetPos 1 2 4 5 6",   "DoneCommand 1",
                                               "SetPos 2 1 8 10 12",  "SetPos 2 2 4 5 6",   "DoneCommand 2",
                                               "DoneCommand 331777",  "DoneCommand 331778", "DoneCommand 331779",
                                               "DoneCommand 331780"};
        EXPECT_EQ(dialogue, want) << "mode " << c.mode;
        EXPECT_NE(ReadAll(log).find("SaveFile 512 /out/work.wrk"), std::string::npos);
    }

    // An unknown work gives no positions but is still answered.
    host.workKnown = false;
    host.mode = 32;
    ClearCalls();
    ::setenv("QXADDIN_TEST_SCRIPT", "1", 1);
    EXPECT_TRUE(manager->SaveFileByAddIn(0, L"/out/work.wrk", 5));
    // With no positions to send, the acknowledgement is the last line; the library would otherwise
    // go without an answer to its command.
    EXPECT_EQ(Calls().back(), "DoneCommand 1");
    EXPECT_EQ(ReadAll(log).find("SetPos"), std::string::npos);
}

TEST_F(AddInManagerTest, FileCommandsOpenWhatTheChosenAddInProduced) {
    Install("conv", "QxConv64U.so"); // serves 0x001 and 0x040, three files per load
    UseFolder();
    manager->SetSelectedAddIn(0x001, L"QxConv64U");
    manager->SetSelectedAddIn(0x040, L"QxConv64U");
    manager->LoadAddIns();
    FakeKernel kernel;
    RecordingHost batchKernel;
    CapturedOutput out;
    CMainFrame frame{kernel, batchKernel, out};
    // Without a manager the frame reports no add-in types; the mask appears once one is set.
    EXPECT_EQ(frame.RuleWords().addInTypes, 0u);
    frame.SetAddInManager(manager.get());
    EXPECT_EQ(frame.RuleWords().addInTypes, 0x041u);

    // A request serves one file command. It is armed, the next open takes it, and the one after
    // that reads its file directly.
    frame.ArmAddInRequest(0x40, false);
    frame.OpenMachineFile(L"/in/m.foreign");
    frame.OpenMachineFile(L"/in/plain.mch"); // the request was taken by the first
    frame.ArmAddInRequest(0x40, true);       // Shift: the file as it is
    frame.OpenMachineFile(L"/in/shift.mch");
    // Of the three files the library produces, a machine load uses the first.
    EXPECT_EQ(kernel.loaded,
              (std::vector<std::wstring>{L"mch:/in/m.foreign.1", L"mch:/in/plain.mch", L"mch:/in/shift.mch"}));

    kernel.loaded.clear();
    frame.ArmAddInRequest(0x1, false);
    frame.LoadNcFiles(0, {L"/in/a.x", L"/in/b.x"}, 0);
    // With a request armed, the first chosen file is converted and its three results replace the
    // whole selection; b.x is neither converted nor loaded.
    EXPECT_EQ(kernel.loaded, (std::vector<std::wstring>{L"nc0:/in/a.x.1", L"nc0:/in/a.x.2", L"nc0:/in/a.x.3"}));

    frame.ArmAddInRequest(0x10, false); // no add-in reads batch files
    // Arming a type without a chosen add-in leaves nothing to take.
    EXPECT_EQ(frame.TakeAddInRequest(), 0u);
    frame.ArmAddInRequest(0x1, false);
    EXPECT_EQ(frame.TakeAddInRequest(), 0x1u);
    // Taking a request clears it, so a second take gives 0.
    EXPECT_EQ(frame.TakeAddInRequest(), 0u);
}

// Records which NC panes the frame suspends and what the add-in and the kernel had done by then;
// the panes open NC programs themselves.
class NcPaneWindow : public IFrameWindow {
public:
    // The log's path is copied but the kernel is held by reference, so the kernel has to outlive
    // this window.
    NcPaneWindow(const fs::path& addInLog, const FakeKernel& kernel) : m_log(addInLog), m_kernel(kernel) {}
    std::vector<std::string> events;

    void StartTimer(unsigned, unsigned) override {}
    void StopTimer(unsigned) override {}
    bool MouseCaptured() const override { return false; }
    void SuspendNcPanes(int first) override {
        // Both counts are taken at the moment of the call. "conversions 0 loads 0" therefore
        // proves that the pane was suspended before either happened; checking after the command
        // could not show the order.
        events.push_back("suspend " + std::to_string(first) + " conversions " + std::to_string(Conversions()) +
                         " loads " + std::to_string(m_kernel.loaded.size()));
    }
    bool OpenNcFiles(int channel, const std::vector<std::wstring>& paths, long& status) override {
        events.push_back("open " + std::to_string(channel) + " " + std::to_string(paths.size()));
        // Status 0 and true report the files as opened, so the frame does not load them through
        // the kernel as well. The later check that the machine file is the one entry in
        // kernel.loaded depends on it.
        status = 0;
        return true;
    }

private:
    std::size_t Conversions() const {
        std::size_t n = 0;
        // The log is read afresh for each count, since the library adds to it between events.
        for (const std::string& line : Lines(ReadAll(m_log)))
            if (line.rfind("LoadFile", 0) == 0) ++n;
        return n;
    }
    fs::path m_log;
    const FakeKernel& m_kernel;
};

// A pane stops painting before its program changes under it: the channel's pane before the add-in
// converts an NC program (only then), every pane before a machine file is loaded.
TEST_F(AddInManagerTest, NcPanesAreSuspendedBeforeTheirProgramsChange) {
    Install("conv", "QxConv64U.so"); // 0x001 and 0x040
    UseFolder();
    manager->SetSelectedAddIn(0x001, L"QxConv64U");
    manager->LoadAddIns();
    FakeKernel kernel;
    RecordingHost batchKernel;
    CapturedOutput out;
    CMainFrame frame{kernel, batchKernel, out};
    frame.SetAddInManager(manager.get());
    NcPaneWindow window(log, kernel);
    platform::QueueNotificationSink sink;
    frame.AttachWindow(&window, &sink);
    struct Case {
        bool armed, shift;
        std::vector<std::string> events;
    } cases[] = {
        {true, false, {"suspend 1 conversions 0 loads 0", "open 1 3"}},
        {true, true, {"open 1 2"}}, // Shift: the files as chosen
        {false, false, {"open 1 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.armed << c.shift);
        window.events.clear();
        // Without this, conversions from the case before would be counted in the suspend event.
        ClearCalls();
        if (c.armed) frame.ArmAddInRequest(0x1, c.shift);
        frame.LoadNcFiles(1, {L"/in/a.x", L"/in/b.x"}, 0);
        EXPECT_EQ(window.events, c.events);
    }
    window.events.clear();
    frame.OpenMachineFile(L"/in/m.mch");
    // No request is armed here, and the panes are suspended all the same; the -1 takes the place
    // of a channel.
    EXPECT_EQ(window.events, std::vector<std::string>{"suspend -1 conversions 0 loads 0"});
    EXPECT_EQ(kernel.loaded, std::vector<std::wstring>{L"mch:/in/m.mch"});
    // The window and the sink are declared after the frame and destroyed before it, so the frame
    // must let go of both first.
    frame.AttachWindow(nullptr, nullptr);
}

// What a project names and what the command line names are foreign files as much as what the
// user picks in a dialog: the chosen add-in converts them too.
TEST_F(AddInManagerTest, ProjectAndBatchFilesAreReadThroughTheChosenAddIn) {
    Install("conv", "QxConv64U.so"); // 0x001 and 0x040
    Install("bat", "QxBat64U.so");   // 0x010
    UseFolder();
    manager->SetSelectedAddIn(0x001, L"QxConv64U");
    manager->SetSelectedAddIn(0x040, L"QxConv64U");
    manager->SetSelectedAddIn(0x010, L"QxBat64U");
    manager->LoadAddIns();
    // 0x051 is 0x040 + 0x010 + 0x001, so all three choices have found their records.
    ASSERT_EQ(manager->TypeMask(), 0x051u);
    FakeKernel kernel;
    RecordingHost batchKernel;
    CapturedOutput out;
    CMainFrame frame{kernel, batchKernel, out};
    frame.SetAddInManager(manager.get());

    kernel.projectFiles[{5, 0}] = L"/in/p.foreign";
    frame.AfterProjectLoad(true);
    // Nothing was armed by the test: loading the project asks for the conversion itself, and all
    // three results go to the kernel.
    EXPECT_EQ(kernel.loaded, (std::vector<std::wstring>{L"nc0:/in/p.foreign.1", L"nc0:/in/p.foreign.2",
                                                        L"nc0:/in/p.foreign.3"}));
    // The conversion must leave no request behind, or the user's next file command would be
    // converted unasked.
    EXPECT_EQ(frame.TakeAddInRequest(), 0u);

    // One path goes in and one comes out, so the first of the three results is returned.
    EXPECT_EQ(frame.ProjectFileByAddIn(0x40, L"/in/m.foreign"), L"/in/m.foreign.1");
    EXPECT_EQ(frame.TakeAddInRequest(), 0u);
    // A type no add-in is chosen for keeps its file.
    manager->SetSelectedAddIn(0x040, L"");
    // The empty name withdrew the choice, and this puts it into effect, so the path then comes
    // back unchanged.
    manager->ApplySelection();
    EXPECT_EQ(frame.ProjectFileByAddIn(0x40, L"/in/m.mch"), L"/in/m.mch");

    frame.SetBatchPath(L"/in/run.foreign");
    frame.OnStartBatch();
    ASSERT_NE(frame.EnsureBatchRunner(), nullptr);
    // The runner keeps the path the user named beside the converted one it reads; the two must not
    // be merged.
    EXPECT_EQ(frame.EnsureBatchRunner()->BatchPath(), L"/in/run.foreign");
    EXPECT_EQ(frame.EnsureBatchRunner()->ReadPath(), L"/in/run.foreign.1");
    EXPECT_EQ(frame.TakeAddInRequest(), 0u);
}

// The set-up, work-edit and model-comparison windows save a work file through their own dialog:
// as it closes the request is armed for work files and taken at once, and the chosen add-in then
// writes the work (Shift keeps the file as chosen).
TEST_F(AddInManagerTest, WorkFilesOfTheWindowsDialogsAreSavedByTheChosenAddIn) {
    Install("wide", "QxWide64U.so");
    UseFolder();
    FakeKernel kernel;
    RecordingHost batchKernel;
    CapturedOutput out;
    CMainFrame frame{kernel, batchKernel, out};
    // No add-in chosen for work files yet: nothing to take, nothing saved.
    frame.SetAddInManager(manager.get());
    EXPECT_EQ(frame.TakeWorkFileRequest(false), 0u);
    manager->SetSelectedAddIn(0x200, L"QxWide64U");
    manager->LoadAddIns();
    ASSERT_EQ(manager->TypeMask(), 0x200u);

    frame.ArmAddInRequest(0x1, false); // a request another command left is replaced
    // Shift gives 0 and also discards the 0x1 left over from the other command.
    EXPECT_EQ(frame.TakeWorkFileRequest(true), 0u);
    EXPECT_EQ(frame.TakeWorkFileRequest(false), 0x200u);
    EXPECT_EQ(frame.TakeAddInRequest(), 0u); // taken with the answer

    host.mode = 4;
    ::setenv("QXADDIN_TEST_SCRIPT", "1", 1);
    ClearCalls();
    // The answer is the path the add-in actually wrote, not the one asked for, so the caller has
    // to go on with this one.
    EXPECT_EQ(frame.SaveWorkFileByAddIn(L"/out/cut.wrk", 3), std::optional<std::wstring>(L"/out/cut.wrk.1"));
    EXPECT_NE(ReadAll(log).find("SaveFile 512 /out/cut.wrk"), std::string::npos) << ReadAll(log);

    // Without a manager the window saves the file itself.
    frame.SetAddInManager(nullptr);
    EXPECT_EQ(frame.TakeWorkFileRequest(false), 0u);
    // An empty optional tells the window that no add-in wrote the file, which no path could
    // express.
    EXPECT_EQ(frame.SaveWorkFileByAddIn(L"/out/cut.wrk", 3), std::nullopt);
}

} // namespace
