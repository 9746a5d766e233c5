#include "cutsolid/stock/bassthreadpool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "cutsolid/slbass.h"
#include "stockfixtures.h"

namespace {

using namespace std::chrono_literals;

// Records the order in which tasks ran.
struct RunLog {
    std::mutex m;
    std::vector<int> order;
    void Add(int v) {
        std::lock_guard<std::mutex> lock(m);
        order.push_back(v);
    }
};

class PoolTest : public ::testing::Test {
protected:
    void TearDown() override {
        BassThreadPool::Instance().TakeFaults();
        slBassThreadPoolTerm();
    }
};

TEST_F(PoolTest, WorkerCountIsClampedToOneThroughSixteen) {
    struct Case {
        long requested;
        std::uint64_t started;
    };
    for (const Case c : {Case{0, 1}, Case{-3, 1}, Case{1, 1}, Case{5, 5}, Case{100, 16}}) {
        slBassThreadPoolInit(c.requested);
        EXPECT_EQ(slBassThreadPoolGetSize(), c.started) << "requested " << c.requested;
    }
    slBassThreadPoolTerm();
    EXPECT_EQ(slBassThreadPoolGetSize(), 0u);
    // A zero-worker request must still leave a pool that runs tasks.
    slBassThreadPoolInit(0);
    std::atomic<int> ran{0};
    slBassThreadPoolPush([&](long) { ++ran; });
    slBassThreadPoolWait();
    EXPECT_EQ(ran.load(), 1);
}

TEST_F(PoolTest, EveryPlainTaskRunsOnceWithAValidWorkerIndex) {
    slBassThreadPoolInit(4);
    std::atomic<int> ran{0};
    std::atomic<int> badIndex{0};
    std::vector<BassThreadPool::Task> batch;
    for (int i = 0; i < 500; ++i) {
        slBassThreadPoolPush([&](long w) {
            ran++;
            if (w < 0 || w >= 4) badIndex++;
        });
        batch.push_back([&](long w) {
            ran++;
            if (w < 0 || w >= 4) badIndex++;
        });
    }
    BassThreadPool::Instance().PushRange(std::move(batch), 1);
    slBassThreadPoolWait();
    EXPECT_EQ(ran.load(), 1000);
    EXPECT_EQ(badIndex.load(), 0);
}

TEST_F(PoolTest, SerialTasksRunInTicketOrderWhateverThePushOrder) {
    for (long workers : {2L, 4L}) {
        slBassThreadPoolInit(workers);
        EXPECT_EQ(slBassThreadPoolPushSerialTarget(), 0u);
        slBassThreadPoolAdvanceSerial();
        slBassThreadPoolWait(); // idle and nothing outstanding: numbering restarts

        RunLog log;
        const std::uint64_t t0 = slBassThreadPoolPushSerialTarget();
        const std::uint64_t t1 = slBassThreadPoolPushSerialTarget();
        const std::uint64_t t2 = slBassThreadPoolPushSerialTarget();
        EXPECT_EQ(t0, 0u);
        EXPECT_EQ(t1, 1u);
        EXPECT_EQ(t2, 2u);
        auto task = [&](int v) {
            return [&log, v](long) {
                log.Add(v);
                slBassThreadPoolAdvanceSerial();
            };
        };
        slBassThreadPoolPushSerial(t2, task(2));
        slBassThreadPoolPushSerial(t0, task(0));
        slBassThreadPoolPushSerial(t1, task(1));
        slBassThreadPoolWait();
        EXPECT_EQ(log.order, (std::vector<int>{0, 1, 2})) << workers << " workers";
    }
}

TEST_F(PoolTest, TasksParkedUnderOneTicketAreReleasedTogether) {
    slBassThreadPoolInit(3);
    const std::uint64_t first = slBassThreadPoolPushSerialTarget();
    const std::uint64_t second = slBassThreadPoolPushSerialTarget();
    std::atomic<int> ran{0};
    slBassThreadPoolPushSerial(second, [&](long) { ran++; });
    slBassThreadPoolPushSerial(second, [&](long) { ran++; });
    slBassThreadPoolWait();
    EXPECT_EQ(ran.load(), 0);
    EXPECT_TRUE(BassThreadPool::Instance().IsSerialCurrent(first));
    EXPECT_FALSE(BassThreadPool::Instance().IsSerialCurrent(second));
    slBassThreadPoolAdvanceSerial();
    slBassThreadPoolWait();
    EXPECT_EQ(ran.load(), 2);
    slBassThreadPoolAdvanceSerial();
}

// A worker that retires a ticket goes on with the first task it releases itself, with no hand-over
// to a thread that is still waking; on one worker the released tasks run in the order pushed.
TEST_F(PoolTest, TasksReleasedOnAWorkerStartThereInPushOrder) {
    for (long workers : {1L, 4L}) {
        slBassThreadPoolInit(workers);
        RunLog log;
        std::atomic<long> releasing{-1}, firstOn{-2};
        std::atomic<int> left{3};
        const std::uint64_t first = slBassThreadPoolPushSerialTarget();
        const std::uint64_t second = slBassThreadPoolPushSerialTarget();
        for (int v : {1, 2, 3})
            slBassThreadPoolPushSerial(second, [&, v](long w) {
                log.Add(v);
                if (v == 1) firstOn = w;
                if (--left == 0) slBassThreadPoolAdvanceSerial();
            });
        slBassThreadPoolPushSerial(first, [&](long w) {
            releasing = w;
            log.Add(0);
            slBassThreadPoolAdvanceSerial();
        });
        slBassThreadPoolWait();
        ASSERT_EQ(log.order.size(), 4u) << workers << " workers";
        EXPECT_EQ(log.order.front(), 0);
        EXPECT_EQ(firstOn.load(), releasing.load()) << workers << " workers";
        if (workers == 1) {
            EXPECT_EQ(log.order, (std::vector<int>{0, 1, 2, 3}));
        }
    }
}

TEST_F(PoolTest, TicketPastTheOutstandingLimitBlocksUntilOneIsRetired) {
    slBassThreadPoolInit(2);
    for (int i = 0; i < 4; ++i)
        slBassThreadPoolPushSerialTarget();
    auto fifth = std::async(std::launch::async, [] { return slBassThreadPoolPushSerialTarget(); });
    EXPECT_EQ(fifth.wait_for(200ms), std::future_status::timeout);
    slBassThreadPoolAdvanceSerial();
    ASSERT_EQ(fifth.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(fifth.get(), 4u);
    for (int i = 0; i < 4; ++i)
        slBassThreadPoolAdvanceSerial();
}

TEST_F(PoolTest, WaitNeverRestartsNumberingUnderALiveTicket) {
    slBassThreadPoolInit(2);
    const std::uint64_t live = slBassThreadPoolPushSerialTarget();
    slBassThreadPoolWait();
    const std::uint64_t next = slBassThreadPoolPushSerialTarget();
    EXPECT_NE(next, live);
    // The two tickets still retire in order.
    RunLog log;
    slBassThreadPoolPushSerial(next, [&](long) {
        log.Add(1);
        slBassThreadPoolAdvanceSerial();
    });
    slBassThreadPoolPushSerial(live, [&](long) {
        log.Add(0);
        slBassThreadPoolAdvanceSerial();
    });
    slBassThreadPoolWait();
    EXPECT_EQ(log.order, (std::vector<int>{0, 1}));
}

TEST_F(PoolTest, ThrowingTaskIsReportedAndNeitherKillsAWorkerNorLosesItsTicket) {
    slBassThreadPoolInit(1);
    slBassThreadPoolPush([](long) { throw std::runtime_error("plain failure"); });
    slBassThreadPoolPushSerial([](long) -> void { throw std::runtime_error("serial failure"); });
    RunLog log;
    slBassThreadPoolPushSerial([&](long) { log.Add(7); });
    slBassThreadPoolWait();
    std::string last;
    EXPECT_EQ(BassThreadPool::Instance().TakeFaults(&last), 2u);
    EXPECT_EQ(last, "serial failure");
    EXPECT_EQ(log.order, (std::vector<int>{7}));
    // The single worker is still alive.
    std::atomic<int> ran{0};
    slBassThreadPoolPush([&](long) { ran++; });
    slBassThreadPoolWait();
    EXPECT_EQ(ran.load(), 1);
}

TEST_F(PoolTest, TermDrainsQueuesButDropsParkedSerialTasks) {
    slBassThreadPoolInit(1);
    std::promise<void> gate;
    auto opened = gate.get_future().share();
    std::atomic<int> queued{0};
    std::atomic<int> parked{0};
    slBassThreadPoolPush([opened](long) { opened.wait(); });
    for (int i = 0; i < 10; ++i)
        slBassThreadPoolPush([&](long) { queued++; });
    slBassThreadPoolPushSerialTarget();
    const std::uint64_t later = slBassThreadPoolPushSerialTarget();
    slBassThreadPoolPushSerial(later, [&](long) { parked++; });
    std::thread opener([&] {
        std::this_thread::sleep_for(50ms);
        gate.set_value();
    });
    slBassThreadPoolTerm();
    opener.join();
    EXPECT_EQ(queued.load(), 10);
    EXPECT_EQ(parked.load(), 0);
    EXPECT_EQ(slBassThreadPoolGetSize(), 0u);
}

// Work pushed while the pool has no workers (never started, or stopped) runs on the pushing thread,
// one task at a time in the order a single worker would take it, instead of waiting forever.
TEST_F(PoolTest, WithoutWorkersTheCallerRunsWhatItPushes) {
    for (const bool started : {false, true}) {
        SCOPED_TRACE(started ? "after a stop" : "never started");
        if (started) slBassThreadPoolInit(2);
        slBassThreadPoolTerm();
        ASSERT_EQ(slBassThreadPoolGetSize(), 0u);
        RunLog log;
        std::vector<long> workers;
        stocktest::ReturnsWithin(30s, "work pushed without workers", [&] {
            // A task's own pushes run after it, as on one worker: nothing runs nested inside a task.
            slBassThreadPoolPush([&](long w) {
                workers.push_back(w);
                slBassThreadPoolPush([&](long) { log.Add(2); });
                log.Add(1);
            });
            EXPECT_EQ(log.order, (std::vector<int>{1, 2}));
            // More tickets than any lane holds, pushed out of order, run in ticket order.
            std::vector<std::uint64_t> tickets;
            for (int i = 0; i < 40; ++i)
                tickets.push_back(slBassThreadPoolPushSerialTarget());
            for (int i = 39; i >= 0; --i)
                slBassThreadPoolPushSerial(tickets[static_cast<size_t>(i)], [&, i](long w) {
                    workers.push_back(w);
                    log.Add(10 + i);
                    slBassThreadPoolAdvanceSerial();
                });
            slBassThreadPoolPushSerial([&](long) { log.Add(99); });
            slBassThreadPoolWait();
        });
        ASSERT_EQ(log.order.size(), 43u);
        for (int i = 0; i < 40; ++i)
            EXPECT_EQ(log.order[static_cast<size_t>(2 + i)], 10 + i);
        EXPECT_EQ(log.order.back(), 99);
        for (long w : workers)
            EXPECT_EQ(w, 0);
        EXPECT_EQ(slBassThreadPoolGetSize(), 0u);
    }
    // Started again, the pool runs its work on its workers.
    slBassThreadPoolInit(2);
    std::atomic<int> ran{0};
    slBassThreadPoolPush([&](long) { ++ran; });
    slBassThreadPoolWait();
    EXPECT_EQ(ran.load(), 1);
}

TEST_F(PoolTest, ResetKeepsTheWorkerCountAndRestartsTickets) {
    slBassThreadPoolTerm();
    slBassThreadPoolReset(); // never started: stays empty
    EXPECT_EQ(slBassThreadPoolGetSize(), 0u);
    slBassThreadPoolInit(3);
    slBassThreadPoolPushSerialTarget();
    slBassThreadPoolReset();
    EXPECT_EQ(slBassThreadPoolGetSize(), 3u);
    EXPECT_EQ(slBassThreadPoolPushSerialTarget(), 0u);
    slBassThreadPoolAdvanceSerial();
}

TEST_F(PoolTest, APoolDestroyedWhileItsWorkerRunsWaitsForTheTask) {
    auto* pool = new BassThreadPool();
    pool->Init(2);
    std::atomic<bool> finished{false};
    std::promise<void> started;
    pool->Push([&](long) {
        started.set_value();
        std::this_thread::sleep_for(50ms);
        finished = true;
    });
    started.get_future().wait();
    delete pool; // the worker still references the pool: it must have ended
    EXPECT_TRUE(finished.load());
}

TEST(PoolExitDeathTest, ProcessExitsWhileWorkersRunOrSleep) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            slBassThreadPoolInit(3);
            slBassThreadPoolPush([](long) {
                for (;;)
                    std::this_thread::sleep_for(1s);
            });
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace

// A held ticket lets later tickets' ordered steps run at once, while a barrier (what waits for
// results) runs only when every held ticket is released, even if released before it was held.
TEST_F(PoolTest, BarriersWaitForHeldTicketsAndStepsDoNot) {
    slBassThreadPoolInit(2);
    BassThreadPool& pool = BassThreadPool::Instance();
    RunLog log;
    const std::uint64_t held = slBassThreadPoolPushSerialTarget();
    const std::uint64_t step = slBassThreadPoolPushSerialTarget();
    const std::uint64_t barrier = slBassThreadPoolPushSerialTarget();
    pool.PushSerial(barrier, [&](long) {
        log.Add(3);
        pool.AdvanceSerial();
    });
    pool.PushSerial(
        step,
        [&](long) {
            log.Add(2);
            pool.AdvanceSerial();
        },
        false);
    pool.PushSerial(
        held,
        [&](long) {
            log.Add(1);
            pool.HoldSerial();
        },
        false);
    slBassThreadPoolWait();
    EXPECT_EQ(log.order, (std::vector<int>{1, 2}));
    EXPECT_TRUE(pool.IsSerialCurrent(barrier));
    pool.ReleaseHold();
    slBassThreadPoolWait();
    EXPECT_EQ(log.order, (std::vector<int>{1, 2, 3}));

    // Released before held: the count balances and the next barrier is not held up.
    const std::uint64_t early = slBassThreadPoolPushSerialTarget();
    pool.ReleaseHold();
    pool.PushSerial(
        early, [&](long) { pool.HoldSerial(); }, false);
    std::promise<void> ran;
    slBassThreadPoolPushSerial([&](long) { ran.set_value(); });
    EXPECT_EQ(ran.get_future().wait_for(10s), std::future_status::ready);
}

// The pool's and the pipeline's lock: waiters that watch it awake and waiters that have gone to sleep
// (the holder keeps it long past the watching) alike get it only once it is free, one at a time.
TEST_F(PoolTest, SpinLockExcludesWatchingAndSleepingWaitersAndWakesTheSleepers) {
    BassSpinMutex m;
    int inside = 0, overlaps = 0;
    long count = 0;
    constexpr int kThreads = 8, kRounds = 20000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                std::lock_guard<BassSpinMutex> lock(m);
                if (inside++ != 0) ++overlaps;
                ++count;
                // Now and then a long hold, so that the others fall asleep on the lock.
                if (i % 5000 == t) std::this_thread::sleep_for(2ms);
                --inside;
            }
        });
    }
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(overlaps, 0);
    EXPECT_EQ(count, long{kThreads} * kRounds);

    std::atomic<bool> released{false}, sawReleased{false};
    m.lock();
    EXPECT_FALSE(m.try_lock());
    std::promise<void> got;
    std::thread waiter([&] {
        m.lock();
        sawReleased = released.load();
        m.unlock();
        got.set_value();
    });
    std::this_thread::sleep_for(50ms); // long past the watching: the waiter sleeps
    released = true;
    m.unlock();
    EXPECT_EQ(got.get_future().wait_for(10s), std::future_status::ready);
    waiter.join();
    EXPECT_TRUE(sawReleased.load());
    EXPECT_TRUE(m.try_lock());
    m.unlock();
}

