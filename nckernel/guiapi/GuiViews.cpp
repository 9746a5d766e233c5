/*
 * Keeps the kernel views in a fixed table of slots and lets the host create, size, switch, draw,
 * configure, print and destroy them by slot index. A call first checks the index and then looks up
 * the context, which is null for an empty slot. Calls that redraw go through DrawView with a full
 * frame, and most of the plain setters only store a value for a later draw. Printing borrows the
 * same context: it swaps in a temporary GL view, changes shared display settings for one pass and
 * puts them back.
 */
#include "nckernel/GuiViews.h"
#include "nckernel/GuiPackParams.h"

#include "cutsolid/slview.h"
#include "nckernel/guiapi/GuiFilesInternal.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/GuiViewLayers.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/Postures.h"
#include "nckernel/views/ViewCamera.h"
#include "nckernel/views/ViewContext.h"
#include "nckernel/views/ViewDraw.h"

namespace {

constexpr long kViewCreationFailed = -9996;
// The two creation origins tell a full table from a failed context, since guiInitQxView returns
// the same code for both.
constexpr long kNoFreeSlotOrigin = 0x1000018;
constexpr long kCreationFailedOrigin = 0x2000018;
// Posture record number of main view 0; view 2 has record 102.
constexpr int kLastViewRecordBase = 100;
constexpr long kPrintFailed = -3905;
constexpr long kPrintBadCallOrigin = 0x1000149;
constexpr long kPrintPassOrigin = 0x3000149;

// The cast to unsigned turns a negative index into a huge value, so one comparison rejects both
// ends: -1 fails just as kKernelViewSlots does.
bool IsViewIndex(long index) {
    return static_cast<unsigned long>(index) < static_cast<unsigned long>(kKernelViewSlots);
}

bool IsRunning() {
    const int32_t mode = GetNcRunState().RunMode;
    return mode == 1201 || mode == 1202;
}

long FullRedraw(QxViewCtx* view) {
    return DrawView(view, kDrawFrame);
}

} // namespace

// Returns the slot index, which the host passes to the other calls as the view's handle. Failures
// are negative: -1 for a null window, without a message, and kViewCreationFailed with a posted
// message otherwise.
long guiInitQxView(platform::GlSurface* window, platform::GlSurface* dc, int32_t width, int32_t height,
                   const char* pixelFormat) {
    if (window == nullptr) return -1;
    KernelViewTable& table = GetKernelViewTable();
    const int slot = FindFreeKernelViewSlot(false);
    if (slot < 0) {
        PostNcMessage(kViewCreationFailed, 0, kNoFreeSlotOrigin, 1);
        return kViewCreationFailed;
    }
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    QxViewCtx* view = CreateViewContext(window, dc, width, height, pixelFormat);
    if (view == nullptr) {
        PostNcMessage(kViewCreationFailed, 0, kCreationFailedOrigin, 1);
        return kViewCreationFailed;
    }
    // The slot is filled only once the context exists, so a failed creation leaves it free for the
    // next call.
    table.slots[slot] = view;
    return slot;
}

long guiTermQxView(long index, int16_t forget) {
    if (!IsViewIndex(index)) return -1;
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    KernelViewTable& table = GetKernelViewTable();
    if (table.slots[index] != nullptr) table.slots[index] = DestroyViewContext(table.slots[index]);
    // Runs for an empty slot too. Only a forget of exactly 1 deletes the record, and only main
    // views have one in this range.
    if (forget == 1 && index < kKernelMainViews) DeletePostureRecord(kLastViewRecordBase + static_cast<int>(index));
    return 0;
}

long guiSetActiveQxView(long index) {
    if (!IsViewIndex(index)) return -1;
    KernelViewTable& table = GetKernelViewTable();
    // Must be read before table.active is overwritten. It stays -1 when nothing runs or the old
    // active slot is empty, and then the switch draws nothing.
    const int before = IsRunning() && GetKernelView(table.active) != nullptr ? table.active : -1;
    QxViewCtx* view = GetKernelView(static_cast<int>(index));
    // An empty slot is refused before the table changes, so the earlier view stays active.
    if (view == nullptr) return -1;
    table.active = static_cast<int32_t>(index);
    // During a run, switching from view 0 to view 2 redraws view 2, while choosing view 0 again
    // returns 0 at once. A window of height 0 is not drawn either.
    if (before < 0 || before == index || view->windowHeight == 0) return 0;
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    return FullRedraw(view);
}

long guiDrawQxView(long index) {
    if (!IsViewIndex(index)) return -1;
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    QxViewCtx* view = GetKernelView(static_cast<int>(index));
    // An empty slot or a window of height 0 counts as success, so the host may ask for a draw
    // before the view has a size.
    if (view == nullptr || view->windowHeight == 0) return 0;
    return FullRedraw(view);
}

