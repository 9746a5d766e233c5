#include "nckernel/GuiPick.h"

#include "nckernel/coords/PickServices.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/views/Measure.h"
#include "nckernel/views/ViewDraw.h"

#include <cstdint>

namespace {

constexpr uint32_t kTargetBits = 0x3FF0000u;
constexpr uint32_t kOptionBits = 0xFFu;

void SetTargets(KernelPickState& s, int32_t kind, uint32_t targets) {
    s.kind = kind;
    FreePickList();
    s.attributes = (s.attributes & ~kTargetBits) | (targets & kTargetBits);
}

} // namespace

long guiTermPickQxView() {
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    KernelPickState& s = GetKernelPickState();
    s.kind = 0;
    FreePickList();
    s.attributes &= ~kTargetBits;
    PickAfterDrawHook() = nullptr;
    return 0;
}

long guiGetPickInfo(long* attributes, long* count) {
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    const KernelPickState& s = GetKernelPickState();
    if (attributes) *attributes = static_cast<long>(s.attributes);
    if (count) *count = s.count;
    return 0;
}

long guiSetPickAttr(long attributes) {
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    KernelPickState& s = GetKernelPickState();
    s.attributes = (s.attributes & ~kOptionBits) | (static_cast<uint32_t>(attributes) & kOptionBits);
    return 0;
}

long guiInitPickQxView(long targets) {
    const uint32_t t = static_cast<uint32_t>(targets);
    {
        CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
        KernelPickState& s = GetKernelPickState();
        // Each mode starts without the after-draw hook of the mode before.
        PickAfterDrawHook() = nullptr;
        if (t & (0xA30000u | 0x40000u)) {
            SetTargets(s, (t & 0xA30000u) ? 1 : 2, t);
            return 0;
        }
        // The hole pick keeps the records and targets of the pick it refines.
        if (t & 0x400000u) {
            s.kind = 1;
            return 0;
        }
        if (t & (0x80000u | 0x100000u | 0x1000000u)) {
            SetTargets(s, 1, t);
            if (!(t & 0x80000u) && (t & 0x100000u)) PickAfterDrawHook() = DrawMeasureMarks;
            return 0;
        }
    }
    guiTermPickQxView();
    return -1;
}
