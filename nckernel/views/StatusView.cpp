#include "nckernel/views/StatusView.h"

#include "nckernel/GuiStatus.h"
#include "nckernel/views/StatusItems.h"

#include <algorithm>
#include <vector>

namespace {

tagStatNCView g_view;
std::vector<tagStatNCViewEntry> g_entries;

} // namespace

long BuildStatusView(long channel) {
    if (channel > 4) return -1;
    g_entries.clear();
    g_view.count = 0;
    g_view.entries = nullptr;
    StatusRecord* r = GetStatusRecord();
    if (r == nullptr) return 0;
    std::vector<StatusItemCell*> shown;
    for (StatusItemCell& c : r->cells)
        if ((c.flags & kStatusFlagShown) && c.position >= 0) shown.push_back(&c);
    if (shown.empty()) return 0;
    // Places in order: a gap in the places (an item moved away) must neither drop an item nor leave
    // an entry without texts.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const StatusItemCell* a, const StatusItemCell* b) { return a->position < b->position; });
    g_entries.reserve(shown.size());
    for (StatusItemCell* c : shown)
        g_entries.push_back({StatusItemRowAt(c->row).labelId, c->label.c_str(), c->display, &c->flags});
    g_view.entries = g_entries.data();
    g_view.count = static_cast<int32_t>(g_entries.size());
    return 0;
}

tagStatNCView* GetStatusView() {
    return &g_view;
}

void DestroyStatusView() {
    g_entries.clear();
    g_entries.shrink_to_fit();
    g_view.count = 0;
    g_view.entries = nullptr;
}
