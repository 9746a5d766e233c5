#include "nckernel/kinematics/TableCInvZRoutine.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/kinematics/Kinematics.h"
#include "nckernel/kinematics/TableRoutines.h"

#include <cmath>

namespace {

constexpr double kRad = 0.017453292519943295;
constexpr double kPi = 3.141592653589793;

// The reversed Z turns the tool orientation half a turn about X. The transform carries its half turn
// from the reset on, so the orientation must too: built only on a C change, the tool would stand
// upside down after a reset or a tool tilt until C next moved.
void SetReversedOrientations(KinematicState& k) {
    SetHeadOrientations(k, k.rotationCopyC, nullptr, nullptr, k.inverseC, nullptr, nullptr);
    double x[16], xBack[16];
    RotationXMatrix4(x, kPi);
    RotationXMatrix4(xBack, -kPi);
    ChainMatrices(k.headOrientation, {x, k.headOrientation});
    ChainMatrices(k.headOrientationInverse, {k.headOrientationInverse, xBack});
    PublishHeadOrientations(k);
}

void SetC(KinematicState& k, double c) {
    if (c == k.lastAngles[2]) return;
    RotationZMatrix4(k.rotationC, c * kRad);
    CopyMatrix4(k.rotationCopyC, k.rotationC);
    RotationZMatrix4(k.inverseC, -c * kRad);
    k.lastAngles[2] = c;
    SetReversedOrientations(k);
}

} // namespace

void TableRotaryTransformInvZ() {
    KinematicState& k = CurrentKinematicState();
    ComputeHeadTransform();
    SetHeadOffsetMatrix(k);
    SetPivotMatrices(k);
    double m[16], x[16], z[16];
    ChainMatrices(m, {k.tablePivotMatrix, k.tableRotation, k.tablePivotInverse, k.headOffsetMatrix});
    if (MachinePlane() != 10) ChainMatrices(m, {k.workMatrix, m});
    RotationXMatrix4(x, kPi);
    RotationZMatrix4(z, kPi);
    ChainMatrices(k.transform, {z, x, m, k.headTransform});
    // The coordinate chain turns program points into machine points with this matrix.
    CopyMatrix4(CurrentChannelState().kinematicMatrix, k.transform);
}

double* TableCInvZRoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra) {
    out[0] = out[1] = out[2] = 0.0;
    KinematicState& k = CurrentKinematicState();
    switch (request) {
    case KREQ_RESET:
        // The C table's reset, finished with this machine's transform step.
        TableCRoutine(out, KREQ_RESET, in1, in2, in3, extra);
        SetReversedOrientations(k);
        TableRotaryTransformInvZ();
        out[0] = out[1] = out[2] = 0.0;
        break;
    case KREQ_SET_AXES:
        SetC(k, in3 ? *in3 : 0.0);
        ChainMatrices(k.tableRotation, {k.rotationC, k.rotationA});
        TableRotaryTransformInvZ();
        break;
    case KREQ_UPDATE_TRANSFORM:
        TableRotaryTransformInvZ();
        break;
    case KREQ_ROTARY_TRAVEL:
    case KREQ_HEAD_VECTOR:
    case KREQ_TABLE_POINT:
    case KREQ_PROGRAM_TO_MACHINE:
    case KREQ_TABLE_VECTOR:
    case KREQ_WORK_ROTATION:
    case KREQ_REVERSE_ROTATION:
    case KREQ_ROTARY_MASK:
    case KREQ_PREVIEW_MATRIX:
        TableCRoutine(out, request, in1, in2, in3, extra);
        break;
    case KREQ_TOOL_TILT:
        TableCRoutine(out, request, in1, in2, in3, extra);
        SetReversedOrientations(k);
        break;
    default:
        // No tool-direction angles, tilted planes or slanted axes.
        break;
    }
    return out;
}
