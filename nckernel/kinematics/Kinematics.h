#pragma once

// Multi-axis kinematics: the table of kinematic types a MULTIAXIS line can name, the numbered
// requests through which the kernel reaches a channel's rotary axes, the per-channel kinematic
// state the routines keep, and the helpers all routines share.
//
// Matrices are 16 doubles row by row applied to column vectors (p' = M p, translation in elements
// 3, 7 and 11); MultiplyMatrix4(out, P, Q) yields Q P. Rotary values cross the routines in degrees.

#include "nckernel/coords/KinematicRoutines.h"

#include <cstdint>
#include <initializer_list>

enum KinematicRequest : int {
    KREQ_RESET = -1,
    KREQ_SET_AXES = 0,
    KREQ_ROTARY_TRAVEL = 30,
    KREQ_HEAD_VECTOR = 31,
    KREQ_UPDATE_TRANSFORM = 32,
    KREQ_TABLE_POINT = 39,
    KREQ_PROGRAM_TO_MACHINE = 40,
    KREQ_TABLE_VECTOR = 41,
    KREQ_TOOL_TILT = 42,
    KREQ_TOOL_DIR_ANGLES = 43,
    KREQ_PLANE_FROM_ANGLES = 44,
    KREQ_WORK_ROTATION = 45,
    KREQ_VECTOR_ANGLES = 46,
    KREQ_REVERSE_ROTATION = 47,
    KREQ_PLANE_MATRIX = 48,
    KREQ_ROTARY_MASK = 49,
    KREQ_TOOL_DIR_ANGLES_PLUS = 50,
    KREQ_TOOL_DIR_ANGLES_MINUS = 51,
    KREQ_SLANT_CAPABLE = 52,
    KREQ_ADJUST_TARGET = 53,
    KREQ_PREVIEW_MATRIX = 54,
};

// One kinematic type. Rows that share a routine are one machine under two names; the kernel looks
// rows up by name and uses only the routine. A row whose routine is null names a type this kernel
// cannot simulate: a MULTIAXIS line naming it is refused like an unknown name.
struct KinematicTableRow {
    const wchar_t* name; // null in the closing row
    int32_t type;
    KinematicRoutine routine;
    int32_t textId; // -1: none
};

inline constexpr int kKinematicTypeCount = 42;
extern const KinematicTableRow kinematicsTable[kKinematicTypeCount + 1];

// The routine of a row (null for a row out of range or a type without a routine).
KinematicRoutine KinematicRoutineOfRow(int row);

// Per-channel state of the routines (one per channel, indexed like the channel's state record).
struct KinematicState {
    int16_t stateFlags = 0;
    int32_t indexHeadState = 0;
    int32_t lengthCompCode = 1520;
    double headOffset[3] = {};
    double machinePosition[3] = {};
    double toolOffsetVector[3] = {};
    double toolLengthVector[3] = {};
    double tableCentreA[3] = {};
    double tableCentreB[3] = {};
    double tableCentreC[3] = {};
    double tablePivot[3] = {};
    double rotaryOffsets[6] = {};
    double toolDirection[3] = {};
    double transform[16];
    double headTransform[16];
    double workMatrix[16];
    double innerChain[16];
    double tableRotation[16];
    double outerChain[16];
    double headOffsetMatrix[16];
    double tablePivotInverse[16];
    double tablePivotMatrix[16];
    double rotationA[16];
    double rotationB[16];
    double rotationC[16];
    double headBaseMatrix[16];
    double coordRotation[16];
    double coordRotationInverse[16];
    double coordRotationInverse2[16];
    double programToMachine[16];
    double workRotation[16];
    double headOrientation[16];
    double rotationCopyA[16];
    double rotationCopyB[16];
    double rotationCopyC[16];
    double headRotation[16];
    double headOrientationInverse[16];
    double workMatrixInverse[16];
    double inverseA[16];
    double inverseB[16];
    double inverseC[16];
    double postureRotation[16];
    double tiltRotation[16];
    double postureInverse[16];
    double lastAngles[3] = {};
    double indexHeadAngleB = 0.0; // radians
    double indexHeadAngleC = 0.0;
    double previewMatrix[16];
    // The B-axis centre carried into the head offset by a B head over a C table without a pivot
    // item (kept per channel).
    int32_t headPivotFlag = 0;
    double headPivotVector[3] = {};

    KinematicState();
    // The rotations, their copies and inverses, transform, coordRotation and workRotation to the
    // identity; lastAngles, rotaryOffsets, toolDirection and the index-head angles to 0.
    void ResetTransforms();
};

// Two table axes that meet turn about one pivot (state 0, the pivot at x, y, z); otherwise each
// turns about its own centre (state 1, the pivot kept).
void SetTablePivot(KinematicState& k, bool meet, double x, double y, double z);

// The matrices and the table centre of axis 0 (A), 1 (B) or 2 (C) of a state.
struct KinematicAxis {
    double* rotation;
    double* copy;
    double* inverse;
    double* centre;
};
KinematicAxis KinematicAxisOf(KinematicState& k, int axis);

KinematicState& GetKinematicState(int index);
// The state of the current channel.
KinematicState& CurrentKinematicState();
// Every channel's state back to its start values (kernel start, machine-definition defaults).
void ResetKinematicStates();

// Matrices of the block state that requests 47 and 54 write.
double* RotaryInverseMatrix();
double* CurrentPreviewMatrix();

