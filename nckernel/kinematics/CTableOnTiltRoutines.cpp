#include "nckernel/kinematics/CTableOnTiltRoutines.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/interp/RotarySolution.h"
#include "nckernel/kinematics/DirectionAngles.h"
#include "nckernel/kinematics/Kinematics.h"
#include "nckernel/kinematics/RotateAxis.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/MachineSwitches.h"
#include "nckernel/motion/RotaryAxes.h"

#include <cmath>

namespace {

constexpr double kRad = 0.017453292519943295;

// tilt 0: the C table rides on an A table; 1: on a B table.
struct CTableOnTilt {
    int tilt;
    const DirectionAngleMember* solver;
};

const CTableOnTilt kConA = {0, &TableConADirectionAngles};
const CTableOnTilt kConB = {1, &TableConBDirectionAngles};

double* Tilt(const CTableOnTilt& h, double* out, double t) {
    return h.tilt == 0 ? AxisRotationMatrixA(out, t) : AxisRotationMatrixB(out, t);
}
// Rz(t) turns by t about Z (right-handed); the C rotation is never the axis object's.
double* Rz(double* out, double t) {
    return RotationZMatrix4(out, -t);
}

double* Centre(const CTableOnTilt& h, KinematicState& k) {
    return h.tilt == 0 ? k.tableCentreA : k.tableCentreB;
}
double* TiltRotation(const CTableOnTilt& h, KinematicState& k) {
    return h.tilt == 0 ? k.rotationA : k.rotationB;
}
double* TiltCopy(const CTableOnTilt& h, KinematicState& k) {
    return h.tilt == 0 ? k.rotationCopyA : k.rotationCopyB;
}
double* TiltInverse(const CTableOnTilt& h, KinematicState& k) {
    return h.tilt == 0 ? k.inverseA : k.inverseB;
}

double* GT(const CTableOnTilt& h, KinematicState& k, double* out, double t) {
    double r[16];
    return AboutTableCentre(out, Tilt(h, r, t), Centre(h, k));
}
double* GC(KinematicState& k, double* out, double t) {
    double r[16];
    return AboutTableCentre(out, Rz(r, t), k.tableCentreC);
}

void Transform(const CTableOnTilt& h, KinematicState& k) {
    SetHeadOffsetMatrix(k);
    double m[16];
    const double* rotation = TiltRotation(h, k);
    if (k.stateFlags == 0) {
        SetPivotMatrices(k);
        ChainMatrices(m, {k.tablePivotMatrix, k.rotationC, rotation, k.tablePivotInverse, k.headOffsetMatrix});
    } else {
        // Two pivots: the tilt turn ignores its centre's component along its axis, the C turn z.
        const double* c = Centre(h, k);
        const double pT[3] = {h.tilt == 0 ? 0.0 : c[0], h.tilt == 0 ? c[1] : 0.0, c[2]};
        const double pC[3] = {k.tableCentreC[0], k.tableCentreC[1], 0.0};
        double turnC[16], turnT[16];
        AboutPoint(turnC, k.rotationC, pC);
        AboutPoint(turnT, rotation, pT);
        ChainMatrices(m, {turnC, turnT, k.headOffsetMatrix});
    }
    FinishTableTransform(k, m);
}

void Orientations(const CTableOnTilt& h, KinematicState& k) {
    SetHeadOrientations(k, TiltCopy(h, k), k.rotationCopyC, nullptr, k.inverseC, TiltInverse(h, k), nullptr);
}

void Reset(const CTableOnTilt& h, KinematicState& k) {
    CRotateAxisTable& table = GetRotateAxisTable();
    table.rotaryAxisIndex[1 - h.tilt] = -1;
    table.rotaryAxisIndex[h.tilt] = FindChannelRotaryAxis(kRotaryAxisCodes[h.tilt]);
    table.rotaryAxisIndex[2] = FindChannelRotaryAxis(kRotaryAxisCodes[2]);
    double* cT = Centre(h, k);
    AxisCentreOnMachine(2, true, k.tableCentreC);
    AxisCentreOnMachine(h.tilt, h.tilt == 1, cT);
    // The tilt axis meets the C axis: one pivot serves both.
    const bool meet = h.tilt == 0 ? cT[1] == k.tableCentreC[1] : cT[0] == k.tableCentreC[0];
    if (meet) {
        k.stateFlags = 0;
        k.tablePivot[0] = h.tilt == 0 ? k.tableCentreC[0] : cT[0];
        k.tablePivot[1] = h.tilt == 0 ? cT[1] : k.tableCentreC[1];
        k.tablePivot[2] = cT[2];
    } else {
        k.stateFlags = 1;
    }
    RebuildWorkMatrices(k);
    Orientations(h, k);
    Transform(h, k);
    IdentityMatrix4(k.programToMachine);
}

// Rebuilds a rotation only when its value changed since the last rebuild.
void SetAxes(const CTableOnTilt& h, KinematicState& k, double tiltValue, double cValue) {
    if (!(tiltValue == k.lastAngles[h.tilt])) {
        const double delta = h.tilt == 1 ? k.indexHeadAngleB : 0.0, t = tiltValue * kRad;
        Tilt(h, TiltRotation(h, k), t + delta);
        CopyMatrix4(TiltCopy(h, k), TiltRotation(h, k));
        if (h.tilt == 1) CopyMatrix4(k.tiltRotation, k.rotationB);
        Tilt(h, TiltInverse(h, k), delta - t);
        k.lastAngles[h.tilt] = tiltValue;
    }
    if (!(cValue == k.lastAngles[2])) {
        const double c = cValue * kRad;
        Rz(k.rotationC, -(c + k.indexHeadAngleC));
        CopyMatrix4(k.rotationCopyC, k.rotationC);
        Rz(k.inverseC, c - k.indexHeadAngleC);
        k.lastAngles[2] = cValue;
    }
    Transform(h, k);
    Orientations(h, k);
}

double Value(const double* v) {
    return v ? *v : 0.0;
}

double* CTableRoutine(const CTableOnTilt& h, double* out, int request, double* in1, double* in2, double* in3,
                      double* extra) {
    out[0] = out[1] = out[2] = 0.0;
    KinematicState& k = CurrentKinematicState();
    double* tiltInput = h.tilt == 0 ? in1 : in2;
    const double t = Value(tiltInput) * kRad, c = Value(in3) * kRad;
    const double thetaT = (k.rotaryOffsets[h.tilt] + k.rotaryOffsets[3 + h.tilt]) * kRad;
    const double thetaC = (k.rotaryOffsets[2] + k.rotaryOffsets[5]) * kRad;
    double gt[16], gc[16], m[16];
    switch (request) {
    case KREQ_RESET:
        Reset(h, k);
        break;
    case KREQ_SET_AXES:
        SetAxes(h, k, Value(tiltInput), Value(in3));
        break;
    case KREQ_ROTARY_TRAVEL:
        out[h.tilt] = SelectRotarySolution(33 + h.tilt, tiltInput);
        out[2] = SelectRotarySolution(35, in3);
        break;
    case KREQ_HEAD_VECTOR:
        CopyInputs(out, in1, in2, in3);
        break;
    case KREQ_UPDATE_TRANSFORM:
        Transform(h, k);
        break;
    case KREQ_TABLE_POINT:
        if (extra == nullptr) break;
        GT(h, k, gt, t);
        GC(k, gc, -c);
        ChainMatrices(m, {gc, gt});
        TransformPoint4(m, extra, out);
        break;
    case KREQ_PROGRAM_TO_MACHINE:
        ApplyPoint(out, k.programToMachine, in1, in2, in3);
        break;
    case KREQ_TABLE_VECTOR:
        if (extra == nullptr) break;
        Tilt(h, gt, -t);
        Rz(gc, c);
        ChainMatrices(m, {gt, gc});
        TransformVector4(m, extra, out);
        break;
    case KREQ_TOOL_DIR_ANGLES:
    case KREQ_TOOL_DIR_ANGLES_PLUS:
    case KREQ_TOOL_DIR_ANGLES_MINUS:
        SolveDirectionAngles(*h.solver, out, k.toolDirection, 1, request);
        break;
    case KREQ_PLANE_FROM_ANGLES:
        GT(h, k, gt, -t);
        GC(k, gc, c);
        ChainMatrices(k.coordRotation, {gt, gc, k.coordRotation});
        InvertMatrix4(k.coordRotationInverse2, k.coordRotation);
        InvertMatrix4(k.coordRotationInverse, k.coordRotation);
        break;
    case KREQ_WORK_ROTATION: {
        double gto[16], gco[16];
        GT(h, k, gt, -t);
        GC(k, gc, c);
        GC(k, gco, thetaC);
        GT(h, k, gto, -thetaT);
        ChainMatrices(k.workRotation, {gt, gc, gco, gto});
        out[h.tilt] = Value(tiltInput);
        out[2] = Value(in3);
        break;
    }
    case KREQ_VECTOR_ANGLES: {
        double v[3], w[3];
        CopyInputs(v, in1, in2, in3);
        if (machineSwitches[56] == 1) UnitDirection(v, v);
        // The direction with the tables' offsets turned out.
        Rz(gc, thetaC);
        Tilt(h, gt, -thetaT);
        ChainMatrices(m, {gc, gt});
        TransformVector4(m, v, w);
        SolveDirectionAngles(*h.solver, out, w, 0, KREQ_VECTOR_ANGLES);
        out[h.tilt] -= k.rotaryOffsets[3 + h.tilt];
        out[2] -= k.rotaryOffsets[5];
        break;
    }
    case KREQ_REVERSE_ROTATION:
        if (h.tilt == 0)
            CentredAxisMatrixA(gt, -Value(in1), true);
        else
            CentredAxisMatrixB(gt, -Value(in2), true);
        CentredAxisMatrixC(gc, -Value(in3));
        ChainMatrices(RotaryInverseMatrix(), {gt, gc});
        break;
    case KREQ_PLANE_MATRIX: {
        const int channel = CurrentChannel();
        GT(h, k, gt, RotaryAxisSign(channel, h.tilt) * t);
        GC(k, gc, -RotaryAxisSign(channel, 2) * c);
        ChainMatrices(k.coordRotation, {gc, gt, k.coordRotation});
        break;
    }
    case KREQ_ROTARY_MASK:
        out[h.tilt] = out[2] = 1.0;
        break;
    case KREQ_SLANT_CAPABLE:
        out[0] = 1.0;
        break;
    case KREQ_ADJUST_TARGET:
        DropUntiltedCTurn(h.tilt, tiltInput, extra);
        break;
    case KREQ_PREVIEW_MATRIX:
        if (h.tilt == 0)
            CentredAxisMatrixA(gt, Value(in1), true);
        else
            CentredAxisMatrixB(gt, Value(in2), true);
        CentredAxisMatrixC(gc, Value(in3));
        ChainMatrices(k.previewMatrix, {gc, gt});
        break;
    default:
        break;
    }
    return out;
}

} // namespace

double* TableConARoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra) {
    return CTableRoutine(kConA, out, request, in1, in2, in3, extra);
}

double* TableConBRoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra) {
    return CTableRoutine(kConB, out, request, in1, in2, in3, extra);
}

void ComposeTableConAChain() {
    Transform(kConA, CurrentKinematicState());
}

void ComposeTableConBChain() {
    Transform(kConB, CurrentKinematicState());
}
