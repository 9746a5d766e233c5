// The frame's side of the processing optimisation: the dialog made at the first run in auto mode,
// the optimisation pass ending in written and loaded results and a reset, the verification pass
// and the finish, interrupts, aborts, and the run settings put back in every case.
#include "RecordingHost.h"
#include "ShellTestSupport.h"
#include "../tooldlg/ProcessingOptimizeFakes.h"

#include "simstudio/shell/ShellMessages.h"
#include "simstudio/tooldlg/ProcessingOptimize.h"

#include "platform/FileSystem.h"
#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

class PoFrameKernel : public FakeKernel {
public:
    RecordingOptimizeCalls opt;
    ProcessingOptimizeCalls* ProcessingOptimizeKernel() override { return &opt; }
};

class ProcessingOptimizeFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        kernel.autoMode = 1;
        kernel.opt.projectToolFile = platform::WideFromUtf8((scratch.path / "tools.tol").string());
        frame.SetUserDataFolder(platform::WideFromUtf8(scratch.path.string()));
        frame.SetEditionWord(L"pro");
        frame.SetProjectPath(platform::WideFromUtf8((scratch.path / "job.prjx").string()));
        frame.SetBoxAnswer([this](std::uint32_t id) {
            asked.push_back(id);
            return answer;
        });
    }
    void Run() {
        frame.Dispatch(ShellMessage::kCommand, ShellMessage::kCmdRun, 0);
        Pump(frame);
    }
    bool Said(std::uint32_t id) const { return std::find(asked.begin(), asked.end(), id) != asked.end(); }
    // The settings the passes replaced are back as they were.
    void ExpectSettingsRestored() const {
        EXPECT_EQ(kernel.opt.opStop, 1);
        EXPECT_EQ(kernel.opt.m00NoStop, 0);
        EXPECT_EQ(kernel.opt.breakPoint, 4);
        EXPECT_EQ(kernel.opt.optT, 1);
        EXPECT_GE(kernel.opt.Count("restore breakpoint"), 1);
    }
    std::vector<std::filesystem::path> ResultFiles() const {
        std::vector<std::filesystem::path> files;
        std::error_code ignored;
        for (const auto& e : std::filesystem::directory_iterator(scratch.path / "pro", ignored))
            if (e.path().filename().string().rfind("_opt_", 0) == 0) files.push_back(e.path());
        return files;
    }

    ScratchDir scratch;
    PoFrameKernel kernel;
    RecordingHost batchKernel;
    CapturedOutput out;
    CMainFrame frame{kernel, batchKernel, out};
    std::vector<std::uint32_t> asked;
    int answer = ShellBox::kAnswerOk;
};

