#include "nckernel/GuiViews.h"

#include "cutsolid/slview.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/Postures.h"
#include "nckernel/views/ViewCamera.h"
#include "nckernel/views/ViewContext.h"
#include "nckernel/views/ViewDraw.h"

namespace {

constexpr long kViewCreationFailed = -9996;
constexpr long kNoFreeSlotOrigin = 0x1000018;
constexpr long kCreationFailedOrigin = 0x2000018;
constexpr int kLastViewRecordBase = 100;

bool IsViewIndex(long index) {
    return static_cast<unsigned long>(index) < static_cast<unsigned long>(kKernelViewSlots);
}

bool IsRunning() {
    const int32_t mode = GetNcRunState().RunMode;
    return mode == 1201 || mode == 1202;
}

long FullRedraw(QxViewCtx* view) {
    return DrawView(view, kDrawFrame);
}

} // namespace

long guiInitQxView(platform::GlSurface* window, platform::GlSurface* dc, int32_t width, int32_t height,
                   const char* pixelFormat) {
    if (window == nullptr) return -1;
    KernelViewTable& table = GetKernelViewTable();
    int slot = 0;
    while (slot < kKernelMainViews && table.slots[slot] != nullptr)
        ++slot;
    if (slot == kKernelMainViews) {
        PostNcMessage(kViewCreationFailed, 0, kNoFreeSlotOrigin, 1);
        return kViewCreationFailed;
    }
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    QxViewCtx* view = CreateViewContext(window, dc, width, height, pixelFormat);
    if (view == nullptr) {
        PostNcMessage(kViewCreationFailed, 0, kCreationFailedOrigin, 1);
        return kViewCreationFailed;
    }
    table.slots[slot] = view;
    return slot;
}

long guiTermQxView(long index, int16_t forget) {
    if (!IsViewIndex(index)) return -1;
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    KernelViewTable& table = GetKernelViewTable();
    if (table.slots[index] != nullptr) table.slots[index] = DestroyViewContext(table.slots[index]);
    if (forget == 1 && index < kKernelMainViews) DeletePostureRecord(kLastViewRecordBase + static_cast<int>(index));
    return 0;
}

long guiSetActiveQxView(long index) {
    if (!IsViewIndex(index)) return -1;
    KernelViewTable& table = GetKernelViewTable();
    const int before = IsRunning() && GetKernelView(table.active) != nullptr ? table.active : -1;
    QxViewCtx* view = GetKernelView(static_cast<int>(index));
    if (view == nullptr) return -1;
    table.active = static_cast<int32_t>(index);
    if (before < 0 || before == index || view->windowHeight == 0) return 0;
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    return FullRedraw(view);
}

long guiDrawQxView(long index) {
    if (!IsViewIndex(index)) return -1;
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    QxViewCtx* view = GetKernelView(static_cast<int>(index));
    if (view == nullptr || view->windowHeight == 0) return 0;
    return FullRedraw(view);
}

long guiSetSizeQxView(long index, int32_t width, int32_t height) {
    if (!IsViewIndex(index)) return -1;
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    QxViewCtx* view = GetKernelView(static_cast<int>(index));
    if (view == nullptr) return 0;
    SetViewSize(view, width, height);
    FullRedraw(view);
    return 0;
}

long guiSetShadeQxView(long index, long mode) {
    if (index != -1 && !IsViewIndex(index)) return 0;
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    const int first = index == -1 ? 0 : static_cast<int>(index);
    const int last = index == -1 ? kKernelMainViews - 1 : first;
    long result = 0;
    for (int slot = first; slot <= last; ++slot) {
        QxViewCtx* view = GetKernelView(slot);
        if (view == nullptr) continue;
        SetViewShadeMode(view, mode);
        result = FullRedraw(view);
    }
    return result;
}

void guiOpenGraphicDump(long index, const wchar_t* folder) {
    QxViewCtx* view = IsViewIndex(index) ? GetKernelView(static_cast<int>(index)) : nullptr;
    if (view == nullptr || view->slView == nullptr || folder == nullptr) return;
    slSetViewDump(view->slView, const_cast<wchar_t*>(folder));
}

void guiCloseGraphicDump(long index) {
    QxViewCtx* view = IsViewIndex(index) ? GetKernelView(static_cast<int>(index)) : nullptr;
    if (view == nullptr || view->slView == nullptr) return;
    view->slView->dumpFolder[0] = L'\0';
}
