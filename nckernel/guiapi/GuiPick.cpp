/*
 * Runs the picking in the kernel views. guiInitPickQxView chooses a mode by setting the pick kind,
 * the target bits and the two draw hooks in shared state; guiPickQxView then stores the window
 * point in a view and lets DrawView make the pass with those settings. guiTermPickQxView ends the
 * mode and frees the records. The shared pick state is touched under the kernel state lock, and a
 * pass that is refused or fails is posted as a message.
 */
#include "nckernel/GuiPick.h"

#include "nckernel/coords/PickServices.h"
#include "nckernel/dxf/DxfAdjust.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/DxfViewDraw.h"
#include "nckernel/views/Measure.h"
#include "nckernel/views/HoleViews.h"
#include "nckernel/views/PickDetail.h"
#include "nckernel/views/PickedElements.h"
#include "nckernel/views/ViewDraw.h"

#include <cstdint>

namespace {

// Targets take bits 16-25 and options bits 0-7. The masks do not overlap, so SetTargets and
// guiSetPickAttr each replace their own part of the attributes and keep the other's.
constexpr uint32_t kTargetBits = 0x3FF0000u;
constexpr uint32_t kOptionBits = 0xFFu;
constexpr uint32_t kRecentreTarget = 0x80000u;
constexpr int32_t kShadedStockLayers = 256;

constexpr long kPickFailed = -3906;
constexpr long kBadCallValue = -9999;
// The site values tell in the message which check of guiPickQxView stopped the call.
constexpr long kSiteBadIndex = 0x1000168;
constexpr long kSiteEmptySlot = 0x2000168;
constexpr long kSiteNoTarget = 0x3000168;
constexpr long kSitePassFailed = 0x5000168;

long RefusePick(long site) {
    PostNcMessage(kPickFailed, kBadCallValue, site, 1);
    return -1;
}

// The picked point becomes the rotation centre; the camera box moves with it so that the point
// keeps its place in the window.
void RecentreOnPick(QxViewCtx* view) {
    const PickRecord* hit = GetKernelPickState().records;
    // Records of kind 0 are passed over; if no others exist, the view stays as it is.
    while (hit != nullptr && hit->kind == 0)
        hit = hit->next;
    if (hit == nullptr) return;
    const double p[3] = {hit->point.x, hit->point.y, hit->point.z};
    double d[3];
    for (int i = 0; i < 3; ++i)
        d[i] = p[i] - view->rotateCentre[i];
    const double* m = view->rotView;
    // The offset from the old centre is turned into view x and y, so this must come before
    // rotateCentre changes. With an unturned view, centre 0 and a point at x = 10, a box from -50
    // to 50 becomes -60 to 40: the point was at 60% of the width and, now at view x = 0, still is.
    const double dx = d[0] * m[0] + d[1] * m[1] + d[2] * m[2] + m[3];
    const double dy = d[0] * m[4] + d[1] * m[5] + d[2] * m[6] + m[7];
    view->currentBox[0] -= dx;
    view->currentBox[3] -= dx;
    view->currentBox[1] -= dy;
    view->currentBox[4] -= dy;
    for (int i = 0; i < 3; ++i)
        view->rotateCentre[i] = p[i];
    ZoomView(view, 1.0);
}

// Whether the pick pass may run in a main view: the measurement picks the shaded dexel stock only;
// nothing is picked while the motion file is read back.
bool MainViewMayPick(const QxViewCtx* view, uint32_t flags) {
    if (MotionFileBackFlag() != 0) return false;
    if (flags & kPickModeMeasure) return view->displayMode == kShadedStockLayers && view->rvlStockDisplay == 0;
    // Kind 0 is what guiTermPickQxView leaves, so main views make no ordinary pick until a mode is
    // set.
    return GetKernelPickState().kind != 0;
}

void SetTargets(KernelPickState& s, int32_t kind, uint32_t targets) {
    s.kind = kind;
    // Records found for the previous targets are dropped before the new target bits are stored.
    FreePickList();
    s.attributes = (s.attributes & ~kTargetBits) | (targets & kTargetBits);
}

} // namespace

long guiTermPickQxView() {
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    KernelPickState& s = GetKernelPickState();
    s.kind = 0;
    FreePickList();
    // Only the targets are cleared; the options from guiSetPickAttr outlive the mode.
    s.attributes &= ~kTargetBits;
    PickAfterDrawHook() = nullptr;
    PickBeforeDrawHook() = nullptr;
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
        // Each mode starts without the routines of the mode before.
        PickAfterDrawHook() = nullptr;
        PickBeforeDrawHook() = nullptr;
        // The groups are tested in order and the first match wins, so 0x40000 gives kind 2 only
        // when no bit of 0xA30000 is set with it.
        if (t & (0xA30000u | 0x40000u)) {
            SetTargets(s, (t & 0xA30000u) ? 1 : 2, t);
            PickBeforeDrawHook() = PrePickReset;
            PickAfterDrawHook() = DrawPickedElements;
            return 0;
        }
        // The hole pick keeps the records and targets of the pick it refines.
        if (t & 0x400000u) {
            s.kind = 1;
            PickBeforeDrawHook() = PrePickReset;
            PickAfterDrawHook() = DrawPickedHoleLine;
            return 0;
        }
        if (t & (0x80000u | 0x100000u | 0x1000000u)) {
            SetTargets(s, 1, t);
            // Re-centring installs nothing, the measurement its marks; the DXF adjust starts without
            // points and previews the move.
            if (t & 0x80000u) return 0;
            if (t & 0x100000u) {
                PickAfterDrawHook() = DrawMeasureMarks;
                return 0;
            }
            GetDxfAdjustInfo() = DxfAdjustInfo{};
            PickAfterDrawHook() = DrawDxfAdjustPreview;
            return 0;
        }
    }
    // No known target: the running mode is ended as well. The guard's block has closed by now, and
    // guiTermPickQxView takes its own.
    guiTermPickQxView();
    return -1;
}

long guiPickQxView(long index, long flags, long x, long y) {
    if (index < 0 || index >= kKernelViewSlots) return RefusePick(kSiteBadIndex);
    QxViewCtx* view = GetKernelView(static_cast<int>(index));
    if (view == nullptr) return RefusePick(kSiteEmptySlot);
    const uint32_t f = static_cast<uint32_t>(flags);
    if ((f & kTargetBits) == 0) return RefusePick(kSiteNoTarget);
    view->pickPoint[0] = static_cast<int32_t>(x);
    view->pickPoint[1] = static_cast<int32_t>(y);
    const uint32_t pickFlags = f & (kTargetBits | kDrawPickHover);
    view->pickFlags = static_cast<int32_t>(pickFlags);
    long result = 0;
    {
        CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
        // A hover pass skips this hook, so moving the mouse does not run the reset that belongs to
        // a real pick.
        if (!(f & kDrawPickHover) && PickBeforeDrawHook() != nullptr) PickBeforeDrawHook()();
        const bool preview = index >= kKernelMainViews;
        // Views from kKernelMainViews on are not asked for permission. A main view that may not
        // pick leaves result at 0, which is no failure and posts nothing.
        if (preview || MainViewMayPick(view, f)) result = DrawView(view, pickFlags);
        if (f & kDrawPickHover) GetKernelPickState().hoverView = static_cast<int32_t>(index);
        if (result == 1 && (f & kRecentreTarget) && GetKernelPickState().count > 0) RecentreOnPick(view);
    }
    if (result < 0) PostNcMessage(kPickFailed, result, kSitePassFailed, 1);
    return result;
}
