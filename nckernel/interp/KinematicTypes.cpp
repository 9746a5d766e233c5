#include "nckernel/interp/KinematicTypes.h"

#include <cwchar>

namespace {

ChannelKinematics g_channels[48];

} // namespace

int FindKinematicType(const wchar_t* name) {
    if (name == nullptr) return -1;
    for (int i = 0; kinematicsTable[i].name != nullptr; ++i)
        if (std::wcscmp(kinematicsTable[i].name, name) == 0) return i;
    return -1;
}

int DefaultKinematicType() {
    return 6;
}

ChannelKinematics& GetChannelKinematics(int channel) {
    return g_channels[channel >= 0 && channel < 48 ? channel : 0];
}

void ResetChannelKinematics() {
    for (ChannelKinematics& c : g_channels)
        c = ChannelKinematics{};
}
