/*
 * Answers kinematic requests for machines whose table carries the rotary axes: one routine serves
 * a lone A, B or C table, told apart by an axis index 0 to 2, and a second serves all three
 * turning together. Both work on the current KinematicState. A reset places the pivot, setting the
 * axes turns degrees into rotation matrices, and from these the transform and the tool
 * orientations are refreshed. Point, vector and angle requests then read that state, so they rely
 * on an earlier reset. Results go to three output values that are zeroed on entry.
 */
#include "nckernel/kinematics/TableRoutines.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/interp/RotarySolution.h"
#include "nckernel/interp/RotaryTarget.h"
#include "nckernel/kinematics/Kinematics.h"
#include "nckernel/kinematics/RotateAxis.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/motion/RotaryAxes.h"

namespace {

constexpr double kRad = 0.017453292519943295;

// The table's own form F of an angle: the plain axis matrices of X, Y and Z.
double* TableForm(double* out, int axis, double t) {
    // The angle is in radians; returning out lets the call stand directly as an argument, as
    // AboutTableAxis does.
    return axis == 0 ? RotationXMatrix4(out, t) : axis == 1 ? RotationYMatrix4(out, t) : RotationZMatrix4(out, t);
}

double* Input(int axis, double* in1, double* in2, double* in3) {
    return axis == 0 ? in1 : axis == 1 ? in2 : in3;
}

// The chain puts a table point p at R p on the machine while the spindle stays along Z, so the
// tool seen from the table is R^-1 Z: the orientation takes the inverse turn, its inverse the turn.
void SetTableOrientations(KinematicState& k, const KinematicAxis& a) {
    SetHeadOrientations(k, a.inverse, nullptr, nullptr, a.copy, nullptr, nullptr);
}

void Reset(KinematicState& k, int axis) {
    CRotateAxisTable& table = GetRotateAxisTable();
    if (axis != 2) {
        // The C table keeps the index an earlier reset left.
        table.rotaryAxisIndex[0] = table.rotaryAxisIndex[1] = table.rotaryAxisIndex[2] = -1;
        table.rotaryAxisIndex[axis] = FindChannelRotaryAxis(kRotaryAxisCodes[axis]);
    }
    const KinematicAxis a = KinematicAxisOf(k, axis);
    AxisCentreOnMachine(axis, axis != 0, a.centre);
    // A turn about an axis does not change the coordinate along it, so that pivot component is
    // zero: a B table keeps (x, 0, z) of its centre.
    for (int i = 0; i < 3; ++i)
        k.tablePivot[i] = i == axis ? 0.0 : a.centre[i];
    k.stateFlags = 0;
    RebuildWorkMatrices(k);
    SetTableOrientations(k, a);
    TableRotaryTransform();
    IdentityMatrix4(k.programToMachine);
}

// Rebuilds the A or B rotation only when the value changed since the last rebuild.
void SetTiltTable(KinematicState& k, int axis, double v) {
    const KinematicAxis a = KinematicAxisOf(k, axis);
    if (v != k.lastAngles[axis]) {
        // The index head angle is already in radians, so only the programmed value is converted. B
        // at 30 with an index angle of 0.1 gives 0.5236 + 0.1 = 0.6236, and the inverse is built
        // from -0.6236.
        const double t = v * kRad + (axis == 1 ? k.indexHeadAngleB : 0.0);
        TableForm(a.rotation, axis, t);
        CopyMatrix4(a.copy, a.rotation);
        if (axis == 1) CopyMatrix4(k.tiltRotation, a.rotation);
        TableForm(a.inverse, axis, -t);
        k.lastAngles[axis] = v;
    }
    // Done even when the angle is unchanged, so every call leaves the product, the transform and
    // the orientations freshly set.
    MultiplyMatrix4(k.tableRotation, k.rotationA, k.rotationB);
    TableRotaryTransform();
    SetTableOrientations(k, a);
}

void SetCTable(KinematicState& k, const double* b, const double* c) {
    if (k.indexHeadState == 0) {
        if (c != nullptr) {
            // Two angles are kept apart: the axis matrices include the index head angle, the table
            // rotation does not. With C at 90 degrees and an index angle worth 30, rotationC turns
            // by 120 and tableRotation by 90. A null C leaves all four matrices as they were, and
            // the transform step still runs.
            const double t = *c * kRad, w = t + k.indexHeadAngleC;
            RotationZMatrix4(k.rotationC, w);
            CopyMatrix4(k.rotationCopyC, k.rotationC);
            RotationZMatrix4(k.inverseC, -w);
            RotationZMatrix4(k.tableRotation, t);
        }
        TableRotaryTransform();
    } else {
        // An engaged index head turns with the table: head B and C postures, no transform step.
        const double tb = (b ? *b : 0.0) * kRad, tc = (c ? *c : 0.0) * kRad;
        // The stored angles become the offsets that later calls add once the head is no longer
        // engaged. Here a missing B or C counts as zero, unlike in the branch above.
        k.indexHeadAngleB = tb;
        k.indexHeadAngleC = tc;
        RotationYMatrix4(k.rotationCopyB, -tb);
        RotationYMatrix4(k.inverseB, tb);
        RotationZMatrix4(k.rotationCopyC, -tc);
        RotationZMatrix4(k.inverseC, tc);
        MultiplyMatrix4(k.headRotation, k.rotationCopyB, k.rotationCopyC);
        // rotationC is not rebuilt in this branch, so the product uses the C turn from the last
        // call that did set it.
        MultiplyMatrix4(k.tiltRotation, k.headRotation, k.rotationC);
    }
    SetAllAxisOrientations(k);
}

// M = T(c) F(t) T(-c) about the table centre taken from the channel's machine position.
void AboutTableAxis(double* m, KinematicState& k, int axis, double t) {
    double f[16];
    AboutTableCentre(m, TableForm(f, axis, t), KinematicAxisOf(k, axis).centre);
}

void WorkRotation(double* out, KinematicState& k, int axis, const double* value) {
    double w0[16], w1[16];
    const double offsets = k.rotaryOffsets[axis] + k.rotaryOffsets[axis + 3];
    // Both turns share one centre, so they add up: offsets of 10 and 5 with a value of 30 give -15
    // and -30, together a turn of -45 degrees. Without a value only the offsets are undone and out
    // stays zero.
    AboutTableAxis(w0, k, axis, -offsets * kRad);
    IdentityMatrix4(w1);
    if (value != nullptr) {
        out[axis] = *value;
        AboutTableAxis(w1, k, axis, -*value * kRad);
    }
    MultiplyMatrix4(k.workRotation, w0, w1);
}

// The axis's turn about its centre in the column form (requests 47 and 54).
void CentreMatrix(double* out, int axis, double v) {
    if (axis == 0)
        CentredAxisMatrixA(out, v, false);
    else if (axis == 1)
        CentredAxisMatrixB(out, v, false);
    else
        CentredAxisMatrixC(out, v);
}

double* TableRoutine(int axis, double* out, int request, double* in1, double* in2, double* in3, double* extra) {
    // Cleared before the inputs are read, so out must not share storage with in1, in2, in3 or
    // extra.
    out[0] = out[1] = out[2] = 0.0;
    KinematicState& k = CurrentKinematicState();
    double* value = Input(axis, in1, in2, in3);
    const double v = value ? *value : 0.0;
    switch (request) {
    case KREQ_RESET:
        Reset(k, axis);
        break;
    case KREQ_SET_AXES:
        if (axis == 2)
            SetCTable(k, in2, in3);
        else
            SetTiltTable(k, axis, v);
        break;
    case KREQ_ROTARY_TRAVEL:
        // Passes the pointer rather than v, which keeps a missing value distinct from a programmed
        // zero.
        out[axis] = SelectRotarySolution(33 + axis, value);
        break;
    case KREQ_HEAD_VECTOR:
        CopyInputs(out, in1, in2, in3);
        break;
    case KREQ_UPDATE_TRANSFORM:
        TableRotaryTransform();
        break;
    case KREQ_TABLE_POINT:
        if (extra != nullptr) {
            double m[16];
            AboutTableAxis(m, k, axis, v * kRad);
            TransformPoint4(m, extra, out);
        }
        break;
    case KREQ_PROGRAM_TO_MACHINE:
        ApplyPoint(out, k.programToMachine, in1, in2, in3);
        break;
    case KREQ_TABLE_VECTOR:
        if (extra != nullptr) {
            double f[16];
            // A direction has no position, so the centre plays no part here, and the angle is
            // negated, opposite to the table point request.
            TableForm(f, axis, -v * kRad);
            TransformVector4(f, extra, out);
        }
        break;
    case KREQ_TOOL_TILT:
        if (axis == 2) {
            RotationYMatrix4(k.postureRotation, (in2 ? *in2 : 0.0) * kRad);
            SetHeadOrientations(k, k.rotationCopyC, nullptr, nullptr, k.inverseC, nullptr, nullptr);
        }
        break;
    case KREQ_TOOL_DIR_ANGLES:
    case KREQ_TOOL_DIR_ANGLES_PLUS:
    case KREQ_TOOL_DIR_ANGLES_MINUS:
        // Turning about Z cannot lean a tool that stands along Z, so a C table has no angle to
        // offer and answers zero.
        if (axis != 2)
            // The value whose inverse turn leans the tool onto the direction: the head's solution.
            out[axis] = ComputeRotaryTarget(33 + axis, k.toolDirection[0], k.toolDirection[1], k.toolDirection[2]);
        break;
    case KREQ_WORK_ROTATION:
        WorkRotation(out, k, axis, value);
        break;
    case KREQ_REVERSE_ROTATION:
        CentreMatrix(RotaryInverseMatrix(), axis, -v);
        break;
    case KREQ_ROTARY_MASK:
        out[axis] = 1.0;
        break;
    case KREQ_PREVIEW_MATRIX:
        CentreMatrix(k.previewMatrix, axis, v);
        break;
    default:
        break;
    }
    return out;
}

// The common pivot of the three tables, coordinate by coordinate from the centres that define it
// (C preferred for x and y, B for z); the zero tests look at the sums with the origin.
void ResetAbcPivot(KinematicState& k) {
    const NcMachineSettings& s = GetNcMachineSettings();
    const RotaryAxisCenters& c = GetRotaryAxisCenters();
    const double half = s.lathe == 1 ? 0.5 : 1.0;
    // The later tests override these A and B values only where the sum is not zero. With lathe
    // equal to 1 the x centre is halved but the origin is not: a C centre of 80 and an origin of
    // 10 give 50. A C centre of 100 with an origin of -100, unhalved, sums to zero and leaves the
    // B value in place.
    k.tablePivot[0] = half * c.b[0] + s.origin.x;
    k.tablePivot[1] = c.a[1] + s.origin.y;
    k.tablePivot[2] = c.a[2] + s.origin.z;
    if (const double z = c.b[2] + s.origin.z; z != 0.0) k.tablePivot[2] = z;
    if (const double x = half * c.c[0] + s.origin.x; x != 0.0) k.tablePivot[0] = x;
    if (const double y = c.c[1] + s.origin.y; y != 0.0) k.tablePivot[1] = y;
}

void SetAbcTables(KinematicState& k, double a, double b, double c) {
    a *= kRad, b *= kRad, c *= kRad;
    RotationXMatrix4(k.rotationA, a);
    CopyMatrix4(k.rotationCopyA, k.rotationA);
    RotationXMatrix4(k.inverseA, -a);
    RotationYMatrix4(k.rotationB, b + k.indexHeadAngleB);
    CopyMatrix4(k.rotationCopyB, k.rotationB);
    RotationYMatrix4(k.inverseB, k.indexHeadAngleB - b);
    RotationZMatrix4(k.rotationC, c + k.indexHeadAngleC);
    CopyMatrix4(k.rotationCopyC, k.rotationC);
    RotationZMatrix4(k.inverseC, k.indexHeadAngleC - c);
    // While an index head is engaged, the table rotation and the transform keep their earlier
    // values; only the axis matrices and orientations follow the new angles.
    if (k.indexHeadState == 0) {
        double ab[16];
        // Matrix products depend on order: the table rotation is B times A times C, so swapping
        // factors changes the result as soon as two axes are turned.
        MultiplyMatrix4(ab, k.rotationB, k.rotationA);
        MultiplyMatrix4(k.tableRotation, ab, k.rotationC);
        TableRotaryTransform();
    }
    SetAllAxisOrientations(k);
}

} // namespace