// The rotation of the A, B or C axis by t (radians): the axis object's matrix when the current
// channel has that rotary axis with an object, else the plain matrix. Returns out.
double* AxisRotationMatrixA(double* out, double t);
double* AxisRotationMatrixB(double* out, double t);
double* AxisRotationMatrixC(double* out, double t);

// out = v when its squared length is within 1e-10 of 1, else v divided by its length.
void UnitDirection(const double v[3], double out[3]);

// Head transform H of the current channel (see the implementation for what it holds).
void ComputeHeadTransform();
// The transform step of the types with a table: transform = [work] Tp R Tp^-1 T H, R the table
// rotation (tableRotation, or rotationC for TableRotaryTransformC).
void TableRotaryTransform();
void TableRotaryTransformC();
// The transform step of the spindle-head types: transform = [work] T H.
void ComposeHeadChain();
// Parts of the transform steps: headOffsetMatrix = T(headOffset); tablePivotMatrix and
// tablePivotInverse = T(+-tablePivot); transform = [work] M H (the head transform recomputed), also
// the coordinate chain's kinematic matrix.
void SetHeadOffsetMatrix(KinematicState& k);
void SetPivotMatrices(KinematicState& k);
void FinishTableTransform(KinematicState& k, const double* m);

// Request 53 of the types that pair a tilt axis with C: the C target (extra z) becomes 0 when the
// tilt target is below 1e-10 and both axes are plain rotary axis objects of the channel.
void DropUntiltedCTurn(int tiltAxis, const double* tilt, double* extra);

// The channel's axis (0-based machine axis index) whose axis word code is one of the three codes,
// searched through the current channel's declared and own axis lists (the last match wins); -1 none.
int FindChannelRotaryAxis(const int32_t codes[3]);
// Axis word codes of A, B, C (plain, incremental, absolute).
extern const int32_t kRotaryAxisCodes[3][3];

// The work rotation of the current channel rebuilt from its posture angles into workMatrix and
// workMatrixInverse.
void RebuildWorkMatrices(KinematicState& k);
// headOrientation = HeadMatrixFromAxes(m1, m2, m3) (tiltRotation follows) and headOrientationInverse
// = HeadAxesFromMatrix(i1, i2, i3); null entries are skipped.
void SetHeadOrientations(KinematicState& k, const double* m1, const double* m2, const double* m3,
                         const double* i1, const double* i2, const double* i3);
// The orientations of the routines that turn all three copies (B first, then A, then C): the
// inverse takes the inverses in the reverse order, so that it undoes the orientation also when
// several of them stand turned.
void SetAllAxisOrientations(KinematicState& k);
// The orientations set directly by a routine into the channel's own copies (SetHeadOrientations
// does this itself).
void PublishHeadOrientations(const KinematicState& k);
// out = (x, y, z) with null inputs read as 0: the vector of request 31 on types that turn no head.
double* CopyInputs(double* out, const double* x, const double* y, const double* z);
// out = m1 m2 ... mn (the last applied first to a column vector).
double* ChainMatrices(double* out, std::initializer_list<const double*> factors);
// out = T(d) R T(-d): the rotation R about the point d.
double* AboutPoint(double* out, const double* rotation, const double d[3]);
// The machine origin plus the centre of rotary axis 0-2 (A, B, C); the centre's x is halved first on
// a lathe programmed in diameters when halveX is set (the B and C centres; the A centre never is).
void AxisCentreOnMachine(int axis, bool halveX, double out[3]);
// tableCentreC from the machine (x halved on a lathe in diameters), tablePivot its x and y at z 0,
// one pivot (stateFlags 0): the C tables of the turning centres and the Y slide.
void SetCTableCentreAtZ0(KinematicState& k);
// T(d) R T(-d) with d the table centre less the channel's machine position (the table point, plane
// and work-rotation requests turn about it); machinePosition is taken from the channel first.
double* AboutTableCentre(double* out, const double* rotation, const double* centre);
// The turn of the A or B axis by the angle (degrees) about its centre on the machine (the rotary
// axis matrices of the motion records), in the column form; useAxisObject as there.
double* CentredAxisMatrixA(double* out, double angle, bool useAxisObject);
double* CentredAxisMatrixB(double* out, double angle, bool useAxisObject);
double* CentredAxisMatrixC(double* out, double angle);
// Request 31 of the heads mounted in a fixed posture: (x, y, z), null inputs read as 0, turned by
// the current slot's posture (when set) and then by headRotation, so a tool vector points where the
// head orientation has the tool.
double* PostureHeadVector(double* out, const double* x, const double* y, const double* z);
// out = M (x, y, z, 1) with null inputs read as 0.
double* ApplyPoint(double* out, const double* m, const double* x, const double* y, const double* z);

// Machine definition: a MULTIAXIS line's routine goes into the channel's slot (the edition Vorn gets
// the IGNORE_ABC routine whatever the line names); false when the row has no routine.
bool InstallChannelKinematics(int channel, int row);
// Defaults before a machine definition is read: every slot empty, the current channel's slot the
// default routine, every channel's state fresh.
void ResetKinematicsForDefinition();
// No machine: every routine slot empty, every channel's state fresh.
void RemoveKinematics();
// End of the machine-definition pass: the default routine for a machine without MULTIAXIS, then
// request -1 to the current channel.
void FinishKinematicsForDefinition(bool multiAxisGiven);
