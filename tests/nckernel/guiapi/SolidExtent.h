/*
 * Walks a solid's linked surfaces once to gather their bounding box and number, then compares that
 * box with expected corners, one gtest check per coordinate.
 */
#pragma once

// The box of a display solid's vertices, shared by the work-solid tests.

#include "cutsolid/slsolid.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace stockslots {

struct SolidExtent {
    // Starts inside out so the first vertex replaces both corners; a solid without vertices keeps
    // min 1e9 above max -1e9.
    qxpos min{1e9, 1e9, 1e9}, max{-1e9, -1e9, -1e9};
    int surfaces = 0;
};

inline SolidExtent ExtentOfSolid(const tagSolid* solid) {
    SolidExtent b;
    for (const tagSolidSurf* s = solid->surfaces; s != nullptr; s = s->next) {
        ++b.surfaces;
        for (int i = 0; i < s->count; ++i) {
            // Coordinates lie packed as x, y, z, so vertex 2 starts at index 6.
            const double* v = s->vertices + 3 * i;
            b.min = qxpos{std::min(b.min.x, v[0]), std::min(b.min.y, v[1]), std::min(b.min.z, v[2])};
            b.max = qxpos{std::max(b.max.x, v[0]), std::max(b.max.y, v[1]), std::max(b.max.z, v[2])};
        }
    }
    return b;
}

inline void ExpectExtent(const SolidExtent& b, qxpos min, qxpos max, double tolerance = 1e-6) {
    EXPECT_NEAR(b.min.x, min.x, tolerance);
    EXPECT_NEAR(b.min.y, min.y, tolerance);
    EXPECT_NEAR(b.min.z, min.z, tolerance);
    EXPECT_NEAR(b.max.x, max.x, tolerance);
    EXPECT_NEAR(b.max.y, max.y, tolerance);
    EXPECT_NEAR(b.max.z, max.z, tolerance);
}

} // namespace stockslots
