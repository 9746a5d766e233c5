/*
 * Builds two tables of view layers: a main table whose rows depend on the edition, and a special
 * one for previews, the graph and stock editing. Each installer takes view kinds and pick modes
 * from constants and then binds the draw, pick and test hooks row by row. An entry refers to its
 * on/off switch by pointer into one shared record, so switching a layer needs no new table.
 * Installing again or freeing invalidates the tables handed out before.
 */
#include "nckernel/guiapi/GuiViewLayers.h"

#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/LoadGraph.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/guiapi/StlViewPreview.h"
#include "nckernel/motion/RulerDrawing.h"
#include "nckernel/motion/ThreadRecords.h"
#include "nckernel/views/DxfViewDraw.h"
#include "nckernel/views/HoleCircles.h"
#include "nckernel/views/HoleCycle.h"
#include "nckernel/views/HoleViews.h"
#include "nckernel/views/MillToolPreview.h"
#include "nckernel/views/PreviewHelpers.h"
#include "nckernel/views/PreviewScene.h"
#include "nckernel/views/ToolPathDraw.h"
#include "nckernel/views/ToolPathPick.h"
#include "nckernel/views/ViewDraw.h"
#include "nckernel/views/ViewPick.h"
#include "nckernel/workactions/MachineModelView.h"
#include "nckernel/workactions/StockErasePick.h"
#include "nckernel/workactions/WorkJigDraw.h"
#include "nckernel/workactions/WorkJigPick.h"

#include <memory>
#include <new>

namespace {

// The entries of both tables point into this record, so it has to outlive them.
ViewLayerSwitches g_switches;
std::unique_ptr<ViewLayerEntry[]> g_main;
int g_mainCount = 0;
std::unique_ptr<ViewLayerEntry[]> g_special;
int g_specialCount = 0;

// A row has two pairs of view kinds and pick modes, one for the dexel editions and one for the
// tool edition. The switch is a pointer to member, which lets the table be constant; the installer
// turns it into an address within g_switches.
struct MainRow {
    MainLayer layer;
    uint32_t dexelKinds, dexelPicks, toolKinds, toolPicks;
    bool inToolEdition;
    const int16_t ViewLayerSwitches::*enabled;
};

// Rows of the main table; the TOOL edition leaves the ruler out.
constexpr MainRow kMainRows[] = {
    {MainLayer::Work, 0x101, 0xBF0000, 0x201, 0x8F0000, true, &ViewLayerSwitches::work},
    {MainLayer::Tool, 0x101, 0, 0x201, 0, true, &ViewLayerSwitches::alwaysOn},
    {MainLayer::MachineModel, 0x20, 0xF0000, 0x20, 0xF0000, true, &ViewLayerSwitches::alwaysOn},
    {MainLayer::Holes, 0x101, 0x1400100, 0x201, 0x1400100, true, &ViewLayerSwitches::holes},
    {MainLayer::Dxf, 0x101, 0x18F0100, 0x201, 0x18F0100, true, &ViewLayerSwitches::dxf},
    {MainLayer::Ruler, 0x101, 0x80000, 0, 0, false, &ViewLayerSwitches::ruler},
    {MainLayer::ToolPath, 0x101, 0x1AF0100, 0x201, 0x18F0100, true, &ViewLayerSwitches::alwaysOn},
    {MainLayer::Thread, 0x101, 0xAF0100, 0x201, 0x8F0100, true, &ViewLayerSwitches::thread},
    {MainLayer::Interference, 0x101, 0xAF0000, 0x201, 0x8F0000, true, &ViewLayerSwitches::interference},
    {MainLayer::LatheCycle, 0x101, 0x1AF0100, 0x201, 0x18F0100, true, &ViewLayerSwitches::latheCycle},
};

// viewKinds and pickModes of the special table, in order; every row is always on.
constexpr uint32_t kSpecialRows[][2] = {
    {0x10, 0x10000}, {0x20, 0},          {0x40, 0},          {0x80, 0},
    {0x100, 0},      {0x200, 0},         {0x400, 0},         {0x800, 0x50000},
    {0x2000, 0},     {0x4000, 0x10000},  {0x8000, 0x10000},  {0x10000, 0},
    {0x20000, 0},    {0x40000, 0x10000}, {0x80000, 0x10000}, {0x100000, 0},
};

// Special rows whose pick hooks erase from the stock being edited.
constexpr uint32_t kStockTileEditKind = 0x4000;
constexpr uint32_t kScrapPartEditKind = 0x40000;

// Shared by the main table and the single-row table. The pass test is not part of it;
// InstallViewLayers adds that itself.
void BindMachineModelHooks(ViewLayerEntry& e) {
    e.draw = DrawMachineModelInView;
    e.pickBegin = BeginMachineModelPick;
    e.pickEnd = EndMachineModelPick;
}

// The work layer: works and work-holding items go to the first sweep unless drawn as outlines; the
// dexel editions hide the works on request and pick the stocks, jigs and chucks.
void BindWorkLayer(ViewLayerEntry& e, bool dexel) {
    e.draw = DrawWorkAndJigLayer;
    e.passTest = [](QxViewCtx* view) { return IsWorkJigPickable(view) ? 1 : 0; };
    // The tool edition stops here: its work layer has a draw hook and a pass test, but no
    // visibility test and no pick hooks.
    if (!dexel) return;
    e.visibleTest = [](QxViewCtx*) { return IsWorkDrawEnabled() ? 1 : 0; };
    e.pickBegin = BeginWorkLayerPick;
    e.pickEnd = EndWorkLayerPick;
}

// Gives an empty pointer when memory runs out, which the installers turn into a count of 0. The
// entries are only default-initialised, so a hook that a row does not bind has whatever
// ViewLayerEntry's own initialisers give it.
std::unique_ptr<ViewLayerEntry[]> Allocate(int n) {
    return std::unique_ptr<ViewLayerEntry[]>(new (std::nothrow) ViewLayerEntry[static_cast<size_t>(n)]);
}

} // namespace

