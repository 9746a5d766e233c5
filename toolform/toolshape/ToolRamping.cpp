// Ramping checks of a face mill: how steeply a move may descend into the material.
#include "toolform/toolform.h"

#include <algorithm>
#include <cmath>

#include "cutsolid/slgeometry.h"

namespace {

constexpr double kDegrees = 180.0 / 3.14159265358979323846;

bool ChecksRamping(const tagToolList& tool) {
    return tool.checkramping != 0 && tool.type == kToolFaceMill;
}

} // namespace

// Measures the angle between the move and the tool's downward axis, so the descent is 90 minus
// that angle. With a limit of 3, an angle of 85 means a descent of 5 and returns -1; 88 means 2
// and returns 0. Reaching the limit exactly also returns -1.
long tagToolList::CheckRampingAngle1(const qxpos& move, const tagSLm4x4s& posture) const {
    if (!ChecksRamping(*this)) return 0;
    const qxpos axis = slMultiM3x3(qxpos{0, 0, -1}, &posture);
    const double la = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    const double lm = std::sqrt(move.x * move.x + move.y * move.y + move.z * move.z);
    if (la < 1e-10 || lm < 1e-10) return 0;
    const double c = (axis.x * move.x + axis.y * move.y + axis.z * move.z) / (la * lm);
    // Rounding can push the cosine just past 1, where acos would return NaN.
    const double a = std::acos(std::clamp(c, -1.0, 1.0)) * kDegrees;
    // Plunges along the axis, level moves and climbs pass.
    if (std::fabs(a) <= 1e-10 || std::fabs(a - 90.0) <= 1e-10 || a <= 0.0 || a >= 90.0) return 0;
    return 90.0 - a - rampingangle > -1e-10 ? -1 : 0;
}

long tagToolList::CheckRampingAngle2(const qxpos& move, const tagSLm4x4s& posture) const {
    if (!ChecksRamping(*this)) return 0;
    const qxpos m = slMultiM3x3(move, &posture);
    const double h = std::sqrt(m.x * m.x + m.y * m.y);
    const double v = m.z;
    if (std::fabs(h) < 1e-10 || std::fabs(v) < 1e-10 || v > 0) return 0;
    // A transformed move with h = 10 and v = -0.5 descends by about 2.86 degrees: refused at a
    // limit of 2.5, accepted at 3.
    const double descent = std::atan(std::fabs(v) / h) * kDegrees;
    return descent + 1e-10 > rampingangle ? -1 : 0;
}
