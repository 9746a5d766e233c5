#include "nckernel/interp/NcInterpState.h"

#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/nctext/NcMessageList.h"

#include <algorithm>

namespace {

constexpr long kCollisionRegionSite = 305;

// Two or more machine axes strictly inside the forbidden box (its corners in either order).
bool InsideCollisionRegion(const double machine[3]) {
    const double* box = GetNcMachineSettings().collisionRegion;
    int inside = 0;
    for (int i = 0; i < 3; ++i) {
        const double lo = std::min(box[i], box[i + 3]);
        const double hi = std::max(box[i], box[i + 3]);
        if (machine[i] > lo && machine[i] < hi) ++inside;
    }
    return inside >= 2;
}

NcInterpState g_interp;
NcPositionState g_position;
ProgramToMachineFn g_toMachine = nullptr;
ChannelFrameFn g_frame = nullptr;

} // namespace

NcInterpState& GetNcInterpState() {
    return g_interp;
}

NcPositionState& GetNcPositionState() {
    return g_position;
}

void ResetNcInterpState() {
    g_interp = NcInterpState{};
    g_position = NcPositionState{};
}

void SetProgramToMachineConversion(ProgramToMachineFn fn) {
    g_toMachine = fn;
}

void SetChannelFrameSource(ChannelFrameFn fn) {
    g_frame = fn;
}

void SetProgramPosition(double x, double y, double z) {
    NcPositionState& p = g_position;
    p.program[0] = x;
    p.program[1] = y;
    p.program[2] = z;
    if (g_toMachine) {
        g_toMachine(p.program, p.machine, p.offsetFree, p.toolTip);
    } else {
        std::copy_n(p.program, 3, p.machine);
        std::copy_n(p.program, 3, p.offsetFree);
        std::copy_n(p.program, 3, p.toolTip);
    }
    const bool machineZero = GetNcMachineSettings().controlPoint == 1;
    double tracked[3];
    for (int i = 0; i < 3; ++i) {
        p.absolute[i] = p.offsetFree[i] + p.channelOrigin[i];
        tracked[i] = machineZero ? p.machine[i] + p.channelOrigin[i] : p.machine[i];
    }
    if (p.trackExtents) {
        for (int i = 0; i < 3; ++i) {
            p.extentMin[i] = std::min(p.extentMin[i], tracked[i]);
            p.extentMax[i] = std::max(p.extentMax[i], tracked[i]);
        }
    }
    p.lowestZ = std::min(p.lowestZ, tracked[2]);
    // Lowered on its own, not only when the run reaches a new low: a tool mounted after a deeper
    // one still records how deep it went itself.
    p.MountedToolLowestZ = std::min(p.MountedToolLowestZ, tracked[2]);
    if (p.collisionRegionCheck != 0 && InsideCollisionRegion(p.machine))
        PostNcMessage(-5030, 0, kCollisionRegionSite, 0);
}

void FillArcCentreVector(int code, double* v) {
    double vec[3];
    switch (code) {
    case 512:
    case 912:
    case -1: // x y i j z
        vec[0] = v[2] - v[0];
        vec[1] = v[3] - v[1];
        vec[2] = 0.0;
        break;
    case 612:
    case 1012: // z x k i y
        vec[0] = v[3] - v[1];
        vec[1] = 0.0;
        vec[2] = v[2] - v[0];
        break;
    case 712:
    case 1112: // y z j k x
        vec[0] = 0.0;
        vec[1] = v[2] - v[0];
        vec[2] = v[3] - v[1];
        break;
    default:
        return;
    }
    double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    if (g_frame) g_frame(m);
    for (int r = 0; r < 3; ++r)
        v[6 + r] = m[3 * r] * vec[0] + m[3 * r + 1] * vec[1] + m[3 * r + 2] * vec[2];
}
