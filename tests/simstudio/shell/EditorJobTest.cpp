// The outside-editor job over a scripted "editor" that records what it was given.
#include "RecordingHost.h"
#include "ShellTestSupport.h"

#include "simstudio/shell/EditorJob.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <sys/stat.h>

namespace {

// A file that does not exist gives an empty string, so this can be called repeatedly while waiting
// for the record to appear.
std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Builds a shell script that acts as the editor and a program file for it to open, then lets the
// frame start the script as a real process.
class EditorJobTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The blanks in this name and in the program file's name make the test fail if either path
        // is passed unquoted.
        editor = scratch.path / "my editor";
        record = scratch.path / "record.txt";
        // The editor writes its arguments and the file's mode while it runs.
        std::ofstream(editor) << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" > \"" << record.string()
                              << "\"\nstat -c %a \"$1\" >> \"" << record.string() << "\"\n";
        // The script needs the execute bit, or it could not be started as a program.
        std::filesystem::permissions(editor, std::filesystem::perms::owner_all);
        file = scratch.path / "a program.nc";
        std::ofstream(file) << "G0X0\n";
        ::chmod(file.c_str(), 0640);
        // Two kinds of file lead to the same path, so tests can use either number with one file on
        // disk.
        kernel.kernelPaths[5] = file.wstring();
        kernel.kernelPaths[18] = file.wstring();
        // Reads the member at the time of the call, so a test can set or change the editor after
        // this point. Until it does, no editor is configured.
        frame.SetEditorProgram([this] { return program; });
    }

    ScratchDir scratch;
    std::filesystem::path editor, record, file;
    std::wstring program;
    FakeKernel kernel;
    RecordingHost batchKernel;
    CapturedOutput out;
    CMainFrame frame{kernel, batchKernel, out};
};

TEST_F(EditorJobTest, TrackedEditGetsTheQuotedFileReadOnlyAndRestoresIt) {
    program = editor.wstring();
    // The flag selects a tracked job, which follows the editor to its end and can therefore give
    // the file its mode back.
    ASSERT_EQ(frame.StartEditorJob(true, 5, 0), 1);
    EXPECT_TRUE(frame.EditorJobRunning());
    EXPECT_NE(frame.ModeFlags() & 0x80000000u, 0u);
    Pump(frame);
    EXPECT_EQ(frame.Job(), nullptr);
    // The script wrote the argument count, the path and the mode. 440 is the original 640 without
    // the owner's write bit.
    EXPECT_EQ(Slurp(record), "1|" + file.string() + "\n440\n") << "one argument, spaces kept; read-only meanwhile";
    struct stat st;
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits, leaving the permissions to compare with 0640.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_FALSE(frame.EditorJobRunning());
    EXPECT_EQ(frame.ModeFlags() & 0x80000000u, 0u);
}

TEST_F(EditorJobTest, NoEditorNoPathOrABusySlotStartNothing) {
    EXPECT_EQ(frame.StartEditorJob(false, 5, 0), 0) << "no editor configured";
    EXPECT_FALSE(frame.EditorJobRunning());
    EXPECT_EQ(frame.ModeFlags() & 0x80000000u, 0u);
    program = editor.wstring();
    // An editor is set this time, so the refusal comes from the missing path: the fixture fills
    // kinds 5 and 18 only.
    EXPECT_EQ(frame.StartEditorJob(false, 7, 0), 0) << "the kernel has no file of the kind";
    EXPECT_EQ(frame.ModeFlags() & 0x80000000u, 0u);
}

// A path longer than the job takes is refused with a message: cut, it would open another file.
TEST_F(EditorJobTest, AFilePathTooLongIsRefusedNotCut) {
    program = editor.wstring();
    // Each directory name is short enough to be valid; only the whole path exceeds 259 characters.
    // The file is never created, as the length is to be refused before anything is opened.
    const std::filesystem::path deep = scratch.path / std::string(120, 'a') / std::string(120, 'b') / "c.nc";
    ASSERT_GT(deep.wstring().size(), 259u);
    kernel.kernelPaths[5] = deep.wstring();
    const int refreshes = frame.MessagePaneRefreshes();
    EXPECT_EQ(frame.StartEditorJob(false, 5, 0), 0);
    EXPECT_EQ(frame.MessagePaneRefreshes(), refreshes + 1) << "the message is shown";
    EXPECT_EQ(frame.Job(), nullptr);
    EXPECT_FALSE(frame.EditorJobRunning());
    EXPECT_EQ(frame.ModeFlags() & 0x80000000u, 0u);
    ASSERT_EQ(kernel.messageTexts.size(), 1u);
    // Finding the text at position 0 tests the beginning only, since the path after it depends on
    // the scratch directory.
    EXPECT_EQ(kernel.messageTexts[0].rfind(L"Editor file path too long: ", 0), 0u) << kernel.messageTexts[0];
    // Gives a wrongly started editor the chance to run before the missing record is taken as
    // proof.
    Pump(frame);
    EXPECT_FALSE(std::filesystem::exists(record)) << "no editor was started";

    // The longest path taken still opens.
    const std::filesystem::path longest =
        scratch.path / std::string(259 - scratch.path.string().size() - 1, 'e');
    std::ofstream(longest) << "G0X0\n";
    ASSERT_EQ(longest.wstring().size(), 259u);
    kernel.kernelPaths[5] = longest.wstring();
    program = editor.wstring();
    ASSERT_EQ(frame.StartEditorJob(true, 5, 0), 1);
    Pump(frame);
    // Compares only the "1|" and the path, which would come out shorter if a character had been
    // cut off. The mode line is left aside.
    EXPECT_EQ(Slurp(record).substr(0, 2 + longest.string().size()), "1|" + longest.string());
}

