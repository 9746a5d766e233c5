// The frame's work-holding rebuild, safe-monitor recording and replay, and stock creation jobs,
// against a recording kernel.
#include "RecordingHost.h"
#include "simstudio/shell/ShellTestSupport.h"

#include "simstudio/shell/JobsSimstudio.h"
#include "simstudio/shell/ShellMessages.h"
#include "simstudiores/StringTable.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct SetupJobs : ::testing::Test {
    FakeKernel kernel;
    RecordingHost batch;
    CapturedOutput out;
    CMainFrame frame{kernel, batch, out};

    bool ErrorShown(const std::wstring& text) const {
        for (const std::wstring& line : out.err)
            if (line.find(text) != std::wstring::npos) return true;
        return false;
    }
};

std::wstring SetupText(int id) {
    return platform::WideFromUtf8(simstudiores::LoadString(static_cast<std::uint32_t>(id)));
}

TEST_F(SetupJobs, RebuildHoldsItsBitsAndShowsTheKernelsErrors) {
    for (bool withError : {false, true}) {
        kernel.calls.clear();
        out.err.clear();
        kernel.errors.clear();
        std::uint32_t bitsWhileRunning = 0;
        kernel.rebuildBody = [&] {
            bitsWhileRunning = frame.RunFlags();
            if (withError) kernel.errors.push_back(FakeKernel::Message(L"jig 2 has no shape", 4));
        };
        // A failing result alone decides nothing: the messages do.
        kernel.rebuildResult = withError ? 0 : -3;
        ASSERT_EQ(frame.StartWrkJigBuild(), 0);
        EXPECT_EQ(frame.JobText(), SetupText(20093));
        EXPECT_EQ(frame.StartWrkJigBuild(), -1) << "a second job while one runs";
        Pump(frame);
        EXPECT_EQ(kernel.calls, std::vector<std::string>{"rebuild"});
        EXPECT_EQ(bitsWhileRunning & 0x80000200u, 0x80000200u);
        EXPECT_EQ(frame.RunFlags() & 0x200u, 0u);
        EXPECT_EQ(frame.Job(), nullptr);
        EXPECT_EQ(ErrorShown(L"jig 2 has no shape"), withError);
    }
    // The end of the job takes the kernel's revolved-stock switch as the rebuild left it.
    kernel.rebuildBody = [&] { kernel.enableShowRvl = 1; };
    ASSERT_EQ(frame.StartWrkJigBuild(), 0);
    EXPECT_EQ(frame.EnableShowRvl(), 0);
    Pump(frame);
    EXPECT_EQ(frame.EnableShowRvl(), 1);
}

TEST_F(SetupJobs, ReplayResetsAndReplaysWithTheDisplayOfARunAndPutsItBack) {
    struct Case {
        std::uint32_t before, after;
    } cases[] = {
        {0x10 | 0x8 | 0x100, 0x10 | 0x8 | 0x100}, // a bit outside the display switches stays
        {0x40 | 0x2 | 0x4, 0x40 | 0x2 | 0x4},
        {0x50, 0x10}, // two choices saved: the first wins
        {0x0, 0x20},  // none saved: the middle one
    };
    for (const Case& c : cases) {
        kernel.calls.clear();
        kernel.loaded.clear();
        kernel.simSettings[5] = c.before;
        kernel.messages.push_back(FakeKernel::Message(L"old", 1));
        kernel.replayPrograms = {L"/rec/O1.nc", L"/rec/O2.nc"};
        std::uint32_t during = 0;
        kernel.resetBody = [&] {
            during = kernel.simSettings[5];
            return 0L;
        };
        ASSERT_EQ(frame.StartSafeMonitorReplay(), 0);
        EXPECT_TRUE(frame.ReplayStarted());
        EXPECT_EQ(frame.JobText(), SetupText(20086));
        EXPECT_EQ(kernel.guiGetMessageTotalCount(), 0) << "messages of the last run are cleared";
        Pump(frame);
        EXPECT_EQ(kernel.calls, (std::vector<std::string>{"redraw 0", "reset", "replay", "redraw 1"}));
        EXPECT_EQ(during & 0x7Eu, 0x20u) << std::hex << c.before;
        EXPECT_EQ(during & ~0x7Eu, c.before & ~0x7Eu);
        EXPECT_EQ(kernel.simSettings[5], c.after) << std::hex << c.before;
        EXPECT_EQ(kernel.loaded, (std::vector<std::wstring>{L"nc0:/rec/O1.nc", L"nc0:/rec/O2.nc"}));
        EXPECT_EQ(frame.RunFlags() & 0x100u, 0u);
    }
}

