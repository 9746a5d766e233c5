#include "nckernel/kinematics/HeadOverTableRoutines.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/interp/KinematicTypes.h"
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

struct HeadOverTable {
    int head, table; // 0 A, 1 B, 2 C
    const DirectionAngleMember* solver;
};

const HeadOverTable kATblB = {0, 1, &SpnATblBDirectionAngles};
const HeadOverTable kATblC = {0, 2, &SpnATblCDirectionAngles};
const HeadOverTable kBTblA = {1, 0, &SpnBTblADirectionAngles};
const HeadOverTable kBTblC = {1, 2, &SpnBTblCDirectionAngles};

// The right-handed turn by t about the table axis, built in the routine.
double* TableTurn(int axis, double* out, double t) {
    return axis == 0 ? RotationXMatrix4(out, -t) : axis == 1 ? RotationYMatrix4(out, -t) : RotationZMatrix4(out, -t);
}

double* Input(int axis, double* in1, double* in2, double* in3) {
    return axis == 0 ? in1 : axis == 1 ? in2 : in3;
}

double Value(const double* v) {
    return v ? *v : 0.0;
}

// The table turn by t about its centre less the machine position.
double* TurnAboutTable(const HeadOverTable& h, KinematicState& k, double* out, double t) {
    double r[16];
    return AboutTableCentre(out, TableTurn(h.table, r, t), KinematicAxisOf(k, h.table).centre);
}

void TransformOf(int table) {
    KinematicState& k = CurrentKinematicState();
    SetHeadOffsetMatrix(k);
    SetPivotMatrices(k);
    double m[16];
    ChainMatrices(m, {k.tablePivotMatrix, KinematicAxisOf(k, table).rotation, k.tablePivotInverse, k.headOffsetMatrix});
    FinishTableTransform(k, m);
}

void Orientations(const HeadOverTable& h, KinematicState& k) {
    const KinematicAxis head = KinematicAxisOf(k, h.head), table = KinematicAxisOf(k, h.table);
    CopyMatrix4(k.headRotation, head.copy);
    SetHeadOrientations(k, head.copy, table.copy, nullptr, table.inverse, head.inverse, nullptr);
}

void Reset(const HeadOverTable& h, KinematicState& k, bool findAxes = true) {
    CRotateAxisTable& index = GetRotateAxisTable();
    for (int i = 0; findAxes && i < 3; ++i)
        index.rotaryAxisIndex[i] = i == h.head || i == h.table ? FindChannelRotaryAxis(kRotaryAxisCodes[i]) : -1;
    double* centre = KinematicAxisOf(k, h.table).centre;
    AxisCentreOnMachine(h.table, h.table != 0, centre);
    // A B table turns about the line through its centre parallel to Y.
    for (int i = 0; i < 3; ++i)
        k.tablePivot[i] = h.table == 1 && i == 1 ? 0.0 : centre[i];
    k.stateFlags = 0;
    RebuildWorkMatrices(k);
    Orientations(h, k);
    IdentityMatrix4(k.programToMachine);
    TransformOf(h.table);
}

