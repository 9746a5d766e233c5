#include "RecordingHost.h"
#include "ShellTestSupport.h"

#include "simstudio/uikit/QxMessageDlg.h"
#include "simstudio/shell/ShellMessages.h"

#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <thread>

namespace {

using namespace ShellMessage;

class FrameTest : public ::testing::Test {
protected:
    FakeKernel kernel;
    RecordingHost batchKernel;
    CapturedOutput out;
    CMainFrame frame{kernel, batchKernel, out};

    // Percent lines written to the output.
    std::vector<std::wstring> PercentLines() const {
        std::vector<std::wstring> lines;
        for (const auto& l : out.out)
            if (!l.empty() && l.back() == L'%') lines.push_back(l);
        return lines;
    }
    // Waits until the stop cell is set, as a run body does between blocks.
    long RunUntilStopped() {
        while (!kernel.stopCell.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return 0;
    }
};

TEST_F(FrameTest, ASecondStartIsDroppedWhileAJobRuns) {
    Gate gate;
    kernel.runBody = [&] {
        gate.Wait();
        return 0L;
    };
    ASSERT_TRUE(frame.StartSimulation(RunBit::kContinuousRun));
    CQxBaseThreadAction* first = frame.Job();
    EXPECT_EQ(frame.RunFlags() & RunBit::kContinuousRun, RunBit::kContinuousRun);
    EXPECT_FALSE(frame.StartSimulation(RunBit::kContinuousRun));
    EXPECT_FALSE(frame.StartReset());
    EXPECT_EQ(frame.Job(), first);
    gate.Open();
    Pump(frame);
    EXPECT_EQ(frame.Job(), nullptr);
    EXPECT_EQ(kernel.runs, 1);
    EXPECT_EQ(kernel.resets, 0);
    EXPECT_EQ(frame.RunFlags() & RunBit::kContinuousRun, 0u);
    EXPECT_FALSE(frame.JobProgressShown());
}

struct CountingProc : CQxThreadProc {
    static inline std::atomic<int> bodies{0};
    void Run() override { ++bodies; }
};

struct TwoPhaseJob : CQxThreadAction {
    using CQxThreadAction::CQxThreadAction;
    int phase = 0;
    int OnDone() override {
        CQxThreadAction::OnDone();
        return ++phase == 1 ? 2 : 4;
    }
};

TEST_F(FrameTest, FollowUpTwoRunsTheSameJobAgain) {
    CountingProc::bodies = 0;
    auto job = std::make_unique<TwoPhaseJob>(frame, RunBit::kProjectLoad);
    job->m_pOwner = &frame;
    job->m_bNotify = 1;
    TwoPhaseJob* raw = job.get();
    job->CreateThreadProc<CountingProc>();
    ASSERT_TRUE(frame.StartJob(std::move(job)));
    int doneMessages = 0;
    platform::Notification n;
    while (frame.Job()) {
        ASSERT_TRUE(frame.Queue().WaitTake(n, 5000));
        if (n.message == kThreadDone) {
            ++doneMessages;
            if (doneMessages == 1) {
                EXPECT_EQ(frame.Job(), raw); // not yet deleted
            }
        }
        frame.Dispatch(n.message, n.wparam, n.lparam);
    }
    EXPECT_EQ(doneMessages, 2);
    EXPECT_EQ(CountingProc::bodies.load(), 2);
    EXPECT_EQ(frame.RunFlags(), 0u);
}

TEST_F(FrameTest, RunEndingWithErrorsDrainsTheErrorQueueOnce) {
    kernel.errors = {FakeKernel::Message(L"first", 1, 5), FakeKernel::Message(L"second", 2),
                     FakeKernel::Message(L"third", 2)};
    ASSERT_TRUE(frame.StartSimulation(RunBit::kContinuousRun));
    Pump(frame);
    EXPECT_TRUE(kernel.errors.empty());
    ASSERT_EQ(out.err.size(), 3u);
    EXPECT_EQ(out.err[0], L"1 T5 : first");
    EXPECT_EQ(out.err[2], L"3 third");
    EXPECT_EQ(kernel.simErrorDetected, 1);
    EXPECT_FALSE(frame.IsClosed());

    // Without errors the run only redraws.
    out.err.clear();
    ASSERT_TRUE(frame.StartSimulation(RunBit::kContinuousRun));
    Pump(frame);
    EXPECT_TRUE(out.err.empty());
}

TEST_F(FrameTest, ErrorQueueThatRunsDryEarlyEndsAtTheFirstEmptyTake) {
    kernel.errors = {FakeKernel::Message(L"only", 2)};
    kernel.reportedErrorCount = 4;
    CQxMessageDlg dialog(kernel, [this](const std::wstring& row) { out.Err(row); });
    EXPECT_EQ(dialog.DoModalErrors(1), kMessageOk);
    EXPECT_EQ(out.err.size(), 1u);
    EXPECT_EQ(kernel.simErrorDetected, 0);
}

TEST_F(FrameTest, FatalErrorClosesTheFrame) {
    frame.SetBatchWord(0x10000);
    kernel.errors = {FakeKernel::Message(L"fatal", 127)};
    ASSERT_TRUE(frame.StartReset());
    Pump(frame);
    EXPECT_TRUE(frame.IsClosed());
    EXPECT_EQ(frame.ExitCode(), 4);
}

TEST_F(FrameTest, ARefusedThreadLeavesNoProgressOn) {
    struct Refused : CQxThreadAction {
        using CQxThreadAction::CQxThreadAction;
        bool BeginThread() override { return false; }
    };
    auto job = std::make_unique<Refused>(frame, RunBit::kContinuousRun);
    job->m_pOwner = &frame;
    job->m_bNotify = 1;
    job->m_bMarquee = 1;
    job->CreateThreadProc<CQxThreadProc>();
    EXPECT_FALSE(frame.StartJob(std::move(job)));
    EXPECT_EQ(frame.Job(), nullptr);
    EXPECT_FALSE(frame.JobProgressShown());
    EXPECT_FALSE(frame.Timers().IsRunning(ShellTimer::kMarquee));
    EXPECT_EQ(frame.RunFlags(), 0u);
}

TEST_F(FrameTest, CloseDuringAJobStopsItAndClosesAfterIt) {
    frame.SetBatchWord(0x10000);
    kernel.runBody = [this] { return RunUntilStopped(); };
    ASSERT_TRUE(frame.StartSimulation(RunBit::kContinuousRun));
    frame.Dispatch(kClose, 0, 0);
    EXPECT_FALSE(frame.IsClosed());
    EXPECT_TRUE(frame.CloseAfterJob());
    EXPECT_EQ(kernel.stopCell.load(), 1);
    Pump(frame);
    EXPECT_TRUE(frame.IsClosed());
    EXPECT_EQ(frame.ExitCode(), 5);
}

struct GatedProc : CQxThreadProc {
    Gate* gate = nullptr;
    void Run() override { gate->Wait(); }
};

TEST_F(FrameTest, BurstsOfNotificationsCostOneUpdateEach) {
    Gate gate;
    auto job = std::make_unique<CQxThreadAction>(frame, RunBit::kOtherJob);
    job->m_pOwner = &frame;
    job->m_bNotify = 1; // a percent bar
    job->CreateThreadProc<GatedProc>()->gate = &gate;
    ASSERT_TRUE(frame.StartJob(std::move(job)));
    platform::Notification n;
    // The start message has been handled; queue a burst behind it.
    for (int i = 1; i <= 50; ++i) {
        frame.Queue().Post(kKernelProgress, static_cast<std::uintptr_t>(i * 2), 0);
        if (i % 5 == 0) frame.Queue().Post(kKernelStatus, 0, 0);
    }
    while (frame.Queue().TryTake(n))
        frame.Dispatch(n.message, n.wparam, n.lparam);
    EXPECT_EQ(PercentLines(), (std::vector<std::wstring>{L"100%"}));
    EXPECT_EQ(frame.NcPaneRefreshes(), 1);
    EXPECT_EQ(frame.ProgressPercent(), 100);
    gate.Open();
    Pump(frame);
}

TEST_F(FrameTest, ProgressWithoutANotifyingJobChangesNothing) {
    frame.Dispatch(kKernelProgress, 40, 0);
    EXPECT_TRUE(PercentLines().empty());
    EXPECT_EQ(frame.ProgressPercent(), -1);

    // A single block is silent: no progress, no job text.
    kernel.runBody = [] { return 0L; };
    ASSERT_TRUE(frame.StartSimulation(RunBit::kSingleStep));
    frame.Dispatch(kKernelProgress, 40, 0);
    EXPECT_FALSE(frame.JobProgressShown());
    EXPECT_TRUE(out.out.empty());
    Pump(frame);
    EXPECT_EQ(kernel.singles, 1);
    EXPECT_EQ(kernel.runs, 0);
}

TEST_F(FrameTest, ContinuousRunShowsItsTextAndItsPercent) {
    Gate gate;
    kernel.runBody = [&] {
        gate.Wait();
        return 0L;
    };
    ASSERT_TRUE(frame.StartSimulation(RunBit::kContinuousRun));
    EXPECT_TRUE(frame.JobProgressShown());
    EXPECT_EQ(frame.ProgressTimer(), 0); // a percentage, not a marquee
    EXPECT_FALSE(frame.Timers().IsRunning(ShellTimer::kMarquee));
    ASSERT_EQ(out.out.size(), 1u);
    EXPECT_EQ(out.out[0], platform::WideFromUtf8(simstudiores::LoadString(20087)));
    frame.Dispatch(kKernelProgress, 40, 0);
    EXPECT_EQ(PercentLines(), std::vector<std::wstring>{L"40%"});
    gate.Open();
    Pump(frame);
    EXPECT_FALSE(frame.JobProgressShown());
    EXPECT_TRUE(frame.JobText().empty());
}

// The reset is the marquee job with its own text.
TEST_F(FrameTest, ResetShowsItsTextAndAMarquee) {
    Gate gate;
    kernel.resetBody = [&] {
        gate.Wait();
        return 0L;
    };
    ASSERT_TRUE(frame.StartReset());
    EXPECT_EQ(frame.RunFlags() & RunBit::kReset, RunBit::kReset);
    EXPECT_EQ(frame.ProgressTimer(), static_cast<int>(ShellTimer::kMarquee));
    ASSERT_EQ(out.out.size(), 1u);
    EXPECT_EQ(out.out[0], platform::WideFromUtf8(simstudiores::LoadString(20088)));
    frame.Dispatch(kKernelProgress, 40, 0); // the marquee takes no percent
    EXPECT_TRUE(PercentLines().empty());
    // The marquee steps by ten up to 100 and starts again from 0.
    std::vector<int> ticks;
    for (int i = 0; i < 12; ++i) {
        frame.OnTimer(ShellTimer::kMarquee);
        ticks.push_back(frame.ProgressTick());
    }
    EXPECT_EQ(ticks, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 0, 10}));
    gate.Open();
    Pump(frame);
    EXPECT_FALSE(frame.Timers().IsRunning(ShellTimer::kMarquee));
    EXPECT_EQ(kernel.resets, 1);
}

