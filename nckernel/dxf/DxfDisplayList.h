#pragma once

// The block of OpenGL display lists a view keeps for the DXF display: one list per layer (per plane
// in three-view mode), compiled in that view's GL context and rebuilt at its next draw once the
// rebuild flag is set.

#include <cstdint>

struct qxDxfDisplayList {
    virtual ~qxDxfDisplayList() = default;
    int32_t first = 0; // the first list name; 0 for none
    int32_t count = 0;
    uint8_t rebuild = 0;
};
