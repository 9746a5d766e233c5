#include "nckernel/interp/RotarySolution.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/KinematicTypes.h"
#include "nckernel/machinedef/MachineSwitches.h"

#include <cmath>

namespace {

double ZeroOffset(const CoordinateState& s, int axis) {
    return s.RotaryWorkOffset[axis] + s.RotaryOriginShift[axis] + s.RotaryLocalOffset[axis];
}

// A word from a variable can lie many turns away: the remainder is taken at once, not turn by turn.
double Into0To360(double a) {
    if (a >= 0.0 && a < 360.0) return a;
    a = std::fmod(a, 360.0);
    if (a < 0.0) a += 360.0;
    return a >= 360.0 ? 0.0 : a;
}

// The short way from m to the target: the difference into [0, 360), above 180 the other way.
double ShortestTravel(double target, double m) {
    const double travel = Into0To360(target - m);
    return travel > 180.0 + 1e-10 ? travel - 360.0 : travel;
}

bool InToolOrientationLengthComp() {
    switch (LengthCompMode()) {
    case 1517:
    case 1518:
    case 1519:
    case 1521:
    case 1522:
        return true;
    default:
        return false;
    }
}

int16_t g_rotaryOverride = 0;

} // namespace

int16_t& RotaryOverrideFlag() {
    return g_rotaryOverride;
}

int RotaryPositioningModeOf(int axis) {
    if (axis < 0 || axis > 2) return kRotaryShortestWay;
    // LC5_ROTSHORT: under a tool-orientation length compensation every axis takes the short way.
    if (machineSwitches[kRotaryShortWaySwitch] == 1 && InToolOrientationLengthComp())
        return kRotaryShortestWay;
    const double parameter = GetChannelKinematics(CurrentChannel()).parameters[6];
    int mode = kRotaryShortestWay;
    if (std::isfinite(parameter)) {
        const long digits = std::lround(std::fabs(parameter));
        const long divisor = axis == 0 ? 100 : axis == 1 ? 10 : 1;
        mode = static_cast<int>(digits / divisor % 10);
    }
    if (g_rotaryOverride != 0) {
        // ROTSYSVAL_A/B/C replace the digit; left at -1 they keep it, but not the linear mode.
        const int key = static_cast<int16_t>(machineSwitches[kRotarySystemValueSlot + axis]);
        if (key != -1)
            mode = key;
        else if (mode == kRotaryLinear)
            mode = kRotaryShortestWay;
    }
    return mode >= 0 && mode <= kRotaryShortestAlways ? mode : kRotaryShortestWay;
}

double RolloverRotaryAngle(int axisCode, double* value) {
    if (axisCode < 0x21 || axisCode > 0x23) return 0.0;
    const int axis = axisCode - 0x21;
    if (value == nullptr || !std::isfinite(*value)) return 0.0;
    CoordinateState& s = GetCoordinateState();
    const int mode = RotaryPositioningModeOf(axis);
    const double w = *value, o = ZeroOffset(s, axis), m = s.RotaryAxisAngle[axis];
    const bool incremental = s.IncrementalMode == 1 && mode != kRotaryShortestAlways;
    // The caller made the absolute program target of an incremental word: the increment is its
    // distance from the program position.
    const double increment = w - s.RotaryProgramPosition[axis];
    double target, travel;
    if (incremental) {
        target = m + increment;
        travel = increment;
    } else if (mode == kRotarySignedTarget) {
        target = std::fabs(w) + o;
        // Forward up to a turn short of the target, or backward; a target more than a turn ahead
        // is still reached backward for a negative word.
        travel = w >= 0.0 ? Into0To360(target - m) : -Into0To360(m - target);
        if (travel == 0.0) travel = 0.0; // no negative zero
    } else if (mode == kRotaryDirected) {
        target = w + o;
        const double t = Into0To360(target), d = t - m;
        if (s.RotaryDirectionCommand[axis] <= 1)
            travel = m < t ? d - 360.0 : d;
        else
            travel = m <= t ? d : d + 360.0;
    } else if (mode == kRotaryLinear) {
        target = w + o;
        travel = target - m;
    } else {
        target = w + o;
        travel = ShortestTravel(target, m);
    }
    if (mode == kRotaryLinear) {
        *value = s.RotaryAxisAngle[axis] = target;
    } else {
        *value = s.RotaryAxisAngle[axis] = Into0To360(target);
    }
    if (GetChannelKinematics(CurrentChannel()).parameters[3 + axis] < 0.0) travel = -travel;
    return travel;
}

double SelectRotarySolution(int letterCode, double* word) {
    if (letterCode < 33 || letterCode > 35) return 0.0;
    return RolloverRotaryAngle(0x21 + letterCode - 33, word);
}
