#pragma once

// The drawing layers of the kernel views: the main-view table (by edition, or the one machine-model
// layer of the machine-model manager start) and the special-view table. The view dispatcher walks a
// table in order; the draw and pick hooks are bound by the subsystems that own them.

#include <cstdint>

struct QxViewCtx;

struct ViewLayerEntry {
    void (*draw)(QxViewCtx* view, long drawFlags) = nullptr;
    int (*pickBegin)(QxViewCtx* view) = nullptr;   // > 0 skips the layer, < 0 stops the pick
    int (*pickEnd)(QxViewCtx* view) = nullptr;     // hit count or result
    int (*passTest)(QxViewCtx* view) = nullptr;    // 1 first pass, 0/absent second, other: skip
    int (*visibleTest)(QxViewCtx* view) = nullptr; // 0 skips the layer
    const int16_t* enabled = nullptr;              // the layer draws while the switch is not 0
    uint32_t pickModes = 0;
    uint32_t viewKinds = 0;
};

// The layer of the main table, by the order in which it is built.
enum class MainLayer {
    Work,
    Tool,
    MachineModel,
    Holes,
    Dxf,
    Ruler,
    ToolPath,
    Thread,
    Interference,
    LatheCycle
};

struct ViewLayerTable {
    const ViewLayerEntry* entries = nullptr;
    int count = 0;
};

ViewLayerTable GetMainViewLayers();
ViewLayerTable GetSpecialViewLayers();

// Builds the main table of the running edition (none for an unknown edition) and the special table.
void InstallViewLayers();
// The machine-model manager start: one machine-model layer, then the special table.
void InstallOstrelViewLayers();
void InstallSpecialViewLayers();
void FreeViewLayers();

// The display switches of the layers: the constant switch, and the settings switches the layers read.
struct ViewLayerSwitches {
    int16_t alwaysOn = 1;
    int16_t work = 1;   // group 5 0x1
    int16_t holes = 0;  // guiSetShowHole
    int16_t dxf = 0;    // group 17 0x80
    int16_t ruler = 0;  // guiInitRuler
    int16_t thread = 0; // group 5 0x8000
    int16_t interference = 0;
    int16_t latheCycle = 0;
};
ViewLayerSwitches& GetViewLayerSwitches();
