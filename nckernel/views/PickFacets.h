#pragma once

// The ray under a window point against a placed facet set, for the picks of items drawn as facets.

#include "cutsolid/sltypes.h"

#include <cstdint>

struct tagfacets;

// The section plane that clips pick rays when a pick asks for it (flags low byte not 0).
struct PickSectionPlane {
    qxpos point{0, 0, 0};
    qxpos normal{0, 0, 1};
};
PickSectionPlane& GetPickSectionPlane();

// Unprojects the window point (pixels, y from the top) through the current GL camera and intersects
// the ray with the set placed by `matrix` (may be null) and then shifted by `offset`. The hit count
// (0 for none, a back face or a grazing hit), -1 without a set or window point.
long PickPointOnFacets(tagfacets* set, qxpos offset, const tagSLm4x4s* matrix, const int32_t* windowPoint,
                       qxpos* point, qxpos* normal, int32_t flags);