// Rebuilds an axis only when its value changed since the last rebuild.
void SetAxes(const HeadOverTable& h, KinematicState& k, const double values[3]) {
    for (int axis = 0; axis < 3; ++axis) {
        if (axis != h.head && axis != h.table) continue;
        const double v = values[axis];
        if (v == k.lastAngles[axis]) continue;
        const double t = v * kRad;
        const KinematicAxis m = KinematicAxisOf(k, axis);
        if (axis == h.head) {
            if (axis == 0) {
                AxisRotationMatrixA(m.rotation, -t);
                AxisRotationMatrixA(m.inverse, t);
            } else {
                AxisRotationMatrixB(m.rotation, -t);
                AxisRotationMatrixB(m.inverse, t);
            }
            CopyMatrix4(m.copy, m.rotation);
            if (axis == 1) CopyMatrix4(k.tiltRotation, m.rotation);
        } else if (axis == 1) {
            // A B table: its copy and inverse leave out the index-head angle.
            const double shifted = t - k.indexHeadAngleB;
            TableTurn(1, m.rotation, -t);
            TableTurn(1, m.copy, -shifted);
            CopyMatrix4(k.tiltRotation, m.copy);
            TableTurn(1, m.inverse, shifted);
        } else if (axis == 2) {
            TableTurn(2, m.rotation, -(t + k.indexHeadAngleC));
            CopyMatrix4(m.copy, m.rotation);
            TableTurn(2, m.inverse, t - k.indexHeadAngleC);
        } else {
            // The table turns the work the other way from its angle, as the table point does.
            TableTurn(0, m.rotation, -t);
            CopyMatrix4(m.copy, m.rotation);
            TableTurn(0, m.inverse, t);
        }
        k.lastAngles[axis] = v;
    }
    TransformOf(h.table);
    Orientations(h, k);
}

// The table's turn about its centre on the machine (the axis matrices of the motion records).
void CentredTableMatrix(int table, double* out, double v) {
    if (table == 0)
        CentredAxisMatrixA(out, v, false);
    else if (table == 1)
        CentredAxisMatrixB(out, v, false);
    else
        CentredAxisMatrixC(out, v);
}

double* HeadOverTableRoutine(const HeadOverTable& h, double* out, int request, double* in1, double* in2,
                             double* in3, double* extra) {
    out[0] = out[1] = out[2] = 0.0;
    KinematicState& k = CurrentKinematicState();
    double* tableInput = Input(h.table, in1, in2, in3);
    const double v = Value(tableInput), t = v * kRad;
    const double offsets = k.rotaryOffsets[h.table] + k.rotaryOffsets[3 + h.table];
    double m[16], p[16];
    switch (request) {
    case KREQ_RESET:
        Reset(h, k);
        break;
    case KREQ_SET_AXES: {
        const double values[3] = {Value(in1), Value(in2), Value(in3)};
        SetAxes(h, k, values);
        break;
    }
    case KREQ_ROTARY_TRAVEL:
        for (int axis = 0; axis < 3; ++axis)
            if (axis == h.head || axis == h.table)
                out[axis] = SelectRotarySolution(33 + axis, Input(axis, in1, in2, in3));
        break;
    case KREQ_HEAD_VECTOR:
        ApplyPoint(out, k.headRotation, in1, in2, in3);
        break;
    case KREQ_UPDATE_TRANSFORM:
        TransformOf(h.table);
        break;
    case KREQ_TABLE_POINT:
        if (extra == nullptr) break;
        TurnAboutTable(h, k, m, -t);
        TransformPoint4(m, extra, out);
        break;
    case KREQ_PROGRAM_TO_MACHINE:
        ApplyPoint(out, k.programToMachine, in1, in2, in3);
        break;
    case KREQ_TABLE_VECTOR:
        if (extra == nullptr) break;
        TransformVector4(TableTurn(h.table, m, t), extra, out);
        break;
    case KREQ_TOOL_DIR_ANGLES:
    case KREQ_TOOL_DIR_ANGLES_PLUS:
    case KREQ_TOOL_DIR_ANGLES_MINUS:
        SolveDirectionAngles(*h.solver, out, k.toolDirection, 1, request);
        break;
    case KREQ_PLANE_FROM_ANGLES:
        TurnAboutTable(h, k, p, t);
        ChainMatrices(k.coordRotation, {p, k.coordRotation});
        InvertMatrix4(k.coordRotationInverse2, k.coordRotation);
        InvertMatrix4(k.coordRotationInverse, k.coordRotation);
        break;
    case KREQ_WORK_ROTATION: {
        double p1[16];
        TurnAboutTable(h, k, p1, offsets * kRad);
        if (tableInput) out[h.table] = *tableInput;
        TurnAboutTable(h, k, p, out[h.table] * kRad);
        ChainMatrices(k.workRotation, {p, p1});
        break;
    }
    case KREQ_VECTOR_ANGLES: {
        double w[3];
        TableOffsetDirection(h.table, in1, in2, in3, w);
        SolveDirectionAngles(*h.solver, out, w, 0, KREQ_VECTOR_ANGLES);
        out[h.table] -= k.rotaryOffsets[3 + h.table];
        break;
    }
    case KREQ_REVERSE_ROTATION:
        CentredTableMatrix(h.table, RotaryInverseMatrix(), -v);
        break;
    case KREQ_PLANE_MATRIX:
        TurnAboutTable(h, k, p, -RotaryAxisSign(CurrentChannel(), h.table) * t);
        ChainMatrices(k.coordRotation, {p, k.coordRotation});
        break;
    case KREQ_ROTARY_MASK:
        out[h.head] = out[h.table] = 1.0;
        break;
    case KREQ_SLANT_CAPABLE:
        out[0] = 1.0;
        break;
    case KREQ_ADJUST_TARGET:
        if (h.table == 2) DropUntiltedCTurn(h.head, Input(h.head, in1, in2, in3), extra);
        break;
    case KREQ_PREVIEW_MATRIX:
        CentredTableMatrix(h.table, k.previewMatrix, v);
        break;
    default:
        break;
    }
    return out;
}

} // namespace

double* SpnATblBRoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra) {
    return HeadOverTableRoutine(kATblB, out, request, in1, in2, in3, extra);
}

double* SpnATblCRoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra) {
    return HeadOverTableRoutine(kATblC, out, request, in1, in2, in3, extra);
}

double* SpnBTblARoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra) {
    return HeadOverTableRoutine(kBTblA, out, request, in1, in2, in3, extra);
}

double* SpnBTblCPivotRoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra) {
    return HeadOverTableRoutine(kBTblC, out, request, in1, in2, in3, extra);
}

namespace {

void SetHeadB(KinematicState& k, double t) {
    AxisRotationMatrixB(k.rotationB, -t);
    CopyMatrix4(k.rotationCopyB, k.rotationB);
    CopyMatrix4(k.tiltRotation, k.rotationB);
    AxisRotationMatrixB(k.inverseB, t);
}

void ResetWithHeadPivot(KinematicState& k) {
    CRotateAxisTable& index = GetRotateAxisTable();
    index.rotaryAxisIndex[0] = -1;
    index.rotaryAxisIndex[1] = FindChannelRotaryAxis(kRotaryAxisCodes[1]);
    index.rotaryAxisIndex[2] = FindChannelRotaryAxis(kRotaryAxisCodes[2]);
    const double b0 = GetChannelKinematics(CurrentChannel()).parameters[8] * kRad;
    double* p = k.headPivotVector;
    AxisCentreOnMachine(1, true, p);
    k.headPivotFlag = 0;
    if (!(p[0] == 0.0) || !(p[2] == 0.0)) {
        k.headPivotFlag = 1;
        double r[16];
        AxisRotationMatrixB(r, b0);
        const double q[3] = {p[0], p[1], p[2]};
        TransformPoint4(r, q, p);
    }
    AxisCentreOnMachine(2, true, k.tableCentreC);
    for (int i = 0; i < 3; ++i)
        k.tablePivot[i] = k.tableCentreC[i];
    k.stateFlags = 0;
    // The head stands at the offset alone, as for a programmed B of 0: a B that equals the one
    // before the reset is built again.
    SetHeadB(k, b0);
    k.lastAngles[1] = 0.0;
    RebuildWorkMatrices(k);
    CopyMatrix4(k.headRotation, k.rotationCopyB);
    SetHeadOrientations(k, k.rotationCopyB, k.rotationCopyC, nullptr, k.inverseC, k.inverseB, nullptr);
    TableRotaryTransformCHeadPivot();
    IdentityMatrix4(k.programToMachine);
}

} // namespace

