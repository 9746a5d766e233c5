/*
 * Answers the kinematic requests for a turret over a C table, in two variants that share
 * CommonRequest. indexHeadState decides what the B and C inputs mean: at 0 the C angle turns the
 * table and the transform follows, otherwise B and C orient the turret and only head matrices
 * change. The B -90 variant keeps the transform split around the table rotation, so a table turn
 * can reuse both halves; they have to be composed by a reset or an update request first.
 */
#include "nckernel/kinematics/TurretRoutines.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/interp/RotarySolution.h"
#include "nckernel/kinematics/Kinematics.h"

namespace {

constexpr double kRad = 0.017453292519943295;
constexpr double kHalfPi = 1.5707963267948966;

double Value(const double* v) {
    return v ? *v : 0.0;
}

void ResetTable(KinematicState& k) {
    SetCTableCentreAtZ0(k);
    RebuildWorkMatrices(k);
}

// The C-table mode's table turn (right-handed by -c about Z) and its inverse.
void SetTableC(KinematicState& k, double c) {
    RotationZMatrix4(k.rotationC, c);
    CopyMatrix4(k.rotationCopyC, k.rotationC);
    RotationZMatrix4(k.inverseC, -c);
}

// The B-posture mode's turret turn: Ry(b), then Rz(c) in the opposite sense to the table mode. Only
// the copies and inverses change; the table's rotations and transform stay.
void SetTurretPosture(KinematicState& k, double b, double c) {
    // These angles are kept in radians, unlike the degrees the requests bring in.
    k.indexHeadAngleB = b;
    k.indexHeadAngleC = c;
    RotationYMatrix4(k.rotationCopyB, -b);
    RotationYMatrix4(k.inverseB, b);
    RotationZMatrix4(k.rotationCopyC, -c);
    RotationZMatrix4(k.inverseC, c);
}

// headOrientation = [work] rotationC turn postureRotation and its inverse, for the B -90 turret.
void PostureOrientation(KinematicState& k, const double* turn) {
    // The work matrix is multiplied in before the inverse is taken, so the inverse covers it too,
    // and publishing comes last, when both matrices are ready. Machine plane 10 goes without the
    // work factor.
    ChainMatrices(k.headOrientation, {k.rotationC, turn, k.postureRotation});
    if (MachinePlane() != 10) ChainMatrices(k.headOrientation, {k.workMatrix, k.headOrientation});
    InvertMatrix4(k.headOrientationInverse, k.headOrientation);
    PublishHeadOrientations(k);
}

// The requests both turrets answer alike.
void CommonRequest(KinematicState& k, double* out, int request, double* in1, double* in2, double* in3) {
    switch (request) {
    case KREQ_ROTARY_TRAVEL:
        // C is the only rotary axis answered for; out[0] and out[1] keep the zeros set by the
        // caller.
        out[2] = SelectRotarySolution(35, in3);
        return;
    case KREQ_PROGRAM_TO_MACHINE:
        ApplyPoint(out, k.programToMachine, in1, in2, in3);
        return;
    case KREQ_REVERSE_ROTATION:
        // With a single table there is no product to form, so the centred turn by -C is written
        // straight into the shared matrix.
        CentredAxisMatrixC(RotaryInverseMatrix(), -Value(in3));
        return;
    case KREQ_ROTARY_MASK:
        out[2] = 1.0;
        return;
    case KREQ_PREVIEW_MATRIX:
        CentredAxisMatrixC(k.previewMatrix, Value(in3));
        return;
    default:
        // No tool-direction angles, table points or vectors, plane or work rotations.
        return;
    }
}

} // namespace

void ComposeTurretChain() {
    KinematicState& k = CurrentKinematicState();
    SetHeadOffsetMatrix(k);
    SetPivotMatrices(k);
    double tool[16];
    IdentityMatrix4(tool);
    // Elements 3, 7 and 11 are the last column of a row-major matrix, so this is a pure shift by
    // the tool offset.
    tool[3] = k.toolOffsetVector[0];
    tool[7] = k.toolOffsetVector[1];
    tool[11] = k.toolOffsetVector[2];
    // The halves hold no work matrix; whoever joins them multiplies it on afterwards, as the next
    // lines and the table branch of TurretBm90TblCRoutine do. A new tool offset or pivot reaches
    // the halves only through this function.
    ChainMatrices(k.innerChain, {k.tablePivotInverse, k.headOffsetMatrix, k.headBaseMatrix, tool});
    CopyMatrix4(k.outerChain, k.tablePivotMatrix);
    ChainMatrices(k.transform, {k.outerChain, k.tableRotation, k.innerChain});
    if (MachinePlane() != 10) ChainMatrices(k.transform, {k.workMatrix, k.transform});
    CopyMatrix4(CurrentChannelState().kinematicMatrix, k.transform);
}

