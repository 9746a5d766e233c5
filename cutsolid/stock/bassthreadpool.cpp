#include "cutsolid/stock/bassthreadpool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>

#include <sched.h>

namespace {

// The pool whose worker this thread is (null on other threads).
thread_local const BassThreadPool* tlsPool = nullptr;
thread_local long tlsWorker = -1;
// The pool whose queued work this thread runs in place of workers (null when none).
thread_local const BassThreadPool* tlsRunsHere = nullptr;

} // namespace

BassThreadPool& BassThreadPool::Instance() {
    // Never destroyed: at process exit workers may still be running or asleep on
    // the pool's mutex and conditions, so tearing those down (or joining) there
    // would either hang or free memory under live threads. The host calls Term
    // when it wants the workers gone.
    static BassThreadPool* instance = new BassThreadPool();
    return *instance;
}

BassThreadPool::~BassThreadPool() {
    // Only pools other than the process-wide instance are ever destroyed; their
    // workers reference this object, so they must end first.
    Stop();
}

void BassThreadPool::RunGuarded(Task& task, long index) {
    try {
        task(index);
    } catch (const std::exception& e) {
        std::lock_guard<BassSpinMutex> lock(mutex_);
        ++faults_;
        lastFault_ = e.what();
    } catch (...) {
        std::lock_guard<BassSpinMutex> lock(mutex_);
        ++faults_;
        lastFault_ = "unknown exception";
    }
}

void BassThreadPool::RunHereIfNoWorkers() {
    if (tlsPool == this || tlsRunsHere == this || workerCount_.load(std::memory_order_acquire) != 0) return;
    std::lock_guard<std::mutex> here(hereMutex_);
    struct Running {
        explicit Running(const BassThreadPool* p) { tlsRunsHere = p; }
        ~Running() { tlsRunsHere = nullptr; }
    } running(this);
    for (;;) {
        Task task;
        {
            std::lock_guard<BassSpinMutex> lock(mutex_);
            if (!workers_.empty() || !TakeQueuedLocked(task)) return;
        }
        RunGuarded(task, 0);
    }
}

bool BassThreadPool::TakeQueuedLocked(Task& into) {
    for (auto& q : queues_) {
        if (!q.empty()) {
            into = std::move(q.front());
            q.pop_front();
            return true;
        }
    }
    return false;
}

void BassThreadPool::WorkerLoop(long index) {
    tlsPool = this;
    tlsWorker = index;
    std::unique_lock<BassSpinMutex> lock(mutex_);
    // A fresh worker first drains work queued while the pool had no workers.
    if (!slots_[index]) TakeQueuedLocked(slots_[index]);
    for (;;) {
        while (slots_[index]) {
            Task task = std::move(slots_[index]);
            slots_[index] = nullptr;
            lock.unlock();
            RunGuarded(task, index);
            task = nullptr; // release captured state outside the lock
            WakeLaneIfAsked();
            lock.lock();
            // The task may have left this worker its next one (see AdvanceSerial).
            if (!slots_[index]) TakeQueuedLocked(slots_[index]);
        }
        idle_.push_back(static_cast<std::int32_t>(index));
        signals_[static_cast<size_t>(index)].store(0, std::memory_order_relaxed);
        if (idleWaiters_ > 0) allIdle_.notify_all();
        AwaitSignal(lock, index);
        wake_[index]->wait(lock,
                           [&] { return static_cast<bool>(slots_[index]) || stopping_ || poked_[index]; });
        if (wakeCounted_[static_cast<size_t>(index)]) {
            wakeCounted_[static_cast<size_t>(index)] = 0;
            --waking_;
        }
        // Poked: help with what is queued, which may be gone by now; what this worker leaves
        // queued brings the next one.
        if (poked_[index]) {
            poked_[index] = 0;
            if (!slots_[index]) TakeQueuedLocked(slots_[index]);
            if (AnyQueuedLocked()) PokeOneLocked();
        }
        // A task handed over just before the stop still runs: dropping it
        // would lose work the caller was told is queued.
        if (stopping_ && !slots_[index]) return;
    }
}

void BassThreadPool::WakeLocked(size_t worker) {
    signals_[worker].store(1, std::memory_order_release);
    wake_[worker]->notify_one();
}

