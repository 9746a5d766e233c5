#include "nckernel/kinematics/NutatingHeadRoutine.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/interp/RotarySolution.h"
#include "nckernel/kinematics/Kinematics.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kRad = 0.017453292519943295;
constexpr double kHalfPi = 1.5707963267948966;

// The head's fixed inclination of 50 degrees.
const double kNutationSin = std::sin(50.0 * kRad);
const double kNutationSin2 = kNutationSin * kNutationSin;
const double kNutationCos2 = std::cos(50.0 * kRad) * std::cos(50.0 * kRad);

void SetHead(KinematicState& k, double b, double c) {
    const double phi = std::acos(std::cos(b) * kNutationSin2 + kNutationCos2);
    // Near B 0 rounding can push the ratio just past 1: the azimuth stays finite at its limit.
    const double psi0 =
        std::fabs(phi) < 1e-5 ? 0.0 : std::asin(std::clamp(std::sin(b) * kNutationSin / std::sin(phi), -1.0, 1.0));
    const double theta = psi0 + c - kHalfPi;
    // Ry(phi) and Rz(-theta) in the right-handed sense.
    RotationYMatrix4(k.rotationB, -phi);
    CopyMatrix4(k.rotationCopyB, k.rotationB);
    RotationYMatrix4(k.inverseB, phi);
    RotationZMatrix4(k.rotationC, theta);
    CopyMatrix4(k.rotationCopyC, k.rotationC);
    RotationZMatrix4(k.inverseC, -theta);
    ChainMatrices(k.headRotation, {k.rotationCopyC, k.rotationCopyB});
    SetHeadOrientations(k, k.headRotation, nullptr, nullptr, k.inverseC, k.inverseB, nullptr);
}

} // namespace

void ComposeNutatingHeadChain(const double offset[3]) {
    KinematicState& k = CurrentKinematicState();
    IdentityMatrix4(k.outerChain);
    IdentityMatrix4(k.rotationA);
    IdentityMatrix4(k.rotationCopyA);
    IdentityMatrix4(k.innerChain);
    k.innerChain[3] = offset[0];
    k.innerChain[7] = offset[1];
    k.innerChain[11] = offset[2];
    ChainMatrices(k.transform, {k.outerChain, k.rotationC, k.rotationA, k.rotationB, k.innerChain});
    // The coordinate chain turns program points into machine points with this matrix.
    CopyMatrix4(CurrentChannelState().kinematicMatrix, k.transform);
}

double* IngersollRoutine(double* out, int request, double* in1, double* in2, double* in3, double*) {
    out[0] = out[1] = out[2] = 0.0;
    KinematicState& k = CurrentKinematicState();
    switch (request) {
    case KREQ_RESET:
        k.lastAngles[0] = k.lastAngles[1] = k.lastAngles[2] = 0.0;
        IdentityMatrix4(k.programToMachine);
        break;
    case KREQ_SET_AXES:
        SetHead(k, (in2 ? *in2 : 0.0) * kRad, (in3 ? *in3 : 0.0) * kRad);
        break;
    case KREQ_ROTARY_TRAVEL:
        out[1] = SelectRotarySolution(34, in2);
        out[2] = SelectRotarySolution(35, in3);
        break;
    case KREQ_HEAD_VECTOR:
        ApplyPoint(out, k.headRotation, in1, in2, in3);
        break;
    case KREQ_UPDATE_TRANSFORM:
        ComposeNutatingHeadChain(k.headOffset);
        break;
    case KREQ_PROGRAM_TO_MACHINE:
        ApplyPoint(out, k.programToMachine, in1, in2, in3);
        break;
    case KREQ_REVERSE_ROTATION:
        IdentityMatrix4(RotaryInverseMatrix());
        break;
    case KREQ_ROTARY_MASK:
        out[1] = out[2] = 1.0;
        break;
    default:
        // No rotary-angle solution for a tool direction.
        break;
    }
    return out;
}
