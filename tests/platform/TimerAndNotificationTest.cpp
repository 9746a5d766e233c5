/*
 * Checks three pieces an event loop is built from: the elapsed-time clock, the queue that carries
 * notifications between threads and the table of repeating timers. The clock case sleeps for real
 * and the queue case runs several posting threads against one taker. The timer cases never sleep:
 * each call to the table is handed its time as an offset from a fixed start, so due times can be
 * checked to the millisecond.
 */
#include "platform/HighResTimer.h"
#include "platform/NotificationSink.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(HighResTimer, IsMonotonicAndScaled) {
    auto start = platform::PerformanceCounter();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    auto end = platform::PerformanceCounter();
    EXPECT_GT(end, start);
    double seconds = platform::ElapsedSeconds(start, end);
    // The floor sits 1 ms under the 20 ms sleep to allow for small differences between clocks; the
    // ceiling is loose because a busy machine may wake the thread late.
    EXPECT_GE(seconds, 0.019);
    EXPECT_LT(seconds, 10.0);
}

TEST(QueueNotificationSink, DeliversEveryMessageInOrderPerThread) {
    platform::QueueNotificationSink sink;
    platform::Notification n;
    EXPECT_FALSE(sink.TryTake(n));
    EXPECT_FALSE(sink.WaitTake(n, 1));

    constexpr int kThreads = 4, kEach = 500;
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([&sink, t] {
            // The message number carries the thread, wparam the position in that thread's run and
            // lparam the negated thread. The taker can then check order per thread without
            // assuming how the threads interleave.
            for (int i = 0; i < kEach; ++i)
                sink.Post(0x4280 + t, static_cast<std::uintptr_t>(i), -t);
        });
    std::vector<int> next(kThreads, 0);
    int received = 0;
    while (received < kThreads * kEach) {
        ASSERT_TRUE(sink.WaitTake(n, 5000));
        int t = static_cast<int>(n.message) - 0x4280;
        ASSERT_GE(t, 0);
        ASSERT_LT(t, kThreads);
        EXPECT_EQ(n.wparam, static_cast<std::uintptr_t>(next[t]));
        EXPECT_EQ(n.lparam, -t);
        ++next[t];
        ++received;
    }
    for (auto& p : posters)
        p.join();
    EXPECT_EQ(sink.Size(), 0u);
}

} // namespace

namespace {

TEST(QueueNotificationSink, RemoveAllTakesOnlyThatNumberAndKeepsOrder) {
    platform::QueueNotificationSink sink;
    const unsigned sequence[] = {1527, 1525, 1527, 1524, 1527};
    for (unsigned i = 0; i < 5; ++i)
        sink.Post(sequence[i], i, 0);
    platform::Notification newest;
    // 1527 was posted at positions 0, 2 and 4, so three go and the newest one carries wparam 4.
    EXPECT_EQ(sink.RemoveAll(1527, &newest), 3u);
    EXPECT_EQ(newest.wparam, 4u);
    EXPECT_EQ(sink.RemoveAll(1527), 0u);
    platform::Notification n;
    ASSERT_TRUE(sink.TryTake(n));
    EXPECT_EQ(n.message, 1525u);
    EXPECT_EQ(n.wparam, 1u);
    ASSERT_TRUE(sink.TryTake(n));
    EXPECT_EQ(n.message, 1524u);
    EXPECT_FALSE(sink.TryTake(n));
}

TEST(TimerTable, FiresByIdAtItsIntervalUntilKilled) {
    using namespace std::chrono;
    platform::TimerTable timers;
    const auto t0 = platform::TimerTable::Clock::time_point{} + hours(1);
    unsigned id = 0;
    EXPECT_EQ(timers.MsUntilNext(250, t0), 250u);
    timers.SetTimer(12, 200, t0);
    timers.SetTimer(13, 1000, t0);
    EXPECT_FALSE(timers.TakeDue(id, t0 + milliseconds(199)));
    // Timer 12 has 100 ms left, and the answer is one more than the time remaining.
    EXPECT_EQ(timers.MsUntilNext(5000, t0 + milliseconds(100)), 101u);
    ASSERT_TRUE(timers.TakeDue(id, t0 + milliseconds(200)));
    EXPECT_EQ(id, 12u);
    EXPECT_FALSE(timers.TakeDue(id, t0 + milliseconds(200)));
    // Both due: the one due first comes first; a late loop fires each once.
    ASSERT_TRUE(timers.TakeDue(id, t0 + milliseconds(1500)));
    EXPECT_EQ(id, 12u);
    ASSERT_TRUE(timers.TakeDue(id, t0 + milliseconds(1500)));
    EXPECT_EQ(id, 13u);
    // Timer 12 also missed 600, 800 and later turns, yet it is not due again: missed turns are
    // dropped, not caught up.
    EXPECT_FALSE(timers.TakeDue(id, t0 + milliseconds(1500)));
    EXPECT_TRUE(timers.KillTimer(12));
    EXPECT_FALSE(timers.KillTimer(12));
    EXPECT_FALSE(timers.IsRunning(12));
    EXPECT_TRUE(timers.IsRunning(13));
    // Setting a running id restarts it.
    timers.SetTimer(13, 50, t0 + milliseconds(1500));
    EXPECT_FALSE(timers.TakeDue(id, t0 + milliseconds(1549)));
    ASSERT_TRUE(timers.TakeDue(id, t0 + milliseconds(1550)));
    EXPECT_EQ(id, 13u);
}

// Intervals below 10 ms run at 10 ms, so a loop that takes every due timer ends even when a 0 ms
// timer's handler leaves it running.
TEST(TimerTable, ShortIntervalsRunAtTenMilliseconds) {
    using namespace std::chrono;
    const auto t0 = platform::TimerTable::Clock::time_point{} + hours(1);
    for (unsigned interval : {0u, 1u, 9u}) {
        SCOPED_TRACE(interval);
        platform::TimerTable timers;
        timers.SetTimer(14, interval, t0);
        unsigned id = 0;
        EXPECT_FALSE(timers.TakeDue(id, t0 + milliseconds(9)));
        EXPECT_EQ(timers.MsUntilNext(1000, t0), 11u);
        int fired = 0;
        // The bound of 5 ends the loop even if a timer stayed due at the same instant.
        for (const auto now = t0 + milliseconds(10); fired < 5 && timers.TakeDue(id, now);)
            ++fired;
        EXPECT_EQ(fired, 1);
        EXPECT_EQ(id, 14u);
        EXPECT_TRUE(timers.TakeDue(id, t0 + milliseconds(20)));
    }
}

} // namespace
