#include "nckernel/kinematics/Orientation.h"

#include <cmath>
#include <memory>

namespace {

std::unique_ptr<CCdirOrientation> g_orientation;

void Identity(double out[16]) {
    for (int i = 0; i < 16; ++i)
        out[i] = i % 5 == 0 ? 1.0 : 0.0;
}

// [cos t, sin t, 0, 0; -sin t, cos t, 0, 0; 0, 0, 1, 0; 0, 0, 0, 1] with t = -degrees.
void AboutZ(double out[16], double degrees) {
    const double t = -degrees * 3.14159265358979323846 / 180.0;
    Identity(out);
    out[0] = std::cos(t), out[1] = std::sin(t);
    out[4] = -std::sin(t), out[5] = std::cos(t);
}

} // namespace

void COrientation::TotalRotation(double out[16]) const {
    Identity(out);
}

void COrientation::TurnRotation(double out[16]) const {
    Identity(out);
}

void CCdirOrientation::TotalRotation(double out[16]) const {
    AboutZ(out, baseAngle + turnAngle);
}

void CCdirOrientation::TurnRotation(double out[16]) const {
    AboutZ(out, turnAngle);
}

CCdirOrientation* ToolDirectionOrientation() {
    return g_orientation.get();
}

void CreateToolDirectionOrientation() {
    g_orientation = std::make_unique<CCdirOrientation>();
}

void DeleteToolDirectionOrientation() {
    g_orientation.reset();
}