TEST_F(ProcessingOptimizeFrameTest, TwoPassesThenOk) {
    using E = RecordingOptimizeCalls::Entry;
    kernel.opt.list = {E{u'T', true, 5}, E{u'H', false, 5, 80.0}};
    kernel.opt.optLengths = {{5, 120.5}};
    // Both passes reach the program's end.
    kernel.runBody = [this] {
        kernel.opt.startFlag = 1;
        return 0L;
    };
    frame.Dispatch(ShellMessage::kCommand, ShellMessage::kCmdRun, 0);
    CProcessingOptimize* dialog = frame.ProcessingOptimize();
    ASSERT_NE(dialog, nullptr);
    const std::vector<std::string> setUp = {"opstop 0", "m00 1", "reset stop", "reset dumstop",
                                            "breakpoint 2"};
    EXPECT_EQ(kernel.opt.calls, setUp);
    EXPECT_EQ(dialog->SavedOpStop(), 1);
    EXPECT_EQ(dialog->SavedM00NoStop(), 0);
    EXPECT_EQ(dialog->SavedBreakPoint(), 4);
    EXPECT_EQ(dialog->StateText(), platform::WideFromUtf8(simstudiores::LoadString(45059)));

    // Optimisation pass, reset, verification pass: all from the job ends.
    Pump(frame);
    ASSERT_EQ(frame.ProcessingOptimize(), dialog) << "the verification run only activates the dialog";
    EXPECT_EQ(kernel.runs, 2);
    EXPECT_EQ(kernel.resets, 1);
    EXPECT_EQ(kernel.opt.Count("opstop 0"), 1);
    EXPECT_DOUBLE_EQ(kernel.opt.H(5), 120.5);
    const std::vector<std::filesystem::path> files = ResultFiles();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(scratch.path / "pro" / "lastopt.tol"));
    EXPECT_TRUE(std::filesystem::exists(scratch.path / "pro" / "lastopt.csv"));
    // The optimised tools ran the verification pass.
    ASSERT_EQ(kernel.loaded.size(), 1u);
    EXPECT_EQ(kernel.loaded[0], L"tol0:" + dialog->ToolFilePath());
    const std::vector<std::string> passEnd = {"term report 1", "clear report", "optT 0", "verify 2"};
    const long term = kernel.opt.Index("term report 1");
    ASSERT_GE(term, 0);
    EXPECT_TRUE(std::equal(passEnd.begin(), passEnd.end(), kernel.opt.calls.begin() + term));
    EXPECT_EQ(kernel.opt.verifyStatus, 3);
    EXPECT_TRUE(dialog->IsEnabled(CProcessingOptimize::kIdOk));
    EXPECT_FALSE(dialog->IsEnabled(CProcessingOptimize::kIdInterrupt));
    EXPECT_EQ(dialog->Title(), platform::WideFromUtf8(simstudiores::LoadString(829)));
    EXPECT_NE(frame.ModeFlags() & 0x80000000u, 0u);
    ExpectSettingsRestored();
    EXPECT_FALSE(Said(45061));

    // OK: the project's tools again, a reset, and the procedure can start anew.
    dialog->OnOK();
    EXPECT_TRUE(Said(45060));
    EXPECT_EQ(frame.ProcessingOptimize(), nullptr);
    EXPECT_EQ(frame.ModeFlags() & 0x80000000u, 0u);
    for (const auto& f : files)
        EXPECT_FALSE(std::filesystem::exists(f)) << f;
    EXPECT_TRUE(std::filesystem::exists(scratch.path / "pro" / "lastopt.tol"));
    ASSERT_EQ(kernel.loaded.size(), 2u);
    EXPECT_EQ(kernel.loaded[1], L"tol0:" + kernel.opt.projectToolFile);
    Pump(frame);
    EXPECT_EQ(kernel.resets, 2);
    EXPECT_EQ(kernel.runs, 2);
    EXPECT_EQ(kernel.opt.verifyStatus, 1);
}

TEST_F(ProcessingOptimizeFrameTest, StopMarksTheRunAsInterruptedOnlyWithADialog) {
    Gate gate;
    kernel.runBody = [&gate] {
        gate.Wait();
        return 0L;
    };
    answer = ShellBox::kAnswerOk;
    frame.Dispatch(ShellMessage::kCommand, ShellMessage::kCmdRun, 0);
    ASSERT_NE(frame.ProcessingOptimize(), nullptr);
    frame.StopJob();
    EXPECT_EQ(kernel.opt.suspendFlag, 1);
    EXPECT_EQ(kernel.stopCell, 1);
    gate.Open();
    Pump(frame);
    EXPECT_TRUE(Said(45057));
    EXPECT_EQ(frame.ProcessingOptimize(), nullptr);
    EXPECT_EQ(kernel.opt.suspendFlag, 0);

    // Without a procedure the stop is a plain one.
    kernel.autoMode = 0;
    Gate second;
    kernel.runBody = [&second] {
        second.Wait();
        return 0L;
    };
    frame.Dispatch(ShellMessage::kCommand, ShellMessage::kCmdRun, 0);
    frame.StopJob();
    second.Open();
    Pump(frame);
    EXPECT_EQ(kernel.opt.Count("suspend 1"), 1);
}

