// The frame's work-recorder commands against a recording window: switching the recorder with the
// folder it needs, loading and deleting the selected record after the question, their enabling; and
// the batch pane following the frame's runner.
#include "RecordingHost.h"
#include "ShellTestSupport.h"

#include "simstudio/batch/QxBatch.h"
#include "simstudio/shell/ShellMessages.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace ShellMessage;

// Stands in for the frame's window. Pane calls and the folder dialog append a text to `events`, so
// a test can check their order as well as whether they came; folders opened in the shell go to
// `opened` instead. What the frame gets back comes from public fields that a test sets before the
// command.
class RecordingWindow : public IFrameWindow {
public:
    void StartTimer(unsigned, unsigned) override {}
    void StopTimer(unsigned) override {}
    bool MouseCaptured() const override { return false; }

    // Keeps the pointer without owning the runner; tests compare it with the address the frame
    // gave out.
    void RefreshBatchPane(const CQxBatch* r) override {
        runner = r;
        events.push_back("batch refresh");
    }
    void EnsureBatchRowVisible(long row) override { events.push_back("batch row " + std::to_string(row)); }
    void ShowBatchPane() override { events.push_back("batch shown"); }
    // The returned number is what the frame takes as its record count, so a test sets
    // `paneRecords` to the value the pane should report after the command.
    long RefreshWorkRecorderPane() override {
        events.push_back("recorder refresh");
        return paneRecords;
    }
    long WorkRecorderSelectedRow() const override { return selected; }
    long LoadWorkRecord(long index, int flags) override {
        events.push_back("load " + std::to_string(index) + " flags " + std::to_string(flags));
        return paneRecords;
    }
    void ShowWorkRecorderPane() override { events.push_back("recorder shown"); }
    void RefreshToolPathPane() override { events.push_back("tool path rebuilt"); }
    // An empty `choice`, the default, plays a cancelled dialog. `chosen` is written in that case
    // too, so the return value alone tells a choice from a cancel.
    bool BrowseForFolder(std::uint32_t title, const std::wstring& start, std::wstring& chosen) override {
        browsedTitle = title;
        browsedStart = start;
        events.push_back("browse");
        chosen = choice;
        return !choice.empty();
    }
    void OpenFolderInShell(const std::wstring& folder) override { opened.push_back(folder); }

    const CQxBatch* runner = nullptr;
    std::vector<std::string> events;
    long paneRecords = 0;
    // -1 means that no row is selected.
    long selected = -1;
    std::wstring choice;
    std::uint32_t browsedTitle = 0;
    std::wstring browsedStart;
    std::vector<std::wstring> opened;
};

class WorkRecorderCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder,
        // and the removal clears what an earlier process with the same id left behind.
        dir = std::filesystem::path(testing::TempDir()) / ("recorder-cmd-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        frame.AttachWindow(&window, nullptr);
    }
    void TearDown() override {
        // `window` is declared after `frame` and so is destroyed before it; detaching here keeps
        // the frame from holding a pointer to a window that is gone.
        frame.AttachWindow(nullptr, nullptr);
        std::filesystem::remove_all(dir);
    }
    void Command(unsigned id) { frame.Dispatch(kCommand, id, 0); }
    // Compares whole texts, so "recorder delete 1" does not count a "recorder delete -1".
    long Count(const std::string& call) const {
        return static_cast<long>(std::count(kernel.calls.begin(), kernel.calls.end(), call));
    }
    // Gives the kernel's list, the kernel's count and the pane's answer the same number, then lets
    // the frame read the settings. Records(3) makes rec0 to rec2, and the frame sees 3 whichever
    // count it asks for.
    void Records(int n) {
        kernel.recorderList.clear();
        for (int i = 0; i < n; ++i)
            kernel.recorderList.push_back(QxWorkRecord{L"rec" + std::to_wstring(i), L"main", i});
        kernel.recorderRecords = n;
        window.paneRecords = n;
        frame.ReadWorkRecorderSettings(1);
    }

    // The frame is constructed from the three objects declared before it, so they have to stay
    // above it.
    FakeKernel kernel;
    RecordingHost batchKernel;
    CapturedOutput out;
    CMainFrame frame{kernel, batchKernel, out};
    RecordingWindow window;
    std::filesystem::path dir;
};

TEST_F(WorkRecorderCommandsTest, SwitchingOnWithAFolderSetAndOffAgain) {
    // SetUp makes only `dir`, so "rec" does not exist yet and the command itself has to create it.
    kernel.recorderPath = (dir / "rec").wstring();
    frame.ReadWorkRecorderSettings(1);
    // Drops the events from before the command; the check on the first event below would otherwise
    // see one of those.
    window.events.clear();
    Command(kCmdRecorderOnOff);
    EXPECT_EQ(Count("recorder on"), 1);
    EXPECT_EQ(frame.WorkRecorderOn(), 1);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "rec")) << "a folder that can be made is made";
    ASSERT_FALSE(window.events.empty());
    EXPECT_EQ(window.events.front(), "recorder shown");
    EXPECT_EQ(window.events.back(), "recorder refresh");
    EXPECT_TRUE(frame.WorkRecorderCommandChecked(kCmdRecorderOnOff));

    Command(kCmdRecorderOnOff);
    EXPECT_EQ(Count("recorder off"), 1);
    EXPECT_EQ(frame.WorkRecorderOn(), 0);
    EXPECT_FALSE(frame.WorkRecorderCommandChecked(kCmdRecorderOnOff));
    // Counts over both switches: with a usable folder set, neither direction opens the folder
    // dialog.
    EXPECT_EQ(std::count(window.events.begin(), window.events.end(), "browse"), 0);
}

