// The process-wide worker pool of the stock engine: three priority queues and
// a serial ticket lane that orders the merges of successive tool moves.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A lock for critical sections of a few hundred instructions that every worker takes many times a
// move. A waiter watches it awake for a few microseconds first, as the section is over before a
// sleep and wake-up in the kernel would be (which on a loaded machine lay on the merges' chain);
// only then does it sleep. States: 0 free, 1 held, 2 held and a waiter may sleep.
class BassSpinMutex {
public:
    void lock() {
        int s = 0;
        if (state_.compare_exchange_strong(s, 1, std::memory_order_acquire)) return;
        for (int spin = 0; spin < kSpins; ++spin) {
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#endif
            s = state_.load(std::memory_order_relaxed);
            if (s == 0 && state_.compare_exchange_weak(s, 1, std::memory_order_acquire)) return;
        }
        if (s != 2) s = state_.exchange(2, std::memory_order_acquire);
        while (s != 0) {
            state_.wait(2, std::memory_order_relaxed);
            s = state_.exchange(2, std::memory_order_acquire);
        }
    }
    bool try_lock() {
        int s = 0;
        return state_.compare_exchange_strong(s, 1, std::memory_order_acquire);
    }
    void unlock() {
        if (state_.exchange(0, std::memory_order_release) == 2) state_.notify_one();
    }

private:
    static constexpr int kSpins = 256;
    std::atomic<int> state_{0};
};

class BassThreadPool {
public:
    using Task = std::function<void(long)>;

    // Work areas of a stock are indexed by worker index, and a stock has 16.
    static constexpr long kMaxWorkers = 16;
    static constexpr int kQueueCount = 3;

    static BassThreadPool& Instance();

    BassThreadPool() = default;
    BassThreadPool(const BassThreadPool&) = delete;
    BassThreadPool& operator=(const BassThreadPool&) = delete;
    ~BassThreadPool();

    // Stops the pool, then starts n workers (clamped to 1 .. kMaxWorkers) and
    // waits until all are idle.
    //
    // While the pool has no workers (before Init, after Term) the thread that pushes work or retires
    // a ticket runs what that makes runnable before it returns, one task at a time in the order one
    // worker would take it, with worker index 0, and ticket draws never block.
    void Init(long n);
    void Reset();
    void Term();
    void Wait();
    std::uint64_t GetSize();

    void Push(Task task, int queue = 0);
    void PushRange(std::vector<Task>&& tasks, int queue);
    // Tasks that others wait for: on a worker, queued ahead of all other work for whichever
    // worker frees up first (sleeping ones are poked to help); elsewhere as PushRange.
    void PushUrgent(std::vector<Task>&& tasks);

    // Blocks while outstanding and held tickets fill the lane (two per worker); a blocked caller
    // resumes once a quarter of the lane (at least one ticket) is free.
    std::uint64_t PushSerialTarget();
    // A task run when its ticket is current. A barrier also waits until every held ticket
    // (HoldSerial) has been released, so it sees their work done.
    void PushSerial(std::uint64_t ticket, Task task, bool barrier = true);
    // Draws a ticket itself; the ticket is retired when the task returns or throws.
    void PushSerial(Task task);
    void AdvanceSerial();
    // Retires the current ticket but keeps it held: later tickets' tasks run, barriers wait
    // until ReleaseHold. Lets ordered work that has taken its place go on behind the lane.
    void HoldSerial();
    void ReleaseHold();
    bool IsSerialCurrent(std::uint64_t ticket);

