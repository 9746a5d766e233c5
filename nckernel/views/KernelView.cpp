#include "nckernel/views/KernelView.h"

#include "cutsolid/slview.h"

#include <algorithm>
#include <new>

namespace {

KernelViewTable g_views;
PickedElementRecord g_picked;
int16_t g_replayStop = 0;
ToolPathViewList g_pathList;
double g_finestScale = 0.0;

} // namespace

KernelViewTable& GetKernelViewTable() {
    return g_views;
}

QxViewCtx* GetKernelView(int slot) {
    return slot >= 0 && slot < kKernelViewSlots ? g_views.slots[slot] : nullptr;
}

int CreateKernelView(bool preview) {
    const int first = preview ? kKernelMainViews : 0;
    const int last = preview ? kKernelViewSlots : kKernelMainViews;
    for (int slot = first; slot < last; ++slot) {
        if (g_views.slots[slot]) continue;
        QxViewCtx* view = new (std::nothrow) QxViewCtx;
        if (!view) return -1;
        if (!preview) view->previewKind = -1;
        g_views.slots[slot] = view;
        ++g_views.live;
        return slot;
    }
    return -1;
}

long DestroyKernelView(int slot) {
    QxViewCtx* view = GetKernelView(slot);
    if (!view) return -1;
    slDestroyView(view->dexelView);
    delete view;
    g_views.slots[slot] = nullptr;
    if (--g_views.live <= 0) {
        g_views.live = 0;
        g_views.active = -1;
    }
    return 0;
}

void DestroyAllKernelViews() {
    for (int slot = 0; slot < kKernelViewSlots; ++slot)
        DestroyKernelView(slot);
}

long UpdateFinestViewScale() {
    double largest = -999999.999999;
    bool any = false;
    for (int slot = 0; slot < 5; ++slot)
        if (const QxViewCtx* v = g_views.slots[slot]) {
            any = true;
            largest = std::max(largest, v->scale[0]);
        }
    if (const QxViewCtx* v5 = g_views.slots[5])
        g_finestScale = std::max(largest, v5->scale[0]);
    else if (any)
        g_finestScale = largest;
    return any ? 1 : 0;
}

double& FinestViewScale() {
    return g_finestScale;
}

PickedElementRecord& GetPickedElementRecord() {
    return g_picked;
}

int16_t& ReplayStopFlag() {
    return g_replayStop;
}

ToolPathViewList& GetToolPathViewList() {
    return g_pathList;
}

void ResetToolPathViewList() {
    g_pathList = ToolPathViewList{};
}