TEST_F(WorkRecorderCommandsTest, WithoutAUsableFolderTheUserChoosesOne) {
    // A folder below a plain file can neither exist nor be made: it is forgotten.
    std::ofstream(dir / "plain") << "x";
    kernel.recorderPath = (dir / "plain" / "sub").wstring();
    frame.ReadWorkRecorderSettings(1);
    frame.SetProjectPath(L"D:\\jobs\\part.prjx");

    // Cancelled: nothing changes in the kernel.
    Command(kCmdRecorderOnOff);
    EXPECT_EQ(window.browsedTitle, 20668u);
    // The dialog starts in the project's folder: the file name is cut off and the trailing
    // backslash stays.
    EXPECT_EQ(window.browsedStart, L"D:\\jobs\\");
    EXPECT_EQ(Count("recorder folder"), 0);
    EXPECT_EQ(Count("recorder on"), 0);
    EXPECT_EQ(frame.WorkRecorderOn(), 0);

    // Chosen: it becomes the kernel's folder and the recorder goes on.
    window.choice = (dir / "chosen").wstring();
    Command(kCmdRecorderOnOff);
    EXPECT_EQ(kernel.recorderPath, window.choice);
    EXPECT_EQ(Count("recorder on"), 1);
    EXPECT_EQ(frame.WorkRecorderOn(), 1);
    EXPECT_EQ(frame.WorkRecorderPath(), window.choice);

    // A chosen folder that cannot be made is sent, but the recorder stays off.
    Command(kCmdRecorderOnOff);
    // The command above switched the recorder off. Clearing the path and reading the settings
    // again takes the folder from the frame, so the next command has to ask for one instead of
    // reusing "chosen".
    kernel.recorderPath.clear();
    frame.ReadWorkRecorderSettings(1);
    window.choice = (dir / "plain" / "other").wstring();
    Command(kCmdRecorderOnOff);
    EXPECT_EQ(kernel.recorderPath, window.choice);
    // Still the 1 from the successful switch before; the failed attempt adds none.
    EXPECT_EQ(Count("recorder on"), 1);
    EXPECT_EQ(frame.WorkRecorderOn(), 0);
}

TEST_F(WorkRecorderCommandsTest, LoadAndDeleteTakeTheSelectedRecordAfterTheQuestion) {
    Records(3);
    std::vector<std::uint32_t> asked;
    int answer = ShellBox::kAnswerNo;
    // `answer` is captured by reference, so assigning it between commands changes the next reply
    // without setting a new callback. `asked` keeps the question ids in the order they came.
    frame.SetBoxAnswer([&](std::uint32_t id) {
        asked.push_back(id);
        return answer;
    });
    // No selection: nothing is loaded or deleted.
    Command(kCmdRecorderLoad);
    answer = ShellBox::kAnswerYes;
    Command(kCmdRecorderDelete);
    EXPECT_EQ(Count("recorder delete 0") + Count("recorder delete 1") + Count("recorder delete 2"), 0);
    EXPECT_EQ(std::count(window.events.begin(), window.events.end(), "load 0 flags 1"), 0);

    // The selected row is passed on as the record index, here 1 of the rows 0 to 2.
    window.selected = 1;
    Command(kCmdRecorderLoad);
    EXPECT_EQ(std::count(window.events.begin(), window.events.end(), "load 1 flags 1"), 1);

    answer = ShellBox::kAnswerNo;
    Command(kCmdRecorderDelete);
    EXPECT_EQ(Count("recorder delete 1"), 0);
    answer = ShellBox::kAnswerYes;
    // The window does not work out its own count, so the test lowers it by hand to what the pane
    // would report once one of the three records is gone.
    window.paneRecords = 2;
    Command(kCmdRecorderDelete);
    EXPECT_EQ(Count("recorder delete 1"), 1);
    EXPECT_EQ(frame.WorkRecorderRecords(), 2) << "the pane's count after the refresh";

    // A selection beyond the records is no record.
    window.selected = 2;
    Command(kCmdRecorderDelete);
    EXPECT_EQ(Count("recorder delete 2"), 0);

    answer = ShellBox::kAnswerNo;
    Command(kCmdRecorderDeleteAll);
    // Index -1 is how the kernel is told to delete all records.
    EXPECT_EQ(Count("recorder delete -1"), 0);
    answer = ShellBox::kAnswerYes;
    window.paneRecords = 0;
    Command(kCmdRecorderDeleteAll);
    EXPECT_EQ(Count("recorder delete -1"), 1);
    EXPECT_EQ(frame.WorkRecorderRecords(), 0);
    // Comparing the whole list fixes both the number of questions and their order; the closing
    // pair belongs to deleting all records, which has its own question.
    const std::vector<std::uint32_t> questions{40012, 40012, 40012, 40012, 40063, 40063};
    EXPECT_EQ(asked, questions);
}