namespace {

// Tasks that each wait (up to a limit) until `n` of them run at once: all of them get there only if
// every worker, asleep or watching, is brought in.
struct Rendezvous {
    explicit Rendezvous(int n) : need(n) {}
    bool Meet() {
        std::unique_lock<std::mutex> lock(m);
        if (++arrived == need) cv.notify_all();
        return cv.wait_for(lock, 10s, [&] { return arrived >= need; });
    }
    std::mutex m;
    std::condition_variable cv;
    int arrived = 0;
    const int need;
};

} // namespace

// Work queued onto a pool whose workers have all gone to sleep (well past their watch) or are
// still watching reaches every one of them, pushed alone, as a range, or as urgent work from a
// worker; none is left asleep with a task waiting.
TEST_F(PoolTest, QueuedWorkBringsInEverySleepingOrWatchingWorker) {
    constexpr int kWorkers = 4;
    slBassThreadPoolInit(kWorkers);
    BassThreadPool& pool = BassThreadPool::Instance();
    for (const auto pause : {0ms, 50ms}) {
        for (int how = 0; how < 3; ++how) {
            std::this_thread::sleep_for(pause);
            Rendezvous meet(kWorkers);
            std::atomic<int> met{0};
            auto task = [&](long) {
                if (meet.Meet()) ++met;
            };
            if (how == 0) {
                for (int i = 0; i < kWorkers; ++i)
                    pool.Push(task, 1);
            } else {
                std::vector<BassThreadPool::Task> tasks(static_cast<size_t>(kWorkers), task);
                if (how == 1) {
                    pool.PushRange(std::move(tasks), 2);
                } else {
                    pool.Push([&pool, tasks = std::move(tasks)](long) mutable {
                        pool.PushUrgent(std::move(tasks));
                    });
                }
            }
            slBassThreadPoolWait();
            EXPECT_EQ(met.load(), kWorkers) << "pause " << pause.count() << " ms, push " << how;
        }
    }
}

