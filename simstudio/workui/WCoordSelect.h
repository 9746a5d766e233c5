// What the work-coordinate selection returns for the selected row of a channel's list.
#pragma once

#include "nckernel/GuiPackParams.h"
#include "simstudio/settings/ProcessCoord.h"

#include <array>
#include <string>
#include <vector>

struct WCoordSelection {
    std::array<double, 3> position{0, 0, 0};
    std::array<double, 3> second{0, 0, 0}; // A, B, C
    std::array<double, 3> shift{0, 0, 0};  // the additional axes parallel to X, Y, Z
    std::wstring name;
};

// From a pack the list's selection filled. With addShift, the shift's X, Y or Z is added to the
// position once for each additional axis of the channel parallel to X, Y or Z.
WCoordSelection WCoordSelectResult(const tagGUIPackParams& pack, const std::vector<ProcessCoordModel::Axis>& axes,
                                   bool addShift);
