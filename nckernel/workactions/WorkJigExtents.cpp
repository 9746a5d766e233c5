/*
 * Measures set-up items as axis-parallel boxes in machine coordinates and merges them into a box
 * per set-up and one scene box kept here. GetWorkJigListMinMax walks the three chains of a slot
 * and folds each measurable item in through Widen; WidenSceneExtent does the same for the scene
 * box, which only grows until ClearSceneExtent. A box is turned first and moved afterwards, the
 * order in which the items are drawn.
 */
#include "nckernel/workactions/WorkJigExtents.h"

#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/workactions/WorkJigItems.h"

#include <algorithm>

namespace {

struct SceneBox {
    // Tells an empty scene from a box at the origin; the corners mean nothing while it is false.
    bool set = false;
    double min[3] = {};
    double max[3] = {};
};

SceneBox g_scene;

// The first box replaces the corners and later ones extend them. On one axis 10..20 and then
// 15..40 give 10..40; merging into zeroed corners would give 0..40.
void Widen(bool& first, double min[3], double max[3], const double lo[3], const double hi[3]) {
    for (int i = 0; i < 3; ++i) {
        min[i] = first ? lo[i] : std::min(min[i], lo[i]);
        max[i] = first ? hi[i] : std::max(max[i], hi[i]);
    }
    first = false;
}

void MoveBox(double min[3], double max[3], const qxpos& by) {
    const double d[3] = {by.x, by.y, by.z};
    for (int i = 0; i < 3; ++i) {
        min[i] += d[i];
        max[i] += d[i];
    }
}

// The facets' box, turned by the item's rotation when it has one.
long FacetBox(const tagfacets* facets, const tagSLm4x4s* rotation, double min[3], double max[3]) {
    qxpos lo{0, 0, 0}, hi{0, 0, 0};
    const long error = slGetMinMaxFacets(&lo, &hi, facets);
    if (error != 0) return error;
    tagMinMax3 box{lo.x, lo.y, lo.z, hi.x, hi.y, hi.z};
    // Only the box is turned, not the facets, so at an oblique angle the result can be larger than
    // the shape needs.
    if (rotation != nullptr) slRotate3DMinMaxD(&box, rotation);
    min[0] = box.xmin, min[1] = box.ymin, min[2] = box.zmin;
    max[0] = box.xmax, max[1] = box.ymax, max[2] = box.zmax;
    return 0;
}

qxpos MachinePosition(const qxpos& program) {
    qxpos p = program;
    ProgramToMachinePoint(&p);
    return p;
}

} // namespace

// The position must already be in machine coordinates, as it is added without conversion. The
// answer is 0 even when nothing was measured.
long GetWorkJigItemMinMax(int32_t id, double min[3], double max[3], const qxpos& position) {
    const tagWrkJigItem* work = FindWorkJigItem(kKindWork, id);
    if (work == nullptr || min == nullptr || max == nullptr) return 0;
    if (GetKernelStockHooks().buildFromWork != nullptr) {
        const double offset[3] = {position.x, position.y, position.z};
        GetStockSlotMinMax(id, min, max, offset);
        return 0;
    }
    std::fill_n(min, 3, 0.0);
    std::fill_n(max, 3, 0.0);
    if (work->shape.facets != nullptr) FacetBox(work->shape.facets, work->rotMatrix, min, max);
    MoveBox(min, max, position);
    return 0;
}

long GetWorkJigItemBox(int slot, const tagWrkJigItem* item, double min[3], double max[3]) {
    const tagWUD* wud = GetWorkJigList(slot);
    if (item == nullptr || min == nullptr || max == nullptr || wud == nullptr) return -1;
    const bool turnedView = wud->spindleState != 0 && item->shape.turnFacets != nullptr;
    if (item->shape.facets == nullptr && !turnedView) return -1;
    const long error = FacetBox(item->shape.facets, item->rotMatrix, min, max);
    if (error != 0) return error;
    MoveBox(min, max, MachinePosition(item->pos));
    return 0;
}

long GetWorkJigListMinMax(int slot, double min[3], double max[3]) {
    const tagWUD* wud = GetWorkJigList(slot);
    if (wud == nullptr || min == nullptr || max == nullptr) return -1;
    bool first = true;
    double lo[3], hi[3];
    for (const tagWrkJigItem* work = wud->works; work != nullptr; work = work->next) {
        // A work's box starts from its current corners: a work without stock or facets keeps them.
        std::copy_n(min, 3, lo);
        std::copy_n(max, 3, hi);
        GetWorkJigItemMinMax(work->id, lo, hi, MachinePosition(work->pos));
        Widen(first, min, max, lo, hi);
    }
    // After a failed measurement lo and hi may still hold an earlier item's box, so only a 0
    // answer may widen.
    for (const tagWrkJigItem* chain : {wud->jigs, wud->chucks})
        for (const tagWrkJigItem* item = chain; item != nullptr; item = item->next)
            if (GetWorkJigItemBox(slot, item, lo, hi) == 0) Widen(first, min, max, lo, hi);
    return 0;
}

bool GetSceneExtent(double min[3], double max[3]) {
    if (!g_scene.set) return false;
    std::copy_n(g_scene.min, 3, min);
    std::copy_n(g_scene.max, 3, max);
    return true;
}

void WidenSceneExtent(const double min[3], const double max[3]) {
    bool first = !g_scene.set;
    Widen(first, g_scene.min, g_scene.max, min, max);
    g_scene.set = true;
}

void ClearSceneExtent() {
    g_scene = SceneBox{};
}

void WidenSceneExtentBySetups() {
    for (int slot = 0; slot < kWudCount; ++slot) {
        // The inverted corners mark a slot without items, whose list also answers 0: min 1e300
        // stays above max -1e300 and the slot is skipped. Zeroed corners would pull the origin
        // into the scene.
        double min[3] = {1e300, 1e300, 1e300}, max[3] = {-1e300, -1e300, -1e300};
        if (GetWorkJigListMinMax(slot, min, max) != 0 || min[0] > max[0]) continue;
        WidenSceneExtent(min, max);
    }
}