TEST_F(WorkRecorderCommandsTest, CommandsAreEnabledOnlyWhileIdle) {
    struct Case {
        const char* what;
        std::uint32_t running, batch;
        const wchar_t* folder;
        int records;
        bool onOff, folderCmd, load;
    };
    // Not every running flag blocks the commands: 0x1 leaves them enabled, 0x20000 does not.
    // Without a folder the on/off command stays enabled, since switching on can ask for one, while
    // the folder command has nothing to open.
    const Case cases[] = {
        {"idle, no folder, no records", 0, 0, L"", 0, true, false, false},
        {"idle with a folder and records", 0, 0, L"/rec", 2, true, true, true},
        {"a single step", 0x1, 0, L"/rec", 2, true, true, true},
        {"a continuous run", 0x20000, 0, L"/rec", 2, false, false, false},
        {"a batch", 0, 1, L"/rec", 2, false, false, false},
    };
    for (const Case& c : cases) {
        // The path has to be set before Records, which ends by making the frame read the settings;
        // set later, the frame would still hold the folder of the case before.
        kernel.recorderPath = c.folder;
        Records(c.records);
        // Both words are set anew in each pass, so that a run or batch from one case does not
        // decide the next.
        frame.ChangeRunFlags(~0u, c.running);
        frame.SetBatchWord(c.batch);
        EXPECT_EQ(frame.WorkRecorderCommandEnabled(kCmdRecorderOnOff), c.onOff) << c.what;
        EXPECT_EQ(frame.WorkRecorderCommandEnabled(kCmdRecorderFolder), c.folderCmd) << c.what;
        for (unsigned id : {kCmdRecorderLoad, kCmdRecorderDelete, kCmdRecorderDeleteAll})
            EXPECT_EQ(frame.WorkRecorderCommandEnabled(id), c.load) << c.what << " " << id;
    }
    frame.ChangeRunFlags(~0u, 0);
    frame.SetBatchWord(0);
    kernel.recorderPath = L"/rec";
    // Opening the folder depends on there being a folder, not on records, so it works with none.
    Records(0);
    Command(kCmdRecorderFolder);
    EXPECT_EQ(window.opened, std::vector<std::wstring>{L"/rec"});
}

TEST_F(WorkRecorderCommandsTest, TheStoredStateMessageRefreshesThePane) {
    kernel.recorderOn = 1;
    kernel.recorderPath = L"/rec";
    window.paneRecords = 5;
    kernel.recorderRecords = 99; // the pane's count wins while there is a pane
    // The test never reads the settings itself, so the on state and the count can reach the frame
    // only through this message.
    frame.Dispatch(kWorkRecorderStored, 0, 0);
    EXPECT_EQ(window.events, std::vector<std::string>{"recorder refresh"});
    EXPECT_EQ(frame.WorkRecorderRecords(), 5);
    EXPECT_EQ(frame.WorkRecorderOn(), 1);
}

TEST_F(WorkRecorderCommandsTest, TheBatchPaneFollowsTheFramesRunner) {
    CQxBatch* runner = frame.EnsureBatchRunner();
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(window.runner, runner) << "the new runner goes to the pane";
    window.events.clear();
    frame.RefreshBatchPane();
    frame.EnsureVisible(7);
    EXPECT_EQ(window.events, (std::vector<std::string>{"batch refresh", "batch row 7"}));
    EXPECT_EQ(window.runner, runner);

    // A window that comes after the runner shows it too.
    RecordingWindow later;
    frame.AttachWindow(&later, nullptr);
    // Attaching is enough: the existing runner is handed over without a call to RefreshBatchPane
    // on the frame.
    EXPECT_EQ(later.runner, runner);
    // `later` is destroyed at the end of this test, before TearDown runs, so the frame must go
    // back to the fixture's window first.
    frame.AttachWindow(&window, nullptr);
}

// New tool data reaches the tool-path pane once the kernel has read the file; a path the kernel
// would cut reads nothing and leaves the pane alone.
TEST_F(WorkRecorderCommandsTest, ToolFileLoadsRebuildTheToolPathPane) {
    // Drops whatever attaching the window in SetUp recorded, since the whole list is compared
    // below.
    window.events.clear();
    EXPECT_EQ(frame.LoadToolFileAndRefresh(1, L"/tools/a.tol", L"tol", 0), 0);
    ASSERT_EQ(kernel.loaded.size(), 1u);
    EXPECT_EQ(window.events, (std::vector<std::string>{"tool path rebuilt"}));
    window.events.clear();
    EXPECT_EQ(frame.LoadToolFileAndRefresh(1, std::wstring(300, L'a'), L"tol", 0), -1);
    EXPECT_TRUE(window.events.empty());
    // Still the one load from the first call: the path of 300 characters adds no entry in the
    // kernel.
    EXPECT_EQ(kernel.loaded.size(), 1u);
}

} // namespace
