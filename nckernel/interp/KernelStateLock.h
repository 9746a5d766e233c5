#pragma once

// The one lock over the kernel's simulation state. Recursive for its owner; a release can hand the lock
// over to a waiting thread so that a continuous run lets a waiting user-interface call in between blocks.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class CKernelStateLock {
public:
    void Lock();
    // Releases one level. With handOver, the final release returns only once a thread that was waiting
    // has taken the lock (at once when none waits). A release by a thread that does not own the lock
    // does nothing.
    void Unlock(bool handOver);

    // Observers for tests and diagnostics.
    bool IsHeldByCaller();
    int32_t Depth();
    int32_t Waiters();

private:
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_held = false;
    std::condition_variable m_taken;
    int32_t m_waiters = 0; // threads inside Lock waiting for the lock
    std::thread::id m_owner;
    int32_t m_depth = 0; // nested acquisitions beyond the first
};

// The kernel's single instance.
CKernelStateLock& GetKernelStateLock();

// Holds the kernel lock for a scope; the end of scope releases with or without hand-over, also when
// the guarded code throws.
class CKernelStateLockGuard {
public:
    enum class Mode { HandOver, NoHandOver };
    explicit CKernelStateLockGuard(Mode mode);
    ~CKernelStateLockGuard();
    CKernelStateLockGuard(const CKernelStateLockGuard&) = delete;
    CKernelStateLockGuard& operator=(const CKernelStateLockGuard&) = delete;

    // Release early; the destructor then does nothing.
    void Release();
    void ReleaseWithoutHandOver();

private:
    Mode m_mode;
    bool m_held = true;
};
