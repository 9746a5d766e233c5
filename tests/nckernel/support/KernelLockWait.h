#pragma once

// A pane's call made while the simulation worker (here the test) holds the kernel lock: it must wait
// for the lock instead of running beside the worker.

#include "nckernel/interp/KernelStateLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

// Holds the kernel lock, runs `call` on a second thread and checks it has not returned once it waits
// for the lock; `whileHeld` then checks what must still be unchanged, before the lock is let go and
// the call is expected to finish. `whileHeld` must not stop the test early (no ASSERT), or the lock
// would stay held.
inline void ExpectWaitsForKernelLock(const std::function<void()>& call,
                                     const char* failure = "the export ran while the worker held the kernel lock",
                                     const std::function<void()>& whileHeld = {}) {
    CKernelStateLock& lock = GetKernelStateLock();
    std::atomic<bool> returned{false};
    lock.Lock();
    std::thread pane([&] {
        call();
        returned = true;
    });
    while (lock.Waiters() == 0 && !returned)
        std::this_thread::yield();
    EXPECT_FALSE(returned) << failure;
    if (whileHeld) whileHeld();
    lock.Unlock(false);
    pane.join();
    EXPECT_TRUE(returned);
    EXPECT_FALSE(lock.IsHeldByCaller());
}
