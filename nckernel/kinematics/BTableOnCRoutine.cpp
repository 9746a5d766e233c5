#include "nckernel/kinematics/BTableOnCRoutine.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/interp/RotarySolution.h"
#include "nckernel/kinematics/Kinematics.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/motion/RotaryAxes.h"

namespace {

constexpr double kRad = 0.017453292519943295;

void Reset(KinematicState& k) {
    AxisCentreOnMachine(2, true, k.tableCentreC);
    AxisCentreOnMachine(1, true, k.tableCentreB);
    // The B axis crosses the C axis: one pivot serves both.
    SetTablePivot(k, k.tableCentreC[0] == k.tableCentreB[0], k.tableCentreB[0], k.tableCentreC[1], k.tableCentreB[2]);
    RebuildWorkMatrices(k);
    SetHeadOrientations(k, k.rotationCopyC, k.rotationCopyB, nullptr, k.inverseB, k.inverseC, nullptr);
    TableRotaryTransformBonC();
    IdentityMatrix4(k.programToMachine);
}

// Rebuilds a table only when its value changed since the last rebuild.
void SetAxes(KinematicState& k, double b, double c) {
    if (!(c == k.lastAngles[2])) {
        RotationZMatrix4(k.rotationC, c * kRad + k.indexHeadAngleC);
        CopyMatrix4(k.rotationCopyC, k.rotationC);
        RotationZMatrix4(k.inverseC, k.indexHeadAngleC - c * kRad);
        k.lastAngles[2] = c;
    }
    if (!(b == k.lastAngles[1])) {
        RotationYMatrix4(k.rotationB, b * kRad + k.indexHeadAngleB);
        CopyMatrix4(k.rotationCopyB, k.rotationB);
        RotationYMatrix4(k.inverseB, k.indexHeadAngleB - b * kRad);
        k.lastAngles[1] = b;
    }
    TableRotaryTransformBonC();
    SetHeadOrientations(k, k.rotationCopyC, k.rotationCopyB, nullptr, k.inverseB, k.inverseC, nullptr);
}

double Value(const double* v) {
    return v ? *v : 0.0;
}

} // namespace

void TableRotaryTransformBonC() {
    KinematicState& k = CurrentKinematicState();
    SetHeadOffsetMatrix(k);
    double m[16];
    if (k.stateFlags == 0) {
        SetPivotMatrices(k);
        ChainMatrices(m, {k.tablePivotMatrix, k.rotationB, k.rotationC, k.tablePivotInverse, k.headOffsetMatrix});
    } else {
        // Each table about its own axis: B through (x, z) of its centre, C through (x, y).
        const double pB[3] = {k.tableCentreB[0], 0.0, k.tableCentreB[2]};
        const double pC[3] = {k.tableCentreC[0], k.tableCentreC[1], 0.0};
        double turnB[16], turnC[16];
        AboutPoint(turnB, k.rotationB, pB);
        AboutPoint(turnC, k.rotationC, pC);
        ChainMatrices(m, {turnB, turnC, k.headOffsetMatrix});
    }
    FinishTableTransform(k, m);
}

double* TableBonCRoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra) {
    out[0] = out[1] = out[2] = 0.0;
    KinematicState& k = CurrentKinematicState();
    const double b = Value(in2) * kRad, c = Value(in3) * kRad;
    double rb[16], rc[16], gb[16], gc[16], m[16];
    switch (request) {
    case KREQ_RESET:
        Reset(k);
        break;
    case KREQ_SET_AXES:
        SetAxes(k, Value(in2), Value(in3));
        break;
    case KREQ_ROTARY_TRAVEL:
        out[1] = SelectRotarySolution(34, in2);
        out[2] = SelectRotarySolution(35, in3);
        break;
    case KREQ_HEAD_VECTOR:
        CopyInputs(out, in1, in2, in3);
        break;
    case KREQ_UPDATE_TRANSFORM:
        TableRotaryTransformBonC();
        break;
    case KREQ_TABLE_POINT:
        if (extra == nullptr) break;
        AboutTableCentre(gc, AxisRotationMatrixC(rc, c), k.tableCentreC);
        AboutTableCentre(gb, RotationYMatrix4(rb, b), k.tableCentreB);
        ChainMatrices(m, {gb, gc});
        TransformPoint4(m, extra, out);
        break;
    case KREQ_PROGRAM_TO_MACHINE:
        ApplyPoint(out, k.programToMachine, in1, in2, in3);
        break;
    case KREQ_TABLE_VECTOR:
        if (extra == nullptr) break;
        AxisRotationMatrixC(rc, -c);
        RotationYMatrix4(rb, -b);
        ChainMatrices(m, {rc, rb});
        TransformVector4(m, extra, out);
        break;
    case KREQ_WORK_ROTATION: {
        const double thetaB = (k.rotaryOffsets[1] + k.rotaryOffsets[4]) * kRad;
        const double thetaC = (k.rotaryOffsets[2] + k.rotaryOffsets[5]) * kRad;
        double gbo[16], gco[16];
        AboutTableCentre(gc, RotationZMatrix4(rc, -c), k.tableCentreC);
        AboutTableCentre(gb, RotationYMatrix4(rb, -b), k.tableCentreB);
        AboutTableCentre(gbo, RotationYMatrix4(rb, -thetaB), k.tableCentreB);
        AboutTableCentre(gco, RotationZMatrix4(rc, -thetaC), k.tableCentreC);
        ChainMatrices(k.workRotation, {gc, gb, gbo, gco});
        out[1] = Value(in2);
        out[2] = Value(in3);
        break;
    }
    case KREQ_REVERSE_ROTATION:
        CentredAxisMatrixC(gc, -Value(in3));
        CentredAxisMatrixB(gb, -Value(in2), false);
        ChainMatrices(RotaryInverseMatrix(), {gb, gc});
        break;
    case KREQ_ROTARY_MASK:
        out[1] = out[2] = 1.0;
        break;
    case KREQ_PREVIEW_MATRIX:
        CentredAxisMatrixB(gb, Value(in2), false);
        CentredAxisMatrixC(gc, Value(in3));
        // The B table turns the work first, the C table carrying it last.
        ChainMatrices(k.previewMatrix, {gc, gb});
        break;
    default:
        break;
    }
    return out;
}
