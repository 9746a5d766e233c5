#include "nckernel/views/ViewDraw.h"

#include "cutsolid/slview.h"
#include "nckernel/GuiHoles.h"
#include "nckernel/HoleCompare.h"
#include "nckernel/guiapi/GuiViewLayers.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/PickDetail.h"
#include "nckernel/views/PreviewScene.h"
#include "nckernel/views/ViewPick.h"
#include "nckernel/workactions/MachineModelMotion.h"

#include <GL/gl.h>

namespace {

constexpr long kNoContext = -9997;

bool TakesPart(const ViewLayerEntry& layer, const QxViewCtx* view) {
    return layer.enabled != nullptr && *layer.enabled != 0 &&
           (layer.viewKinds & static_cast<uint32_t>(view->displayMode)) != 0 && layer.draw != nullptr;
}

void DrawSweep(QxViewCtx* view, const ViewLayerTable& table, uint32_t frameBits, bool first) {
    for (int i = 0; i < table.count; ++i) {
        const ViewLayerEntry& layer = table.entries[i];
        if (!TakesPart(layer, view)) continue;
        if (layer.visibleTest != nullptr && layer.visibleTest(view) == 0) continue;
        const int order = layer.passTest != nullptr ? layer.passTest(view) : 0;
        if (order != (first ? 1 : 0)) continue;
        layer.draw(view, static_cast<long>(frameBits));
    }
}

PickAfterDrawFn g_afterDraw = nullptr;
PickBeforeDrawFn g_beforeDraw = nullptr;

} // namespace

PickAfterDrawFn& PickAfterDrawHook() {
    return g_afterDraw;
}

PickBeforeDrawFn& PickBeforeDrawHook() {
    return g_beforeDraw;
}

long DrawViewScene(QxViewCtx* view, uint32_t flags) {
    if (view == nullptr) return -1;
    const ViewLayerTable table = GetMainViewLayers();
    if (flags & kDrawFrameBits) {
        const uint32_t frame = flags & kDrawFrameBits;
        DrawSweep(view, table, frame, true);
        DrawSweep(view, table, frame, false);
        // The hole check's selected row stays marked over the scene.
        guiGetHoleCompareInstance()->DrawComparePos(view);
        if (g_afterDraw != nullptr) g_afterDraw(view);
        return 0;
    }
    if ((flags & kDrawPickBits) == 0) return -1;
    for (int i = 0; i < table.count; ++i) {
        const ViewLayerEntry& layer = table.entries[i];
        if (!TakesPart(layer, view)) continue;
        if ((flags & kDrawPickHover) && !(layer.pickModes & kDrawPickHover)) continue;
        const uint32_t bits = flags & layer.pickModes & kDrawPickBits;
        if (bits == 0) continue;
        if (layer.pickBegin != nullptr) {
            const int begin = layer.pickBegin(view);
            if (begin > 0) continue;
            if (begin < 0) break;
        }
        layer.draw(view, static_cast<long>(bits));
        if (layer.pickEnd != nullptr) layer.pickEnd(view);
    }
    return AcceptPickCandidate((flags & kDrawPickHover) != 0);
}

long DrawPreviewLayers(QxViewCtx* view, uint32_t flags) {
    if (view == nullptr) return -1;
    const bool pick = (flags & kDrawPickBits) != 0;
    // The count is read again after every row: a row's hooks may rebuild the table.
    for (int i = 0; i < GetSpecialViewLayers().count; ++i) {
        const ViewLayerEntry& layer = GetSpecialViewLayers().entries[i];
        if (!TakesPart(layer, view)) continue;
        const bool picking = pick && layer.pickBegin != nullptr;
        if (picking) {
            if ((flags & kDrawPickHover) && !(layer.pickModes & kDrawPickHover)) continue;
            if ((flags & layer.pickModes & kDrawPickBits) == 0) continue;
            if (layer.pickBegin(view) > 0) return 0;
        }
        layer.draw(view, static_cast<long>(flags));
        if (picking && layer.pickEnd != nullptr) {
            const int result = layer.pickEnd(view);
            if (result != 0) return result;
        }
    }
    return 0;
}

long DrawView(QxViewCtx* view, uint32_t flags) {
    if (view == nullptr) return -1;
    if (GetMachineAnimationState().redrawCounter <= 0 || view->windowHeight == 0) return 0;
    if ((flags & kDrawMachineModelOnly) && !(view->displayMode & kViewMachineModel)) return 0;
    if (view->slView == nullptr || !slMakeCurrentView(view->slView)) return kNoContext;
    if (SetViewProjection(view, 0x111) != 0) {
        slEndDraw(view->slView, 0);
        return -1;
    }
    // A frame and a print pass start from a cleared buffer.
    if (flags & (kDrawFrame | kDrawDuringRun | kDrawPrint)) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const long result = view->previewKind >= 0 ? DrawPreviewLayers(view, flags) : DrawViewScene(view, flags);
    // A frame is shown; a pick or a print is not.
    const bool show = !(flags & kDrawPickBits) && !(flags & kDrawPrint) && result >= 0;
    slEndDraw(view->slView, show ? 1 : 0);
    return result;
}

void SetSolidRenderState(QxViewCtx*) {
    slRender(1);
}

void SetLineRenderState() {
    glShadeModel(GL_FLAT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHT1);
}
