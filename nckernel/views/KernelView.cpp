/*
 * Keeps the kernel's table of views and the small records shared by drawing and picking, as
 * file-wide state handed out by reference. CreateKernelView fills a free slot and
 * DestroyKernelView gives it up; GetKernelView answers null for a bad index, so callers can loop
 * over slots and just test the pointer. ZoomView reshapes one view's boxes and derives its scales
 * from them. UpdateFinestViewScale gathers those scales into one shared value, so it has to run
 * after a zoom for that value to be current.
 */
#include "nckernel/views/KernelView.h"

#include "nckernel/views/ViewContext.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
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

int FindFreeKernelViewSlot(bool preview) {
    const int first = preview ? kKernelMainViews : 0;
    const int last = preview ? kKernelViewSlots : kKernelMainViews;
    for (int slot = first; slot < last; ++slot)
        if (!g_views.slots[slot]) return slot;
    return -1;
}

int CreateKernelView(bool preview) {
    const int slot = FindFreeKernelViewSlot(preview);
    if (slot < 0) return -1;
    // A failed allocation gives null instead of throwing, and the slot and live count change only
    // after success, so a failure leaves the table as it was.
    QxViewCtx* view = new (std::nothrow) QxViewCtx;
    if (!view) return -1;
    if (!preview) view->previewKind = -1;
    g_views.slots[slot] = view;
    ++g_views.live;
    return slot;
}

long DestroyKernelView(int slot) {
    QxViewCtx* view = GetKernelView(slot);
    if (!view) return -1;
    g_views.slots[slot] = DestroyViewContext(view);
    return 0;
}

bool IsToolPathSegmentHidden(const QxViewCtx* view, const tagSegmentAttr& attr) {
    if (view == nullptr || !view->filterOn) return false;
    const auto holds = [](const std::vector<int32_t>& list, int32_t v) {
        return std::find(list.begin(), list.end(), v) != list.end();
    };
    // Single bits are compared, not whole words: a word of 5 (1 + 4) is hidden when list 3 holds 1
    // or 4, but a list entry of 5 matches nothing.
    const auto holdsSetBit = [&](const std::vector<int32_t>& list, std::initializer_list<int32_t> bits, int32_t word) {
        for (int32_t bit : bits)
            if ((word & bit) && holds(list, bit)) return true;
        return false;
    };
    const auto& lists = view->hideLists;
    const int32_t* a = attr.value;
    return holds(lists[0], a[0]) || holds(lists[1], a[1]) || holds(lists[2], a[2]) ||
           holdsSetBit(lists[3], {1, 2, 4, 8}, a[3]) || holdsSetBit(lists[4], {16, 32}, a[4]) ||
           holdsSetBit(lists[5], {64, 128}, a[5] & 0xff) || holdsSetBit(lists[5], {256, 512}, a[5]);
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
    // With views 0-4 empty, the very low start value loses to view 5's scale, which is stored
    // although the result is 0. With scales 12 and 40 among views 0-4 and 25 in view 5, 40 is
    // stored.
    if (const QxViewCtx* v5 = g_views.slots[5])
        g_finestScale = std::max(largest, v5->scale[0]);
    else if (any)
        g_finestScale = largest;
    return any ? 1 : 0;
}

void ZoomView(QxViewCtx* view, double factor) {
    if (view == nullptr || view->windowHeight <= 0 || view->windowWidth <= 0) return;
    // The negated test also catches NaN, which a plain "factor < 1e-7" would let through.
    if (!(factor >= 1e-7)) factor = 1.0;
    if (factor != 1.0)
        for (int axis = 0; axis < 2; ++axis) {
            const double middle = (view->homeBox[axis] + view->homeBox[3 + axis]) / 2;
            const double half = (view->homeBox[3 + axis] - view->homeBox[axis]) / (2 * factor);
            view->homeBox[axis] = middle - half;
            view->homeBox[3 + axis] = middle + half;
        }
    double* box = view->currentBox;
    const double w = (box[3] - box[0]) / factor;
    const double h = (box[4] - box[1]) / factor;
    const double aspect = static_cast<double>(view->windowWidth) / view->windowHeight;
    // In a 200 by 100 window, a 10 by 10 box with factor 2 asks for 5 by 5; the aspect of 2 widens
    // it to 10 by 5, which gives 20 pixels per unit on both axes.
    const double width = std::max(w, aspect * h);
    const double height = width / aspect;
    const double middle[2] = {(box[0] + box[3]) / 2, (box[1] + box[4]) / 2};
    box[0] = middle[0] - width / 2;
    box[3] = middle[0] + width / 2;
    box[1] = middle[1] - height / 2;
    box[4] = middle[1] + height / 2;
    view->boxSize[0] = width;
    view->boxSize[1] = height;
    // Scales are never taken from an extent that is no extent.
    view->scale[0] = std::fabs(width) < 1e-10 ? 1.0 : view->windowWidth / width;
    view->scale[1] = std::fabs(height) < 1e-10 ? 1.0 : view->windowHeight / height;
    view->viewport[0] = 0;
    view->viewport[1] = view->windowWidth;
    view->viewport[2] = 0;
    view->viewport[3] = view->windowHeight;
}

double& FinestViewScale() {
    return g_finestScale;
}

void InvalidateDxfDisplayLists() {
    for (int slot = 0; slot < kKernelMainViews; ++slot)
        if (QxViewCtx* view = GetKernelView(slot)) view->dxfLists.rebuild = 1;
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
    // Assigned in place, so references from GetToolPathViewList stay valid and see the start
    // values.
    g_pathList = ToolPathViewList{};
}