double* SpnBTblCNoPivotRoutine(double* out, int request, double* in1, double* in2, double* in3, double*) {
    out[0] = out[1] = out[2] = 0.0;
    KinematicState& k = CurrentKinematicState();
    switch (request) {
    case KREQ_RESET:
        ResetWithHeadPivot(k);
        break;
    case KREQ_SET_AXES: {
        const double b = Value(in2), c = Value(in3);
        if (!(b == k.lastAngles[1])) {
            SetHeadB(k, (b + GetChannelKinematics(CurrentChannel()).parameters[8]) * kRad);
            k.lastAngles[1] = b;
        }
        if (!(c == k.lastAngles[2])) {
            TableTurn(2, k.rotationC, -(c * kRad + k.indexHeadAngleC));
            CopyMatrix4(k.rotationCopyC, k.rotationC);
            TableTurn(2, k.inverseC, c * kRad - k.indexHeadAngleC);
            k.lastAngles[2] = c;
        }
        TableRotaryTransformCHeadPivot();
        // The head rotation stays at the B offset of the reset.
        SetHeadOrientations(k, k.rotationCopyB, k.rotationCopyC, nullptr, k.inverseC, k.inverseB, nullptr);
        break;
    }
    case KREQ_ROTARY_TRAVEL:
        out[1] = SelectRotarySolution(34, in2);
        out[2] = SelectRotarySolution(35, in3);
        break;
    case KREQ_HEAD_VECTOR:
        ApplyPoint(out, k.headRotation, in1, in2, in3);
        break;
    case KREQ_UPDATE_TRANSFORM:
        TableRotaryTransformCHeadPivot();
        break;
    case KREQ_PROGRAM_TO_MACHINE:
        ApplyPoint(out, k.programToMachine, in1, in2, in3);
        break;
    case KREQ_ROTARY_MASK:
        out[1] = out[2] = 1.0;
        break;
    default:
        break;
    }
    return out;
}

double* SpnBTblCRoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra) {
    // A MULTIAXIS line with a pivot item leaves a pivot length other than the no-pivot mark.
    if (std::fabs(-999999.999999 - GetNcMachineSettings().pivotLength) >= 1e-10)
        return SpnBTblCPivotRoutine(out, request, in1, in2, in3, extra);
    return SpnBTblCNoPivotRoutine(out, request, in1, in2, in3, nullptr);
}

void ResetBHeadOverCTable(bool findAxes) {
    Reset(kBTblC, CurrentKinematicState(), findAxes);
}

void TableOffsetDirection(int table, const double* in1, const double* in2, const double* in3, double w[3]) {
    const KinematicState& k = CurrentKinematicState();
    double u[3], m[16];
    CopyInputs(u, in1, in2, in3);
    if (machineSwitches[56] == 1) UnitDirection(u, u);
    const double offsets = k.rotaryOffsets[table] + k.rotaryOffsets[3 + table];
    TransformVector4(TableTurn(table, m, offsets * kRad), u, w);
}

void TableRotaryTransformCHeadPivot() {
    KinematicState& k = CurrentKinematicState();
    double h[3] = {k.headOffset[0], k.headOffset[1], k.headOffset[2]};
    if (k.headPivotFlag != 0) {
        double turned[3];
        TransformPoint4(k.rotationB, k.headPivotVector, turned);
        for (int i = 0; i < 3; ++i)
            h[i] += turned[i];
    }
    IdentityMatrix4(k.headOffsetMatrix);
    for (int i = 0; i < 3; ++i)
        k.headOffsetMatrix[4 * i + 3] = h[i];
    SetPivotMatrices(k);
    double m[16];
    ChainMatrices(m, {k.tablePivotMatrix, k.rotationC, k.tablePivotInverse, k.headOffsetMatrix});
    FinishTableTransform(k, m);
}

void TableRotaryTransformA() {
    TransformOf(0);
}

void TableRotaryTransformB() {
    TransformOf(1);
}