TEST_F(FrameTest, StopOnlyReachesAStoppableJob) {
    frame.Dispatch(kCommand, kCmdStop, 0);
    EXPECT_EQ(kernel.stopCell.load(), 0);
    kernel.runBody = [this] { return RunUntilStopped(); };
    ASSERT_TRUE(frame.StartSimulation(RunBit::kContinuousRun));
    frame.Dispatch(kCommand, kCmdStop, 0);
    EXPECT_EQ(kernel.stopCell.load(), 1);
    Pump(frame);
    EXPECT_FALSE(frame.IsClosed());
}

TEST_F(FrameTest, ExecDoneWritesOnlyNewMessages) {
    kernel.messages = {FakeKernel::Message(L"a", 0)};
    frame.Queue().Post(kExecDone, 0, 0);
    frame.Queue().Post(kExecDone, 0, 0);
    Pump(frame);
    kernel.messages.push_back(FakeKernel::Message(L"b", 0));
    frame.Dispatch(kExecDone, 0, 0);
    EXPECT_EQ(out.err, (std::vector<std::wstring>{L"a", L"b"}));
    EXPECT_EQ(frame.MessagePaneRefreshes(), 2);
}

TEST_F(FrameTest, MachineFileLoadShowsTheKernelsErrors) {
    kernel.errors = {FakeKernel::Message(L"bad line", 2)};
    kernel.loadStatus = -3;
    EXPECT_EQ(frame.OpenMachineFile(L"/m/a.mch"), -3);
    EXPECT_EQ(kernel.loaded, std::vector<std::wstring>{L"mch:/m/a.mch"});
    EXPECT_EQ(out.err, std::vector<std::wstring>{L"1 bad line"});
    EXPECT_TRUE(kernel.errors.empty());
    EXPECT_EQ(frame.OpenMachineFile(std::wstring(300, L'm')), -1); // refused, not cut
    EXPECT_EQ(kernel.loaded.size(), 1u);
}

