#include "nckernel/interp/RotarySolution.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/KinematicTypes.h"

#include <cmath>

namespace {

double ZeroOffset(const CoordinateState& s, int axis) {
    return s.RotaryWorkOffset[axis] + s.RotaryOriginShift[axis] + s.RotaryLocalOffset[axis];
}

double Normalised0To360(double a) {
    a = std::fmod(a, 360.0);
    return a < 0.0 ? a + 360.0 : a;
}

} // namespace

// Only the plain positioning (mode digit 0) is known: the target is the word itself, the travel the
// difference from where the axis stands, which the axis then holds for the next solution.
double SelectRotarySolution(int letterCode, double* word) {
    if (word == nullptr || letterCode < 33 || letterCode > 35) return 0.0;
    const int axis = letterCode - 33;
    CoordinateState& s = GetCoordinateState();
    const double target = *word + ZeroOffset(s, axis);
    if (!std::isfinite(target)) return 0.0;
    double travel = target - s.RotaryAxisAngle[axis];
    s.RotaryAxisAngle[axis] = target;
    if (GetChannelKinematics(CurrentChannel()).parameters[3 + axis] < 0.0) travel = -travel;
    *word = Normalised0To360(target);
    return travel;
}
