#pragma once

// The centre about which a kernel view is fitted and rotated: the middle of the box of what the
// view shows (the machine model, the work and jig items, or the whole scene).

#include <cstdint>

struct tagWrkJigItem;

inline constexpr uint32_t kViewShowsMachineModel = 0x20;
inline constexpr uint32_t kViewShowsStockItems = 0x8000; // read when the view has a stock
inline constexpr uint32_t kViewHidesItems = 0x1;         // read when it has none

struct ViewFitTarget {
    uint32_t flags = 0;
    int32_t stockIndex = -1; // the view's stock, -1 when it has none
    int32_t itemId = -1;     // the item the view names, -1 for every item of the set-up
    double centre[3] = {};
};

// Where the boxes come from: the machine model, the item boxes and the scene box belong to the model
// and view subsystems, which install their functions here. A missing function gives no box.
struct ViewSceneSource {
    int (*machineModelSlot)() = nullptr; // the kernel's machine-model slot, negative when none
    // The model's world box; 0 on success.
    long (*worldMinMax)(int slot, double min[3], double max[3]) = nullptr;
    // The box of one work or jig item; 0 on success.
    long (*itemMinMax)(const tagWrkJigItem* item, double min[3], double max[3]) = nullptr;
    // The extents of everything loaded; false when there are none.
    bool (*sceneBox)(double min[3], double max[3]) = nullptr;
    int (*currentSetup)() = nullptr; // the set-up list of the current channel, -1 for all four
};
void SetViewSceneSource(const ViewSceneSource& source);
const ViewSceneSource& GetViewSceneSource();

// Writes the centre of the view's box into view.centre; leaves it unchanged when no box is had.
void ViewFitCentre(ViewFitTarget& view);