TEST_F(FrameTest, MachineFileLoadTakesTheKernelsChannelCount) {
    // kernel's count, load status, frame's count afterwards
    struct Case {
        long kernelCount, loadStatus, expected;
    };
    for (const Case& c : {Case{2, 0, 2}, Case{3, -3, 3}, Case{0, 0, 0}, Case{9, 0, 5}, Case{-1, 0, 0}}) {
        FakeKernel k;
        RecordingHost h;
        CapturedOutput o;
        CMainFrame f{k, h, o};
        EXPECT_EQ(f.ChannelCount(), 1);
        k.channelCount = c.kernelCount;
        k.loadStatus = c.loadStatus;
        f.OpenMachineFile(L"/m/a.mch");
        EXPECT_EQ(f.ChannelCount(), c.expected) << c.kernelCount;
        // A refused path loads nothing and leaves the count alone.
        k.channelCount = 4;
        f.OpenMachineFile(std::wstring(300, L'm'));
        EXPECT_EQ(f.ChannelCount(), c.expected) << c.kernelCount;
    }
}

// Every channel of the loaded machine gets its macro view renamed after the new controller.
TEST_F(FrameTest, MachineFileLoadRenamesTheMacroViewOfEachChannel) {
    struct Case {
        long kernelCount;
        std::vector<long> renamed;
    };
    for (const Case& c : {Case{1, {0}}, Case{3, {0, 1, 2}}, Case{0, {}}, Case{8, {0, 1, 2, 3, 4}}}) {
        FakeKernel k;
        RecordingHost h;
        CapturedOutput o;
        CMainFrame f{k, h, o};
        k.channelCount = c.kernelCount;
        f.OpenMachineFile(L"/m/a.mch");
        EXPECT_EQ(k.renamedMacroViews, c.renamed) << c.kernelCount;
    }
}

// After a machine file the machine's index-head library is loaded when it names one, and the
// loaded programs are indexed again against its macro library, pane by pane until one fails.
TEST_F(FrameTest, MachineFileLoadTakesItsIndexHeadsAndReindexesThePrograms) {
    struct Case {
        std::wstring library;
        std::map<int, long> files;
        std::vector<long> maclib;
        std::vector<std::string> calls;
    } cases[] = {
        {L"", {}, {}, {}},
        {L"/m/heads.idx", {{0, 1}}, {}, {"load heads /m/heads.idx", "maclib"}},
        {L"", {{1, 1}, {3, 2}}, {}, {"maclib", "maclib"}},
        {L"", {{0, 1}, {2, 1}}, {-5}, {"maclib"}},
    };
    for (const Case& c : cases) {
        FakeKernel k;
        CapturedOutput o;
        CMainFrame f{k, batchKernel, o};
        k.headLibrary = c.library;
        k.ncFiles = c.files;
        k.maclibResults = c.maclib;
        ASSERT_EQ(f.OpenMachineFile(L"/m/a.mch"), 0);
        std::vector<std::string> calls;
        for (const std::string& call : k.calls)
            if (call.rfind("load heads", 0) == 0 || call.rfind("maclib", 0) == 0) calls.push_back(call);
        EXPECT_EQ(calls, c.calls) << testing::PrintToString(c.files);
    }
}