double* TableAbcRoutine(double* out, int request, double* in1, double* in2, double* in3, double*) {
    out[0] = out[1] = out[2] = 0.0;
    KinematicState& k = CurrentKinematicState();
    switch (request) {
    case KREQ_RESET:
        ResetAbcPivot(k);
        RebuildWorkMatrices(k);
        SetAllAxisOrientations(k);
        TableRotaryTransform();
        IdentityMatrix4(k.programToMachine);
        break;
    case KREQ_SET_AXES:
        SetAbcTables(k, in1 ? *in1 : 0.0, in2 ? *in2 : 0.0, in3 ? *in3 : 0.0);
        break;
    case KREQ_ROTARY_TRAVEL:
        out[0] = SelectRotarySolution(33, in1);
        out[1] = SelectRotarySolution(34, in2);
        out[2] = SelectRotarySolution(35, in3);
        break;
    case KREQ_HEAD_VECTOR:
        CopyInputs(out, in1, in2, in3);
        break;
    case KREQ_UPDATE_TRANSFORM:
        TableRotaryTransform();
        break;
    case KREQ_PROGRAM_TO_MACHINE:
        ApplyPoint(out, k.programToMachine, in1, in2, in3);
        break;
    case KREQ_REVERSE_ROTATION:
        // Overwrites the shared matrix, so a turn left there by an earlier request is not picked
        // up again.
        IdentityMatrix4(RotaryInverseMatrix());
        break;
    case KREQ_ROTARY_MASK:
        out[0] = out[1] = out[2] = 1.0;
        break;
    default:
        break;
    }
    return out;
}

double* TableARoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra) {
    return TableRoutine(0, out, request, in1, in2, in3, extra);
}

double* TableBRoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra) {
    return TableRoutine(1, out, request, in1, in2, in3, extra);
}

// TableCInvZRoutine forwards its reset and many other requests here and then adds its own half
// turns, so a change to the C branches reaches that machine too.
double* TableCRoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra) {
    return TableRoutine(2, out, request, in1, in2, in3, extra);
}
