#include "platform/NotificationSink.h"

#include <algorithm>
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

std::size_t QueueNotificationSink::RemoveAll(unsigned message, Notification* newest) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::size_t before = m_queue.size();
    std::erase_if(m_queue, [message, newest](const Notification& n) {
        if (n.message != message) return false;
        if (newest) *newest = n;
        return true;
    });
    return before - m_queue.size();
}

std::size_t QueueNotificationSink::Size() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_queue.size();
}

void TimerTable::SetTimer(unsigned id, unsigned intervalMs, Clock::time_point now) {
    // As the window system's timers do, shorter intervals run at 10 ms: a 0 ms timer that its
    // handler does not kill would otherwise be due again at once, and a loop taking due timers
    // would never end.
    constexpr unsigned kMinimumIntervalMs = 10;
    const std::chrono::milliseconds interval(std::max(intervalMs, kMinimumIntervalMs));
    m_timers[id] = Timer{interval, now + interval};
}

bool TimerTable::KillTimer(unsigned id) {
    return m_timers.erase(id) != 0;
}

unsigned TimerTable::MsUntilNext(unsigned idleMs, Clock::time_point now) const {
    if (m_timers.empty()) return idleMs;
    Clock::time_point first = m_timers.begin()->second.due;
    for (const auto& [id, timer] : m_timers)
        first = std::min(first, timer.due);
    if (first <= now) return 0;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(first - now).count() + 1;
    return static_cast<unsigned>(std::min<long long>(ms, idleMs));
}

bool TimerTable::TakeDue(unsigned& id, Clock::time_point now) {
    auto earliest = m_timers.end();
    for (auto it = m_timers.begin(); it != m_timers.end(); ++it)
        if (it->second.due <= now && (earliest == m_timers.end() || it->second.due < earliest->second.due))
            earliest = it;
    if (earliest == m_timers.end()) return false;
    id = earliest->first;
    // A late loop fires once, not once per missed interval.
    Timer& timer = earliest->second;
    timer.due += timer.interval;
    if (timer.due <= now) timer.due = now + timer.interval;
    return true;
}

} // namespace platform
