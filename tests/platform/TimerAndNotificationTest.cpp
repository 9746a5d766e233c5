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
