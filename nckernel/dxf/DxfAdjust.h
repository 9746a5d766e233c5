#pragma once

// The adjust points of the DXF display: set from picks or typed, their shift in the drawing's axes.

#include "cutsolid/sltypes.h"

#include <cstdint>

struct DxfAdjustInfo {
    qxpos start{0, 0, 0};
    qxpos end{0, 0, 0};
    qxpos translation{0, 0, 0};
    bool startSet = false;
    int32_t layer = -1;
};

DxfAdjustInfo& GetDxfAdjustInfo();
// Start (or end) := point; translation := (end - start) turned by the inverse display rotation.
void ApplyDxfAdjustInfo(const qxpos& point, bool start);