TEST_F(EditorJobTest, AnEditorThatDoesNotStartClearsTheTraceMark) {
    program = (scratch.path / "missing-editor").wstring();
    frame.SetTraceFileReady(true);
    // Starting the job succeeds even with a missing program; the failure shows only once the job
    // has run, when the trace mark is cleared.
    ASSERT_EQ(frame.StartEditorJob(false, 18, 1), 1);
    Pump(frame);
    EXPECT_FALSE(frame.TraceFileReady());
    EXPECT_EQ(frame.ModeFlags() & 0x80000000u, 0u);

    // Untracked: the job ends once the editor started; the file keeps its mode.
    program = editor.wstring();
    frame.SetTraceFileReady(true);
    ASSERT_EQ(frame.StartEditorJob(false, 18, 1), 1);
    Pump(frame);
    EXPECT_TRUE(frame.TraceFileReady());
    // The job no longer waits for the editor, so the record may still be missing or half written.
    // Waits up to 200 times 10 ms for its second line.
    for (int i = 0; i < 200 && Slurp(record).find('\n', Slurp(record).find('\n') + 1) == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // 640 shows that an untracked edit does not make the file read-only.
    EXPECT_EQ(Slurp(record), "1|" + file.string() + "\n640\n");
}

// Gives a recognisable block count, which must turn up again in the recorded start call.
class BlocksKernel : public FakeKernel {
public:
    std::uint32_t guiSafeMon_GetBlocks() override { return 5000; }
};

TEST(SafeMonitorRecordingCommand, StartsWithTheKernelsBlocksAndStopsAgain) {
    BlocksKernel kernel;
    RecordingHost batchKernel;
    CapturedOutput out;
    CMainFrame frame{kernel, batchKernel, out};
    frame.SetProductMode(1);
    EXPECT_TRUE(frame.SafeMonitorRecordingEnabled());

    frame.ToggleSafeMonitorRecording(); // channel 0 holds no program
    EXPECT_FALSE(frame.SafeMonitorRecording());
    ASSERT_FALSE(out.err.empty());
    // The message counts channels from 1 while the fake's table counts from 0.
    EXPECT_EQ(out.err.back(), L"Channel 1 holds no NC program to record.");
    // The missing program is noticed before the kernel is asked for anything.
    EXPECT_TRUE(kernel.calls.empty());

    kernel.ncFiles[0] = 1;
    frame.ToggleSafeMonitorRecording();
    EXPECT_TRUE(frame.SafeMonitorRecording());
    EXPECT_NE(frame.RunFlags() & 0x2000000u, 0u);
    EXPECT_TRUE(frame.SafeMonitorRecordingEnabled()) << "a recording can be switched off";
    // The rule is checked with a recording still on: a project load blocks the command even for
    // switching off.
    frame.ChangeRunFlags(0, 0x10000);
    EXPECT_FALSE(frame.SafeMonitorRecordingEnabled()) << "a project load runs";
    frame.ChangeRunFlags(0x10000, 0);
    frame.ToggleSafeMonitorRecording();
    EXPECT_FALSE(frame.SafeMonitorRecording());
    EXPECT_EQ(frame.RunFlags() & 0x2000000u, 0u);
    // Two successful toggles make one start and one stop. The start carries the 5000 blocks the
    // kernel reported.
    EXPECT_EQ(kernel.calls, (std::vector<std::string>{"record 2 5000", "unlink"}));

    // A refused recording stays off; a batch run toggles nothing.
    kernel.calls.clear();
    // The kernel is asked but refuses, so the recording state must follow its answer and not the
    // attempt.
    kernel.recordResult = -1;
    frame.ToggleSafeMonitorRecording();
    EXPECT_FALSE(frame.SafeMonitorRecording());
    frame.SetBatchWord(1);
    frame.ToggleSafeMonitorRecording();
    // Still the single call from the refused attempt: the toggle during the batch never reached
    // the kernel.
    EXPECT_EQ(kernel.calls, std::vector<std::string>{"record 2 5000"});
    EXPECT_FALSE(frame.SafeMonitorRecordingEnabled());
}

TEST(BatchFileCommand, ReadsAndParsesTheChosenFileOrWhatItsAddInProduced) {
    ScratchDir scratch;
    FakeKernel kernel;
    RecordingHost batchKernel;
    CapturedOutput out;
    CMainFrame frame{kernel, batchKernel, out};
    const auto file = scratch.path / "run.bat";
    std::ofstream(file) << "RESET\n";
    bool asked = false;
    // The chooser is passed in as a function that fills the path and returns false for Cancel, so
    // no dialog is needed.
    frame.OpenBatchFile(false, [&](std::wstring& path) {
        asked = true;
        path = file.wstring();
        return true;
    });
    EXPECT_TRUE(asked);
    ASSERT_NE(frame.BatchProgress(), nullptr) << "the batch runner was made";
    EXPECT_EQ(frame.TakeAddInRequest(), 0u) << "no add-in manager: nothing armed";

    // Cancelled: nothing read, and a single step refuses the command.
    asked = false;
    frame.OpenBatchFile(false, [&](std::wstring&) {
        asked = true;
        return false;
    });
    EXPECT_TRUE(asked);
    frame.ChangeRunFlags(0, 0x1);
    asked = false;
    // This chooser would accept, but it must not be called at all: the single step stops the
    // command before it asks for a file.
    frame.OpenBatchFile(false, [&](std::wstring&) { return asked = true; });
    EXPECT_FALSE(asked);
}

} // namespace
