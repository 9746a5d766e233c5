/*
 * Finds the profile element of a turning stock under the cursor, either by a ray against the
 * shaded form or from an element id on the contour display. The ray path turns each element into
 * temporary facets, tests them and keeps the nearest hit. The id path projects the element's ends
 * to the window, fills the shared scene record and creates a pick record. Both leave their element
 * in one shared picked form: the ray path writes it after a hit, while the id path replaces it as
 * soon as the id is found, before it knows whether a candidate will result.
 */
#include "nckernel/guiapi/StockSlotRvlPick.h"

#include <algorithm>
#include <cmath>

#include "cutsolid/slfacets.h"
#include "cutsolid/slview.h"
#include "nckernel/coords/PickServices.h"
#include "nckernel/guiapi/SectionDisplay.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/PickDetail.h"
#include "nckernel/views/PickFacets.h"
#include "nckernel/views/ViewOverlay.h"
#include "toolform/toolstock.h"

namespace {

constexpr int32_t kLineDisplay = 0x1;
constexpr int32_t kRvlLineCandidate = 0x10008;
constexpr int32_t kRvlArcCandidate = 0x20008;
// Reported as the position along an element whose ends fall on one window point, where no ratio
// can be formed.
constexpr double kTinyFraction = 1e-10;

PickedRvlForm g_picked;

bool ShowsSlot(const QxViewCtx* view, long slot) {
    return view->shownWork == -1 || view->shownWork == slot;
}

// The element alone as a revolved solid of the stock's steps, turned into facets; null when it
// cannot be made.
tagfacets* ElementFacets(const tagRvls* owner, const tagRvlForms& element) {
    // The facet converter takes a whole solid, so the element is copied into a temporary solid of
    // its own and the stock's list stays untouched.
    tagRvls* single = slCreateRvl();
    if (single == nullptr) return nullptr;
    tagRvlForms* copy = slGetRvlFormHeap();
    tagfacets* facets = nullptr;
    if (copy != nullptr) {
        *copy = element;
        // With the link kept, the temporary solid would run on into the owner's following
        // elements.
        copy->next = nullptr;
        single->forms = copy;
        single->color = owner->color;
        // A form without a step count is turned in 72 steps, 5 degrees each.
        single->stepCount = owner->stepCount > 0 ? owner->stepCount : 72;
        facets = slCreateFacets(0);
        if (facets != nullptr && slCnvRvlToFacets(facets, single, 0.0) != 0) facets = slDestroyFacets(facets);
    }
    slDestroyRvl(single);
    return facets;
}

// The section that clips the views clips the pick ray too.
int32_t PickClipFlags() {
    // Returns the clip flag for PickPointOnFacets. A result of 1 also means that the shared pick
    // plane has just been written, so this has to run before the ray test.
    const SectionClipState& clip = GetSectionClipState();
    if (!clip.active || GetSectionDisplaySettings().clipSection == 0) return 0;
    const double* p = clip.plane;
    const double n2 = p[0] * p[0] + p[1] * p[1] + p[2] * p[2];
    if (n2 <= 0.0) return 0;
    PickSectionPlane& plane = GetPickSectionPlane();
    plane.normal = {p[0], p[1], p[2]};
    // The foot of the perpendicular from the origin serves as the plane's point. For the plane (0,
    // 0, 2, -10), n2 is 4 and z is 10 * 2 / 4 = 5, which satisfies 2z - 10 = 0. A zero normal was
    // turned away above, as it would divide by zero here.
    plane.point = {-p[3] * p[0] / n2, -p[3] * p[1] / n2, -p[3] * p[2] / n2};
    return 1;
}

// Mirroring changes the sign of X before the offset is added: with offset.x 10 and p.x 3, the
// element lies at 13 and its image at 7.
qxpos Moved(const qxpos& offset, const qxpos& p, bool element) {
    return {element ? offset.x + p.x : offset.x - p.x, offset.y + p.y, offset.z + p.z};
}

double WindowDistance(const ViewWindowPoint& a, double x, double y) {
    return std::hypot(a.x - x, a.y - y);
}

void Put(double* to, const qxpos& p) {
    to[0] = p.x;
    to[1] = p.y;
    to[2] = p.z;
}

} // namespace

// The reference is to the shared record, so a later pick changes what the caller sees; check
// `valid` before reading the rest.
PickedRvlForm& GetPickedRvlForm() {
    return g_picked;
}

