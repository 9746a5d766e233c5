#pragma once

// The kernel's program store is shared with a simulation running on its worker thread. The editor
// holds the kernel's state lock over each use of it, so that a repaint, a caret move or a mark set
// during a continuous run is served between two blocks instead of in the middle of one.

#include "nckernel/KernelStateLockGuard.h"

class CNcStoreLock : public CKernelStateLockGuard {
public:
    CNcStoreLock() : CKernelStateLockGuard(Mode::NoHandOver) {}
};