// Loading no files leaves the channel's program as it is.
TEST_F(FrameTest, LoadingNoNcFilesKeepsTheProgram) {
    const int refreshes = frame.NcPaneRefreshes();
    EXPECT_EQ(frame.LoadNcFiles(0, {}, 1), 0);
    EXPECT_EQ(kernel.ncOpens, 0) << "an empty list would empty the program";
    EXPECT_TRUE(kernel.calls.empty());
    EXPECT_EQ(frame.NcPaneRefreshes() - refreshes, 1);
}

TEST_F(FrameTest, IdleFrameCloses) {
    EXPECT_FALSE(frame.PumpOnce(10));
    EXPECT_TRUE(frame.IsClosed());
}

TEST_F(FrameTest, HeadlessFrameGivesUpTheKernelsRedrawOnce) {
    EXPECT_TRUE(frame.KernelRedrawHeld());
    frame.RunHeadless();
    EXPECT_FALSE(frame.KernelRedrawHeld());
    frame.ReleaseKernelRedraw();
    // The kernel counts the calls: the frame gives up only the one permission it held.
    EXPECT_EQ(std::count(kernel.calls.begin(), kernel.calls.end(), std::string("redraw 0")), 1);
}

TEST_F(FrameTest, InterruptStopsTheJobAndCloses) {
    frame.SetBatchWord(0x10000);
    kernel.runBody = [this] { return RunUntilStopped(); };
    ASSERT_TRUE(frame.StartSimulation(RunBit::kContinuousRun));
    std::thread signaller([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::raise(SIGINT);
    });
    const int code = frame.RunHeadless();
    signaller.join();
    EXPECT_TRUE(frame.IsClosed());
    EXPECT_EQ(kernel.stopCell.load(), 1);
    EXPECT_EQ(code, 5);
}

TEST_F(FrameTest, CountdownWritesTheSecondsLeftAndEndsWithTheNextStep) {
    frame.SetBatchWord(0x10000);
    frame.SetCountdown(3, 15025);
    EXPECT_TRUE(frame.Timers().IsRunning(ShellTimer::kCountdown));
    for (int i = 0; i < 3; ++i)
        frame.OnTimer(ShellTimer::kCountdown);
    ASSERT_EQ(out.out.size(), 4u);
    EXPECT_EQ(out.out[1].substr(0, 2), L"2 ");
    EXPECT_EQ(out.out[3].substr(0, 2), L"0 ");
    EXPECT_FALSE(frame.Timers().IsRunning(ShellTimer::kCountdown));
    EXPECT_EQ(frame.RunFlags(), 0u);
    platform::Notification n;
    ASSERT_TRUE(frame.Queue().TryTake(n));
    EXPECT_EQ(n.message, 15025u);
}

// A window that answers the mouse-capture question and records the frame's timer calls.
class CaptureWindow : public IFrameWindow {
public:
    bool captured = false;
    std::vector<std::pair<unsigned, unsigned>> started;
    std::vector<unsigned> stopped;
    void StartTimer(unsigned id, unsigned ms) override { started.emplace_back(id, ms); }
    void StopTimer(unsigned id) override { stopped.push_back(id); }
    bool MouseCaptured() const override { return captured; }
};

// With a window, the kernel's errors are shown in the window's message dialog and the user's answer
// counts: running again is offered at the end of a continuous run, and close closes the frame.
TEST_F(FrameTest, ErrorsAtTheEndOfARunGoToTheWindowsMessageDialog) {
    struct DialogView : IQxMessageDlgView {
        std::vector<int> answers;
        std::vector<std::vector<std::wstring>> shown;
        std::vector<bool> offeredAgain;
        int RunModal(CQxMessageDlg& dialog) override {
            std::vector<std::wstring> rows;
            for (long r = 0; r < dialog.RowCount(); ++r)
                rows.push_back(dialog.CellText(r, 1));
            shown.push_back(rows);
            offeredAgain.push_back(dialog.ShowsButton(CQxMessageDlg::kButtonCancel));
            const int answer = answers.empty() ? kMessageOk : answers.front();
            if (!answers.empty()) answers.erase(answers.begin());
            return answer;
        }
    };
    struct DialogWindow : CaptureWindow {
        DialogView view;
        IQxMessageDlgView* MessageDialogView() override { return &view; }
    };
    DialogWindow window;
    frame.AttachWindow(&window, nullptr);

    // A run that ends with errors: the user asks to run again, and the second end shows its own.
    int runs = 0;
    kernel.runBody = [&] {
        if (++runs == 1) kernel.errors = {FakeKernel::Message(L"first", 1, 5), FakeKernel::Message(L"second", 2)};
        else kernel.errors = {FakeKernel::Message(L"again", 2)};
        return 0L;
    };
    window.view.answers = {kMessageAgain, kMessageOk};
    ASSERT_TRUE(frame.StartSimulation(RunBit::kContinuousRun));
    Pump(frame);
    EXPECT_EQ(kernel.runs, 2);
    EXPECT_EQ(window.view.shown, (std::vector<std::vector<std::wstring>>{{L"T5 : first", L"second"}, {L"again"}}));
    EXPECT_EQ(window.view.offeredAgain, (std::vector<bool>{true, true}));
    EXPECT_TRUE(out.err.empty());
    EXPECT_FALSE(frame.IsClosed());

    // Messages after a failed call outside a run offer no second run; close closes the frame.
    kernel.errors = {FakeKernel::Message(L"load failed", 2)};
    window.view.answers = {kMessageClose};
    frame.ShowMessageDialog();
    ASSERT_EQ(window.view.offeredAgain.size(), 3u);
    EXPECT_FALSE(window.view.offeredAgain[2]);
    Pump(frame);
    EXPECT_TRUE(frame.IsClosed());
}

