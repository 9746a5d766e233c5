#include "nckernel/interp/IgnoreAbcKinematics.h"

#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/kinematics/Kinematics.h"
#include "nckernel/nctext/NcMessageList.h"

#include <cmath>

namespace {

void RefuseRotaryMotion() {
    SetMessageWord(GetNcTextBuffer().currentBlockPos);
    PostNcMessage(-2534, 0, 0, 0);
}

bool AnyGiven(const double* a, const double* b, const double* c) {
    for (const double* v : {a, b, c})
        if (v != nullptr && std::fabs(*v) > 1e-10) return true;
    return false;
}

} // namespace

double* IgnoreAbcKinematics(double* out, int request, double* in1, double* in2, double* in3, double*) {
    out[0] = out[1] = out[2] = 0.0;
    KinematicState& k = CurrentKinematicState();
    switch (request) {
    case KREQ_RESET:
        for (double* v : {k.lastAngles, k.tablePivot})
            v[0] = v[1] = v[2] = 0.0;
        k.stateFlags = 0;
        RebuildWorkMatrices(k);
        SetHeadOrientations(k, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        TableRotaryTransform();
        IdentityMatrix4(k.programToMachine);
        break;
    case KREQ_SET_AXES:
    case KREQ_UPDATE_TRANSFORM:
        TableRotaryTransform();
        break;
    case KREQ_ROTARY_TRAVEL:
        if (AnyGiven(in1, in2, in3)) RefuseRotaryMotion();
        break;
    case KREQ_HEAD_VECTOR:
        CopyInputs(out, in1, in2, in3);
        break;
    case KREQ_PROGRAM_TO_MACHINE:
        ApplyPoint(out, k.programToMachine, in1, in2, in3);
        break;
    case KREQ_TOOL_DIR_ANGLES:
    case KREQ_VECTOR_ANGLES:
    case KREQ_TOOL_DIR_ANGLES_PLUS:
    case KREQ_TOOL_DIR_ANGLES_MINUS:
        RefuseRotaryMotion();
        break;
    default:
        break;
    }
    return out;
}