double* TurretTblCRoutine(double* out, int request, double* in1, double* in2, double* in3, double*) {
    out[0] = out[1] = out[2] = 0.0;
    KinematicState& k = CurrentKinematicState();
    switch (request) {
    case KREQ_RESET:
        ResetTable(k);
        SetAllAxisOrientations(k);
        TableRotaryTransform();
        IdentityMatrix4(k.programToMachine);
        return out;
    case KREQ_SET_AXES:
        if (k.indexHeadState == 0) {
            SetTableC(k, Value(in3) * kRad);
            SetAllAxisOrientations(k);
            // TableRotaryTransform comes after this product so that it can work from the new table
            // rotation.
            ChainMatrices(k.tableRotation, {k.rotationC, k.rotationB});
            TableRotaryTransform();
        } else {
            SetTurretPosture(k, Value(in2) * kRad, Value(in3) * kRad);
            // The head vectors (tool offset and length) follow the turret's B and C posture.
            ChainMatrices(k.headRotation, {k.rotationCopyC, k.rotationCopyB});
            SetAllAxisOrientations(k);
        }
        return out;
    // At B 90 and C 0 a tool vector (0, 0, 100) comes out as (100, 0, 0); with C 90 as well it
    // becomes (0, 100, 0), because B is applied before C. In table mode the vector passes through
    // unchanged.
    case KREQ_HEAD_VECTOR:
        if (k.indexHeadState != 0)
            ApplyPoint(out, k.headRotation, in1, in2, in3);
        else
            CopyInputs(out, in1, in2, in3);
        return out;
    case KREQ_UPDATE_TRANSFORM:
        TableRotaryTransform();
        return out;
    default:
        CommonRequest(k, out, request, in1, in2, in3);
        return out;
    }
}

double* TurretBm90TblCRoutine(double* out, int request, double* in1, double* in2, double* in3, double*) {
    out[0] = out[1] = out[2] = 0.0;
    KinematicState& k = CurrentKinematicState();
    switch (request) {
    case KREQ_RESET:
        ResetTable(k);
        // The turret's fixed posture: rows (cos, 0, -sin), (0, 1, 0), (sin, 0, cos) of pi/2.
        RotationYMatrix4(k.postureRotation, kHalfPi);
        SetAllAxisOrientations(k);
        ComposeTurretChain();
        IdentityMatrix4(k.programToMachine);
        return out;
    case KREQ_SET_AXES:
        if (k.indexHeadState == 0) {
            // Only the table turns; its copy and inverse keep the turret's posture.
            RotationZMatrix4(k.rotationC, Value(in3) * kRad);
            double turn[16];
            // The copies still hold the last turret posture, since this branch writes only
            // rotationC.
            ChainMatrices(turn, {k.rotationCopyC, k.rotationCopyB});
            PostureOrientation(k, turn);
            ChainMatrices(k.tableRotation, {k.rotationC, k.rotationB});
            ChainMatrices(k.transform, {k.outerChain, k.tableRotation, k.innerChain});
            if (MachinePlane() != 10) ChainMatrices(k.transform, {k.workMatrix, k.transform});
            CopyMatrix4(CurrentChannelState().kinematicMatrix, k.transform);
        } else {
            SetTurretPosture(k, Value(in2) * kRad, Value(in3) * kRad);
            // tiltRotation joins the B turn to the fixed posture, while headRotation leaves the
            // posture out; PostureOrientation adds it as its last factor.
            ChainMatrices(k.tiltRotation, {k.rotationCopyB, k.postureRotation});
            ChainMatrices(k.headRotation, {k.rotationCopyC, k.rotationCopyB});
            PostureOrientation(k, k.headRotation);
        }
        return out;
    case KREQ_HEAD_VECTOR:
        // Applied in table mode too, where headRotation is still the one from the last turret
        // posture.
        ApplyPoint(out, k.headRotation, in1, in2, in3);
        return out;
    case KREQ_UPDATE_TRANSFORM:
        // Other index-head states leave the transform as it is.
        if (k.indexHeadState == 0 || k.indexHeadState == 1) ComposeTurretChain();
        return out;
    default:
        CommonRequest(k, out, request, in1, in2, in3);
        return out;
    }
}
