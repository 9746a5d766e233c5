#include "nckernel/guiapi/StockSlots.h"

#include "cutsolid/slrevolved.h"
#include "cutsolid/slsolid.h"
#include "cutsolid/slview.h"
#include "machmodel/machmodel.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/ViewDraw.h"
#include "nckernel/workactions/MachineModel.h"
#include "toolform/toolstock.h"

#include <GL/gl.h>

namespace {

tagSLpolygon4* g_dragMeshes[kStockSlotCount] = {};

// The id under which the model knows a slot's stock and its drag mesh.
uint32_t StockSpecId(long slot) {
    return 0x80000000u | static_cast<uint32_t>(slot);
}

} // namespace

long BuildStockDragMeshes(const QxViewCtx* view) {
    if (view == nullptr || !IsDexelEdition() || view->rvlStockDisplay != 0) return 0;
    const int32_t model = GetKernelMachineModel().slot;
    for (long slot = 0; slot < kStockSlotCount; ++slot) {
        QXLstock* stock = GetStockSlot(slot);
        if (stock == nullptr || stock->bass == nullptr) continue;
        if (g_dragMeshes[slot] == nullptr) g_dragMeshes[slot] = slCreatePolygon4();
        if (g_dragMeshes[slot] == nullptr) continue;
        slCnvBassToPolygon4(g_dragMeshes[slot], stock->bass, 0);
        if ((view->displayMode & kViewMachineModel) != 0 && model >= 0)
            vmlSetSpecCompBassPolygon(model, StockSpecId(slot), g_dragMeshes[slot]);
    }
    return 0;
}

long DrawStockDragMesh(long slot, void* view, long flags) {
    if (view == nullptr) return -1;
    if (!IsDexelEdition() || GetStockSlot(slot) == nullptr) return 0;
    // The revolved forms' sections belong to the stock drawing of the views.
    if (static_cast<const QxViewCtx*>(view)->rvlStockDisplay != 0) return 0;
    if (g_dragMeshes[slot] == nullptr) return 0;
    // Outside a pick the mesh is drawn shaded, and the view's state is given back afterwards.
    const bool shaded = (static_cast<uint32_t>(flags) & kDrawPickBits) == 0;
    if (shaded) {
        glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_LIGHTING_BIT);
        SetSolidRenderState(static_cast<QxViewCtx*>(view));
    }
    slShowPolygon4(g_dragMeshes[slot], flags);
    if (shaded) glPopAttrib();
    return 0;
}

const tagSLpolygon4* GetStockDragMesh(long slot) {
    return slot >= 0 && slot < kStockSlotCount ? g_dragMeshes[slot] : nullptr;
}

void FreeStockDragMeshes() {
    const int32_t model = GetKernelMachineModel().slot;
    for (long slot = 0; slot < kStockSlotCount; ++slot) {
        if (g_dragMeshes[slot] == nullptr) continue;
        // The model lets go of the mesh before it goes.
        if (model >= 0) vmlSetSpecCompBassPolygon(model, StockSpecId(slot), nullptr);
        g_dragMeshes[slot] = slDestroyPolygon4(g_dragMeshes[slot]);
    }
}

long BuildStockViewBuffer(QxViewCtx* view) {
    if (view == nullptr || view->dexelView == nullptr || !IsDexelEdition()) return 0;
    long filled = 0;
    for (long slot = 0; slot < kStockSlotCount; ++slot)
        if (GetStockSlot(slot) != nullptr) ++filled;
    // The images are sized from the stock display's own size, which follows the window.
    view->dexelView->width = view->windowWidth;
    view->dexelView->height = view->windowHeight;
    slBuildBassViewBuf(view->dexelView, filled);
    return 0;
}
