/*
 * Answers the kinematic requests for work carried on two stacked rotary tables. One routine serves
 * both A/B stackings: a TiltTables value says which table is on top, and from that follow the
 * order of the matrix products and which turn goes through an axis object. The A-on-C stacking has
 * its own routine with the order written out. The state is in the current KinematicState: a reset
 * places centres and pivot, setting the axes rebuilds the rotations, and the transform is composed
 * from both.
 */
#include "nckernel/kinematics/TiltTableRoutines.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/interp/RotarySolution.h"
#include "nckernel/kinematics/DirectionAngles.h"
#include "nckernel/kinematics/Kinematics.h"
#include "nckernel/kinematics/RotateAxis.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/MachineSwitches.h"
#include "nckernel/motion/RotaryAxes.h"

namespace {

// Degrees to radians. Request angles, lastAngles and rotaryOffsets are in degrees, indexHeadAngleB
// and indexHeadAngleC in radians.
constexpr double kRad = 0.017453292519943295;

// aOnB: the upper A table rides on the lower B table; otherwise B rides on A. The lower table's
// rotations go through its rotary axis object, the upper table's are plain.
struct TiltTables {
    bool aOnB;
    const DirectionAngleMember* solver;
};

const TiltTables kAonB = {true, &TableAonBDirectionAngles};
const TiltTables kBonA = {false, &TableBonADirectionAngles};

// Rotations by t about X and Y (right-handed), plain or through the axis object.
double* Rx(double* out, double t) {
    // RotationXMatrix4 turns by the opposite sign, so code calling it directly with +a, such as
    // SetAonC, gets the turn by -a.
    return RotationXMatrix4(out, -t);
}
double* Ry(double* out, double t) {
    return RotationYMatrix4(out, -t);
}
double* RotA(const TiltTables& h, double* out, double t) {
    // The axis object takes the same negated angle as the plain matrix, so callers use one sign
    // for either stacking.
    return h.aOnB ? Rx(out, t) : AxisRotationMatrixA(out, -t);
}
double* RotB(const TiltTables& h, double* out, double t) {
    return h.aOnB ? AxisRotationMatrixB(out, -t) : Ry(out, t);
}

// The turn of a table by t about its centre less the machine position.
double* GA(const TiltTables& h, KinematicState& k, double* out, double t) {
    double r[16];
    return AboutTableCentre(out, RotA(h, r, t), k.tableCentreA);
}
double* GB(const TiltTables& h, KinematicState& k, double* out, double t) {
    double r[16];
    return AboutTableCentre(out, RotB(h, r, t), k.tableCentreB);
}

// Composes the transform from rotations already in k, so SetAxes fills them before calling here.
// The lower table's turn stands on the right and meets the point first. With stateFlags 0 both
// turns share the pivot and one pair of shifts is enough; otherwise each turn is wrapped in its
// own centre. A shift along a turn's own axis cancels out, so that coordinate can be 0.
void Transform(const TiltTables& h, KinematicState& k) {
    SetHeadOffsetMatrix(k);
    double m[16];
    const double* upper = h.aOnB ? k.rotationA : k.rotationB;
    const double* lower = h.aOnB ? k.rotationB : k.rotationA;
    if (k.stateFlags == 0) {
        SetPivotMatrices(k);
        ChainMatrices(m, {k.tablePivotMatrix, upper, lower, k.tablePivotInverse, k.headOffsetMatrix});
    } else {
        // Two centres: the A turn ignores the x of its centre, the B turn the y of its.
        const double a[3] = {0, k.tableCentreA[1], k.tableCentreA[2]};
        const double b[3] = {k.tableCentreB[0], 0, k.tableCentreB[2]};
        double turnA[16], turnB[16];
        AboutPoint(turnA, k.rotationA, a);
        AboutPoint(turnB, k.rotationB, b);
        if (h.aOnB)
            ChainMatrices(m, {turnA, turnB, k.headOffsetMatrix});
        else
            ChainMatrices(m, {turnB, turnA, k.headOffsetMatrix});
    }
    FinishTableTransform(k, m);
}

// The inverses are passed in the reverse order of the rotations, because the inverse of a product
// B A is the inverse of A times the inverse of B.
void Orientations(const TiltTables& h, KinematicState& k) {
    if (h.aOnB)
        SetHeadOrientations(k, k.rotationCopyB, k.rotationCopyA, nullptr, k.inverseA, k.inverseB, nullptr);
    else
        SetHeadOrientations(k, k.rotationCopyA, k.rotationCopyB, nullptr, k.inverseB, k.inverseA, nullptr);
}

void Reset(const TiltTables& h, KinematicState& k) {
    CRotateAxisTable& table = GetRotateAxisTable();
    table.rotaryAxisIndex[0] = FindChannelRotaryAxis(kRotaryAxisCodes[0]);
    table.rotaryAxisIndex[1] = FindChannelRotaryAxis(kRotaryAxisCodes[1]);
    table.rotaryAxisIndex[2] = -1;
    // The A axis runs along X and is fixed by its y and z, the B axis along Y by its x and z. They
    // meet when the two z are equal, compared without tolerance. Centres A (5, 10, 50) and B (20,
    // 7, 50) give the pivot (20, 10, 50).
    AxisCentreOnMachine(0, false, k.tableCentreA);
    AxisCentreOnMachine(1, true, k.tableCentreB);
    // The axes meet: one pivot serves both.
    SetTablePivot(k, k.tableCentreA[2] == k.tableCentreB[2], k.tableCentreB[0], k.tableCentreA[1], k.tableCentreA[2]);
    RebuildWorkMatrices(k);
    Orientations(h, k);
    Transform(h, k);
    IdentityMatrix4(k.programToMachine);
}

// Rebuilds a table only when its value changed since the last rebuild.
void SetAxes(const TiltTables& h, KinematicState& k, double a, double b) {
    // The comparison is on the degrees as given. A NaN on either side compares unequal and leads
    // to a rebuild.
    if (!(a == k.lastAngles[0])) {
        const double t = a * kRad;
        if (h.aOnB) {
            Rx(k.rotationA, -t);
            Rx(k.inverseA, t);
        } else {
            AxisRotationMatrixA(k.rotationA, t);
            AxisRotationMatrixA(k.inverseA, -t);
        }
        // Orientations reads the copy and Transform reads rotationA, so the two have to be
        // refreshed together.
        CopyMatrix4(k.rotationCopyA, k.rotationA);
        k.lastAngles[0] = a;
    }
    if (!(b == k.lastAngles[1])) {
        const double t = b * kRad + k.indexHeadAngleB;
        if (h.aOnB) {
            AxisRotationMatrixB(k.rotationB, t);
            AxisRotationMatrixB(k.inverseB, k.indexHeadAngleB - b * kRad);
        } else {
            Ry(k.rotationB, -t);
            Ry(k.inverseB, b * kRad - k.indexHeadAngleB);
        }
        CopyMatrix4(k.rotationCopyB, k.rotationB);
        CopyMatrix4(k.tiltRotation, k.rotationCopyB);
        k.lastAngles[1] = b;
    }
    // Runs even when neither angle changed, so that a new head offset still reaches the transform.
    Transform(h, k);
    Orientations(h, k);
}

// A null pointer stands for an axis that was not given and reads as 0.
double Value(const double* v) {
    return v ? *v : 0.0;
}

// Carries out one request. out needs room for three values and is zeroed before the inputs are
// read, so it must not share storage with them. A request that yields no numbers leaves the zeros;
// matrix results go into k or the shared inverse matrix.
double* TiltTableRoutine(const TiltTables& h, double* out, int request, double* in1, double* in2, double* in3,
                         double* extra) {
    out[0] = out[1] = out[2] = 0.0;
    KinematicState& k = CurrentKinematicState();
    const double a = Value(in1) * kRad, b = Value(in2) * kRad;
    double ga[16], gb[16], m[16];
    switch (request) {
    case KREQ_RESET:
        Reset(h, k);
        break;
    case KREQ_SET_AXES:
        SetAxes(h, k, Value(in1), Value(in2));
        break;
    case KREQ_ROTARY_TRAVEL:
        out[0] = SelectRotarySolution(33, in1);
        out[1] = SelectRotarySolution(34, in2);
        break;
    case KREQ_HEAD_VECTOR:
        CopyInputs(out, in1, in2, in3);
        break;
    case KREQ_UPDATE_TRANSFORM:
        Transform(h, k);
        break;
    case KREQ_TABLE_POINT:
        if (extra == nullptr) break;
        // Negated angles, with the lower table next to the point: the same order as in Transform.
        GA(h, k, ga, -a);
        GB(h, k, gb, -b);
        // The list type is spelled out because a bare braced list cannot be an operand of the
        // conditional operator.
        ChainMatrices(m, h.aOnB ? std::initializer_list<const double*>{ga, gb} : std::initializer_list<const double*>{gb, ga});
        TransformPoint4(m, extra, out);
        break;
    case KREQ_PROGRAM_TO_MACHINE:
        ApplyPoint(out, k.programToMachine, in1, in2, in3);
        break;
    // The opposite way to KREQ_TABLE_POINT: positive angles, upper table first. A direction has no
    // position, so the turns need no centres. The A turn by 90 degrees takes (0, 0, 1) to (0, -1,
    // 0).
    case KREQ_TABLE_VECTOR:
        if (extra == nullptr) break;
        RotA(h, ga, a);
        RotB(h, gb, b);
        ChainMatrices(m, h.aOnB ? std::initializer_list<const double*>{gb, ga} : std::initializer_list<const double*>{ga, gb});
        TransformVector4(m, extra, out);
        break;
    case KREQ_TOOL_DIR_ANGLES:
    case KREQ_TOOL_DIR_ANGLES_PLUS:
    case KREQ_TOOL_DIR_ANGLES_MINUS:
        SolveDirectionAngles(*h.solver, out, k.toolDirection, 1, request);
        break;
    case KREQ_PLANE_FROM_ANGLES:
        // The turns are multiplied onto coordRotation as it stands, so a second request adds to
        // the first. coordRotation is both output and last factor, which ChainMatrices has to
        // allow. The inverses come after the product because they are taken from the new matrix.
        GA(h, k, ga, a);
        GB(h, k, gb, b);
        ChainMatrices(k.coordRotation, h.aOnB ? std::initializer_list<const double*>{gb, ga, k.coordRotation}
                                              : std::initializer_list<const double*>{ga, gb, k.coordRotation});
        InvertMatrix4(k.coordRotationInverse2, k.coordRotation);
        InvertMatrix4(k.coordRotationInverse, k.coordRotation);
        break;
    case KREQ_WORK_ROTATION: {
        const double oa = (k.rotaryOffsets[0] + k.rotaryOffsets[3]) * kRad;
        const double ob = (k.rotaryOffsets[1] + k.rotaryOffsets[4]) * kRad;
        double gao[16], gbo[16];
        GA(h, k, ga, a);
        GB(h, k, gb, b);
        GA(h, k, gao, oa);
        GB(h, k, gbo, ob);
        // The upper table's two turns stand side by side in the middle, about one centre, and add
        // up: a = 30 with offsets 10 and -40 gives 0, and the pair cancels. Only then do the lower
        // table's turns meet and add up too.
        if (h.aOnB)
            ChainMatrices(k.workRotation, {gb, ga, gao, gbo});
        else
            ChainMatrices(k.workRotation, {ga, gb, gbo, gao});
        if (in1) out[0] = *in1;
        if (in2) out[1] = *in2;
        break;
    }
    case KREQ_VECTOR_ANGLES: {
        double u[3];
        CopyInputs(u, in1, in2, in3);
        if (machineSwitches[56] == 1) UnitDirection(u, u);
        const double oa = (k.rotaryOffsets[0] + k.rotaryOffsets[3]) * kRad;
        const double ob = (k.rotaryOffsets[1] + k.rotaryOffsets[4]) * kRad;
        // The direction in the tables' frame with their offsets turned out.
        RotA(h, ga, oa);
        RotB(h, gb, ob);
        ChainMatrices(m, h.aOnB ? std::initializer_list<const double*>{ga, gb} : std::initializer_list<const double*>{gb, ga});
        double w[3];
        TransformVector4(m, u, w);
        SolveDirectionAngles(*h.solver, out, w, 0, KREQ_VECTOR_ANGLES);
        // The offsets are in degrees: a solved 30 with rotaryOffsets[3] at 5 is reported as 25.
        out[0] -= k.rotaryOffsets[3];
        out[1] -= k.rotaryOffsets[4];
        break;
    }
    case KREQ_REVERSE_ROTATION:
        // These helpers get degrees. The last argument is true for the lower table, the same split
        // RotA and RotB make.
        CentredAxisMatrixA(ga, -Value(in1), !h.aOnB);
        CentredAxisMatrixB(gb, -Value(in2), h.aOnB);
        // The table point's turn: the lower table undone first, as in the kinematic matrix.
        ChainMatrices(RotaryInverseMatrix(), h.aOnB ? std::initializer_list<const double*>{ga, gb}
                                                    : std::initializer_list<const double*>{gb, ga});
        break;
    case KREQ_PLANE_MATRIX: {
        const int channel = CurrentChannel();
        // With both axis signs +1 and equal angles this undoes KREQ_PLANE_FROM_ANGLES: the lower
        // table's opposite turns meet and cancel first, then the upper table's.
        GA(h, k, ga, -RotaryAxisSign(channel, 0) * a);
        GB(h, k, gb, -RotaryAxisSign(channel, 1) * b);
        ChainMatrices(k.coordRotation, h.aOnB ? std::initializer_list<const double*>{ga, gb, k.coordRotation}
                                              : std::initializer_list<const double*>{gb, ga, k.coordRotation});
        break;
    }
    case KREQ_ROTARY_MASK:
        out[0] = out[1] = 1.0;
        break;
    case KREQ_SLANT_CAPABLE:
        out[0] = 1.0;
        break;
    case KREQ_PREVIEW_MATRIX:
        // The factors of KREQ_REVERSE_ROTATION with positive angles and the order turned round, so
        // for equal angles the two matrices are inverses of each other.
        CentredAxisMatrixA(ga, Value(in1), !h.aOnB);
        CentredAxisMatrixB(gb, Value(in2), h.aOnB);
        // The work where the tables put it: the upper table turns it first, the lower one last.
        ChainMatrices(k.previewMatrix, h.aOnB ? std::initializer_list<const double*>{gb, ga}
                                              : std::initializer_list<const double*>{ga, gb});
        break;
    default:
        break;
    }
    return out;
}

} // namespace

double* TableAonBRoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra) {
    return TiltTableRoutine(kAonB, out, request, in1, in2, in3, extra);
}

double* TableBonARoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra) {
    return TiltTableRoutine(kBonA, out, request, in1, in2, in3, extra);
}

namespace {

void AonCOrientations(KinematicState& k) {
    SetHeadOrientations(k, k.rotationCopyC, k.rotationCopyA, nullptr, k.inverseA, k.inverseC, nullptr);
}

// The A axis is fixed by its y and z, the C axis by its x and y, so they cross when the y values
// are equal. Centres A (0, 10, 50) and C (20, 10, 0) give the pivot (20, 10, 50).
void ResetAonC(KinematicState& k) {
    AxisCentreOnMachine(0, false, k.tableCentreA);
    AxisCentreOnMachine(2, true, k.tableCentreC);
    // The A axis crosses the C axis: one pivot serves both.
    SetTablePivot(k, k.tableCentreA[1] == k.tableCentreC[1], k.tableCentreC[0], k.tableCentreA[1], k.tableCentreA[2]);
    RebuildWorkMatrices(k);
    AonCOrientations(k);
    TableRotaryTransformAonC();
    IdentityMatrix4(k.programToMachine);
}

// Takes degrees and rebuilds only a changed table, as SetAxes does, but with plain matrices for
// both tables.
void SetAonC(KinematicState& k, double a, double c) {
    if (!(a == k.lastAngles[0])) {
        RotationXMatrix4(k.rotationA, a * kRad);
        CopyMatrix4(k.rotationCopyA, k.rotationA);
        RotationXMatrix4(k.inverseA, -a * kRad);
        k.lastAngles[0] = a;
    }
    if (!(c == k.lastAngles[2])) {
        RotationZMatrix4(k.rotationC, c * kRad + k.indexHeadAngleC);
        CopyMatrix4(k.rotationCopyC, k.rotationC);
        RotationZMatrix4(k.inverseC, k.indexHeadAngleC - c * kRad);
        k.lastAngles[2] = c;
    }
    TableRotaryTransformAonC();
    AonCOrientations(k);
}

} // namespace

