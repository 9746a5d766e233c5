#include "nckernel/kinematics/HeadRoutines.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/HeadChains.h"
#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/interp/RotarySolution.h"
#include "nckernel/interp/RotaryTarget.h"
#include "nckernel/kinematics/DirectionAngles.h"
#include "nckernel/kinematics/Kinematics.h"
#include "nckernel/kinematics/RotateAxis.h"
#include "nckernel/machinedef/MachineSwitches.h"

#include <cmath>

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
        if (posture)
            PostureHeadVector(out, in1, in2, in3);
        else
            TurnVector(out, k.headRotation, in1, in2, in3);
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

// One two-axis head: the inner axis rides on the outer one.
struct TwoAxisHead {
    int inner, outer;                // 0 A, 1 B, 2 C
    bool rebuildsAtReset;            // A-on-C and B-on-C rebuild the orientations from the kept copies
    bool adjustsTarget;              // request 53: the C target of an untilted head
    bool subtractsZeroOffsets;       // request 46
    const DirectionAngleMember* solver;
};

const TwoAxisHead kAonB = {0, 1, false, false, true, &SpnAonBDirectionAngles};
const TwoAxisHead kAonC = {0, 2, true, true, false, &SpnAonCDirectionAngles};
const TwoAxisHead kBonA = {1, 0, false, false, true, &SpnBonADirectionAngles};
const TwoAxisHead kBonC = {1, 2, true, true, false, &SpnBonCDirectionAngles};

// The inner axis through its axis object: A on B turns Rx(-a) (without an object), A on C Rx(a),
// B always Ry(b). The outer axis is built directly: B as Ry(b), A as Rx(-a), C as Rz(-c).
void BuildInner(const TwoAxisHead& h, KinematicState& k, double t) {
    const KinematicAxis m = KinematicAxisOf(k, h.inner);
    if (h.inner == 0) {
        const double sense = h.outer == 1 ? 1.0 : -1.0;
        AxisRotationMatrixA(m.rotation, sense * t);
        AxisRotationMatrixA(m.inverse, -sense * t);
    } else {
        AxisRotationMatrixB(m.rotation, -t);
        AxisRotationMatrixB(m.inverse, t);
    }
    CopyMatrix4(m.copy, m.rotation);
}

void BuildOuter(const TwoAxisHead& h, KinematicState& k, double t) {
    const KinematicAxis m = KinematicAxisOf(k, h.outer);
    if (h.outer == 1) {
        Ry(m.rotation, t);
        Ry(m.inverse, -t);
    } else if (h.outer == 0) {
        Rx(m.rotation, -t);
        Rx(m.inverse, t);
    } else {
        RotationZMatrix4(m.rotation, t);
        RotationZMatrix4(m.inverse, -t);
    }
    CopyMatrix4(m.copy, m.rotation);
}

void HeadOrientationsOf(const TwoAxisHead& h, KinematicState& k) {
    const KinematicAxis inner = KinematicAxisOf(k, h.inner), outer = KinematicAxisOf(k, h.outer);
    MultiplyMatrix4(k.headRotation, inner.copy, outer.copy);
    SetHeadOrientations(k, k.headRotation, nullptr, nullptr, outer.inverse, inner.inverse, nullptr);
}

double* Input(int axis, double* in1, double* in2, double* in3) {
    return axis == 0 ? in1 : axis == 1 ? in2 : in3;
}

double* TwoAxisHeadRoutine(const TwoAxisHead& h, double* out, int request, double* in1, double* in2, double* in3,
                           double* extra) {
    out[0] = out[1] = out[2] = 0.0;
    KinematicState& k = CurrentKinematicState();
    switch (request) {
    case KREQ_RESET: {
        CRotateAxisTable& table = GetRotateAxisTable();
        for (int i = 0; i < 3; ++i)
            table.rotaryAxisIndex[i] =
                i == h.inner || i == h.outer ? FindChannelRotaryAxis(kRotaryAxisCodes[i]) : -1;
        k.lastAngles[0] = k.lastAngles[1] = k.lastAngles[2] = 0.0;
        if (h.rebuildsAtReset) {
            RebuildWorkMatrices(k);
            HeadOrientationsOf(h, k);
        }
        IdentityMatrix4(k.programToMachine);
        ComposeHeadChain();
        break;
    }
    case KREQ_SET_AXES: {
        const double* vi = Input(h.inner, in1, in2, in3);
        const double* vo = Input(h.outer, in1, in2, in3);
        BuildOuter(h, k, (vo ? *vo : 0.0) * kRad);
        BuildInner(h, k, (vi ? *vi : 0.0) * kRad);
        HeadOrientationsOf(h, k);
        ComposeHeadChain();
        break;
    }
    case KREQ_ROTARY_TRAVEL:
        // In the order A, B, C; only the two axes of the type.
        for (int axis = 0; axis < 3; ++axis)
            if (axis == h.inner || axis == h.outer)
                out[axis] = SelectRotarySolution(33 + axis, Input(axis, in1, in2, in3));
        break;
    case KREQ_HEAD_VECTOR:
        TurnVector(out, k.headRotation, in1, in2, in3);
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
        SolveDirectionAngles(*h.solver, out, k.toolDirection, 1, request);
        break;
    case KREQ_VECTOR_ANGLES: {
        double v[3];
        CopyInputs(v, in1, in2, in3);
        // LENGTH_COMP6_ON with the option word "vec": the direction is made a unit vector first.
        if (machineSwitches[56] == 1) UnitDirection(v, v);
        SolveDirectionAngles(*h.solver, out, v, 0, KREQ_VECTOR_ANGLES);
        if (h.subtractsZeroOffsets) {
            const CoordinateState& s = GetCoordinateState();
            for (int axis = 0; axis < 2; ++axis)
                out[axis] -= s.RotaryWorkOffset[axis] + s.RotaryOriginShift[axis] + s.RotaryLocalOffset[axis];
        }
        break;
    }
    case KREQ_REVERSE_ROTATION:
        IdentityMatrix4(RotaryInverseMatrix());
        break;
    case KREQ_ROTARY_MASK:
        out[h.inner] = out[h.outer] = 1.0;
        break;
    case KREQ_SLANT_CAPABLE:
        out[0] = 1.0;
        break;
    case KREQ_ADJUST_TARGET:
        if (h.adjustsTarget) DropUntiltedCTurn(h.inner, Input(h.inner, in1, in2, in3), extra);
        break;
    default:
        break;
    }
    return out;
}

} // namespace

double* SpnAonBRoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra) {
    return TwoAxisHeadRoutine(kAonB, out, request, in1, in2, in3, extra);
}

double* SpnAonCRoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra) {
    return TwoAxisHeadRoutine(kAonC, out, request, in1, in2, in3, extra);
}

double* SpnBonARoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra) {
    return TwoAxisHeadRoutine(kBonA, out, request, in1, in2, in3, extra);
}

double* SpnBonCRoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra) {
    return TwoAxisHeadRoutine(kBonC, out, request, in1, in2, in3, extra);
}

double* SpnARoutine(double* out, int request, double* in1, double* in2, double* in3, double*) {
    return SingleHead(0, false, out, request, in1, in2, in3);
}

double* SpnBRoutine(double* out, int request, double* in1, double* in2, double* in3, double*) {
    return SingleHead(1, false, out, request, in1, in2, in3);
}

double* SpnB90Routine(double* out, int request, double* in1, double* in2, double* in3, double*) {
    return SingleHead(1, true, out, request, in1, in2, in3);
}