void BassThreadPool::AwaitSignal(std::unique_lock<BassSpinMutex>& lock, long index) {
    // The merges of successive moves hand over to each other every hundred microseconds or so; a
    // worker that has fallen asleep takes tens of microseconds more to wake on a loaded machine,
    // and that wake-up lay on the chain for every move.
    constexpr auto kWatch = std::chrono::microseconds(100);
    const std::atomic<char>& signal = signals_[static_cast<size_t>(index)];
    // Set and cleared outside any section another thread sees it in: a hand-over that reads it set
    // under the mutex comes before this worker's next look at its slot under the mutex.
    std::atomic<char>& watching = watching_[static_cast<size_t>(index)];
    watching.store(1, std::memory_order_relaxed);
    lock.unlock();
    // The watch gives way to any other thread waiting for this core: the thread feeding the pool
    // moves, woken when the lane frees up, otherwise waits for a core behind watching workers for
    // longer than the lane's queued work lasts, and the merges then run dry.
    const auto until = std::chrono::steady_clock::now() + kWatch;
    for (int spin = 1; !signal.load(std::memory_order_acquire); ++spin) {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
        if (spin % 64 != 0) continue;
        WakeLaneIfAsked();
        if (std::chrono::steady_clock::now() > until) break;
        sched_yield();
    }
    watching.store(0, std::memory_order_relaxed);
    lock.lock();
}

void BassThreadPool::Init(long n) {
    // With no worker nothing could ever run and the ticket limit would be 0,
    // so the first ticket would block forever.
    n = std::clamp(n, 1L, kMaxWorkers);
    Stop();
    // Workers started now would run queued work beside a thread running it in their place.
    std::unique_lock<std::mutex> here(hereMutex_, std::defer_lock);
    if (tlsRunsHere != this) here.lock();
    {
        std::lock_guard<BassSpinMutex> lock(mutex_);
        slots_.assign(static_cast<size_t>(n), nullptr);
        poked_.assign(static_cast<size_t>(n), 0);
        signals_ = std::make_unique<std::atomic<char>[]>(static_cast<size_t>(n));
        watching_ = std::make_unique<std::atomic<char>[]>(static_cast<size_t>(n));
        wakeCounted_.assign(static_cast<size_t>(n), 0);
        waking_ = 0;
        workerCount_.store(static_cast<std::uint64_t>(n), std::memory_order_relaxed);
        wake_.clear();
        for (long i = 0; i < n; ++i)
            wake_.push_back(std::make_unique<std::condition_variable_any>());
        outstandingLimit_ = 2 * static_cast<std::uint64_t>(n);
    }
    workers_.reserve(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i)
        workers_.emplace_back([this, i] { WorkerLoop(i); });
    Wait();
}

void BassThreadPool::Reset() {
    long n;
    {
        std::lock_guard<BassSpinMutex> lock(mutex_);
        n = static_cast<long>(workers_.size());
    }
    if (n == 0) return; // never started (or terminated): nothing to restart
    Init(n);
}

void BassThreadPool::Term() {
    Stop();
}

void BassThreadPool::Stop() {
    {
        std::lock_guard<BassSpinMutex> lock(mutex_);
        if (workers_.empty()) return;
        stopping_ = true;
        while (!idle_.empty()) {
            WakeLocked(static_cast<size_t>(idle_.back()));
            idle_.pop_back();
        }
    }
    // Busy workers see stopping only after the queues are drained.
    for (auto& w : workers_)
        w.join();
    std::lock_guard<BassSpinMutex> lock(mutex_);
    workers_.clear();
    workerCount_.store(0, std::memory_order_relaxed);
    wake_.clear();
    slots_.clear();
    poked_.clear();
    idle_.clear();
    stopping_ = false;
    for (auto& q : queues_)
        q.clear();
    outstanding_.clear();
    SetCurrentLocked();
    parked_.clear();
    held_ = 0;
    wakeCounted_.clear();
    waking_ = 0;
    ticketFree_.notify_all();
}

void BassThreadPool::Wait() {
    RunHereIfNoWorkers();
    std::unique_lock<BassSpinMutex> lock(mutex_);
    ++idleWaiters_;
    allIdle_.wait(lock, [&] {
        return idle_.size() == workers_.size() && queues_[0].empty() && queues_[1].empty() &&
               queues_[2].empty();
    });
    --idleWaiters_;
    // Restarting the numbering while a ticket is live would hand out a number
    // that is still outstanding, and its task could run out of order.
    if (outstanding_.empty() && parked_.empty() && held_ == 0) nextTicket_ = 0;
}

std::uint64_t BassThreadPool::GetSize() {
    return workerCount_.load(std::memory_order_relaxed);
}

bool BassThreadPool::AnyQueuedLocked() const {
    return !queues_[0].empty() || !queues_[1].empty() || !queues_[2].empty();
}

