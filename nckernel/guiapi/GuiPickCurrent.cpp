/*
 * Reads the pick base position under the kernel state lock; any non-zero mode counts as 1.
 */
#include "nckernel/GuiPick.h"

#include "nckernel/coords/PickServices.h"
#include "nckernel/interp/KernelStateLock.h"

qxpos guiStdPickGetCur(long mode) {
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    double p[3];
    PickBasePosition(p, mode != 0 ? 1 : 0);
    return {p[0], p[1], p[2]};
}
