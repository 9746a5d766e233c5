// Messages the kernel posts to the main frame (a number with two parameters, as window messages
// carry them). The interactive program delivers them on its event loop; headless runs queue them.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>

namespace platform {

struct Notification {
    unsigned message = 0;
    std::uintptr_t wparam = 0;
    std::intptr_t lparam = 0;
};

class INotificationSink {
public:
    virtual ~INotificationSink() = default;
    // Queues the message for the receiver's thread and returns at once; callable from any thread.
    virtual bool Post(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) = 0;
};

// Sink of headless runs: a thread-safe FIFO the owner drains.
class QueueNotificationSink final : public INotificationSink {
public:
    bool Post(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override;
    // Takes the oldest message; false when none is waiting.
    bool TryTake(Notification& out);
    // Waits up to timeoutMs milliseconds for a message; false when none came.
    bool WaitTake(Notification& out, unsigned timeoutMs);
    // Removes every queued message of this number (a burst is handled once); returns how many went
    // and, when `newest` is given and any went, the newest of them in it.
    std::size_t RemoveAll(unsigned message, Notification* newest = nullptr);
    std::size_t Size() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<Notification> m_queue;
};

// Timers by id for a headless loop: each fires every `intervalMs` (at least 10 ms) until killed;
// setting an id that runs restarts it with the new interval.
class TimerTable {
public:
    using Clock = std::chrono::steady_clock;

    void SetTimer(unsigned id, unsigned intervalMs, Clock::time_point now = Clock::now());
    // True when the id was running.
    bool KillTimer(unsigned id);
    bool IsRunning(unsigned id) const { return m_timers.count(id) != 0; }
    bool Empty() const { return m_timers.empty(); }
    // Milliseconds until the earliest timer is due (0 when one is overdue); `idleMs` without timers.
    unsigned MsUntilNext(unsigned idleMs, Clock::time_point now = Clock::now()) const;
    // The id of a due timer, rescheduled one interval on; false when none is due.
    bool TakeDue(unsigned& id, Clock::time_point now = Clock::now());

private:
    struct Timer {
        std::chrono::milliseconds interval;
        Clock::time_point due;
    };
    std::map<unsigned, Timer> m_timers;
};

} // namespace platform
