/*
 * Runs a stock-editing pick from its start to the erase and draws the stock meanwhile.
 * BeginStockErasePick opens selection picking, DrawStockEditView hands the pick or frame bits to
 * the installed hook, and the two erase calls end the pick and read the hit from the extension of
 * the stock's model. The slot number and the hit flag are file-level state, shared by every view
 * that edits.
 */
#include "nckernel/workactions/StockErasePick.h"

#include "cutsolid/sloverlay.h"
#include "cutsolid/slview.h"
#include "nckernel/GuiWorkEdit.h"

#include "cutsolid/slbassanalysis.h"
#include "cutsolid/stock/bassext.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/ViewPick.h"
#include "toolform/toolstock.h"

namespace {

int32_t g_editStock = 0;
int16_t g_pickHit = 0;

constexpr long kPickBits = 0x3FF0000;
constexpr long kFrameBits = 0xF0000000L;
constexpr int32_t kSectionDisplay = 0x0E;

enum class EraseKind { Run, Piece };

int EraseAtPick(QxViewCtx* view, EraseKind kind) {
    if (!IsDexelEdition()) return 0;
    // The pick has to end before the hit fields are read below. When the stock or its model is
    // missing, the hit flag keeps its earlier value.
    EndViewPick(view, nullptr);
    const QXLstock* stock = GetStockSlot(g_editStock);
    if (stock == nullptr || stock->bass == nullptr || stock->bass->pExt == nullptr) return 1;
    const SLbassExt& picker = *stock->bass->pExt;
    if (picker.bPickHit != 1) {
        g_pickHit = 0;
        return 0;
    }
    // Set before the erase runs, so the flag stays 1 even if the stock then returns an error. A
    // result of 0 from the erase becomes 1, because 0 already means that nothing was hit.
    g_pickHit = 1;
    const long r = kind == EraseKind::Run
                       ? slEraseBassTileBoard(stock->bass, picker.nPickTileX, picker.nPickTileY, picker.nPickLevel)
                       : slEraseScrapPartBass(stock->bass, picker.nPickTileX, picker.nPickTileY);
    return r != 0 ? static_cast<int>(r) : 1;
}

} // namespace

int32_t& CurrentEditStock() {
    return g_editStock;
}

int16_t& StockErasePickHit() {
    return g_pickHit;
}

void DrawStockEditView(QxViewCtx* view, long flags) {
    if (view == nullptr) return;
    const KernelStockHooks& hooks = GetKernelStockHooks();
    // A pick draw returns from this branch, so the axis further down takes no part in it.
    if ((flags & kPickBits) != 0) {
        if (hooks.drawSlot != nullptr) hooks.drawSlot(g_editStock, view, flags & kPickBits);
        return;
    }
    const DrawStockHookFn hook =
        (view->displayMode & kSectionDisplay) != 0 && hooks.drawDragMesh != nullptr ? hooks.drawDragMesh : hooks.drawSlot;
    if (hook != nullptr) hook(g_editStock, view, flags & kFrameBits);
    // The work edit's axis over the stock, where the dialog placed it.
    qxpos at{0, 0, 0};
    if (SLglaxis* axis = WorkEditAxis(&at); axis != nullptr && view->slView != nullptr) {
        slSetPosWorldGLAxis(axis, view->slView, at);
        slInit2DGL();
        slShowGLAxis(axis, view->slView);
        slTerm2DGL();
    }
}

int BeginStockErasePick(QxViewCtx* view) {
    if (IsDexelEdition()) BeginViewPick(view);
    return 0;
}

int EraseStockTileBoardAtPick(QxViewCtx* view) {
    return EraseAtPick(view, EraseKind::Run);
}

int EraseScrapPartAtPick(QxViewCtx* view) {
    return EraseAtPick(view, EraseKind::Piece);
}
