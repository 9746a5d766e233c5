#pragma once

// The machine set-up as items: works (the stocks that are cut), jigs and chucks, grouped in four
// set-up lists (WUD), and the one exchange record through which every caller reads and writes them.
// These operations run under the kernel state lock; they do not lock by themselves.

#include <cstdint>

#include "cutsolid/sltypes.h"
#include "nckernel/WrkJigInterface.h"

struct tagfacets;
struct tagRvls;

inline constexpr int kWudCount = 4;
inline constexpr int kMaxWorkId = 8;  // work ids index the eight stock slots
inline constexpr int kMaxJigId = 32;  // jig ids index the jig interference states
inline constexpr int kMaxChuckId = 8; // chuck ids index the chuck interference states

enum WorkJigKind : int { kKindWork = 1, kKindJig = 2, kKindChuck = 3 };

// Shape codes: the low byte is the parameter count, 0x80 marks a file-based shape.
inline constexpr int32_t kShapeBox = 0x2103;
inline constexpr int32_t kShapeCylinder = 0x2202;
inline constexpr int32_t kShapeCylinderX = 0x2c02;
inline constexpr int32_t kShapeCylinderY = 0x2d02;
inline constexpr int32_t kShapeStl = 0x2e80;
inline constexpr int32_t kShapeStep = 0x3480;
inline constexpr int32_t kShapeJigStl = 0x6180;

struct tagWrkJigShape {
    int32_t form = 0;
    double param[13] = {};
    wchar_t path[kWorkPathLen] = {};
    double prec = 0.2;
    int32_t fineness = 5;
    tagfacets* facets = nullptr;
    tagfacets* turnFacets = nullptr;
    tagRvls* rvl = nullptr;
};

// A count parameter of a shape (sides, divisions) truncated to a whole number; -1, which no build
// takes, for one that is no number or lies beyond a billion.
inline long ShapeCountParameter(double value) {
    return value > -1e9 && value < 1e9 ? static_cast<long>(value) : -1;
}

struct tagWrkJigItem {
    tagWrkJigItem* next = nullptr;
    int32_t id = 0;
    wchar_t name[kWorkNameLen] = {};
    qxpos pos{0, 0, 0};
    double rot[3] = {};
    tagSLm4x4s* rotMatrix = nullptr;
    uint16_t red = 0, green = 0, blue = 0;
    tagWrkJigShape shape;
    uint16_t donot_collisioncheck = 0;
    int32_t wud = 0;
    int32_t chucktype = 0;
    uint16_t donotcut = 0;
    uint16_t vmstl = 0;
    wchar_t vmstlpath[kWorkPathLen] = {};
    double vmdiff[3] = {};
    tagfacets* vmstlFacets = nullptr;
    tagWrkJigShape jaw;
    uint16_t clamp = 0;
    double clampval = 0;
    uint32_t flags = 0;
    uint16_t chucking = 0;
};

// Item flags.
inline constexpr uint32_t kItemChanged = 0x1;
inline constexpr uint32_t kItemPathChanged = 0x2;
inline constexpr uint32_t kItemSaved = 0x4;

struct tagWUD {
    tagWrkJigItem* works = nullptr;
    tagWrkJigItem* jigs = nullptr;
    tagWrkJigItem* chucks = nullptr;
    int32_t stdPosType = 0;
    qxpos position{0, 0, 0};
    int32_t spindleState = 0;
};

// The slot record, null when the slot is empty or outside 0-3.
tagWUD* GetWorkJigList(int slot);
// The set-up of the interpreter's current channel, null when its slot is empty.
tagWUD* CurrentChannelWorkJigList();
// The first item of the kind with the id in slot order 0-3, and its slot; null when none.
tagWrkJigItem* FindWorkJigItem(int kind, int32_t id, int* slot = nullptr);
// Work ids below this limit are accepted: 8 in the editions with several stocks, else 1.
int32_t WorkIdLimit();
// Whether a jig (kind 2) or chuck (kind 3) id indexes its interference state.
bool ValidJigOrChuckId(int kind, int32_t id);

long CreateWorkJigList(int slot);
long SetDefaultWorkInterface(tagWrkJigInterface* record);
long SetWorkItem(int slot, tagWrkJigInterface* record);
long SetJigItem(int slot, tagWrkJigInterface* record);
long SetChuckItem(int slot, tagWrkJigInterface* record);
long CopyInterfaceToWorkJigItem(int kind, tagWrkJigItem* item, const tagWrkJigInterface* record);
long CopyWorkJigItemToInterface(int kind, const tagWrkJigItem* item, tagWrkJigInterface* record);
long GetWorkJigInterfaces(int which, int n, tagWrkJigInterface* out);
// The item of that kind with the record's id (slots 0-3, in order) copied into the record: its slot,
// or -1 when no such item has the id or the record is null.
int CopyItemInterfaceById(int kind, tagWrkJigInterface* record);
// The same for a jig.
int GetWorkJigItemInterface(tagWrkJigInterface* record);
long GetJigInterfaces(int which, int n, tagWrkJigInterface* out);
// Number of works of the slot, or of all slots for -1.
int CountWorkItems(int which);
long ReloadWorkJigItemFromFile(int32_t id, const wchar_t* path);
long ResetWorkItemsToNew();
long UnloadWorkJigItems(int which);
// Unloads the slot and frees its record (the slot becomes empty).
void FreeWorkJigList(int slot);
tagWrkJigItem* FreeWorkJigItems(tagWrkJigItem* first);
long RestoreWorkItemFlags(int32_t id, uint32_t saved);
double GetMinWorkItemPrecision();
// The smallest positive precision of all works, -1 when there is none.
double GetMinWorkItemThickness();
long RelocateWorkJigItems();

// Whether any of the three angles turns the item (beyond 1e-10 degrees).
bool IsItemTurned(const double rot[3]);

// Set whenever an item changes; the interpreter reset reads and clears it.
bool& WorkSetupChanged();
