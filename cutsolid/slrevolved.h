// Revolved solids of cutsolid: a closed profile in the XZ half plane turned about the Z axis, held as a
// list of line and arc-piece elements that all come from one element pool.
#pragma once

#include <cstdint>

#include "cutsolid/cutsolid_export.h"
#include "cutsolid/sltypes.h"

// Element kinds.
inline constexpr int32_t RVL_LINE = 101;
inline constexpr int32_t RVL_ARC_CW = 102;
inline constexpr int32_t RVL_ARC_CCW = 103;

// Record of the solid's owner, copied with each element and stored in files; never interpreted here.
struct tagRvlAux {
    double value[6];
};

// Section setting of a solid: clip plane a·x + b·y + c·z + d >= 0 kept, cap polygon and its colour.
struct tagRvlSection {
    double plane[4];
    qxpos corners[4];
    int32_t color;
};

// One profile element: a line or a short arc piece with outward normals at both ends.
struct tagRvlForms {
    tagRvlForms* next;
    qxpos start;
    qxpos end;
    qxpos startNormal;
    qxpos endNormal;
    int16_t color;
    int16_t state;
    int64_t attr;
    tagRvlAux aux;
    void* auxRef;
    int32_t kind;
    qxpos center;
    double radius;
    int32_t mark;
    int32_t id;
};

// A revolved solid.
struct tagRvls {
    int32_t color;
    int32_t stepCount; // angular steps in a full turn; 72 at creation
    double subGrid;    // length tolerance; 0.0001 at creation
    tagRvlForms* forms;
    tagRvlSection* section;
};

CUTSOLID_API tagRvls* slCreateRvl();
CUTSOLID_API tagRvls* slDestroyRvl(tagRvls* rvl);
// An element from the process-wide pool (or a new one), with state, attribute, aux, auxRef, centre, radius
// and mark cleared; null when memory is exhausted.
CUTSOLID_API tagRvlForms* slGetRvlFormHeap();
// Returns a list to the pool; null frees every pooled element. Returns null.
CUTSOLID_API tagRvlForms* slFreeRvlForm(tagRvlForms* list);
CUTSOLID_API void slSetSubGrid(tagRvls* rvl, double value);
CUTSOLID_API void slResetSubGrid(tagRvls* rvl);
