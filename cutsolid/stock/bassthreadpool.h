// The process-wide worker pool of the stock engine: three priority queues and
// a serial ticket lane that orders the merges of successive tool moves.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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
    void Init(long n);
    void Reset();
    void Term();
    void Wait();
    std::uint64_t GetSize();

    void Push(Task task, int queue = 0);
    void PushRange(std::vector<Task>&& tasks, int queue);

    std::uint64_t PushSerialTarget();
    void PushSerial(std::uint64_t ticket, Task task);
    // Draws a ticket itself; the ticket is retired when the task returns or throws.
    void PushSerial(Task task);
    void AdvanceSerial();
    bool IsSerialCurrent(std::uint64_t ticket);

    // Tasks that let an exception escape are caught by the worker and counted;
    // the worker keeps running. Returns the count since the last call and
    // the message of the last one.
    std::uint64_t TakeFaults(std::string* lastMessage = nullptr);

private:
    void WorkerLoop(long index);
    void Stop();
    // Under the mutex: give the task to the most recently idled worker, or
    // queue it.
    void HandOutLocked(Task&& task, int queue);
    bool TakeQueuedLocked(Task& into);
    void RunGuarded(Task& task, long index);

    std::vector<std::thread> workers_;
    std::deque<Task> queues_[kQueueCount];
    std::vector<std::int32_t> idle_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<std::condition_variable>> wake_;
    std::condition_variable allIdle_;
    std::vector<Task> slots_;
    // Per worker: woken to take queued work rather than a task of its own.
    std::vector<char> poked_;
    bool stopping_ = false;
    std::uint64_t nextTicket_ = 0;
    std::condition_variable ticketFree_;
    std::deque<std::uint64_t> outstanding_;
    std::uint64_t outstandingLimit_ = 0;
    std::deque<std::pair<Task, std::uint64_t>> parked_;

    std::uint64_t faults_ = 0;
    std::string lastFault_;
};
