#pragma once

// Boxes of the set-up items in machine coordinates, and the kernel's scene box that the set-up
// rebuild and the end of a work edit widen by them.

#include <cstdint>

struct tagWrkJigItem;
struct qxpos;

// The box of the work with the id (its stock's box while the stock hooks are installed, else its
// facets turned by its rotation) moved by the position; nothing is written when no work has the id.
// 0.
long GetWorkJigItemMinMax(int32_t id, double min[3], double max[3], const qxpos& position);
// The box of a jig or chuck of the slot placed at its position: -1 when an argument is null, the
// slot is empty or the item has nothing to measure, else 0 or the facet box's error.
long GetWorkJigItemBox(int slot, const tagWrkJigItem* item, double min[3], double max[3]);
// The box of every item of the slot: -1 for an empty slot, else 0 (min and max stay as the caller
// set them when the slot has no item).
long GetWorkJigListMinMax(int slot, double min[3], double max[3]);

// The kernel's scene box; false while nothing widened it since the last clear.
bool GetSceneExtent(double min[3], double max[3]);
void WidenSceneExtent(const double min[3], const double max[3]);
void ClearSceneExtent();
// Widens the scene box by the box of each of the four set-ups that has one.
void WidenSceneExtentBySetups();
