#include "nckernel/kinematics/FixedHeadOverTablesRoutines.h"

#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/kinematics/BTableOnCRoutine.h"
#include "nckernel/kinematics/Kinematics.h"
#include "nckernel/kinematics/TiltTableRoutines.h"

namespace {

constexpr double kHalfPi = 1.5707963267948966;

struct FixedHeadOverTables {
    KinematicRoutine table;
    int tilt; // 0 A, 1 B: the table the C table carries
};

const FixedHeadOverTables kAonC = {TableAonCRoutine, 0};
const FixedHeadOverTables kBonC = {TableBonCRoutine, 1};

// The posture enters the orientations through the channel's fixed head posture, which the end of
// the machine definition set for these types.
void Orientations(const FixedHeadOverTables& h, KinematicState& k) {
    const KinematicAxis tilt = KinematicAxisOf(k, h.tilt);
    SetHeadOrientations(k, k.rotationCopyC, tilt.copy, nullptr, tilt.inverse, k.inverseC, nullptr);
}

double* FixedHeadRoutine(const FixedHeadOverTables& h, double* out, int request, double* in1, double* in2,
                         double* in3) {
    out[0] = out[1] = out[2] = 0.0;
    KinematicState& k = CurrentKinematicState();
    double r[3] = {};
    switch (request) {
    case KREQ_RESET:
        h.table(r, KREQ_RESET, in1, in2, in3, nullptr);
        CopyInputs(out, &r[0], &r[1], &r[2]);
        // Rotation by +90 degrees about X: the tool axis (0, 0, 1) becomes (0, -1, 0).
        RotationXMatrix4(k.postureRotation, -kHalfPi);
        Orientations(h, k);
        IdentityMatrix4(k.programToMachine);
        break;
    case KREQ_SET_AXES:
        h.table(r, KREQ_SET_AXES, in1, in2, in3, nullptr);
        Orientations(h, k);
        break;
    case KREQ_ROTARY_TRAVEL:
    case KREQ_UPDATE_TRANSFORM:
    case KREQ_ROTARY_MASK:
    // The table routine builds the same centred table turns for the motion records and the preview.
    case KREQ_REVERSE_ROTATION:
    case KREQ_PREVIEW_MATRIX:
        h.table(out, request, in1, in2, in3, nullptr);
        break;
    case KREQ_HEAD_VECTOR:
        h.table(r, KREQ_HEAD_VECTOR, in1, in2, in3, nullptr);
        TransformPoint4(k.postureRotation, r, out);
        break;
    case KREQ_PROGRAM_TO_MACHINE:
        ApplyPoint(out, k.programToMachine, in1, in2, in3);
        break;
    default:
        // No tool-direction angles, table points or vectors, coordinate or work rotations.
        break;
    }
    return out;
}

} // namespace

double* SpnA90TblAonCRoutine(double* out, int request, double* in1, double* in2, double* in3, double*) {
    return FixedHeadRoutine(kAonC, out, request, in1, in2, in3);
}

double* SpnA90TblBonCRoutine(double* out, int request, double* in1, double* in2, double* in3, double*) {
    return FixedHeadRoutine(kBonC, out, request, in1, in2, in3);
}
