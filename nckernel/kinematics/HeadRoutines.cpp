#include "nckernel/kinematics/HeadRoutines.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/HeadChains.h"
#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/interp/RotarySolution.h"
#include "nckernel/interp/RotaryTarget.h"
#include "nckernel/kinematics/Kinematics.h"
#include "nckernel/kinematics/RotateAxis.h"

namespace {

constexpr double kRad = 0.017453292519943295;

// The head types' own senses: Rx(t) and Ry(t) turn by t about X and Y (right-handed).
double* Rx(double* out, double t) {
    return RotationXMatrix4(out, -t);
}
double* Ry(double* out, double t) {
    return RotationYMatrix4(out, -t);
}

// The reset of the single heads: the index of the one axis the type turns, the others -1.
void ResetSingleHead(KinematicState& k, int axis) {
    CRotateAxisTable& table = GetRotateAxisTable();
    for (int i = 0; i < 3; ++i)
        table.rotaryAxisIndex[i] = i == axis ? FindChannelRotaryAxis(kRotaryAxisCodes[i]) : -1;
    k.lastAngles[0] = k.lastAngles[1] = k.lastAngles[2] = 0.0;
    IdentityMatrix4(k.programToMachine);
    ComposeHeadChain();
}

void SetSingleHead(KinematicState& k, int axis, double degrees) {
    const double t = degrees * kRad;
    double* rotation = axis == 0 ? k.rotationA : k.rotationB;
    double* copy = axis == 0 ? k.rotationCopyA : k.rotationCopyB;
    double* inverse = axis == 0 ? k.inverseA : k.inverseB;
    (axis == 0 ? Rx : Ry)(rotation, t);
    CopyMatrix4(copy, rotation);
    (axis == 0 ? Rx : Ry)(inverse, -t);
    ComposeHeadChain();
    CopyMatrix4(k.headRotation, copy);
    SetHeadOrientations(k, k.headRotation, nullptr, nullptr, inverse, nullptr, nullptr);
}

// out = M (v, 1) with M's rotation and translation column; null components 0.
void TurnVector(double* out, const double* m, const double* x, const double* y, const double* z) {
    ApplyPoint(out, m, x, y, z);
}

double* SingleHead(int axis, bool posture, double* out, int request, double* in1, double* in2, double* in3) {
    out[0] = out[1] = out[2] = 0.0;
    KinematicState& k = CurrentKinematicState();
    double* value = axis == 0 ? in1 : in2;
    switch (request) {
    case KREQ_RESET:
        ResetSingleHead(k, axis);
        if (posture) {
            // The fixed posture enters both orientations through the chain helpers.
            CopyMatrix4(k.headRotation, k.rotationCopyB);
            SetHeadOrientations(k, k.rotationCopyB, nullptr, nullptr, k.inverseB, nullptr, nullptr);
            IdentityMatrix4(k.programToMachine);
            ComposeHeadChain();
        }
        break;
    case KREQ_SET_AXES:
        SetSingleHead(k, axis, value ? *value : 0.0);
        break;
    case KREQ_ROTARY_TRAVEL:
        out[axis] = SelectRotarySolution(33 + axis, value);
        break;
    case KREQ_HEAD_VECTOR:
        if (posture) {
            const StationTransform& p = GetFixedHeadPosture(CurrentRoutineIndex());
            double v[3] = {in1 ? *in1 : 0.0, in2 ? *in2 : 0.0, in3 ? *in3 : 0.0};
            if (p.flag != 0) {
                // v as a row vector times the posture's rotation part (the library's row form).
                const double r[3] = {v[0], v[1], v[2]};
                for (int j = 0; j < 3; ++j)
                    v[j] = r[0] * p.matrix[j] + r[1] * p.matrix[4 + j] + r[2] * p.matrix[8 + j];
            }
            TurnVector(out, k.headRotation, &v[0], &v[1], &v[2]);
        } else {
            TurnVector(out, k.headRotation, in1, in2, in3);
        }
        break;
    case KREQ_UPDATE_TRANSFORM:
        ComposeHeadChain();
        break;
    case KREQ_PROGRAM_TO_MACHINE:
        ApplyPoint(out, k.programToMachine, in1, in2, in3);
        break;
    case KREQ_TOOL_DIR_ANGLES:
    case KREQ_TOOL_DIR_ANGLES_PLUS:
    case KREQ_TOOL_DIR_ANGLES_MINUS:
        if (!posture)
            out[axis] = ComputeRotaryTarget(33 + axis, k.toolDirection[0], k.toolDirection[1], k.toolDirection[2]);
        break;
    case KREQ_REVERSE_ROTATION:
        IdentityMatrix4(RotaryInverseMatrix());
        break;
    case KREQ_ROTARY_MASK:
        out[axis] = 1.0;
        break;
    default:
        break;
    }
    return out;
}

} // namespace

double* SpnARoutine(double* out, int request, double* in1, double* in2, double* in3, double*) {
    return SingleHead(0, false, out, request, in1, in2, in3);
}

double* SpnBRoutine(double* out, int request, double* in1, double* in2, double* in3, double*) {
    return SingleHead(1, false, out, request, in1, in2, in3);
}

double* SpnB90Routine(double* out, int request, double* in1, double* in2, double* in3, double*) {
    return SingleHead(1, true, out, request, in1, in2, in3);
}