// The search works on a local record and publishes it at the end, so a miss leaves both the
// previous picked form and `slot` as they were.
bool PickRevolvedStock(QxViewCtx* view, long* slot) {
    if (view == nullptr) return false;
    const int32_t clip = PickClipFlags();
    PickedRvlForm best;
    for (long s = 0; s < kStockSlotCount; ++s) {
        const QXLstock* stock = GetStockSlot(s);
        if (stock == nullptr || stock->rvl == nullptr || !ShowsSlot(view, s)) continue;
        for (const tagRvlForms* e = stock->rvl->forms; e != nullptr; e = e->next) {
            // Skips an element whose ends coincide exactly in X and Z before any facets are built
            // for it.
            if (std::fabs(e->end.x - e->start.x) <= 0.0 && std::fabs(e->end.z - e->start.z) <= 0.0) continue;
            tagfacets* facets = ElementFacets(stock->rvl, *e);
            if (facets == nullptr) continue;
            qxpos point{}, normal{};
            const long hits =
                PickPointOnFacets(facets, stock->settingPos, nullptr, view->pickPoint, &point, &normal, clip);
            // Freed before the hit count is looked at, so that the `continue` for a miss cannot
            // leak the facets.
            slDestroyFacets(facets);
            if (hits <= 0) continue;
            // An element of a bore seen through the stock faces the viewer too: the nearest hit wins.
            const double depth = slGetGLScreenPoint3f(point).z;
            // On equal depth the element found first stays. The test of `valid` lets a first hit
            // at depth 1.0 through, which the record's starting depth would otherwise refuse.
            if (best.valid && depth >= best.depth) continue;
            best.valid = true;
            best.slot = s;
            best.form = *e;
            best.form.next = nullptr;
            best.programPosition = e->attr > 0 ? e->attr : -1;
            best.point = point;
            best.normal = normal;
            best.depth = depth;
        }
    }
    if (!best.valid) return false;
    g_picked = best;
    if (slot != nullptr) *slot = best.slot;
    return true;
}

long AddRvlFormPickCandidate(QxViewCtx* view, tagRvls* rvl, long itemId, long formId, long side,
                             qxpos offset) {
    if (view == nullptr || (view->displayMode & kLineDisplay) == 0) return 0;
    const tagRvlForms* form = slGetRvlFormFromID(rvl, formId);
    if (form == nullptr) return 0;
    // Starting from a fresh record clears the point, normal and depth of an earlier ray pick,
    // which do not belong to this element.
    g_picked = PickedRvlForm{};
    g_picked.valid = true;
    g_picked.slot = itemId;
    g_picked.form = *form;
    g_picked.form.next = nullptr;
    g_picked.programPosition = form->attr > 0 ? form->attr : -1;

    PickedElementRecord& scene = GetPickedElementRecord();
    // Turning cuts tag each element with the text position of the cutting block's first character.
    scene.textPosition = g_picked.programPosition;
    scene.lineNumber = 0;
    const bool arc = form->kind == RVL_ARC_CW || form->kind == RVL_ARC_CCW;
    // Other kinds give no candidate, but the picked form and the text position have already been
    // replaced by then.
    if (form->kind != RVL_LINE && !arc) return 0;

    const bool element = side != 0;
    const qxpos S = Moved(offset, form->start, element), E = Moved(offset, form->end, element);
    const qxpos centre = arc ? Moved(offset, form->center, element) : qxpos{0, 0, 0};
    // Measured straight between the ends, so an arc gets its chord: a quarter arc of radius 10
    // gives 14.14.
    const double length =
        std::sqrt((E.x - S.x) * (E.x - S.x) + (E.y - S.y) * (E.y - S.y) + (E.z - S.z) * (E.z - S.z));
    Put(scene.start, S);
    Put(scene.end, E);
    Put(scene.endAgain, E);
    Put(scene.snap, {(S.x + E.x) / 2, (S.y + E.y) / 2, (S.z + E.z) / 2});
    Put(scene.centre, centre);
    scene.length = length;
    scene.radius = arc ? form->radius : 0.0;
    scene.normal[0] = scene.normal[1] = scene.normal[2] = 0.0;

    // The point of the element under the cursor, by window distances from its start.
    const ViewWindowPoint ws = ProjectToWindow2(view, S), we = ProjectToWindow2(view, E);
    // The cursor's distance from the start is divided by the element's length in the window. With
    // the start at (100, 100), the end at (300, 100) and the cursor at (150, 100), that is 50 /
    // 200 = 0.25, and the same fraction is then applied between S and E.
    const double u = WindowDistance(ws, view->pickPoint[0], view->pickPoint[1]);
    const double v = WindowDistance(ws, we.x, we.y);
    qxpos picked = S;
    double fraction = kTinyFraction;
    if (v > 0.0) {
        // Past the end of the element the cursor still picks its nearer end.
        fraction = std::min(u / v, 1.0);
        picked = {S.x + (E.x - S.x) * fraction, S.y + (E.y - S.y) * fraction, S.z + (E.z - S.z) * fraction};
    }
    Put(scene.hit, picked);
    scene.parameter = fraction;
    scene.depth = ProjectToWindow(view, picked).depth;
    scene.segmentIndex = 0;
    scene.entryPoints = 1;
    scene.filled = 1;

    PickRecord* r = CreatePickRecord(arc ? kRvlArcCandidate : kRvlLineCandidate, 1);
    if (r == nullptr) return 0;
    r->elementCode = 2;
    r->count = 2;
    try {
        r->points = {S.x, S.y, S.z, E.x, E.y, E.z};
    } catch (const std::bad_alloc&) {
        // Without its points the record must not claim two of them. The candidate still stands,
        // with its ends in segmentStart and segmentEnd.
        r->count = 0;
    }
    r->segmentStart = S;
    r->segmentEnd = E;
    r->length = length;
    r->radius = scene.radius;
    r->centre = centre;
    r->objectIndex = static_cast<int32_t>(itemId);
    return 1;
}