// A collision message offers its detail only when the program runs as the SOLID edition: the frame
// hands its product mode to the message dialog.
TEST_F(FrameTest, CollisionDetailIsOfferedInTheSolidEditionOnly) {
    struct DialogView : IQxMessageDlgView {
        std::vector<bool> offered;
        int RunModal(CQxMessageDlg& dialog) override {
            offered.push_back(dialog.OffersCollisionDetail());
            return kMessageOk;
        }
    };
    struct DialogWindow : CaptureWindow {
        DialogView view;
        IQxMessageDlgView* MessageDialogView() override { return &view; }
    };
    DialogWindow window;
    frame.AttachWindow(&window, nullptr);
    for (const std::uint32_t mode : {1u, 2u, 16u}) {
        frame.SetProductMode(mode);
        tagMessage collision = FakeKernel::Message(L"collision", 1);
        collision.attribute = 1;
        kernel.errors = {collision};
        frame.ShowMessageDialog();
    }
    EXPECT_EQ(window.view.offered, (std::vector<bool>{true, false, false}));
}

// The NC pane's statistics settings command opens the sheet on the page it names.
TEST_F(FrameTest, OpenSettingsPageMessageOpensTheSheetOnThatPage) {
    struct SheetWindow : CaptureWindow {
        std::vector<int> opened;
        void OpenSettingsSheet(int page) override { opened.push_back(page); }
    };
    FakeKernel k;
    RecordingHost host;
    CapturedOutput o;
    CMainFrame f{k, host, o};
    EXPECT_EQ(f.Dispatch(kOpenSettingsPage, 338, 0), 0); // headless: nothing to open
    platform::QueueNotificationSink sink;
    SheetWindow window;
    f.AttachWindow(&window, &sink);
    f.Dispatch(kOpenSettingsPage, 338, 0);
    EXPECT_EQ(window.opened, (std::vector<int>{338}));
}

// The capture timer's message has the window take the screenshot; headless nothing happens.
TEST_F(FrameTest, DelayedViewUpdateTakesTheScreenShot) {
    struct ShotWindow : CaptureWindow {
        int shots = 0;
        void TakeScreenShot() override { ++shots; }
    };
    FakeKernel k;
    RecordingHost host;
    CapturedOutput o;
    CMainFrame f{k, host, o};
    EXPECT_EQ(f.Dispatch(kDelayedViewUpdate, 0, 0), 0);
    platform::QueueNotificationSink sink;
    ShotWindow window;
    f.AttachWindow(&window, &sink);
    f.Dispatch(kDelayedViewUpdate, 0, 0);
    EXPECT_EQ(window.shots, 1);
}

TEST_F(FrameTest, OneShotTimersEndThemselvesAndPostTheirMessage) {
    struct Case {
        unsigned timer;
        bool captured;
        unsigned posted;      // 0: nothing
        unsigned nextTimer;   // 0: none set
    } cases[] = {
        {ShellTimer::kStartupLoad, false, 0, 0},
        {ShellTimer::kDelayedUpdate, false, kDelayedViewUpdate, 0},
        {ShellTimer::kActivated, false, kCheckWatchedFiles, 0},
        // A drag holds the mouse: the check waits on the one-second timer.
        {ShellTimer::kActivated, true, 0, ShellTimer::kCaptureWait},
        {ShellTimer::kCaptureWait, true, 0, 0},
        {ShellTimer::kCaptureWait, false, kCheckWatchedFiles, 0},
    };
    for (const Case& c : cases) {
        FakeKernel k;
        RecordingHost host;
        CapturedOutput o;
        CMainFrame f{k, host, o};
        platform::QueueNotificationSink sink;
        CaptureWindow window;
        window.captured = c.captured;
        f.AttachWindow(&window, &sink);
        f.SetTimer(c.timer, 1000);
        f.OnTimer(c.timer);
        const bool keepsRunning = c.timer == ShellTimer::kCaptureWait && c.captured;
        EXPECT_EQ(f.Timers().IsRunning(c.timer), keepsRunning) << c.timer;
        EXPECT_EQ(std::count(window.stopped.begin(), window.stopped.end(), c.timer), keepsRunning ? 0 : 1) << c.timer;
        if (c.nextTimer) {
            ASSERT_EQ(window.started.size(), 2u) << c.timer;
            EXPECT_EQ(window.started[1], std::make_pair(c.nextTimer, 1000u));
        } else {
            EXPECT_EQ(window.started.size(), 1u) << c.timer;
        }
        platform::Notification n;
        // Messages go to the window's sink, never to the headless queue, while a window is attached.
        EXPECT_FALSE(f.Queue().TryTake(n));
        if (c.posted) {
            ASSERT_TRUE(sink.TryTake(n)) << c.timer;
            EXPECT_EQ(n.message, c.posted);
        }
        EXPECT_FALSE(sink.TryTake(n)) << c.timer;
        f.AttachWindow(nullptr, nullptr);
    }
}

