#include "nckernel/coords/ChannelState.h"
#include "nckernel/motion/CompCommands.h"
#include "nckernel/motion/LatheOffsets.h"
#include "nckernel/motion/MotionState.h"

#include <cmath>

namespace {

constexpr double kAxisTolerance = 1e-10;

constexpr int L = 1421;
constexpr int R = 1431;
constexpr int K = 14070; // keep the side
constexpr int N = 14071; // no nose direction: no compensation

// Side by the tool's nose tip (rows 0-9) and the move's direction class (columns 1-8): the side
// that keeps the nose on the material whichever way the move runs.
constexpr int kAutoSides[10][8] = {
    {N, N, N, N, N, N, N, N}, {R, K, L, L, L, K, R, R}, {R, R, R, K, L, L, L, K}, {L, K, R, R, R, K, L, L},
    {L, L, L, K, R, R, R, K}, {K, L, L, L, K, R, R, R}, {R, R, K, L, L, L, K, R}, {K, R, R, R, K, L, L, L},
    {L, L, K, R, R, R, K, L}, {N, N, N, N, N, N, N, N},
};

} // namespace

int DirectionQuadrant(double a, double b) {
    const bool aZero = std::fabs(a) <= kAxisTolerance, bZero = std::fabs(b) <= kAxisTolerance;
    if (aZero && bZero) return -1;
    if (a > 0.0 && bZero) return 1;
    if (a > 0.0 && b > 0.0) return 2;
    if (aZero && b > 0.0) return 3;
    if (a < 0.0 && b > 0.0) return 4;
    if (a < 0.0 && bZero) return 5;
    if (a < 0.0 && b < 0.0) return 6;
    if (aZero && b < 0.0) return 7;
    if (a > 0.0 && b < 0.0) return 8;
    return -1; // NaN
}

int AutoCompSide(int tip, int directionClass) {
    if (tip < 0 || tip > 9 || directionClass < 1 || directionClass > 8) return -1;
    return kAutoSides[tip][directionClass - 1];
}

int SeicosAutoCompSide(double dx, double dy) {
    const ToolOffsetState& t = GetToolOffsetState();
    if (!t.ToolCompEnabled || RunMode() == 1204) return 0;
    const int q = DirectionQuadrant(dx, dy);
    if (q < 0) return q;
    // No row is no nose direction (tip 0); a tip that is no small number is outside the table.
    const double* cell = LatheOffsetCell(t.DNumber, LatheColumn::Tip);
    const double tip = cell != nullptr ? *cell : 0.0;
    GetCompensationState().CompModeState = 14143;
    return AutoCompSide(tip >= -1.0 && tip <= 10.0 ? static_cast<int>(tip) : -1, q);
}

int QuadrantOffsetVector(double vector[3], double a, double b, int side, double amount) {
    if (!GetToolOffsetState().ToolCompEnabled || RunMode() == 1204) return 0;
    const int q = DirectionQuadrant(a, b);
    const bool left = side == 1420 || side == 1421;
    const bool right = side == 1430 || side == 1431;
    if (q < 1 || (!left && !right)) return 0;
    const double s = left ? 1.0 : -1.0;
    vector[0] = vector[1] = vector[2] = 0.0;
    switch (q) {
    case 1:
        vector[0] = s * amount;
        break;
    case 3:
        vector[2] = -s * amount;
        break;
    case 5:
        vector[0] = -s * amount;
        break;
    case 7:
        vector[2] = s * amount;
        break;
    default: {
        const double length = std::hypot(a, b);
        vector[0] = s * a / length * amount;
        vector[2] = -s * b / length * amount;
        break;
    }
    }
    return 0;
}