TEST_F(ProcessingOptimizeFrameTest, InterruptedOptimisationPass) {
    // The user stops both runs; the first question is cancelled, the second confirmed.
    kernel.runBody = [this] {
        kernel.opt.suspendFlag = 1;
        return 0L;
    };
    frame.SetBoxAnswer([this](std::uint32_t id) {
        asked.push_back(id);
        return asked.size() == 1 ? ShellBox::kAnswerCancel : ShellBox::kAnswerOk;
    });
    Run();
    EXPECT_EQ(std::count(asked.begin(), asked.end(), 45057u), 2);
    EXPECT_EQ(kernel.runs, 2);
    EXPECT_EQ(kernel.opt.Count("opstop 0"), 1) << "the continued run keeps the procedure";
    EXPECT_EQ(frame.ProcessingOptimize(), nullptr);
    ExpectSettingsRestored();
    EXPECT_EQ(kernel.opt.verifyStatus, 1);
    EXPECT_EQ(kernel.opt.suspendFlag, 0);
    EXPECT_TRUE(ResultFiles().empty());
    EXPECT_FALSE(Said(45061));
}

TEST_F(ProcessingOptimizeFrameTest, InterruptedVerificationPassFinishes) {
    kernel.runBody = [this] {
        kernel.opt.startFlag = 1;
        return 0L;
    };
    frame.Dispatch(ShellMessage::kCommand, ShellMessage::kCmdRun, 0);
    // The verification pass is interrupted: the user stops its run.
    kernel.runBody = [this] {
        if (kernel.runs == 2)
            kernel.opt.suspendFlag = 1;
        else
            kernel.opt.startFlag = 1;
        return 0L;
    };
    Pump(frame);
    EXPECT_TRUE(Said(45058));
    ASSERT_NE(frame.ProcessingOptimize(), nullptr);
    EXPECT_EQ(kernel.opt.verifyStatus, 3);
    EXPECT_TRUE(frame.ProcessingOptimize()->IsEnabled(CProcessingOptimize::kIdSaveTools));
    ExpectSettingsRestored();
}

TEST_F(ProcessingOptimizeFrameTest, VerificationPassEndedOnMessagesFinishes) {
    kernel.runBody = [this] {
        // The verification run stops on a message the user accepts, before the program's end.
        if (kernel.runs == 2)
            kernel.errors.push_back(FakeKernel::Message(L"collision", 1));
        else
            kernel.opt.startFlag = 1;
        return 0L;
    };
    Run();
    EXPECT_EQ(kernel.runs, 2);
    ASSERT_NE(frame.ProcessingOptimize(), nullptr);
    EXPECT_EQ(kernel.opt.verifyStatus, 3);
    EXPECT_TRUE(frame.ProcessingOptimize()->IsEnabled(CProcessingOptimize::kIdOk));
    EXPECT_FALSE(Said(45061));
    ExpectSettingsRestored();
}

TEST_F(ProcessingOptimizeFrameTest, PassThatMissesTheProgramEndAborts) {
    struct Case {
        int endOn; // 0 normal end without the start flag, 1 messages the user stopped on
        std::int32_t verify;
    };
    for (const Case c : {Case{0, 1}, Case{1, 1}}) {
        SCOPED_TRACE(c.endOn);
        asked.clear();
        kernel.loaded.clear();
        kernel.opt.verifyStatus = c.verify;
        if (c.endOn == 1) kernel.errors.push_back(FakeKernel::Message(L"stopped", 1));
        kernel.runBody = [] { return 0L; };
        Run();
        EXPECT_EQ(frame.ProcessingOptimize(), nullptr);
        EXPECT_TRUE(Said(45061));
        ExpectSettingsRestored();
        EXPECT_EQ(kernel.opt.verifyStatus, 1);
        // A normal end reloads the project's tools.
        EXPECT_EQ(kernel.loaded.size(), c.endOn == 0 ? 1u : 0u);
    }
}