TEST_F(FrameTest, AttachingAWindowHandsItWhatTheQueueHolds) {
    frame.Post(kExecDone, 7, 8);
    platform::QueueNotificationSink sink;
    CaptureWindow window;
    frame.AttachWindow(&window, &sink);
    EXPECT_EQ(GetCurrentMainWnd(), &sink);
    EXPECT_EQ(frame.NotifySink(), &sink);
    platform::Notification n;
    EXPECT_FALSE(frame.Queue().TryTake(n));
    ASSERT_TRUE(sink.TryTake(n));
    EXPECT_EQ(n.message, kExecDone);
    EXPECT_EQ(n.wparam, 7u);
    EXPECT_EQ(n.lparam, 8);
    frame.AttachWindow(nullptr, nullptr);
    EXPECT_EQ(GetCurrentMainWnd(), &frame.Queue());
}

} // namespace

namespace {

// Headless, the row is all the user sees of a message: an alarm names its number and its cause.
TEST(MessageRow, AlarmsNameTheirNumberAndCause) {
    NcMessageCause withText{}, bare{}, none{};
    std::wcsncpy(withText.text, L"format error", 255);
    withText.related = -300;
    std::wcsncpy(bare.text, L"E-300", 255);
    bare.related = -300;
    none.related = -1;
    struct Case {
        int code;
        int tool;
        NcMessageCause* cause;
        const wchar_t* word;
        std::wstring row;
    } cases[] = {
        {0, 0, nullptr, L"", L"cannot read"},
        {9061, 3, nullptr, L"", L"T3 : cannot read"},
        {-1994, 0, nullptr, L"/m.mch", L"E-1994 cannot read    ==> /m.mch"},
        {-1994, 0, &withText, L"", L"E-1994 cannot read (-300 format error)"},
        {-1994, 0, &bare, L"", L"E-1994 cannot read (-300)"},
        {-1994, 0, &none, L"", L"E-1994 cannot read"},
    };
    for (const Case& c : cases) {
        tagMessage m = FakeKernel::Message(L"cannot read", 1, c.tool);
        m.code = c.code;
        m.cause = c.cause;
        std::wcsncpy(m.word, c.word, 511);
        EXPECT_EQ(MessageRowText(m), c.row) << c.code;
    }
}

} // namespace

