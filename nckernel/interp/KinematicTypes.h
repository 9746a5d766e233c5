#pragma once

// The kinematic type a channel's MULTIAXIS line names (a row of kinematicsTable) and the line's
// values, for the 48 channels.

#include "nckernel/kinematics/Kinematics.h"

#include <cstdint>

// Row whose name equals the text exactly, or -1.
int FindKinematicType(const wchar_t* name);
// The row of TABLE_ABC, the default kinematics.
int DefaultKinematicType();

struct ChannelKinematics {
    int32_t typeRow = 6; // TABLE_ABC
    double parameters[10] = {};
};

ChannelKinematics& GetChannelKinematics(int channel);
// Every channel back to the default kinematics with cleared parameters.
void ResetChannelKinematics();