long guiSetSizeQxView(long index, int32_t width, int32_t height) {
    if (!IsViewIndex(index)) return -1;
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    QxViewCtx* view = GetKernelView(static_cast<int>(index));
    if (view == nullptr) return 0;
    SetViewSize(view, width, height);
    // The outcome of the redraw is dropped; the call reports 0 once the index is valid.
    FullRedraw(view);
    return 0;
}

long guiSetShadeQxView(long index, long mode) {
    if (index != -1 && !IsViewIndex(index)) return 0;
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    const int first = index == -1 ? 0 : static_cast<int>(index);
    // Index -1 stands for the main views, slots 0 to kKernelMainViews - 1; a view beyond them must
    // be named by its own index. Empty slots are skipped, and the result is that of the last view
    // redrawn, or 0 if none was.
    const int last = index == -1 ? kKernelMainViews - 1 : first;
    long result = 0;
    for (int slot = first; slot <= last; ++slot) {
        QxViewCtx* view = GetKernelView(slot);
        if (view == nullptr) continue;
        SetViewShadeMode(view, mode);
        result = FullRedraw(view);
    }
    return result;
}

long guiGetShadeQxView(long index) {
    const QxViewCtx* view = IsViewIndex(index) ? GetKernelView(static_cast<int>(index)) : nullptr;
    if (view == nullptr) return -1;
    // A machine-model view keeps its shading in modelOptions[0]; any other view counts as shaded
    // when its wire bit is clear.
    if (view->displayMode & kViewMachineModel) return view->modelOptions[0] == 1 ? 1 : 0;
    return (view->displayMode & kViewWire) == 0 ? 1 : 0;
}

long guiSetVmShowMode(long index, long flags) {
    if (!IsViewIndex(index)) return -1;
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    QxViewCtx* view = GetKernelView(static_cast<int>(index));
    if (view == nullptr) return -1;
    // Both branches assign displayMode outright, so bits set earlier are lost. The shade call must
    // follow, because it works on the mode chosen here: flags 0x5 gives the machine model with
    // shade 1, flags 0x1 starts from wire with shade 1. Nothing is redrawn.
    if (flags & 0x4) {
        view->displayMode = kViewMachineModel;
        view->modelOptions[0] = 1;
    } else {
        view->displayMode = kViewWire;
    }
    SetViewShadeMode(view, flags & 0x1);
    return 0;
}

long guiGetVmShowMode(long index) {
    if (!IsViewIndex(index)) return -1;
    const QxViewCtx* view = GetKernelView(static_cast<int>(index));
    // An empty slot answers 0, the same as a view not showing the machine model; only a bad index
    // gives -1.
    return view != nullptr && (view->displayMode & kViewMachineModel) != 0 ? 1 : 0;
}

long guiSetShowRvlMode(long index, long on) {
    if (!IsViewIndex(index)) return -1;
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    QxViewCtx* view = GetKernelView(static_cast<int>(index));
    if (view == nullptr) return -1;
    view->rvlStockDisplay = on != 0 ? 1 : 0;
    FullRedraw(view);
    return 0;
}

long guiGetShowRvlMode(long index) {
    const QxViewCtx* view = IsViewIndex(index) ? GetKernelView(static_cast<int>(index)) : nullptr;
    return view != nullptr && view->rvlStockDisplay != 0 ? 1 : 0;
}

void guiSetShowWorkID(long index, int32_t work) {
    if (!IsViewIndex(index)) return;
    CKernelStateLockGuard lock(CKernelStateLockGuard::Mode::NoHandOver);
    if (QxViewCtx* view = GetKernelView(static_cast<int>(index))) view->shownWork = work;
}

long guiGetShowWorkID(long index) {
    const QxViewCtx* view = IsViewIndex(index) ? GetKernelView(static_cast<int>(index)) : nullptr;
    return view != nullptr ? view->shownWork : -1;
}

long guiSetShowFine(long index, int16_t on) {
    QxViewCtx* view = IsViewIndex(index) ? GetKernelView(static_cast<int>(index)) : nullptr;
    if (view == nullptr) return -1;
    view->fineDisplay = on;
    return 0;
}

long guiSetShowTUD(long index, long value) {
    QxViewCtx* view = IsViewIndex(index) ? GetKernelView(static_cast<int>(index)) : nullptr;
    if (view == nullptr) return -1;
    // Keeps bits 8 to 15 alone: 0x1234 is stored as 0x1200.
    view->toolUseDisplay = static_cast<int32_t>(value & 0xff00);
    return 0;
}

long guiSetSolidTypeView(long index, long type) {
    QxViewCtx* view = IsViewIndex(index) ? GetKernelView(static_cast<int>(index)) : nullptr;
    if (view == nullptr) return -1;
    view->solidType = static_cast<int32_t>(type);
    return 0;
}

