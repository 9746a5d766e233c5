/*
 * Draws the works, jigs and chucks of the current channel's set-up with OpenGL.
 * DrawWorkAndJigLayer sends the works through one stock hook chosen per call, falls back to their
 * facets, then blends jigs and chucks over them. Facet drawing ends in DrawFacets, which saves and
 * restores the GL state it changes so that one item's colour or placement does not reach the next.
 * A GL context must be current. The only state kept here is the switch that hides works; jigs and
 * chucks ignore it.
 */
#include "nckernel/workactions/WorkJigDraw.h"

#include "cutsolid/slfacetdisplay.h"
#include "cutsolid/slview.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/workactions/JigInterference.h"
#include "nckernel/workactions/WorkJigItems.h"

#include <GL/gl.h>

namespace {

// Two different words are tested with these masks: kOutline and kSectionDisplay against the view's
// displayMode, kPickBits and kRunRedraw against the flags handed in by the caller.
constexpr int32_t kOutline = 0x1;
constexpr long kPickBits = 0x3FF0000;
constexpr long kRunRedraw = 0x40000000;
constexpr int32_t kSectionDisplay = 0x0E;

int16_t g_worksHidden = 0;

bool Outline(const QxViewCtx* view) {
    return (view->displayMode & kOutline) != 0;
}

const tagfacets* FacetsOf(const tagWrkJigItem* item, bool spindleTurns) {
    return spindleTurns && item->shape.turnFacets != nullptr ? item->shape.turnFacets : item->shape.facets;
}

// The item's placement: the translation to its position on the machine, then its rotation (row
// vectors with the translation in row 4, which is GL's column order).
void PlaceItem(const tagWrkJigItem* item) {
    // Works on a copy because the conversion changes the point in place. GL applies the last
    // matrix first, so the item turns about its own origin and then moves: with a quarter turn
    // about Z and machine position (100, 0, 0), the vertex (10, 0, 0) lands at (100, 10, 0).
    qxpos at = item->pos;
    ProgramToMachinePoint(&at);
    glTranslated(at.x, at.y, at.z);
    if (item->rotMatrix != nullptr) glMultMatrixd(&item->rotMatrix->m[0][0]);
}

long DrawFacets(const QxViewCtx* view, const tagfacets* facets, const tagWrkJigItem* item, bool red) {
    // The matrix mode is not in the saved groups, so GL_MODELVIEW stays current after the return.
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_POLYGON_BIT | GL_LIGHTING_BIT | GL_CURRENT_BIT);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    long mode = kSLshowWire;
    if (!Outline(view)) {
        // Both sides of an open or inward-facing model are seen.
        glDisable(GL_CULL_FACE);
        mode = kSLshowShaded;
    }
    slRender(mode);
    // The colour shows under the lights, half transparent over what lies behind.
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    if (red)
        glColor4d(1, 0, 0, 0.5);
    else
        glColor4d(item->red / 255.0, item->green / 255.0, item->blue / 255.0, 0.5);
    PlaceItem(item);
    slShowFacets(facets, mode | kSLshowKeepColour);
    glPopMatrix();
    glPopAttrib();
    return 0;
}

bool SpindleTurns(int slot) {
    const tagWUD* wud = GetWorkJigList(slot);
    return wud != nullptr && wud->spindleState != 0;
}

// The hook that draws a work in this view, null when none applies.
DrawStockHookFn WorkHookFor(const QxViewCtx* view, long flags) {
    // The order of the tests is the priority: an outline view wins even while picking. A missing
    // outline or slot hook comes back as null, which sends the caller to the facets, while a
    // missing run-frame or section hook falls through to the next test.
    const KernelStockHooks& hooks = GetKernelStockHooks();
    if (Outline(view)) return hooks.drawContour;
    if ((flags & kPickBits) != 0) return hooks.drawSlot;
    if ((flags & kRunRedraw) != 0 && hooks.drawRunFrame != nullptr) return hooks.drawRunFrame;
    if ((view->displayMode & kSectionDisplay) != 0 && hooks.drawDragMesh != nullptr) return hooks.drawDragMesh;
    return hooks.drawSlot;
}

int CurrentSlot() {
    // Slots without a list hold null too, so a null current list must not be compared. The -1 is
    // harmless to the callers, as GetWorkJigList answers null for it.
    const tagWUD* current = CurrentChannelWorkJigList();
    for (int slot = 0; slot < kWudCount; ++slot)
        if (current != nullptr && GetWorkJigList(slot) == current) return slot;
    return -1;
}

} // namespace

int16_t& WorkDrawingHidden() {
    return g_worksHidden;
}

bool IsWorkDrawEnabled() {
    return g_worksHidden == 0;
}

long DrawWorkJigItemFacets(int slot, const QxViewCtx* view, int kind, const tagWrkJigItem* item) {
    if (view == nullptr || item == nullptr) return -1;
    const tagfacets* facets = FacetsOf(item, SpindleTurns(slot));
    if (facets == nullptr) return -1;
    // Jig and chuck ids both start at 0, so the id needs its kind to name one item.
    const bool red = (kind == kKindJig || kind == kKindChuck) && JigItemTouched(kind, item->id);
    return DrawFacets(view, facets, item, red);
}

void DrawJigsAndChucks(const QxViewCtx* view) {
    const int slot = CurrentSlot();
    const tagWUD* wud = GetWorkJigList(slot);
    if (view == nullptr || wud == nullptr) return;
    for (const tagWrkJigItem* jig = wud->jigs; jig != nullptr; jig = jig->next)
        DrawWorkJigItemFacets(slot, view, kKindJig, jig);
    for (const tagWrkJigItem* chuck = wud->chucks; chuck != nullptr; chuck = chuck->next)
        DrawWorkJigItemFacets(slot, view, kKindChuck, chuck);
}

long DrawWorkItemWithName(int slot, const tagWrkJigItem* work, const QxViewCtx* view, long pickBits) {
    if (view == nullptr || work == nullptr || FacetsOf(work, SpindleTurns(slot)) == nullptr) return -1;
    const bool picking = (pickBits & kPickBits) != 0;
    if (picking) {
        // glLoadName replaces the top name, so the caller must have pushed one before. Work 2 of
        // slot 0 is hit under the names 1, 2. The missing-facets test above comes first so that
        // pushes and pops stay paired.
        glLoadName(static_cast<GLuint>(slot + 1));
        glPushName(static_cast<GLuint>(work->id));
    }
    const long result = DrawWorkJigItemFacets(slot, view, kKindWork, work);
    if (picking) glPopName();
    return result;
}

void DrawWorkItems(QxViewCtx* view, long flags) {
    const int slot = CurrentSlot();
    const tagWUD* wud = GetWorkJigList(slot);
    if (view == nullptr || wud == nullptr) return;
    const DrawStockHookFn hook = view->stockShown != 0 ? WorkHookFor(view, flags) : nullptr;
    for (const tagWrkJigItem* work = wud->works; work != nullptr; work = work->next) {
        if (view->shownWork >= 0 && work->id != view->shownWork) continue;
        // A hook answering above 0 drew nothing for the work: its own model stands in.
        if (hook == nullptr || hook(work->id, view, flags) > 0) DrawWorkItemWithName(slot, work, view, flags);
    }
}

void DrawWorkAndJigLayer(QxViewCtx* view, long flags) {
    if (IsWorkDrawEnabled()) DrawWorkItems(view, flags);
    DrawJigsAndChucks(view);
}
