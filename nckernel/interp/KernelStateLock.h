#pragma once

// The one lock over the kernel's simulation state. Recursive for its owner; a release can hand the lock
// over to a waiting thread so that a continuous run lets a waiting user-interface call in between blocks.

#include "nckernel/KernelStateLockGuard.h"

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

// The scope guard over it (CKernelStateLockGuard) is exported to the interactive program.