TEST_F(SetupJobs, ReplayIsRefusedWhileAJobOrASingleBlockRunHolds) {
    kernel.simSettings[5] = 0x10;
    Gate gate;
    kernel.rebuildBody = [&] { gate.Wait(); };
    ASSERT_EQ(frame.StartWrkJigBuild(), 0);
    EXPECT_EQ(frame.StartSafeMonitorReplay(), -1);
    gate.Open();
    Pump(frame);
    frame.ChangeRunFlags(0, RunBit::kSingleStep);
    EXPECT_EQ(frame.StartSafeMonitorReplay(), -1);
    EXPECT_FALSE(frame.ReplayStarted());
    EXPECT_EQ(kernel.simSettings[5], 0x10u) << "a refused replay leaves the display alone";
    EXPECT_EQ(std::count(kernel.calls.begin(), kernel.calls.end(), "replay"), 0);
}

TEST_F(SetupJobs, RecordingStartsOnlyWhenTheKernelAgreesAndEndsWithTheUnlink) {
    struct Case {
        long result;
        std::uint32_t group1, group1After;
        bool recording;
    } cases[] = {
        {0, 0x1, 0x43, true},  // the tool path display is switched on for the record
        {0, 0x40, 0x40, true}, // already on: left as it is
        {1, 0x1, 0x1, false},  // refused: nothing changes
    };
    for (const Case& c : cases) {
        kernel.calls.clear();
        kernel.recordResult = c.result;
        kernel.simSettings[1] = c.group1;
        frame.SetSafeMonitorRecording(2, 500);
        EXPECT_EQ(kernel.calls, std::vector<std::string>{"record 2 500"});
        EXPECT_EQ(frame.SafeMonitorRecording(), c.recording);
        EXPECT_EQ((frame.RunFlags() & RunBit::kSafeMonRecording) != 0, c.recording);
        EXPECT_EQ(kernel.simSettings[1], c.group1After);
        frame.SetSafeMonitorRecording(0, 0);
        EXPECT_EQ(kernel.calls.back(), "unlink");
        EXPECT_FALSE(frame.SafeMonitorRecording());
        EXPECT_EQ(frame.RunFlags() & RunBit::kSafeMonRecording, 0u);
    }
}

// A job's end reads whether the kernel still records: one it ended during the job (a full drive)
// switches the frame's recording off; one it keeps, or a kernel that cannot tell, leaves it on.
TEST_F(SetupJobs, TheRecordingSwitchFollowsARecordTheKernelEnded) {
    struct Case {
        long kernelAfterJob;
        bool recording;
    } cases[] = {{0, false}, {1, true}, {-1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kernelAfterJob);
        kernel.recordResult = 0;
        kernel.kernelRecording = 1;
        frame.SetSafeMonitorRecording(2, 500);
        ASSERT_TRUE(frame.SafeMonitorRecording());
        kernel.rebuildBody = [&] { kernel.kernelRecording = c.kernelAfterJob; };
        ASSERT_EQ(frame.StartWrkJigBuild(), 0);
        Pump(frame);
        EXPECT_EQ(frame.SafeMonitorRecording(), c.recording);
        EXPECT_EQ((frame.RunFlags() & RunBit::kSafeMonRecording) != 0, c.recording);
        frame.SetSafeMonitorRecording(0, 0);
    }
}

TEST_F(SetupJobs, ThicknessAndComparisonShowTheMessagesOnlyWhenTheResultSaysSo) {
    struct Case {
        bool thickness;
        long result;
        bool shown;
    } cases[] = {
        {true, 0, false},  {true, 1, true},   {true, -1, true},  // thickness: any result but 0
        {false, 0, false}, {false, 1, false}, {false, -2, true}, // comparison: equal or different is fine
    };
    for (const Case& c : cases) {
        out.err.clear();
        kernel.errors.clear();
        kernel.errors.push_back(FakeKernel::Message(L"check message", 4));
        kernel.thickResult = kernel.compResult = c.result;
        if (c.thickness)
            EXPECT_TRUE(frame.StartThickCheck(0.5, L"/data/s", 0));
        else
            EXPECT_TRUE(frame.StartModelComp(0));
        EXPECT_EQ(frame.JobText(), SetupText(c.thickness ? 20092 : 20004));
        EXPECT_NE(frame.Job(), nullptr);
        Pump(frame);
        EXPECT_EQ(ErrorShown(L"check message"), c.shown) << c.thickness << " " << c.result;
        EXPECT_EQ(frame.RunFlags(), 0u);
    }
    EXPECT_EQ(kernel.thickArgs, std::to_wstring(0.5) + L" /data/s");
    // A stock name the kernel would cut: the job does not start, and the batch command is told so.
    EXPECT_FALSE(frame.StartThickCheck(0.5, L"/" + std::wstring(300, L'd') + L"/s", 0));
    EXPECT_EQ(frame.Job(), nullptr);
    EXPECT_EQ(frame.RunFlags(), 0u);
}