// The current ticket as read without the pool's lock follows every retire, hold and restart.
TEST_F(PoolTest, CurrentTicketFollowsRetiresHoldsAndTerm) {
    slBassThreadPoolInit(2);
    BassThreadPool& pool = BassThreadPool::Instance();
    const std::uint64_t a = pool.PushSerialTarget();
    const std::uint64_t b = pool.PushSerialTarget();
    const std::uint64_t c = pool.PushSerialTarget();
    EXPECT_TRUE(pool.IsSerialCurrent(a));
    EXPECT_FALSE(pool.IsSerialCurrent(b));
    pool.AdvanceSerial();
    EXPECT_FALSE(pool.IsSerialCurrent(a));
    EXPECT_TRUE(pool.IsSerialCurrent(b));
    pool.HoldSerial();
    EXPECT_TRUE(pool.IsSerialCurrent(c));
    pool.AdvanceSerial();
    EXPECT_FALSE(pool.IsSerialCurrent(c));
    const std::uint64_t d = pool.PushSerialTarget();
    EXPECT_TRUE(pool.IsSerialCurrent(d));
    pool.ReleaseHold();
    slBassThreadPoolTerm();
    EXPECT_FALSE(pool.IsSerialCurrent(d));
    slBassThreadPoolInit(2);
    EXPECT_TRUE(pool.IsSerialCurrent(pool.PushSerialTarget()));
    pool.AdvanceSerial();
}