// Reads rotationA and rotationC as SetAonC left them. C stands to the right of A, so the point
// meets the lower table first.
void TableRotaryTransformAonC() {
    KinematicState& k = CurrentKinematicState();
    SetHeadOffsetMatrix(k);
    double m[16];
    if (k.stateFlags == 0) {
        SetPivotMatrices(k);
        ChainMatrices(m, {k.tablePivotMatrix, k.rotationA, k.rotationC, k.tablePivotInverse, k.headOffsetMatrix});
    } else {
        // Two centres: the A turn ignores the x of its centre, the C turn the z of its.
        const double a[3] = {0, k.tableCentreA[1], k.tableCentreA[2]};
        const double c[3] = {k.tableCentreC[0], k.tableCentreC[1], 0};
        double turnA[16], turnC[16];
        AboutPoint(turnA, k.rotationA, a);
        AboutPoint(turnC, k.rotationC, c);
        ChainMatrices(m, {turnA, turnC, k.headOffsetMatrix});
    }
    FinishTableTransform(k, m);
}

double* TableAonCRoutine(double* out, int request, double* in1, double* in2, double* in3, double* extra) {
    out[0] = out[1] = out[2] = 0.0;
    KinematicState& k = CurrentKinematicState();
    const double a = Value(in1) * kRad, c = Value(in3) * kRad;
    double ra[16], rc[16], ga[16], gc[16], m[16];
    switch (request) {
    case KREQ_RESET:
        ResetAonC(k);
        break;
    case KREQ_SET_AXES:
        SetAonC(k, Value(in1), Value(in3));
        break;
    case KREQ_ROTARY_TRAVEL:
        out[0] = SelectRotarySolution(33, in1);
        out[2] = SelectRotarySolution(35, in3);
        break;
    case KREQ_HEAD_VECTOR:
        CopyInputs(out, in1, in2, in3);
        break;
    case KREQ_UPDATE_TRANSFORM:
        TableRotaryTransformAonC();
        break;
    case KREQ_TABLE_POINT:
        // C first (through its axis object), then the plain A turn.
        if (extra == nullptr) break;
        AboutTableCentre(ga, Rx(ra, -a), k.tableCentreA);
        // Passing +c to the axis object gives the turn by -c, which matches Rx by -a in the line
        // above.
        AboutTableCentre(gc, AxisRotationMatrixC(rc, c), k.tableCentreC);
        ChainMatrices(m, {ga, gc});
        TransformPoint4(m, extra, out);
        break;
    case KREQ_PROGRAM_TO_MACHINE:
        ApplyPoint(out, k.programToMachine, in1, in2, in3);
        break;
    case KREQ_TABLE_VECTOR:
        if (extra == nullptr) break;
        ChainMatrices(m, {AxisRotationMatrixC(rc, -c), Rx(ra, a)});
        TransformVector4(m, extra, out);
        break;
    case KREQ_WORK_ROTATION: {
        const double oa = (k.rotaryOffsets[0] + k.rotaryOffsets[3]) * kRad;
        const double oc = (k.rotaryOffsets[2] + k.rotaryOffsets[5]) * kRad;
        double gao[16], gco[16];
        // ra and rc are each used twice, so a turn has to be moved into its centred matrix before
        // the next one overwrites the scratch.
        AboutTableCentre(gc, RotationZMatrix4(rc, -c), k.tableCentreC);
        AboutTableCentre(ga, Rx(ra, a), k.tableCentreA);
        AboutTableCentre(gao, Rx(ra, oa), k.tableCentreA);
        AboutTableCentre(gco, RotationZMatrix4(rc, -oc), k.tableCentreC);
        ChainMatrices(k.workRotation, {gc, ga, gao, gco});
        if (in1) out[0] = *in1;
        if (in3) out[2] = *in3;
        break;
    }
    case KREQ_REVERSE_ROTATION:
        CentredAxisMatrixC(gc, -Value(in3));
        CentredAxisMatrixA(ga, -Value(in1), false);
        ChainMatrices(RotaryInverseMatrix(), {ga, gc});
        break;
    case KREQ_ROTARY_MASK:
        out[0] = out[2] = 1.0;
        break;
    case KREQ_PREVIEW_MATRIX:
        CentredAxisMatrixA(ga, Value(in1), false);
        CentredAxisMatrixC(gc, Value(in3));
        // The A table turns the work first, the C table carrying it last.
        ChainMatrices(k.previewMatrix, {gc, ga});
        break;
    default:
        break;
    }
    return out;
}
