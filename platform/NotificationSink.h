// Messages the kernel posts to the main frame (a number with two parameters, as window messages
// carry them). The interactive program delivers them on its event loop; headless runs queue them.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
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
    std::size_t Size() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<Notification> m_queue;
};

} // namespace platform
