#include "ShellTestSupport.h"

#include "simstudio/shell/ShellMessages.h"
#include "simstudio/shell/ThreadJob.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <tuple>

namespace {

using namespace ShellMessage;

struct RecordingOwner : IJobWindow {
    std::vector<std::tuple<unsigned, std::uintptr_t, std::intptr_t>> sent;
    long SendMessage(unsigned m, std::uintptr_t w, std::intptr_t l) override {
        sent.emplace_back(m, w, l);
        return 0;
    }
};

struct SlowProc : CQxThreadProc {
    std::atomic<bool>* finished = nullptr;
    void Run() override {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        m_nResult = 7;
        finished->store(true);
    }
};

struct RefusedAction : CQxBaseThreadAction {
protected:
    bool BeginThread() override { return false; }
};

TEST(ThreadAction, StartRunsTheBodyAndPostsItsEndToTheNotifyQueue) {
    platform::QueueNotificationSink sink;
    RecordingOwner owner;
    std::atomic<bool> finished{false};
    CQxBaseThreadAction action;
    action.m_pOwner = &owner;
    action.m_bNotify = 1;
    action.m_bMarquee = 1;
    EXPECT_EQ(action.Start(), 0); // no worker yet
    EXPECT_TRUE(owner.sent.empty());
    EXPECT_EQ(action.OnDone(), -1);
    owner.sent.clear(); // that end message is answered by an idle display

    SlowProc* proc = action.CreateThreadProc<SlowProc>();
    ASSERT_NE(proc, nullptr);
    proc->finished = &finished;
    proc->m_pNotifyWnd = &sink;
    ASSERT_EQ(action.Start(), 1);
    platform::Notification n;
    ASSERT_TRUE(sink.WaitTake(n, 5000));
    EXPECT_EQ(n.message, kThreadDone);
    EXPECT_TRUE(finished.load());
    EXPECT_EQ(proc->m_bDone.load(), 1);
    EXPECT_EQ(proc->m_nResult, 7);
    EXPECT_EQ(action.OnDone(), 0);
    EXPECT_EQ(action.Finish(), 1);
    using Sent = std::tuple<unsigned, std::uintptr_t, std::intptr_t>;
    EXPECT_EQ(owner.sent, (std::vector<Sent>{
                              {kThreadStartStop, 1, 1}, {kThreadStartStop, 1, 0}, {kThreadStartStop, 1, 0}}));
}

TEST(ThreadAction, SilentJobSendsNothing) {
    platform::QueueNotificationSink sink;
    RecordingOwner owner;
    std::atomic<bool> finished{false};
    CQxBaseThreadAction action;
    action.m_pOwner = &owner;
    SlowProc* proc = action.CreateThreadProc<SlowProc>();
    proc->finished = &finished;
    proc->m_pNotifyWnd = &sink;
    ASSERT_EQ(action.Start(), 1);
    platform::Notification n;
    ASSERT_TRUE(sink.WaitTake(n, 5000));
    action.OnDone();
    action.Finish();
    EXPECT_TRUE(owner.sent.empty());
}

TEST(ThreadAction, ARefusedThreadTakesItsProgressDisplayDownAgain) {
    RecordingOwner owner;
    RefusedAction action;
    action.m_pOwner = &owner;
    action.m_bNotify = 1;
    action.CreateThreadProc<CQxThreadProc>();
    EXPECT_EQ(action.Start(), 0);
    using Sent = std::tuple<unsigned, std::uintptr_t, std::intptr_t>;
    EXPECT_EQ(owner.sent, (std::vector<Sent>{{kThreadStartStop, 0, 1}, {kThreadStartStop, 0, 0}}));
}

TEST(ThreadAction, DialogJobTitlesItsOwnerAndEndsInTheDialogsQueue) {
    platform::QueueNotificationSink dialogQueue;
    RecordingOwner dialog;
    CQxStdThreadAction action(&dialogQueue);
    action.m_pOwner = &dialog;
    action.m_bNotify = 1;
    action.m_bMarquee = 1;
    action.m_nTextId = 20179;
    action.CreateThreadProc<CQxThreadProc>();
    EXPECT_EQ(action.m_pProc->m_pNotifyWnd, &dialogQueue);
    ASSERT_EQ(action.Start(), 1);
    platform::Notification n;
    ASSERT_TRUE(dialogQueue.WaitTake(n, 5000));
    EXPECT_EQ(n.message, kThreadDone);
    action.Finish();
    using Sent = std::tuple<unsigned, std::uintptr_t, std::intptr_t>;
    EXPECT_EQ(
        dialog.sent,
        (std::vector<Sent>{{kThreadTitle, 20179, 0}, {kThreadStartStop, 1, 1}, {kThreadStartStop, 1, 0}}));

    // Without the dialog's window there is no title.
    RecordingOwner hidden;
    CQxStdThreadAction silent(nullptr);
    silent.m_pOwner = &hidden;
    silent.m_bNotify = 1;
    silent.CreateThreadProc<CQxThreadProc>();
    ASSERT_EQ(silent.Start(), 1);
    silent.Join();
    EXPECT_EQ(std::get<0>(hidden.sent.at(0)), kThreadStartStop);
}

TEST(ThreadAction, FreeingAnActionWaitsForItsRunningBody) {
    std::atomic<bool> finished{false};
    {
        auto action = std::make_unique<CQxBaseThreadAction>();
        SlowProc* proc = action->CreateThreadProc<SlowProc>();
        proc->finished = &finished;
        proc->m_pNotifyWnd = nullptr;
        ASSERT_EQ(action->Start(), 1);
    } // the body still sleeps here; the worker must outlive it
    EXPECT_TRUE(finished.load());

    // Replacing the worker waits as well.
    finished = false;
    CQxBaseThreadAction action;
    SlowProc* proc = action.CreateThreadProc<SlowProc>();
    proc->finished = &finished;
    proc->m_pNotifyWnd = nullptr;
    ASSERT_EQ(action.Start(), 1);
    action.CreateThreadProc<CQxThreadProc>();
    EXPECT_TRUE(finished.load());
}

} // namespace
