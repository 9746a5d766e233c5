#include "nckernel/kinematics/IndexHeadYonCRoutine.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/HeadChains.h"
#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/interp/RotarySolution.h"
#include "nckernel/kinematics/Kinematics.h"

namespace {

constexpr double kRad = 0.017453292519943295;
constexpr int kPolarInterpolation = 1245;

double g_polarHeldY = 0.0;

double Value(const double* v) {
    return v ? *v : 0.0;
}

// headOrientation = [work] rotationC turn, and its numerical inverse.
void TableOverHead(KinematicState& k, const double* turn) {
    ChainMatrices(k.headOrientation, {k.rotationC, turn});
    if (MachinePlane() != 10) ChainMatrices(k.headOrientation, {k.workMatrix, k.headOrientation});
    InvertMatrix4(k.headOrientationInverse, k.headOrientation);
    PublishHeadOrientations(k);
}

void Reset(KinematicState& k) {
    SetCTableCentreAtZ0(k);
    RebuildWorkMatrices(k);
    HeadMatrixFromAxes(k.headOrientation, k.rotationCopyB, k.rotationCopyA, k.rotationCopyC);
    CopyMatrix4(k.tiltRotation, CurrentChannelState().tiltAboutY);
    InvertMatrix4(k.headOrientationInverse, k.headOrientation);
    PublishHeadOrientations(k);
    TableRotaryTransformYonC();
    IdentityMatrix4(k.programToMachine);
}

void SetTable(KinematicState& k, double c) {
    RotationZMatrix4(k.rotationC, c);
    double head[16];
    ChainMatrices(head, {k.rotationCopyC, k.rotationCopyB});
    TableOverHead(k, head);
    TableRotaryTransformYonC();
}

void SetIndexHead(KinematicState& k, double b, double c) {
    k.indexHeadAngleB = b;
    k.indexHeadAngleC = c;
    RotationYMatrix4(k.rotationCopyB, -b);
    CopyMatrix4(k.tiltRotation, k.rotationCopyB);
    RotationYMatrix4(k.inverseB, b);
    RotationZMatrix4(k.rotationCopyC, -c);
    RotationZMatrix4(k.inverseC, c);
    ChainMatrices(k.headRotation, {k.rotationCopyC, k.rotationCopyB});
    TableOverHead(k, k.headRotation);
}

// The vector turned by the rotation of the attachment on the channel's head (row-vector form).
double* ThroughAttachment(double* out, const double* in1, const double* in2, const double* in3) {
    const double v[3] = {Value(in1), Value(in2), Value(in3)};
    const StationAttachment& a = GetStationAttachment(CurrentStationIndex());
    for (int j = 0; j < 3; ++j)
        out[j] = a.mounted ? v[0] * a.placement[j] + v[1] * a.placement[4 + j] + v[2] * a.placement[8 + j] : v[j];
    return out;
}

} // namespace

double& PolarHeldY() {
    return g_polarHeldY;
}

void TableRotaryTransformYonC() {
    KinematicState& k = CurrentKinematicState();
    double y = g_polarHeldY;
    if (GetCoordinateState().conversionMode != kPolarInterpolation) g_polarHeldY = y = ProgramPosition()[1];
    ComputeHeadTransform();
    SetHeadOffsetMatrix(k);
    double p[3] = {k.tablePivot[0], k.tablePivot[1] + y, k.tablePivot[2]};
    IdentityMatrix4(k.tablePivotMatrix);
    IdentityMatrix4(k.tablePivotInverse);
    for (int i = 0; i < 3; ++i) {
        k.tablePivotMatrix[4 * i + 3] = p[i];
        k.tablePivotInverse[4 * i + 3] = -p[i];
    }
    double m[16];
    ChainMatrices(m, {k.tablePivotMatrix, k.rotationC, k.rotationB, k.tablePivotInverse, k.headOffsetMatrix});
    if (MachinePlane() != 10) ChainMatrices(m, {k.workMatrix, m});
    ChainMatrices(k.transform, {m, k.headTransform});
    CopyMatrix4(CurrentChannelState().kinematicMatrix, k.transform);
}

double* SpnIndexTblYonCRoutine(double* out, int request, double* in1, double* in2, double* in3, double*) {
    out[0] = out[1] = out[2] = 0.0;
    KinematicState& k = CurrentKinematicState();
    switch (request) {
    case KREQ_RESET:
        Reset(k);
        break;
    case KREQ_SET_AXES:
        if (k.indexHeadState == 0)
            SetTable(k, Value(in3) * kRad);
        else
            SetIndexHead(k, Value(in2) * kRad, Value(in3) * kRad);
        break;
    case KREQ_ROTARY_TRAVEL:
        out[2] = SelectRotarySolution(35, in3);
        break;
    case KREQ_HEAD_VECTOR:
        if (k.indexHeadState != 0)
            ApplyPoint(out, k.headRotation, in1, in2, in3);
        else
            ThroughAttachment(out, in1, in2, in3);
        break;
    case KREQ_UPDATE_TRANSFORM:
        if (k.indexHeadState == 0 || k.indexHeadState == 1) TableRotaryTransformYonC();
        break;
    case KREQ_PROGRAM_TO_MACHINE:
        ApplyPoint(out, k.programToMachine, in1, in2, in3);
        break;
    case KREQ_REVERSE_ROTATION:
        IdentityMatrix4(RotaryInverseMatrix());
        break;
    case KREQ_ROTARY_MASK:
        out[2] = 1.0;
        break;
    default:
        // No tool-direction angles, table points or vectors, plane or work rotations.
        break;
    }
    return out;
}
