#include "nckernel/interp/KernelStateLock.h"

void CKernelStateLock::Lock() {
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_held && m_owner == self) {
        ++m_depth;
        return;
    }
    ++m_waiters;
    m_released.wait(lock, [this] { return !m_held; });
    --m_waiters;
    m_held = true;
    m_owner = self;
    m_depth = 0;
    lock.unlock();
    m_taken.notify_all();
}

void CKernelStateLock::Unlock(bool handOver) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // A free lock, or one held by another thread, is not ours to release.
    if (!m_held || m_owner != std::this_thread::get_id()) return;
    if (m_depth > 0) {
        --m_depth;
        return;
    }
    m_held = false;
    m_owner = std::thread::id();
    const bool someoneWaits = m_waiters > 0;
    lock.unlock();
    m_released.notify_one();
    if (!handOver || !someoneWaits) return;
    // Wait until one of the waiting threads owns the lock, or none waits any more.
    lock.lock();
    m_taken.wait(lock, [this] { return m_held || m_waiters == 0; });
}

bool CKernelStateLock::IsHeldByCaller() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_held && m_owner == std::this_thread::get_id();
}

int32_t CKernelStateLock::Depth() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_depth;
}

int32_t CKernelStateLock::Waiters() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_waiters;
}

CKernelStateLock& GetKernelStateLock() {
    static CKernelStateLock lock;
    return lock;
}

CKernelStateLockGuard::CKernelStateLockGuard(Mode mode) : m_mode(mode) {
    GetKernelStateLock().Lock();
}

CKernelStateLockGuard::~CKernelStateLockGuard() {
    if (m_mode == Mode::HandOver)
        Release();
    else
        ReleaseWithoutHandOver();
}

void CKernelStateLockGuard::Release() {
    if (!m_held) return;
    m_held = false;
    GetKernelStateLock().Unlock(true);
}

void CKernelStateLockGuard::ReleaseWithoutHandOver() {
    if (!m_held) return;
    m_held = false;
    GetKernelStateLock().Unlock(false);
}