void guiOpenGraphicDump(long index, const wchar_t* folder) {
    QxViewCtx* view = IsViewIndex(index) ? GetKernelView(static_cast<int>(index)) : nullptr;
    if (view == nullptr || view->slView == nullptr || folder == nullptr) return;
    // Cut to its slot the folder would be another one: the view keeps the folder it had.
    if (!FitsPathSlot(folder)) return;
    slSetViewDump(view->slView, const_cast<wchar_t*>(folder));
}

void guiCloseGraphicDump(long index) {
    QxViewCtx* view = IsViewIndex(index) ? GetKernelView(static_cast<int>(index)) : nullptr;
    if (view == nullptr || view->slView == nullptr) return;
    // Ending the string at its first character empties the folder; the rest of the buffer is left
    // as it was.
    view->slView->dumpFolder[0] = L'\0';
}

long guiPrintQxView(long index, platform::GlSurface* printer, long flags, int32_t width, int32_t height) {
    if (index < 0 || index > 8 || printer == nullptr) {
        PostNcMessage(kPrintFailed, 0, kPrintBadCallOrigin, 1);
        return -1;
    }
    QxViewCtx* view = GetKernelView(static_cast<int>(index));
    if (view == nullptr) return -1;
    // The print context: a GL view of its own on the printer's surface, standing in for the view's
    // GL view for the one pass.
    SLview* print = slCreateView();
    if (print == nullptr || slBuildView(print, printer, view->pixelFormat) != 0) {
        slDestroyView(print);
        return -1;
    }
    slSetBackgroundColor(print, view->clearRgb[0], view->clearRgb[1], view->clearRgb[2]);
    ViewLayerSwitches& switches = GetViewLayerSwitches();
    GuiSimSettings& sim = GetGuiSimSettings();
    // Copies, not references: the settings are shared by all views, and the plain print below
    // overwrites them in place.
    const ViewLayerSwitches keptSwitches = switches;
    const GuiSimSettings keptSim = sim;
    const int32_t keptShow = view->toolPathShow;
    PlotOutSettings& plot = GetPlotOutSettings();
    if (flags & 0x1) {
        // A plain print plots the tool path alone: no work, no tool, none of the drawing aids.
        switches.dxf = 0;
        switches.work = 0;
        // Clears the three low bits and keeps the others, so 0x0F becomes 0x08.
        sim.toolShow = static_cast<uint16_t>(sim.toolShow & ~0x7u);
        sim.axisShow = sim.arrowShow = sim.markingShow = sim.projectionShow = 0;
        sim.radiusShow = 0;
        view->toolPathShow = 0x60;
        plot.onWhite = 1;
    }
    plot.printing = 1;
    // The window's size has to be read before SetViewSize replaces it with the page size.
    const int32_t keptWidth = view->windowWidth, keptHeight = view->windowHeight;
    SLview* shown = view->slView;
    // Swapped before the resize, so that both the page size and the drawing pass meet the print
    // view instead of the window's.
    view->slView = print;
    SetViewSize(view, width, height);
    long result = DrawView(view, kDrawPrint);
    // A failed pass does not return here, since the view and the shared settings must still be
    // restored below.
    if (result != 0) {
        PostNcMessage(kPrintFailed, 0, kPrintPassOrigin, 1);
        result = -1;
    }
    // The window's GL view comes back before its size is restored and before the print view is
    // destroyed, so the context never holds a destroyed view.
    view->slView = shown;
    plot.printing = 0;
    if (flags & 0x1) {
        switches.dxf = keptSwitches.dxf;
        switches.work = keptSwitches.work;
        sim.toolShow = keptSim.toolShow;
        sim.axisShow = keptSim.axisShow;
        sim.arrowShow = keptSim.arrowShow;
        sim.markingShow = keptSim.markingShow;
        sim.projectionShow = keptSim.projectionShow;
        sim.radiusShow = keptSim.radiusShow;
        view->toolPathShow = keptShow;
        plot.onWhite = 0;
    }
    SetViewSize(view, keptWidth, keptHeight);
    slDestroyView(print);
    return result;
}

void guiGetPlotOutSetting(tagGUIPackParams* pack) {
    if (pack == nullptr) return;
    const PlotOutSettings& plot = GetPlotOutSettings();
    // guiSetPlotOutSetting reads these same two fields, so a pack filled here can be edited and
    // handed back.
    pack->lValue[8] = plot.lineWidthFactor;
    pack->bFlag[0] = plot.black;
}

void guiSetPlotOutSetting(tagGUIPackParams* pack) {
    if (pack == nullptr) return;
    PlotOutSettings& plot = GetPlotOutSettings();
    plot.lineWidthFactor = pack->lValue[8];
    plot.black = pack->bFlag[0];
}
