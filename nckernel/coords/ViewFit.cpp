/*
 * Computes the midpoint of a box chosen by the view's flags: the machine model first, then the
 * items, otherwise the whole scene. The boxes come from callbacks in one shared source, so a fit
 * has an effect only after they are installed.
 */
#include "nckernel/coords/ViewFit.h"

#include "nckernel/workactions/WorkJigItems.h"

#include <algorithm>

namespace {

ViewSceneSource g_source;

// The first box is taken as it is, so the zero defaults never pull the origin in: 10..20 joined
// with 30..50 gives 10..50, centre 30.
struct Box {
    double min[3] = {};
    double max[3] = {};
    bool any = false;

    void Add(const double lo[3], const double hi[3]) {
        for (int i = 0; i < 3; ++i) {
            min[i] = any ? std::min(min[i], lo[i]) : lo[i];
            max[i] = any ? std::max(max[i], hi[i]) : hi[i];
        }
        any = true;
    }
};

bool ShowsItems(const ViewFitTarget& view) {
    if (view.stockIndex >= 0) return (view.flags & kViewShowsStockItems) != 0;
    return (view.flags & kViewHidesItems) == 0;
}

bool MachineModelBox(Box& box) {
    if (!g_source.machineModelSlot || !g_source.worldMinMax) return false;
    const int slot = g_source.machineModelSlot();
    if (slot < 0) return false;
    double lo[3], hi[3];
    if (g_source.worldMinMax(slot, lo, hi) != 0) return false;
    box.Add(lo, hi);
    return true;
}

// The works and jigs of one set-up list, or of the one item with the id; false when a box fails.
bool AddItems(const tagWUD* wud, int32_t itemId, Box& box) {
    for (const tagWrkJigItem* first : {wud->works, wud->jigs}) {
        for (const tagWrkJigItem* item = first; item != nullptr; item = item->next) {
            if (itemId >= 0 && item->id != itemId) continue;
            double lo[3], hi[3];
            if (!g_source.itemMinMax || g_source.itemMinMax(item, lo, hi) != 0) return false;
            box.Add(lo, hi);
            if (itemId >= 0) return true;
        }
    }
    return true;
}

bool ItemBox(int32_t itemId, Box& box) {
    const int setup = g_source.currentSetup ? g_source.currentSetup() : -1;
    for (int slot = 0; slot < kWudCount; ++slot) {
        // A negative set-up skips no slot, so all the lists are joined.
        if (setup >= 0 && slot != setup) continue;
        const tagWUD* wud = GetWorkJigList(slot);
        // One item without a box gives up the whole fit rather than centring on part of the items.
        if (wud && !AddItems(wud, itemId, box)) return false;
        if (itemId >= 0 && box.any) break;
    }
    return box.any;
}

} // namespace

const ViewSceneSource& GetViewSceneSource() {
    return g_source;
}

void SetViewSceneSource(const ViewSceneSource& source) {
    g_source = source;
}

void ViewFitCentre(ViewFitTarget& view) {
    Box box;
    bool found = false;
    // A model without a box ends the fit; neither items nor scene stand in for it.
    if (view.flags & kViewShowsMachineModel) {
        found = MachineModelBox(box);
    } else if (ShowsItems(view)) {
        found = ItemBox(view.itemId, box);
    } else if (g_source.sceneBox) {
        // Fills the arrays directly and leaves box.any false, so only the returned flag tells
        // success.
        found = g_source.sceneBox(box.min, box.max);
    }
    if (!found) return;
    for (int i = 0; i < 3; ++i)
        view.centre[i] = (box.min[i] + box.max[i]) / 2.0;
}