// Hands out the live record: a change is seen through the entries' pointers at once.
ViewLayerSwitches& GetViewLayerSwitches() {
    return g_switches;
}

// The table is a bare pointer and a count without ownership, valid until the next install or free.
ViewLayerTable GetMainViewLayers() {
    return {g_main.get(), g_mainCount};
}

ViewLayerTable GetSpecialViewLayers() {
    return {g_special.get(), g_specialCount};
}

void InstallViewLayers() {
    // Emptied before anything else, so an edition without a main table, or a failed allocation,
    // leaves no rows of an earlier install behind.
    g_main.reset();
    g_mainCount = 0;
    const uint32_t edition = GetEditionBits();
    const bool dexel = (edition & (kEditionKiv | kEditionVorn)) != 0;
    // The dexel editions win when both kinds of bits are set.
    const bool tool = !dexel && (edition & kEditionTool) != 0;
    if (dexel || tool) {
        // Counted first so that the array fits exactly: ten rows for the dexel editions, nine for
        // the tool edition, which has no ruler.
        int n = 0;
        for (const MainRow& r : kMainRows)
            n += (dexel || r.inToolEdition) ? 1 : 0;
        g_main = Allocate(n);
        if (g_main) {
            int i = 0;
            for (const MainRow& r : kMainRows) {
                // Has to skip the same rows as the count above, or the index would run past the
                // array.
                if (!dexel && !r.inToolEdition) continue;
                ViewLayerEntry& e = g_main[i++];
                e.viewKinds = dexel ? r.dexelKinds : r.toolKinds;
                e.pickModes = dexel ? r.dexelPicks : r.toolPicks;
                e.enabled = &(g_switches.*r.enabled);
                if (r.layer == MainLayer::MachineModel) {
                    BindMachineModelHooks(e);
                    // Set after the shared hooks, which leave the pass test alone.
                    e.passTest = MachineModelPassOrder;
                }
                if (r.layer == MainLayer::Tool) {
                    e.draw = DrawToolPass;
                    e.passTest = ToolPassOrder;
                    e.visibleTest = ToolPassVisible;
                }
                if (r.layer == MainLayer::Ruler) e.draw = DrawRuler;
                if (r.layer == MainLayer::ToolPath) {
                    e.draw = DrawToolPath;
                    e.pickBegin = BeginToolPathPick;
                    e.pickEnd = PickToolPath;
                }
                if (r.layer == MainLayer::Holes) {
                    e.draw = DrawHoleCircles;
                    // The lambdas convert the pick functions' results to the int that the hook
                    // returns.
                    e.pickBegin = [](QxViewCtx* view) { return static_cast<int>(BeginViewPick(view)); };
                    e.pickEnd = [](QxViewCtx* view) { return static_cast<int>(PickHoleCircle(view)); };
                }
                if (r.layer == MainLayer::Dxf) {
                    e.draw = DrawDxfDisplayLayer;
                    e.pickBegin = [](QxViewCtx* view) { return static_cast<int>(BeginViewPick(view)); };
                    e.pickEnd = PickDxfDisplayLayer;
                }
                if (r.layer == MainLayer::Work) BindWorkLayer(e, dexel);
                if (r.layer == MainLayer::Thread) {
                    e.draw = DrawThreadRecords;
                    e.pickBegin = [](QxViewCtx* view) { return static_cast<int>(BeginViewPick(view)); };
                    e.pickEnd = PickThreadRecord;
                }
            }
            // The count is set only once all entries are filled.
            g_mainCount = n;
        }
    }
    // The special table does not depend on the edition and is installed even when there is no main
    // table.
    InstallSpecialViewLayers();
}

