// Closed-form tool dimensions and the tool classification helpers.
#include "toolform/qxltoollib.h"

#include "cutsolid/slutil.h"

#include <cmath>
#include <limits>

namespace {
constexpr double kDeg = 0.017453292519943295;

// A rounded value times 10,000 as a 32-bit integer; out of range gives the smallest integer.
int32_t TenThousandths(double value) {
    const double scaled = value * 10000.0;
    if (!(scaled >= -2147483648.0 && scaled <= 2147483647.0)) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(std::llround(scaled));
}
} // namespace

double qxlGetTaperBallDia(double angle, double radius) {
    return 2 * radius * std::tan((90 - (angle + 90) * 0.5) * kDeg);
}

double qxlGetDrillEdgeLen(double angle, double diameter, double length) {
    const double h = angle * 0.5;
    double e;
    if (h >= 90)
        e = 0;
    else if (h <= 0)
        e = 0.99 * length;
    else
        e = diameter * 0.5 / std::tan(h * kDeg);
    return e < length ? e : 0.99 * length;
}

double qxlGetDrillAngle(double pointLength, double diameter) {
    return 2 * std::fabs(std::atan2(diameter * 0.5, pointLength)) / kDeg;
}

double qxlGetTaperShankDia(double diameter, double taperLength, double angle) {
    return diameter + 2 * taperLength * std::tan(angle * kDeg);
}

double qxlGetStepTaperShankDia(double diameter, double length1, double angle1, double length2,
                               double angle2) {
    return diameter + 2 * (length1 * std::tan(angle1 * kDeg) + length2 * std::tan(angle2 * kDeg));
}

double qxlGetShankDia(long type, double diameter, double length1, double angle1, double length2,
                      double angle2, double neck) {
    switch (type) {
    case kToolFlat:
    case kToolBall:
    case kToolBullnose:
    case kToolTap:
    case kToolBore:
    case kToolDrill:
    case kToolMill:
    case kToolUserDef:
    case kToolBallTaper:
    case kToolChamfer:
        return diameter;
    case kToolTapered:
    case kToolFlatTaper:
        return qxlGetTaperShankDia(diameter, length1, angle1);
    case kToolStepTaper:
        return qxlGetStepTaperShankDia(diameter, length1, angle1, length2, angle2);
    case kToolTslot:
    case kToolTslot2:
    case kToolBackBore:
        return neck;
    default:
        return 0;
    }
}

bool qxlIsMillTool(const tagToolList* tool) {
    return tool && tool->type > 89999;
}

bool qxlIsTurnTool(const tagToolList* tool) {
    return tool && tool->type >= 80000 && tool->type <= 89999;
}

long qxlGetTaperMillType(const tagToolList* tool) {
    if (!tool) return kToolTapered;
    const double r = tool->subvalue1;
    if (std::fabs(r) <= 1e-4) return kToolFlatTaper;
    const int32_t b = TenThousandths(slRoundNum(qxlGetTaperBallDia(tool->angle, r), -4));
    const int32_t d = TenThousandths(slRoundNum(tool->diameter, -4));
    return b < d ? kToolTapered : kToolBallTaper;
}