    // Tasks that let an exception escape are caught by the worker and counted;
    // the worker keeps running. Returns the count since the last call and
    // the message of the last one.
    std::uint64_t TakeFaults(std::string* lastMessage = nullptr);

private:
    void WorkerLoop(long index);
    void Stop();
    // With no workers, on a thread that is neither a worker nor already running queued work here:
    // runs the queued work on this thread until none is left.
    void RunHereIfNoWorkers();
    // Held while a thread runs queued work in place of workers: one such thread at a time (the work
    // of worker index 0 is not to run twice at once), and Init starts no worker beside it.
    std::mutex hereMutex_;
    // Under the mutex: give the task to the most recently idled worker still watching for work,
    // or queue it and see that an awake worker comes for it (PokeOneLocked).
    void HandOutLocked(Task&& task, int queue);
    // Under the mutex: one idle worker sent to take queued work. A watching one is only signalled;
    // a sleeping one is woken only when no other is already on its way up, as a wake-up costs far
    // more than the tasks it would take (the woken worker pokes the next if work is still queued).
    void PokeOneLocked();
    bool AnyQueuedLocked() const;
    bool TakeQueuedLocked(Task& into);
    // Releases the parked tasks whose turn has come; whether a caller waiting for the lane is to be
    // woken. That is done once the mutex is let go: the wake-up is a system call of several
    // microseconds (tens on a loaded virtual machine), and every worker taking or handing out a
    // task would queue on the mutex behind it.
    bool RetireLocked();
    // After RetireLocked asked for it, with the mutex let go.
    void WakeLaneWaiters();
    void WakeLaneIfAsked();
    std::atomic<bool> laneWake_{false};
    // Under the mutex, on a worker: the tasks to the front of the first queue, in order, and
    // up to that many sleeping workers poked.
    void QueueFrontLocked(std::vector<Task>& tasks, size_t from, size_t to);
    void RunGuarded(Task& task, long index);
    // Under the mutex: the worker's signal raised and the worker woken.
    void WakeLocked(size_t worker);
    // Under the mutex, on a worker gone idle: watches its signal awake for a while (with the
    // mutex let go) before it sleeps on its condition.
    void AwaitSignal(std::unique_lock<BassSpinMutex>& lock, long index);

    std::vector<std::thread> workers_;
    std::deque<Task> queues_[kQueueCount];
    std::vector<std::int32_t> idle_;
    // Taken for every task handed out or taken, by every worker: a spin lock (see BassSpinMutex).
    BassSpinMutex mutex_;
    std::vector<std::unique_ptr<std::condition_variable_any>> wake_;
    std::condition_variable_any allIdle_;
    std::vector<Task> slots_;
    // Per worker: woken to take queued work rather than a task of its own.
    std::vector<char> poked_;
    // Per worker: raised with every wake-up, lowered when it goes idle.
    std::unique_ptr<std::atomic<char>[]> signals_;
    // Per worker: set while it watches its signal awake (see AwaitSignal); a task handed to a
    // watching worker needs no wake-up in the kernel.
    std::unique_ptr<std::atomic<char>[]> watching_;
    // Per worker: woken from its sleep and counted in waking_ until it is up.
    std::vector<char> wakeCounted_;
    size_t waking_ = 0;
    // Threads asleep in Wait and PushSerialTarget: the conditions are signalled only for them.
    int idleWaiters_ = 0;
    int ticketWaiters_ = 0;
    // Read without the mutex: the worker count and the current serial ticket (kNoTicket if none).
    static constexpr std::uint64_t kNoTicket = ~std::uint64_t{0};
    std::atomic<std::uint64_t> workerCount_{0};
    std::atomic<std::uint64_t> current_{kNoTicket};
    void SetCurrentLocked();
    // Tickets outstanding or held, and the count a waiter for a ticket resumes at.
    std::int64_t TicketsInUseLocked() const;
    std::int64_t ResumeAtLocked() const;
    bool stopping_ = false;
    std::uint64_t nextTicket_ = 0;
    std::condition_variable_any ticketFree_;
    std::deque<std::uint64_t> outstanding_;
    std::uint64_t outstandingLimit_ = 0;
    // Held tickets. A holder may release before its HoldSerial call has returned (its work
    // can end on another worker first), so the count may dip below zero for that moment.
    std::int64_t held_ = 0;
    struct Parked {
        Task task;
        std::uint64_t ticket;
        bool barrier;
    };
    std::deque<Parked> parked_;

    std::uint64_t faults_ = 0;
    std::string lastFault_;
};