TEST_F(ProcessingOptimizeFrameTest, BatchRunsAndAutoModeOffMakeNoDialog) {
    kernel.autoMode = 0;
    Run();
    EXPECT_EQ(kernel.runs, 1);
    EXPECT_EQ(frame.ProcessingOptimize(), nullptr);
    kernel.autoMode = 1;
    frame.SetBatchWord(1);
    ASSERT_TRUE(frame.StartSimulation(RunBit::kContinuousRun));
    EXPECT_EQ(frame.ProcessingOptimize(), nullptr);
    Pump(frame);
    EXPECT_EQ(kernel.runs, 2);
    EXPECT_EQ(frame.ProcessingOptimize(), nullptr);
    EXPECT_TRUE(kernel.opt.calls.empty());
}

TEST_F(ProcessingOptimizeFrameTest, FailedToolFileShowsTheMessagesAndStillVerifies) {
    kernel.opt.saveResult = -2;
    kernel.runBody = [this] {
        kernel.opt.startFlag = 1;
        return 0L;
    };
    Run();
    EXPECT_EQ(kernel.opt.CountStarting("save tools "), 1);
    EXPECT_EQ(kernel.opt.CountStarting("csv "), 0);
    EXPECT_TRUE(kernel.loaded.empty());
    EXPECT_EQ(kernel.runs, 2);
    EXPECT_EQ(kernel.opt.verifyStatus, 3);
    ASSERT_NE(frame.ProcessingOptimize(), nullptr);
}

// Closing before the dialog's OK: the optimised tools come from the procedure's own file, which goes
// with the dialog. The project is saved with its own tool file loaded, not with that one.
TEST_F(ProcessingOptimizeFrameTest, CloseBeforeOkSavesTheProjectWithItsOwnTools) {
    kernel.runBody = [this] {
        kernel.opt.startFlag = 1;
        return 0L;
    };
    std::vector<std::wstring> toolsAtSave;
    frame.SetProjectWriter([this, &toolsAtSave](const std::wstring&, int) {
        toolsAtSave.push_back(kernel.loaded.empty() ? std::wstring() : kernel.loaded.back());
        return true;
    });
    Run();
    CProcessingOptimize* dialog = frame.ProcessingOptimize();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(kernel.opt.verifyStatus, 3) << "finished, waiting for OK";
    const std::wstring optimised = dialog->ToolFilePath(), original = kernel.opt.projectToolFile;
    ASSERT_EQ(kernel.loaded.back(), L"tol0:" + optimised);
    // The kernel names the file it loaded last as the project's tool file.
    kernel.opt.projectToolFile = optimised;

    ASSERT_EQ(frame.CloseAllFiles(), 1);
    EXPECT_EQ(toolsAtSave, (std::vector<std::wstring>{L"tol0:" + original}));
    EXPECT_EQ(frame.ProcessingOptimize(), nullptr) << "the procedure ended with the close";
    EXPECT_TRUE(ResultFiles().empty());
    ExpectSettingsRestored();
}

TEST_F(ProcessingOptimizeFrameTest, FrameClosingWithAnOpenDialogRemovesItsFiles) {
    std::filesystem::path tol;
    {
        PoFrameKernel k;
        k.autoMode = 1;
        k.runBody = [&k] {
            k.opt.startFlag = 1;
            return 0L;
        };
        RecordingHost host;
        CapturedOutput o;
        auto f = std::make_unique<CMainFrame>(k, host, o);
        f->SetUserDataFolder(platform::WideFromUtf8(scratch.path.string()));
        f->Dispatch(ShellMessage::kCommand, ShellMessage::kCmdRun, 0);
        Pump(*f);
        ASSERT_NE(f->ProcessingOptimize(), nullptr);
        tol = platform::NativePath(f->ProcessingOptimize()->ToolFilePath());
        ASSERT_TRUE(std::filesystem::exists(tol));
        f.reset();
    }
    EXPECT_FALSE(std::filesystem::exists(tol));
}

} // namespace