struct RecordingStock : IStockJobKernel {
    std::vector<std::string> calls;
    long result = 0;
    std::function<void()> body = [] {};
    long guiFileNewWrk() override {
        calls.push_back("new");
        body();
        return result;
    }
    long guiConvertToWrk(const JobParamPack& pack) override {
        calls.push_back("convert " + std::to_string(pack.ints.at(0)));
        body();
        return result;
    }
    void ReportMessage(const std::wstring&) override { calls.push_back("message"); }
};

TEST_F(SetupJobs, StockCreationRunsAsAJobAndShowsWhatFailed) {
    JobParamPack newStock{{}, {}, {}, {0}};
    EXPECT_EQ(frame.StartWorkJob(newStock), -1) << "no stock kernel";

    RecordingStock stock;
    frame.SetStockKernel(&stock);
    const int redraws = frame.ViewRedraws();
    ASSERT_EQ(frame.StartWorkJob(newStock), 0);
    EXPECT_EQ(frame.StartWorkJob(newStock), -1) << "a second job while one runs";
    Pump(frame);
    EXPECT_EQ(stock.calls, std::vector<std::string>{"new"});
    EXPECT_GT(frame.ViewRedraws(), redraws);
    EXPECT_EQ(frame.RunFlags() & 0x2u, 0u);

    // A conversion the kernel refuses saves nothing and shows the kernel's reason.
    stock.calls.clear();
    stock.result = -1;
    stock.body = [&] { kernel.errors.push_back(FakeKernel::Message(L"no solid in the file", 4)); };
    JobParamPack convert{{11904, 0}, {}, {L"/cad/part.stp", L"/out/part.wrk"}, {1}};
    ASSERT_EQ(frame.StartWorkJob(convert), 0);
    Pump(frame);
    EXPECT_EQ(stock.calls, std::vector<std::string>{"convert 11904"});
    EXPECT_TRUE(kernel.saved.empty());
    EXPECT_TRUE(ErrorShown(L"no solid in the file"));
}

struct RecordingJobWindow : IJobWindow {
    std::vector<std::string> notices;
    long SendMessage(unsigned message, std::uintptr_t, std::intptr_t lparam) override {
        notices.push_back(std::to_string(message) + " " + std::to_string(lparam));
        return 0;
    }
};

TEST_F(SetupJobs, AStockImportsDialogGetsTheJobsNoticesAndItsResult) {
    RecordingStock stock;
    frame.SetStockKernel(&stock);
    RecordingJobWindow dialog;
    JobParamPack convert{{11904, 2}, {}, {L"/cad/part.stl", L"/out/part.wrk"}, {1}};
    ASSERT_EQ(frame.StartWorkJob(convert, &dialog), 0);
    Pump(frame);
    EXPECT_EQ(stock.calls, std::vector<std::string>{"convert 11904"});
    // Start, end, then the result; the saved file is the pack's work path for its work.
    const std::string start = std::to_string(0x4281) + " 1", end = std::to_string(0x4281) + " 0";
    ASSERT_GE(dialog.notices.size(), 3u);
    EXPECT_EQ(dialog.notices.front(), start);
    EXPECT_EQ(std::count(dialog.notices.begin(), dialog.notices.end(), start), 1);
    EXPECT_EQ(dialog.notices[dialog.notices.size() - 2], end);
    EXPECT_EQ(dialog.notices.back(), std::to_string(0x428A) + " 0");
    EXPECT_EQ(kernel.saved, std::vector<std::string>{"wrk:/out/part.wrk"});

    // A failed save reaches the dialog as the job's result.
    dialog.notices.clear();
    kernel.saveResult = -7;
    ASSERT_EQ(frame.StartWorkJob(convert, &dialog), 0);
    Pump(frame);
    ASSERT_FALSE(dialog.notices.empty());
    EXPECT_EQ(dialog.notices.back(), std::to_string(0x428A) + " -7");
}

} // namespace
