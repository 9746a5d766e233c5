#include "nckernel/dialects/WrittenAxisWord.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/AxisWordHelpers.h"
#include "nckernel/interp/KinematicTypes.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/motion/AxisWords.h"

#include <cmath>

namespace {

// The rotary axis (0 A, 1 B, 2 C) whose factor scaled the A word in its own slot this block, or -1
// when A was taken as no such axis. An A letter bound to the plain B or C axis leaves its own slot
// as written.
int ScalingRotaryOfA() {
    const NcAddressGroup* group = FindAddressGroup(L'A');
    if (group == nullptr) return -1;
    static const struct {
        NcCommandHandler handler;
        int rotary;
    } kScaling[] = {{OnCmd_A_AXIS, 0},     {OnCmd_ABS_A_AXIS, 0},  {OnCmd_ABS_B_AXIS, 1},
                    {OnCmd_ABS_C_AXIS, 2}, {OnCmd_INCR_A_AXIS, 0}, {OnCmd_INCR_B_AXIS, 1},
                    {OnCmd_INCR_C_AXIS, 2}};
    for (const NcCommandDef* d = group->definitions; d != nullptr; d = d->next) {
        if (d->blockMark == 0) continue;
        for (const auto& k : kScaling)
            if (d->handler == k.handler) return k.rotary;
    }
    return -1;
}

} // namespace

double WrittenAWordValue(const NcWordSlot& word) {
    const int rotary = ScalingRotaryOfA();
    if (rotary < 0) return word.value;
    int channel = FindChannelOfAxes();
    if (channel < 0) channel = CurrentChannel();
    const double factor = GetChannelKinematics(channel).parameters[rotary];
    const double dimension = GetNcMachineSettings().dimension2;
    double v = word.value;
    if (word.decimalPoint == 1 || factor == 0.0) {
        if (dimension == 0.0) return word.value;
        v /= dimension;
    } else {
        v /= std::fabs(factor);
    }
    const double nearest = std::round(v);
    return std::fabs(v - nearest) < 1e-6 ? nearest : v;
}