void BassThreadPool::PokeOneLocked() {
    if (idle_.empty() || stopping_) return;
    size_t pick = idle_.size() - 1;
    bool awake = false;
    for (size_t i = idle_.size(); i-- > 0;) {
        if (watching_[static_cast<size_t>(idle_[i])].load(std::memory_order_relaxed)) {
            pick = i;
            awake = true;
            break;
        }
    }
    if (!awake && waking_ > 0) return;
    const auto w = static_cast<size_t>(idle_[pick]);
    idle_.erase(idle_.begin() + static_cast<std::ptrdiff_t>(pick));
    poked_[w] = 1;
    if (awake) {
        // It sees the poke when its watch ends, under the mutex: no wake-up needed.
        signals_[w].store(1, std::memory_order_release);
        return;
    }
    ++waking_;
    wakeCounted_[w] = 1;
    WakeLocked(w);
}

void BassThreadPool::HandOutLocked(Task&& task, int queue) {
    if (!stopping_) {
        for (size_t i = idle_.size(); i-- > 0;) {
            const auto w = static_cast<size_t>(idle_[i]);
            if (!watching_[w].load(std::memory_order_relaxed)) continue;
            idle_.erase(idle_.begin() + static_cast<std::ptrdiff_t>(i));
            slots_[w] = std::move(task);
            signals_[w].store(1, std::memory_order_release);
            return;
        }
    }
    queues_[std::clamp(queue, 0, kQueueCount - 1)].push_back(std::move(task));
    PokeOneLocked();
}

void BassThreadPool::Push(Task task, int queue) {
    {
        std::lock_guard<BassSpinMutex> lock(mutex_);
        HandOutLocked(std::move(task), queue);
    }
    RunHereIfNoWorkers();
}

void BassThreadPool::PushRange(std::vector<Task>&& tasks, int queue) {
    if (tasks.empty()) return;
    {
        std::lock_guard<BassSpinMutex> lock(mutex_);
        for (auto& t : tasks)
            HandOutLocked(std::move(t), queue);
    }
    RunHereIfNoWorkers();
}

void BassThreadPool::PushUrgent(std::vector<Task>&& tasks) {
    if (tasks.empty()) return;
    {
        std::lock_guard<BassSpinMutex> lock(mutex_);
        if ((tlsPool == this || tlsRunsHere == this) && !stopping_) {
            QueueFrontLocked(tasks, 0, tasks.size());
            return;
        }
        for (auto& t : tasks)
            HandOutLocked(std::move(t), 0);
    }
    RunHereIfNoWorkers();
}

void BassThreadPool::QueueFrontLocked(std::vector<Task>& tasks, size_t from, size_t to) {
    for (size_t i = to; i > from; --i)
        queues_[0].push_front(std::move(tasks[i - 1]));
    for (size_t i = from; i < to && !idle_.empty(); ++i)
        PokeOneLocked();
}

std::uint64_t BassThreadPool::PushSerialTarget() {
    std::unique_lock<BassSpinMutex> lock(mutex_);
    // Without workers nothing would ever retire a ticket for the waiter; the work of the tickets
    // runs on the threads that push it.
    if (!workers_.empty() && TicketsInUseLocked() >= static_cast<std::int64_t>(outstandingLimit_)) {
        // A full lane is mostly held tickets whose merges wait their turn, so a waiter resumes only
        // once a quarter of the lane is free again: one sleep and wake-up per few moves instead of
        // several per move, with the rest of the lane still at work while it wakes.
        ++ticketWaiters_;
        ticketFree_.wait(lock, [&] { return workers_.empty() || TicketsInUseLocked() <= ResumeAtLocked(); });
        --ticketWaiters_;
    }
    const std::uint64_t t = nextTicket_++;
    outstanding_.push_back(t);
    if (outstanding_.size() == 1) SetCurrentLocked();
    return t;
}

void BassThreadPool::PushSerial(std::uint64_t ticket, Task task, bool barrier) {
    {
        std::lock_guard<BassSpinMutex> lock(mutex_);
        if (!outstanding_.empty() && outstanding_.front() == ticket && (!barrier || held_ == 0) &&
            (parked_.empty() || parked_.front().ticket != ticket)) {
            HandOutLocked(std::move(task), 0);
        } else {
            // After the tasks already parked under the same ticket: they run in the order pushed.
            auto at = std::upper_bound(parked_.begin(), parked_.end(), ticket,
                                       [](std::uint64_t t, const Parked& entry) { return t < entry.ticket; });
            parked_.insert(at, Parked{std::move(task), ticket, barrier});
            return;
        }
    }
    RunHereIfNoWorkers();
}

void BassThreadPool::PushSerial(Task task) {
    const std::uint64_t t = PushSerialTarget();
    PushSerial(t, [this, task = std::move(task)](long w) {
        // The ticket is retired even when the task throws, or every later
        // serial task would stall.
        struct Retire {
            BassThreadPool* pool;
            ~Retire() { pool->AdvanceSerial(); }
        } retire{this};
        task(w);
    });
}