namespace {

// The kernel's pick state follows the frame's pick word: a new kind restarts it with the attribute,
// a word without kinds ends it and forgets what was picked.
TEST_F(FrameTest, PickModeDrivesTheKernelPickState) {
    frame.SetPickAttr(2);
    frame.SetPickMode(0x100000, false);
    frame.SetPickMode(0x20000 | 0x8, false);
    frame.SetPickedObjectFlags(5);
    frame.SetPickMode(0x8, true); // no kind bits
    EXPECT_EQ(kernel.pickCalls, (std::vector<std::string>{"init 100002", "term", "init 20002", "term"}));
    EXPECT_EQ(frame.PickMode(), 0x8u);
    EXPECT_EQ(frame.PickedObjectFlags(), 5u) << "only a word of 0 forgets the picked objects";
    frame.SetPickMode(0, false);
    EXPECT_EQ(frame.PickedObjectFlags(), 0u);
    EXPECT_EQ(kernel.pickCalls.back(), "term");
}

// Setting the reset bit ends pick mode; clearing an absent bit or a stock creation leaves it.
TEST_F(FrameTest, ResetEndsPickMode) {
    frame.SetPickMode(0x40000, false);
    kernel.pickCalls.clear();
    EXPECT_EQ(frame.ChangeRunFlags(RunBit::kReset, 0), 0);
    EXPECT_EQ(frame.ChangeRunFlags(0, 0x80000002u), 1);
    EXPECT_TRUE(kernel.pickCalls.empty());
    EXPECT_EQ(frame.PickMode(), 0x40000u);
    EXPECT_EQ(frame.ChangeRunFlags(0, RunBit::kReset), 1);
    EXPECT_EQ(kernel.pickCalls, std::vector<std::string>{"term"});
    EXPECT_EQ(frame.PickMode(), 0u);
    // Mode bit 0x200000 ends any pick but the plain element pick.
    frame.SetPickMode(0x10000, false);
    kernel.pickCalls.clear();
    frame.ChangeModeFlags(0, 0x200000);
    EXPECT_TRUE(kernel.pickCalls.empty());
    frame.ChangeModeFlags(0x200000, 0);
    frame.SetPickMode(0x200000, false);
    frame.ChangeModeFlags(0, 0x200000);
    EXPECT_EQ(frame.PickMode(), 0u);
}

// A view's pick by the pick word: plain picks make the picked model component current and
// highlighted (with a model, and only a real id), the re-centring pick ends pick mode, tools that
// are not open take nothing; every pick but an empty one redraws, re-reads the messages and the
// kernel's pick count. An error result only shows the messages.
TEST_F(FrameTest, ViewPicksFollowThePickWord) {
    struct Case {
        const char* what;
        std::uint32_t pickWord;
        std::intptr_t result;
        bool model;
        long picked;
        std::vector<std::string> calls; // the kernel's component calls
        std::uint32_t pickWordAfter;
        int redraws;
    } cases[] = {
        {"empty result", 0x10000, 0, true, 4, {}, 0x10000, 0},
        {"plain pick", 0x10000, 1, true, 4, {"component 4", "highlight"}, 0x10000, 1},
        {"two points", 0x40000, 2, true, 3, {"component 3", "highlight"}, 0x40000, 1},
        {"no component hit", 0x20000, 1, true, 0, {}, 0x20000, 1},
        {"no model (the frame does not ask)", 0x10000, 1, false, 5, {}, 0x10000, 1},
        {"re-centring", 0x80000 | 0x10000, 1, true, 4, {}, 0, 1},
        {"hole report closed", 0x400000, 1, true, 4, {}, 0x400000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeKernel k;
        CapturedOutput o;
        CMainFrame f{k, batchKernel, o};
        if (c.model) {
            ASSERT_EQ(f.LoadMachineModel(L""), 0);
        }
        f.SetPickMode(c.pickWord, false);
        k.calls.clear();
        k.pickedComponent = c.picked;
        k.pickedCount = 2;
        k.messages.push_back(FakeKernel::Message(L"picked", 1));
        const int refreshes = f.MessagePaneRefreshes();
        EXPECT_EQ(f.Dispatch(kViewPick, 0, c.result), 0);
        EXPECT_EQ(k.calls, c.calls);
        EXPECT_EQ(f.PickMode(), c.pickWordAfter);
        EXPECT_EQ(f.ViewRedraws(), c.redraws);
        EXPECT_EQ(f.MessagePaneRefreshes() - refreshes, c.redraws);
        EXPECT_EQ(f.LastPickKind(), c.redraws ? 2 : 0);
    }

    kernel.errors.push_back(FakeKernel::Message(L"pick failed", 1));
    frame.SetPickMode(0x10000, false);
    frame.Dispatch(kViewPick, 0, -3);
    EXPECT_TRUE(kernel.errors.empty()) << "the message dialog drained the errors";
    EXPECT_EQ(frame.ViewRedraws(), 0);
    EXPECT_EQ(frame.PickMode(), 0x10000u);
}

// In hole-picking mode an open hole report takes each pick (a component pick: the machine model's
// part is highlighted too), and leaving the mode closes the report.
TEST_F(FrameTest, OpenHoleReportTakesHolePicksAndClosesWithTheMode) {
    struct HoleReportWindow : CaptureWindow {
        bool open = true;
        int picks = 0;
        int ended = 0;
        bool HoleReportPicked() override {
            if (open) ++picks;
            return open;
        }
        void HoleReportPickEnded() override { ++ended; }
    };
    FakeKernel k;
    CapturedOutput o;
    CMainFrame f{k, batchKernel, o};
    ASSERT_EQ(f.LoadMachineModel(L""), 0);
    platform::QueueNotificationSink sink;
    HoleReportWindow window;
    f.AttachWindow(&window, &sink);
    f.SetPickMode(0x400000, false);
    k.calls.clear();
    k.pickedComponent = 4;
    EXPECT_EQ(f.Dispatch(kViewPick, 0, 1), 0);
    EXPECT_EQ(window.picks, 1);
    EXPECT_EQ(k.calls, (std::vector<std::string>{"component 4", "highlight"}));
    // A closed report leaves the pick to the views.
    window.open = false;
    k.calls.clear();
    f.Dispatch(kViewPick, 0, 1);
    EXPECT_TRUE(k.calls.empty());
    // Only leaving the hole-picking bit ends the report's picking.
    f.SetPickMode(0x400000, false);
    EXPECT_EQ(window.ended, 0);
    f.SetPickMode(0x10000, false);
    EXPECT_EQ(window.ended, 1);
    f.SetPickMode(0, false);
    EXPECT_EQ(window.ended, 1);
    f.AttachWindow(nullptr, nullptr);
}

// The binding's toggle steps the pick attribute 0 -> 1 -> 2 -> 0 through the attribute commands,
// which hand it to the kernel; in measurement mode it leaves the attribute alone. A pick-mode change
// re-reads the kernel's pick count.
TEST_F(FrameTest, PickToggleStepsTheAttribute) {
    for (const std::uint32_t expected : {1u, 2u, 0u, 1u}) {
        frame.Dispatch(kViewPickToggle, 0, 0);
        EXPECT_EQ(frame.PickAttr(), expected);
    }
    EXPECT_EQ(kernel.pickCalls, (std::vector<std::string>{"attr 1", "attr 2", "attr 0", "attr 1"}));
    kernel.pickedCount = 3;
    frame.SetPickMode(0x100000, false);
    EXPECT_EQ(frame.LastPickKind(), 3);
    kernel.pickCalls.clear();
    frame.Dispatch(kViewPickToggle, 0, 0);
    EXPECT_EQ(frame.PickAttr(), 1u);
    EXPECT_TRUE(kernel.pickCalls.empty());
    // The commands themselves set the attribute the next pick mode starts with.
    frame.Dispatch(kCommand, kCmdPickAttr2, 0);
    frame.SetPickMode(0x10000, false);
    EXPECT_EQ(kernel.pickCalls, (std::vector<std::string>{"attr 2", "term", "init 10002"}));
}

// A program that ends in a demonstration runs again: its run's end resets, the reset's end runs once
// more and clears the mark. A rewind mark is cleared by the next reset's end.
TEST_F(FrameTest, DemonstrationRunsAgainFromItsReset) {
    kernel.runBody = [this] {
        if (kernel.runs == 1) kernel.autoDemo = 1;
        return 0L;
    };
    ASSERT_TRUE(frame.StartSimulation(RunBit::kContinuousRun));
    Pump(frame);
    EXPECT_EQ(kernel.runs, 2);
    EXPECT_EQ(kernel.resets, 1);
    EXPECT_EQ(kernel.autoDemo, 0);
    EXPECT_EQ(frame.Job(), nullptr);

    kernel.rewind = 1;
    ASSERT_TRUE(frame.StartReset());
    Pump(frame);
    EXPECT_EQ(kernel.rewind, 0);
    EXPECT_EQ(kernel.runs, 2) << "a rewind does not run on";
}

// In a batch, the end of a model comparison ends the kernel's comparison and shows its messages; the
// end of a thickness check redraws the views. Both post the next step (without a runner: the close).
TEST_F(FrameTest, BatchChecksEndTheComparisonOrRedraw) {
    for (const bool comparison : {true, false}) {
        SCOPED_TRACE(comparison ? "comparison" : "thickness");
        FakeKernel k;
        CapturedOutput o;
        CMainFrame f{k, batchKernel, o};
        f.SetBatchWord(0x10000);
        const int refreshes = f.MessagePaneRefreshes();
        ASSERT_EQ(comparison ? f.StartModelCompJob(nullptr) : f.StartThickJob(nullptr, 0.5, L"s"), 0);
        Pump(f);
        EXPECT_EQ(std::count(k.calls.begin(), k.calls.end(), "end comparison"), comparison ? 1 : 0);
        EXPECT_EQ(f.MessagePaneRefreshes() - refreshes, comparison ? 1 : 0);
        EXPECT_EQ(f.ViewRedraws(), comparison ? 0 : 1);
        EXPECT_TRUE(f.IsClosed());
    }
}

// Under the batch's prompt, the messages after a machine file load or a run that ended with errors
// mark the run as stopped by the user when they are answered OK (headless they are), which ends a
// batch after its run; the prompt value is kept. Without the prompt, or without errors, nothing is
// marked, and the stop request is never touched.
TEST_F(FrameTest, PromptedMessagesAfterALoadOrARunStop) {
    for (const long prompt : {0L, 1L}) {
        for (const bool run : {false, true}) {
            SCOPED_TRACE(testing::Message() << "prompt " << prompt << (run ? " run" : " load"));
            FakeKernel k;
            CapturedOutput o;
            CMainFrame f{k, batchKernel, o};
            f.SetBatchPromptMode(prompt);
            if (run) {
                k.runBody = [&k] {
                    k.errors.push_back(FakeKernel::Message(L"alarm", 2));
                    return 0L;
                };
                ASSERT_TRUE(f.StartSimulation(RunBit::kContinuousRun));
                Pump(f);
            } else {
                k.errors.push_back(FakeKernel::Message(L"bad line", 2));
                f.OpenMachineFile(L"/m/a.mch");
            }
            EXPECT_TRUE(k.errors.empty());
            EXPECT_EQ(k.stoppedByUser, prompt);
            EXPECT_EQ(k.stopCell.load(), 0);
            EXPECT_EQ(f.BatchPromptMode(), prompt);
            // Without errors nothing is asked and nothing is marked.
            k.stoppedByUser = 0;
            f.OpenMachineFile(L"/m/a.mch");
            EXPECT_EQ(k.stoppedByUser, 0);
        }
    }
}

// The DXF point pick mode: a pick with exactly one element reaches the window's point adjustment, and
// leaving the mode (to none or to another mode) tells the window once.
TEST_F(FrameTest, DxfPointPickReachesTheWindowAndItsEndIsReported) {
    struct DxfWindow : CaptureWindow {
        int picks = 0, ends = 0;
        void DxfPointPicked() override { ++picks; }
        void DxfPointPickEnded() override { ++ends; }
    };
    platform::QueueNotificationSink sink;
    DxfWindow window;
    frame.AttachWindow(&window, &sink);
    frame.SetPickMode(0x1000000, false);
    kernel.pickedCount = 2;
    frame.Dispatch(kViewPick, 0, 1);
    EXPECT_EQ(window.picks, 0);
    kernel.pickedCount = 1;
    frame.Dispatch(kViewPick, 0, 1);
    EXPECT_EQ(window.picks, 1);
    EXPECT_EQ(frame.PickMode(), 0x1000000u);
    EXPECT_EQ(window.ends, 0);
    frame.SetPickMode(0x1000000, false); // staying in the mode is no end
    EXPECT_EQ(window.ends, 0);
    frame.SetPickMode(0x100000, false);
    EXPECT_EQ(window.ends, 1);
    frame.Dispatch(kViewPick, 0, 1);
    EXPECT_EQ(window.picks, 1);
    frame.SetPickMode(0, true);
    EXPECT_EQ(window.ends, 1);
    frame.AttachWindow(nullptr, nullptr);
}

} // namespace