// The main table has a single row here, the machine model. Its view kind 32 is the 0x20 of the
// machine model's row above, but the pick modes differ.
void InstallOstrelViewLayers() {
    // The assignment frees the table installed before.
    g_main = Allocate(1);
    g_mainCount = g_main ? 1 : 0;
    if (g_main) {
        g_main[0].viewKinds = 32;
        g_main[0].pickModes = 0xD0000;
        g_main[0].enabled = &g_switches.alwaysOn;
        BindMachineModelHooks(g_main[0]);
    }
    InstallSpecialViewLayers();
}

void InstallSpecialViewLayers() {
    // Taken from the row list, so a new row needs no change here.
    constexpr int n = static_cast<int>(sizeof(kSpecialRows) / sizeof(kSpecialRows[0]));
    g_special = Allocate(n);
    // With a count of 0 after a failed allocation, the loop below does not run.
    g_specialCount = g_special ? n : 0;
    for (int i = 0; i < g_specialCount; ++i) {
        g_special[i].viewKinds = kSpecialRows[i][0];
        g_special[i].pickModes = kSpecialRows[i][1];
        g_special[i].enabled = &g_switches.alwaysOn;
        // The two stock-editing modes draw the stock being edited and erase what the pick hits.
        const uint32_t kind = kSpecialRows[i][0];
        // The general preview's scene and the holder preview.
        if (kind == static_cast<uint32_t>(kPreviewScene)) {
            g_special[i].draw = DrawPreviewScene;
            g_special[i].pickBegin = [](QxViewCtx* v) { return static_cast<int>(BeginViewPick(v)); };
            g_special[i].pickEnd = [](QxViewCtx* v) { return static_cast<int>(PickPreviewScene(v)); };
            continue;
        }
        if (kind == static_cast<uint32_t>(kPreviewHolder)) {
            // The lambdas fit preview functions with other parameters to the hook and drop the
            // arguments they do not use.
            g_special[i].draw = [](QxViewCtx*, long) { DrawHolderPreview(nullptr, nullptr); };
            continue;
        }
        if (kind == static_cast<uint32_t>(kPreviewMillTool)) {
            g_special[i].draw = [](QxViewCtx*, long) { DrawMillToolPreview(); };
            continue;
        }
        if (kind == static_cast<uint32_t>(kPreviewBite)) {
            g_special[i].draw = [](QxViewCtx* v, long) { DrawBitePreview(v); };
            continue;
        }
        if (kind == static_cast<uint32_t>(kPreviewHoleProcess)) {
            g_special[i].draw = [](QxViewCtx* v, long) { DrawHoleProcessView(v, nullptr, nullptr, nullptr, nullptr); };
            continue;
        }
        if (kind == static_cast<uint32_t>(kPreviewStl)) {
            g_special[i].draw = [](QxViewCtx*, long) { DrawSTLViewModel(); };
            continue;
        }
        if (kind == static_cast<uint32_t>(kPreviewAttachment)) {
            g_special[i].draw = [](QxViewCtx* v, long) { DrawAttachmentPreview(v); };
            continue;
        }
        if (kind == static_cast<uint32_t>(kPreviewOutline)) {
            g_special[i].draw = DrawPreviewOutline;
            g_special[i].pickBegin = [](QxViewCtx* v) { return static_cast<int>(BeginViewPick(v)); };
            g_special[i].pickEnd = [](QxViewCtx* v) { return static_cast<int>(PickPreviewOutline(v)); };
            continue;
        }
        if (kind == static_cast<uint32_t>(kPreviewCycleChart)) {
            // The hole cycle is fetched at each draw, not when the hook is bound, so the diagram
            // does not depend on the moment of the install.
            g_special[i].draw = [](QxViewCtx* v, long) { DrawHoleCycleDiagram(KernelHoleCycle(), v); };
            continue;
        }
        if (kind == kGraphViewKind) {
            g_special[i].draw = DrawGraphLayer;
            g_special[i].pickBegin = BeginGraphPick;
            g_special[i].pickEnd = EndGraphPick;
            continue;
        }
        // Rows that matched no branch stay in the table with their kinds and modes but get no
        // hooks here.
        if (kind != kStockTileEditKind && kind != kScrapPartEditKind) continue;
        g_special[i].draw = DrawStockEditView;
        g_special[i].pickBegin = BeginStockErasePick;
        // Both editing kinds share drawing and pick start; only the end differs, erasing a tile
        // board for 0x4000 and a scrap part for 0x40000.
        g_special[i].pickEnd = kind == kStockTileEditKind ? EraseStockTileBoardAtPick : EraseScrapPartAtPick;
    }
}

// The switches are left as they are, so tables installed later start with the same layers on and
// off.
void FreeViewLayers() {
    g_main.reset();
    g_mainCount = 0;
    g_special.reset();
    g_specialCount = 0;
}
