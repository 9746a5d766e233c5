#include "nckernel/GuiCoordCalc.h"

#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/coords/KinematicRoutines.h"
#include "nckernel/kinematics/Kinematics.h"

qxpos guiGetCalcCoordPoint(qxpos origin, qxpos rotary, qxpos offset) {
    const double s[3] = {origin.x + offset.x, origin.y + offset.y, origin.z + offset.z};
    double a = rotary.x, b = rotary.y, c = rotary.z;
    double answer[3] = {};
    // The routine leaves the inverse table rotation of the values in the block state.
    if (CallChannelKinematics(answer, KREQ_REVERSE_ROTATION, &a, &b, &c) == nullptr) return {s[0], s[1], s[2]};
    double q[3];
    TransformPoint4(RotaryInverseMatrix(), s, q);
    return {q[0], q[1], q[2]};
}