void BassThreadPool::AdvanceSerial() {
    bool wake = false;
    {
        std::lock_guard<BassSpinMutex> lock(mutex_);
        if (outstanding_.empty()) return; // caller error; nothing to retire
        outstanding_.pop_front();
        SetCurrentLocked();
        wake = RetireLocked();
    }
    if (wake) WakeLaneWaiters();
    RunHereIfNoWorkers();
}

void BassThreadPool::HoldSerial() {
    bool wake = false;
    {
        std::lock_guard<BassSpinMutex> lock(mutex_);
        ++held_; // counted even without a ticket to retire, to match the holder's ReleaseHold
        if (outstanding_.empty()) return;
        outstanding_.pop_front();
        SetCurrentLocked();
        wake = RetireLocked();
    }
    if (wake) WakeLaneWaiters();
    RunHereIfNoWorkers();
}

void BassThreadPool::ReleaseHold() {
    bool wake = false;
    {
        std::lock_guard<BassSpinMutex> lock(mutex_);
        --held_;
        wake = RetireLocked();
    }
    if (wake) WakeLaneWaiters();
    RunHereIfNoWorkers();
}

void BassThreadPool::WakeLaneWaiters() {
    // A worker leaves the wake-up to the end of its task, or to the next task's end on any worker
    // or an idle one's watch, whichever comes first: the worker releasing the lane is mostly on the
    // chain of merges, and the lane wakes its caller while a quarter of it is still queued.
    if (tlsPool == this) {
        laneWake_.store(true, std::memory_order_release);
        return;
    }
    ticketFree_.notify_all();
}

void BassThreadPool::WakeLaneIfAsked() {
    if (laneWake_.load(std::memory_order_relaxed) && laneWake_.exchange(false, std::memory_order_acq_rel))
        ticketFree_.notify_all();
}

void BassThreadPool::SetCurrentLocked() {
    current_.store(outstanding_.empty() ? kNoTicket : outstanding_.front(), std::memory_order_release);
}

std::int64_t BassThreadPool::TicketsInUseLocked() const {
    return static_cast<std::int64_t>(outstanding_.size()) + held_;
}

std::int64_t BassThreadPool::ResumeAtLocked() const {
    const auto limit = static_cast<std::int64_t>(outstandingLimit_);
    return limit - std::max<std::int64_t>(1, limit / 4);
}

bool BassThreadPool::RetireLocked() {
    const bool wake = ticketWaiters_ > 0 && TicketsInUseLocked() <= ResumeAtLocked();
    if (parked_.empty() || outstanding_.empty()) return wake;
    const std::uint64_t f = outstanding_.front();
    size_t n = 0;
    // A barrier stops the release while tickets are held; what was parked after it under the
    // same ticket waits with it.
    while (n < parked_.size() && parked_[n].ticket <= f && (held_ == 0 || !parked_[n].barrier))
        ++n;
    // In ticket order. On a worker, the first released task is this worker's next one and the rest
    // go to the front of the queue, in order, for it and the busy workers to take as they finish;
    // sleeping workers are only poked to help. The serial chain then never waits for a task handed
    // to a thread that is still waking, which on a loaded machine can take longer than the merges.
    if (tlsRunsHere == this && n > 0) {
        // Run here next, in ticket order, as a worker would take them.
        for (size_t i = n; i > 0; --i)
            queues_[0].push_front(std::move(parked_[i - 1].task));
    } else if (tlsPool == this && !stopping_ && n > 0) {
        Task& next = slots_[static_cast<size_t>(tlsWorker)];
        const size_t queued = next ? 0 : 1;
        for (size_t i = n; i > queued; --i)
            queues_[0].push_front(std::move(parked_[i - 1].task));
        if (!next) next = std::move(parked_[0].task);
        for (size_t i = 1; i < n && !idle_.empty(); ++i)
            PokeOneLocked();
    } else {
        for (size_t i = 0; i < n; ++i)
            HandOutLocked(std::move(parked_[i].task), 0);
    }
    parked_.erase(parked_.begin(), parked_.begin() + static_cast<std::ptrdiff_t>(n));
    return wake;
}

bool BassThreadPool::IsSerialCurrent(std::uint64_t ticket) {
    // Only the ticket's own holder retires it, so a ticket seen current stays current for it.
    return current_.load(std::memory_order_acquire) == ticket;
}

std::uint64_t BassThreadPool::TakeFaults(std::string* lastMessage) {
    std::lock_guard<BassSpinMutex> lock(mutex_);
    const std::uint64_t n = faults_;
    faults_ = 0;
    if (lastMessage) *lastMessage = lastFault_;
    return n;
}
