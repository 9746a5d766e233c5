#pragma once

// The kinematic types a channel's MULTIAXIS line names, and the kinematics of the 48 channels.

#include <cstdint>

struct KinematicTypeRow {
    const wchar_t* name; // null in the terminating row
    int32_t type;
    int32_t textId;  // description text, -1 none
    int32_t routine; // rows with one routine share this number
};

inline constexpr int kKinematicTypeCount = 42;
extern const KinematicTypeRow KinematicTypeTable[kKinematicTypeCount + 1];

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
