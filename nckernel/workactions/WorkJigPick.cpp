/*
 * Finds which jig or chuck of the current channel's set-up lies nearest along a view's pick ray.
 * One pass opens the selection and a later one closes it, walks both item lists and carries a
 * single best result through the per-item ray test. The winner is written to the shared scene pick
 * record, from which a pick candidate is made and labelled with the item's name and id.
 */
#include "nckernel/workactions/WorkJigPick.h"

#include "cutsolid/slview.h"
#include "nckernel/coords/PickServices.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/PickDetail.h"
#include "nckernel/views/PickFacets.h"
#include "nckernel/views/ViewPick.h"
#include "nckernel/workactions/WorkJigItems.h"

#include <algorithm>
#include <cwchar>

namespace {
constexpr int32_t kOutline = 0x1;
constexpr int32_t kWorkHoldingPick = 1024;
} // namespace

bool IsWorkJigPickable(const QxViewCtx* view) {
    return view != nullptr && (view->displayMode & kOutline) == 0;
}

int BeginWorkJigPick(QxViewCtx* view) {
    if (!IsWorkJigPickable(view)) return 1;
    BeginViewPick(view);
    return 0;
}

WorkJigPickResult& PickWorkJigItemAtPoint(WorkJigPickResult& best, const QxViewCtx* view,
                                          const tagWrkJigItem* item, bool spindleTurns) {
    if (view == nullptr || item == nullptr) return best;
    tagfacets* facets = spindleTurns && item->shape.turnFacets ? item->shape.turnFacets : item->shape.facets;
    if (facets == nullptr) return best;
    // Hit where it is drawn: at its position on the machine.
    qxpos at = item->pos;
    // Only the local copy is converted; the item keeps its program position.
    ProgramToMachinePoint(&at);
    qxpos point{}, normal{};
    if (PickPointOnFacets(facets, at, item->rotMatrix, view->pickPoint, &point, &normal, 0) <= 0)
        return best;
    const qxpos window = slGetGLScreenPoint3f(point);
    // The first hit counts whatever its depth. After that only a strictly smaller depth wins: a
    // jig at 0.40 loses to a chuck at 0.35 but stays against one at 0.40, as jigs are tested
    // first.
    if (!best.hit || window.z < best.depth) best = {true, window.z, point, normal, item};
    return best;
}

PickRecord* CreateRayHitPickRecord(int32_t kind, const qxpos& point, const qxpos& normal, double depth) {
    PickedElementRecord& scene = GetPickedElementRecord();
    const double hit[3] = {point.x, point.y, point.z};
    const double direction[3] = {normal.x, normal.y, normal.z};
    std::copy_n(hit, 3, scene.hit);
    std::copy_n(direction, 3, scene.normal);
    scene.depth = depth;
    scene.textPosition = -1;
    return CreatePickRecord(kind, 1);
}

int PickJigsAndChucks(QxViewCtx* view) {
    if (view == nullptr) return 0;
    EndViewPick(view, nullptr); // the items are hit by the ray, not by their names
    const tagWUD* wud = CurrentChannelWorkJigList();
    WorkJigPickResult best;
    if (wud != nullptr)
        for (const tagWrkJigItem* first : {wud->jigs, wud->chucks})
            for (const tagWrkJigItem* item = first; item != nullptr; item = item->next)
                PickWorkJigItemAtPoint(best, view, item, wud->spindleState != 0);
    // Also clears the kind left by an earlier pick when the channel has no set-up.
    view->pickKind = best.hit ? 1 : 0;
    if (!best.hit) return 0;
    if (PickRecord* record = CreateRayHitPickRecord(kWorkHoldingPick, best.point, best.normal, best.depth)) {
        // wcsncpy adds no terminator when the name has 255 or more characters, so the last place
        // is set by hand.
        std::wcsncpy(record->text, best.item->name, 255);
        record->text[255] = 0;
        // The pick pane finds the item's work zero by this id.
        record->objectIndex = best.item->id;
    }
    // A hit counts even when no record could be created.
    return 1;
}
