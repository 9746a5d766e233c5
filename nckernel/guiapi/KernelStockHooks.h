#pragma once

// The kernel's stock hooks: the table through which the work set-up and the per-move cutting reach
// the stocks of the eight stock slots, without knowing the stock objects themselves. The start-up
// fills the table for the running edition; a caller tests a hook for null before calling it.

#include <cstdint>

#include "cutsolid/sltypes.h"

struct QXLstock;
struct tagfacets;
struct tagRvls;
struct tagWrkJigShape;

inline constexpr int kStockSlotCount = 8;

// Move codes the dispatcher hands to the cutting hook.
inline constexpr int16_t kStockMoveCut = 3;
inline constexpr int16_t kStockMoveRapid = 5;

// The fields of a work item's shape record that the stock hooks read. The work set-up owns the
// record; the facets and the revolved form may be null until it builds them.
struct WorkShapeRecord {
    int32_t shapeCode = 0;      // 0: the item has no shape
    int32_t precisionLevel = 1; // 1 .. 14
    tagfacets* facets = nullptr;
    tagRvls* rvl = nullptr;
    // The work set-up's shape the record was taken from; the build hook has it build a missing
    // revolved form. Null when the caller has none (no form is built then).
    tagWrkJigShape* source = nullptr;
};

using CutStockHookFn = long (*)(long slot, const qxpos* start, const qxpos* end, int16_t moveCode);
using LoadStockHookFn = long (*)(long slot, const wchar_t* path, const qxpos* position, const double* angles);
using SaveStockHookFn = long (*)(long slot, const wchar_t* path);
using BuildStockHookFn = long (*)(long slot, WorkShapeRecord* shape);
using DrawStockHookFn = long (*)(long item, void* view, long flags);

struct KernelStockHooks {
    CutStockHookFn cutByMove = nullptr;       // 0
    LoadStockHookFn loadFromFile = nullptr;   // 1
    SaveStockHookFn saveToFile = nullptr;     // 2
    BuildStockHookFn buildFromWork = nullptr; // 3
    DrawStockHookFn drawSlot = nullptr;       // 4
    DrawStockHookFn drawContour = nullptr;    // 5
    DrawStockHookFn drawDragMesh = nullptr;   // 6
    DrawStockHookFn drawRunFrame = nullptr;   // 7
};

KernelStockHooks& GetKernelStockHooks();
// Fills the table for the edition flags: in the dexel editions (0x10, 0x20) hooks 0-3 and the
// stock drawing hooks 4 to 7; other editions get an empty table.
void InstallKernelStockHooks(uint32_t editionFlags);

// The stock of a slot, null for an empty slot or a slot outside 0-7.
QXLstock* GetStockSlot(long slot);
// Kernel-wide flag the work set-up clears before hook 3 and reads afterwards.
int32_t& BuildFailureFlag();
