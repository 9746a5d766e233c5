#include "platform/NotificationSink.h"

#include <chrono>

namespace platform {

bool QueueNotificationSink::Post(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(Notification{message, wparam, lparam});
    }
    m_ready.notify_one();
    return true;
}

bool QueueNotificationSink::TryTake(Notification& out) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_queue.empty()) return false;
    out = m_queue.front();
    m_queue.pop_front();
    return true;
}

bool QueueNotificationSink::WaitTake(Notification& out, unsigned timeoutMs) {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_ready.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return !m_queue.empty(); }))
        return false;
    out = m_queue.front();
    m_queue.pop_front();
    return true;
}

std::size_t QueueNotificationSink::Size() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_queue.size();
}

} // namespace platform
