#pragma once

// Holds the kernel's state lock for a scope. The program text store and the message list take no
// lock of their own: the interactive program reaches them under this guard, so that a repaint or a
// command of the user-interface thread is served between two blocks of a running simulation.

#include "nckernel/nckernel_export.h"

class NCKERNEL_API CKernelStateLockGuard {
public:
    enum class Mode { HandOver, NoHandOver };
    explicit CKernelStateLockGuard(Mode mode);
    // Releases as the mode says, also when the guarded code throws.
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
