#include "nckernel/interp/KernelStateLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

namespace {

void WaitUntil(const std::function<bool()>& done) {
    while (!done())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace

TEST(KernelStateLock, NestsForTheOwner) {
    CKernelStateLock lock;
    lock.Lock();
    lock.Lock();
    EXPECT_EQ(lock.Depth(), 1);
    lock.Unlock(false);
    EXPECT_TRUE(lock.IsHeldByCaller());
    lock.Unlock(true); // no waiter: returns at once
    EXPECT_FALSE(lock.IsHeldByCaller());
    lock.Unlock(false); // a free lock: nothing
    EXPECT_EQ(lock.Depth(), 0);
}

TEST(KernelStateLock, ANonOwnerCannotRelease) {
    CKernelStateLock lock;
    lock.Lock();
    std::thread([&] { lock.Unlock(false); }).join();
    EXPECT_TRUE(lock.IsHeldByCaller());
    std::atomic<bool> got{false};
    std::thread other([&] {
        lock.Lock();
        got = true;
        lock.Unlock(false);
    });
    WaitUntil([&] { return lock.Waiters() == 1; });
    EXPECT_FALSE(got);
    lock.Unlock(false);
    other.join();
    EXPECT_TRUE(got);
}

TEST(KernelStateLock, HandOverWaitsUntilEveryWaiterWasServedOnce) {
    CKernelStateLock lock;
    lock.Lock();
    std::atomic<int> owners{0};
    auto waiter = [&] {
        lock.Lock();
        ++owners;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        lock.Unlock(false);
    };
    std::thread a(waiter), b(waiter);
    WaitUntil([&] { return lock.Waiters() == 2; });
    lock.Unlock(true);
    // The release returns once one waiting thread owns the lock; the other still waits.
    EXPECT_EQ(lock.Waiters(), 1);
    EXPECT_FALSE(lock.IsHeldByCaller());
    lock.Lock();
    lock.Unlock(true);
    a.join();
    b.join();
    EXPECT_EQ(owners.load(), 2);
}

TEST(KernelStateLock, GuardReleasesWhenTheCodeThrows) {
    auto& lock = GetKernelStateLock();
    try {
        CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::HandOver);
        EXPECT_TRUE(lock.IsHeldByCaller());
        throw std::runtime_error("x");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(lock.IsHeldByCaller());
    {
        CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
        guard.ReleaseWithoutHandOver();
        EXPECT_FALSE(lock.IsHeldByCaller());
    }
    EXPECT_FALSE(lock.IsHeldByCaller());
}