// A ticket put on hold still counts against the limit: a caller waiting for a ticket wakes only
// when a held one is released, not at the hold.
TEST_F(PoolTest, TicketWaiterAtTheLimitWaitsThroughAHoldUntilItsRelease) {
    slBassThreadPoolInit(1); // a limit of two tickets
    BassThreadPool& pool = BassThreadPool::Instance();
    pool.PushSerialTarget();
    pool.PushSerialTarget();
    auto third = std::async(std::launch::async, [&] { return pool.PushSerialTarget(); });
    EXPECT_EQ(third.wait_for(100ms), std::future_status::timeout);
    pool.HoldSerial();
    EXPECT_EQ(third.wait_for(200ms), std::future_status::timeout);
    pool.ReleaseHold();
    ASSERT_EQ(third.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(third.get(), 2u);
    pool.AdvanceSerial();
    pool.AdvanceSerial();
}

// A caller blocked at a full lane of 16 (8 workers) resumes only once 4 tickets are free again.
TEST_F(PoolTest, TicketWaiterResumesOnceAQuarterOfTheLaneIsFree) {
    slBassThreadPoolInit(8);
    for (int i = 0; i < 16; ++i)
        slBassThreadPoolPushSerialTarget();
    auto next = std::async(std::launch::async, [] { return slBassThreadPoolPushSerialTarget(); });
    EXPECT_EQ(next.wait_for(100ms), std::future_status::timeout);
    for (int i = 0; i < 3; ++i)
        slBassThreadPoolAdvanceSerial();
    EXPECT_EQ(next.wait_for(200ms), std::future_status::timeout);
    slBassThreadPoolAdvanceSerial();
    ASSERT_EQ(next.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(next.get(), 16u);
    for (int i = 0; i < 13; ++i)
        slBassThreadPoolAdvanceSerial();
}

// A worker that frees the lane wakes the caller waiting for it at the latest when its task ends,
// whether the task goes on after the release or ends with it, and whichever call releases.
TEST_F(PoolTest, TicketWaiterWakesWhenAWorkerFreesTheLane) {
    for (const bool hold : {false, true}) {
        for (const auto after : {0ms, 50ms}) {
            SCOPED_TRACE(testing::Message() << (hold ? "hold and release" : "retire") << ", task goes on for "
                                            << after.count() << " ms");
            slBassThreadPoolInit(1); // a limit of two tickets, resumed at one
            BassThreadPool& pool = BassThreadPool::Instance();
            pool.PushSerialTarget();
            pool.PushSerialTarget();
            auto third = std::async(std::launch::async, [&] { return pool.PushSerialTarget(); });
            ASSERT_EQ(third.wait_for(100ms), std::future_status::timeout);
            pool.Push([&pool, hold, after](long) {
                if (hold) {
                    pool.HoldSerial();
                    pool.ReleaseHold();
                } else {
                    pool.AdvanceSerial();
                }
                std::this_thread::sleep_for(after);
            });
            ASSERT_EQ(third.wait_for(5s), std::future_status::ready);
            EXPECT_EQ(third.get(), 2u);
            pool.AdvanceSerial();
            pool.AdvanceSerial();
            slBassThreadPoolWait();
            slBassThreadPoolTerm();
        }
    }
}
